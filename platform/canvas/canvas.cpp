// Software drawing onto an RGB565 surface with SDL's blitter; no GPU path.
#include "platform/canvas/canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/files/read_file.hpp"

namespace platform {

namespace {

constexpr std::size_t textCacheLimit = 256;

const char* const fontCandidates[] = {
    "data/fonts/DejaVuSansMono.ttf",
#ifndef _WIN32
    // Windows has none of these (wine would still find them, and so hide a
    // font missing from the game's own data).
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
#endif
};

SDL_Color toSdlColour(unsigned colour) {
    return SDL_Color{static_cast<Uint8>((colour >> 16) & 0xFF),
                     static_cast<Uint8>((colour >> 8) & 0xFF), static_cast<Uint8>(colour & 0xFF),
                     0xFF};
}

// No picture or font of the game comes near this; a larger file (a wrong
// symlink, a device) is refused before it is read.
constexpr std::size_t fileLimit = std::size_t{16} << 20;
// A whole picture (a case, a tutorial page) may be this many times the window
// in each direction; the game only ever shows the part inside the window.
constexpr int wholePictureWindows = 4;

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A PNG whose chunks are all there, from a sane IHDR to IEND, each with the
// right checksum, and its size from the header. Missing, truncated, foreign
// and damaged files fail here, at load time, without decoding a pixel.
bool soundPng(const std::string& file, int* width, int* height) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const std::size_t size = file.size();
    if (size < 8 || !std::equal(signature, signature + 8, bytes)) return false;
    bool sawImageData = false;
    for (std::size_t at = 8; size - at >= 12;) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        if (length > size - at - 12) return false;
        const unsigned char* type = &bytes[at + 4];
        const unsigned char* data = &bytes[at + 8];
        // The checksum covers the chunk's type and data.
        if (SDL_crc32(0, type, 4 + std::size_t{length}) != bigEndian32(data + length)) return false;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (at == 8) {
            if (name != "IHDR" || length != 13) return false;
            const std::uint32_t w = bigEndian32(data);
            const std::uint32_t h = bigEndian32(data + 4);
            if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
        }
        if (name == "IDAT") sawImageData = true;
        if (name == "IEND") return sawImageData;
        at += 12 + std::size_t{length};
    }
    return false;
}

// The picture file's bytes when it is a sound PNG no larger than the limits
// (in pixels), with its size; false for anything else.
bool readPng(const std::string& path, int widthLimit, int heightLimit, std::string* bytes,
             int* width, int* height) {
    std::string ignoredReason;
    return files::readRegularFile(path, fileLimit, bytes, &ignoredReason) &&
           soundPng(*bytes, width, height) && *width <= widthLimit && *height <= heightLimit;
}

}  // namespace

std::string findMonospaceFont() {
    for (const char* candidate : fontCandidates) {
        std::error_code ignored;
        // Anything by the name of the game's own font (a FIFO, a folder, a
        // dangling link) is meant as the font: reading it then says what is
        // wrong with it, instead of the system's font standing in unsaid.
        const bool ours = std::filesystem::path(candidate).is_relative();
        if (ours ? std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))
                 : std::filesystem::is_regular_file(candidate, ignored))
            return candidate;
    }
    return {};
}

std::unique_ptr<Canvas> Canvas::create(int width, int height, std::string* error) {
    std::unique_ptr<Canvas> canvas(new Canvas());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        *error = std::string("cannot start PNG decoding: ") + IMG_GetError();
        return nullptr;
    }
    canvas->imageStarted_ = true;
    if (TTF_Init() != 0) {
        *error = std::string("cannot start font rendering: ") + TTF_GetError();
        return nullptr;
    }
    canvas->ttfStarted_ = true;
    const std::string fontPath = findMonospaceFont();
    if (fontPath.empty()) {
        *error = "no monospace font found (install fonts-dejavu-core)";
        return nullptr;
    }
    // Read like every other file of the game; SDL_ttf reads from the bytes,
    // which the canvas keeps for as long as the font is open.
    std::string reason;
    if (!files::readRegularFile(fontPath, fileLimit, &canvas->fontFile_, &reason)) {
        *error = "cannot load font " + fontPath + ": " + reason;
        return nullptr;
    }
    canvas->font_.reset(TTF_OpenFontRW(
        SDL_RWFromConstMem(canvas->fontFile_.data(), static_cast<int>(canvas->fontFile_.size())), 1,
        fontPointSize));
    if (!canvas->font_) {
        *error = "cannot load font " + fontPath + ": " + TTF_GetError();
        return nullptr;
    }
    canvas->canvas_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
    if (!canvas->canvas_) {
        *error = std::string("cannot create the drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    canvas->clear();
    return canvas;
}

Canvas::~Canvas() {
    // Every SDL_ttf and SDL_image object must go before the libraries stop.
    textCache_.clear();
    pictures_.clear();
    font_.reset();
    canvas_.reset();
    if (ttfStarted_) TTF_Quit();
    if (imageStarted_) IMG_Quit();
}

void Canvas::clear() { SDL_FillRect(canvas_.get(), nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0)); }

std::shared_ptr<SDL_Surface> Canvas::decode(const std::string& encoded) {
    SurfacePtr loaded(
        IMG_Load_RW(SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size())), 1));
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return nullptr;
    return std::shared_ptr<SDL_Surface>(converted, SurfaceDeleter{});
}

int Canvas::loadPicture(const std::string& path) {
    Picture picture{nullptr, {}, SDL_Rect{0, 0, 0, 0}, path};
    if (!readPng(path, wholePictureWindows * canvas_->w, wholePictureWindows * canvas_->h,
                 &picture.encoded, &picture.area.w, &picture.area.h)) {
        return -1;
    }
    const int handle = nextHandle_++;
    pictures_[handle] = std::move(picture);
    return handle;
}

int Canvas::loadDividedPicture(const std::string& path, int cellCount, int cellsAcross,
                               int cellsDown, int cellWidth, int cellHeight, int* handles) {
    if (cellCount <= 0 || cellsAcross <= 0 || cellsDown <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        cellCount > static_cast<long long>(cellsAcross) * cellsDown || handles == nullptr) {
        return -1;
    }
    // A tile picture may hold more than the cells cut from it (a stream picture
    // of twelve cells gives its top four), so it may be as large as a whole
    // picture, or as its grid where that is larger; never without bound.
    const long long gridWidth = static_cast<long long>(cellsAcross) * cellWidth;
    const long long gridHeight = static_cast<long long>(cellsDown) * cellHeight;
    const long long wholeWidth = static_cast<long long>(wholePictureWindows) * canvas_->w;
    const long long wholeHeight = static_cast<long long>(wholePictureWindows) * canvas_->h;
    const int widthLimit =
        static_cast<int>(std::min<long long>(std::max(gridWidth, wholeWidth), INT32_MAX));
    const int heightLimit =
        static_cast<int>(std::min<long long>(std::max(gridHeight, wholeHeight), INT32_MAX));
    std::string encoded;
    int width = 0, height = 0;
    if (!readPng(path, widthLimit, heightLimit, &encoded, &width, &height)) return -1;
    const long long rowsUsed = (cellCount + cellsAcross - 1) / cellsAcross;
    const long long columnsUsed = cellCount < cellsAcross ? cellCount : cellsAcross;
    if (width < columnsUsed * cellWidth || height < rowsUsed * cellHeight) return -1;
    // Cut at once: the board draws every cell from the first frame.
    std::shared_ptr<SDL_Surface> source = decode(encoded);
    if (!source) return -1;
    for (int cell = 0; cell < cellCount; ++cell) {
        const int handle = nextHandle_++;
        const SDL_Rect area{(cell % cellsAcross) * cellWidth, (cell / cellsAcross) * cellHeight,
                            cellWidth, cellHeight};
        pictures_[handle] = Picture{source, {}, area, path + "#" + std::to_string(cell)};
        handles[cell] = handle;
    }
    return 0;
}

int Canvas::deletePicture(int handle) { return pictures_.erase(handle) == 1 ? 0 : -1; }

int Canvas::drawPicture(int x, int y, int handle, bool transparent) {
    auto found = pictures_.find(handle);
    if (found == pictures_.end()) return -1;
    Picture& picture = found->second;
    if (!picture.source) {
        if (picture.encoded.empty()) return -1;  // found damaged inside at an earlier draw
        picture.source = decode(picture.encoded);
        picture.encoded = {};
        if (!picture.source) return -1;
    }
    SDL_SetSurfaceBlendMode(picture.source.get(),
                            transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect source = picture.area;
    SDL_Rect target{x, y, source.w, source.h};
    return SDL_BlitSurface(picture.source.get(), &source, canvas_.get(), &target) == 0 ? 0 : -1;
}

SDL_Surface* Canvas::renderedText(const std::string& text, unsigned colour) {
    std::string key = std::to_string(colour & 0xFFFFFFu) + ":" + text;
    auto cached = textCache_.find(key);
    if (cached != textCache_.end()) return cached->second.get();
    SurfacePtr rendered(TTF_RenderUTF8_Blended(font_.get(), text.c_str(), toSdlColour(colour)));
    if (!rendered) return nullptr;
    if (textCache_.size() >= textCacheLimit) textCache_.clear();
    return textCache_.emplace(std::move(key), std::move(rendered)).first->second.get();
}

int Canvas::drawText(int x, int y, const std::string& text, unsigned colour) {
    if (text.empty()) return 0;
    SDL_Surface* rendered = renderedText(text, colour);
    if (rendered == nullptr) return -1;
    SDL_Rect target{x, y, rendered->w, rendered->h};
    return SDL_BlitSurface(rendered, nullptr, canvas_.get(), &target) == 0 ? 0 : -1;
}

std::string Canvas::describePicture(int handle) const {
    auto found = pictures_.find(handle);
    if (found == pictures_.end()) return std::to_string(handle);
    return found->second.description;
}

bool Canvas::savePng(const std::string& path) const {
    return IMG_SavePNG(canvas_.get(), path.c_str()) == 0;
}

}  // namespace platform
