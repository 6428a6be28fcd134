// Plain POSIX calls, so that game code without SDL can use it as well as the
// picture loader of the platform layer.
#include "platform/files/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace files {

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

bool fail(std::string* failure, std::string reason) {
    *failure = std::move(reason);
    return false;
}

std::string tooLarge(std::size_t sizeLimit) {
    return "larger than " + std::to_string(sizeLimit) + " bytes";
}

}  // namespace

bool readRegularFile(const std::string& path, std::size_t sizeLimit, std::string* bytes,
                     std::string* failure) {
    // O_NONBLOCK: opening a FIFO that no one writes to would otherwise wait
    // for a writer forever; on a regular file it changes nothing.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return fail(failure, std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return fail(failure, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return fail(failure, std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode)) return fail(failure, "not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > sizeLimit)
        return fail(failure, tooLarge(sizeLimit));

    // The size is only a first guess: the file may grow while it is read, and
    // some files (under /proc, say) claim to be empty. One byte over the limit
    // is enough to know it is too large.
    std::string contents(std::min<std::size_t>(status.st_size, sizeLimit) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == contents.size()) {
            if (used > sizeLimit) return fail(failure, tooLarge(sizeLimit));
            contents.resize(std::min(contents.size() * 2, sizeLimit + 1));
        }
        const ssize_t got = ::read(file.get(), contents.data() + used, contents.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(failure, std::strerror(errno));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    contents.resize(used);
    *bytes = std::move(contents);
    return true;
}

}  // namespace files
