// Broken files a player can end up with (a folder, a FIFO, a device, a huge
// or damaged picture in place of a game file), met through the real entry
// routine on the scripted back end. Each run is a child process with a time
// limit, so a load that blocks or eats memory fails instead of hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/child_run.hpp"
#include "tests/support/demo_support.hpp"
#include "tests/support/png_bytes.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::DemoResult;
using testsupport::GameFolder;

using Prepare = std::function<void(const GameFolder&)>;

// Deletes whatever the folder holds at this game file and returns its path, so the caller can put
// a hostile object in its place. The Prepare functions below all use it, and playInChild calls
// them after the fixture pictures and the one-key key map are written.
fs::path replaced(const GameFolder& folder, const std::string& file) {
    const fs::path path = folder.path() / file;
    fs::remove(path);
    return path;
}

Prepare folderAt(std::string file) {
    return [file](const GameFolder& folder) { fs::create_directory(replaced(folder, file)); };
}

// A link to an endless device: any load that reads until end of file would never stop. The rows
// expect "not a regular file" instead.
Prepare linkToDevZero(std::string file) {
    return [file](const GameFolder& folder) {
        fs::create_symlink("/dev/zero", replaced(folder, file));
    };
}

// A FIFO with no writer: opening it for reading blocks until a writer comes. Only the child's time
// limit turns such a hang into a failure.
Prepare fifoAt(std::string file) {
    return [file](const GameFolder& folder) {
        if (mkfifo(replaced(folder, file).c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
    };
}

// A file of that size that takes no room on disk.
Prepare sparseFile(std::string file, off_t size) {
    // ftruncate extends the new empty file to `size` without writing any bytes. The file reports a
    // huge size, so a size limit can be tested without filling the disk.
    return [file, size](const GameFolder& folder) {
        const int descriptor =
            open(replaced(folder, file).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Made only when both the open and the truncation worked. The descriptor is closed before
        // any throw, so a failed row leaves no open file behind.
        const bool made = descriptor >= 0 && ftruncate(descriptor, size) == 0;
        if (descriptor >= 0) close(descriptor);
        if (!made) throw std::runtime_error("cannot make a sparse file");
    };
}

Prepare bytesAt(std::string file, std::string bytes) {
    return [file, bytes](const GameFolder& folder) { folder.writeFile(file, bytes); };
}

Prepare pictureAt(std::string file, int width, int height) {
    return [file, width, height](const GameFolder& folder) {
        folder.writePicture(file, width, height);
    };
}

// Bytes of the compressed data changed and the chunk's checksum made right
// again: only decoding can tell.
Prepare undecodableBehindRightChecksums(std::string file) {
    // Works on the fixture picture already in the folder, so the PNG is a real one before it is
    // changed.
    return [file](const GameFolder& folder) {
        std::ifstream in(folder.path() / file, std::ios::binary);
        const std::string png(std::istreambuf_iterator<char>(in), {});
        const auto [data, length] = testsupport::firstImageData(png);
        if (data == std::string::npos || length < 8)
            throw std::runtime_error("image data too short to damage");
        std::string scrambled = png.substr(data, length);
        // Inverts the first eight bytes of the IDAT data, where the compressed stream begins. The
        // expected libpng message reports an invalid window size from this.
        for (std::size_t i = 0; i < 8; ++i) scrambled[i] = static_cast<char>(~scrambled[i]);
        // In a PNG chunk, the data is preceded by 4 length bytes and 4 type bytes and followed by
        // a 4-byte CRC. Taking up to data - 8 and resuming at data + length + 4 therefore swaps
        // out exactly one chunk. pngChunk rebuilds that chunk with a checksum that matches the
        // changed bytes.
        folder.writeFile(file, png.substr(0, data - 8) + testsupport::pngChunk("IDAT", scrambled) +
                                   png.substr(data + length + 4));
    };
}

// The structure stays whole, only the compressed data is overwritten.
Prepare damagedImageData(std::string file) {
    // Unlike undecodableBehindRightChecksums, the CRC is left as it was. The row therefore expects
    // the checksum of IDAT to be reported as wrong.
    return [file](const GameFolder& folder) {
        std::string png = testsupport::slurp(folder.path() / file);
        const auto [data, length] = testsupport::firstImageData(png);
        // At least 80 bytes of data keep every flipped byte inside the chunk: the loop flips bytes
        // data + 8 to data + 71, which is 64 bytes, past the stream's first eight bytes.
        if (data == std::string::npos || length < 80)
            throw std::runtime_error("image data too short to damage");
        for (std::size_t i = data + 8; i < data + 72; ++i)
            png[i] = static_cast<char>(png[i] ^ 0x5A);
        folder.writeFile(file, png);
    };
}

// A key map of exactly `size` bytes that would load, were it not too long.
std::string keymapOfSize(std::size_t size) {
    // The one key line is 10 bytes, and each comment line is 63 bytes ("; ", 60 dashes, newline).
    // For 1048576 bytes: 16643 comments bring the text to 1048519 bytes, and 57 trailing spaces
    // make up the rest. Sizes below 10 bytes would not fit the key line.
    std::string text = "KEY_Q = Q\n";
    const std::string comment = "; " + std::string(60, '-') + "\n";
    while (text.size() + comment.size() <= size) text += comment;
    text += std::string(size - text.size(), ' ');
    return text;
}

// The reason is appended after the file name and mode, in parentheses with a newline, as the rows
// build it.
const std::string keymapError =
    "KeyMapFileError: Cannot open file `config/keymap.txt' in mode `rb' ";
// A failed load returns handle -1. The next line shows the game still drawing with that handle
// rather than stopping.
const std::string stackCaseFailed = "LoadGraph data/StackCase.png 0 -> -1";
const std::string stackCaseDrawnFailed = "DrawGraph 5 40 -1 1";

// The game's fixed first line for a tutorial picture, then the path and the reason on a second
// line.
std::string tutorialError(const std::string& reason) {
    return "PictureLoadError: チュートリアル画像の読み込みに失敗\ndata/Tutorial/Tutor_Stk1.png: " +
           reason + "\n";
}

// The line on standard error for a case picture the game does without.
std::string stackCaseNote(const std::string& reason) {
    // For the case picture the game goes on with exit status 0; this line on standard error is the
    // only sign of the failure.
    return "tavrel: data/StackCase.png: " + reason + "; played without this case\n";
}

// libpng's own words for image data whose zlib header was inverted.
const std::string scrambledImageData =
    "damaged image data (libpng: IDAT: invalid window size (libpng))";

struct HostileRow {
    const char* what;
    Prepare prepare;
    // The exit status expected from the run: 1 where the game gives up, 0 where it plays on.
    int status;
    std::string err;                      // the game's standard error, then its report
    // Each line must appear somewhere in the trace; their order is not checked.
    std::vector<std::string> traceLines;  // each must appear in the trace
};

// The game's own standard error in the child goes to a file, read back after
// the run and put before the runner's report.
std::string withStandardError(const std::function<DemoResult()>& run, DemoResult* result) {
    std::FILE* captured = std::tmpfile();
    if (captured == nullptr) throw std::runtime_error("no temporary file");
    // Flushing before the switch keeps text already buffered from going into the file. Flushing
    // again after the run puts the game's last output there before stderr is restored.
    std::fflush(stderr);
    // The original descriptor is kept so that stderr can be restored afterwards. This runs only
    // inside the child, so the parent's stderr is never touched.
    const int kept = dup(STDERR_FILENO);
    dup2(fileno(captured), STDERR_FILENO);
    *result = run();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    // Rewound so the whole capture is read from the start before the temporary file is closed.
    std::rewind(captured);
    std::string text;
    for (int c; (c = std::fgetc(captured)) != EOF;) text += static_cast<char>(c);
    std::fclose(captured);
    return text;
}

// The game in a child: status, error text and trace, apart by NUL bytes.
std::optional<DemoResult> playInChild(const Prepare& prepare) {
    GameFolder folder;
    folder.writeFixturePictures();
    folder.writeKeymap("KEY_Q = Q\n");
    prepare(folder);
    // The lambda runs in the child. Only the string it returns comes back, so status, errors and
    // trace are packed into one text.
    const std::optional<std::string> outcome = testsupport::runInChild([&folder] {
        DemoResult run;
        const std::string standardError = withStandardError(
            [&folder] { return testsupport::runDemoScript(folder, "-\n"); }, &run);
        // Status, then NUL, then the captured standard error followed by the runner's own report,
        // then NUL. The trace follows with each line ended by a newline, so a trace line holding a
        // newline or NUL would be split apart.
        std::string text = std::to_string(run.status) + '\0' + standardError + run.err + '\0';
        for (const std::string& line : run.trace) text += line + '\n';
        return text;
    });
    // expectRow reads an empty result as a child that blocked or died.
    if (!outcome) return std::nullopt;
    DemoResult run;
    const std::size_t first = outcome->find('\0');
    const std::size_t second = outcome->find('\0', first + 1);
    run.status = std::stoi(outcome->substr(0, first));
    run.err = outcome->substr(first + 1, second - first - 1);
    std::string rest = outcome->substr(second + 1);
    // Every trace line was written with a closing newline, so the split yields no empty last line.
    for (std::size_t at = 0, end; (end = rest.find('\n', at)) != std::string::npos; at = end + 1)
        run.trace.push_back(rest.substr(at, end - at));
    return run;
}

void expectRow(const HostileRow& row) {
    SCOPED_TRACE(row.what);
    const std::optional<DemoResult> run = playInChild(row.prepare);
    ASSERT_TRUE(run) << "the game blocked, or died, on this file";
    EXPECT_EQ(run->status, row.status);
    EXPECT_EQ(run->err, row.err);
    for (const std::string& line : row.traceLines)
        EXPECT_NE(std::find(run->trace.begin(), run->trace.end(), line), run->trace.end()) << line;
}

// Files that are not small regular files end the game with status 1 and the key map error. The
// limit is exact: 1048576 bytes loads and one byte more fails. A 4 GiB sparse file reaches the
// same size check without taking any room. A line the key map cannot read still loads with status
// 0 and is reported in the welcome block, while bytes that are not UTF-8 exit with 1.
TEST(HostileFiles, AKeyMapThatIsNoSmallRegularFileIsTheKeyMapError) {
    const HostileRow rows[] = {
        {"a symlink to /dev/zero",
         linkToDevZero("config/keymap.txt"),
         1,
         keymapError + "(not a regular file)\n",
         {}},
        {"a FIFO no one writes to",
         fifoAt("config/keymap.txt"),
         1,
         keymapError + "(not a regular file)\n",
         {}},
        {"a folder", folderAt("config/keymap.txt"), 1, keymapError + "(Is a directory)\n", {}},
        {"a sparse file of 4 GiB",
         sparseFile("config/keymap.txt", off_t{4} << 30),
         1,
         keymapError + "(larger than 1048576 bytes)\n",
         {}},
        {"one byte over 1 MiB",
         bytesAt("config/keymap.txt", keymapOfSize((1u << 20) + 1)),
         1,
         keymapError + "(larger than 1048576 bytes)\n",
         {}},
        {"exactly 1 MiB still loads",
         bytesAt("config/keymap.txt", keymapOfSize(1u << 20)),
         0,
         "",
         {"DrawString 100 140 \"1 Keys Loaded\" 0xFFFFFF 0x000000"}},
        // A line the key map cannot read is told in the welcome block, as ever.
        {"binary junk",
         bytesAt("config/keymap.txt", "KEY_Q = Q\n\x1B[2J\x01 = 2\n"),
         0,
         "",
         {"DrawString 100 140 \"Error in Line(2)\" 0xFFFFFF 0x000000"}},
        {"cut off in a key name",
         bytesAt("config/keymap.txt", "KEY_Q = Q\nKEY_NUMP"),
         0,
         "",
         {"DrawString 100 140 \"Error in Line(2)\" 0xFFFFFF 0x000000"}},
        {"bytes that are not UTF-8",
         bytesAt("config/keymap.txt", "KEY_Q = Q\n\xFF\xFE = 2\n"),
         1,
         "KeyMapFileError: config/keymap.txt line 2: invalid UTF-8 sequence\n",
         {}},
    };
    // playInChild builds a fresh folder for each row, so a file from one row never reaches the
    // next.
    for (const HostileRow& row : rows) expectRow(row);
}

// Every unusable case picture leaves status 0, a note on stderr, a load returning -1 and a draw
// with that handle. The limit of 1200x1800 is checked both ways: 1201 wide fails and 1200x1800
// loads. A sparse file of 32 MiB exceeds the 16777216-byte limit.
TEST(HostileFiles, ACasePictureThatCannotBeUsedIsDrawnAsTheFailedHandleAndNamed) {
    const std::vector<std::string> failedAndDrawn = {stackCaseFailed, stackCaseDrawnFailed};
    const HostileRow rows[] = {
        {"a folder", folderAt("data/StackCase.png"), 0, stackCaseNote("Is a directory"),
         failedAndDrawn},
        {"a symlink to /dev/zero", linkToDevZero("data/StackCase.png"), 0,
         stackCaseNote("not a regular file"), failedAndDrawn},
        {"a FIFO no one writes to", fifoAt("data/StackCase.png"), 0,
         stackCaseNote("not a regular file"), failedAndDrawn},
        {"a sparse file of 32 MiB", sparseFile("data/StackCase.png", off_t{32} << 20), 0,
         stackCaseNote("larger than 16777216 bytes"), failedAndDrawn},
        {"an empty file", bytesAt("data/StackCase.png", ""), 0, stackCaseNote("not a PNG file"),
         failedAndDrawn},
        {"a header claiming 20000 by 20000",
         bytesAt("data/StackCase.png", testsupport::pngClaimingSize(20000, 20000)), 0,
         stackCaseNote("20000x20000 pixels, more than the 1200x1800 allowed"), failedAndDrawn},
        {"a real picture one pixel wider than four windows",
         pictureAt("data/StackCase.png", 1201, 1800), 0,
         stackCaseNote("1201x1800 pixels, more than the 1200x1800 allowed"), failedAndDrawn},
        {"undecodable image data behind right checksums",
         undecodableBehindRightChecksums("data/StackCase.png"), 0,
         stackCaseNote(scrambledImageData), failedAndDrawn},
        // Any size loads; one too small to frame the cells is drawn and named.
        {"a single pixel",
         pictureAt("data/StackCase.png", 1, 1),
         0,
         "tavrel: data/StackCase.png: 1x1 pixels, smaller than the 70x405 of the frame around "
         "the stack; drawn as it is\n",
         {"GetGraphSize data/StackCase.png -> 1 1", "DrawGraph 5 40 data/StackCase.png 1"}},
        {"a real picture of four windows each way loads",
         pictureAt("data/StackCase.png", 1200, 1800),
         0,
         "",
         {"LoadGraph data/StackCase.png 0 -> data/StackCase.png",
          "DrawGraph 5 40 data/StackCase.png 1"}},
    };
    for (const HostileRow& row : rows) expectRow(row);
}

// Here every unusable picture exits with status 1, and the failed load shows in the trace. The two
// damage cases differ: a wrong CRC is caught by its checksum, while scrambled data behind a right
// CRC is caught only by decoding. Pages smaller than 300x450, down to 300x449, load with status 0
// and a note on stderr.
TEST(HostileFiles, ATutorialPictureThatCannotBeUsedIsTheTutorialsErrorNamingIt) {
    const std::string failed = "LoadGraph data/Tutorial/Tutor_Stk1.png 0 -> -1";
    const HostileRow rows[] = {
        {"a folder",
         folderAt("data/Tutorial/Tutor_Stk1.png"),
         1,
         tutorialError("Is a directory"),
         {failed}},
        {"a symlink to /dev/zero",
         linkToDevZero("data/Tutorial/Tutor_Stk1.png"),
         1,
         tutorialError("not a regular file"),
         {failed}},
        {"a FIFO no one writes to",
         fifoAt("data/Tutorial/Tutor_Stk1.png"),
         1,
         tutorialError("not a regular file"),
         {failed}},
        {"a header claiming 20000 by 20000",
         bytesAt("data/Tutorial/Tutor_Stk1.png", testsupport::pngClaimingSize(20000, 20000)),
         1,
         tutorialError("20000x20000 pixels, more than the 1200x1800 allowed"),
         {failed}},
        {"a real picture one pixel taller than four windows",
         pictureAt("data/Tutorial/Tutor_Stk1.png", 300, 1801),
         1,
         tutorialError("300x1801 pixels, more than the 1200x1800 allowed"),
         {failed}},
        {"damaged compressed data (its checksum no longer matches)",
         damagedImageData("data/Tutorial/Tutor_Stk1.png"),
         1,
         tutorialError("damaged: the checksum of chunk 'IDAT' is wrong"),
         {failed}},
        // Found only by decoding every row, though no page is shown at start.
        {"undecodable image data behind right checksums",
         undecodableBehindRightChecksums("data/Tutorial/Tutor_Stk1.png"),
         1,
         tutorialError(scrambledImageData),
         {failed}},
        // A page smaller than the window it covers is shown as it is, and named.
        {"a single pixel",
         pictureAt("data/Tutorial/Tutor_Stk1.png", 1, 1),
         0,
         "tavrel: data/Tutorial/Tutor_Stk1.png: 1x1 pixels, smaller than the 300x450 of the "
         "window; drawn as it is\n",
         {"GetGraphSize data/Tutorial/Tutor_Stk1.png -> 1 1"}},
        {"one pixel short of the window",
         pictureAt("data/Tutorial/Tutor_Stk1.png", 300, 449),
         0,
         "tavrel: data/Tutorial/Tutor_Stk1.png: 300x449 pixels, smaller than the 300x450 of the "
         "window; drawn as it is\n",
         {"GetGraphSize data/Tutorial/Tutor_Stk1.png -> 300 449"}},
    };
    for (const HostileRow& row : rows) expectRow(row);
}

// Each tile picture needs a minimum size: StackImage 60x240, loaded as 12 pieces of 60x20, and
// StreamImage 20x80. Anything smaller or over 1200x1800 exits with status 1. A 240-tall stream
// picture still loads, with only four 20x20 cells taken from it.
TEST(HostileFiles, ATilePictureThatCannotBeUsedIsTheAreasErrorNamingIt) {
    const HostileRow rows[] = {
        {"a header claiming 20000 by 20000",
         bytesAt("data/StackImage.png", testsupport::pngClaimingSize(20000, 20000)),
         1,
         "PictureLoadError: StackImageの読み込みに失敗\n"
         "data/StackImage.png: 20000x20000 pixels, more than the 1200x1800 allowed\n",
         {"LoadDivGraph data/StackImage.png 12 1 12 60 20 0 -> -1"}},
        {"a single pixel",
         pictureAt("data/StackImage.png", 1, 1),
         1,
         "PictureLoadError: StackImageの読み込みに失敗\n"
         "data/StackImage.png: 1x1 pixels, needs 60x240\n",
         {}},
        {"a FIFO no one writes to",
         fifoAt("data/RegisterImage.png"),
         1,
         "PictureLoadError: RegisterImageの読み込みに失敗\n"
         "data/RegisterImage.png: not a regular file\n",
         {}},
        {"undecodable image data behind right checksums",
         undecodableBehindRightChecksums("data/RegisterImage.png"),
         1,
         "PictureLoadError: RegisterImageの読み込みに失敗\ndata/RegisterImage.png: " +
             scrambledImageData + "\n",
         {}},
        {"one pixel wider than four windows",
         pictureAt("data/StreamImage.png", 1201, 80),
         1,
         "PictureLoadError: StreamImageの読み込みに失敗\n"
         "data/StreamImage.png: 1201x80 pixels, more than the 1200x1800 allowed\n",
         {}},
        {"one cell short",
         pictureAt("data/StreamImage.png", 20, 60),
         1,
         "PictureLoadError: StreamImageの読み込みに失敗\n"
         "data/StreamImage.png: 20x60 pixels, needs 20x80\n",
         {}},
        // The game cuts the top four cells of a taller stream picture and plays on.
        {"twelve cells where four are cut",
         pictureAt("data/StreamImage.png", 20, 240),
         0,
         "",
         {"LoadDivGraph data/StreamImage.png 4 1 4 20 20 0 -> 0"}},
    };
    for (const HostileRow& row : rows) expectRow(row);
}

}  // namespace
