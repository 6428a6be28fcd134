// The entry routine and frame loop; turns pushed keys into game commands.
#include "app/entry.hpp"

#include <memory>
#include <string>

#include "app/dx.hpp"
#include "app/fatal_error.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"

namespace {

constexpr int escapeKeyCode = keyCodeOf("KEY_ESCAPE");
constexpr int framePauseMs = 50;

// Calls dx_DxLib_End exactly once on every way out after a successful start.
class LibraryShutdownGuard {
public:
    LibraryShutdownGuard() = default;
    ~LibraryShutdownGuard() { dx_DxLib_End(); }
    LibraryShutdownGuard(const LibraryShutdownGuard&) = delete;
    LibraryShutdownGuard& operator=(const LibraryShutdownGuard&) = delete;
};

}  // namespace

ScanOutcome runCommand(Tavrel& game, char command) {
    switch (command) {
        case '1': game.pushRegister(2); return ScanOutcome::carryOn;
        case '2': game.feed(); return ScanOutcome::carryOn;
        case '3': game.popRegister(2); return ScanOutcome::carryOn;
        case '4': game.pushRegister(1); return ScanOutcome::carryOn;
        case '5': game.mergeRegisters(); return ScanOutcome::carryOn;
        case '6': game.popRegister(1); return ScanOutcome::carryOn;
        case '7': game.pushRegister(0); return ScanOutcome::carryOn;
        case '9': game.popRegister(0); return ScanOutcome::carryOn;
        case 'H': game.showHelp(); return ScanOutcome::endScan;
        case 'N':
            if (game.enterSeed()) game.reset();
            return ScanOutcome::endScan;
        case 'Q': return ScanOutcome::quit;
        case 'R': game.reset(); return ScanOutcome::endScan;
        case 'T': game.showTutorial(); return ScanOutcome::endScan;
        default: return ScanOutcome::carryOn;  // '8', lower case and the rest do nothing
    }
}

namespace {

// Walks the bindings in index order and runs the commands of every pushed key.
ScanOutcome scanBindings(Tavrel& game) {
    for (unsigned index = 0; index < KeyConfig::bindingLimit; ++index) {
        if (!Keyobs::isPushed(KeyConfig::getKeyCode(index))) continue;
        for (char command : KeyConfig::getCommand(index)) {
            ScanOutcome outcome = runCommand(game, command);
            if (outcome != ScanOutcome::carryOn) return outcome;
        }
    }
    return ScanOutcome::carryOn;
}

}  // namespace

void runEntryRoutine() {
    dx_SetGraphMode(300, 450, 16, 60);
    dx_ChangeWindowMode(1);
    dx_SetWindowText("tavrel");
    if (dx_DxLib_Init() == -1) throw GraphicsStartError("DXライブラリの初期化に失敗");
    LibraryShutdownGuard shutdownGuard;

    { KeyTable fillKeyNames; }
    auto game = std::make_unique<Tavrel>();

    for (;;) {
        dx_ClearDrawScreen(nullptr);
        game->update();
        Keyobs::update();
        // Escape quits before any binding is looked at, whatever the key map says.
        if (Keyobs::isPushed(escapeKeyCode)) return;
        if (scanBindings(*game) == ScanOutcome::quit) return;
        if (dx_ProcessMessage() == -1) return;
        dx_WaitTimer(framePauseMs);
    }
}
