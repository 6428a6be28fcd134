// Builds and delivers the fatal error report.
#include "app/error_report.hpp"

#include <unistd.h>

#include <cstdio>

#include "app/dx/fatal_error.hpp"

ErrorReport makeErrorReport(const FatalError& error) {
    std::string caption = error.typeName();
    std::string text = caption + ": " + error.what() + "\n";
    if (!error.detail().empty()) text += error.detail() + "\n";
    return {caption, text};
}

int reportFatalError(const FatalError& error, const MessageBoxShower& showMessageBox) {
    const ErrorReport report = makeErrorReport(error);
    // Desktops collect standard error, so it is written even when a box shows.
    std::fputs(report.text.c_str(), stderr);
    std::fflush(stderr);
    if (!showMessageBox || isatty(STDERR_FILENO)) return 1;
    // A player who sees no box can still find the report and learn why it stayed hidden.
    if (const auto failure = showMessageBox(report.caption, report.text)) {
        std::fprintf(stderr, "tavrel: the error message box could not be shown: %s\n",
                     failure->c_str());
        std::fflush(stderr);
    }
    return 1;
}

void tellOnStandardError(const std::string& note) {
    std::fprintf(stderr, "tavrel: %s\n", note.c_str());
}
