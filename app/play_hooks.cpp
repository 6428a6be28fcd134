// The keepers of the game in play, in the order they run.
#include "app/play_hooks.hpp"

#include "app/board_news.hpp"
#include "app/dx/dx.hpp"
#include "app/error_report.hpp"
#include "app/records/game_log.hpp"
#include "game/rules/commands.hpp"

namespace {

// The game a restart just ended: the moves between the line's restart before
// last (or its start) and its last one.
std::string gameBeforeRestart(const std::string& line) {
    const std::string ended = line.substr(0, line.size() - 1);
    const std::size_t restart = ended.rfind(commandOf(CommandKind::restart).character);
    return restart == std::string::npos ? ended : ended.substr(restart + 1);
}

const char* nameOf(PlayEvent event) {
    switch (event) {
        case PlayEvent::started: return "started";
        case PlayEvent::moved: return "moved";
        case PlayEvent::restarted: return "restarted";
        case PlayEvent::undone: return "undone";
        case PlayEvent::redone: return "redone";
        case PlayEvent::left: return "left";
    }
    return "";
}

}  // namespace

PlayHooks::PlayHooks(std::optional<std::filesystem::path> dataFolder)
    : kept_(dataFolder), records_(dataFolder, tellOnStandardError, records::currentDate) {}

void PlayHooks::after(PlayEvent event, const PlayedGame& game, const GameState& board) {
    switch (event) {
        // The line changed: what is kept follows it.
        case PlayEvent::moved:
        case PlayEvent::restarted:
        case PlayEvent::undone:
        case PlayEvent::redone: kept_.keep(game, board); break;
        // A fresh game keeps nothing yet, so the last run's stays to be
        // continued until this one moves; a position given to start from is
        // the game in play at once.
        case PlayEvent::started:
            if (!game.line().empty()) kept_.keep(game, board);
            break;
        case PlayEvent::left: break;
    }
    // Then the log of games: a game ends when it is won, restarted or left.
    const std::string currentGame(game.currentGame());
    switch (event) {
        case PlayEvent::moved:
            records_.moved(game.seed(), currentGame, game.undoUsed(), board.cleared);
            break;
        case PlayEvent::restarted:
            records_.ended(game.seed(), gameBeforeRestart(game.line()), game.undoUsed());
            break;
        case PlayEvent::left: records_.ended(game.seed(), currentGame, game.undoUsed()); break;
        case PlayEvent::started:
        case PlayEvent::undone:
        case PlayEvent::redone: break;
    }
    tellPage(event, game, board);
}

// "game": the game in play as a shared link's query, seed=N&moves=LINE.
// "board": the board, for the text board and live region (app/board_news.hpp).
// "kept": the last run's game while it may be continued, as "SEED MOVES";
// empty once it may not. Told only when it changed.
void PlayHooks::tellPage(PlayEvent event, const PlayedGame& game, const GameState& board) {
    if (event != PlayEvent::left) dx_TellPage("board", boardNews(nameOf(event), board).c_str());
    const std::string query = "seed=" + std::to_string(game.seed()) + "&moves=" + game.line();
    dx_TellPage("game", query.c_str());
    const auto& offer = kept_.offer();
    const std::string kept =
        offer ? std::to_string(offer->seed) + " " + std::to_string(offer->moves()) : "";
    if (kept == offerTold_) return;
    offerTold_ = kept;
    dx_TellPage("kept", kept.c_str());
}
