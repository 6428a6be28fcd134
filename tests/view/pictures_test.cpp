// Loading of the board and tutorial pictures on the game object.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/dx/fatal_error.hpp"
#include "tests/view/game_fixture.hpp"

namespace viewtest {
namespace {

// One row per board area: its tile picture and case picture, the cell count and cell size used to
// cut the tile picture, the error text expected if the tile picture fails, and member pointers to
// the game's tile map, case handle and reload method, so every test walks all areas the same way.
struct Area {
    const char* name;
    const char* picture;
    const char* casePicture;
    int cells;
    int cellWidth;
    int cellHeight;
    const char* failure;
    HandleMap Tavrel::*tiles;
    ImageHandle Tavrel::*caseHandle;
    void (Tavrel::*load)(const std::string&, const std::string&);
};

// The tests expect construction to load the areas in this order; the failure test relies on it to
// know which areas come before the failing one.
const Area areas[] = {
    {"stack", "data/StackImage.png", "data/StackCase.png", 12, 60, 20, "StackImageの読み込みに失敗",
     &Tavrel::stackTiles, &Tavrel::stackCase, &Tavrel::loadStackImages},
    {"registers", "data/RegisterImage.png", "data/RegisterCase.png", 12, 120, 40,
     "RegisterImageの読み込みに失敗", &Tavrel::registerTiles, &Tavrel::registerCase,
     &Tavrel::loadRegisterImages},
    {"stream", "data/StreamImage.png", "data/StreamCase.png", 4, 20, 20,
     "StreamImageの読み込みに失敗", &Tavrel::streamTiles, &Tavrel::streamCase,
     &Tavrel::loadStreamImages},
};

// The cut is one column of cells rows, e.g. stack: count 12, across 1, down 12, each 60x20, so the
// picture must be 60x240.
std::string divCall(const Area& area) {
    return traceLine({"LoadDivGraph", tracePath(area.picture), to_string(area.cells), "1",
                      to_string(area.cells), to_string(area.cellWidth), to_string(area.cellHeight),
                      "0"});
}

std::string caseCall(const Area& area) {
    return traceLine({"LoadGraph", tracePath(area.casePicture), "0"});
}

using PicturesTest = GameObjectTest;

// The game is built directly rather than through makeGame, so its construction record is still in
// backend.calls.
TEST_F(PicturesTest, ConstructionCutsEachAreaIntoItsCellsAndReleasesNothing) {
    Tavrel game;
    std::vector<std::string> expected;
    for (const Area& area : areas) expected.insert(expected.end(), {divCall(area), caseCall(area)});
    // Only the leading calls are compared, since the record may go on past the pictures; the size
    // check keeps the slice in range.
    ASSERT_GE(backend.calls.size(), expected.size());
    std::vector<std::string> loads(backend.calls.begin(), backend.calls.begin() + expected.size());
    EXPECT_EQ(loads, expected);
    for (const std::string& call : backend.calls)
        EXPECT_EQ(call.find("DeleteGraph"), std::string::npos) << call;

    for (const Area& area : areas) {
        SCOPED_TRACE(area.name);
        const HandleMap& tiles = game.*area.tiles;
        // The map always has twelve keys whatever the cell count: for the stream's 4 cells, tiles
        // 1, 2, 4 and 8 get cut[0..3] and tiles 16 to 2048 must hold 0.
        ASSERT_EQ(tiles.size(), 12u);
        // Cell k, counted from the top, is the tile 2^k; the keys past the
        // cells asked for keep no picture.
        const std::vector<int>& cut = backend.cuts[area.picture];
        ASSERT_EQ(cut.size(), static_cast<std::size_t>(area.cells));
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(tiles.at(1 << k), k < area.cells ? cut[k] : 0) << "tile " << (1 << k);
        }
        EXPECT_GT(game.*area.caseHandle, 0);
    }
}

// Each area is reloaded in turn, with take() clearing the record between areas.
TEST_F(PicturesTest, ReloadReleasesEveryHeldPictureBeforeLoadingAnew) {
    auto game = makeGame();
    for (const Area& area : areas) {
        SCOPED_TRACE(area.name);
        std::vector<std::string> expected;
        // Map order is by key, so the deletes come in ascending tile value; keys holding 0 are
        // released by no call, which is why the count must equal the cells.
        for (const auto& [value, handle] : game.get()->*area.tiles) {
            if (handle != 0) expected.push_back(traceLine({"DeleteGraph", to_string(handle), "0"}));
        }
        EXPECT_EQ(expected.size(), static_cast<std::size_t>(area.cells));
        expected.push_back(divCall(area));
        expected.push_back(
            traceLine({"DeleteGraph", to_string(game.get()->*area.caseHandle), "0"}));
        expected.push_back(caseCall(area));

        (game.get()->*area.load)(area.picture, area.casePicture);
        EXPECT_EQ(backend.take(), expected);
    }
}

TEST_F(PicturesTest, FailedTilePictureEndsTheGameBeforeAnyLaterPicture) {
    // failingPaths holds only the current area's picture, and take() empties the record for the
    // next pass.
    for (std::size_t failing = 0; failing < std::size(areas); ++failing) {
        const Area& area = areas[failing];
        SCOPED_TRACE(area.name);
        backend.failingPaths = {area.picture};
        try {
            Tavrel game;
            ADD_FAILURE() << "construction went on";
        } catch (const PictureLoadError& error) {
            EXPECT_STREQ(error.what(), area.failure);
            EXPECT_EQ(error.detail(), std::string(area.picture) + ": failing");
        }
        // The failing area's case picture and every later area are not tried.
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < failing; ++i) {
            expected.insert(expected.end(), {divCall(areas[i]), caseCall(areas[i])});
        }
        // E.g. failing at registers: stack cut, stack case, registers cut, then only the failure
        // reason is asked.
        expected.insert(expected.end(), {divCall(area), "GetFailureReason"});
        EXPECT_EQ(backend.take(), expected);
    }
}

// A failed case picture does not throw: the game keeps -1 as the handle and adds one problem line
// per area, in area order.
TEST_F(PicturesTest, FailedCasePictureIsKeptAsItsHandleDrawnAndNamed) {
    for (const Area& area : areas) backend.failingPaths.insert(area.casePicture);
    auto game = makeGame();
    std::vector<std::string> problems;
    for (const Area& area : areas) {
        EXPECT_EQ(game.get()->*area.caseHandle, -1) << area.name;
        problems.push_back(std::string(area.casePicture) + ": failing; played without this case");
    }
    EXPECT_EQ(game->pictureProblems, problems);

    const auto board = boardCalls(*game);
    // Only the presence of each -1 draw is checked, not where it falls among the board calls.
    for (const char* drawn :
         {"DrawGraph 5 40 -1 1", "DrawGraph 155 285 -1 1", "DrawGraph 25 5 -1 1"}) {
        EXPECT_NE(std::find(board.begin(), board.end(), drawn), board.end()) << drawn;
    }
}

TEST_F(PicturesTest, FailedTutorialPictureStopsLoadingAtThatPicture) {
    auto game = makeGame();
    const std::vector<std::string> paths = game->tutorialPaths;
    ASSERT_EQ(paths.size(), 11u);
    // The first, a middle and the last page; clearing the list first makes loadTutorial try every
    // page from the start.
    for (std::size_t failing : {0u, 4u, 10u}) {
        SCOPED_TRACE(paths[failing]);
        game->tutorialImages.clear();
        backend.failingPaths = {paths[failing]};
        try {
            game->loadTutorial();
            ADD_FAILURE() << "loading went on";
        } catch (const PictureLoadError& error) {
            EXPECT_STREQ(error.what(), "チュートリアル画像の読み込みに失敗");
            EXPECT_EQ(error.detail(), paths[failing] + ": failing");
        }
        std::vector<std::string> expected;
        for (std::size_t i = 0; i <= failing; ++i)
            expected.push_back(traceLine({"LoadGraph", tracePath(paths[i].c_str()), "0"}));
        expected.push_back("GetFailureReason");
        EXPECT_EQ(backend.take(), expected);

        // After the throw the list still has all eleven entries: e.g. failing at 4, entries 0 to 3
        // hold handles, 4 holds -1 and 5 to 10 hold 0.
        ASSERT_EQ(game->tutorialImages.size(), paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i < failing) {
                EXPECT_GT(game->tutorialImages[i], 0) << i;
            } else {
                EXPECT_EQ(game->tutorialImages[i], i == failing ? -1 : 0) << i;
            }
        }
    }
}

// A zero entry or one past the end of the list counts as not loaded.
TEST_F(PicturesTest, TutorialLoadSkipsPicturesAlreadyLoaded) {
    auto game = makeGame();
    const std::vector<ImageHandle> loaded = game->tutorialImages;
    // With entry 3 zeroed and the list cut to five, only pages 3 and 5 to 10 are loaded; entries
    // 0, 1, 2 and 4 keep their handles and the list grows back to eleven.
    game->tutorialImages[3] = 0;
    game->tutorialImages.resize(5);
    game->loadTutorial();

    std::vector<std::string> expected;
    for (std::size_t i : {3u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        expected.push_back(
            traceLine({"LoadGraph", tracePath(game->tutorialPaths[i].c_str()), "0"}));
    }
    EXPECT_EQ(backend.take(), expected);
    EXPECT_EQ(game->tutorialImages[0], loaded[0]);
    EXPECT_EQ(game->tutorialImages.size(), 11u);
}

}  // namespace
}  // namespace viewtest
