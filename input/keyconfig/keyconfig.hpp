// Reads the key map (config/keymap.txt unless the program names another) into
// the 64 bindings the main loop walks each frame.
#pragma once

#include <cstdint>
#include <string>

struct KeyMap {
    std::int32_t keyCode = 0;
    std::string command;
};

class KeyConfig {
public:
    static constexpr unsigned bindingLimit = 64;
    // The key map shipped with the game, relative to its data folder.
    static constexpr const char* shippedMapPath = "config/keymap.txt";

    KeyConfig() = delete;

    // Number of bindings stored, or minus the number of the line that stopped
    // the reading. Throws KeyMapFileError when the file cannot be read (missing,
    // not a regular file, larger than 1 MiB) or a line is not UTF-8.
    static std::int32_t load(const std::string& path);
    static std::int32_t getKeyCode(unsigned index);
    static const std::string& getCommand(unsigned index);

    // The key map the game object loads: the shipped one relative to the
    // working folder until the program names the one in use.
    static const std::string& mapPath();
    static void setMapPath(std::string path);

    // Puts this thread's bindings, counters and map path back to their start.
    static void resetModuleState();
};
