// The one way the programs write a file they are told to write (a trace, the
// solver's results): only a regular file or a new one, never blocking on a FIFO
// or a device, every failed write told with its reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace files {

class OutputFile {
public:
    enum class Mode { replace, append };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file or opens the regular file there (emptied for replace).
    // False with the reason in *failure: the C library's text, or "not a
    // regular file". Opened for reading too, so an append can look at what
    // is there first.
    bool open(const std::string& path, Mode mode, std::string* failure);

    // Takes the file for this process alone, without waiting: false when
    // another process holds it.
    bool lockAlone();
    // Takes the file for this process alone, waiting while another holds it;
    // the lock ends when the file is closed.
    bool lockWaiting();

    // The file's last byte; none for an empty file or a failed read.
    std::optional<char> lastByte();

    // Hands what was written to the disk itself, so a power cut keeps it.
    bool flush(std::string* failure);

    // Writes all of the bytes; false with the reason when they do not all go.
    bool write(std::string_view bytes, std::string* failure);

    // Cuts the file to its first `size` bytes.
    bool cut(std::uintmax_t size, std::string* failure);

    int descriptor() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

// Puts the bytes into the file at path whole or not at all: written to a
// temporary file beside it (path.PID.new), flushed to the disk and renamed
// over it, so a crash, a kill or a full disk at any moment leaves either the
// old file or the new one. False with the reason (the old file untouched).
bool replaceFile(const std::string& path, std::string_view bytes, std::string* failure);

// Writes all of the bytes to an open descriptor (standard output);
// false with the reason when they do not all go.
bool writeAll(int descriptor, std::string_view bytes, std::string* failure);

}  // namespace files
