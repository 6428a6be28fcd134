// libFuzzer target for the settings file: any text must be read, its bad lines
// each told by a line that exists; a refusal quotes what it shows short and
// escaped, and the file read from disk says what the text says.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings.hpp"
#include "fuzz/scratch_file.hpp"

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
std::optional<fuzzing::ScratchFile> scratch;

// Lines counted the parser's way: each LF ends one, a last line needs none.
int lineCount(std::string_view text) {
    const auto ends = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(ends) + (!text.empty() && text.back() != '\n');
}

bool sameRead(const SettingsRead& a, const SettingsRead& b) {
    return a.settings.scale == b.settings.scale && a.problems == b.problems &&
           a.badLine == b.badLine && a.shortReason == b.shortReason;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch.emplace("settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingsRead read = parseSettings(text);
    const std::string_view lines =
        text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text;
    if (read.settings.scale && (*read.settings.scale < 0 || *read.settings.scale > 8)) std::abort();
    if (read.problems.empty()) {
        if (read.badLine != 0 || !welcomeNote(read).empty()) std::abort();
    } else {
        // The first bad line is one that is there, and the welcome names it.
        if (read.badLine < 1 || read.badLine > lineCount(lines)) std::abort();
        if (!welcomeNote(read).starts_with("Line(" + std::to_string(read.badLine) + ") "))
            std::abort();
        // Whatever the file holds, each message is one short line of plain text.
        for (const std::string& problem : read.problems) {
            if (problem.size() > 200 || !std::all_of(problem.begin(), problem.end(),
                                                     [](char c) { return c >= 0x20 && c < 0x7F; }))
                std::abort();
        }
    }
    // A byte order mark in front changes nothing.
    if (!text.starts_with(byteOrderMark) &&
        !sameRead(read, parseSettings(std::string(byteOrderMark) + std::string(text))))
        std::abort();

    scratch->write(data, size);
    SettingsRead fromFile = readSettingsFile(scratch->path());
    for (std::string& problem : fromFile.problems) {
        const std::string prefix = scratch->path() + " ";
        if (!problem.starts_with(prefix)) std::abort();
        problem.erase(0, prefix.size());
    }
    if (!sameRead(fromFile, read)) std::abort();
    return 0;
}
