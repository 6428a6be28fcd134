// Starting SDL's video on a display that can show windows, for the game's
// window and for its error box alike.
#pragma once

#include <string>

namespace platform {

// True with SDL's video subsystem started on a driver that shows windows (the
// caller stops it again); false with the reason otherwise ("no display:
// DISPLAY is not set", "cannot open the display :0: ..." with SDL's words).
// An X server refuses connections for a moment while it resets, which it does
// whenever its last client leaves: a display that is named but cannot be
// opened is tried again for about two seconds before the start gives up.
bool startVideo(std::string* failure);

// Keeps SDL's video start from setting up text input the game never takes (it
// reads keys, and stops text input once its window is open), by way of the
// environment, so it must run before any second thread starts; startVideo
// runs it too.
// - Xlib's input method would parse the locale's whole compose table, some
//   thousands of lines and the largest single cost of opening the window: it
//   gets an empty one.
// - Where no session bus is named or running, libdbus would fork and run
//   dbus-launch to start one when SDL looks for input methods and the screen
//   saver: the fork costs start time, a bus it starts outlives the game, and a
//   fork while the pictures decode on their own thread can hang the child (in
//   AddressSanitizer's allocator). It is told there is none.
void leaveTextInputUnset();

}  // namespace platform
