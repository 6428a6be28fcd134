// Whole pictures on the shared canvas: a PNG is checked when loaded and
// decoded when first drawn; every file that is not a readable picture must
// fail at load time, and a deferred picture must draw the same pixels as
// one decoded at once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/canvas.hpp"
#include "tests/support/demo_support.hpp"

namespace {

using platform::Canvas;
using testsupport::GameFolder;

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        png_ = contentsOf(folder_.path() / "whole.png");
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

TEST_F(PictureLoading, OtherPictureFormatsStillLoad) {
    SDL_Surface* loaded = IMG_Load(at("whole.png").c_str());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(SDL_SaveBMP(loaded, at("whole.bmp").c_str()), 0);
    SDL_FreeSurface(loaded);
    const int handle = canvas_->loadPicture(at("whole.bmp"));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(canvas_->drawPicture(0, 0, handle, false), 0);
}

// Damage that only decoding finds: the picture loads, draws nothing and
// keeps its name, so the game carries on as with a failed case picture.
TEST_F(PictureLoading, DamageInsideTheImageDataDrawsNothing) {
    std::string damaged = png_;
    const std::size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t i = data + 4; i < data + 12 && i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(~damaged[i]);
    folder_.writeFile("damaged.png", damaged);
    const int handle = canvas_->loadPicture(at("damaged.png"));
    ASSERT_GT(handle, 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(canvas_->drawPicture(0, 0, handle, true), -1);
    }
    EXPECT_EQ(canvasPixels(*canvas_), std::vector<std::uint16_t>(300 * 450, 0));
    EXPECT_EQ(canvas_->describePicture(handle), at("damaged.png"));
}

}  // namespace
