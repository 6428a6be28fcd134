// Builds and delivers the fatal error report.
#include "app/error_report.hpp"

#include <unistd.h>

#include <cstdio>

#include "app/fatal_error.hpp"

ErrorReport makeErrorReport(const FatalError& error) {
    std::string caption = error.typeName();
    return {caption, caption + ": " + error.what() + "\n"};
}

int reportFatalError(const FatalError& error, const MessageBoxShower& showMessageBox) {
    const ErrorReport report = makeErrorReport(error);
    // Desktops collect standard error, so it is written even when a box shows.
    std::fputs(report.text.c_str(), stderr);
    std::fflush(stderr);
    if (showMessageBox && !isatty(STDERR_FILENO)) showMessageBox(report.caption, report.text);
    return 1;
}
