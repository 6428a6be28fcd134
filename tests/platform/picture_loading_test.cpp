// Pictures on the canvas both back ends draw on: a PNG is checked when
// loaded (file kind, size, every chunk's checksum, dimensions, every row
// decoded) and decoded again when first drawn; every file that is not a
// usable picture must fail at load time with its reason, a deferred picture
// must draw the same pixels as one decoded at once, and pictures checked early
// on a thread of their own must load as if read at the load.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/canvas.hpp"
#include "tests/support/child_run.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/png_bytes.hpp"
#include "view/hint.hpp"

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

// What libpng can write, beyond the 8-bit RGBA that SDL_image saves.
struct PngKind {
    const char* what;
    int colourType;
    int bitDepth;
    bool interlaced;
    bool transparencyChunk;
    bool gammaChunk;
};

// Sample k of pixel (x, y): a pattern that reaches every value of the depth.
unsigned sample(int x, int y, int k, int bitDepth) {
    const unsigned largest = (1u << bitDepth) - 1;
    return static_cast<unsigned>(x * 37 + y * 101 + k * 59 + x * y) % (largest + 1);
}

void writeToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void noFlush(png_structp) {}

int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;
    }
}

// Only plain data here: libpng leaves this function by longjmp on an error.
bool writeRows(png_structp png, png_infop info, const PngKind& kind, int width, int height,
               png_bytepp rows, png_colorp palette, png_bytep alphas, png_color_16p transparent) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 1 << kind.bitDepth);
    if (kind.transparencyChunk) {
        png_set_tRNS(png, info, alphas, kind.colourType == PNG_COLOR_TYPE_PALETTE ? 5 : 0,
                     transparent);
    }
    if (kind.gammaChunk) png_set_gAMA(png, info, 1.0 / 2.2);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// A PNG of that kind, its samples from `sample`; empty when libpng refuses.
std::string pngOfKind(const PngKind& kind, int width, int height) {
    const int channels = channelsOf(kind.colourType);
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * channels * kind.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rowData(height, std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < channels; ++k) {
                const unsigned value = sample(x, y, k, kind.bitDepth);
                const std::size_t bit =
                    (static_cast<std::size_t>(x) * channels + k) * kind.bitDepth;
                if (kind.bitDepth == 16) {
                    rowData[y][bit / 8] = static_cast<png_byte>(value >> 8);
                    rowData[y][bit / 8 + 1] = static_cast<png_byte>(value);
                } else {
                    rowData[y][bit / 8] |=
                        static_cast<png_byte>(value << (8 - kind.bitDepth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> rows;
    for (auto& row : rowData) rows.push_back(row.data());
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = png_color{static_cast<png_byte>(i * 13), static_cast<png_byte>(255 - i),
                               static_cast<png_byte>(i * 7 + 3)};
    }
    png_byte alphas[5] = {0, 255, 128, 0, 40};
    const unsigned largest = (1u << kind.bitDepth) - 1;
    png_color_16 transparent{0, static_cast<png_uint_16>(sample(1, 0, 0, kind.bitDepth)),
                             static_cast<png_uint_16>(sample(1, 0, 1, kind.bitDepth)),
                             static_cast<png_uint_16>(sample(1, 0, 2, kind.bitDepth)),
                             static_cast<png_uint_16>(sample(1, 0, 0, kind.bitDepth) & largest)};
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr) {
        png_set_write_fn(png, &file, writeToString, noFlush);
        written = writeRows(png, info, kind, width, height, rows.data(), palette.data(), alphas,
                            &transparent);
    }
    png_destroy_write_struct(&png, &info);
    return written ? file : std::string();
}

// 32-bit ARGB, row by row.
std::vector<std::uint32_t> argbPixels(SDL_Surface* surface) {
    std::vector<std::uint32_t> pixels;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return pixels;
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch);
        pixels.insert(pixels.end(), row, row + converted->w);
    }
    SDL_FreeSurface(converted);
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

TEST_F(PictureLoading, FilesThatAreNoWholePictureFailAtLoadWithTheirReason) {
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
        std::string reason;
    } rows[] = {
        {"an empty file", "", "not a PNG file"},
        {"text", "not a picture\n", "not a PNG file"},
        {"the PNG signature alone", png_.substr(0, 8), "cut short: no end chunk"},
        {"cut inside the image data", png_.substr(0, png_.size() / 2),
         "cut short inside chunk 'IDAT'"},
        {"cut in the checksum of its last data chunk", png_.substr(0, iend - 6),
         "cut short inside chunk 'IDAT'"},
        {"no header chunk first", firstChunkRenamed,
         "damaged: the checksum of chunk 'tEXt' is wrong"},
        {"a byte of image data changed under its checksum", damagedData,
         "damaged: the checksum of chunk 'IDAT' is wrong"},
        {"a chunk length far past the end of the file", absurdLength,
         "cut short inside chunk 'IDAT'"},
        {"a sound header claiming 20000 by 20000", testsupport::pngClaimingSize(20000, 20000),
         "20000x20000 pixels, more than the 1200x1800 allowed"},
        {"a sound header claiming 0 by 60", testsupport::pngClaimingSize(0, 60),
         "a header of 0x60 pixels"},
        // SDL_image could decode it, but its size cannot be checked before decoding.
        {"a BMP", testsupport::slurp(folder_.path() / "whole.bmp"), "not a PNG file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        folder_.writeFile("broken.png", row.bytes);
        EXPECT_EQ(canvas_->loadPicture(at("broken.png")), -1);
        EXPECT_EQ(canvas_->lastFailure(), at("broken.png") + ": " + row.reason);
    }
    EXPECT_EQ(canvas_->loadPicture(at("missing.png")), -1);
    EXPECT_EQ(canvas_->lastFailure(), at("missing.png") + ": No such file or directory");
}

// Damage behind right checksums that only decoding finds: libpng's errors,
// and its warnings too, fail the load of a whole picture and of a divided
// one alike, in libpng's words, before anything is drawn.
TEST_F(PictureLoading, DamageOnlyDecodingFindsFailsAtLoad) {
    const auto [data, length] = testsupport::firstImageData(png_);
    ASSERT_GT(length, 8u);
    std::string scrambled = png_.substr(data, length);
    for (std::size_t i = 0; i < 8; ++i) scrambled[i] = static_cast<char>(~scrambled[i]);
    const std::string beforeImageData = png_.substr(0, data - 8);
    const std::string fromEnd = png_.substr(png_.rfind("IEND") - 4);
    const struct {
        const char* what;
        std::string bytes;
        std::string libpngSays;
    } rows[] = {
        {"the compressed data's header inverted",
         beforeImageData + testsupport::pngChunk("IDAT", scrambled) +
             png_.substr(data + length + 4),
         "IDAT: invalid window size (libpng)"},
        {"no rows at all: an empty compressed stream", testsupport::pngClaimingSize(40, 60),
         "Not enough image data"},
        // Every row decodes; libpng only warns of what follows them.
        {"image data again after another chunk",
         png_.substr(0, png_.rfind("IEND") - 4) +
             testsupport::pngChunk("tEXt", std::string("Comment\0stray", 13)) +
             testsupport::pngChunk("IDAT", "junk") + fromEnd,
         "IDAT: ..Too many IDATs found"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        folder_.writeFile("damaged.png", row.bytes);
        const std::string reason =
            at("damaged.png") + ": damaged image data (libpng: " + row.libpngSays + ")";
        EXPECT_EQ(canvas_->loadPicture(at("damaged.png")), -1);
        EXPECT_EQ(canvas_->lastFailure(), reason);
        int cell = 0;
        EXPECT_EQ(canvas_->loadDividedPicture(at("damaged.png"), 1, 1, 1, 40, 60, &cell), -1);
        EXPECT_EQ(canvas_->lastFailure(), reason);
    }
    EXPECT_EQ(canvasPixels(*canvas_), std::vector<std::uint16_t>(300 * 450, 0));
}

// A PNG of the given size, 8-bit RGBA, whose one compressed stream holds its
// rows (all transparent black) and then `extraBytes` more zero bytes, sound
// in every chunk: a small file that inflates to far more than its header
// declares.
std::string pngInflatingPastItsRows(std::uint32_t width, std::uint32_t height,
                                    std::size_t extraBytes) {
    const std::string header = testsupport::bigEndian32(width) + testsupport::bigEndian32(height) +
                               std::string("\x08\x06\x00\x00\x00", 5);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string compressed;
    const std::string zeros(1 << 20, '\0');
    const auto add = [&](std::size_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(size);
        do {
            char out[64 * 1024];
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    // Each row: filter type 0, then its pixels.
    for (std::size_t left = std::size_t{height} * (1 + std::size_t{width} * 4); left > 0;) {
        const std::size_t size = std::min(left, zeros.size());
        add(size, Z_NO_FLUSH);
        left -= size;
    }
    for (std::size_t left = extraBytes; left > 0;) {
        const std::size_t size = std::min(left, zeros.size());
        add(size, Z_NO_FLUSH);
        left -= size;
    }
    add(0, Z_FINISH);
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8) + testsupport::pngChunk("IHDR", header) +
           testsupport::pngChunk("IDAT", compressed) + testsupport::pngChunk("IEND", "");
}

// A picture whose image data go on past its rows is refused by its header's
// size as soon as the data pass it, not once all of them are inflated: 64 KiB
// of this file inflate to 64 MiB, a 16 MiB one to 16 GiB.
TEST_F(PictureLoading, ImageDataPastTheDeclaredSizeAreRefused) {
    folder_.writeFile("bomb.png", pngInflatingPastItsRows(40, 60, std::size_t{256} << 20));
    const std::string reason = at("bomb.png") + ": more image data than its 40x60 pixels hold";
    EXPECT_EQ(canvas_->loadPicture(at("bomb.png")), -1);
    EXPECT_EQ(canvas_->lastFailure(), reason);
    int cell = 0;
    EXPECT_EQ(canvas_->loadDividedPicture(at("bomb.png"), 1, 1, 1, 40, 60, &cell), -1);
    EXPECT_EQ(canvas_->lastFailure(), reason);

    // The same rows with a stream that ends where they do load.
    folder_.writeFile("sound.png", pngInflatingPastItsRows(40, 60, 0));
    EXPECT_GT(canvas_->loadPicture(at("sound.png")), 0) << canvas_->lastFailure();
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

// The game's decoder against SDL_image, which drew the pictures before: the
// same colours and transparency for every colour type and depth a PNG may
// have, interlaced or not; gamma, which SDL_image leaves alone, too.
TEST_F(PictureLoading, EveryKindOfPngDecodesAsSdlImageDecodesIt) {
    const PngKind kinds[] = {
        {"gray, 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false, false},
        {"gray, 4 bits, interlaced", PNG_COLOR_TYPE_GRAY, 4, true, false, false},
        {"gray, 16 bits", PNG_COLOR_TYPE_GRAY, 16, false, false, false},
        {"gray and alpha, 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
        {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false, false, false},
        {"palette, 4 bits, partly transparent", PNG_COLOR_TYPE_PALETTE, 4, false, true, false},
        {"palette, 8 bits, interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, false, false},
        {"RGB, 8 bits, with gamma", PNG_COLOR_TYPE_RGB, 8, false, false, true},
        {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16, false, false, false},
        {"RGBA, 8 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, false},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string bytes = pngOfKind(kind, 37, 23);
        ASSERT_FALSE(bytes.empty()) << "libpng did not write it";
        folder_.writeFile("kind.png", bytes);
        platform::PictureFile file = platform::readPictureFile(at("kind.png"));
        platform::checkPixels(file, false);
        ASSERT_EQ(file.failure, "");
        std::string failure;
        const platform::SurfacePtr ours = platform::decodePixels(file, &failure);
        ASSERT_TRUE(ours) << failure;
        SDL_Surface* theirs = IMG_Load(at("kind.png").c_str());
        ASSERT_NE(theirs, nullptr) << IMG_GetError();
        const std::vector<std::uint32_t> expected = argbPixels(theirs);
        SDL_FreeSurface(theirs);
        ASSERT_EQ(expected.size(), 37u * 23u);
        const std::vector<std::uint32_t> decoded = argbPixels(ours.get());
        ASSERT_EQ(decoded.size(), expected.size());
        const auto differ = std::mismatch(decoded.begin(), decoded.end(), expected.begin());
        EXPECT_TRUE(differ.first == decoded.end())
            << "pixel " << differ.first - decoded.begin() << ": " << std::hex << *differ.first
            << " instead of " << *differ.second;
    }
}

// SDL_image recolours a gray picture's transparent value; the game keeps the
// gray and makes that value, and that value only, transparent.
TEST_F(PictureLoading, AGrayPicturesTransparentValueIsTransparent) {
    const PngKind kind{
        "gray, 8 bits, one value transparent", PNG_COLOR_TYPE_GRAY, 8, false, true, false};
    folder_.writeFile("gray.png", pngOfKind(kind, 37, 23));
    platform::PictureFile file = platform::readPictureFile(at("gray.png"));
    platform::checkPixels(file, false);
    ASSERT_EQ(file.failure, "");
    std::string failure;
    const platform::SurfacePtr decoded = platform::decodePixels(file, &failure);
    ASSERT_TRUE(decoded) << failure;
    const std::vector<std::uint32_t> pixels = argbPixels(decoded.get());
    ASSERT_EQ(pixels.size(), 37u * 23u);
    const unsigned transparent = sample(1, 0, 0, 8);
    int transparentPixels = 0;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            const unsigned gray = sample(x, y, 0, 8);
            const std::uint32_t alpha = gray == transparent ? 0 : 0xFF;
            transparentPixels += alpha == 0;
            EXPECT_EQ(pixels[y * 37 + x], alpha << 24 | gray << 16 | gray << 8 | gray)
                << x << ", " << y;
        }
    }
    EXPECT_GT(transparentPixels, 0);
}

// A canvas given the files ahead loads each as a canvas that reads it at the
// load does: the same handles, failures and reasons, the same pixels drawn.
TEST_F(PictureLoading, PicturesCheckedEarlyLoadAsIfReadAtTheLoad) {
    folder_.writeFile("empty.png", "");
    folder_.writeFile("claims.png", testsupport::pngClaimingSize(40, 60));
    ASSERT_EQ(mkfifo(at("fifo.png").c_str(), 0600), 0);
    // Taller than the whole pictures checked early, not than its grid.
    folder_.writePicture("tall.png", 40, 2400, 600);
    const std::vector<std::string> names = {"whole.png", "empty.png",   "claims.png",
                                            "fifo.png",  "missing.png", "tall.png"};
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(at(name));
    std::string failure;
    std::unique_ptr<Canvas> early = Canvas::create(300, 450, &failure);
    ASSERT_TRUE(early) << failure;
    early->useEarlyPictures(std::make_unique<platform::EarlyPictures>(
        paths, platform::PictureBounds::forCanvas(300, 450)));

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        int cells[4] = {0, 0, 0, 0};
        const bool divided = path == at("tall.png");
        const int readAtLoad = divided ? canvas_->loadDividedPicture(path, 4, 1, 4, 40, 600, cells)
                                       : canvas_->loadPicture(path);
        const std::string readAtLoadFailure = canvas_->lastFailure();
        const int readEarly = divided ? early->loadDividedPicture(path, 4, 1, 4, 40, 600, cells)
                                      : early->loadPicture(path);
        EXPECT_EQ(readEarly, readAtLoad);
        EXPECT_EQ(early->lastFailure(), readAtLoadFailure);
        const int drawn = divided ? cells[3] : readEarly;
        if (drawn > 0) {
            canvas_->clear();
            early->clear();
            EXPECT_EQ(early->drawPicture(3, 4, drawn, true), 0);
            canvas_->drawPicture(3, 4, drawn, true);
            EXPECT_EQ(canvasPixels(*early), canvasPixels(*canvas_));
        }
    }
    EXPECT_EQ(
        early->loadDividedPicture(at("tall.png"), 4, 1, 4, 40, 600, std::vector<int>(4).data()), 0)
        << "a file loaded again is read again";
}

// Each file checked early is handed out once, to the first load of its
// path; a later load of it, or of a path not on the list, reads the file then.
TEST_F(PictureLoading, AFileCheckedEarlyIsHandedOutOnce) {
    platform::EarlyPictures early({at("whole.png")}, platform::PictureBounds::forCanvas(300, 450));
    const std::optional<platform::PictureFile> first = early.take(at("whole.png"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->failure, "");
    EXPECT_TRUE(first->pixelsChecked);
    EXPECT_EQ(std::make_pair(first->width, first->height), std::make_pair(40, 60));
    EXPECT_EQ(first->bytes, png_);
    EXPECT_FALSE(early.take(at("whole.png")).has_value());
    EXPECT_FALSE(early.take(at("other.png")).has_value());
}

// Going before its thread is done (a start that fails early) neither hangs
// nor leaves the thread behind.
TEST_F(PictureLoading, EarlyPicturesGoAtAnyTime) {
    folder_.writePicture("page.png", 300, 450);
    const std::vector<std::string> pages(64, at("page.png"));
    for (int attempt = 0; attempt < 20; ++attempt) {
        platform::EarlyPictures early(pages, platform::PictureBounds::forCanvas(300, 450));
        if (attempt % 2 == 1) {
            EXPECT_TRUE(early.take(at("page.png")).has_value());
        }
    }
}

}  // namespace

namespace {

// The hint's marks as the canvas draws them: at least 12 pixels long, so 12
// CSS pixels on a phone, which shows the board at its own size.
TEST(HintMarks, AreAtLeastTwelvePixelsLong) {
    std::string failure;
    const std::unique_ptr<Canvas> canvas = Canvas::create(300, 450, &failure);
    ASSERT_TRUE(canvas) << failure;
    for (const char* mark : {view::arrowRight, view::arrowLeft}) {
        SCOPED_TRACE(mark);
        canvas->clear();
        canvas->drawText(100, 100, mark, 0xFFFFFF);
        const SDL_Surface* surface = canvas->surface();
        int left = surface->w, right = -1;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if (row[x] == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        EXPECT_GE(right - left + 1, 12);
    }
}

}  // namespace
