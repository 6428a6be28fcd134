// A game object built on the recording back end, in a temporary game folder
// of its own, with every per-thread module back at its start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/tavrel.hpp"
#include "tests/support/module_state.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/view/recording_backend.hpp"

namespace viewtest {

inline std::string graph(int x, int y, int handle) {
    return traceLine({"DrawGraph", to_string(x), to_string(y), to_string(handle), "1"});
}

inline std::string text(int x, int y, const char* line, unsigned colour) {
    return traceLine({"DrawString", to_string(x), to_string(y), traceQuoted(line),
                      traceColour(colour), traceColour(0)});
}

inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class GameObjectTest : public ::testing::Test {
protected:
    GameObjectTest() { testsupport::resetModuleState(); }

    // A constructed game with the record of its construction dropped.
    std::unique_ptr<Tavrel> makeGame() {
        auto game = std::make_unique<Tavrel>();
        backend.take();
        return game;
    }

    // What update draws for the game as it stands, taken off the record.
    std::vector<std::string> boardCalls(Tavrel& game) {
        game.update();
        return backend.take();
    }

    testsupport::TempFolder folder;
    std::string keymap = folder.write("config/keymap.txt", "; no bindings\n");
    testsupport::WorkingFolder inFolder{folder.path()};
    RecordingBackend backend;
    platform::ScopedBackend installed{backend};
};

}  // namespace viewtest
