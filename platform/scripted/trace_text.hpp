// How a trace line spells a dx_ call: the name and its arguments separated by
// blanks, texts in double quotes, colours in hexadecimal. The scripted back end
// writes its trace with these, and so does every test that records calls.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace platform {

inline std::string traceQuoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    out += '"';
    return out;
}

inline std::string traceColour(unsigned colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", colour & 0xFFFFFFu);
    return text;
}

inline std::string tracePath(const char* path) {
    return path == nullptr ? std::string() : std::string(path);
}

// "Name a b c" from the parts, each already in its text form.
inline std::string traceLine(std::initializer_list<std::string> parts) {
    std::string line;
    for (const std::string& part : parts) {
        if (!line.empty()) line += ' ';
        line += part;
    }
    return line;
}

}  // namespace platform
