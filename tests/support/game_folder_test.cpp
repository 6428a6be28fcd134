// The game folders the headless tests play in: each is a folder of its own,
// even where their stand-in pictures come from one encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/demo_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using testsupport::GameFolder;
using testsupport::slurp;

// A board picture that writeFixturePictures writes at 60 by 240 with 20 pixel bands, so every
// folder in these tests gets it from one cache entry.
const std::string picture = "data/StackImage.png";

// For each kind of change three folders are made: one before, one whose copy is changed, and one
// made afterwards; the first and third must still hold the original bytes.
TEST(GameFolders, AChangedPictureReachesNoOtherFolder) {
    struct Row {
        const char* name;
        std::function<void(const GameFolder&)> change;
    };
    const Row rows[] = {
        {"rewritten in place", [](const GameFolder& f) { f.writeFile(picture, "GIF89a no"); }},
        {"cut short",
         [](const GameFolder& f) { std::filesystem::resize_file(f.path() / picture, 10); }},
        {"removed", [](const GameFolder& f) { f.removeFile(picture); }},
        {"redrawn smaller", [](const GameFolder& f) { f.writePicture(picture, 60, 220, 20); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameFolder before;
        before.writeFixturePictures();
        const std::string shipped = slurp(before.path() / picture);
        // The PNG signature shows that a real encoding was read, not an empty slurp of a missing
        // file.
        ASSERT_TRUE(shipped.starts_with("\x89PNG\r\n\x1a\n"));

        GameFolder changed;
        changed.writeFixturePictures();
        EXPECT_EQ(slurp(changed.path() / picture), shipped);
        // The last row is a new key (height 220) that is encoded anew, while the 240 high entry
        // stays as it was.
        row.change(changed);
        EXPECT_NE(slurp(changed.path() / picture), shipped);

        GameFolder after;
        after.writeFixturePictures();
        EXPECT_EQ(slurp(before.path() / picture), shipped);
        EXPECT_EQ(slurp(after.path() / picture), shipped);
    }
}

// Pictures of one name but another size or other bands are other pictures,
// and the same request draws the same picture again.
TEST(GameFolders, APictureIsDrawnByItsNameSizeAndBands) {
    struct Request {
        const char* name;
        int width;
        int height;
        int cellHeight;
    };
    // The first request is the base, and each later one differs in one of name, width, height or
    // band height; the loop below requires every result to differ from all earlier ones.
    const Request requests[] = {
        {"data/A.png", 40, 60, 20}, {"data/B.png", 40, 60, 20}, {"data/A.png", 30, 60, 20},
        {"data/A.png", 40, 80, 20}, {"data/A.png", 40, 60, 0},  {"data/A.png", 40, 60, 30},
    };
    const auto draw = [](const Request& request) {
        GameFolder folder;
        folder.writePicture(request.name, request.width, request.height, request.cellHeight);
        return slurp(folder.path() / request.name);
    };
    std::vector<std::string> drawn;
    for (const Request& request : requests) {
        const std::string bytes = draw(request);
        for (const std::string& earlier : drawn) EXPECT_NE(bytes, earlier) << request.name;
        drawn.push_back(bytes);
    }
    // Each request is drawn again into a fresh folder and must match its first bytes exactly.
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(draw(requests[i]), drawn[i]) << i;
}

}  // namespace
