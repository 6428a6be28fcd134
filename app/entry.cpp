// The entry routine and frame loop; turns pushed keys into game commands.
#include "app/entry.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/dx/dx.hpp"
#include "app/dx/fatal_error.hpp"
#include "app/error_report.hpp"
#include "app/hints.hpp"
#include "app/play_hooks.hpp"
#include "app/played_game.hpp"
#include "app/records/statistics_screen.hpp"
#include "game/gestures.hpp"
#include "game/rules/commands.hpp"
#include "game/rules/rules.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "input/pointer/pointerobs.hpp"
#include "rnd/rnd.hpp"
#include "view/hint.hpp"
#include "view/layout.hpp"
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

}  // namespace

ScanOutcome runCommand(Tavrel& game, char character) {
    const Command* command = findCommand(character);
    if (command == nullptr) return ScanOutcome::carryOn;  // '8', lower case and the rest
    switch (command->kind) {
        // Through the game object's own slots.
        case CommandKind::move:
            rules::dispatchMove(game, command->move);
            return ScanOutcome::carryOn;
        case CommandKind::help: game.showHelp(); return ScanOutcome::endScan;
        case CommandKind::newGame:
            if (game.enterSeed()) game.reset();
            return ScanOutcome::endScan;
        case CommandKind::quit: return ScanOutcome::quit;
        case CommandKind::restart: game.reset(); return ScanOutcome::endScan;
        case CommandKind::tutorial: game.showTutorial(); return ScanOutcome::endScan;
        // The player's driver answers these; anywhere else they do nothing.
        case CommandKind::hint:
        case CommandKind::statistics:
        case CommandKind::undo:
        case CommandKind::redo:
        case CommandKind::resume: return ScanOutcome::carryOn;
    }
    return ScanOutcome::carryOn;
}

void startGameOf(Tavrel& game, std::uint32_t seed) {
    rnd::setSeed(seed);
    game.reset();
}

namespace {

// The player at the keyboard and with the pointer: every pushed binding's
// commands, the pointer's gestures, hints, undo and redo; the hooks hear of
// every change that takes effect.
class PlayerDriver final : public FrameDriver {
public:
    explicit PlayerDriver(PlayerOptions options)
        : options_(std::move(options)), hooks_(options_.dataFolder) {}

    void start(Tavrel& game) override {
        if (options_.firstSeed) startGameOf(game, *options_.firstSeed);
        const std::uint32_t seed = game.seed;
        const std::string line = effectiveLine(seed, options_.firstMoves);
        if (!line.empty()) replayOnto(game, seed, line);
        played_.start(seed, line);
        hooks_.after(PlayEvent::started, played_, game);
    }

    void stop(Tavrel& game) override { hooks_.after(PlayEvent::left, played_, game); }

    // A stuck game says so in the hint's place: nothing the player does there matters.
    void drawOver(const Tavrel& game) override {
        if (!game.played) {
            view::drawWelcomeNotes(options_.notes.ownKeyMap, options_.notes.settingsProblem,
                                   hints_.showing());
            view::drawUndoKeys();
            view::drawStatisticsKey();
            if (const auto& offer = hooks_.kept().offer()) {
                view::drawContinueOffer(offer->seed);
            } else if (!hooks_.kept().refusal().empty()) {
                view::drawKeptGameRefused();
            }
        }
        if (rules::isStuck(game)) {
            view::drawStuck();
        } else {
            hints_.draw(game, pointerLast_);
        }
        // Only once the pointer picked a tile: frames of keys alone never change.
        if (const auto picked = gestures_.selected(game)) view::drawSelection(game, *picked);
        // Last, over everything: the tile follows the pointer.
        if (const auto drag = gestures_.dragging(game))
            view::drawDrag(game, drag->from, drag->at, drag->move);
    }

    // Walks the bindings in index order and runs the commands of every pushed
    // key; then the pointer's gesture, if one ended, as the key of its move.
    ScanOutcome handleKeys(Tavrel& game) override {
        for (unsigned index = 0; index < KeyConfig::bindingLimit; ++index) {
            if (!Keyobs::isPushed(KeyConfig::getKeyCode(index))) continue;
            // A key changes the board or opens a screen: a picked tile is put down.
            gestures_.forget();
            // Asking for a hint (the page's button too) is no move by key.
            const std::string& commands = KeyConfig::getCommand(index);
            if (std::any_of(commands.begin(), commands.end(), [](char command) {
                    const Command* row = findCommand(command);
                    return row != nullptr && row->kind != CommandKind::hint;
                }))
                pointerLast_ = false;
            for (char command : commands) {
                const ScanOutcome outcome = run(game, command);
                if (outcome != ScanOutcome::carryOn) return outcome;
            }
        }
        if (Pointerobs::pressed()) pointerLast_ = true;
        const std::optional<char> gesture = gestures_.follow(
            game, Pointerobs::pressed(), Pointerobs::held(), Pointerobs::released());
        return gesture ? run(game, *gesture) : ScanOutcome::carryOn;
    }

private:
    ScanOutcome run(Tavrel& game, char command) {
        const Command* row = findCommand(command);
        if (row == nullptr) return ScanOutcome::carryOn;
        switch (row->kind) {
            case CommandKind::hint: hints_.ask(game); return ScanOutcome::carryOn;
            case CommandKind::undo:
                // Replaying the line without its last command rebuilds the board exactly.
                if (played_.undo()) {
                    replayOnto(game, played_.seed(), played_.line());
                    changed(game, PlayEvent::undone);
                }
                return ScanOutcome::carryOn;
            case CommandKind::redo:
                if (const std::optional<char> again = played_.redo()) {
                    runCommand(game, *again);
                    changed(game, PlayEvent::redone);
                }
                return ScanOutcome::carryOn;
            case CommandKind::resume:
                if (const auto offer = hooks_.kept().offer()) {
                    replayOnto(game, offer->seed, offer->line);
                    played_.start(offer->seed, offer->line);
                    changed(game, PlayEvent::started);
                }
                return ScanOutcome::carryOn;
            case CommandKind::statistics: statistics_.show(game); return ScanOutcome::endScan;
            default: break;
        }
        // A restarted game, or one of another seed, starts without a hint.
        const bool restart = row->kind == CommandKind::restart;
        const bool newGame = row->kind == CommandKind::newGame;
        if (restart || newGame) hints_.forget();
        const GameState before = game;
        const ScanOutcome outcome = runCommand(game, command);
        // An accepted seed restarts the game, which shows the welcome block again.
        if (newGame && !game.played) {
            hooks_.after(PlayEvent::left, played_, before);
            played_.start(game.seed);
            hooks_.after(PlayEvent::started, played_, game);
        } else if (played_.take(command, before, game)) {
            hooks_.after(restart ? PlayEvent::restarted : PlayEvent::moved, played_, game);
        }
        hints_.forgetIfMoved(game);
        return outcome;
    }

    void changed(const Tavrel& game, PlayEvent event) {
        hints_.forgetIfMoved(game);
        hooks_.after(event, played_, game);
    }

    PlayerOptions options_;
    PlayHooks hooks_;
    PlayedGame played_;
    Hints hints_;
    PointerGestures gestures_;
    bool pointerLast_ = false;  // the player's last input was the pointer, not a key
    records::StatisticsScreen statistics_{options_.dataFolder, tellOnStandardError};
};

}  // namespace

void runEntryRoutine(FrameDriver& driver) {
    dx_SetGraphMode(view::layout::screenWidth, view::layout::screenHeight, 16, 60);
    dx_ChangeWindowMode(1);
    dx_SetWindowText("tavrel");
    if (dx_DxLib_Init() == -1)
        throw GraphicsStartError("DXライブラリの初期化に失敗", dx_GetFailureReason());
    LibraryShutdownGuard shutdownGuard;

    { KeyTable fillKeyNames; }
    auto game = std::make_unique<Tavrel>();
    // A picture the game does without costs only its frame; the player still
    // hears which one failed, and why.
    for (const std::string& problem : game->pictureProblems) tellOnStandardError(problem);
    driver.start(*game);

    for (;;) {
        dx_ClearDrawScreen(nullptr);
        game->update();
        driver.drawOver(*game);
        Keyobs::update();
        Pointerobs::update();
        // Escape quits before any binding is looked at, whatever the key map says.
        if (Keyobs::isPushed(escapeKeyCode) || driver.handleKeys(*game) == ScanOutcome::quit ||
            dx_ProcessMessage() == -1) {
            driver.stop(*game);
            return;
        }
        dx_WaitTimer(framePauseMs);
    }
}

std::unique_ptr<FrameDriver> makePlayerDriver(PlayerOptions options) {
    return std::make_unique<PlayerDriver>(std::move(options));
}

std::unique_ptr<FrameDriver> makePlayerDriver(WelcomeNotes notes,
                                              std::optional<std::uint32_t> firstSeed) {
    return makePlayerDriver(PlayerOptions{std::move(notes), firstSeed, {}, {}});
}

void runEntryRoutineWith(PlayerOptions options) {
    PlayerDriver player(std::move(options));
    runEntryRoutine(player);
}

void runEntryRoutine(WelcomeNotes notes, std::optional<std::uint32_t> firstSeed) {
    runEntryRoutineWith(PlayerOptions{std::move(notes), firstSeed, {}, {}});
}
