// Numbers as the game writes them into its own files (the kept game, the log of
// games, the par cache, tavrel-solve's lines): decimal digits only, no sign, no
// blank and no leading zero. Anything else, or a number too large for its
// type, reads as none.
#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

template <typename Number>
std::optional<Number> writtenNumber(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}
