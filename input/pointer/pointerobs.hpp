// Turns the per-frame pointer snapshot into presses and releases, as Keyobs
// does for keys: a press in the one frame whose snapshot first shows the
// pointer pressed, a release in the one that first shows it up again.
#pragma once

#include <optional>

// A place in the game's pixels, from the window's top left corner.
struct PointerPoint {
    int x;
    int y;
    bool operator==(const PointerPoint&) const = default;
};

class Pointerobs {
public:
    Pointerobs() = delete;

    // Takes a new snapshot; call once per frame, beside Keyobs::update.
    static void update();
    // Where the pointer was pressed, when it was in this snapshot and not in the one before.
    static std::optional<PointerPoint> pressed();
    // Where it was let go, when it was pressed in the snapshot before and is up in this one.
    static std::optional<PointerPoint> released();
    // Where it is, while a press that a snapshot reported is held.
    static std::optional<PointerPoint> held();

    // Puts this thread's state back to its start (the pointer counted as pressed).
    static void resetModuleState();
};
