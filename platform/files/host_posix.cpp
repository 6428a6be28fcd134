// host.hpp on Linux: arguments and paths are already UTF-8 bytes.
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/files/host.hpp"

namespace files {

namespace {

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] == '\0') return std::nullopt;
    std::filesystem::path path(value);
    // A relative value is invalid by the XDG rules and would depend on where the program runs.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

std::optional<std::filesystem::path> homeFolder() { return absoluteFromEnvironment("HOME"); }

std::optional<std::filesystem::path> configurationHome() {
    if (auto configHome = absoluteFromEnvironment("XDG_CONFIG_HOME")) return configHome;
    if (auto home = homeFolder()) return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> dataHome() {
    if (auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME")) return dataHome;
    if (auto home = homeFolder()) return *home / ".local/share";
    return std::nullopt;
}

void storeWrites() {
#ifdef __EMSCRIPTEN__
    // The page's own function (web/data_folder.js); none on a page without it.
    EM_ASM({
        if (Module['tavrelStoreWrites']) Module['tavrelStoreWrites']();
    });
#endif
}

bool renameOver(const std::string& from, const std::string& to, std::string* failure) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    *failure = std::strerror(errno);
    return false;
}

std::uint64_t peakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

}  // namespace files
