// A pipe that holds a short text and then ends, read as a program reads its
// standard input.
#pragma once

#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace testsupport {

class InputPipe {
public:
    // The text must fit the pipe's buffer (64 KiB on Linux): nothing reads yet.
    explicit InputPipe(std::string_view text) {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
        readEnd_ = ends[0];
        const bool whole =
            write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(ends[1]);
        if (!whole) throw std::runtime_error("the text does not fit the pipe");
    }
    ~InputPipe() { close(readEnd_); }
    InputPipe(const InputPipe&) = delete;
    InputPipe& operator=(const InputPipe&) = delete;

    int descriptor() const { return readEnd_; }

private:
    int readEnd_ = -1;
};

}  // namespace testsupport
