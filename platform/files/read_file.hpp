// The one way the programs read what they are given: the game's own files (the
// key map, a picture, the font, the settings), scripts, solver files and
// standard input. Never blocks on a FIFO or device it opens, never takes more
// than the input kind allows, and refuses a named file that is not a regular one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace files {

// True with the file's bytes in *bytes; otherwise false with the reason in
// *failure: the C library's text for a failed open or read ("No such file or
// directory", "Is a directory"), "not a regular file", or "larger than N
// bytes" when the file holds more than sizeLimit bytes.
bool readRegularFile(const std::string& path, std::size_t sizeLimit, std::string* bytes,
                     std::string* failure);

// Reads an open descriptor (standard input, a file opened by readRegularFile's
// rules) to its end a piece at a time, handing each piece to `take`, so only
// what `take` keeps stays in memory. `take` returns false once it has seen
// enough (a line it refuses), which ends the read there without a failure.
// False with the reason in *failure when a read fails or more than sizeLimit
// bytes come: nothing past the limit is taken.
bool readStream(int descriptor, std::size_t sizeLimit,
                const std::function<bool(std::string_view)>& take, std::string* failure);

// Opens a named file by readRegularFile's rules for reading in pieces with
// readStream; -1 with the reason in *failure otherwise. The caller closes it.
int openRegularFile(const std::string& path, std::string* failure);

// The text quoted short for a message: at most about 60 bytes, control bytes
// and bytes that are not printable ASCII written as \xHH, cut with "...".
std::string quotedShort(std::string_view text);

}  // namespace files
