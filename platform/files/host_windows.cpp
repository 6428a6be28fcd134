// host.hpp on Windows: the wide-character calls, converted to UTF-8 here.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>

#include "platform/files/host.hpp"

namespace files {

std::vector<std::string> utf8Arguments(int, char**) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> utf8;
    for (int index = 1; arguments && index < count; ++index)
        utf8.push_back(utf8Of(std::filesystem::path(arguments.get()[index])));
    return utf8;
}

std::optional<std::filesystem::path> configurationHome() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return std::nullopt;
    std::filesystem::path path(appData);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Windows keeps settings and data in the same roaming folder.
std::optional<std::filesystem::path> dataHome() { return configurationHome(); }

std::uint64_t peakResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

}  // namespace files
