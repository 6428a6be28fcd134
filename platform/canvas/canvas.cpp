// Software drawing onto an RGB565 surface with SDL's blitter; no GPU path.
#include "platform/canvas/canvas.hpp"

#include <SDL_image.h>

#include <filesystem>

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
    return SDL_Color{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                     static_cast<Uint8>(colour & 0xFF), 0xFF};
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
    canvas->canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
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

int Canvas::loadPicture(const std::string& path) {
    std::shared_ptr<SDL_Surface> source = decode(path);
    if (!source) return -1;
    const int handle = nextHandle_++;
    pictures_[handle] = Picture{source, SDL_Rect{0, 0, source->w, source->h}, path};
    return handle;
}

int Canvas::loadDividedPicture(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                               int cellWidth, int cellHeight, int* handles) {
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
        const SDL_Rect area{(cell % cellsAcross) * cellWidth, (cell / cellsAcross) * cellHeight, cellWidth,
                            cellHeight};
        pictures_[handle] = Picture{source, area, path + "#" + std::to_string(cell)};
        handles[cell] = handle;
    }
    return 0;
}

int Canvas::deletePicture(int handle) { return pictures_.erase(handle) == 1 ? 0 : -1; }

int Canvas::drawPicture(int x, int y, int handle, bool transparent) {
    auto found = pictures_.find(handle);
    if (found == pictures_.end()) return -1;
    Picture& picture = found->second;
    SDL_SetSurfaceBlendMode(picture.source.get(), transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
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

bool Canvas::savePng(const std::string& path) const { return IMG_SavePNG(canvas_.get(), path.c_str()) == 0; }

}  // namespace platform
