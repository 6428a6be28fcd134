// The error message box of the windowed program. No SDL types here: the
// program's entry file includes it.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether a box can be shown at all: on Linux only with a display named (X
// or Wayland), on Windows always.
bool messageBoxPossible();

// Blocks until the player closes the box. When no box can open (the display
// refuses, no X core fonts), returns the reason.
std::optional<std::string> showErrorMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
