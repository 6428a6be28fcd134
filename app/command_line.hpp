// The game's command line: what a player may ask for when starting it. Parsing
// only; reads no files and opens no window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct LaunchOptions {
    static constexpr int largestScale = 8;
    static constexpr int autoScale = 0;
    static constexpr int slowestSpeed = 1;
    // A whole game is some 4,000 moves: above 20 a second, several moves a frame
    // fast-forward it.
    static constexpr int fastestSpeed = 1000;
    static constexpr int defaultSpeed = 4;

    std::optional<std::string> dataDir;  // --data-dir DIR
    bool printPaths = false;             // --paths
    bool printStatistics = false;        // --stats
    std::optional<int> scale;            // --scale N|auto: autoScale or 1 to largestScale
    bool fullscreen = false;             // --fullscreen
    // --seed N: start with the game of N, as if it had been typed in.
    std::optional<std::uint32_t> seed;
    // --moves LINE, with --seed: then make these moves, the position to play on.
    // A shared link (...?seed=N&moves=LINE) as the argument gives both.
    std::string moves;
    // --play SEED [COMMANDS|-]: watch a line; without COMMANDS the solver's line.
    std::optional<std::uint32_t> playSeed;
    std::optional<std::string> playCommands;  // "-" reads standard input
    int speed = defaultSpeed;                 // --speed N, moves a second
};

struct ShowUsage {};  // --help: the usage on standard output, status 0

struct UsageError {
    std::string message;
};

using CommandLine = std::variant<LaunchOptions, ShowUsage, UsageError>;

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// "auto" (LaunchOptions::autoScale) or a factor from 1 to largestScale, as both
// --scale and the settings file take it.
std::optional<int> parseScale(std::string_view text);
// What a refused scale is told it should have been: "1 to 8 or auto".
std::string scaleChoices();

// The usage text, ending in a line break.
const char* usageText();

inline constexpr int usageErrorStatus = 2;
