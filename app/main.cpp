// The game program: the real entry routine on a real SDL window. Reads no
// command line; exit status 0 after a quit, 1 after a fatal error.
#include <cstdlib>
#include <exception>
#include <string>

#include "app/entry.hpp"
#include "app/error_report.hpp"
#include "app/fatal_error.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {

// Anything else that escapes the game is reported the same way, as a fault.
class UnexpectedError : public FatalError {
public:
    using FatalError::FatalError;
    const char* typeName() const noexcept override { return "UnexpectedError"; }
};

bool displayAvailable() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

MessageBoxShower messageBoxWhereDisplayed() {
    if (!displayAvailable()) return nullptr;
    return platform::showErrorMessageBox;
}

}  // namespace

int main() {
    platform::SdlBackend backend;
    platform::installBackend(&backend);
    try {
        runEntryRoutine();
        return 0;
    } catch (const FatalError& error) {
        return reportFatalError(error, messageBoxWhereDisplayed());
    } catch (const std::exception& error) {
        return reportFatalError(UnexpectedError(error.what()), messageBoxWhereDisplayed());
    } catch (...) {
        return reportFatalError(UnexpectedError("unknown failure"), messageBoxWhereDisplayed());
    }
}
