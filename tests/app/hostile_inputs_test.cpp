// Every input the programs take (files, standard input, output files, the
// environment), each made into what a hostile user would hand over: a FIFO, a
// device, a folder, a link to a device, a huge file, binary junk, an
// unreadable file, a file cut short. Each row runs a real program (tavrel,
// tavrel-demo, tavrel-replay, tavrel-solve) in a game folder of its own with a
// time limit and asserts how it ends: its status, and a message that names the
// input and the reason. A run that hangs is stopped at the limit (status 124
// or 137) and one that crashes ends with 128 or more, so neither can pass.
//
// The key map and the pictures have their own table, of the same kinds, in
// hostile_files_test.cpp; the rows here add what a run in process cannot do.
// tavrel has no display here: the start fails after the settings are read,
// which shows that the game went on past them (a real window reads the same
// file in the window tests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tool_run.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::GameFolder;
using testsupport::TempFolder;
using testsupport::ToolRun;

// Sanitizer builds on a loaded machine start slowly: this bounds a hang, it
// times nothing.
constexpr int timeLimitSeconds = 60;

struct Row {
    const char* input;  // as the player meets it
    const char* kind;   // what a hostile user made of it
    // A line of the shell, run in the game folder. It finds the programs in
    // $TAVREL, $TAVREL_DEMO, $TAVREL_REPLAY and $TAVREL_SOLVE, the player's
    // settings file at $SETTINGS, the kept game at $KEPT, the games log at
    // $GAMES_LOG, the par cache at $PAR, and $UNPRIVILEGED to run a program
    // without the power to read every file.
    std::string run;
    int status;
    std::vector<std::string> said;  // each on standard error; {game} is the game folder
    std::string printed = {};       // on standard output
    std::string unsaid = {};        // never on standard error
};

// Where no display is, the start fails just after the settings are read.
const std::string noDisplay = "GraphicsStartError: ";
const std::string demoUsage = "usage: tavrel-demo SCRIPT";

// Root reads any file: a file is unreadable to root only once it gives up the
// capability to override permissions. Empty for any other user, who has no
// such power; "-" when root cannot give it up here.
const std::string& unprivilegedPrefix() {
    static const std::string prefix = [] {
        if (geteuid() != 0) return std::string();
        const std::string bounds = "--bounding-set=-dac_override,-dac_read_search";
        try {
            testsupport::ChildProcess probe({"setpriv", bounds, "true"}, {});
            if (testsupport::finishTool(probe).status == 0) return "setpriv " + bounds;
        } catch (const std::runtime_error&) {
            // no setpriv
        }
        return std::string("-");
    }();
    return prefix;
}

std::string leakOptions() {
    const char* given = std::getenv("LSAN_OPTIONS");
    std::string options = given != nullptr && given[0] != '\0' ? std::string(given) + ":" : "";
    // SDL's libraries keep some memory until exit.
    return options + "suppressions=" TAVREL_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

std::string withGame(std::string text, const fs::path& game) {
    for (std::size_t at; (at = text.find("{game}")) != std::string::npos;)
        text.replace(at, 6, game.string());
    return text;
}

void expectRow(const Row& row) {
    SCOPED_TRACE(std::string(row.input) + ": " + row.kind);
    ASSERT_FALSE(row.said.empty() && row.printed.empty()) << "a row that expects nothing";
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    folder.writeFile("quit.script", "-\n");
    const fs::path game = fs::canonical(folder.path());
    const TempFolder home;
    fs::create_directories(home.path() / ".config/tavrel");
    fs::create_directories(home.path() / ".local/share/tavrel");
    const std::vector<std::pair<std::string, std::string>> variables = {
        {"TAVREL", TAVREL_PATH},
        {"TAVREL_DEMO", TAVREL_DEMO_PATH},
        {"TAVREL_REPLAY", TAVREL_REPLAY_PATH},
        {"TAVREL_SOLVE", TAVREL_SOLVE_PATH},
        {"GAME", game.string()},
        {"HOME", home.path().string()},
        {"XDG_CONFIG_HOME", (home.path() / ".config").string()},
        {"XDG_DATA_HOME", (home.path() / ".local/share").string()},
        {"KEPT", (home.path() / ".local/share/tavrel/game.txt").string()},
        {"SETTINGS", (home.path() / ".config/tavrel/settings.txt").string()},
        {"GAMES_LOG", (home.path() / ".local/share/tavrel/games.log").string()},
        {"PAR", (home.path() / ".local/share/tavrel/par.log").string()},
        {"UNPRIVILEGED", unprivilegedPrefix()},
        {"LSAN_OPTIONS", leakOptions()},
    };
    testsupport::ChildProcess::EnvironmentChanges environment = {{"DISPLAY", std::nullopt},
                                                                 {"WAYLAND_DISPLAY", std::nullopt}};
    for (const auto& [name, value] : variables) environment[name] = value;
    testsupport::ChildProcess child({"bash", "-c", row.run}, game, environment);
    const ToolRun run = testsupport::finishTool(child, std::chrono::seconds(timeLimitSeconds));

    EXPECT_EQ(run.status, row.status) << "124 or 137: it hung; 128 and more: it crashed\n"
                                      << run.err;
    for (const std::string& fragment : row.said) {
        EXPECT_NE(run.err.find(withGame(fragment, game)), std::string::npos)
            << "not said: " << withGame(fragment, game) << "\nstandard error: " << run.err;
    }
    if (!row.printed.empty()) {
        EXPECT_NE(run.out.find(withGame(row.printed, game)), std::string::npos) << run.out;
    }
    if (!row.unsaid.empty()) {
        EXPECT_EQ(run.err.find(row.unsaid), std::string::npos) << run.err;
    }
    // A message quotes the input short and escaped, never echoes it; the
    // usage that follows a refused command line is the program's own text.
    std::string said = run.err;
    if (const std::size_t usage = said.find(usageText()); usage != std::string::npos)
        said.erase(usage, std::string_view(usageText()).size());
    EXPECT_LT(said.size(), 1024u) << said.substr(0, 1024);
    EXPECT_TRUE(std::all_of(run.err.begin(), run.err.end(), [](char c) {
        return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    })) << "a control byte reached standard error";
}

void expectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) expectRow(row);
}

TEST(HostileInputs, TheSettingsFileIsReadLikeTheKeyMapAndTheGameGoesOn) {
    const std::string settingsSays = "tavrel/settings.txt: cannot be read (";
    const std::string scaleAuto = "; the scale is auto\n";
    const std::string lineSkipped = "; the line is skipped\n";
    expectRows({
        {"settings.txt",
         "a FIFO no one writes to",
         R"(mkfifo "$SETTINGS" && exec "$TAVREL")",
         1,
         {settingsSays + "not a regular file)" + scaleAuto, noDisplay}},
        {"settings.txt",
         "a link to /dev/zero",
         R"(ln -s /dev/zero "$SETTINGS" && exec "$TAVREL")",
         1,
         {settingsSays + "not a regular file)" + scaleAuto, noDisplay}},
        {"settings.txt",
         "a folder",
         R"(mkdir "$SETTINGS" && exec "$TAVREL")",
         1,
         {settingsSays + "Is a directory)" + scaleAuto, noDisplay}},
        {"settings.txt",
         "100 MB",
         R"(truncate -s 100M "$SETTINGS" && exec "$TAVREL")",
         1,
         {settingsSays + "larger than 1048576 bytes)" + scaleAuto, noDisplay}},
        {"settings.txt",
         "one line of a whole MiB",
         R"(head -c 1048575 /dev/zero | tr '\0' x >"$SETTINGS" && exec "$TAVREL")",
         1,
         {"settings.txt line 1: '" + std::string(60, 'x') + "...' is not a setting (name = value)" +
              lineSkipped,
          noDisplay}},
        {"settings.txt",
         "binary junk",
         R"(printf 'scale = 2\n\033[2J\001\377 = 3\n' >"$SETTINGS" && exec "$TAVREL")",
         1,
         {"settings.txt line 2: unknown setting '\\x1B[2J\\x01\\xFF'" + lineSkipped, noDisplay}},
        {"settings.txt",
         "cut off after the equals sign",
         R"(printf 'scale = 2\nscale =' >"$SETTINGS" && exec "$TAVREL")",
         1,
         {"settings.txt line 2: scale takes 1 to 8 or auto, not ''" + lineSkipped, noDisplay}},
        {"settings.txt",
         "good, after a UTF-8 byte order mark",
         R"(printf '\357\273\277scale = 2\n' >"$SETTINGS" && exec "$TAVREL")",
         1,
         {noDisplay},
         {},
         "settings"},
    });
}

// --stats reads the log as the statistics screen does: a log that is no file
// fails, a bad record only does not count, and a log of junk is told in a few
// lines, not one a record.
TEST(HostileInputs, TheGamesLogIsReadLikeEveryFileAndItsBadRecordsSkipped) {
    const std::string cannotRead = "tavrel: cannot read ";
    const std::string log = "/.local/share/tavrel/games.log";
    const std::string nothingCounted = "Played 0  Won 0 (0%)\n";
    expectRows({
        {"games.log",
         "a FIFO no one writes to",
         R"(mkfifo "$GAMES_LOG" && exec "$TAVREL" --stats)",
         1,
         {log + " (not a regular file)\n"},
         nothingCounted},
        {"games.log",
         "a link to /dev/zero",
         R"(ln -s /dev/zero "$GAMES_LOG" && exec "$TAVREL" --stats)",
         1,
         {log + " (not a regular file)\n"},
         nothingCounted},
        {"games.log",
         "a folder",
         R"(mkdir "$GAMES_LOG" && exec "$TAVREL" --stats)",
         1,
         {cannotRead, log + " (Is a directory)\n"},
         nothingCounted},
        {"games.log",
         "300 MB",
         R"(truncate -s 300M "$GAMES_LOG" && exec "$TAVREL" --stats)",
         1,
         {log + " (larger than 268435456 bytes)\n"},
         nothingCounted},
        {"games.log",
         "binary junk",
         R"(printf '\033[2J\001\377\n' >"$GAMES_LOG" && exec "$TAVREL" --stats)",
         0,
         {log + " line 1: not a game record: '\\x1B[2J\\x01\\xFF'; it does not count\n"},
         nothingCounted},
        {"games.log",
         "a hundred thousand lines of junk",
         R"(yes junk | head -n 100000 >"$GAMES_LOG" && exec "$TAVREL" --stats)",
         0,
         {log + " line 3: not a game record: 'junk'; it does not count\n",
          log + ": 99997 more bad records; they do not count\n"},
         "100000 bad records skipped"},
        {"games.log",
         "a record cut short",
         R"(printf 'game\tformat=1\tseed=5\tsco' >"$GAMES_LOG" && exec "$TAVREL" --stats)",
         0,
         {log + " line 1: cut short (no line end); it does not count\n"},
         "1 bad record skipped"},
        {"games.log",
         "a good record, then one edited to a higher score",
         R"(line=$("$TAVREL_SOLVE" 3 --goal win | cut -f5) &&
            score=$("$TAVREL_REPLAY" 3 "$line" | sed -n 's/^score //p') &&
            record="game\tformat=1\tseed=3\tscore=$score\twon=1\tmoves=${#line}\tundo=0"
            record="$record\tdate=2026-12-17T22:33:45Z\tversion=1.0.0\tline=$line"
            printf "$record\n" >"$GAMES_LOG" &&
            printf "$record\n" | sed "s/score=$score/score=99999/" >>"$GAMES_LOG" &&
            exec "$TAVREL" --stats)",
         0,
         {log + " line 2: the line scores "},
         "Played 1  Won 1 (100%)\n"},
    });
}

// The par cache is a convenience: one the game cannot read, or cannot add to,
// costs a search, and stays as it was. Run after a won game of seed 3 is in
// the log, so --stats shows its par beside it; $KEPT_AS tells whether the
// cache is still what the row made of it.
TEST(HostileInputs, AParCacheThatIsNoneIsWorkedOutAgainAndKept) {
    const std::string setUp = R"(
        line=$("$TAVREL_SOLVE" 3 --goal win | cut -f5) &&
        score=$("$TAVREL_REPLAY" 3 "$line" | sed -n 's/^score //p') &&
        record="game\tformat=1\tseed=3\tscore=$score\twon=1\tmoves=${#line}\tundo=0"
        printf "$record\tdate=2026-12-17T22:33:45Z\tversion=1.0.0\tline=$line\n" >"$GAMES_LOG" &&
        par=$("$TAVREL_SOLVE" 3 | cut -f3) && )";
    const std::string check = R"( &&
        shown=$("$TAVREL" --stats) && [[ "$shown" == *" $par" ]] && eval "$KEPT_AS" &&
        echo "par $par shown; the cache kept")";
    expectRows({
        {"par.log",
         "a FIFO no one writes to",
         setUp + R"(mkfifo "$PAR" && KEPT_AS='test -p "$PAR"')" + check,
         0,
         {},
         "shown; the cache kept\n"},
        {"par.log",
         "a link to /dev/zero",
         setUp + R"(ln -s /dev/zero "$PAR" && KEPT_AS='test -L "$PAR"')" + check,
         0,
         {},
         "shown; the cache kept\n"},
        {"par.log",
         "a folder",
         setUp + R"(mkdir "$PAR" && KEPT_AS='test -d "$PAR"')" + check,
         0,
         {},
         "shown; the cache kept\n"},
        {"par.log",
         "300 MB",
         setUp + R"(truncate -s 300M "$PAR" && KEPT_AS='test $(stat -c %s "$PAR") -ge 314572800')" +
             check,
         0,
         {},
         "shown; the cache kept\n"},
        {"par.log",
         "binary junk",
         setUp +
             R"(printf '\033[2J\001\377\n' >"$PAR" && KEPT_AS='cmp -s -n 7 "$PAR" <(printf "\033[2J\001\377\n")')" +
             check,
         0,
         {},
         "shown; the cache kept\n"},
    });
}

// $JUNK: an escape sequence and 300 more bytes.
TEST(HostileInputs, TheCommandLineIsQuotedShortWhenRefused) {
    const std::string junk = R"(JUNK=$(printf '\033[2J%0300d' 0) && )";
    const std::string shown = "'\\x1B[2J" + std::string(53, '0') + "...'";
    expectRows({
        {"tavrel's arguments",
         "binary junk",
         junk + R"(exec "$TAVREL" "$JUNK")",
         2,
         {"tavrel: unknown argument " + shown + "\nusage: tavrel"}},
        {"tavrel's arguments",
         "binary junk for a scale",
         junk + R"(exec "$TAVREL" --scale "$JUNK")",
         2,
         {"tavrel: --scale takes 1 to 8 or auto, not " + shown}},
        {"tavrel's arguments",
         "100 kB of commands without a move",
         R"sh(exec "$TAVREL" --play 1 "$(printf '\033[H%0100000d' 0)")sh",
         1,
         {"tavrel: the commands hold no move to watch"}},
        {"tavrel-demo's arguments",
         "binary junk",
         junk + R"(exec "$TAVREL_DEMO" "-$JUNK")",
         2,
         {"tavrel-demo: unknown option '-\\x1B[2J", demoUsage}},
        {"tavrel-replay's arguments",
         "binary junk",
         junk + R"(exec "$TAVREL_REPLAY" "$JUNK" 2)",
         2,
         {"usage: tavrel-replay SEED"}},
        {"tavrel-solve's arguments",
         "binary junk",
         junk + R"(exec "$TAVREL_SOLVE" "$JUNK")",
         2,
         {"usage: tavrel-solve SEED"}},
    });
}

TEST(HostileInputs, PlayReadsStandardInputInPiecesUpToItsCap) {
    const std::string cannotRead = "tavrel: cannot read the commands from standard input (";
    expectRows({
        {"tavrel --play 1 -",
         "/dev/zero",
         R"(exec "$TAVREL" --play 1 - </dev/zero)",
         1,
         {cannotRead + "larger than 16777216 bytes)\n"}},
        {"tavrel --play 1 -",
         "endless text without a move",
         R"(yes 'no move here' | "$TAVREL" --play 1 -)",
         1,
         {cannotRead + "larger than 16777216 bytes)\n"}},
        {"tavrel --play 1 -",
         "closed",
         R"(exec "$TAVREL" --play 1 - <&-)",
         1,
         {cannotRead + "Bad file descriptor)\n"}},
        {"tavrel --play 1 -",
         "a folder",
         R"(exec "$TAVREL" --play 1 - <.)",
         1,
         {cannotRead + "Is a directory)\n"}},
        {"tavrel --play 1 -",
         "binary junk without a move",
         R"(printf '\033[H\000\377abc' | "$TAVREL" --play 1 -)",
         1,
         {"tavrel: the commands hold no move to watch"}},
        {"tavrel --play 1 -",
         "moves cut off in the middle of the game",
         R"(printf '2222963' | "$TAVREL" --play 1 -)",
         1,
         {noDisplay},
         {},
         "standard input"},
    });
}

TEST(HostileInputs, StandardOutputThatTakesNothingIsAFailure) {
    expectRows({
        {"tavrel --paths",
         "/dev/full",
         R"(exec "$TAVREL" --paths >/dev/full)",
         1,
         {"tavrel: cannot write standard output (No space left on device)\n"}},
        {"tavrel --help",
         "/dev/full",
         R"(exec "$TAVREL" --help >/dev/full)",
         1,
         {"tavrel: cannot write standard output (No space left on device)\n"}},
        {"tavrel --help",
         "closed",
         R"(exec "$TAVREL" --help >&-)",
         1,
         {"tavrel: cannot write standard output (Bad file descriptor)\n"}},
        {"tavrel-demo --timedemo",
         "/dev/full",
         R"(exec "$TAVREL_DEMO" quit.script --timedemo >/dev/full)",
         1,
         {"tavrel-demo: cannot write standard output (No space left on device)\n"}},
        {"tavrel-demo --timedemo",
         "closed",
         R"(exec "$TAVREL_DEMO" quit.script --timedemo >&-)",
         1,
         {"tavrel-demo: cannot write standard output (Bad file descriptor)\n"}},
        {"tavrel-replay",
         "/dev/full",
         R"(exec "$TAVREL_REPLAY" 1 22 >/dev/full)",
         1,
         {"tavrel-replay: cannot write standard output (No space left on device)\n"}},
        {"tavrel-replay",
         "closed",
         R"(exec "$TAVREL_REPLAY" 1 22 >&-)",
         1,
         {"tavrel-replay: cannot write standard output (Bad file descriptor)\n"}},
        {"tavrel-solve",
         "/dev/full",
         R"(exec "$TAVREL_SOLVE" 1 --goal win >/dev/full)",
         1,
         {"tavrel-solve: cannot write standard output (No space left on device)\n"}},
        {"tavrel-solve",
         "closed",
         R"(exec "$TAVREL_SOLVE" 1 --goal win >&-)",
         1,
         {"tavrel-solve: cannot write standard output (Bad file descriptor)\n"}},
    });
}

// A script that cannot be read is a wrong script: status 2 with the usage, as
// for a missing one.
TEST(HostileInputs, TheDemoScriptAndTraceAreRegularFilesOnly) {
    const std::string cannotRead = "tavrel-demo: cannot read script ";
    const std::string cannotWrite = "tavrel-demo: cannot write trace ";
    expectRows({
        {"tavrel-demo SCRIPT",
         "a FIFO no one writes to",
         R"(mkfifo s.fifo && exec "$TAVREL_DEMO" s.fifo)",
         2,
         {cannotRead + "s.fifo (not a regular file)\n", demoUsage}},
        {"tavrel-demo SCRIPT",
         "/dev/zero",
         R"(exec "$TAVREL_DEMO" /dev/zero)",
         2,
         {cannotRead + "/dev/zero (not a regular file)\n", demoUsage}},
        {"tavrel-demo SCRIPT",
         "a link to /dev/zero",
         R"(ln -s /dev/zero s.txt && exec "$TAVREL_DEMO" s.txt)",
         2,
         {cannotRead + "s.txt (not a regular file)\n"}},
        {"tavrel-demo SCRIPT",
         "a folder",
         R"(exec "$TAVREL_DEMO" data)",
         2,
         {cannotRead + "data (Is a directory)\n"}},
        {"tavrel-demo SCRIPT",
         "1 GiB",
         R"(truncate -s 1G s.txt && exec "$TAVREL_DEMO" s.txt)",
         2,
         {cannotRead + "s.txt (larger than 16777216 bytes)\n"}},
        {"tavrel-demo SCRIPT",
         "binary junk",
         R"(printf -- '-\nKEY_\033[2J\007%0300d\n' 0 >s.txt && exec "$TAVREL_DEMO" s.txt)",
         2,
         {"tavrel-demo: script line 2: unknown key name 'KEY_\\x1B[2J\\x07000"}},
        {"tavrel-demo SCRIPT",
         "cut off in a key name",
         R"(printf -- '-\nKEY_NUMP' >s.txt && exec "$TAVREL_DEMO" s.txt)",
         2,
         {"tavrel-demo: script line 2: unknown key name 'KEY_NUMP'\n"}},
        {"tavrel-demo SCRIPT",
         "one line of a whole MiB",
         R"(head -c 1048576 /dev/zero | tr '\0' x >s.txt && exec "$TAVREL_DEMO" s.txt)",
         2,
         {"tavrel-demo: script line 1: cannot read the script (a line longer than 65536 "
          "bytes)\n"}},
        {"tavrel-demo --trace FILE",
         "/dev/full",
         R"(exec "$TAVREL_DEMO" quit.script --trace /dev/full)",
         1,
         {cannotWrite + "/dev/full (not a regular file)\n"}},
        {"tavrel-demo --trace FILE",
         "a FIFO no one reads",
         R"(mkfifo t.fifo && exec "$TAVREL_DEMO" quit.script --trace t.fifo)",
         1,
         {cannotWrite + "t.fifo (not a regular file)\n"}},
        {"tavrel-demo --trace FILE",
         "a link to /dev/zero",
         R"(ln -s /dev/zero t.txt && exec "$TAVREL_DEMO" quit.script --trace t.txt)",
         1,
         {cannotWrite + "t.txt (not a regular file)\n"}},
        {"tavrel-demo --trace FILE",
         "a folder",
         R"(exec "$TAVREL_DEMO" quit.script --trace data)",
         1,
         {cannotWrite + "data (Is a directory)\n"}},
    });
}

// A screenshot goes out through the same door as every file written: nothing
// but a regular file, each failure with the file and its reason.
TEST(HostileInputs, TheDemoShotIsARegularFileOnly) {
    const std::string shoot = R"(printf -- '-\nshot %s\n' "$1" >shot.script && )";
    const std::string cannotWrite = "tavrel-demo: script line 2: cannot write ";
    expectRows({
        {"tavrel-demo shot FILE",
         "a FIFO no one reads",
         "set -- s.png && mkfifo s.png && " + shoot + R"(exec "$TAVREL_DEMO" shot.script)",
         2,
         {cannotWrite + "s.png (not a regular file)\n"}},
        {"tavrel-demo shot FILE",
         "a link to /dev/null",
         "set -- s.png && ln -s /dev/null s.png && " + shoot + R"(exec "$TAVREL_DEMO" shot.script)",
         2,
         {cannotWrite + "s.png (not a regular file)\n"}},
        {"tavrel-demo shot FILE",
         "/dev/full",
         "ln -s /dev/full full.png && set -- full.png && " + shoot +
             R"(exec "$TAVREL_DEMO" shot.script)",
         2,
         {cannotWrite + "full.png (not a regular file)\n"}},
        {"tavrel-demo shot FILE",
         "a folder",
         "set -- data.png && mkdir data.png && " + shoot + R"(exec "$TAVREL_DEMO" shot.script)",
         2,
         {cannotWrite + "data.png (Is a directory)\n"}},
        // A disk that fills while the picture is written: the file size limit
        // stands in, its signal ignored so the write itself fails.
        {"tavrel-demo shot FILE",
         "a disk that fills up",
         "set -- s.png && " + shoot +
             R"(trap '' XFSZ && ulimit -f 1 && exec "$TAVREL_DEMO" shot.script)",
         2,
         {cannotWrite + "s.png (File too large)\n"}},
        {"tavrel-demo shot FILE",
         "a folder that is not there",
         "set -- none/s.png && " + shoot + R"(exec "$TAVREL_DEMO" shot.script)",
         2,
         {cannotWrite + "none/s.png (No such file or directory)\n"}},
    });
}

// The game's own font in data/fonts/ comes before the system's; anything by
// its name is read as the font, never passed over.
TEST(HostileInputs, TheGamesOwnFontIsReadLikeEveryFile) {
    // The fatal error, then the font and the reason on a line of their own.
    const std::string font = "\ncannot load font data/fonts/DejaVuSansMono.ttf: ";
    const std::string place = "mkdir -p data/fonts && ";
    const std::string play = R"( && exec "$TAVREL_DEMO" quit.script)";
    expectRows({
        {"data/fonts/DejaVuSansMono.ttf",
         "a FIFO no one writes to",
         place + "mkfifo data/fonts/DejaVuSansMono.ttf" + play,
         1,
         {font + "not a regular file\n", noDisplay}},
        {"data/fonts/DejaVuSansMono.ttf",
         "a link to /dev/zero",
         place + "ln -s /dev/zero data/fonts/DejaVuSansMono.ttf" + play,
         1,
         {font + "not a regular file\n", noDisplay}},
        {"data/fonts/DejaVuSansMono.ttf",
         "a folder",
         place + "mkdir data/fonts/DejaVuSansMono.ttf" + play,
         1,
         {font + "Is a directory\n", noDisplay}},
        {"data/fonts/DejaVuSansMono.ttf",
         "1 GiB",
         place + "truncate -s 1G data/fonts/DejaVuSansMono.ttf" + play,
         1,
         {font + "larger than 16777216 bytes\n", noDisplay}},
        {"data/fonts/DejaVuSansMono.ttf",
         "binary junk",
         place + R"(printf '\000\001\000\000junk' >data/fonts/DejaVuSansMono.ttf)" + play,
         1,
         {font, noDisplay}},
        {"data/fonts/DejaVuSansMono.ttf",
         "a real font cut short",
         place +
             "head -c 65536 /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "
             ">data/fonts/DejaVuSansMono.ttf" +
             play,
         1,
         {font, noDisplay}},
    });
}

// Standard input is played as it comes and kept nowhere, so it has no cap:
// input past any cap the other inputs have still replays.
TEST(HostileInputs, TheReplaysStandardInputIsReadInPiecesWhateverItsLength) {
    const std::string cannotRead = "tavrel-replay: cannot read standard input (";
    expectRows({
        {"tavrel-replay 1 -",
         "40 MiB of /dev/zero",
         R"(head -c 40M /dev/zero | "$TAVREL_REPLAY" 1 -)",
         0,
         {},
         "seed 1\nscore 0\nplayed 0\n"},
        // Once the stack is full a feed does nothing: as a few hundred feeds leave it.
        {"tavrel-replay 1 -",
         "40 MiB of feeds",
         R"sh(long=$(yes 2 | head -c 40M | "$TAVREL_REPLAY" 1 -) &&
            short=$("$TAVREL_REPLAY" 1 "$(printf '2%.0s' $(seq 300))") &&
            [ "$long" = "$short" ] && echo "the same state")sh",
         0,
         {},
         "the same state\n"},
        {"tavrel-replay 1 -",
         "closed",
         R"(exec "$TAVREL_REPLAY" 1 - <&-)",
         1,
         {cannotRead + "Bad file descriptor)\n"}},
        {"tavrel-replay 1 -",
         "a folder",
         R"(exec "$TAVREL_REPLAY" 1 - <.)",
         1,
         {cannotRead + "Is a directory)\n"}},
        // Bytes that are no command are passed over, as the game passes over them.
        {"tavrel-replay 1 -",
         "binary junk around two feeds",
         R"(printf '\0332\000\377\n2' | "$TAVREL_REPLAY" 1 -)",
         0,
         {},
         "score 10\n"},
    });
}

TEST(HostileInputs, TheSolversInputAndOutputFile) {
    const std::string cannotRead = "tavrel-solve: cannot read standard input (";
    const std::string range = R"("$TAVREL_SOLVE" --range 3 3 --goal win --output )";
    const std::string notOurs = "tavrel-solve: out.tsv line 1 is not a tavrel-solve line\n";
    expectRows({
        {"tavrel-solve --from -",
         "/dev/zero",
         R"(exec "$TAVREL_SOLVE" 1 --from - </dev/zero)",
         1,
         {cannotRead + "larger than 16777216 bytes)\n"}},
        {"tavrel-solve --from -",
         "closed",
         R"(exec "$TAVREL_SOLVE" 1 --from - <&-)",
         1,
         {cannotRead + "Bad file descriptor)\n"}},
        {"tavrel-solve --from -",
         "a folder",
         R"(exec "$TAVREL_SOLVE" 1 --from - <.)",
         1,
         {cannotRead + "Is a directory)\n"}},
        {"tavrel-solve --output FILE",
         "a FIFO no one reads",
         "mkfifo out.fifo && exec " + range + "out.fifo",
         1,
         {"tavrel-solve: cannot write out.fifo (not a regular file)\n"}},
        {"tavrel-solve --output FILE",
         "/dev/full",
         "exec " + range + "/dev/full",
         1,
         {"tavrel-solve: cannot write /dev/full (not a regular file)\n"}},
        {"tavrel-solve --output FILE",
         "/dev/zero",
         "exec " + range + "/dev/zero",
         1,
         {"tavrel-solve: cannot write /dev/zero (not a regular file)\n"}},
        {"tavrel-solve --output FILE",
         "a link to /dev/zero",
         "ln -s /dev/zero out.tsv && exec " + range + "out.tsv",
         1,
         {"tavrel-solve: cannot write out.tsv (not a regular file)\n"}},
        {"tavrel-solve --output FILE",
         "a folder",
         "exec " + range + "data",
         1,
         {"tavrel-solve: cannot write data (Is a directory)\n"}},
        // Its first line is no line of ours: the rest is never read.
        {"tavrel-solve --output FILE",
         "64 GiB of nothing",
         "truncate -s 64G out.tsv && exec " + range + "out.tsv",
         1,
         {notOurs}},
        {"tavrel-solve --output FILE",
         "binary junk",
         R"(printf '\033[2J\000\377\n' >out.tsv && exec )" + range + "out.tsv",
         1,
         {notOurs}},
        {"tavrel-solve --output FILE",
         "a line with a sixth field",
         R"(printf '3\t0\t5\t0\t\textra\n' >out.tsv && exec )" + range + "out.tsv",
         1,
         {notOurs}},
        {"tavrel-solve --output FILE",
         "fields apart by blanks",
         R"(printf '3 0 5 0 \n' >out.tsv && exec )" + range + "out.tsv",
         1,
         {notOurs}},
        // A run stopped while writing: the half line goes and its seed is solved again.
        {"tavrel-solve --output FILE",
         "cut off in its last line",
         R"(printf '4\t0\t0\t0\t\n3\t1\t12' >out.tsv && "$TAVREL_SOLVE" --range 3 4 --goal win)"
         R"( --output out.tsv && cut -f1,2 out.tsv)",
         0,
         {},
         "4\t0\n3\t1\n"},
        {"tavrel-solve --output FILE",
         "in use by another run",
         R"("$TAVREL_SOLVE" --range 0 4294967294 --goal win --output out.tsv 2>/dev/null &
            first=$!
            while [ ! -s out.tsv ] && kill -0 $first 2>/dev/null; do sleep 0.05; done
            "$TAVREL_SOLVE" --range 0 4 --output out.tsv
            status=$?
            kill $first
            wait $first
            exit $status)",
         1,
         {"tavrel-solve: out.tsv is in use by another tavrel-solve run\n"}},
    });
}

TEST(HostileInputs, TheEnvironmentAndTheWorkingFolder) {
    const std::string keyMapShipped = "key map: {game}/config/keymap.txt\n";
    expectRows({
        {"XDG_CONFIG_HOME",
         "a FIFO",
         R"(mkfifo x && export XDG_CONFIG_HOME=$PWD/x && exec "$TAVREL" --paths)",
         0,
         {},
         keyMapShipped},
        {"XDG_CONFIG_HOME",
         "/dev/null",
         R"(export XDG_CONFIG_HOME=/dev/null && exec "$TAVREL" --paths)",
         0,
         {},
         keyMapShipped},
        {"XDG_CONFIG_HOME",
         "a name longer than a file name may be",
         R"(export XDG_CONFIG_HOME=/tmp/$(printf %0300d 0) && exec "$TAVREL")",
         1,
         {"/tavrel/settings.txt: cannot be read (File name too long); the scale is auto\n",
          noDisplay}},
        // Relative: not the player's folder by the XDG rules; HOME's is taken.
        {"XDG_CONFIG_HOME",
         "relative, holding a key map",
         R"(mkdir -p x/tavrel && echo 'KEY_X = Q' >x/tavrel/keymap.txt &&
            export XDG_CONFIG_HOME=x && exec "$TAVREL" --paths)",
         0,
         {},
         keyMapShipped},
        {"HOME",
         "its settings.txt a FIFO",
         R"(mkfifo "$HOME/.config/tavrel/settings.txt" && unset XDG_CONFIG_HOME && exec "$TAVREL")",
         1,
         {"/.config/tavrel/settings.txt: cannot be read (not a regular file)", noDisplay}},
        {"HOME",
         "a FIFO",
         R"(mkfifo h && unset XDG_CONFIG_HOME && export HOME=$PWD/h && exec "$TAVREL")",
         1,
         {noDisplay},
         {},
         "settings"},
        // The log of games lies under XDG_DATA_HOME, or under HOME when that is
        // unset or relative; HOME counts only when it is absolute.
        {"XDG_DATA_HOME",
         "relative, holding a games log",
         R"(mkdir -p x/tavrel && echo junk >x/tavrel/games.log &&
            export XDG_DATA_HOME=x && exec "$TAVREL" --stats)",
         0,
         {},
         "Played 0  Won 0 (0%)\n",
         "not a game record"},
        {"HOME",
         "unset, as XDG_DATA_HOME is",
         R"(unset HOME XDG_DATA_HOME && exec "$TAVREL" --stats)",
         1,
         {"tavrel: no data folder: set HOME or XDG_DATA_HOME\n"}},
        {"HOME",
         "relative, XDG_DATA_HOME unset",
         R"(mkdir -p h/.local/share/tavrel && echo junk >h/.local/share/tavrel/games.log &&
            unset XDG_DATA_HOME && export HOME=h && exec "$TAVREL" --stats)",
         1,
         {"tavrel: no data folder: set HOME or XDG_DATA_HOME\n"}},
        {"the working folder",
         "deleted, with --data-dir in full",
         R"(mkdir gone && cd gone && rmdir ../gone && exec "$TAVREL" --paths --data-dir "$GAME")",
         0,
         {},
         "data folder: {game}\n" + keyMapShipped},
        {"the working folder",
         "deleted, with --data-dir relative",
         R"(mkdir gone && cd gone && rmdir ../gone && exec "$TAVREL" --paths --data-dir ..)",
         1,
         {"DataFolderError: cannot find the working folder (No such file or directory); name the "
          "data folder in full with --data-dir\n"}},
        {"the working folder",
         "deleted, under tavrel-replay",
         R"(mkdir gone && cd gone && rmdir ../gone && exec "$TAVREL_REPLAY" 1 22)",
         0,
         {},
         "score 10\n"},
    });
}

// What hostile_files_test.cpp cannot make in process: pictures cut short as a
// download or a full disk leaves them.
TEST(HostileInputs, APictureCutShortIsThePicturesError) {
    const std::string cut = R"(head -c 200 data/StackImage.png >cut && mv cut data/StackImage.png)";
    expectRows({
        {"data/StackImage.png",
         "cut off after 200 bytes",
         cut + R"( && exec "$TAVREL_DEMO" quit.script)",
         1,
         {"PictureLoadError: StackImageの読み込みに失敗\n"}},
        {"data/Tutorial/Tutor_Stk1.png",
         "cut off halfway",
         R"(f=data/Tutorial/Tutor_Stk1.png && head -c $(($(stat -c %s $f) / 2)) $f >cut &&
            mv cut $f && exec "$TAVREL_DEMO" quit.script)",
         1,
         {"PictureLoadError: チュートリアル画像の読み込みに失敗\n"}},
    });
}

// Unreadable only to a user without the power to read every file: root runs
// these without it.
TEST(HostileInputs, AnUnreadableFileIsToldAsSuch) {
    if (unprivilegedPrefix() == "-")
        GTEST_SKIP() << "root cannot give up reading every file here (setpriv is missing or "
                        "not allowed)";
    const std::string denied = "Permission denied";
    expectRows({
        {"settings.txt",
         "unreadable",
         R"(echo 'scale = 2' >"$SETTINGS" && chmod 0 "$SETTINGS" && exec $UNPRIVILEGED "$TAVREL")",
         1,
         {"tavrel/settings.txt: cannot be read (" + denied + "); the scale is auto\n", noDisplay}},
        {"config/keymap.txt",
         "unreadable",
         R"(chmod 0 config/keymap.txt && exec $UNPRIVILEGED "$TAVREL_DEMO" quit.script)",
         1,
         {"KeyMapFileError: Cannot open file `config/keymap.txt' in mode `rb' (" + denied + ")\n"}},
        {"data/StackImage.png",
         "unreadable",
         R"(chmod 0 data/StackImage.png && exec $UNPRIVILEGED "$TAVREL_DEMO" quit.script)",
         1,
         {"PictureLoadError: StackImageの読み込みに失敗\n"}},
        {"data/fonts/DejaVuSansMono.ttf",
         "unreadable",
         R"(mkdir -p data/fonts && echo x >data/fonts/DejaVuSansMono.ttf &&
            chmod 0 data/fonts/DejaVuSansMono.ttf &&
            exec $UNPRIVILEGED "$TAVREL_DEMO" quit.script)",
         1,
         {"cannot load font data/fonts/DejaVuSansMono.ttf: " + denied + "\n", noDisplay}},
        {"games.log",
         "unreadable",
         R"(echo x >"$GAMES_LOG" && chmod 0 "$GAMES_LOG" && exec $UNPRIVILEGED "$TAVREL" --stats)",
         1,
         {"/.local/share/tavrel/games.log (" + denied + ")\n"}},
        {"tavrel-demo SCRIPT",
         "unreadable",
         R"(chmod 0 quit.script && exec $UNPRIVILEGED "$TAVREL_DEMO" quit.script)",
         2,
         {"tavrel-demo: cannot read script quit.script (" + denied + ")\n"}},
        {"tavrel-demo --trace FILE",
         "not to be written",
         R"(touch t.txt && chmod 0444 t.txt &&
            exec $UNPRIVILEGED "$TAVREL_DEMO" quit.script --trace t.txt)",
         1,
         {"tavrel-demo: cannot write trace t.txt (" + denied + ")\n"}},
        {"tavrel-solve --output FILE",
         "not to be written",
         R"(touch out.tsv && chmod 0444 out.tsv &&
            exec $UNPRIVILEGED "$TAVREL_SOLVE" --range 3 3 --output out.tsv)",
         1,
         {"tavrel-solve: cannot write out.tsv (" + denied + ")\n"}},
    });
}

// The kept game (the game in progress, in the player's data folder): a file
// that is none is set aside and said once, and the game goes on; a folder or
// disk that takes nothing is said once, and what was kept stays as it was.
// move.script feeds once, moves.script three times; $KEPT is first a good one.
const std::string keptGameSetUp = R"(
    printf 'KEY_NUMPAD2 = 2
' >config/keymap.txt
    printf -- '-
KEY_NUMPAD2
-
' >move.script
    printf -- '-
KEY_NUMPAD2
-
KEY_NUMPAD2
-
KEY_NUMPAD2
-
' >moves.script
    mkdir -p "${KEPT%/*}"
    good='tavrel game 1
seed 4321
moves 3
score 15
line 222
'
    )";
// Runs the demo with $script ($prefix before it, $limit set for it alone),
// then says how often it told $told, whether the good kept game is still there
// and whether a refused one was set aside. Standard error comes through a
// pipe, which a file size limit does not touch.
const std::string keptGameRun = R"sh(
    err="$( (eval "${limit:-}"; exec ${prefix:-} "$TAVREL_DEMO" "$script") 2>&1 >/dev/null)"
    status=$?
    printf '%s\n' "$err" >&2
    echo "told $(grep -c "$told" <<<"$err") times" >&2
    [[ "$(cat "$KEPT" 2>/dev/null)" == "$(printf "$good")" ]] && echo "kept as it was" >&2
    [[ -e "$KEPT.refused" ]] && echo "set aside" >&2
    exit $status
    )sh";

TEST(HostileInputs, TheKeptGameIsSetAsideWhenItIsNoneAndTheGameGoesOn) {
    const auto row = [&](const char* kind, const std::string& make, const std::string& reason) {
        return Row{
            "$XDG_DATA_HOME/tavrel/game.txt",
            kind,
            keptGameSetUp + make + "\nscript=move.script told='cannot be continued'" + keptGameRun,
            0,
            {"cannot be continued (" + reason + "); it is now ", "told 1 times", "set aside"}};
    };
    expectRows({
        row("a FIFO", R"(mkfifo "$KEPT")", "not a regular file"),
        row("a folder", R"(mkdir "$KEPT")", "Is a directory"),
        row("huge", R"(truncate -s 20M "$KEPT")", "larger than 16781312 bytes"),
        row("binary junk", R"(head -c 4096 /dev/urandom >"$KEPT")",
            "not a game this version of tavrel kept"),
        row("cut short", R"(printf "$good" | head -c 30 >"$KEPT")", "not 5 rows"),
    });
}

TEST(HostileInputs, AFolderOrDiskThatTakesNothingLosesNothingKept) {
    const std::string cannotKeep = "tavrel: cannot keep the game in progress in ";
    std::vector<Row> rows = {
        {"$XDG_DATA_HOME/tavrel/game.txt",
         "a full disk",
         keptGameSetUp + R"(printf "$good" >"$KEPT"
            script=moves.script told='cannot keep' limit="trap '' XFSZ; ulimit -f 0")" +
             keptGameRun,
         0,
         {cannotKeep, "(File too large)\n", "told 1 times", "kept as it was"}},
    };
    // Root writes and reads every folder and file: these need it given up.
    if (unprivilegedPrefix() != "-") {
        rows.push_back({"$XDG_DATA_HOME/tavrel/",
                        "a read-only folder",
                        keptGameSetUp + R"(printf "$good" >"$KEPT"; chmod 0555 "${KEPT%/*}"
            script=moves.script told='cannot keep' prefix="$UNPRIVILEGED")" +
                            keptGameRun,
                        0,
                        {cannotKeep, "(Permission denied)\n", "told 1 times", "kept as it was"}});
        rows.push_back(
            {"$XDG_DATA_HOME/tavrel/game.txt",
             "unreadable",
             keptGameSetUp + R"(printf "$good" >"$KEPT"; chmod 0 "$KEPT"
            script=move.script told='cannot be continued' prefix="$UNPRIVILEGED")" +
                 keptGameRun,
             0,
             {"cannot be continued (Permission denied); it is now ", "told 1 times", "set aside"}});
    }
    expectRows(rows);
}

// The games log when a game ends: a log that cannot take the record is said
// once however many games end, play goes on, and the records kept stay as
// they were. games.script ends two games (a restart, then the end of the run);
// a first run, before the log is made hostile, keeps two records.
const std::string gamesLogRun = R"sh(
    printf 'KEY_NUMPAD2 = 2\nKEY_R = R\n' >config/keymap.txt
    printf -- '-\nKEY_NUMPAD2\n-\nKEY_R\n-\nKEY_NUMPAD2\n-\n' >games.script
    mkdir -p "${GAMES_LOG%/*}"
    [[ -n "${first:-}" ]] && "$TAVREL_DEMO" games.script 2>/dev/null
    cp "$GAMES_LOG" before.log 2>/dev/null
    eval "$make"
    err="$( (eval "${limit:-}"; exec ${prefix:-} "$TAVREL_DEMO" games.script) 2>&1 >/dev/null)"
    status=$?
    printf '%s\n' "$err" >&2
    echo "told $(grep -c 'games.log (' <<<"$err") times" >&2
    [[ -n "${first:-}" ]] && cmp -s before.log "$GAMES_LOG" &&
      [[ $(wc -l <"$GAMES_LOG") == 2 ]] && echo "kept as it was" >&2
    exit $status
    )sh";

TEST(HostileInputs, AGamesLogThatTakesNothingLosesNoRecordKept) {
    const std::string cannotKeep = "tavrel: cannot log the game in ";
    const std::string goesOn = "; play goes on, but the statistics miss this game\n";
    std::vector<Row> rows = {
        {"$XDG_DATA_HOME/tavrel/games.log",
         "a folder",
         R"(make='rm -f "$GAMES_LOG"; mkdir "$GAMES_LOG"')" + gamesLogRun,
         0,
         {cannotKeep, "/games.log (Is a directory)" + goesOn, "told 1 times"}},
        {"$XDG_DATA_HOME/tavrel/games.log",
         "a link to /dev/full",
         R"(make='ln -s /dev/full "$GAMES_LOG"')" + gamesLogRun,
         0,
         {cannotKeep, "/games.log (not a regular file)" + goesOn, "told 1 times"}},
        {"$XDG_DATA_HOME/tavrel/games.log",
         "a full disk",
         R"(first=1 make=: limit="trap '' XFSZ; ulimit -f 0")" + gamesLogRun,
         0,
         {cannotKeep, "/games.log (File too large)" + goesOn, "told 1 times", "kept as it was"}},
    };
    if (unprivilegedPrefix() != "-") {
        rows.push_back(
            {"$XDG_DATA_HOME/tavrel/",
             "a read-only folder, no log yet",
             R"(make='chmod 0555 "${GAMES_LOG%/*}"' prefix="$UNPRIVILEGED")" + gamesLogRun,
             0,
             {cannotKeep, "/games.log (Permission denied)" + goesOn, "told 1 times"}});
        rows.push_back(
            {"$XDG_DATA_HOME/tavrel/games.log",
             "not to be written",
             R"(first=1 make='chmod 0444 "$GAMES_LOG"' prefix="$UNPRIVILEGED")" + gamesLogRun,
             0,
             {cannotKeep, "/games.log (Permission denied)" + goesOn, "told 1 times",
              "kept as it was"}});
    }
    expectRows(rows);
}

// The documented largest range: nothing is set aside for the seeds not yet
// reached, so it starts at once, writes its lines from the first seed on and
// stops when told, leaving only whole lines. Its memory is measured by
// --stats, not asserted here.
TEST(HostileInputs, TheLargestRangeStartsAtOnceAndStopsWhenTold) {
    expectRow({
        "tavrel-solve --range 0 4294967294",
        "stopped after its first line",
        R"sh("$TAVREL_SOLVE" --range 0 4294967294 --goal win --output out.tsv &
           solver=$!
           while [ ! -s out.tsv ] && kill -0 $solver 2>/dev/null; do sleep 0.05; done
           kill $solver || { wait $solver; exit; }
           wait $solver
           echo "stopped by signal $(($? - 128))"
           head -c 2 out.tsv
           tail -c 1 out.tsv)sh",
        0,
        {},
        "stopped by signal 15\n0\t\n",
    });
}

}  // namespace
