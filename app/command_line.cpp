// Turns the game's arguments into launch options; every malformed argument is
// a usage error, never a guess. An argument is quoted short and escaped in
// the message: it may be anything a script passed on.
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>

#include "game/rules/commands.hpp"
#include "platform/files/read_file.hpp"
#include "rnd/rnd.hpp"

namespace {

// from_chars must use up the whole text. "12x" stops at 'x' and fails the end check, "" fails, and
// a leading '+' or space fails because from_chars takes neither. A value that does not fit an int
// reports an error, and "9" with a range of 1 to 8 is refused.
std::optional<int> parseNumber(std::string_view text, int smallest, int largest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < smallest || value > largest) return std::nullopt;
    return value;
}

// Only the seeds the seed entry takes, so every game started from the command
// line can be typed in again.
std::optional<std::uint32_t> enteredSeed(std::string_view text) {
    // A seed that parseSeed accepts is still refused when it is above largestEnteredSeed.
    const std::optional<std::uint32_t> seed = rnd::parseSeed(text);
    if (!seed || *seed > rnd::largestEnteredSeed) return std::nullopt;
    return seed;
}

// Shared by --seed and --play; the message names whichever of the two options was given.
UsageError seedError(std::string_view option, std::string_view value) {
    return UsageError{std::string(option) + " takes a seed from 0 to " +
                      std::to_string(rnd::largestEnteredSeed) + ", not " +
                      files::quotedShort(value)};
}

// True for an empty text, because all_of holds over no characters, so an empty --moves value or
// moves= passes.
bool isLine(std::string_view text) { return std::all_of(text.begin(), text.end(), isLineCommand); }

UsageError movesError(std::string_view value) {
    return UsageError{"--moves takes the moves and restarts of a line (" + lineCommandList() +
                      "), not " + files::quotedShort(value)};
}

// The query of a shared link, from its '?' on: seed=N and moves=LINE, in
// either order; its other parameters are the page's own.
std::optional<UsageError> readLink(std::string_view link, LaunchOptions* options) {
    // Built once here, since every refusal below begins with this phrase.
    const std::string refused = "the link " + files::quotedShort(link);
    // Callers pass only text that holds a '?'. Without one, npos + 1 wraps to 0 and the whole link
    // would be read as the query.
    std::string_view query = link.substr(link.find('?') + 1);
    bool seedGiven = false;
    while (!query.empty()) {
        const std::string_view parameter = query.substr(0, query.find('&'));
        // The min keeps the cut in range for the last parameter, which has no '&' after it. With
        // "seed=5" left, 7 is cut down to 6 and the query empties.
        query.remove_prefix(std::min(query.size(), parameter.size() + 1));
        const std::string_view name = parameter.substr(0, parameter.find('='));
        // A parameter with no '=' gets an empty value, which enteredSeed then refuses.
        const std::string_view value =
            parameter.substr(std::min(parameter.size(), name.size() + 1));
        if (name == "play") return UsageError{refused + " watches a game: use --play"};
        if (name == "seed") {
            // A repeated seed parameter overwrites the earlier one, so the last valid seed wins.
            options->seed = enteredSeed(value);
            if (!options->seed) {
                return UsageError{refused + " has no seed from 0 to " +
                                  std::to_string(rnd::largestEnteredSeed)};
            }
            seedGiven = true;
        } else if (name == "moves") {
            if (!isLine(value)) return UsageError{refused + " has moves of no line"};
            // The value is taken exactly as it appears in the link, with no percent decoding.
            options->moves = std::string(value);
        }
    }
    // A link with moves but no seed is refused here. Parameters with other names were skipped
    // without a check.
    if (!seedGiven) return UsageError{refused + " names no seed"};
    return std::nullopt;
}

}  // namespace

// autoScale is 0, which lies outside 1 to largestScale, so "auto" and a factor never collide, and
// a typed "0" is refused.
std::optional<int> parseScale(std::string_view text) {
    if (text == "auto") return LaunchOptions::autoScale;
    return parseNumber(text, 1, LaunchOptions::largestScale);
}

std::string scaleChoices() {
    return "1 to " + std::to_string(LaunchOptions::largestScale) + " or auto";
}

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    LaunchOptions options;
    bool speedGiven = false;
    bool movesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // Any next argument counts as a value, including one that begins with "--". For example,
        // "--seed --fullscreen" fails as a bad seed, not as a missing value.
        const bool hasValue = i + 1 < arguments.size();
        auto missingValue = [&] { return UsageError{std::string(option) + " needs a value"}; };

        // Returns at once: any arguments after --help go unchecked, and an error in an earlier
        // argument has already been returned.
        if (option == "--help" || option == "-h") return ShowUsage{};
        if (option == "--paths") {
            options.printPaths = true;
        } else if (option == "--stats") {
            options.printStatistics = true;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--data-dir") {
            if (!hasValue) return missingValue();
            // A repeated --data-dir replaces the earlier folder.
            options.dataDir = std::string(arguments[++i]);
            if (options.dataDir->empty()) return UsageError{"--data-dir needs a folder"};
        } else if (option == "--scale") {
            if (!hasValue) return missingValue();
            const std::string_view value = arguments[++i];
            options.scale = parseScale(value);
            if (!options.scale) {
                return UsageError{"--scale takes " + scaleChoices() + ", not " +
                                  files::quotedShort(value)};
            }
        } else if (option == "--speed") {
            if (!hasValue) return missingValue();
            const std::string_view value = arguments[++i];
            auto speed =
                parseNumber(value, LaunchOptions::slowestSpeed, LaunchOptions::fastestSpeed);
            if (!speed) {
                return UsageError{"--speed takes " + std::to_string(LaunchOptions::slowestSpeed) +
                                  " to " + std::to_string(LaunchOptions::fastestSpeed) +
                                  " moves a second, not " + files::quotedShort(value)};
            }
            options.speed = *speed;
            speedGiven = true;
        } else if (option == "--seed") {
            if (!hasValue) return missingValue();
            options.seed = enteredSeed(arguments[++i]);
            // Here i already points at the value, so the message quotes the value and not the
            // option.
            if (!options.seed) return seedError(option, arguments[i]);
        } else if (option == "--moves") {
            if (!hasValue) return missingValue();
            options.moves = std::string(arguments[++i]);
            if (!isLine(options.moves)) return movesError(options.moves);
            movesGiven = true;
        } else if (!option.starts_with("-") && option.find('?') != std::string_view::npos) {
            if (auto error = readLink(option, &options)) return *error;
            movesGiven = true;
        } else if (option == "--play") {
            if (!hasValue) return missingValue();
            // The seeds a player can type in, so R can hand the same game over.
            options.playSeed = enteredSeed(arguments[++i]);
            if (!options.playSeed) return seedError(option, arguments[i]);
            // An optional line of commands follows the seed, unless it is another option.
            if (i + 1 < arguments.size() &&
                (arguments[i + 1] == "-" || !arguments[i + 1].starts_with("--"))) {
                options.playCommands = std::string(arguments[++i]);
            }
        } else {
            return UsageError{"unknown argument " + files::quotedShort(option)};
        }
    }
    // These checks run only after every argument has been read, so the order of options on the
    // command line never changes the verdict.
    if (options.printStatistics && (options.printPaths || options.playSeed || options.seed ||
                                    options.scale || options.fullscreen || options.dataDir)) {
        return UsageError{"--stats goes alone"};
    }
    if (options.printPaths && options.playSeed) {
        return UsageError{"--paths and --play cannot go together"};
    }
    // --play with --paths was refused just above, so this message only ever has to name one of
    // them.
    if (options.seed && (options.printPaths || options.playSeed)) {
        return UsageError{std::string("--seed and ") + (options.playSeed ? "--play" : "--paths") +
                          " cannot go together"};
    }
    if (speedGiven && !options.playSeed) return UsageError{"--speed goes with --play only"};
    // A link always sets the seed, so this refusal is reached only by --moves given without
    // --seed.
    if (movesGiven && !options.seed) return UsageError{"--moves goes with --seed only"};
    return options;
}

// The ranges in this text are literals (8, 999999, 1000, default 4), not taken from the constants,
// so they must be changed along with them.
const char* usageText() {
    return "usage: tavrel [--data-dir DIR] [--scale N|auto] [--fullscreen]\n"
           "              [--seed SEED [--moves LINE] | LINK |"
           " --play SEED [COMMANDS|-] [--speed N]]\n"
           "       tavrel --paths | --stats | --help\n"
           "  --data-dir DIR   run from DIR, which holds data/ and config/keymap.txt\n"
           "  --paths          print the data folder and the key map file in use, and exit\n"
           "  --stats          print the statistics and exit\n"
           "  --scale N|auto   draw the window N times larger (1 to 8); auto fits the screen\n"
           "  --fullscreen     start in fullscreen (Alt+Enter toggles it)\n"
           "  --seed SEED      start with the game of SEED (0 to 999999), as N would\n"
           "  --moves LINE     and play on after LINE; a shared LINK (?seed=S&moves=L) as well\n"
           "  --play SEED      watch the game of SEED (0 to 999999) play itself: COMMANDS,\n"
           "                   '-' to read them from standard input, or else the solver's\n"
           "                   line; R plays the seed yourself, N a new game\n"
           "  --speed N        moves a second while watching (1 to 1000, default 4); with --play\n";
}
