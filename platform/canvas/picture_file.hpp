// Picture files as the canvas takes them: read through the one reader, every
// chunk of the PNG checked, then every row decoded by libpng, so that a file
// which fails anywhere fails when it is loaded, with the reason, and never
// half-way through a game.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// No picture or font of the game comes near this; a larger file (a wrong
// symlink, a device) is refused before it is read.
inline constexpr std::size_t gameFileLimit = std::size_t{16} << 20;

struct PictureFile {
    std::string bytes;  // the whole PNG file
    int width = 0;      // from its header
    int height = 0;
    std::size_t imageDataEnd = 0;  // where the last image data chunk ends in bytes
    // Why it is no usable picture ("not a regular file", "damaged image data
    // (...)"); empty while it is one.
    std::string failure;
    bool pixelsChecked = false;           // every row decoded (or failed to)
    std::shared_ptr<SDL_Surface> pixels;  // as decodePixels gives them, when kept
};

// What a canvas of a given size takes from picture files.
struct PictureBounds {
    // A whole picture (a case, a tutorial page) may be this many times the
    // canvas in each direction; the game only ever shows the part inside it.
    static constexpr int wholePictureCanvases = 4;

    int widthLimit = 0;  // of a whole picture
    int heightLimit = 0;
    // Pictures of fewer pixels than the canvas (the tiles and cases, drawn
    // from the first frame) stay decoded once checked; larger ones (the
    // tutorial's pages, which a player may never open) are decoded again
    // when first drawn, and cost no memory until then.
    long long keptArea = 0;

    static PictureBounds forCanvas(int width, int height) {
        return {wholePictureCanvases * width, wholePictureCanvases * height,
                static_cast<long long>(width) * height};
    }
    bool keepsPixels(const PictureFile& file) const {
        return static_cast<long long>(file.width) * file.height < keptArea;
    }
};

// The file read and its structure checked: the signature, a sane header
// first, every chunk whole with the right checksum, image data, the end.
// No pixel is decoded.
PictureFile readPictureFile(const std::string& path);

// Decodes every row of a file that readPictureFile passed, keeping them in
// file.pixels when asked to, and records the verdict: any libpng error or
// warning on the way is damage. Does nothing to a file checked before.
void checkPixels(PictureFile& file, bool keep);

// The pixels of a file that checkPixels passed, as 32-bit ARGB; null with the
// reason when they cannot be had after all (no memory).
SurfacePtr decodePixels(const PictureFile& file, std::string* failure);

}  // namespace platform
