// Plain POSIX calls, beside the reader, for the tools' output files.
#include "platform/files/write_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

namespace {

bool fail(std::string* failure, std::string reason) {
    *failure = std::move(reason);
    return false;
}

}  // namespace

OutputFile::~OutputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool OutputFile::open(const std::string& path, Mode mode, std::string* failure) {
    // O_NONBLOCK: a FIFO with no reader fails at once instead of waiting for one.
    const int flags = O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                      (mode == Mode::append ? O_APPEND : 0);
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0) return fail(failure, std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int cause = errno;
        ::close(descriptor);
        return fail(failure, S_ISREG(status.st_mode) ? std::strerror(cause) : "not a regular file");
    }
    // Writes may block on a full disk's slow device, never on a FIFO: back to blocking.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (mode == Mode::replace && ::ftruncate(descriptor, 0) != 0) {
        const int cause = errno;
        ::close(descriptor);
        return fail(failure, std::strerror(cause));
    }
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = descriptor;
    return true;
}

bool OutputFile::lockAlone() { return ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0; }

bool OutputFile::write(std::string_view bytes, std::string* failure) {
    return writeAll(descriptor_, bytes, failure);
}

bool OutputFile::cut(std::uintmax_t size, std::string* failure) {
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0)
        return fail(failure, std::strerror(errno));
    return true;
}

bool writeAll(int descriptor, std::string_view bytes, std::string* failure) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(descriptor, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return fail(failure, std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace files
