// The one game object, built headless in a temporary game folder from start
// states of every module, for tests that play it directly.
#pragma once

#include <filesystem>
#include <memory>

#include "game/tavrel.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "rnd/rnd.hpp"
#include "tests/input/temp_folder.hpp"
#include "tools/replay/null_backend.hpp"

namespace rulestest {

inline std::unique_ptr<Tavrel> makeHeadlessGame() {
    rnd::resetModuleState();
    Keyobs::resetModuleState();
    KeyConfig::resetModuleState();
    keyconfig::resetKeyTable();

    TempFolder folder;
    folder.write("config/keymap.txt", "// no bindings: the rules need none\n");
    // The game reads config/keymap.txt from the working folder, as it does at home.
    struct WorkingFolder {
        std::filesystem::path before = std::filesystem::current_path();
        explicit WorkingFolder(const std::filesystem::path& path) {
            std::filesystem::current_path(path);
        }
        ~WorkingFolder() { std::filesystem::current_path(before); }
    } inGameFolder(folder.path());
    NullBackendScope headless;
    return std::make_unique<Tavrel>();
}

}  // namespace rulestest
