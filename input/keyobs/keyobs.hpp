// Turns the per-frame keyboard snapshot into push events: a key is pushed in
// exactly the one frame whose snapshot first shows it down.
#pragma once

class Keyobs {
public:
    Keyobs() = delete;

    // Counts holds from the previous snapshot, then takes a new one.
    static void update();
    // True when the key is down now and was up in the snapshot before; a code
    // outside 0 to 255 is never pushed.
    static bool isPushed(int keyCode);

    // Puts this thread's state back to its start (every key counted as down).
    static void resetModuleState();
};
