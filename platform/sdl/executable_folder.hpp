// The folder the running program was started from, as SDL finds it. No SDL
// types here: the program's entry file includes it.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Nothing when the system does not tell.
std::optional<std::filesystem::path> executableFolder();

}  // namespace platform
