// The keepers of the game in play, in the order they run.
#include "app/play_hooks.hpp"

#include "app/dx/dx.hpp"

PlayHooks::PlayHooks(std::optional<std::filesystem::path> dataFolder)
    : kept_(std::move(dataFolder)) {}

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
    tellPage(game);
}

// "game": the game in play as a shared link's query, seed=N&moves=LINE.
// "kept": the last run's game while it may be continued, as "SEED MOVES";
// empty once it may not. Told only when it changed.
void PlayHooks::tellPage(const PlayedGame& game) {
    const std::string query = "seed=" + std::to_string(game.seed()) + "&moves=" + game.line();
    dx_TellPage("game", query.c_str());
    const auto& offer = kept_.offer();
    const std::string kept =
        offer ? std::to_string(offer->seed) + " " + std::to_string(offer->moves()) : "";
    if (kept == offerTold_) return;
    offerTold_ = kept;
    dx_TellPage("kept", kept.c_str());
}
