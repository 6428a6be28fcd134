// Game folders, stand-in pictures and in-process demo runs for tests.
#include "tests/support/demo_support.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "game/tavrel.hpp"
#include "lib/demo/demo_runner.hpp"
#include "tests/support/module_state.hpp"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

struct PictureFixture {
    const char* path;
    int width;
    int height;
    int cellHeight;
};

// Sizes the game cuts: one column of cells per area, cases with a 5 pixel margin.
constexpr PictureFixture boardPictures[] = {
    {"data/StackImage.png", 60, 240, 20},     {"data/StackCase.png", 70, 405, 0},
    {"data/RegisterImage.png", 120, 480, 40}, {"data/RegisterCase.png", 130, 140, 0},
    {"data/StreamImage.png", 20, 80, 20},     {"data/StreamCase.png", 255, 30, 0},
};

// Eleven pages, each written by writeFixturePictures at 300 by 450 pixels with the default band
// height of 0, so each page is a single colour.
constexpr const char* tutorialPages[] = {
    "data/Tutorial/Tutor_Reg1.png",   "data/Tutorial/Tutor_Reg2.png",
    "data/Tutorial/Tutor_Stk1.png",   "data/Tutorial/Tutor_Stk2.png",
    "data/Tutorial/Tutor_Strm1.png",  "data/Tutorial/Tutor_Strm2.png",
    "data/Tutorial/Tutor_Strm3.png",  "data/Tutorial/Tutor_Score1.png",
    "data/Tutorial/Tutor_Score2.png", "data/Tutorial/Tutor_Seed1.png",
    "data/Tutorial/Tutor_Seed2.png",
};

// Only read from: copyRepositoryFiles copies out of it and missingGameFiles checks it, and nothing
// in this file writes under it.
const fs::path repositoryRoot = TAVREL_SOURCE_DIR;

// Lets unique_ptr free the surface on every way out of writePicture, including the throws that
// follow its creation.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Each picture gets its own run of colours, so two pictures never look alike.
Uint32 bandColour(const SDL_PixelFormat* format, std::size_t seed, int band) {
    // seed * 7 is computed in size_t and cut to unsigned, and the products below may wrap, which
    // is harmless because each channel is 40 plus a remainder of 200 and so lies in 40..239; for k
    // = 1 the colour is (93, 137, 191).
    const unsigned k = static_cast<unsigned>(seed * 7 + static_cast<unsigned>(band));
    return SDL_MapRGBA(format, static_cast<Uint8>(40 + k * 53 % 200),
                       static_cast<Uint8>(40 + k * 97 % 200),
                       static_cast<Uint8>(40 + k * 151 % 200), 0xFF);
}

}  // namespace

// create_directories throws filesystem_error when a folder cannot be made, so a GameFolder that
// exists always has data/Tutorial and config.
GameFolder::GameFolder() {
    fs::create_directories(path() / "data" / "Tutorial");
    fs::create_directories(path() / "config");
    // Windows has no system font to fall back on: the game ships its own in
    // data/fonts/, and so does a game folder of the Windows build's tests.
    if (const std::string_view font = TAVREL_TEST_FONT; !font.empty()) {
        fs::create_directories(path() / "data" / "fonts");
        // copy_file without options throws if the target exists, which cannot happen here because
        // TempFolder made the folder new.
        fs::copy_file(font, path() / "data" / "fonts" / "DejaVuSansMono.ttf");
    }
}

void GameFolder::copyRepositoryFiles() const {
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(repositoryRoot / "data", path() / "data", options);
    fs::copy(repositoryRoot / "config", path() / "config", options);
}

// Six board pictures with their band heights, then the tutorial pages; every one goes through the
// cache in writePicture.
void GameFolder::writeFixturePictures() const {
    for (const PictureFixture& picture : boardPictures) {
        writePicture(picture.path, picture.width, picture.height, picture.cellHeight);
    }
    for (const char* page : tutorialPages) writePicture(page, 300, 450);
}

// Encoding a picture takes far longer than writing its bytes, and tables of
// cases make a folder for every row: each picture is encoded once a process
// and its bytes are written into every folder that asks for it. The cache
// holds bytes only, so no folder sees another's changes.
void GameFolder::writePicture(const std::string& relativePath, int width, int height,
                              int cellHeight) const {
    using Key = std::tuple<std::string, int, int, int>;
    // Function statics, shared by every GameFolder in the process; the lock is held through
    // encoding, so two threads asking for the same key never both encode it.
    static std::mutex guard;
    static std::map<Key, std::string> encoded;
    // The band height is keyed as passed, so 0 and an explicit height equal to the picture's
    // height are separate entries even though they draw alike.
    const Key key{relativePath, width, height, cellHeight};
    std::lock_guard<std::mutex> lock(guard);
    // On a hit the cached bytes are written through writeFile, which truncates, so this folder
    // ends up with exactly the first encoding's bytes.
    if (const auto known = encoded.find(key); known != encoded.end()) {
        writeFile(relativePath, known->second);
        return;
    }
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    // For example, 60 by 240 with cellHeight 20 gives twelve bands, indices 0 to 11; with
    // cellHeight 0 the single band is the full height.
    const int band = cellHeight > 0 ? cellHeight : height;
    // Colours depend only on the path, so the same name at another size gets the same colour
    // sequence; its bytes still differ because the pixels differ.
    const std::size_t seed = std::hash<std::string>{}(relativePath);
    // A last band that runs past the bottom is clipped by SDL_FillRect to the surface.
    for (int top = 0, index = 0; top < height; top += band, ++index) {
        SDL_Rect area{0, top, width, band};
        SDL_FillRect(surface.get(), &area, bandColour(surface->format, seed, index));
    }
    // The PNG is saved to its real place first and then read back, so the cache stores exactly
    // what landed on disk.
    const fs::path target = path() / relativePath;
    fs::create_directories(target.parent_path());
    if (IMG_SavePNG(surface.get(), target.string().c_str()) != 0) {
        throw std::runtime_error("cannot write " + target.string() + ": " + IMG_GetError());
    }
    std::string bytes = slurp(target);
    // slurp gives an empty string when the file cannot be read; caching that would hand empty
    // files to every later folder.
    if (bytes.empty()) throw std::runtime_error("cannot read back " + target.string());
    // An entry is added only after a successful save and read; a throw above leaves no entry, so
    // the next call encodes again.
    encoded.emplace(key, std::move(bytes));
}

void GameFolder::writeKeymap(std::string_view text) const { writeFile("config/keymap.txt", text); }

// TempFolder::write creates parent folders, truncates, writes bytes untranslated and throws when
// the write fails.
void GameFolder::writeFile(const std::string& relativePath, std::string_view bytes) const {
    folder_.write(relativePath, bytes);
}

// fs::remove returns false rather than throwing when the file is already absent.
void GameFolder::removeFile(const std::string& relativePath) const {
    fs::remove(path() / relativePath);
}

bool GameFolder::exists(const std::string& relativePath) const {
    return fs::exists(path() / relativePath);
}

// Checks the source tree, not any game folder; is_regular_file makes a folder or a broken path
// count as missing.
std::vector<std::string> missingGameFiles() {
    std::vector<std::string> missing;
    const auto check = [&](const std::string& path) {
        if (!fs::is_regular_file(repositoryRoot / path)) missing.push_back(path);
    };
    check("config/keymap.txt");
    for (const std::string& picture : Tavrel::pictureFiles()) check(picture);
    return missing;
}

// script.txt is overwritten on each call, and scriptPath is relative, which works because runDemo
// runs inside runInFolder with the folder as the working directory.
DemoResult runDemoScript(const GameFolder& folder, std::string_view script,
                         const DemoRunOptions& options) {
    folder.writeFile("script.txt", script);
    DemoResult result;
    demo::DemoOptions demoOptions;
    demoOptions.scriptPath = "script.txt";
    demoOptions.tracePath = options.tracePath;
    demoOptions.timedemo = options.timedemo;
    // Captures result by reference, so trace lines are kept in the order they are emitted; result
    // outlives the run.
    demoOptions.traceSink = [&result](const std::string& line) { result.trace.push_back(line); };
    demoOptions.entry = options.entry;

    std::ostringstream out;
    std::ostringstream err;
    // If runDemo throws, status stays -1 and the exception leaves this function, while
    // WorkingFolder still restores the directory.
    runInFolder(folder, [&] { result.status = demo::runDemo(demoOptions, out, err); });
    result.out = out.str();
    result.err = err.str();
    return result;
}

// WorkingFolder's destructor puts the previous directory back even when body throws.
void runInFolder(const GameFolder& folder, const std::function<void()>& body) {
    WorkingFolder inFolder(folder.path());
    // Reset after the directory change and before body, so no state left by an earlier test on
    // this thread reaches the run.
    resetModuleState();
    body();
}

// For the trace {A, ClearDrawScreen x, B, ClearDrawScreen y} the result is {{ClearDrawScreen x,
// B}, {ClearDrawScreen y}}, and A is dropped; an empty trace gives no frames.
std::vector<std::vector<std::string>> framesOf(const std::vector<std::string>& trace) {
    std::vector<std::vector<std::string>> frames;
    for (const std::string& line : trace) {
        if (line.starts_with("ClearDrawScreen")) frames.emplace_back();
        if (!frames.empty()) frames.back().push_back(line);
    }
    return frames;
}

// An empty prefix matches every line, so it counts them all.
int countLines(const std::vector<std::string>& lines, std::string_view prefix) {
    int count = 0;
    for (const std::string& line : lines) count += line.starts_with(prefix) ? 1 : 0;
    return count;
}

}  // namespace testsupport
