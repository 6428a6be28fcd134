// The log of ended games: its records read back only when their line replays
// to what they claim, tampered and cut rows reported and skipped, appends from
// two processes at once never lost or torn, and the statistics and par the
// screen and --stats show.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/entry.hpp"
#include "app/records/game_log.hpp"
#include "app/records/par.hpp"
#include "app/records/record_keeper.hpp"
#include "app/records/statistics.hpp"
#include "game/rules/rules.hpp"
#include "solver/solver.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using records::GameRecord;
using testsupport::TempFolder;

// A record of the line as the game would write it: score and win from the
// rules themselves.
GameRecord recordOf(std::uint32_t seed, const std::string& line) {
    // The game is replayed command by command, so the score and the cleared flag come from the
    // rules. Each 'R' is run but not counted as a move, so "2222963R2R5" counts 9 of its 11
    // commands.
    SeededGame game(seed);
    GameRecord record;
    record.seed = seed;
    record.line = line;
    for (char command : line) {
        game.run(command);
        record.moves += command != 'R';
    }
    record.score = game.state().score;
    record.won = game.state().cleared;
    // The date and version are fixed, so the same seed and line always give the same record text,
    // and whole log texts can be compared.
    record.date = "2026-12-17T22:33:45Z";
    record.version = "1.0.0";
    return record;
}

// The goal is set to a win; the tests that need a win still assert it on the record, as at the
// start of the next test.
std::string winningLine(std::uint32_t seed) {
    solver::Options options;
    options.goal = solver::Goal::win;
    return solver::solve(solver::Position(seed), options).line;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Only the first occurrence is replaced. A pattern that is not found fails the current test but
// returns the text unchanged, so a row built on a wrong pattern shows up as a failure instead of
// quietly testing the good record.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GameLog, AGameWrittenReadsBackAsPlayed) {
    const GameRecord won = recordOf(7, winningLine(7));
    const GameRecord lost = recordOf(8, "2222963R2R5");
    ASSERT_TRUE(won.won);
    ASSERT_FALSE(lost.won);
    const records::LogRead read =
        records::readGameLogText(records::recordText(won) + records::recordText(lost));
    EXPECT_EQ(read.badRecords, std::vector<std::string>{});
    ASSERT_EQ(read.games.size(), 2u);
    EXPECT_EQ(read.games[0].seed, 7u);
    EXPECT_EQ(read.games[0].score, won.score);
    EXPECT_TRUE(read.games[0].won);
    // The moves equal the whole line's length only while the solver's line holds no 'R', since
    // recordOf counts every other command.
    EXPECT_EQ(read.games[0].moves, static_cast<std::int64_t>(won.line.size()));
    EXPECT_EQ(read.games[1].moves, 9);  // the restarts are no moves
    EXPECT_FALSE(read.games[1].won);
}

// Each row changes one good record as a crash, a cut or an editing player
// would; the record is then skipped with the reason, and the good record after
// it still counts.
TEST(GameLog, TamperedAndCutRecordsAreReportedAndSkipped) {
    const GameRecord game = recordOf(7, winningLine(7));
    const std::string good = records::recordText(game);
    // The leading tab and the '=' tie the pattern to the whole field, so replaced changes that
    // field and no matching digits elsewhere in the record.
    const std::string score = "\tscore=" + std::to_string(game.score);
    const std::string moves = "\tmoves=" + std::to_string(game.moves);
    struct Row {
        const char* change;
        std::string text;
        std::string problem;
    };
    // Most rows alter the good seed 7 record. The "won" row instead starts from a seed 8 record of
    // "2222", which the rules mark lost. The cut-in-the-middle row drops the last 100 bytes but
    // restores a line end, so it reads as a whole line with a short move list. The "field gone"
    // and "field twice" rows rely on the good record holding "\tundo=0".
    const std::vector<Row> rows = {
        {"a higher score", replaced(good, score, "\tscore=99999"),
         "the line scores " + std::to_string(game.score) + ", not 99999"},
        {"a lost game marked won",
         replaced(records::recordText(recordOf(8, "2222")), "\twon=0", "\twon=1"),
         "the line does not win"},
        {"a move fewer claimed", replaced(good, moves, "\tmoves=" + std::to_string(game.moves - 1)),
         "moves, not " + std::to_string(game.moves - 1)},
        {"the line cut in the middle", good.substr(0, good.size() - 100) + "\n", "the line holds "},
        {"a move changed", replaced(good, "\tline=2", "\tline=3"), "the line "},
        {"junk in the line", replaced(good, "\tline=2", "\tline=2x"), "'x' at move 2"},
        {"a field gone", replaced(good, "\tundo=0", ""), "missing undo"},
        {"a field twice", replaced(good, "\tundo=0", "\tundo=0\tundo=1"), "the field undo twice"},
        {"a signed score", replaced(good, score, "\tscore=+" + std::to_string(game.score)),
         "score is not valid: '+"},
        {"a later format", replaced(good, "format=1", "format=2"),
         "a record of format 2; this version reads 1"},
        {"cut short at the end", good.substr(0, good.size() / 2), "cut short (no line end)"},
        {"binary junk", std::string("\033[2J\001\377\n"), "not a game record: '\\x1B[2J"},
        {"a field without a value", replaced(good, "\tundo=0", "\tundo"),
         "a field without '=': 'undo'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // A cut tail is the end of the log: nothing follows it.
        const bool cutTail = row.text.back() != '\n';
        const records::LogRead read =
            records::readGameLogText(good + row.text + (cutTail ? "" : good));
        ASSERT_EQ(read.badRecords.size(), 1u);
        EXPECT_EQ(read.badRecords[0].find("line 2: "), 0u) << read.badRecords[0];
        EXPECT_NE(read.badRecords[0].find(row.problem), std::string::npos) << read.badRecords[0];
        EXPECT_EQ(read.games.size(), cutTail ? 1u : 2u);
    }
}

TEST(GameLog, LaterFieldsAreReadPast) {
    const std::string good = records::recordText(recordOf(3, "2222"));
    // An unknown field before seed is passed over rather than rejecting the record. The extra "\n"
    // adds an empty line, which the reader does not report as a bad record either.
    const records::LogRead read =
        records::readGameLogText(replaced(good, "\tseed=", "\tmood=calm\tseed=") + "\n");
    EXPECT_EQ(read.badRecords, std::vector<std::string>{});
    EXPECT_EQ(read.games.size(), 1u);
}

// A crash in the middle of an append leaves a torn record: the next game's
// record starts on a line of its own, and the torn bytes stay where they are.
TEST(GameLog, AnAppendAfterATornRecordKeepsBoth) {
    const TempFolder folder;
    // The torn record is the first 40 bytes of a whole one, with no line end.
    const std::string torn = records::recordText(recordOf(3, "2222")).substr(0, 40);
    const std::string log = folder.write(records::logFileName, torn);
    std::string failure;
    ASSERT_TRUE(records::appendRecord(log, recordOf(4, "22"), &failure)) << failure;
    // The newline after the torn bytes must come from appendRecord itself, because the written
    // text has none.
    EXPECT_EQ(readAll(log).find(torn + "\n"), 0u);
    const records::LogRead read = records::readGameLog(log);
    EXPECT_EQ(read.failure, "");
    ASSERT_EQ(read.badRecords.size(), 1u);
    EXPECT_EQ(read.badRecords[0].find("line 1: "), 0u) << read.badRecords[0];
    ASSERT_EQ(read.games.size(), 1u);
    EXPECT_EQ(read.games[0].seed, 4u);
}

// Waits for a child with a generous limit; a child that hangs fails the test.
bool finished(pid_t child) {
    // The function polls waitpid without blocking every 10 ms for up to two minutes. On timeout it
    // kills the child and waits for it, so no unreaped child is left, and returns false. It
    // returns true only for a normal exit with status 0; a child ended by a signal or exiting with
    // 1 counts as a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each of two forked children appends 1000 records. Their seeds, 0 to 999 and 1000 to 1999, never
// overlap. Reading back 2000 records with 2000 distinct seeds and no bad record shows that none
// was lost, duplicated or torn.
TEST(GameLog, TwoProcessesEndingGamesAtOnceLoseAndTearNothing) {
    constexpr int games = 1000;
    const TempFolder folder;
    const std::filesystem::path log = folder.path() / records::logFileName;
    // Lines of different lengths, some over a page, so that records of the
    // two would interleave if they were not written whole.
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process) {
        // Flushing every stdio buffer before fork keeps pending output from being written once by
        // the parent and again by each child.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child stops at its first failed append. Its only report is the exit status, since
        // _exit skips atexit handlers and the test framework's teardown.
        if (child == 0) {
            bool kept = true;
            for (int i = 0; i < games && kept; ++i) {
                const auto seed = static_cast<std::uint32_t>(process * games + i);
                std::string failure;
                // Every tenth game uses a solver's winning line and the rest use i % 50 twos; for
                // example, i = 37 gives 37 twos. Multiples of 50 are also multiples of 10, so no
                // record ever has an empty line.
                const std::string line = i % 10 == 0 ? winningLine(seed) : std::string(i % 50, '2');
                kept = records::appendRecord(log, recordOf(seed, line), &failure);
            }
            _exit(kept ? 0 : 1);
        }
        children.push_back(child);
    }
    // Both children are reaped before the log is read, so the read sees every append.
    for (pid_t child : children) EXPECT_TRUE(finished(child));

    const records::LogRead read = records::readGameLog(log);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.badRecords, std::vector<std::string>{});
    std::set<std::uint32_t> seeds;
    for (const records::PlayedGame& game : read.games) seeds.insert(game.seed);
    EXPECT_EQ(read.games.size(), 2u * games);
    EXPECT_EQ(seeds.size(), 2u * games);
}

// A log that does not exist reads as empty with no failure. A folder at the log's path makes
// reading and appending both fail with the system's message for that error.
TEST(GameLog, AMissingLogIsEmptyAndAFolderIsNoLog) {
    const TempFolder folder;
    const records::LogRead missing = records::readGameLog(folder.path() / "games.log");
    EXPECT_EQ(missing.failure, "");
    EXPECT_TRUE(missing.games.empty());
    std::filesystem::create_directory(folder.path() / "games.log");
    EXPECT_EQ(records::readGameLog(folder.path() / "games.log").failure, "Is a directory");
    std::string failure;
    EXPECT_FALSE(records::appendRecord(folder.path() / "games.log", recordOf(1, "2"), &failure));
    EXPECT_EQ(failure, "Is a directory");
}

// Scores run 100, 200, 300, then drop to 50 and climb by 100 from there: 150, 250, and so on.
// "WlLw" therefore gives seed 1 scores 100 and 300, and seed 2 scores 200 and 50.
std::vector<records::PlayedGame> playedGames(const std::string& results) {
    std::vector<records::PlayedGame> games;
    std::int64_t score = 100;
    for (char result : results) {
        // W and L on seed 1, w and l on seed 2; each game scores 100 more.
        const bool seedOne = result == 'W' || result == 'L';
        const bool won = result == 'W' || result == 'w';
        games.push_back({seedOne ? 1u : 2u, score, won, 10, false});
        score = score == 300 ? 50 : score + 100;
    }
    return games;
}

TEST(Statistics, CountsGamesWinsStreaksAndBestScores) {
    struct Row {
        const char* results;
        int played, won, current, best;
        std::int64_t bestScore;
    };
    // Take "WLWWw": 5 played and 4 won. The last three are wins, so the current and best streaks
    // are both 3, and seeds do not break a streak. The scores are 100, 200, 300, 50, 150, so the
    // best is 300. Row "L" shows that a lost game's score still counts as the best score.
    const std::vector<Row> rows = {
        {"", 0, 0, 0, 0, 0},        {"L", 1, 0, 0, 0, 100},     {"WWL", 3, 2, 0, 2, 300},
        {"WLWWw", 5, 4, 3, 3, 300}, {"wwwLW", 5, 4, 1, 3, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.results);
        const records::Statistics statistics = records::summarize(playedGames(row.results));
        EXPECT_EQ(statistics.played, row.played);
        EXPECT_EQ(statistics.won, row.won);
        EXPECT_EQ(statistics.currentStreak, row.current);
        EXPECT_EQ(statistics.bestStreak, row.best);
        EXPECT_EQ(statistics.bestScore, row.bestScore);
    }
}

TEST(Statistics, TheLinesShowTheLatestSeedsBesideTheirPar) {
    // Scores 100, 200, 300, 50 on seeds 1, 2, 1, 2: seed 2 played last.
    const records::Statistics statistics = records::summarize(playedGames("WlLw"));
    const auto par = [](std::uint32_t seed) -> std::optional<std::int64_t> {
        if (seed == 1) return 76440;
        return std::nullopt;
    };
    EXPECT_EQ(records::statisticsLines(statistics, par, 2), (std::vector<std::string>{
                                                                "Played 4  Won 2 (50%)",
                                                                "Streak 1  Best streak 1",
                                                                "Best score 300",
                                                                "Seed       Best     Par",
                                                                "2            200       ?",
                                                                "1            300   76440",
                                                                "2 bad records skipped",
                                                            }));
}

TEST(Par, IsTheSolversBestScoreKeptInTheCache) {
    const TempFolder folder;
    const std::filesystem::path cache = folder.path() / records::parFileName;
    // Another version's par, and a line cut short, are worked out again.
    folder.write(
        records::parFileName,
        "par\tseed=5\tscore=12\tversion=0.1\npar\tseed=6\tscore=13\tversion=" TAVREL_VERSION
        "\npar\tseed=1\tsc");
    records::ParBook book(cache);
    // The value 13 could only come from the cache, since the test expects no search to score it.
    EXPECT_EQ(book.parOf(6), 13);  // from the cache: no search scores 13
    const std::optional<std::int64_t> par = book.parOf(5);
    ASSERT_TRUE(par);
    solver::Options options;
    const solver::Solution best = solver::solve(solver::Position(5), options);
    EXPECT_TRUE(best.won);
    EXPECT_EQ(*par, best.finalScore);
    EXPECT_GT(*par, 60000);
    // The leading newline in the search shows that the new line starts on a line of its own rather
    // than being glued to the cut tail. A second ParBook then reads the stored value back.
    EXPECT_NE(readAll(cache).find("\npar\tseed=5\tscore=" + std::to_string(*par) +
                                  "\tversion=" TAVREL_VERSION "\n"),
              std::string::npos)
        << readAll(cache);
    EXPECT_EQ(records::ParBook(cache).parOf(5), par);
}

// A cache line with numbers this game never writes is someone else's: its par
// is worked out again, not shown.
TEST(Par, ACacheLineOfNumbersTheGameNeverWritesIsWorkedOutAgain) {
    // Each row is a seed or score with a sign or a leading zero, or a negative score. In every
    // case the book must ignore the line and return the solver's best for seed 5.
    const std::int64_t best = solver::solve(solver::Position(5), solver::Options{}).finalScore;
    const std::string version = "\tversion=" TAVREL_VERSION "\n";
    const struct {
        const char* why;
        std::string line;
    } rows[] = {
        {"a negative score", "par\tseed=5\tscore=-12" + version},
        {"a score with a leading zero", "par\tseed=5\tscore=012" + version},
        {"a seed with a leading zero", "par\tseed=05\tscore=12" + version},
        {"a signed score", "par\tseed=5\tscore=+12" + version},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const TempFolder folder;
        folder.write(records::parFileName, row.line);
        EXPECT_EQ(records::ParBook(folder.path() / records::parFileName).parOf(5), best);
    }
}

}  // namespace

namespace {

using testsupport::DemoResult;
using testsupport::framesOf;
using testsupport::GameFolder;

// This builds the DrawString trace line: coordinates, the quoted text, the given colour, then a
// fixed 0x000000.
std::string drawn(int x, int y, const std::string& text, const char* colour = "0xFFFFFF") {
    return "DrawString " + std::to_string(x) + " " + std::to_string(y) + " \"" + text + "\" " +
           colour + " 0x000000";
}

// The player's key opens the screen over the board; it shows the log's games
// with par from the cache, names a bad record once on standard error however
// often it opens, and closes on a key of the help screen.
TEST(StatisticsScreen, ShowsTheLogWithParAndClosesLikeTheHelp) {
    const TempFolder dataHome;
    const GameRecord won = recordOf(7, winningLine(7));
    const GameRecord lost = recordOf(8, "2222963");
    dataHome.write("tavrel/games.log", records::recordText(won) + records::recordText(lost) +
                                           replaced(records::recordText(lost), "won=0", "won=1") +
                                           records::recordText(won));
    // Both seeds have a cached par for this version, so the screen can show them without a solver
    // search.
    dataHome.write("tavrel/par.log", "par\tseed=7\tscore=76543\tversion=" TAVREL_VERSION
                                     "\npar\tseed=8\tscore=70001\tversion=" TAVREL_VERSION "\n");
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_I = I\n");
    testsupport::DemoRunOptions options;
    options.entry = [&dataHome] {
        runEntryRoutineWith(PlayerOptions{.dataFolder = dataHome.path() / "tavrel"});
    };
    // Standard error is captured so that the bad-record note can be counted across both openings
    // of the screen.
    testing::internal::CaptureStderr();
    const DemoResult run = testsupport::runDemoScript(
        folder, "-\nKEY_I\n-\nKEY_SPACE\n-\nKEY_I\n-\nKEY_ESCAPE\n-\n-\n", options);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(run.status, 0) << run.err;
    // The seed 8 row below is written out with 14 as its best score, so that value is asserted
    // first.
    ASSERT_EQ(lost.score, 14);

    const std::string best = std::to_string(won.score);
    const std::vector<std::string> screen = {
        drawn(80, 40, "Statistics", "0x80FF80"),
        drawn(20, 60, "Played 3  Won 2 (67%)"),
        drawn(20, 80, "Streak 1  Best streak 1"),
        drawn(20, 100, "Best score " + best),
        drawn(20, 120, "Seed       Best     Par"),
        drawn(20, 140, "7          " + best + "   76543"),
        drawn(20, 160, "8             14   70001"),
        drawn(20, 180, "1 bad record skipped"),
        drawn(100, 400, "Press [5]", "0xFFF000"),
    };
    // Every frame that holds the headline must hold all nine lines in order, starting there. Two
    // such frames are expected, one for each time the screen is opened.
    int shown = 0;
    for (const auto& frame : framesOf(run.trace)) {
        const auto headline = std::find(frame.begin(), frame.end(), screen.front());
        if (headline == frame.end()) continue;
        ++shown;
        EXPECT_EQ(std::vector<std::string>(headline, headline + screen.size()), screen);
    }
    EXPECT_EQ(shown, 2);
    const std::string told = "games.log line 3: the line does not win; it does not count\n";
    EXPECT_NE(err.find(told), std::string::npos) << err;
    // find and rfind agree only when the note appears exactly once.
    EXPECT_EQ(err.find(told), err.rfind(told)) << "told twice:\n" << err;
}

// Games played through the headless runner are in the log when they end: a
// restart ends one, quitting the next; a quit game without a move is none.
TEST(StatisticsScreen, TheGamesPlayedAreCountedAsTheyEnd) {
    const TempFolder dataHome;
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_N = N\nKEY_2 = 2\nKEY_R = R\nKEY_I = I\nKEY_Q = Q\n");
    testsupport::DemoRunOptions options;
    options.entry = [&dataHome] {
        runEntryRoutineWith(PlayerOptions{.dataFolder = dataHome.path() / "tavrel"});
    };
    const auto play = [&](const std::string& script) {
        const DemoResult run = testsupport::runDemoScript(folder, script, options);
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    };
    // In the first run, the game on seed 8 gets two moves, and the restart ends it as a 2-move
    // record. The next move is followed by quit, which ends a 1-move record. The second run quits
    // without a move, so it adds nothing to the log.
    play("-\nKEY_N\ninput 8\n-\nKEY_2\n-\nKEY_2\n-\nKEY_R\n-\nKEY_2\n-\nKEY_Q\n-\n");
    play("-\nKEY_Q\n-\n");
    // The third run only starts a game and opens the statistics, so the screen counts just the two
    // earlier games, neither of them won.
    const DemoResult run = play("-\nKEY_N\ninput 8\n-\nKEY_I\n-\nKEY_SPACE\n-\n");

    const records::LogRead read = records::readGameLog(dataHome.path() / "tavrel/games.log");
    EXPECT_EQ(read.badRecords, std::vector<std::string>{});
    ASSERT_EQ(read.games.size(), 2u);
    EXPECT_EQ(read.games[0].moves, 2);
    EXPECT_EQ(read.games[1].moves, 1);
    const auto frames = framesOf(run.trace);
    const auto screen = std::find_if(frames.begin(), frames.end(), [](const auto& frame) {
        return std::find(frame.begin(), frame.end(), drawn(80, 40, "Statistics", "0x80FF80")) !=
               frame.end();
    });
    ASSERT_NE(screen, frames.end());
    for (const std::string& line :
         {drawn(20, 60, "Played 2  Won 0 (0%)"), drawn(20, 80, "Streak 0  Best streak 0"),
          drawn(20, 100, "Best score " + std::to_string(read.games[0].score))}) {
        EXPECT_NE(std::find(screen->begin(), screen->end(), line), screen->end()) << line;
    }
}

}  // namespace

namespace {

// The game's hook tells the keeper of moves and ends; each row is what a
// player did, and the records the log then holds.
TEST(RecordKeeper, KeepsEachEndedGameOnceWithAMoveAndTellsAFailureOnce) {
    // Move events carry the line so far and whether it cleared the board; end events carry the
    // final line. The rows show that an end with a non-empty line is kept even with no move event
    // before it. An end with an empty line is dropped. A game already kept at its winning move is
    // not kept again when it ends.
    const std::string win = winningLine(7);
    struct Event {
        enum { move, end } kind;
        std::string line;
        bool cleared = false;
        bool undoUsed = false;
    };
    struct Row {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> lines;  // of the records kept, in order
    };
    const std::vector<Row> rows = {
        {"quit before any move", {{Event::end, ""}}, {}},
        {"restarted after two moves",
         {{Event::move, "2"}, {Event::move, "22"}, {Event::end, "22"}},
         {"22"}},
        {"won: kept at the winning move, not again at the restart",
         {{Event::move, win, true}, {Event::end, win}},
         {win}},
        {"two games in a row",
         {{Event::move, "2"}, {Event::end, "2"}, {Event::end, "22"}},
         {"2", "22"}},
        {"undo used", {{Event::end, "22", false, true}}, {"22"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The data folder is made at the first game kept.
        const TempFolder home;
        // The share/tavrel folder does not exist yet, so the keeper itself has to make it.
        const std::filesystem::path dataFolder = home.path() / "share/tavrel";
        std::vector<std::string> told;
        // Notes are collected in told. The clock returns recordOf's fixed date, so the expected
        // record text can match the log byte for byte.
        records::RecordKeeper keeper(
            dataFolder, [&told](const std::string& note) { told.push_back(note); },
            [] { return std::string("2026-12-17T22:33:45Z"); });
        for (const Event& event : row.events) {
            if (event.kind == Event::move)
                keeper.moved(7, event.line, event.undoUsed, event.cleared);
            if (event.kind == Event::end) keeper.ended(7, event.line, event.undoUsed);
        }
        EXPECT_EQ(told, std::vector<std::string>{});
        std::string expected;
        for (const std::string& line : row.lines) {
            GameRecord record = recordOf(7, line);
            // The undo flag is set from the row's name. The version is replaced because the keeper
            // writes TAVREL_VERSION, not recordOf's fixed version.
            record.undoUsed = row.what == std::string("undo used");
            record.version = TAVREL_VERSION;
            expected += records::recordText(record);
        }
        // A row that keeps nothing must leave either no log file or an empty one.
        EXPECT_EQ(std::filesystem::exists(dataFolder / "games.log")
                      ? readAll(dataFolder / "games.log")
                      : "",
                  expected);
    }
}

TEST(RecordKeeper, AGameThatCannotBeKeptIsToldOnceAndPlayGoesOn) {
    const TempFolder dataFolder;
    // A folder where the log file should be makes every append fail.
    std::filesystem::create_directory(dataFolder.path() / "games.log");
    std::vector<std::string> told;
    records::RecordKeeper keeper(
        dataFolder.path(), [&told](const std::string& note) { told.push_back(note); },
        records::currentDate);
    keeper.ended(7, "22", false);
    // The second failed end adds no further note. The one note names the log, gives the system's
    // reason, and says that play continues, while failed() reports the failure.
    keeper.ended(7, "2", false);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("games.log (Is a directory); play goes on"), std::string::npos)
        << told[0];
    EXPECT_TRUE(keeper.failed());
}

}  // namespace
