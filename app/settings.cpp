// Reads the player's settings file. The format, one setting a line:
//
//     # comments start with '#', anywhere on a line
//     scale = 3        # 1 to 8 (the window is 300x450 times this), or auto
//
// Blanks around the name and the value do not count, blank lines are skipped,
// and a later line overrides an earlier one. A bad line drops the whole file,
// so the game starts as if there were none (scale auto) and says why.
#include "app/settings.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "app/command_line.hpp"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Empty when the line is good or holds nothing.
std::string readLine(std::string_view line, Settings& settings) {
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) return {};
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return "'" + std::string(line) + "' is not a setting (name = value)";
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (name != "scale") return "unknown setting '" + std::string(name) + "'";
    settings.scale = parseScale(value);
    if (!settings.scale) return "scale takes 1 to 8 or auto, not '" + std::string(value) + "'";
    return {};
}

}  // namespace

SettingsRead parseSettings(std::string_view text) {
    SettingsRead read;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string problem = readLine(line, read.settings);
        if (!problem.empty()) {
            return SettingsRead{
                {}, "line " + std::to_string(lineNumber) + ": " + problem, lineNumber};
        }
    }
    return read;
}

std::string welcomeNote(const SettingsRead& read) {
    if (read.problem.empty()) return {};
    if (read.badLine == 0) return "Cannot be read";
    return "Error in Line(" + std::to_string(read.badLine) + ")";
}

SettingsRead readSettingsFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (std::filesystem::is_regular_file(status) && in) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!std::filesystem::is_regular_file(status) || !in || in.bad()) {
        return SettingsRead{{}, file.string() + ": cannot be read"};
    }
    SettingsRead read = parseSettings(text);
    if (!read.problem.empty()) read.problem = file.string() + " " + read.problem;
    return read;
}
