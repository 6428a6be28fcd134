// The entry routine and frame loop; turns pushed keys into game commands.
#include "app/entry.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/dx.hpp"
#include "app/fatal_error.hpp"
#include "app/hints.hpp"
#include "app/player_folder.hpp"
#include "app/records/statistics_screen.hpp"
#include "game/commands.hpp"
#include "game/gestures.hpp"
#include "game/move_command.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "input/pointer/pointerobs.hpp"
#include "rnd/rnd.hpp"
#include "view/hint.hpp"
#include "view/selection.hpp"
#include "view/welcome_notes.hpp"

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

void tellOnStandardError(const std::string& note) {
    std::fprintf(stderr, "tavrel: %s\n", note.c_str());
}

void makeMove(Tavrel& game, const MoveCommand& move) {
    switch (move.kind) {
        case MoveKind::feed: game.feed(); break;
        case MoveKind::pop: game.popRegister(move.reg); break;
        case MoveKind::push: game.pushRegister(move.reg); break;
        case MoveKind::merge: game.mergeRegisters(); break;
    }
}

}  // namespace

ScanOutcome runCommand(Tavrel& game, char character) {
    const Command* command = findCommand(character);
    if (command == nullptr) return ScanOutcome::carryOn;  // '8', lower case and the rest
    switch (command->kind) {
        case CommandKind::move: makeMove(game, command->move); return ScanOutcome::carryOn;
        case CommandKind::help: game.showHelp(); return ScanOutcome::endScan;
        case CommandKind::newGame:
            if (game.enterSeed()) game.reset();
            return ScanOutcome::endScan;
        case CommandKind::quit: return ScanOutcome::quit;
        case CommandKind::restart: game.reset(); return ScanOutcome::endScan;
        case CommandKind::tutorial: game.showTutorial(); return ScanOutcome::endScan;
        // The player's driver answers hints and statistics; anywhere else they do nothing.
        case CommandKind::hint:
        case CommandKind::statistics: return ScanOutcome::carryOn;
    }
    return ScanOutcome::carryOn;
}

void startGameOf(Tavrel& game, std::uint32_t seed) {
    rnd::setSeed(seed);
    game.reset();
}

namespace {

// The player at the keyboard and with the pointer: every pushed binding's
// commands, the pointer's gestures, and hints.
class PlayerDriver final : public FrameDriver {
public:
    PlayerDriver(WelcomeNotes notes, std::optional<std::uint32_t> firstSeed)
        : notes_(std::move(notes)), firstSeed_(firstSeed) {}

    void start(Tavrel& game) override {
        if (firstSeed_) startGameOf(game, *firstSeed_);
    }

    // A stuck game says so in the hint's place: nothing the player does there matters.
    void drawOver(const Tavrel& game) override {
        if (!game.played) {
            view::drawWelcomeNotes(notes_.ownKeyMap, notes_.settingsProblem, hints_.showing());
        }
        if (isStuck(game)) {
            view::drawStuck();
        } else {
            hints_.draw(game);
        }
        // Only once the pointer picked a tile: frames of keys alone never change.
        if (const auto picked = gestures_.selected(game)) view::drawSelection(game, *picked);
    }

    // Walks the bindings in index order and runs the commands of every pushed
    // key; then the pointer's gesture, if one ended, as the key of its move.
    ScanOutcome handleKeys(Tavrel& game) override {
        for (unsigned index = 0; index < KeyConfig::bindingLimit; ++index) {
            if (!Keyobs::isPushed(KeyConfig::getKeyCode(index))) continue;
            // A key changes the board or opens a screen: a picked tile is put down.
            gestures_.forget();
            for (char command : KeyConfig::getCommand(index)) {
                const ScanOutcome outcome = run(game, command);
                if (outcome != ScanOutcome::carryOn) return outcome;
            }
        }
        const std::optional<char> gesture =
            gestures_.follow(game, Pointerobs::pressed(), Pointerobs::released());
        return gesture ? run(game, *gesture) : ScanOutcome::carryOn;
    }

private:
    ScanOutcome run(Tavrel& game, char command) {
        const Command* row = findCommand(command);
        const auto is = [row](CommandKind kind) { return row != nullptr && row->kind == kind; };
        if (is(CommandKind::hint)) {
            hints_.ask(game);
            return ScanOutcome::carryOn;
        }
        if (is(CommandKind::statistics)) {
            statistics_.show(game);
            return ScanOutcome::endScan;
        }
        // A restarted game, or one of another seed, starts without a hint.
        if (is(CommandKind::restart) || is(CommandKind::newGame)) hints_.forget();
        const ScanOutcome outcome = runCommand(game, command);
        hints_.forgetIfMoved(game);
        return outcome;
    }

    WelcomeNotes notes_;
    std::optional<std::uint32_t> firstSeed_;
    Hints hints_;
    PointerGestures gestures_;
    records::StatisticsScreen statistics_{playerDataFolder(), tellOnStandardError};
};

}  // namespace

void runEntryRoutine(FrameDriver& driver) {
    dx_SetGraphMode(300, 450, 16, 60);
    dx_ChangeWindowMode(1);
    dx_SetWindowText("tavrel");
    if (dx_DxLib_Init() == -1)
        throw GraphicsStartError("DXライブラリの初期化に失敗", dx_GetFailureReason());
    LibraryShutdownGuard shutdownGuard;

    { KeyTable fillKeyNames; }
    auto game = std::make_unique<Tavrel>();
    // A picture the game does without costs only its frame; the player still
    // hears which one failed, and why.
    for (const std::string& problem : game->pictureProblems)
        std::fprintf(stderr, "tavrel: %s\n", problem.c_str());
    driver.start(*game);

    for (;;) {
        dx_ClearDrawScreen(nullptr);
        game->update();
        driver.drawOver(*game);
        Keyobs::update();
        Pointerobs::update();
        // Escape quits before any binding is looked at, whatever the key map says.
        if (Keyobs::isPushed(escapeKeyCode)) return;
        if (driver.handleKeys(*game) == ScanOutcome::quit) return;
        if (dx_ProcessMessage() == -1) return;
        dx_WaitTimer(framePauseMs);
    }
}

std::unique_ptr<FrameDriver> makePlayerDriver(WelcomeNotes notes,
                                              std::optional<std::uint32_t> firstSeed) {
    return std::make_unique<PlayerDriver>(std::move(notes), firstSeed);
}

void runEntryRoutine(WelcomeNotes notes, std::optional<std::uint32_t> firstSeed) {
    PlayerDriver player(std::move(notes), firstSeed);
    runEntryRoutine(player);
}
