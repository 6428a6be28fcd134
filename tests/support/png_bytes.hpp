// Builds PNG files byte by byte for the tests of hostile pictures: a header
// that claims any size without the pixels behind it, and chunks with right or
// wrong checksums.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// One chunk with its length and the checksum over type and data.
inline std::string pngChunk(std::string_view type, std::string_view data) {
    std::string typeAndData = std::string(type) + std::string(data);
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + typeAndData +
           bigEndian32(SDL_crc32(0, typeAndData.data(), typeAndData.size()));
}

// A PNG of the given size, 8-bit RGBA, that is sound in every chunk; its one
// image data chunk holds a few rows only, as nothing should decode it.
inline std::string pngClaimingSize(std::uint32_t width, std::uint32_t height) {
    const std::string header =
        bigEndian32(width) + bigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // An empty zlib stream: header, one empty stored block, checksum.
    const std::string data("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) +
           pngChunk("IEND", "");
}

// Where the first image data chunk's data starts in a PNG file, and its length.
inline std::pair<std::size_t, std::size_t> firstImageData(const std::string& png) {
    const std::size_t type = png.find("IDAT");
    if (type == std::string::npos || type < 4) return {std::string::npos, 0};
    const auto byte = [&](std::size_t at) {
        return std::uint32_t{static_cast<unsigned char>(png[at])};
    };
    const std::uint32_t length =
        byte(type - 4) << 24 | byte(type - 3) << 16 | byte(type - 2) << 8 | byte(type - 1);
    return {type + 4, length};
}

}  // namespace testsupport
