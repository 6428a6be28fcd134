// Reads the player's settings file. The format, one setting a line:
//
//     # comments start with '#', anywhere on a line
//     scale = 3        # 1 to 8 (the window is 300x450 times this), or auto
//
// Blanks around the name and the value do not count, blank lines are skipped,
// and a later line overrides an earlier one. A bad line is skipped and told:
// it costs only itself, never the good lines around it.
#include "app/settings.hpp"

#include <optional>
#include <system_error>

#include "app/command_line.hpp"
#include "platform/files/host.hpp"
#include "platform/files/read_file.hpp"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

constexpr std::size_t settingsSizeLimit = std::size_t{1} << 20;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct LineProblem {
    std::string reason;       // what the player wrote, quoted short and escaped
    const char* shortReason;  // a few words for the welcome block
};

// None when the line is good or holds nothing. What the player wrote is
// quoted short and escaped: the file may hold anything.
std::optional<LineProblem> readLine(std::string_view line, Settings& settings) {
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return LineProblem{files::quotedShort(line).append(" is not a setting (name = value)"),
                           "not name = value"};
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (name != "scale") {
        return LineProblem{std::string("unknown setting ").append(files::quotedShort(name)),
                           "no such setting"};
    }
    const std::optional<int> scale = parseScale(value);
    if (!scale) {
        return LineProblem{"scale takes " + scaleChoices() + ", not " + files::quotedShort(value),
                           "scale 1-8 or auto"};
    }
    settings.scale = scale;
    return std::nullopt;
}

}  // namespace

SettingsRead parseSettings(std::string_view text) {
    SettingsRead read;
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::optional<LineProblem> problem = readLine(line, read.settings);
        if (!problem) continue;
        read.problems.push_back("line " + std::to_string(lineNumber) + ": " + problem->reason);
        if (read.badLine == 0) {
            read.badLine = lineNumber;
            read.shortReason = problem->shortReason;
        }
    }
    return read;
}

std::string welcomeNote(const SettingsRead& read) {
    if (read.problems.empty()) return {};
    if (read.badLine == 0) return "Cannot be read";
    return "Line(" + std::to_string(read.badLine) + ") " + read.shortReason;
}

SettingsRead readSettingsFile(const std::filesystem::path& file) {
    std::error_code error;
    // A dangling link is no missing file: the player made it and hears of it.
    if (std::filesystem::symlink_status(file, error).type() ==
        std::filesystem::file_type::not_found)
        return {};
    std::string text, failure;
    if (!files::readRegularFile(files::utf8Of(file), settingsSizeLimit, &text, &failure)) {
        SettingsRead unread;
        unread.problems.push_back(files::utf8Of(file) + ": cannot be read (" + failure + ")");
        return unread;
    }
    SettingsRead read = parseSettings(text);
    for (std::string& problem : read.problems) problem.insert(0, files::utf8Of(file) + " ");
    return read;
}
