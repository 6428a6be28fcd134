// PNG files checked chunk by chunk, then decoded row by row with libpng
// directly: SDL_image passes over libpng's warnings, and a file with right
// checksums but damaged compressed data only shows itself through them.
#include "platform/canvas/picture_file.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/files/read_file.hpp"

namespace platform {

namespace {

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Why the file is no sound PNG, or empty; the size from its header in
// *width and *height, where its last image data chunk ends in *imageDataEnd.
// Nothing is decoded.
std::string structureProblem(const std::string& file, int* width, int* height,
                             std::size_t* imageDataEnd) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const std::size_t size = file.size();
    if (size < 8 || !std::equal(signature, signature + 8, bytes)) return "not a PNG file";
    bool sawImageData = false;
    for (std::size_t at = 8;;) {
        if (size - at < 12) return "cut short: no end chunk";
        const std::uint32_t length = bigEndian32(&bytes[at]);
        const unsigned char* type = &bytes[at + 4];
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (length > size - at - 12) return "cut short inside chunk " + files::quotedShort(name);
        const unsigned char* data = &bytes[at + 8];
        // The checksum covers the chunk's type and data.
        if (crc32_z(0, type, 4 + std::size_t{length}) != bigEndian32(data + length))
            return "damaged: the checksum of chunk " + files::quotedShort(name) + " is wrong";
        if (at == 8) {
            if (name != "IHDR" || length != 13) return "no PNG header first";
            const std::uint32_t w = bigEndian32(data);
            const std::uint32_t h = bigEndian32(data + 4);
            if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
                return "a header of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
        }
        if (name == "IDAT") {
            sawImageData = true;
            *imageDataEnd = at + 12 + std::size_t{length};
        }
        if (name == "IEND") return sawImageData ? "" : "no image data";
        at += 12 + std::size_t{length};
    }
}

// 16-bit RGBA, the widest pixel a PNG file holds.
constexpr std::size_t largestPixelBytes = 8;

// The compressed image data of a sound file end with its last row, but for
// the few bytes that close the stream. Data that go on past that hold more
// than the header declares: a file of a few megabytes can inflate to
// gigabytes, and libpng would inflate every byte before it says so. From the
// last row on, only that row (twice over, for how libpng reads in pieces) and
// this much more is read.
constexpr std::size_t imageDataPastRowsLimit = 64 * 1024;

// What libpng reads from and reports to. Its callbacks run inside libpng,
// which leaves by longjmp on an error, so this holds nothing to destroy.
struct Decoding {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
    char failure[160];  // libpng's first error or warning; empty while none came
    bool keep;          // every row into `surface`, or each into `row` in turn
    unsigned char* row;
    SDL_Surface* surface;           // made once the size is known, when keep; the caller frees it
    std::size_t imageDataEnd;       // as PictureFile holds it
    bool lastRowBegun;              // of the last pass
    std::size_t imageDataPastRows;  // read since then
    std::size_t imageDataPastRowsLimit;
    bool pastDeclaredSize;  // stopped there: more data than the rows hold
};

void note(png_structp png, png_const_charp message) {
    auto* decoding = static_cast<Decoding*>(png_get_error_ptr(png));
    if (decoding->failure[0] == '\0')
        std::snprintf(decoding->failure, sizeof decoding->failure, "%s", message);
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    note(png, message);
    png_longjmp(png, 1);
}

void readBytes(png_structp png, png_bytep into, png_size_t count) {
    auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
    if (count > decoding->size - decoding->at) png_error(png, "the file ends inside the image");
    if (decoding->lastRowBegun && decoding->at < decoding->imageDataEnd) {
        decoding->imageDataPastRows += count;
        if (decoding->imageDataPastRows > decoding->imageDataPastRowsLimit) {
            decoding->pastDeclaredSize = true;
            png_longjmp(png, 1);
        }
    }
    std::memcpy(into, decoding->bytes + decoding->at, count);
    decoding->at += count;
}

// Rows as 8-bit B, G, R, A bytes: SDL's BGRA32, whatever the file holds.
void askForBgra(png_structp png, png_infop info) {
    const png_byte colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparencyChunk) png_set_tRNS_to_alpha(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparencyChunk)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
}

// Only plain data lives here: libpng may leave by longjmp at any call.
bool decodeRows(png_structp png, png_infop info, Decoding* decoding) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    // A check only needs every row decompressed and unfiltered, as it stands.
    if (decoding->keep) askForBgra(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Rows into the surface are BGRA; a check's row holds the widest pixel.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (decoding->keep ? rowBytes != std::size_t{width} * 4
                       : rowBytes > std::size_t{width} * largestPixelBytes)
        png_error(png, "unexpected row size");
    unsigned char* rows = decoding->row;
    std::size_t pitch = 0;
    if (decoding->keep) {
        decoding->surface = SDL_CreateRGBSurfaceWithFormat(
            0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_BGRA32);
        if (decoding->surface == nullptr) png_error(png, "out of memory for the pixels");
        rows = static_cast<unsigned char*>(decoding->surface->pixels);
        pitch = static_cast<std::size_t>(decoding->surface->pitch);
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            // libpng inflates what follows the last row as part of reading it.
            if (pass + 1 == passes && y + 1 == height) {
                decoding->lastRowBegun = true;
                decoding->imageDataPastRowsLimit = 2 * rowBytes + imageDataPastRowsLimit;
            }
            png_read_row(png, rows + y * pitch, nullptr);
        }
    }
    // The end is read too: data after the last row is damage as well.
    png_read_end(png, info);
    return decoding->failure[0] == '\0';
}

// Runs libpng over the file; the failure, if any, in decoding->failure.
bool decode(const PictureFile& file, Decoding* decoding) {
    decoding->bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
    decoding->size = file.bytes.size();
    decoding->at = 0;
    decoding->failure[0] = '\0';
    decoding->surface = nullptr;
    decoding->imageDataEnd = file.imageDataEnd;
    decoding->lastRowBegun = false;
    decoding->imageDataPastRows = 0;
    decoding->pastDeclaredSize = false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, decoding, onError, note);
    if (png == nullptr) {
        std::snprintf(decoding->failure, sizeof decoding->failure, "cannot start libpng");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    bool decoded = false;
    if (info != nullptr) {
        png_set_read_fn(png, decoding, readBytes);
        // The header was checked already, to the game's own bounds, and every
        // chunk's checksum: libpng need not work them out again.
        png_set_user_limits(png, static_cast<png_uint_32>(file.width),
                            static_cast<png_uint_32>(file.height));
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        // Ancillary chunks (text, colour profiles, gamma) change no pixel the
        // game draws; skipped, their quirks are no damage. The transparency
        // chunk is kept, as libpng keeps it.
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        decoded = decodeRows(png, info, decoding);
    } else {
        std::snprintf(decoding->failure, sizeof decoding->failure, "cannot start libpng");
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return decoded;
}

std::string decodingFailure(const PictureFile& file, const Decoding& decoding) {
    if (decoding.pastDeclaredSize) {
        return "more image data than its " + std::to_string(file.width) + "x" +
               std::to_string(file.height) + " pixels hold";
    }
    return std::string("damaged image data (libpng: ") + decoding.failure + ")";
}

}  // namespace

PictureFile readPictureFile(const std::string& path) {
    PictureFile file;
    if (!files::readRegularFile(path, gameFileLimit, &file.bytes, &file.failure)) {
        file.bytes.clear();
        return file;
    }
    file.failure = structureProblem(file.bytes, &file.width, &file.height, &file.imageDataEnd);
    if (!file.failure.empty()) file.bytes.clear();
    return file;
}

void checkPixels(PictureFile& file, bool keep) {
    if (!file.failure.empty() || file.pixelsChecked) return;
    file.pixelsChecked = true;
    if (keep) {
        file.pixels = decodePixels(file, &file.failure);
    } else {
        std::vector<unsigned char> row(largestPixelBytes * static_cast<std::size_t>(file.width));
        Decoding decoding{};
        decoding.keep = false;
        decoding.row = row.data();
        if (!decode(file, &decoding)) file.failure = decodingFailure(file, decoding);
    }
    if (!file.failure.empty()) file.bytes.clear();
}

SurfacePtr decodePixels(const PictureFile& file, std::string* failure) {
    Decoding decoding{};
    decoding.keep = true;
    decoding.row = nullptr;
    const bool decoded = decode(file, &decoding);
    SurfacePtr surface(decoding.surface);
    if (decoded) return surface;
    *failure = decodingFailure(file, decoding);
    return nullptr;
}

}  // namespace platform
