// Finding the game's files: which folders are looked in, which one holds the
// files, which key map is read, and what the game is left running in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_files.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedVariable;
using testsupport::TempFolder;
using testsupport::WorkingFolder;

// Checks how the game finds its files, in three steps. dataFolderCandidates lists the folders to
// look in from an optional --data-dir, the working folder and the executable's folder.
// findDataFolder takes the first candidate holding a data folder and a config/keymap.txt that is
// not a folder, and otherwise throws DataFolderError naming every candidate. keyMapInUse prefers a
// keymap.txt in the player's folder. useGameFiles chains these, moves the working folder to the
// folder found and points KeyConfig at the key map. ownKeyMapShown shortens the player's key-map
// folder for its line in the welcome block.
TEST(DataFolderCandidates, WorkingFolderThenTheInstalledOneUnlessOneIsNamed) {
    struct Row {
        std::optional<std::string> dataDir;
        std::optional<fs::path> executableFolder;
        std::vector<fs::path> candidates;
    };
    // The installed candidate is the executable folder's parent joined with share/games/tavrel, so
    // /usr/games gives /usr/share/games/tavrel, and a trailing slash does not change the parent. A
    // named --data-dir replaces both candidates and is resolved against the working folder:
    // ../tavrel/ from a folder under /home gives /home/tavrel, and "." gives the working folder
    // itself.
    const std::vector<Row> rows = {
        {std::nullopt, "/opt/tavrel/games/", {"/home/ann", "/opt/tavrel/share/games/tavrel"}},
        {std::nullopt, "/usr/games", {"/home/ann", "/usr/share/games/tavrel"}},
        {std::nullopt, std::nullopt, {"/home/ann"}},
        {"/srv/tavrel", "/usr/games/", {"/srv/tavrel"}},
        {"../tavrel/", "/usr/games/", {"/home/tavrel"}},
        {".", std::nullopt, {"/home/ann"}},
        {"/", std::nullopt, {"/"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dataDir.value_or("(no --data-dir)"));
        EXPECT_EQ(dataFolderCandidates(row.dataDir, "/home/ann", row.executableFolder),
                  row.candidates);
    }
}

// Each test gets a fresh TempFolder. The destructor resets KeyConfig's module state because
// useGameFiles sets the key-map path there, and that path would otherwise carry into later tests.
class GameFilesFolders : public ::testing::Test {
protected:
    ~GameFilesFolders() override { KeyConfig::resetModuleState(); }

    // Each folder under root_ holds only the files named.
    fs::path folderHolding(const std::string& name, const std::vector<std::string>& files) const {
        fs::create_directories(root_.path() / name);
        for (const std::string& file : files) {
            // A name ending in "/" makes a folder and any other name makes a file holding one
            // binding, so a test can put a folder where a file is expected.
            if (file.ends_with("/")) {
                fs::create_directories(root_.path() / name / file);
            } else {
                root_.write(name + "/" + file, "KEY_Q = Q\n");
            }
        }
        return root_.path() / name;
    }

    TempFolder root_;
};

TEST_F(GameFilesFolders, TheFirstFolderHoldingDataAndTheKeyMapIsTaken) {
    const fs::path whole = folderHolding("whole", {"data/", "config/keymap.txt"});
    const fs::path alsoWhole = folderHolding("also-whole", {"data/Tutorial/", "config/keymap.txt"});
    const fs::path noKeyMap = folderHolding("no-keymap", {"data/", "config/"});
    const fs::path noData = folderHolding("no-data", {"config/keymap.txt"});
    const fs::path dataIsAFile = folderHolding("data-file", {"data", "config/keymap.txt"});
    const fs::path keyMapIsAFolder =
        folderHolding("keymap-folder", {"data/", "config/keymap.txt/"});
    const fs::path keyMapIsAFifo = folderHolding("keymap-fifo", {"data/", "config/"});
    // The config/ folder already exists, so mkfifo only creates the special file, returning 0 on
    // success.
    ASSERT_EQ(mkfifo((keyMapIsAFifo / "config/keymap.txt").c_str(), 0600), 0);
    const fs::path missing = root_.path() / "missing";
    struct Row {
        std::vector<fs::path> candidates;
        fs::path found;
    };
    // data must be a folder, and keymap.txt counts unless it is a folder, so a FIFO still makes
    // its folder the one taken.
    const std::vector<Row> rows = {
        {{whole, alsoWhole}, whole},
        {{noKeyMap, alsoWhole}, alsoWhole},
        {{noData, missing, whole}, whole},
        {{dataIsAFile, keyMapIsAFolder, alsoWhole}, alsoWhole},
        // Reading it will say what is wrong, rather than silently playing elsewhere.
        {{keyMapIsAFifo, whole}, keyMapIsAFifo},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.found);
        EXPECT_EQ(findDataFolder(row.candidates), row.found);
    }
}

TEST_F(GameFilesFolders, NoFolderFoundNamesEveryFolderLookedIn) {
    const fs::path noData = folderHolding("no-data", {"config/keymap.txt"});
    const fs::path missing = root_.path() / "missing";
    // The message lists the candidates in the order given, joined by ", ", including ones that do
    // not exist.
    try {
        findDataFolder({noData, missing});
        FAIL() << "a folder without the files was taken";
    } catch (const DataFolderError& error) {
        EXPECT_STREQ(error.typeName(), "DataFolderError");
        EXPECT_EQ(std::string(error.what()),
                  "no folder holds data/ and config/keymap.txt; looked in: " + noData.string() +
                      ", " + missing.string());
    }
}

TEST_F(GameFilesFolders, ThePlayersOwnKeyMapWinsWhenItExists) {
    const fs::path game = folderHolding("game", {"data/", "config/keymap.txt"});
    const fs::path player = folderHolding("player", {"keymap.txt"});
    const fs::path playerWithout = folderHolding("player-without", {});
    const fs::path playerWithAFolder = folderHolding("player-folder", {"keymap.txt/"});
    struct Row {
        std::optional<fs::path> playerFolder;
        fs::path keyMap;
    };
    // Anything named keymap.txt in the player's folder wins; when it is absent, or no player
    // folder is known, the game folder's config/keymap.txt is used.
    const std::vector<Row> rows = {
        {player, player / "keymap.txt"},
        // A folder in its place is still the player's: reading it tells them what is wrong.
        {playerWithAFolder, playerWithAFolder / "keymap.txt"},
        {playerWithout, game / "config/keymap.txt"},
        {root_.path() / "no-such-folder", game / "config/keymap.txt"},
        {std::nullopt, game / "config/keymap.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyMap);
        EXPECT_EQ(keyMapInUse(game, row.playerFolder), row.keyMap);
    }
}

TEST_F(GameFilesFolders, TheGameRunsInTheFolderFoundAndReadsTheKeyMapInUse) {
    // canonical gives the resolved spelling, which is what the later comparison with
    // fs::current_path needs to match.
    const fs::path installed =
        fs::canonical(folderHolding("share/games/tavrel", {"data/", "config/keymap.txt"}));
    const fs::path elsewhere = folderHolding("elsewhere", {});
    const fs::path configHome = folderHolding("config-home", {"tavrel/keymap.txt"});
    // XDG_CONFIG_HOME points at an empty folder, so no player key map exists and the shipped one
    // must be chosen.
    ScopedVariable noOwnKeyMap("XDG_CONFIG_HOME", elsewhere.c_str());

    WorkingFolder startedIn(elsewhere);
    // With no --data-dir and an executable folder of root/games, the installed candidate is
    // root/share/games/tavrel, and it is found although the working folder holds nothing.
    GameFiles files = useGameFiles(std::nullopt, root_.path() / "games");
    EXPECT_EQ(files.dataFolder, installed);
    EXPECT_EQ(fs::current_path(), installed);
    EXPECT_EQ(files.keyMap, installed / "config/keymap.txt");
    EXPECT_EQ(KeyConfig::mapPath(), files.keyMap.string());
    EXPECT_EQ(describeGameFiles(files), "data folder: " + installed.string() + "\nkey map: " +
                                            installed.string() + "/config/keymap.txt\n");

    ScopedVariable ownKeyMap("XDG_CONFIG_HOME", configHome.c_str());
    // ../tavrel is resolved from the working folder, which the previous call moved to the
    // installed folder, and so leads back to that same folder.
    files = useGameFiles("../tavrel", std::nullopt);
    EXPECT_EQ(files.dataFolder, installed);
    EXPECT_EQ(files.keyMap, configHome / "tavrel/keymap.txt");
    EXPECT_EQ(KeyConfig::mapPath(), files.keyMap.string());

    EXPECT_THROW(useGameFiles("../../../elsewhere", std::nullopt), DataFolderError);
    // After the throw, the working folder is still the one the previous successful call chose.
    EXPECT_EQ(fs::current_path(), installed) << "a failed look-up moved the game";
    KeyConfig::resetModuleState();
    // After the reset, the key-map path is back to the relative default.
    EXPECT_EQ(KeyConfig::mapPath(), "config/keymap.txt");
}

}  // namespace

namespace {

// The shipped map under the data folder shows nothing. A path under home starts with ~, whether or
// not home has a trailing slash. A folder whose name only begins with the home path is not treated
// as under home. Longer folders keep their end behind "...", within 18 characters:
// ".../annabel/tavrel" is 3 + 1 + 7 + 1 + 6 = 18.
TEST(OwnKeyMapShown, TheFolderOfThePlayersOwnKeyMapShortEnoughForItsLine) {
    const fs::path data = "/usr/share/games/tavrel";
    struct Row {
        fs::path keyMap;
        std::optional<fs::path> home;
        std::string shown;
    };
    const std::vector<Row> rows = {
        {data / "config/keymap.txt", "/home/ann", ""},  // the shipped one: nothing to say
        {"/home/ann/.config/tavrel/keymap.txt", "/home/ann", "~/.config/tavrel"},
        {"/home/ann/.config/tavrel/keymap.txt", "/home/ann/", "~/.config/tavrel"},
        {"/home/annabel/tavrel/keymap.txt", "/home/ann", ".../annabel/tavrel"},
        {"/srv/players/ann/conf/tavrel/keymap.txt", std::nullopt, "...ann/conf/tavrel"},
        {"/cfg/tavrel/keymap.txt", std::nullopt, "/cfg/tavrel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyMap.string());
        const std::string shown = ownKeyMapShown(GameFiles{data, row.keyMap}, row.home);
        EXPECT_EQ(shown, row.shown);
        EXPECT_LE(shown.size(), 18u);
    }
}

}  // namespace
