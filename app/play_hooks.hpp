// What the app does beside the game after every change that takes effect:
// the one hook the player's driver runs (entry.cpp), for the game in play.
// Each keeper of the game is a member here and has its say in after(): the
// kept game first, then the web page (its address and Share button follow the
// game; its Continue button the kept one). Add a keeper by adding a member and
// its call.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/kept_game.hpp"
#include "app/played_game.hpp"
#include "app/records/record_keeper.hpp"
#include "game/rules/rules.hpp"

enum class PlayEvent {
    started,    // a game of a seed begins: the first, a new seed, a continued one
    moved,      // a move took effect
    restarted,  // the seed's game from its start; the line goes on through it
    undone,     // the line's last command was taken back
    redone,     // an undone command was made again
    left,       // the game is left: for a new seed, or the program ends
};

class PlayHooks {
public:
    // No data folder: nothing is read or kept.
    explicit PlayHooks(std::optional<std::filesystem::path> dataFolder);

    // After the event, with the line and the board as they now are.
    void after(PlayEvent event, const PlayedGame& game, const GameState& board);

    const KeptGame& kept() const { return kept_; }

private:
    void tellPage(const PlayedGame& game);

    KeptGame kept_;
    records::RecordKeeper records_;
    std::string offerTold_ = "-";  // what the page last heard of the kept game
};
