// Puts every per-thread module back where a fresh program starts, so tests
// that build the game object do not see each other's state.
#pragma once

#include "input/keyconfig/keyconfig.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "input/pointer/pointerobs.hpp"
#include "rnd/rnd.hpp"

namespace testsupport {

inline void resetModuleState() {
    rnd::resetModuleState();
    Keyobs::resetModuleState();
    Pointerobs::resetModuleState();
    KeyConfig::resetModuleState();
    KeyTable::resetModuleState();
}

}  // namespace testsupport
