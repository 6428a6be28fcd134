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

}  // namespace platform
