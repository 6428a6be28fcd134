// The keepers of the game in play, in the order they run.
#include "app/play_hooks.hpp"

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
}
