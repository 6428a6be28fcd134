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
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    NullBackendScope headless;
    auto game = std::make_unique<Tavrel>();
    std::filesystem::current_path(before);
    return game;
}

}  // namespace rulestest
