// The error message box of the windowed program. No SDL types here: the
// program's entry file includes it.
#pragma once

#include <string>

namespace platform {

// Blocks until the player closes the box; shows nothing when no box can open.
void showErrorMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
