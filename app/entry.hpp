// The entry routine: starts the graphics library, builds the game and runs the
// frame loop until the player quits or closes the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/rules/commands.hpp"

class Tavrel;

enum class ScanOutcome { carryOn, endScan, quit };

// Runs one command character by the command table; the outcome says whether
// the frame's binding scan goes on, ends, or the program quits.
ScanOutcome runCommand(Tavrel& game, char command);

// Leaves the game as entering the seed and then restarting would.
void startGameOf(Tavrel& game, std::uint32_t seed);

// What a frame does once the game is drawn and the keyboard read: the player's
// key map, or a line being watched. The frame loop itself stays in one place.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Once, after the game object is built and before the first frame.
    virtual void start(Tavrel& /*game*/) {}
    // Each frame, over the board that update drew.
    virtual void drawOver(const Tavrel& /*game*/) {}
    // After the snapshot; Escape has already quit. quit ends the program.
    virtual ScanOutcome handleKeys(Tavrel& game) = 0;
    // Once, when the player quits or closes the window.
    virtual void stop(Tavrel& /*game*/) {}
};

// What the welcome block tells this player beyond the key map's notice, as
// short as its lines need; empty texts show nothing.
struct WelcomeNotes {
    std::string ownKeyMap;        // the folder of the player's own key map, when in use
    std::string settingsProblem;  // what is wrong with the settings file
};

struct PlayerOptions {
    WelcomeNotes notes = {};
    // The game starts as if this seed had been typed in.
    std::optional<std::uint32_t> firstSeed = {};
    // Then these moves are made, as the position to play on (a shared one).
    std::string firstMoves = {};
    // Where the game in play is kept and the last run's is found (app/play_hooks.hpp);
    // none: nothing is read or kept.
    std::optional<std::filesystem::path> dataFolder = {};
};

// The player at the keyboard: the key map's bindings, hints, undo and redo,
// and the hooks after every change (app/play_hooks.hpp).
std::unique_ptr<FrameDriver> makePlayerDriver(PlayerOptions options);
std::unique_ptr<FrameDriver> makePlayerDriver(WelcomeNotes notes = {},
                                              std::optional<std::uint32_t> firstSeed = {});

// Returns after a quit, having shut the library down. A fatal error leaves it
// as an exception, after the library was shut down if it had started.
void runEntryRoutine(FrameDriver& driver);
// The game as a player plays it.
void runEntryRoutineWith(PlayerOptions options);
void runEntryRoutine(WelcomeNotes notes = {}, std::optional<std::uint32_t> firstSeed = {});
