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

// No picture of the game comes near this; a larger file (a wrong symlink, a
// device) is refused before it is read.
inline constexpr std::size_t pictureFileLimit = std::size_t{16} << 20;

struct PictureFile {
    std::string bytes;  // the whole PNG file
    int width = 0;      // from its header
    int height = 0;
    // Why it is no usable picture ("not a regular file", "damaged image data
    // (...)"); empty while it is one.
    std::string failure;
    bool pixelsChecked = false;  // every row decoded (or failed to)
};

// The file read and its structure checked: the signature, a sane header
// first, every chunk whole with the right checksum, image data, the end.
// No pixel is decoded.
PictureFile readPictureFile(const std::string& path);

// Decodes every row of a file that readPictureFile passed, keeping none, and
// records the verdict: any libpng error or warning on the way is damage.
void checkPixels(PictureFile& file);

// The pixels of a file that checkPixels passed, as 32-bit ARGB; null with the
// reason when they cannot be had after all (no memory).
SurfacePtr decodePixels(const PictureFile& file, std::string* failure);

}  // namespace platform
