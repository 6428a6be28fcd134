// The 16-bit drawing surface both back ends draw on, with the pictures and the
// font it draws from. Keeps what was drawn until the next clear.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas/early_pictures.hpp"
#include "platform/canvas/picture_file.hpp"

namespace platform {

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

class Canvas {
public:
    static constexpr int fontPointSize = 14;

    // nullptr, with the reason in *error, when SDL_image, SDL_ttf or the font
    // cannot be started.
    static std::unique_ptr<Canvas> create(int width, int height, std::string* error);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Loads take the files these hold instead of reading them again.
    void useEarlyPictures(std::unique_ptr<EarlyPictures> early) { early_ = std::move(early); }

    void clear();
    // A handle (1 or more), or -1 when the file is not a regular file of at
    // most 16 MiB holding a sound PNG (every chunk's checksum right, every row
    // decoding without a libpng error or warning) of at most four times the
    // canvas in each direction. Only a picture smaller than the canvas keeps
    // its decoded pixels (see PictureBounds).
    int loadPicture(const std::string& path);
    // 0 and one handle per cell in reading order, or -1 (and no handle) when
    // the file fails the checks above (or, where the grid of cellsAcross by
    // cellsDown cells is larger than four windows, is larger than that grid) or
    // is smaller than the cells.
    int loadDividedPicture(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                           int cellWidth, int cellHeight, int* handles);
    // Why the last load that failed did so: "data/X.png: " and the reason.
    const std::string& lastFailure() const { return lastFailure_; }
    int deletePicture(int handle);
    // 0 with the size of what the handle draws (a cell of a divided picture),
    // -1 for a handle that holds no picture.
    int pictureSize(int handle, int* width, int* height) const;
    // -1 for a handle that holds no picture (0, -1, deleted or unknown).
    int drawPicture(int x, int y, int handle, bool transparent);
    int drawText(int x, int y, const std::string& text, unsigned colour);

    // What a handle shows: "data/X.png", "data/X.png#3", or the number itself
    // for a handle that holds no picture.
    std::string describePicture(int handle) const;
    // Writes what was drawn as a PNG file: false with the reason in *failure.
    bool savePng(const std::string& path, std::string* failure) const;

    SDL_Surface* surface() const { return canvas_.get(); }
    TTF_Font* font() const { return font_.get(); }

private:
    struct Picture {
        std::shared_ptr<SDL_Surface> source;  // null until a deferred PNG is decoded
        PictureFile encoded;                  // the checked file while its decoding is deferred
        SDL_Rect area;
        std::string description;
    };

    Canvas() = default;
    PictureBounds bounds() const { return PictureBounds::forCanvas(canvas_->w, canvas_->h); }
    // The file at path, checked to its last pixel and no larger than the
    // limits; nullopt, with lastFailure_ set, otherwise.
    std::optional<PictureFile> checkedPicture(const std::string& path, int widthLimit,
                                              int heightLimit);
    int fail(const std::string& path, const std::string& reason);
    SDL_Surface* renderedText(const std::string& text, unsigned colour);

    SurfacePtr canvas_;
    std::string fontFile_;  // the font's bytes, read by SDL_ttf while the font is open
    FontPtr font_;
    std::unique_ptr<EarlyPictures> early_;
    std::map<int, Picture> pictures_;
    int nextHandle_ = 1;
    std::string lastFailure_;
    std::unordered_map<std::string, SurfacePtr> textCache_;
    bool imageStarted_ = false;
    bool ttfStarted_ = false;
};

// The monospace font the game writes with: its own in data/fonts/ when there
// is anything by that name, else the system's; empty when none is installed.
std::string findMonospaceFont();

}  // namespace platform
