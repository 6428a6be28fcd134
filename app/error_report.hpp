// The report of a fatal error: "Type: message" and a line break, then the
// error's detail on a line of its own when it has one; on standard error
// always, and in a message box where the program's caller wants one. And the
// one-line notes of the failures the game plays on through.
#pragma once

#include <functional>
#include <optional>
#include <string>

class FatalError;

struct ErrorReport {
    std::string caption;  // the error's type name
    std::string text;     // caption, ": ", message, line break; detail, line break
};

ErrorReport makeErrorReport(const FatalError& error);

// Shows the report until the player closes it; when it cannot, returns why.
using MessageBoxShower =
    std::function<std::optional<std::string>(const std::string& caption, const std::string& text)>;

// Writes the report to standard error; shows it with showMessageBox too when
// one is given and standard error is not a terminal, and says on standard
// error when that box could not be shown. Returns exit status 1.
int reportFatalError(const FatalError& error, const MessageBoxShower& showMessageBox);

// A note for the player of what went wrong outside a fatal error (a picture
// or a file the game does without, an input it refuses): one line on
// standard error, "tavrel: NOTE".
void tellOnStandardError(const std::string& note);
