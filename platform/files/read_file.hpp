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

// A named file read by readRegularFile's rules one line at a time, so that
// only the line in hand is in memory however long the file. A line ends at
// LF (which it does not hold) or at the end of the file.
class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(LineReader&& other) noexcept;
    LineReader& operator=(LineReader&& other) noexcept;

    // False with the reason, as readRegularFile gives it, when the file cannot
    // be read or holds more than sizeLimit bytes.
    bool open(const std::string& path, std::size_t sizeLimit, std::size_t lineLimit,
              std::string* failure);
    // The next line in *line, valid until the next call; false at the end,
    // and false with the reason in *failure when a read fails, the file grows
    // past sizeLimit or a line past lineLimit bytes ("a line longer than N
    // bytes").
    bool next(std::string_view* line, std::string* failure);
    // Back to the first line.
    bool rewind(std::string* failure);

private:
    int descriptor_ = -1;
    std::size_t sizeLimit_ = 0;
    std::size_t lineLimit_ = 0;
    std::size_t taken_ = 0;  // bytes read so far
    std::string buffer_;     // read, not yet handed out
    std::size_t start_ = 0;  // where the next line begins in buffer_
    std::string line_;
    bool ended_ = false;
};

// The text quoted short for a message: at most about 60 bytes, control bytes
// and bytes that are not printable ASCII written as \xHH, cut with "...".
std::string quotedShort(std::string_view text);

}  // namespace files
