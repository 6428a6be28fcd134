// Loads the key map file into the 64 bindings. Reads the file once, whole,
// then line by line as raw bytes; never draws, never reads keys.
#include "input/keyconfig/keyconfig.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "app/dx/fatal_error.hpp"
#include "input/keyconfig/keytable.hpp"
#include "platform/files/read_file.hpp"

namespace {

thread_local std::array<KeyMap, KeyConfig::bindingLimit> bindings;
thread_local std::int32_t bindingCount = 0;
thread_local std::int32_t lineNumber = 0;
thread_local std::string mapPathInUse = KeyConfig::shippedMapPath;

// The largest legal key map is a few kilobytes; anything far larger is a
// mistake (a wrong symlink, say) and is refused before it is read.
constexpr std::size_t keymapSizeLimit = std::size_t{1} << 20;

[[noreturn]] void throwCannotOpen(const std::string& path, const std::string& cause) {
    throw KeyMapFileError("Cannot open file `" + path + "' in mode `rb' (" + cause + ")");
}

// The next line up to and including its LF, taken off the front of `rest`;
// false once nothing is left.
bool nextLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) return false;
    const std::size_t end = rest.find('\n');
    line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    rest.remove_prefix(line.size());
    return true;
}

constexpr bool isBlank(unsigned char byte) {
    return byte == ' ' || byte == '|' || byte == '\t' || byte == '\r' || byte == '\n';
}

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when
// it is not one: overlong forms, surrogates, code points above U+10FFFF and
// cut-off sequences are all refused.
std::size_t sequenceLength(std::string_view text) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = at(0);
    std::size_t length;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;   // overlong below U+0800
        if (lead == 0xED) secondHigh = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;   // overlong below U+10000
        if (lead == 0xF4) secondHigh = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    if (at(1) < secondLow || at(1) > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(at(i))) return 0;
    return length;
}

// Drops every blank, bar, TAB, CR and LF while checking that the line is
// UTF-8; the blanks are all single bytes, so the rest is kept byte for byte.
// A broken sequence is told with the file and the line, as a refused line is.
std::string filterLine(std::string_view line, const std::string& path) {
    std::string filtered;
    filtered.reserve(line.size());
    while (!line.empty()) {
        std::size_t length = sequenceLength(line);
        if (length == 0)
            throw KeyMapFileError(path + " line " + std::to_string(lineNumber) +
                                  ": invalid UTF-8 sequence");
        if (length > 1 || !isBlank(static_cast<unsigned char>(line[0])))
            filtered.append(line.substr(0, length));
        line.remove_prefix(length);
    }
    return filtered;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::int32_t KeyConfig::load(const std::string& path) {
    // Read whole, through the one way the game reads its files: a folder, a
    // FIFO, a device or an oversized file is refused at once, like a missing one.
    std::string contents, failure;
    if (!files::readRegularFile(path, keymapSizeLimit, &contents, &failure))
        throwCannotOpen(path, failure);

    lineNumber = 0;
    bindingCount = 0;
    std::string_view rest = contents, raw;
    while (nextLine(rest, raw)) {
        ++lineNumber;
        // Deliberate: once 64 bindings are stored any further line is refused,
        // even a comment or END, so a player learns the file has too many.
        if (bindingCount == static_cast<std::int32_t>(bindingLimit)) return -lineNumber;

        std::string line = filterLine(raw, path);
        std::string_view text = line;
        if (lineNumber == 1 && text.starts_with(byteOrderMark))
            text.remove_prefix(byteOrderMark.size());
        if (text.empty() || text.starts_with("//") || text.starts_with(";")) continue;
        if (text == "END") break;

        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return -lineNumber;
        int keyCode = keyconfig::lookup(text.substr(0, equals));
        if (keyCode == -1) return -lineNumber;

        KeyMap& binding = bindings[bindingCount];
        binding.keyCode = keyCode;
        binding.command = std::string(text.substr(equals + 1));
        ++bindingCount;
    }
    return bindingCount;
}

// The main loop only asks for 0 to 63; any other index reads as an unfilled
// binding (code 0, empty command), which never acts.
std::int32_t KeyConfig::getKeyCode(unsigned index) {
    return index < bindingLimit ? bindings[index].keyCode : 0;
}

const std::string& KeyConfig::getCommand(unsigned index) {
    static const std::string unfilled;
    return index < bindingLimit ? bindings[index].command : unfilled;
}

const std::string& KeyConfig::mapPath() { return mapPathInUse; }

void KeyConfig::setMapPath(std::string path) { mapPathInUse = std::move(path); }

void KeyConfig::resetModuleState() {
    mapPathInUse = shippedMapPath;
    bindings = {};
    bindingCount = 0;
    lineNumber = 0;
}
