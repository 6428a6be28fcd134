// The pointer observer: one pointer snapshot per frame and the one before it.
// Reads the pointer only through dx_GetPointerState.
#include "input/pointer/pointerobs.hpp"

#include "app/dx/dx.hpp"

namespace {

// Pressed before the first snapshot, as every key counts as down then: a
// finger already on the screen when the game starts is no press.
constexpr DxPointer startState{-1, -1, 1};

thread_local DxPointer latest = startState;
// A press that a snapshot reported and that is not let go yet: only its
// release counts, not that of a finger that was down before the start.
thread_local bool pressOpen = false;
thread_local bool pressedNow = false;
thread_local bool releasedNow = false;

}  // namespace

void Pointerobs::update() {
    const bool before = latest.pressed != 0;
    DxPointer pointer{-1, -1, 0};
    // A back end that cannot say counts as a pointer that is up.
    if (dx_GetPointerState(&pointer) != 0) pointer = DxPointer{-1, -1, 0};
    const bool now = pointer.pressed != 0;
    pressedNow = now && !before;
    releasedNow = !now && before && pressOpen;
    pressOpen = now && (pressOpen || pressedNow);
    latest = pointer;
}

std::optional<PointerPoint> Pointerobs::pressed() {
    if (!pressedNow) return std::nullopt;
    return PointerPoint{latest.x, latest.y};
}

std::optional<PointerPoint> Pointerobs::released() {
    if (!releasedNow) return std::nullopt;
    return PointerPoint{latest.x, latest.y};
}

std::optional<PointerPoint> Pointerobs::held() {
    if (!pressOpen) return std::nullopt;
    return PointerPoint{latest.x, latest.y};
}

void Pointerobs::resetModuleState() {
    latest = startState;
    pressOpen = false;
    pressedNow = false;
    releasedNow = false;
}
