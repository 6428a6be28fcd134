// tavrel-art OUTPUT_DIR [--preview DIR]: paints the game's seventeen pictures
// into OUTPUT_DIR/data and OUTPUT_DIR/data/Tutorial, its icons into
// OUTPUT_DIR/data/icons (the web page's in data/icons/web), and optionally
// proof sheets.
#include "tools/art/board_art.hpp"
#include "tools/art/icon_art.hpp"
#include "tools/art/preview.hpp"
#include "tools/art/tutorial_art.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// SDL_ttf and SDL_image for the life of the program.
struct Libraries {
    // Starting SDL_ttf is the one step that can fail here; it throws before any folder or file is
    // made, and the destructor stops the libraries in the reverse order of starting them.
    Libraries() {
        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        IMG_Init(IMG_INIT_PNG);
    }
    ~Libraries() {
        IMG_Quit();
        TTF_Quit();
    }
    // Copies are deleted so that exactly one object runs the Quit calls.
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
};

// Turns savePng's false into an exception carrying SDL_image's error text, so run stops at the
// first picture that cannot be written and main reports it.
void save(const art::Image& image, const std::filesystem::path& path) {
    if (!image.savePng(path.string()))
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}

int run(const std::filesystem::path& output, const std::string& previewFolder) {
    Libraries libraries;
    const std::filesystem::path data = output / "data";
    // create_directories also makes OUTPUT_DIR and data when they are missing, and is quiet when
    // they already exist.
    std::filesystem::create_directories(data / "Tutorial");
    std::filesystem::create_directories(data / "icons");
    {
        // The inner scope closes every font held by the shelf before `libraries` is destroyed and
        // calls TTF_Quit at the end of run.
        art::FontShelf fonts;
        save(art::tileColumn(fonts, art::stackArea), data / "StackImage.png");
        save(art::stackCase(fonts), data / "StackCase.png");
        save(art::tileColumn(fonts, art::registerArea), data / "RegisterImage.png");
        save(art::registerCase(fonts), data / "RegisterCase.png");
        save(art::tileColumn(fonts, art::streamArea), data / "StreamImage.png");
        save(art::streamCase(fonts), data / "StreamCase.png");
        // Kept in a variable because the proof sheets lay these same pages over the mock board.
        const std::vector<art::TutorialPage> pages = art::tutorialPages(fonts);
        for (const art::TutorialPage& page : pages)
            save(page.image, data / "Tutorial" / page.fileName);
        for (int size : art::iconSizes) {
            save(art::icon(fonts, size),
                 data / "icons" / ("tavrel_" + std::to_string(size) + ".png"));
        }
        std::filesystem::create_directories(data / "icons" / "web");
        for (int size : art::webIconSizes) {
            save(art::icon(fonts, size),
                 data / "icons" / "web" / ("tavrel_" + std::to_string(size) + ".png"));
        }
        save(art::maskableIcon(fonts, art::maskableIconSize),
             data / "icons" / "web" / "tavrel_maskable.png");
        // Proof sheets are written only when --preview named a folder; they reuse the shelf's open
        // fonts and the pages already painted.
        if (!previewFolder.empty()) art::writePreviews(fonts, pages, previewFolder);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::string preview;
    // "--preview" takes the next argument, and the first argument not starting with "--" is the
    // output folder. Anything else, such as a second folder, an unknown option or a "--preview"
    // with nothing after it, clears the output so the usage line is printed.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else if (output.empty() && !argument.starts_with("--")) {
            output = argument;
        } else {
            output.clear();
            break;
        }
    }
    if (output.empty()) {
        std::fprintf(stderr, "usage: tavrel-art OUTPUT_DIR [--preview DIR]\n");
        // Exit code 2 for bad arguments, 1 for a failure while painting or writing.
        return 2;
    }
    try {
        return run(output, preview);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrel-art: %s\n", error.what());
        return 1;
    }
}
