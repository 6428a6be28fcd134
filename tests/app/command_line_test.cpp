// The game's command line: every option, and every malformed one refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace {

// Hands the argument views straight to parseCommandLine; callers keep the strings behind the views
// alive, such as the literals in each row or junk below, for as long as the parse and its checks
// run.
CommandLine parse(std::vector<std::string_view> arguments) { return parseCommandLine(arguments); }

// With no arguments the result is LaunchOptions with every optional left empty, every flag false
// and the default speed, the same start as a plain launch.
TEST(CommandLine, NoArgumentsStartsTheGameAsEver) {
    const auto line = parse({});
    const auto* options = std::get_if<LaunchOptions>(&line);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->dataDir || options->scale || options->playSeed || options->playCommands);
    EXPECT_FALSE(options->printPaths || options->fullscreen);
    EXPECT_EQ(options->speed, LaunchOptions::defaultSpeed);
}

TEST(CommandLine, ReadsEveryOption) {
    const auto line = parse({"--data-dir", "/opt/tavrel", "--scale", "3", "--fullscreen", "--play",
                             "123", "9652", "--speed", "20"});
    const auto* options = std::get_if<LaunchOptions>(&line);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->dataDir, "/opt/tavrel");
    EXPECT_EQ(options->scale, 3);
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->playSeed, 123u);
    EXPECT_EQ(options->playCommands, "9652");
    EXPECT_EQ(options->speed, 20);
}

// A word after the seed becomes the commands unless it starts with "--". So "-" is kept as
// commands, while "--speed 2" is read as the speed option and leaves the commands empty.
TEST(CommandLine, PlayTakesCommandsOnlyWhenTheyFollowTheSeed) {
    struct Row {
        std::vector<std::string_view> arguments;
        std::optional<std::string> commands;
    };
    const std::vector<Row> rows = {
        {{"--play", "7"}, std::nullopt},
        {{"--play", "7", "-"}, "-"},
        {{"--play", "7", "--speed", "2"}, std::nullopt},
        {{"--play", "7", "22259"}, "22259"},
    };
    for (const Row& row : rows) {
        const auto line = parse(row.arguments);
        const auto* options = std::get_if<LaunchOptions>(&line);
        // The failure message names the row by its argument count and its last argument, since the
        // rows have no names.
        ASSERT_NE(options, nullptr) << row.arguments.size();
        EXPECT_EQ(options->playSeed, 7u);
        EXPECT_EQ(options->playCommands, row.commands) << row.arguments.back();
    }
}

// Seeds run from 0 to 999999. --speed may come before --play, as in "--speed 7 --play 0", so the
// check that speed needs play does not depend on order.
TEST(CommandLine, PlayTakesTheSeedsOfTheSeedEntryAndSpeedNeedsPlay) {
    EXPECT_EQ(std::get<LaunchOptions>(parse({"--play", "999999"})).playSeed, 999999u);
    EXPECT_EQ(std::get<LaunchOptions>(parse({"--speed", "7", "--play", "0"})).speed, 7);
    EXPECT_EQ(std::get<UsageError>(parse({"--play", "1000000"})).message,
              "--play takes a seed from 0 to 999999, not '1000000'");
    EXPECT_EQ(std::get<UsageError>(parse({"--speed", "20"})).message,
              "--speed goes with --play only");
}

// --play alone leaves seed empty, so the two options fill separate fields. --seed is refused next
// to --play or --paths, with each pair named in its message.
TEST(CommandLine, SeedTakesTheSeedsOfTheSeedEntryAndStandsAlone) {
    EXPECT_EQ(std::get<LaunchOptions>(parse({"--seed", "0"})).seed, 0u);
    EXPECT_EQ(std::get<LaunchOptions>(parse({"--scale", "2", "--seed", "999999"})).seed, 999999u);
    EXPECT_FALSE(std::get<LaunchOptions>(parse({"--play", "5"})).seed);
    EXPECT_EQ(std::get<UsageError>(parse({"--seed", "1000000"})).message,
              "--seed takes a seed from 0 to 999999, not '1000000'");
    EXPECT_EQ(std::get<UsageError>(parse({"--seed", "7", "--play", "7"})).message,
              "--seed and --play cannot go together");
    EXPECT_EQ(std::get<UsageError>(parse({"--paths", "--seed", "7"})).message,
              "--seed and --paths cannot go together");
}

// A position to play on: --moves after --seed, or a link the page shared.
TEST(CommandLine, MovesGoWithASeedOrComeInALink) {
    struct Row {
        std::vector<std::string_view> arguments;
        std::optional<std::uint32_t> seed;
        std::string moves;
        // An empty error marks a row the parser must accept; otherwise the parse must fail with
        // exactly this message.
        std::string error;  // empty: taken
    };
    // Links are read by their query alone: the order of seed and moves does not matter, and an
    // extra speed is ignored. Moves are checked against the line's command characters. A percent
    // escape such as %32 is refused, not decoded, so that link has moves of no line.
    const std::vector<Row> rows = {
        {{"--seed", "4321", "--moves", "2296R2"}, 4321, "2296R2", ""},
        {{"--moves", "22", "--seed", "7"}, 7, "22", ""},
        {{"--seed", "7", "--moves", ""}, 7, "", ""},
        {{"https://example.org/tavrel/?seed=4321&moves=2296"}, 4321, "2296", ""},
        {{"tavrel/index.html?moves=22&seed=5&speed=3"}, 5, "22", ""},
        {{"?seed=12"}, 12, "", ""},
        {{"--moves", "22"}, {}, "", "--moves goes with --seed only"},
        {{"--seed", "7", "--moves", "2x"},
         {},
         "",
         "--moves takes the moves and restarts of a line (1, 2, 3, 4, 5, 6, 7, 9 or R), not '2x'"},
        {{"https://x/?play=5&moves=22"},
         {},
         "",
         "the link 'https://x/?play=5&moves=22' watches a "
         "game: use --play"},
        {{"https://x/?moves=22"}, {}, "", "the link 'https://x/?moves=22' names no seed"},
        {{"https://x/?seed=1000000"},
         {},
         "",
         "the link 'https://x/?seed=1000000' has no seed from 0 to 999999"},
        {{"https://x/?seed=1&moves=2%32"},
         {},
         "",
         "the link 'https://x/?seed=1&moves=2%32' has moves of no line"},
    };
    for (const Row& row : rows) {
        // Each row is named by its first argument, which is the link for the link rows.
        SCOPED_TRACE(std::string(row.arguments.front()));
        const CommandLine line = parse(row.arguments);
        if (row.error.empty()) {
            // The message after << is built only when the assertion fails, so the UsageError is
            // read only when the parse did not give LaunchOptions.
            ASSERT_TRUE(std::holds_alternative<LaunchOptions>(line))
                << std::get<UsageError>(line).message;
            EXPECT_EQ(std::get<LaunchOptions>(line).seed, row.seed);
            EXPECT_EQ(std::get<LaunchOptions>(line).moves, row.moves);
        } else {
            ASSERT_TRUE(std::holds_alternative<UsageError>(line));
            EXPECT_EQ(std::get<UsageError>(line).message, row.error);
        }
    }
}

// --help wins over --paths and gives ShowUsage with no options. "auto" for --scale becomes the
// autoScale value, not a number.
TEST(CommandLine, ScaleAutoAndHelp) {
    EXPECT_EQ(std::get<LaunchOptions>(parse({"--scale", "auto"})).scale, LaunchOptions::autoScale);
    EXPECT_TRUE(std::holds_alternative<ShowUsage>(parse({"--paths", "--help"})));
    EXPECT_TRUE(std::get<LaunchOptions>(parse({"--paths"})).printPaths);
    EXPECT_TRUE(std::get<LaunchOptions>(parse({"--stats"})).printStatistics);
}

// An argument may be anything a script passed on: the message shows it short
// and escaped.
TEST(CommandLine, QuotesWhatItRefusesShortAndEscaped) {
    // The expected text shows the escape byte as \x1B. It keeps 60 escaped characters, 7 for
    // "\x1B[2J" and 53 x, of the 107 that the escaped junk would take, then adds "...".
    const std::string junk = "\x1B[2J" + std::string(100, 'x');
    const std::string shown = "'\\x1B[2J" + std::string(53, 'x') + "...'";
    const struct {
        std::vector<std::string_view> arguments;
        std::string message;
    } rows[] = {
        {{junk}, "unknown argument " + shown},
        {{"--scale", junk}, "--scale takes 1 to 8 or auto, not " + shown},
        {{"--speed", junk}, "--speed takes 1 to 1000 moves a second, not " + shown},
        {{"--play", junk}, "--play takes a seed from 0 to 999999, not " + shown},
    };
    // The same junk goes through each option's own value check, and each message gives the range
    // that option takes.
    for (const auto& row : rows) {
        const CommandLine parsed = parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << row.message;
        EXPECT_EQ(std::get<UsageError>(parsed).message, row.message);
    }
}

TEST(CommandLine, RefusesMalformedArguments) {
    // Refusals include a missing value, out of range numbers, a sign, a leading space, an empty
    // value and 4294967295, which fits in 32 bits but lies outside the seed range. They also
    // include --stats beside any option that shapes a game, a misspelled flag and a stray word.
    const std::vector<std::vector<std::string_view>> rows = {
        {"--scale"},
        {"--scale", "0"},
        {"--scale", "9"},
        {"--scale", "2x"},
        {"--scale", "-1"},
        {"--scale", ""},
        {"--speed", "0"},
        {"--speed", "1001"},
        {"--speed"},
        {"--play"},
        {"--play", "-1"},
        {"--play", "4294967295"},
        {"--play", " 5"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "+5"},
        {"--seed", "12a"},
        {"--seed", ""},
        {"--seed", "4294967295"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--paths", "--play", "1"},
        // --stats opens no game: what would shape one is a mistake beside it.
        {"--stats", "--paths"},
        {"--stats", "--seed", "1"},
        {"--scale", "2", "--stats"},
        {"--stats", "--play", "1"},
        {"--fulscreen"},
        {"extra"},
        // Only the seeds a player can type in: R hands the watched game over.
        {"--play", "1000000"},
        // A speed with nothing to watch is a mistake, not a setting.
        {"--speed", "20"},
        {"--scale", "2", "--speed", "1"},
    };
    for (const auto& arguments : rows) {
        std::string shown;
        // Joins the arguments with spaces so a failing row shows its whole command line.
        for (auto argument : arguments) shown += std::string(argument) + " ";
        EXPECT_TRUE(std::holds_alternative<UsageError>(parse(arguments))) << shown;
    }
}

}  // namespace
