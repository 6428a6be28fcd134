// The key name table: the names a key map file may use and their key codes
// (DirectInput keyboard scan codes). Filled once at start; never read in play.
#include "input/keyconfig/keytable.hpp"

#include <functional>
#include <string>
#include <unordered_map>

namespace {

// Transparent, so a lookup hashes the name's bytes without copying them.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

thread_local std::unordered_map<std::string, int, NameHash, std::equal_to<>> keyNameTable;

}  // namespace

std::span<const KeyName> keyNameList() { return keyNames; }

KeyTable::KeyTable() {
    keyNameTable.clear();
    for (const KeyName& key : keyNames) keyNameTable.emplace(key.name, key.code);
    keyNameTable.rehash(keyNameTable.size());
}

namespace keyconfig {

int lookup(std::string_view name) {
    auto found = keyNameTable.find(name);
    return found == keyNameTable.end() ? -1 : found->second;
}

void resetKeyTable() { keyNameTable = {}; }

}  // namespace keyconfig
