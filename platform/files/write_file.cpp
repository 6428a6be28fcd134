// Plain POSIX calls (the C run-time's on Windows), beside the reader, for the
// tools' output files.
#include "platform/files/write_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/host.hpp"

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

#ifdef _WIN32
// Binary mode, so that what is written is what the file holds; a device
// (CON, NUL, a pipe) opens without waiting and is refused as on Linux.
bool OutputFile::open(const std::string& path, Mode mode, std::string* failure) {
    const int flags =
        _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT | (mode == Mode::append ? _O_APPEND : 0);
    const int descriptor =
        ::_wopen(pathFromUtf8(path).wstring().c_str(), flags, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return fail(failure, std::strerror(errno));
    struct _stat64 status {};
    const bool statted = ::_fstat64(descriptor, &status) == 0;
    if (!statted || (status.st_mode & _S_IFMT) != _S_IFREG) {
        // A failed look says its own reason, not the empty status's type.
        const int cause = errno;
        ::_close(descriptor);
        return fail(failure, statted ? "not a regular file" : std::strerror(cause));
    }
    if (mode == Mode::replace && ::_chsize_s(descriptor, 0) != 0) {
        const int cause = errno;
        ::_close(descriptor);
        return fail(failure, std::strerror(cause));
    }
    if (descriptor_ >= 0) ::_close(descriptor_);
    descriptor_ = descriptor;
    return true;
}

bool OutputFile::lockAlone() {
    OVERLAPPED whole{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_));
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &whole) != 0;
}

bool OutputFile::lockWaiting() {
    OVERLAPPED whole{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_));
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

std::optional<char> OutputFile::lastByte() {
    const __int64 size = ::_lseeki64(descriptor_, 0, SEEK_END);
    char byte = 0;
    if (size <= 0 || ::_lseeki64(descriptor_, size - 1, SEEK_SET) != size - 1 ||
        ::_read(descriptor_, &byte, 1) != 1)
        return std::nullopt;
    return byte;
}

bool OutputFile::flush(std::string* failure) {
    if (::_commit(descriptor_) != 0) return fail(failure, std::strerror(errno));
    return true;
}

bool OutputFile::cut(std::uintmax_t size, std::string* failure) {
    if (::_chsize_s(descriptor_, static_cast<long long>(size)) != 0)
        return fail(failure, std::strerror(errno));
    return true;
}

namespace {

int processId() { return ::_getpid(); }
// NTFS keeps a rename made write-through (host_windows.cpp).
void keepRenameIn(const std::filesystem::path&) {}

}  // namespace
#else
bool OutputFile::open(const std::string& path, Mode mode, std::string* failure) {
    // O_NONBLOCK: a FIFO with no reader fails at once instead of waiting for one.
    const int flags = O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                      (mode == Mode::append ? O_APPEND : 0);
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0) return fail(failure, std::strerror(errno));
    struct stat status {};
    const bool statted = ::fstat(descriptor, &status) == 0;
    if (!statted || !S_ISREG(status.st_mode)) {
        // A failed look says its own reason, not the empty status's type.
        const int cause = errno;
        ::close(descriptor);
        return fail(failure, statted ? "not a regular file" : std::strerror(cause));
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

bool OutputFile::lockWaiting() {
    for (;;) {
        if (::flock(descriptor_, LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

std::optional<char> OutputFile::lastByte() {
    struct stat status {};
    char byte = 0;
    if (::fstat(descriptor_, &status) != 0 || status.st_size == 0 ||
        ::pread(descriptor_, &byte, 1, status.st_size - 1) != 1)
        return std::nullopt;
    return byte;
}

bool OutputFile::flush(std::string* failure) {
    if (::fsync(descriptor_) != 0) return fail(failure, std::strerror(errno));
    return true;
}

bool OutputFile::cut(std::uintmax_t size, std::string* failure) {
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0)
        return fail(failure, std::strerror(errno));
    return true;
}

namespace {

int processId() { return static_cast<int>(::getpid()); }

// A power cut after the rename could otherwise lose the folder's new entry.
void keepRenameIn(const std::filesystem::path& folder) {
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace
#endif

bool replaceFile(const std::string& path, std::string_view bytes, std::string* failure) {
    // Each process its own: two games at once never write into one another's.
    const std::string temporary = path + "." + std::to_string(processId()) + ".new";
    bool kept = false;
    {
        OutputFile file;
        kept = file.open(temporary, OutputFile::Mode::replace, failure) &&
               file.write(bytes, failure) && file.flush(failure);
    }
    kept = kept && renameOver(temporary, path, failure);
    if (!kept) {
        // Only the half-written copy goes; the file at path is as it was.
        std::error_code ignored;
        std::filesystem::remove(pathFromUtf8(temporary), ignored);
        return false;
    }
    keepRenameIn(pathFromUtf8(path).parent_path());
    return true;
}

bool OutputFile::write(std::string_view bytes, std::string* failure) {
    return writeAll(descriptor_, bytes, failure);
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
