// The game's pictures, both freshly painted by tavrel-art and as committed in
// data/: sizes the board cuts and places, tile colours a player can tell
// apart, tutorial pages that leave the area they explain in plain view, and icons.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/demo_support.hpp"
#include "tests/support/tool_run.hpp"

namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// A decoded picture in straight RGBA, one byte per channel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<SDL_Colour> pixels;
    const SDL_Colour& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

Picture load(const fs::path& path) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> loaded(IMG_Load(path.string().c_str()));
    if (!loaded) return {};
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    Picture picture{rgba->w, rgba->h, {}};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
    }
    return picture;
}

struct Rect {
    int x, y, w, h;
};

// Where the board draws what each tutorial page talks about: the tiles or the
// status text themselves, which the page must not hide.
const Rect stackCells{10, 45, 60, 395};
const Rect registerCells{160, 290, 120, 130};
const Rect streamCells{30, 10, 245, 20};
const Rect scoreText{80, 430, 90, 16};
const Rect seedText{200, 430, 70, 16};

struct PageRow {
    const char* file;
    std::vector<Rect> explained;
};

const std::vector<PageRow> pages{
    {"Tutor_Reg1.png", {registerCells}}, {"Tutor_Reg2.png", {registerCells}},
    {"Tutor_Stk1.png", {stackCells}},    {"Tutor_Stk2.png", {stackCells}},
    {"Tutor_Strm1.png", {streamCells}},  {"Tutor_Strm2.png", {streamCells, registerCells}},
    {"Tutor_Strm3.png", {streamCells}},  {"Tutor_Score1.png", {scoreText}},
    {"Tutor_Score2.png", {scoreText}},   {"Tutor_Seed1.png", {seedText}},
    {"Tutor_Seed2.png", {seedText}},
};

struct ColumnRow {
    const char* file;
    int cellWidth;
    int cellHeight;
    int cells;
};

const std::vector<ColumnRow> columns{
    {"StackImage.png", 60, 20, 12},
    {"RegisterImage.png", 120, 40, 12},
    {"StreamImage.png", 20, 20, 4},
};

// The tool paints at most once per test program, into a throw-away game folder.
class Artwork : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() {
        painted_.reset();
        IMG_Quit();
    }

    void SetUp() override {
        if (!GetParam()) return;
        if (!painted_) {
            painted_ = std::make_unique<testsupport::GameFolder>();
            testsupport::ChildProcess art({TAVREL_ART_TOOL, painted_->path().string()}, {});
            paintStatus_ = testsupport::finishTool(art).status;
        }
        ASSERT_EQ(paintStatus_, 0) << "tavrel-art failed";
    }

    // The freshly painted pictures, or those committed in the source tree.
    fs::path data() const {
        return GetParam() ? painted_->path() / "data" : fs::path(TAVREL_SOURCE_DIR) / "data";
    }

    static std::unique_ptr<testsupport::GameFolder> painted_;
    static int paintStatus_;
};

std::unique_ptr<testsupport::GameFolder> Artwork::painted_;
int Artwork::paintStatus_ = -1;

TEST_P(Artwork, EveryPictureHasTheSizeTheBoardCutsAndPlaces) {
    struct Row {
        std::string file;
        int width, height;
    };
    // Cases frame their cells with a 5-pixel margin; pages cover the window.
    std::vector<Row> rows{
        {"StackImage.png", 60, 240}, {"RegisterImage.png", 120, 480}, {"StreamImage.png", 20, 80},
        {"StackCase.png", 70, 405},  {"RegisterCase.png", 130, 140},  {"StreamCase.png", 255, 30},
    };
    for (const PageRow& page : pages)
        rows.push_back({std::string("Tutorial/") + page.file, 300, 450});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const Picture picture = load(data() / row.file);
        ASSERT_GT(picture.width, 0) << "not a readable PNG";
        EXPECT_EQ(picture.width, row.width);
        EXPECT_EQ(picture.height, row.height);
    }
}

TEST_P(Artwork, EveryTileValueHasAnOpaqueFaceOfItsOwnColour) {
    for (const ColumnRow& column : columns) {
        SCOPED_TRACE(column.file);
        const Picture picture = load(data() / column.file);
        ASSERT_GE(picture.height, column.cellHeight * column.cells);
        std::vector<std::array<double, 3>> faces;
        for (int cell = 0; cell < column.cells; ++cell) {
            const int top = cell * column.cellHeight;
            int opaque = 0;
            for (int y = top; y < top + column.cellHeight; ++y) {
                for (int x = 0; x < column.cellWidth; ++x) opaque += picture.at(x, y).a == 255;
            }
            EXPECT_GT(opaque, column.cellWidth * column.cellHeight * 8 / 10)
                << "value " << (1 << cell);
            // The face beside the number, clear of the rim and the digits.
            std::array<double, 3> face{};
            for (int y = top + column.cellHeight / 2 - 2; y <= top + column.cellHeight / 2 + 2;
                 ++y) {
                for (int x = 3; x <= 4; ++x) {
                    const SDL_Colour& p = picture.at(x, y);
                    face[0] += p.r / 10.0, face[1] += p.g / 10.0, face[2] += p.b / 10.0;
                }
            }
            faces.push_back(face);
        }
        for (int a = 0; a < column.cells; ++a) {
            for (int b = a + 1; b < column.cells; ++b) {
                const double distance =
                    std::hypot(faces[a][0] - faces[b][0], faces[a][1] - faces[b][1],
                               faces[a][2] - faces[b][2]);
                EXPECT_GT(distance, 30.0)
                    << "values " << (1 << a) << " and " << (1 << b) << " look alike";
            }
        }
    }
}

TEST_P(Artwork, TutorialPagesLetTheBoardShowAndKeepWhatTheyExplainInView) {
    for (const PageRow& page : pages) {
        SCOPED_TRACE(page.file);
        const Picture picture = load(data() / "Tutorial" / page.file);
        ASSERT_EQ(picture.width, 300);
        ASSERT_EQ(picture.height, 450);
        int clear = 0;
        for (const SDL_Colour& p : picture.pixels) clear += p.a == 0;
        EXPECT_GT(clear, 300 * 450 / 2) << "most of the board must show through";
        for (const Rect& area : page.explained) {
            int covered = 0;
            for (int y = area.y; y < area.y + area.h; ++y) {
                for (int x = area.x; x < area.x + area.w; ++x) covered += picture.at(x, y).a != 0;
            }
            EXPECT_EQ(covered, 0) << "pixels over the area at (" << area.x << ", " << area.y << ")";
        }
    }
}

// WCAG's relative luminance of a colour.
double luminance(const SDL_Colour& colour) {
    const auto linear = [](Uint8 channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrast(const SDL_Colour& a, const SDL_Colour& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The stack's place numbers and the registers' labels stand out from their
// empty place at 3:1 at least: the brightest pixel of the mark against the
// place's own fill beside it.
TEST_P(Artwork, PlaceNumbersAndRegisterLabelsStandOutFromTheirPlaces) {
    const struct {
        const char* file;
        int places;
        int step;    // from one place's top to the next one's
        Rect first;  // the first place, inside the case's picture
    } cases[] = {
        {"StackCase.png", 16, 25, {5, 5, 60, 20}},
        {"RegisterCase.png", 3, 45, {5, 5, 120, 40}},
    };
    for (const auto& area : cases) {
        SCOPED_TRACE(area.file);
        const Picture picture = load(data() / area.file);
        ASSERT_GT(picture.width, 0) << "not a readable PNG";
        for (int place = 0; place < area.places; ++place) {
            SCOPED_TRACE("place " + std::to_string(place));
            const int top = area.first.y + place * area.step;
            // Inside the place's rounded rim.
            const SDL_Colour& fill = picture.at(area.first.x + 4, top + area.first.h / 2);
            double best = 1.0;
            for (int y = top + 2; y < top + area.first.h - 2; ++y) {
                for (int x = area.first.x + 2; x < area.first.x + area.first.w - 2; ++x)
                    best = std::max(best, contrast(picture.at(x, y), fill));
            }
            EXPECT_GE(best, 3.0);
        }
    }
}

// Launchers show the icon on any background: rounded, see-through corners
// around an opaque body, at every size the install puts in the icon theme.
// The web page's app icons too, at the sizes of its manifest.
TEST_P(Artwork, IconsHaveEverySizeWithClearCornersAndAnOpaqueBody) {
    const std::pair<int, fs::path> icons[] = {
        {32, "tavrel_32.png"},       {48, "tavrel_48.png"},   {64, "tavrel_64.png"},
        {128, "tavrel_128.png"},     {256, "tavrel_256.png"}, {192, "web/tavrel_192.png"},
        {512, "web/tavrel_512.png"},
    };
    for (const auto& [size, name] : icons) {
        SCOPED_TRACE(name.string());
        const Picture picture = load(data() / "icons" / name);
        ASSERT_EQ(picture.width, size);
        ASSERT_EQ(picture.height, size);
        const int last = size - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(picture.at(x, y).a, 0) << "corner (" << x << ", " << y << ")";
        }
        int opaque = 0;
        for (int y = size / 8; y < size - size / 8; ++y) {
            for (int x = size / 8; x < size - size / 8; ++x) opaque += picture.at(x, y).a == 255;
        }
        const int inner = size - 2 * (size / 8);
        EXPECT_EQ(opaque, inner * inner) << "holes in the icon's body";
    }
}

// A launcher cuts its own shape out of the maskable icon: opaque to the edges,
// with the case's rim (unlike the background) inside the circle of 80%
// of the side that every shape keeps, and the tiles within it.
TEST_P(Artwork, MaskableIconFillsItsSquareAndKeepsTheCaseInsideTheSafeCircle) {
    const Picture picture = load(data() / "icons" / "web" / "tavrel_maskable.png");
    ASSERT_EQ(picture.width, 512);
    ASSERT_EQ(picture.height, 512);
    int seeThrough = 0;
    for (const SDL_Colour& pixel : picture.pixels) seeThrough += pixel.a != 255;
    EXPECT_EQ(seeThrough, 0);
    const double centre = 255.5;
    const double safeRadius = 0.4 * 512;
    // The background is a gradient from top to bottom: each row's own left
    // edge is its colour there.
    const auto differsFromBackground = [&](int x, int y) {
        const SDL_Colour& pixel = picture.at(x, y);
        const SDL_Colour& edge = picture.at(0, y);
        return std::abs(pixel.r - edge.r) + std::abs(pixel.g - edge.g) +
                   std::abs(pixel.b - edge.b) >
               24;
    };
    int drawnOutside = 0;
    int drawnInside = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (!differsFromBackground(x, y)) continue;
            const bool inside = std::hypot(x - centre, y - centre) <= safeRadius;
            (inside ? drawnInside : drawnOutside) += 1;
        }
    }
    EXPECT_EQ(drawnOutside, 0) << "picture outside the circle a launcher keeps";
    EXPECT_GT(drawnInside, 512 * 512 / 8) << "too little of the icon inside it";
}

INSTANTIATE_TEST_SUITE_P(PaintedAndCommitted, Artwork, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Painted" : "Committed";
                         });

}  // namespace
