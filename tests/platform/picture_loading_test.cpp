// Pictures on the canvas both back ends draw on: a PNG is checked when
// loaded (file kind, size, every chunk's checksum, dimensions) and decoded
// when first drawn; every file that is not a usable picture must fail at load
// time, and a deferred picture must draw the same pixels as one decoded at once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/canvas.hpp"
#include "tests/support/child_run.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/png_bytes.hpp"

namespace {

using platform::Canvas;
using testsupport::GameFolder;

std::vector<std::uint16_t> canvasPixels(const Canvas& canvas) {
    const SDL_Surface* surface = canvas.surface();
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

class PictureLoading : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        canvas_ = Canvas::create(300, 450, &failure);
        ASSERT_TRUE(canvas_) << failure;
        folder_.writePicture("whole.png", 40, 60, 20);
        png_ = testsupport::slurp(folder_.path() / "whole.png");
    }

    std::string at(const std::string& name) const { return (folder_.path() / name).string(); }

    GameFolder folder_;
    std::unique_ptr<Canvas> canvas_;
    std::string png_;
};

TEST_F(PictureLoading, FilesThatAreNoWholePictureFailAtLoad) {
    const std::size_t iend = png_.rfind("IEND");
    ASSERT_NE(iend, std::string::npos);
    std::string firstChunkRenamed = png_;
    firstChunkRenamed.replace(12, 4, "tEXt");
    const auto [data, length] = testsupport::firstImageData(png_);
    ASSERT_GT(length, 8u);
    std::string damagedData = png_;
    damagedData[data + length / 2] = static_cast<char>(~damagedData[data + length / 2]);
    std::string absurdLength = png_;
    absurdLength.replace(data - 8, 4, testsupport::bigEndian32(0x7FFFFFF0));
    SDL_Surface* decoded = IMG_Load(at("whole.png").c_str());
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(SDL_SaveBMP(decoded, at("whole.bmp").c_str()), 0);
    SDL_FreeSurface(decoded);
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"an empty file", ""},
        {"text", "not a picture\n"},
        {"the PNG signature alone", png_.substr(0, 8)},
        {"cut inside the image data", png_.substr(0, png_.size() / 2)},
        {"cut in the checksum of its last data chunk", png_.substr(0, iend - 6)},
        {"no header chunk first", firstChunkRenamed},
        {"a byte of image data changed under its checksum", damagedData},
        {"a chunk length far past the end of the file", absurdLength},
        {"a sound header claiming 20000 by 20000", testsupport::pngClaimingSize(20000, 20000)},
        {"a sound header claiming 0 by 60", testsupport::pngClaimingSize(0, 60)},
        // SDL_image could decode it, but its size cannot be checked before decoding.
        {"a BMP", testsupport::slurp(folder_.path() / "whole.bmp")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        folder_.writeFile("broken.png", row.bytes);
        EXPECT_EQ(canvas_->loadPicture(at("broken.png")), -1);
    }
    EXPECT_EQ(canvas_->loadPicture(at("missing.png")), -1);
}

TEST_F(PictureLoading, DeferredPictureDrawsAsIfDecodedAtOnce) {
    int cell = 0;
    ASSERT_EQ(canvas_->loadDividedPicture(at("whole.png"), 1, 1, 1, 40, 60, &cell), 0);
    canvas_->drawPicture(7, 9, cell, true);
    const std::vector<std::uint16_t> decodedAtOnce = canvasPixels(*canvas_);

    canvas_->clear();
    const int deferred = canvas_->loadPicture(at("whole.png"));
    ASSERT_GT(deferred, 0);
    EXPECT_EQ(canvas_->describePicture(deferred), at("whole.png"));
    EXPECT_EQ(canvas_->drawPicture(7, 9, deferred, true), 0);
    EXPECT_EQ(canvasPixels(*canvas_), decodedAtOnce);
    EXPECT_NE(canvasPixels(*canvas_), std::vector<std::uint16_t>(300 * 450, 0))
        << "nothing was drawn";
}

// Damage that only decoding finds, behind right checksums: the picture loads,
// draws nothing and keeps its name, so the game carries on as with a failed
// case picture.
TEST_F(PictureLoading, DamageBehindRightChecksumsDrawsNothing) {
    const auto [data, length] = testsupport::firstImageData(png_);
    ASSERT_GT(length, 8u);
    std::string scrambled = png_.substr(data, length);
    for (std::size_t i = 0; i < 8; ++i) scrambled[i] = static_cast<char>(~scrambled[i]);
    const std::string damaged = png_.substr(0, data - 8) +
                                testsupport::pngChunk("IDAT", scrambled) +
                                png_.substr(data + length + 4);
    folder_.writeFile("damaged.png", damaged);
    const int handle = canvas_->loadPicture(at("damaged.png"));
    ASSERT_GT(handle, 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(canvas_->drawPicture(0, 0, handle, true), -1);
    }
    EXPECT_EQ(canvasPixels(*canvas_), std::vector<std::uint16_t>(300 * 450, 0));
    EXPECT_EQ(canvas_->describePicture(handle), at("damaged.png"));
}

// A picture may be four times the 300 by 450 canvas each way, a divided one
// too (it may hold more cells than are cut), but no smaller than the cells it
// uses.
TEST_F(PictureLoading, DimensionsAreCheckedAgainstWhatThePictureIsFor) {
    const struct {
        int width, height;
        bool whole, divided;  // loads as a whole picture, as 3 cells of a 1 by 4 grid of 40 by 60
    } rows[] = {
        {1200, 1800, true, true}, {1201, 1800, false, false}, {1200, 1801, false, false},
        {40, 240, true, true},    {41, 240, true, true},      {40, 241, true, true},
        {40, 180, true, true},    {40, 179, true, false},     {39, 180, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " by " + std::to_string(row.height));
        folder_.writePicture("sized.png", row.width, row.height);
        EXPECT_EQ(canvas_->loadPicture(at("sized.png")) > 0, row.whole);
        int cells[3] = {0, 0, 0};
        EXPECT_EQ(canvas_->loadDividedPicture(at("sized.png"), 3, 1, 4, 40, 60, cells),
                  row.divided ? 0 : -1);
    }
}

// Only regular files are read, and nothing blocks: each load runs in a child
// that is killed if it is still waiting after the time limit.
TEST_F(PictureLoading, OnlyRegularFilesAreReadAndNothingBlocks) {
    namespace fs = std::filesystem;
    fs::create_directory(at("folder.png"));
    fs::create_symlink("/dev/zero", at("zero.png"));
    ASSERT_EQ(mkfifo(at("fifo.png").c_str(), 0600), 0);
    for (const char* name : {"folder.png", "zero.png", "fifo.png"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> results = testsupport::runInChild([&] {
            int cell = 0;
            return std::to_string(canvas_->loadPicture(at(name))) + " " +
                   std::to_string(canvas_->loadDividedPicture(at(name), 1, 1, 1, 40, 60, &cell));
        });
        ASSERT_TRUE(results) << "the load blocked or died";
        EXPECT_EQ(*results, "-1 -1");
    }
}

}  // namespace
