// The one game object, built as tavrel-replay builds it, in a temporary game
// folder and from start states of every module, for tests that play it directly.
#pragma once

#include <memory>

#include "game/tavrel.hpp"
#include "lib/replay/replay.hpp"
#include "tests/support/module_state.hpp"
#include "tests/support/temp_folder.hpp"

namespace testsupport {

inline std::unique_ptr<Tavrel> makeHeadlessGame() {
    resetModuleState();
    TempFolder folder;
    folder.write("config/keymap.txt", "// no bindings: the rules need none\n");
    WorkingFolder inGameFolder(folder.path());
    return replay::makeGame();
}

}  // namespace testsupport
