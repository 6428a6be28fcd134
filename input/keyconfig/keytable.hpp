// The names of keys as the key map file writes them, and their key codes.
#pragma once

#include <span>
#include <string_view>

struct KeyName {
    std::string_view name;
    int code;
};

// The 109 named keys, in the order the table is built.
std::span<const KeyName> keyNameList();

// Fills this thread's key name table; the object itself carries nothing.
class KeyTable {
public:
    KeyTable();
};

namespace keyconfig {

// The code of an exactly spelt key name, or -1 when the table lacks it.
int lookup(std::string_view name);

// Empties this thread's key name table.
void resetKeyTable();

}  // namespace keyconfig
