// The one game object, built on a back end with no window, in a temporary game
// folder and from start states of every module, for tests that play it
// directly; and the steps that play a recorded line on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/entry.hpp"
#include "game/rules/commands.hpp"
#include "game/tavrel.hpp"
#include "platform/null/null_backend.hpp"
#include "tests/support/module_state.hpp"
#include "tests/support/temp_folder.hpp"

namespace testsupport {

// The moves draw nothing, so the back end is gone again once the game stands.
inline std::unique_ptr<Tavrel> makeHeadlessGame() {
    resetModuleState();
    TempFolder folder;
    folder.write("config/keymap.txt", "// no bindings: the rules need none\n");
    WorkingFolder inGameFolder(folder.path());
    platform::NullBackend backend;
    platform::ScopedBackend headless(backend);
    return std::make_unique<Tavrel>();
}

// Leaves the game as entering the seed and then restarting would.
inline void startFrom(Tavrel& game, std::uint32_t seed) { startGameOf(game, seed); }

// A recorded line through the frame loop's dispatch: its moves and restarts.
inline void applyCommands(Tavrel& game, std::string_view commands) {
    for (char command : commands) {
        if (isLineCommand(command)) runCommand(game, command);
    }
}

}  // namespace testsupport
