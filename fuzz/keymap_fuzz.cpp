// libFuzzer target for the key map loader: any file must load, be refused by
// its line number, or raise the UTF-8 error; nothing else may come out of it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/dx/fatal_error.hpp"
#include "fuzz/scratch_file.hpp"
#include "input/keyconfig/keyconfig.hpp"
#include "input/keyconfig/keytable.hpp"

namespace {

std::optional<fuzzing::ScratchFile> scratch;

// Lines counted the loader's way: each LF ends one, a last line needs none.
std::int32_t lineCount(std::string_view text) {
    std::int32_t lines = 0;
    for (char byte : text) lines += byte == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

bool isAscii(std::string_view text) {
    for (char byte : text)
        if (static_cast<unsigned char>(byte) >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch.emplace("keymap");
    KeyTable table;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    scratch->write(data, size);
    KeyConfig::resetModuleState();
    try {
        std::int32_t result = KeyConfig::load(scratch->path());
        // A refusal names a line that exists; a success stores at most 64.
        if (result > static_cast<std::int32_t>(KeyConfig::bindingLimit) ||
            -result > lineCount(text))
            std::abort();
        for (std::int32_t i = 0; i < result; ++i)
            if (KeyConfig::getKeyCode(i) < 1 || KeyConfig::getKeyCode(i) > 221) std::abort();
    } catch (const KeyMapFileError& error) {
        // The file is there, so only the UTF-8 error may come, and never for ASCII.
        if (!std::string_view(error.what()).ends_with(": invalid UTF-8 sequence") || isAscii(text))
            std::abort();
    }
    return 0;
}
