// Reads one of the game's own files (the key map, a picture) whole, the one
// way they are read: never blocks on a FIFO or device, never reads more than
// the file kind allows, and refuses anything but a regular file.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// True with the file's bytes in *bytes; otherwise false with the reason in
// *failure: the C library's text for a failed open or read ("No such file or
// directory", "Is a directory"), "not a regular file", or "larger than N
// bytes" when the file holds more than sizeLimit bytes.
bool readRegularFile(const std::string& path, std::size_t sizeLimit, std::string* bytes,
                     std::string* failure);

}  // namespace files
