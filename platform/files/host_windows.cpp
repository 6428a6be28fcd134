// host.hpp on Windows: the wide-character calls, converted to UTF-8 here.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <system_error>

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

// The player's folders are named in full; no message shortens them to "~".
std::optional<std::filesystem::path> homeFolder() { return std::nullopt; }

std::optional<std::filesystem::path> configurationHome() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return std::nullopt;
    std::filesystem::path path(appData);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> dataHome() { return configurationHome(); }

void storeWrites() {}

bool renameOver(const std::string& from, const std::string& to, std::string* failure) {
    // Write-through: the rename is on the disk before this returns.
    if (MoveFileExW(pathFromUtf8(from).wstring().c_str(), pathFromUtf8(to).wstring().c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *failure = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
}

std::uint64_t peakResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

}  // namespace files
