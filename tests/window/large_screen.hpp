// An X server of the test's own, 3840x2160 unless told otherwise, with a
// window manager (desktop fullscreen and frames need one), for the tests of
// the window's size. It picks a free display number itself and is gone, with
// its window manager, with the object. Without the window manager it is a bare
// server that resets whenever its last client leaves, as X servers do.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace windowtest {

class LargeScreen {
public:
    static constexpr int largeWidth = 3840;
    static constexpr int largeHeight = 2160;

    explicit LargeScreen(int width = largeWidth, int height = largeHeight,
                         bool windowManager = true);

    // ":N", or empty when the server or its window manager did not start.
    const std::string& display() const { return display_; }
    const std::string& failure() const { return failure_; }

private:
    testsupport::TempFolder serverFolder_;
    testsupport::TempFolder managerFolder_;
    std::unique_ptr<testsupport::ChildProcess> server_;
    std::unique_ptr<testsupport::ChildProcess> manager_;  // goes first, while its server still runs
    std::string display_;
    std::string failure_;
};

}  // namespace windowtest
