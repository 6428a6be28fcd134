// Test support for playing the real game headless: a throw-away game folder
// and an in-process run of a demo script with its trace kept in memory.
//
//   GameFolder folder;                       // temp dir with data/, data/Tutorial/, config/
//   folder.writeFixturePictures();           // stand-in PNGs of the sizes the game cuts
//   folder.writeKeymap("KEY_NUMPAD2 = 2\n"); // config/keymap.txt, exactly these bytes
//   DemoResult run = runDemoScript(folder, "-\nKEY_NUMPAD2\n");
//   run.status, run.trace (one line per dx_ call), run.out, run.err
//
// Or folder.copyRepositoryFiles() for the shipped art and key map. Every run starts from the
// per-thread module state a fresh program has, and never writes into the source tree.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace testsupport {

// A temporary folder holding empty data/, data/Tutorial/ and config/ folders,
// the test's own: files are copied or written into it, never linked, so a
// test may change anything in it and no other folder sees the change.
class GameFolder {
public:
    GameFolder();

    const std::filesystem::path& path() const { return folder_.path(); }

    // Copies the repository's data/ and config/ as they stand in the source tree.
    void copyRepositoryFiles() const;
    // Stand-ins for the six board pictures and the eleven tutorial pages, each
    // exactly as large as the cells the game cuts from it, every cell a colour
    // of its own.
    void writeFixturePictures() const;
    // A PNG of the given size; bands cellHeight pixels high (the whole picture
    // when 0) each get a colour of their own. Encoded once a process for each
    // name and size, as a table's rows ask for the same pictures again.
    void writePicture(const std::string& relativePath, int width, int height,
                      int cellHeight = 0) const;
    void writeKeymap(std::string_view text) const;
    void writeFile(const std::string& relativePath, std::string_view bytes) const;
    void removeFile(const std::string& relativePath) const;
    bool exists(const std::string& relativePath) const;

private:
    TempFolder folder_;
};

// The pictures and the key map the game loads that the repository lacks, by
// their paths; none in a whole tree.
std::vector<std::string> missingGameFiles();

struct DemoResult {
    int status = -1;
    std::vector<std::string> trace;
    std::string out;
    std::string err;
};

struct DemoRunOptions {
    // Skip the 50 ms waits (and get the frames line on out) so tests run fast.
    bool timedemo = true;
    std::string tracePath;  // also write the trace to this file (relative to the folder)
    // Run instead of the player's game, on the same back end (see DemoOptions).
    std::function<void()> entry;
};

// Writes the script to script.txt in the folder and runs tavrel-demo's runner
// on it there, as `tavrel-demo script.txt` would; the working directory is
// put back afterwards.
DemoResult runDemoScript(const GameFolder& folder, std::string_view script,
                         const DemoRunOptions& options = {});

// Runs `body` in the folder, as a fresh program would start there: with the
// per-thread module state of a new thread; the working directory is put back.
void runInFolder(const GameFolder& folder, const std::function<void()>& body);

// The trace cut into frames: each begins at a ClearDrawScreen and runs up to
// the next one. Lines before the first ClearDrawScreen (the start) are left out.
std::vector<std::vector<std::string>> framesOf(const std::vector<std::string>& trace);

// How many lines start with the given text.
int countLines(const std::vector<std::string>& lines, std::string_view prefix);

}  // namespace testsupport
