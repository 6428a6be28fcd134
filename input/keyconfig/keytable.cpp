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

thread_local std::unordered_map<std::string, int, NameHash, std::equal_to<>> keyNames;

}  // namespace

KeyTable::KeyTable() {
    keyNames.clear();
    for (const KeyName& key : keyNameList) keyNames.emplace(key.name, key.code);
    keyNames.rehash(keyNames.size());
}

void KeyTable::resetModuleState() { keyNames = {}; }

namespace keyconfig {

int lookup(std::string_view name) {
    auto found = keyNames.find(name);
    return found == keyNames.end() ? -1 : found->second;
}

}  // namespace keyconfig
