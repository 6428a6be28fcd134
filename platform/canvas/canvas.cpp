// Software drawing onto an RGB565 surface with SDL's blitter; no GPU path.
#include "platform/canvas/canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/files/read_file.hpp"
#include "platform/files/write_file.hpp"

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
    if (!files::readRegularFile(fontPath, gameFileLimit, &canvas->fontFile_, &reason)) {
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

int Canvas::fail(const std::string& path, const std::string& reason) {
    lastFailure_ = path + ": " + reason;
    return -1;
}

std::optional<PictureFile> Canvas::checkedPicture(const std::string& path, int widthLimit,
                                                  int heightLimit) {
    std::optional<PictureFile> file = early_ ? early_->take(path) : std::nullopt;
    if (!file) file = readPictureFile(path);
    if (!file->failure.empty()) return fail(path, file->failure), std::nullopt;
    if (file->width > widthLimit || file->height > heightLimit) {
        fail(path, std::to_string(file->width) + "x" + std::to_string(file->height) +
                       " pixels, more than the " + std::to_string(widthLimit) + "x" +
                       std::to_string(heightLimit) + " allowed");
        return std::nullopt;
    }
    checkPixels(*file, bounds().keepsPixels(*file));
    if (!file->failure.empty()) return fail(path, file->failure), std::nullopt;
    return file;
}

int Canvas::loadPicture(const std::string& path) {
    std::optional<PictureFile> file =
        checkedPicture(path, bounds().widthLimit, bounds().heightLimit);
    if (!file) return -1;
    const int handle = nextHandle_++;
    const SDL_Rect area{0, 0, file->width, file->height};
    std::shared_ptr<SDL_Surface> pixels = std::move(file->pixels);
    // Kept pixels need the file no more; the others are decoded from it when drawn.
    if (pixels) file->bytes = {};
    pictures_[handle] = Picture{std::move(pixels), std::move(*file), area, path};
    return handle;
}

int Canvas::loadDividedPicture(const std::string& path, int cellCount, int cellsAcross,
                               int cellsDown, int cellWidth, int cellHeight, int* handles) {
    if (cellCount <= 0 || cellsAcross <= 0 || cellsDown <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        cellCount > static_cast<long long>(cellsAcross) * cellsDown || handles == nullptr) {
        return fail(path, "no way to cut " + std::to_string(cellCount) + " cells of " +
                              std::to_string(cellWidth) + "x" + std::to_string(cellHeight) +
                              " from a grid of " + std::to_string(cellsAcross) + "x" +
                              std::to_string(cellsDown));
    }
    // A tile picture may hold more than the cells cut from it (a stream picture
    // of twelve cells gives its top four), so it may be as large as a whole
    // picture, or as its grid where that is larger; never without bound.
    const long long gridWidth = static_cast<long long>(cellsAcross) * cellWidth;
    const long long gridHeight = static_cast<long long>(cellsDown) * cellHeight;
    const long long wholeWidth = bounds().widthLimit;
    const long long wholeHeight = bounds().heightLimit;
    const int widthLimit =
        static_cast<int>(std::min<long long>(std::max(gridWidth, wholeWidth), INT32_MAX));
    const int heightLimit =
        static_cast<int>(std::min<long long>(std::max(gridHeight, wholeHeight), INT32_MAX));
    const long long rowsUsed = (cellCount + cellsAcross - 1) / cellsAcross;
    const long long columnsUsed = cellCount < cellsAcross ? cellCount : cellsAcross;
    std::optional<PictureFile> file = checkedPicture(path, widthLimit, heightLimit);
    if (!file) return -1;
    if (file->width < columnsUsed * cellWidth || file->height < rowsUsed * cellHeight) {
        return fail(path, std::to_string(file->width) + "x" + std::to_string(file->height) +
                              " pixels, needs " + std::to_string(columnsUsed * cellWidth) + "x" +
                              std::to_string(rowsUsed * cellHeight));
    }
    // Cut at once: the board draws every cell from the first frame.
    std::string failure;
    std::shared_ptr<SDL_Surface> source = file->pixels;
    if (!source) source = decodePixels(*file, &failure);
    if (!source) return fail(path, failure);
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

int Canvas::pictureSize(int handle, int* width, int* height) const {
    auto found = pictures_.find(handle);
    if (found == pictures_.end() || width == nullptr || height == nullptr) return -1;
    *width = found->second.area.w;
    *height = found->second.area.h;
    return 0;
}

int Canvas::drawPicture(int x, int y, int handle, bool transparent) {
    auto found = pictures_.find(handle);
    if (found == pictures_.end()) return -1;
    Picture& picture = found->second;
    if (!picture.source) {
        // Checked at load, so only a lack of memory can fail here.
        std::string ignoredReason;
        picture.source = decodePixels(picture.encoded, &ignoredReason);
        if (!picture.source) return -1;
        picture.encoded = {};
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

bool Canvas::savePng(const std::string& path, std::string* failure) const {
    // Encoded in memory first, then written through the one output door, so
    // a FIFO, a device or a full disk fails with its reason like any file.
    std::string encoded;
    SDL_RWops* into = SDL_AllocRW();
    if (into == nullptr) return *failure = SDL_GetError(), false;
    into->type = SDL_RWOPS_UNKNOWN;
    into->hidden.unknown.data1 = &encoded;
    into->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    into->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    into->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    into->write = [](SDL_RWops* self, const void* bytes, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(bytes), size * count);
        return count;
    };
    into->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    if (IMG_SavePNG_RW(canvas_.get(), into, 1) != 0) return *failure = IMG_GetError(), false;
    files::OutputFile file;
    return file.open(path, files::OutputFile::Mode::replace, failure) &&
           file.write(encoded, failure);
}

}  // namespace platform
