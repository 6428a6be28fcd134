// libFuzzer target for the game's command line, the arguments being the input
// cut at NUL bytes: every list is launch options within their ranges, the
// usage asked for, or one short refusal of plain text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.hpp"

namespace {

std::vector<std::string_view> argumentsOf(std::string_view text) {
    std::vector<std::string_view> arguments;
    for (std::size_t end; (end = text.find('\0')) != std::string_view::npos;) {
        arguments.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) arguments.push_back(text);
    return arguments;
}

bool validScale(int scale) { return scale >= 0 && scale <= LaunchOptions::largestScale; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> arguments = argumentsOf(text);
    const CommandLine parsed = parseCommandLine(arguments);

    if (std::holds_alternative<ShowUsage>(parsed)) {
        if (std::none_of(arguments.begin(), arguments.end(),
                         [](std::string_view a) { return a == "--help" || a == "-h"; }))
            std::abort();
    } else if (const auto* error = std::get_if<UsageError>(&parsed)) {
        // What the player typed is quoted short and escaped.
        if (error->message.empty() || error->message.size() > 200 ||
            !std::all_of(error->message.begin(), error->message.end(),
                         [](char c) { return c >= 0x20 && c < 0x7F; }))
            std::abort();
    } else {
        const auto& options = std::get<LaunchOptions>(parsed);
        if (options.scale && !validScale(*options.scale)) std::abort();
        if (options.speed < LaunchOptions::slowestSpeed ||
            options.speed > LaunchOptions::fastestSpeed)
            std::abort();
        if (options.speed != LaunchOptions::defaultSpeed && !options.playSeed) std::abort();
        if (options.playSeed && (*options.playSeed > 999999 || options.printPaths)) std::abort();
        if (options.playCommands && !options.playSeed) std::abort();
        if (options.dataDir && options.dataDir->empty()) std::abort();
    }
    // The settings file takes its scale by the same rule.
    if (const auto scale = parseScale(text); scale && !validScale(*scale)) std::abort();
    return 0;
}
