// libFuzzer target for picture loading on the canvas both back ends draw on:
// any file must load or fail with -1 and a reason, and a picture that loads
// must be a PNG within the limits and draw: it was decoded to its last pixel
// when it loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/scratch_file.hpp"
#include "platform/canvas/canvas.hpp"

namespace {

std::optional<fuzzing::ScratchFile> scratch;
std::unique_ptr<platform::Canvas> canvas;

void finish() { canvas.reset(); }

bool isPng(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch.emplace("picture");
    std::string failure;
    canvas = platform::Canvas::create(300, 450, &failure);
    if (!canvas) {
        std::fprintf(stderr, "cannot make the canvas: %s\n", failure.c_str());
        std::abort();
    }
    std::atexit(finish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratch->write(data, size);

    const int whole = canvas->loadPicture(scratch->path());
    if (whole != -1 && (whole < 1 || !isPng(data, size))) std::abort();
    if (whole == -1 && canvas->lastFailure().empty()) std::abort();
    if (whole > 0) {
        if (canvas->drawPicture(0, 0, whole, true) != 0) std::abort();
        if (canvas->deletePicture(whole) != 0) std::abort();
    }

    // Cut as the game cuts the stream's cells: four of 20 by 20, one column.
    int cells[4] = {0, 0, 0, 0};
    const int divided = canvas->loadDividedPicture(scratch->path(), 4, 1, 4, 20, 20, cells);
    if (divided != 0 && divided != -1) std::abort();
    if (divided == 0) {
        if (!isPng(data, size)) std::abort();
        for (int cell : cells) {
            if (canvas->drawPicture(5, 5, cell, true) != 0) std::abort();  // decoded at load
            if (canvas->deletePicture(cell) != 0) std::abort();
        }
    } else {
        if (canvas->lastFailure().empty()) std::abort();
        for (int cell : cells)
            if (cell != 0) std::abort();  // a failed load hands out no handle
    }
    return 0;
}
