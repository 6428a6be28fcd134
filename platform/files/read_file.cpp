// Plain POSIX calls (the C run-time's on Windows), so that game code without
// SDL can use it as well as the picture loader of the platform layer.
#include "platform/files/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>

#include "platform/files/host.hpp"
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace files {

namespace {

// Owns one descriptor and closes it when the scope ends unless release() has handed it out, so
// every early return in openChecked, readRegularFile and LineReader::open closes the file. Copies
// are deleted so that no two objects close one descriptor.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    // Leaves -1 behind so the destructor closes nothing; the caller now owns the returned
    // descriptor.
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

// Returns false so that callers can write the failure and leave in one statement; in openChecked
// the comma expression `fail(...), -1` yields -1 instead.
bool fail(std::string* failure, std::string reason) {
    *failure = std::move(reason);
    return false;
}

std::string tooLarge(std::size_t sizeLimit) {
    return "larger than " + std::to_string(sizeLimit) + " bytes";
}

#ifdef _WIN32
using FileStatus = struct _stat64;

// Binary mode: text mode would end a PNG at the 0x1A byte of its signature.
// Windows opens a folder only with a flag of its own, so one is named as
// such; a device (CON, NUL, a pipe) opens without waiting and the type check
// below refuses it.
int openChecked(const std::string& path, std::string* failure, FileStatus* status) {
    const std::wstring wide = pathFromUtf8(path).wstring();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // When the attributes cannot be read, this check is skipped and _wopen reports its own reason,
    // such as a missing file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(failure, std::strerror(EISDIR)), -1;
    Descriptor file(::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (file.get() < 0) return fail(failure, std::strerror(errno)), -1;
    if (::_fstat64(file.get(), status) != 0) return fail(failure, std::strerror(errno)), -1;
    // Anything that is not a regular file is refused here, including a device that opened without
    // waiting.
    if ((status->st_mode & _S_IFMT) != _S_IFREG) return fail(failure, "not a regular file"), -1;
    return file.release();
}
#else
using FileStatus = struct stat;

// A descriptor of a regular file, or -1 with the reason.
int openChecked(const std::string& path, std::string* failure, FileStatus* status) {
    // O_NONBLOCK: opening a FIFO that no one writes to would otherwise wait
    // for a writer forever; on a regular file it changes nothing.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return fail(failure, std::strerror(errno)), -1;
    if (::fstat(file.get(), status) != 0) return fail(failure, std::strerror(errno)), -1;
    // A read-only open of a folder succeeds on POSIX, so only fstat tells it apart; it gets the C
    // library's "Is a directory" text rather than "not a regular file".
    if (S_ISDIR(status->st_mode)) return fail(failure, std::strerror(EISDIR)), -1;
    if (!S_ISREG(status->st_mode)) return fail(failure, "not a regular file"), -1;
    return file.release();
}
#endif

}  // namespace

bool readStream(int descriptor, std::size_t sizeLimit,
                const std::function<bool(std::string_view)>& take, std::string* failure) {
    std::array<char, 64 * 1024> piece;
    std::size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(failure, std::strerror(errno));
        }
        if (got == 0) return true;
        const auto size = static_cast<std::size_t>(got);
        // Written as a subtraction so it cannot overflow, and total never exceeds sizeLimit, so
        // the subtraction never wraps. With a limit of 100, 90 taken and a piece of 30: 30 > 10,
        // so `take` gets the first 10 bytes and the read fails.
        if (size > sizeLimit - total) {
            take(std::string_view(piece.data(), sizeLimit - total));
            return fail(failure, tooLarge(sizeLimit));
        }
        total += size;
        // `take` refusing more ends the read as a success, with the rest of the descriptor left
        // unread.
        if (!take(std::string_view(piece.data(), size))) return true;
    }
}

// The status is only needed for the checks inside openChecked, so it is dropped here.
int openRegularFile(const std::string& path, std::string* failure) {
    FileStatus status{};
    return openChecked(path, failure, &status);
}

bool readRegularFile(const std::string& path, std::size_t sizeLimit, std::string* bytes,
                     std::string* failure) {
    FileStatus status{};
    const Descriptor file(openChecked(path, failure, &status));
    if (file.get() < 0) return false;
    // Refuses a file already known to be too large before reading anything; readStream still
    // enforces the limit while reading.
    if (static_cast<std::uintmax_t>(status.st_size) > sizeLimit)
        return fail(failure, tooLarge(sizeLimit));
    // The size is only a first guess: the file may grow while it is read, and
    // some files (under /proc, say) claim to be empty.
    std::string contents;
    // Bounded by sizeLimit because of the check above.
    contents.reserve(static_cast<std::size_t>(status.st_size));
    if (!readStream(
            file.get(), sizeLimit,
            [&contents](std::string_view piece) {
                contents += piece;
                return true;
            },
            failure))
        return false;
    *bytes = std::move(contents);
    // *bytes is only assigned on success, so a failed read leaves it as it was.
    return true;
}

LineReader::~LineReader() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Members start from their defaults (descriptor_ -1), so the assignment this delegates to closes
// nothing.
LineReader::LineReader(LineReader&& other) noexcept { *this = std::move(other); }

// Closes this reader's own descriptor before taking the other's; the other is left holding -1, so
// its destructor closes nothing.
LineReader& LineReader::operator=(LineReader&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        sizeLimit_ = other.sizeLimit_;
        lineLimit_ = other.lineLimit_;
        taken_ = other.taken_;
        buffer_ = std::move(other.buffer_);
        start_ = other.start_;
        line_ = std::move(other.line_);
        ended_ = other.ended_;
    }
    return *this;
}

// Checks the new file before touching *this, so a failed open leaves the current reader unchanged.
// On success, the assignment from a fresh reader closes any old descriptor and clears the
// counters, buffer and end flag.
bool LineReader::open(const std::string& path, std::size_t sizeLimit, std::size_t lineLimit,
                      std::string* failure) {
    FileStatus status{};
    Descriptor file(openChecked(path, failure, &status));
    if (file.get() < 0) return false;
    if (static_cast<std::uintmax_t>(status.st_size) > sizeLimit)
        return fail(failure, tooLarge(sizeLimit));
    *this = LineReader();
    descriptor_ = file.release();
    sizeLimit_ = sizeLimit;
    lineLimit_ = lineLimit;
    return true;
}

bool LineReader::next(std::string_view* line, std::string* failure) {
    // Cleared first so that a caller can tell the end (false, empty reason) from an error (false,
    // with a reason).
    failure->clear();
    for (;;) {
        const std::size_t end = buffer_.find('\n', start_);
        // The second condition hands out a last line that has no LF. For "a\nb": first "a" with
        // start_ 2, then "b" with start_ 3, then false. A trailing LF gives no extra empty line.
        if (end != std::string::npos || (ended_ && start_ < buffer_.size())) {
            const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
            if (stop - start_ > lineLimit_)
                return fail(failure, "a line longer than " + std::to_string(lineLimit_) + " bytes");
            // Copied into line_ so *line stays valid when buffer_ is erased or appended to by a
            // later read.
            line_.assign(buffer_, start_, stop - start_);
            start_ = end == std::string::npos ? buffer_.size() : end + 1;
            *line = line_;
            return true;
        }
        if (ended_) return false;
        // An unfinished line already past the limit is refused before reading more, so buffer_
        // holds at most lineLimit_ bytes plus one 64 KiB piece.
        if (buffer_.size() - start_ > lineLimit_)
            return fail(failure, "a line longer than " + std::to_string(lineLimit_) + " bytes");
        // Drops the lines already handed out, so only the unfinished line stays in memory.
        buffer_.erase(0, start_);
        start_ = 0;
        std::array<char, 64 * 1024> piece;
        const ssize_t got = ::read(descriptor_, piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(failure, std::strerror(errno));
        }
        if (got == 0) {
            // The loop runs once more to hand out a last unterminated line, or to return false.
            ended_ = true;
            continue;
        }
        const auto size = static_cast<std::size_t>(got);
        // taken_ counts every byte since open or rewind, so a file that grows past the size
        // checked at open is refused here.
        if (size > sizeLimit_ - taken_) return fail(failure, tooLarge(sizeLimit_));
        taken_ += size;
        buffer_.append(piece.data(), size);
    }
}

// Both limits stay as they were. On a reader that was never opened, lseek on -1 fails and its
// reason is returned.
bool LineReader::rewind(std::string* failure) {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) return fail(failure, std::strerror(errno));
    taken_ = 0;
    buffer_.clear();
    start_ = 0;
    ended_ = false;
    return true;
}

std::string quotedShort(std::string_view text) {
    constexpr std::size_t shownBytes = 60;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The check comes before each byte, so "..." appears only when bytes remain. 60 bytes of
        // text print whole; 61 bytes print 60 and "...". An escape adds four bytes, so the result
        // can run a few bytes over.
        if (quoted.size() > shownBytes) {
            quoted += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            quoted += static_cast<char>(byte);
        } else {
            char escaped[5];
            // Five bytes hold the backslash, the x, two hex digits and the terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        }
    }
    return quoted + "'";
}

}  // namespace files
