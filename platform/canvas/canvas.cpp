// Software drawing onto an RGB565 surface with SDL's blitter; no GPU path.
#include "platform/canvas/canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr std::size_t textCacheLimit = 256;

const char* const fontCandidates[] = {
    "data/fonts/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
};

SDL_Color toSdlColour(unsigned colour) {
    return SDL_Color{static_cast<Uint8>((colour >> 16) & 0xFF),
                     static_cast<Uint8>((colour >> 8) & 0xFF), static_cast<Uint8>(colour & 0xFF),
                     0xFF};
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A PNG whose chunks are all there, from a sane IHDR to IEND, and its size.
// Missing, truncated and foreign files fail here, at load time; only damage
// inside the compressed data is left for the decoder to find.
bool wholePng(const std::vector<unsigned char>& bytes, int* width, int* height) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::uint32_t largestSide = 1u << 14;
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return false;
    bool sawImageData = false;
    for (std::size_t at = 8; bytes.size() - at >= 12;) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12) return false;
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const unsigned char* data = &bytes[at + 8];
        if (at == 8) {
            if (type != "IHDR" || length != 13) return false;
            const std::uint32_t w = bigEndian32(data);
            const std::uint32_t h = bigEndian32(data + 4);
            if (w == 0 || h == 0 || w > largestSide || h > largestSide) return false;
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
        }
        if (type == "IDAT") sawImageData = true;
        if (type == "IEND") return sawImageData;
        at += 12 + std::size_t{length};
    }
    return false;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string findMonospaceFont() {
    for (const char* candidate : fontCandidates) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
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
    canvas->font_.reset(TTF_OpenFont(fontPath.c_str(), fontPointSize));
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

std::shared_ptr<SDL_Surface> Canvas::decode(const std::string& path) const {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return nullptr;
    return std::shared_ptr<SDL_Surface>(converted, SurfaceDeleter{});
}

std::shared_ptr<SDL_Surface> Canvas::decode(const std::vector<unsigned char>& encoded) {
    SurfacePtr loaded(
        IMG_Load_RW(SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size())), 1));
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return nullptr;
    return std::shared_ptr<SDL_Surface>(converted, SurfaceDeleter{});
}

int Canvas::loadPicture(const std::string& path) {
    std::vector<unsigned char> encoded;
    if (!readWholeFile(path, &encoded)) return -1;
    Picture picture{nullptr, {}, SDL_Rect{0, 0, 0, 0}, path};
    if (wholePng(encoded, &picture.area.w, &picture.area.h)) {
        picture.encoded = std::move(encoded);
    } else {
        // Not a PNG: whatever else SDL_image reads is decoded at once.
        picture.source = decode(encoded);
        if (!picture.source) return -1;
        picture.area = SDL_Rect{0, 0, picture.source->w, picture.source->h};
    }
    const int handle = nextHandle_++;
    pictures_[handle] = std::move(picture);
    return handle;
}

int Canvas::loadDividedPicture(const std::string& path, int cellCount, int cellsAcross,
                               int cellsDown, int cellWidth, int cellHeight, int* handles) {
    if (cellCount <= 0 || cellsAcross <= 0 || cellsDown <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        cellCount > cellsAcross * cellsDown || handles == nullptr) {
        return -1;
    }
    std::shared_ptr<SDL_Surface> source = decode(path);
    if (!source) return -1;
    const int rowsUsed = (cellCount + cellsAcross - 1) / cellsAcross;
    const int columnsUsed = cellCount < cellsAcross ? cellCount : cellsAcross;
    if (source->w < columnsUsed * cellWidth || source->h < rowsUsed * cellHeight) return -1;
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
