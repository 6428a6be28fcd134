// The scripted back end on its own: trace forms, pictures on the canvas, and
// how snapshots, number answers, shots and the close come out of a script.
#include "platform/scripted/scripted_backend.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/demo_support.hpp"

namespace {

using platform::Script;
using platform::ScriptedBackend;
using platform::ScriptError;

// Pairs a backend built from parsed script text with the trace its callback fills. trace is
// declared before backend, so it is constructed first and already exists when the lambda, which
// captures this, first writes to it. A script the parser refuses throws ScriptError from this
// constructor.
struct TracedBackend {
    explicit TracedBackend(std::string_view script, bool timedemo = true)
        : backend(platform::parseScript(script),
                  ScriptedBackend::Options{
                      timedemo, [this](const std::string& line) { trace.push_back(line); }}) {}

    // Starts the library in the game's window size, then forgets that part of the trace.
    void start() {
        // Gives the canvas its 300 by 450 size before init, the size the shot test later expects
        // in the saved file.
        backend.setGraphMode(300, 450, 16, 60);
        // An ASSERT inside a void helper returns from start only, so the calling test keeps
        // running after a failed init.
        ASSERT_EQ(backend.init(), 0) << backend.getFailureReason();
        // Drops the SetGraphMode and DxLib_Init lines so each test's expected trace begins with
        // its own calls.
        trace.clear();
    }

    std::vector<std::string> trace;
    ScriptedBackend backend;
};

// Lets unique_ptr free the surfaces returned by SDL_ConvertSurfaceFormat and IMG_Load.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Converts first so every pixel is one 4-byte Uint32 whatever the source format; pitch is in
// bytes, so pitch / 4 is the row stride in pixels. With a pitch of 1200 on a 300-wide surface,
// (120, 220) is index 220 * 300 + 120 = 66120. The converted copy is freed when rgb goes out of
// scope.
std::array<Uint8, 3> pixelAt(SDL_Surface* surface, int x, int y) {
    Surface rgb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0));
    const Uint32 pixel = static_cast<const Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x];
    std::array<Uint8, 3> colour{};
    SDL_GetRGB(pixel, rgb->format, &colour[0], &colour[1], &colour[2]);
    return colour;
}

// One call made on a started backend and the single trace line it must leave.
struct TraceRow {
    const char* what;
    std::function<void(ScriptedBackend&)> call;
    const char* line;
};

TEST(ScriptedBackend, TracesEveryCallInItsOwnForm) {
    const TraceRow rows[] = {
        {"graph mode", [](ScriptedBackend& b) { b.setGraphMode(300, 450, 16, 60); },
         "SetGraphMode 300 450 16 60"},
        {"window mode", [](ScriptedBackend& b) { b.changeWindowMode(1); }, "ChangeWindowMode 1"},
        {"title", [](ScriptedBackend& b) { b.setWindowText("tavrel"); },
         "SetWindowText \"tavrel\""},
        {"end", [](ScriptedBackend& b) { b.end(); }, "DxLib_End"},
        {"wait", [](ScriptedBackend& b) { b.waitTimer(50); }, "WaitTimer 50"},
        {"whole clear", [](ScriptedBackend& b) { b.clearDrawScreen(nullptr); }, "ClearDrawScreen"},
        {"clear of a rectangle",
         [](ScriptedBackend& b) {
             // The four values are echoed in the trace in the order given.
             const DxRect area{1, 2, 30, 40};
             b.clearDrawScreen(&area);
         },
         "ClearDrawScreen 1 2 30 40"},
        {"text", [](ScriptedBackend& b) { b.drawString(80, 430, "Score:5", 0xFFFFFF, 0); },
         "DrawString 80 430 \"Score:5\" 0xFFFFFF 0x000000"},
        {"quotes and backslashes escaped",
         [](ScriptedBackend& b) { b.drawString(0, 0, "a \"b\" \\c", 0xBBBBBB, 0); },
         "DrawString 0 0 \"a \\\"b\\\" \\\\c\" 0xBBBBBB 0x000000"},
        {"colours in six upper-case digits",
         [](ScriptedBackend& b) { b.drawString(1, 2, "", 0xab, 0x80ff80); },
         "DrawString 1 2 \"\" 0x0000AB 0x80FF80"},
        {"no picture", [](ScriptedBackend& b) { b.drawGraph(25, 5, 0, 1); }, "DrawGraph 25 5 0 1"},
        {"failed picture", [](ScriptedBackend& b) { b.drawGraph(5, 40, -1, 1); },
         "DrawGraph 5 40 -1 1"},
        {"unknown picture", [](ScriptedBackend& b) { b.deleteGraph(77, 0); }, "DeleteGraph 77 0"},
        {"missing picture", [](ScriptedBackend& b) { b.loadGraph("no/such.png", 0); },
         "LoadGraph no/such.png 0 -> -1"},
        {"number entry past the script: cancelled",
         [](ScriptedBackend& b) { b.keyInputNumber(80, 260, 999999, 0, 1); },
         "KeyInputNumber 80 260 999999 0 1 -> 1000000"},
        {"snapshot past the script: no key",
         [](ScriptedBackend& b) {
             // The buffer's contents are never read; with an empty script the trace shows "-" for
             // no key held.
             char keys[256];
             b.getHitKeyStateAll(keys);
         },
         "GetHitKeyStateAll -> -"},
        {"messages past the script: closing", [](ScriptedBackend& b) { b.processMessage(); },
         "ProcessMessage -> -1"},
    };
    // Every row gets a fresh backend over an empty script, so each call past the script shows its
    // fallback answer: 1000000 for number entry, "-" for keys, -1 for ProcessMessage. Comparing
    // the whole trace with one line also proves a call logs nothing beyond its own line.
    for (const TraceRow& row : rows) {
        SCOPED_TRACE(row.what);
        TracedBackend traced("");
        traced.start();
        row.call(traced.backend);
        EXPECT_EQ(traced.trace, std::vector<std::string>{row.line});
    }
}

TEST(ScriptedBackend, StartsOrFailsToStart) {
    TracedBackend started("");
    EXPECT_EQ(started.backend.init(), 0);
    EXPECT_EQ(started.trace, std::vector<std::string>{"DxLib_Init -> 0"});

    // The init-fails line turns the whole run's init into a failure.
    TracedBackend failing("init-fails\n");
    EXPECT_EQ(failing.backend.init(), -1);
    EXPECT_EQ(failing.trace, std::vector<std::string>{"DxLib_Init -> -1"});
    // Nothing can be drawn or loaded without a started library.
    EXPECT_EQ(failing.backend.loadGraph("data/StackCase.png", 0), -1);
    EXPECT_EQ(failing.backend.drawString(0, 0, "x", 0xFFFFFF, 0), -1);
}

TEST(ScriptedBackend, DescribesPicturesByWhatTheyShow) {
    testsupport::GameFolder folder;
    folder.writePicture("data/Cells.png", 20, 80, 20);
    folder.writePicture("data/Case.png", 30, 30);
    const std::string cells = (folder.path() / "data/Cells.png").string();
    const std::string whole = (folder.path() / "data/Case.png").string();

    TracedBackend traced("");
    traced.start();
    std::array<int, 4> handles{};
    // The arguments are total pieces, across, down, then piece width and height, so this cuts
    // Cells.png into four 20 by 20 pieces in one column. Each piece is traced afterwards as the
    // path followed by # and its index.
    ASSERT_EQ(traced.backend.loadDivGraph(cells.c_str(), 4, 1, 4, 20, 20, handles.data(), 0), 0);
    const int caseHandle = traced.backend.loadGraph(whole.c_str(), 0);
    ASSERT_GT(caseHandle, 0);
    traced.backend.drawGraph(30, 10, handles[3], 1);
    traced.backend.drawGraph(25, 5, caseHandle, 0);
    // Deleting piece 1 is still traced with its description; the next draw of that handle shows
    // only the raw number.
    traced.backend.deleteGraph(handles[1], 0);
    traced.backend.drawGraph(55, 10, handles[1], 1);

    const std::vector<std::string> expected = {
        "LoadDivGraph " + cells + " 4 1 4 20 20 0 -> 0",
        "LoadGraph " + whole + " 0 -> " + whole,
        "DrawGraph 30 10 " + cells + "#3 1",
        "DrawGraph 25 5 " + whole + " 0",
        // described before it goes; afterwards only its number is left
        "DeleteGraph " + cells + "#1 0",
        "DrawGraph 55 10 " + std::to_string(handles[1]) + " 1",
    };
    EXPECT_EQ(traced.trace, expected);
}

TEST(ScriptedBackend, RefusesDividedPicturesItCannotCut) {
    testsupport::GameFolder folder;
    // Twelve 60 by 20 pieces in one column need 60 by 240: Short is 220 tall, Narrow is one pixel
    // too thin, and only Exact can be cut.
    folder.writePicture("data/Short.png", 60, 220, 20);  // one cell short of twelve
    folder.writePicture("data/Narrow.png", 59, 240, 20);
    folder.writePicture("data/Exact.png", 60, 240, 20);
    folder.writeFile("data/Text.png", "not a picture\n");
    const struct {
        const char* file;
        int result;
    } rows[] = {{"data/Missing.png", -1},
                {"data/Text.png", -1},
                {"data/Short.png", -1},
                {"data/Narrow.png", -1},
                {"data/Exact.png", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        TracedBackend traced("");
        traced.start();
        const std::string path = (folder.path() / row.file).string();
        std::array<int, 12> handles{};
        EXPECT_EQ(traced.backend.loadDivGraph(path.c_str(), 12, 1, 12, 60, 20, handles.data(), 0),
                  row.result);
        // A refused cut is still traced, with -1 as its result.
        EXPECT_EQ(traced.trace.back(),
                  "LoadDivGraph " + path + " 12 1 12 60 20 0 -> " + std::to_string(row.result));
    }
}

TEST(ScriptedBackend, HandsOutSnapshotsAndAnswersInScriptOrder) {
    // Four answers in order: two snapshots, a number entry answer, then a third snapshot.
    TracedBackend traced("KEY_NUMPAD2 KEY_SPACE\n-\ninput 123\nKEY_Q\n");
    traced.start();
    std::array<char, 256> keys;
    // Every slot starts at 0xFF, so a slot that reads 0 afterwards proves the call wrote all 256
    // entries.
    keys.fill(static_cast<char>(0xFF));

    ASSERT_EQ(traced.backend.getHitKeyStateAll(keys.data()), 0);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Only slots 57 and 80, the codes the trace names KEY_SPACE and KEY_NUMPAD2, may be set.
        EXPECT_EQ(keys[code] != 0, code == 57 || code == 80);
    }
    // While script items remain, processMessage answers 0.
    EXPECT_EQ(traced.backend.processMessage(), 0);
    traced.backend.getHitKeyStateAll(keys.data());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0), 256);
    EXPECT_EQ(traced.backend.keyInputNumber(80, 260, 999999, 0, 1), 123);
    // Takes KEY_Q, the last item, which leaves the script exhausted.
    traced.backend.getHitKeyStateAll(keys.data());
    // The script has run out: the window is closing and the keys are all up.
    EXPECT_EQ(traced.backend.processMessage(), -1);
    // Filled with 1 so that 256 zeros show the snapshot past the end cleared every slot.
    keys.fill(1);
    traced.backend.getHitKeyStateAll(keys.data());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0), 256);
    EXPECT_EQ(traced.backend.keyInputNumber(80, 260, 999999, 0, 1), 1000000);

    const std::vector<std::string> expected = {
        "GetHitKeyStateAll -> KEY_SPACE KEY_NUMPAD2",  // code order (57, 80), not script order
        "ProcessMessage -> 0",
        "GetHitKeyStateAll -> -",
        "KeyInputNumber 80 260 999999 0 1 -> 123",
        "GetHitKeyStateAll -> KEY_Q",
        "ProcessMessage -> -1",
        "GetHitKeyStateAll -> -",
        "KeyInputNumber 80 260 999999 0 1 -> 1000000",
    };
    EXPECT_EQ(traced.trace, expected);
}

// Each pointer line is a snapshot; the pointer stays as the last one left it.
// Only a script that moves the pointer has its snapshots traced.
TEST(ScriptedBackend, HandsOutThePointerWithTheSnapshots) {
    const struct {
        const char* script;
        std::vector<std::string> pointerTrace;
    } rows[] = {
        {"-\npress 40 20\nmove 41 300\n-\nrelease 220 310\n",
         {"GetPointerState -> -1 -1 up", "GetPointerState -> 40 20 pressed",
          "GetPointerState -> 41 300 pressed", "GetPointerState -> 41 300 pressed",
          "GetPointerState -> 220 310 up"}},
        {"-\nKEY_A\n-\n-\n-\n", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        TracedBackend traced(row.script);
        traced.start();
        std::vector<DxPointer> seen;
        for (int frame = 0; frame < 5; ++frame) {
            char keys[256];
            traced.backend.getHitKeyStateAll(keys);
            // Zeroed first, so the second row's checks would also catch a pointer the backend left
            // unwritten.
            DxPointer pointer{};
            ASSERT_EQ(traced.backend.getPointerState(&pointer), 0);
            seen.push_back(pointer);
        }
        std::vector<std::string> pointerTrace;
        // Keeps only the pointer lines; starts_with needs C++20.
        std::copy_if(traced.trace.begin(), traced.trace.end(), std::back_inserter(pointerTrace),
                     [](const std::string& line) { return line.starts_with("GetPointerState"); });
        EXPECT_EQ(pointerTrace, row.pointerTrace);
        if (row.pointerTrace.empty()) {
            for (const DxPointer& pointer : seen) EXPECT_EQ(pointer.pressed, 0);
        } else {
            // Frame index 2 took the move line, the third snapshot.
            EXPECT_EQ(seen[2].x, 41);
            EXPECT_EQ(seen[2].y, 300);
            EXPECT_EQ(seen[3].pressed, 1) << "a snapshot without a pointer moves nothing";
            EXPECT_EQ(seen[4].pressed, 0);
        }
    }
}

TEST(ScriptedBackend, RefusesAnAnswerOfTheWrongKind) {
    const struct {
        const char* script;
        bool snapshotAsked;
        int line;
    } rows[] = {
        {"# a number where a snapshot is asked for\n-\ninput 5\n", true, 3},
        {"-\nKEY_A\n", false, 1},
        {"shot a.png\nclose\n\nKEY_N\n", false, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        testsupport::GameFolder folder;
        TracedBackend traced(row.script);
        traced.start();
        // The working folder moves into a fresh game folder, so the relative a.png of the third
        // row is resolved there.
        testsupport::WorkingFolder inFolder(folder.path());
        char keys[256];
        // Only the first row consumes one snapshot first, so its second call reaches the input
        // line.
        if (row.snapshotAsked) traced.backend.getHitKeyStateAll(keys);
        try {
            if (row.snapshotAsked) {
                traced.backend.getHitKeyStateAll(keys);
            } else {
                traced.backend.keyInputNumber(80, 260, 999999, 0, 1);
            }
            ADD_FAILURE() << "the wrong kind of answer was taken";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), row.line);
        }
    }
}

TEST(ScriptedBackend, CloseTakesEffectAtTheNextSnapshot) {
    TracedBackend traced("KEY_A\nclose\nKEY_B\nKEY_C\n");
    traced.start();
    char keys[256];
    traced.backend.getHitKeyStateAll(keys);
    EXPECT_EQ(traced.backend.processMessage(), 0) << "the close is not reached yet";
    traced.backend.getHitKeyStateAll(keys);
    // Slot 48 is KEY_B's, which shows the snapshot after the close was taken from the line after
    // it.
    EXPECT_NE(keys[48], 0) << "the snapshot after the close is KEY_B's";
    EXPECT_EQ(traced.backend.processMessage(), -1);
    EXPECT_EQ(traced.backend.processMessage(), -1) << "a closing window stays closing";
}

TEST(ScriptedBackend, ShotSavesTheCanvasAsItStandsAtTheNextSnapshot) {
    testsupport::GameFolder folder;
    folder.writePicture("data/Block.png", 40, 40);
    const std::string block = (folder.path() / "data/Block.png").string();
    const std::string shot = (folder.path() / "shot.png").string();

    TracedBackend traced("-\nshot " + shot + "\nKEY_A\n");
    traced.start();
    const int handle = traced.backend.loadGraph(block.c_str(), 0);
    char keys[256];
    traced.backend.clearDrawScreen(nullptr);
    traced.backend.getHitKeyStateAll(keys);
    EXPECT_FALSE(folder.exists("shot.png")) << "saved before its snapshot";
    // Drawn between the two snapshots, so the block must appear in the shot.
    traced.backend.drawGraph(100, 200, handle, 1);
    traced.backend.getHitKeyStateAll(keys);
    traced.backend.clearDrawScreen(nullptr);  // drawn over after the shot: must not show

    Surface saved(IMG_Load(shot.c_str()));
    ASSERT_TRUE(saved) << IMG_GetError();
    EXPECT_EQ(saved->w, 300);
    EXPECT_EQ(saved->h, 450);
    Surface source(IMG_Load(block.c_str()));
    const auto expected = pixelAt(source.get(), 0, 0);
    // The 40 by 40 block drawn at (100, 200) covers (120, 220); (10, 10) lies outside it and keeps
    // the cleared black.
    const auto inside = pixelAt(saved.get(), 120, 220);
    for (int channel = 0; channel < 3; ++channel) {
        // the canvas keeps 5 or 6 bits of each channel
        EXPECT_NEAR(inside[channel], expected[channel], 8) << "channel " << channel;
    }
    EXPECT_EQ(pixelAt(saved.get(), 10, 10), (std::array<Uint8, 3>{0, 0, 0}));
}

TEST(ScriptedBackend, ShotThatCannotBeWrittenNamesItsLine) {
    TracedBackend traced("-\nshot /no/such/folder/a.png\n-\n");
    traced.start();
    char keys[256];
    traced.backend.getHitKeyStateAll(keys);
    try {
        traced.backend.getHitKeyStateAll(keys);
        ADD_FAILURE() << "the shot was taken for written";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.line(), 2);
    }
}

// framesDrawn counts clears only, so seven clears give 7 whatever waitTimer does.
TEST(ScriptedBackend, CountsOneFramePerClear) {
    TracedBackend traced("");
    traced.start();
    for (int frame = 0; frame < 7; ++frame) {
        traced.backend.clearDrawScreen(nullptr);
        traced.backend.waitTimer(50);
    }
    EXPECT_EQ(traced.backend.framesDrawn(), 7);
}

}  // namespace
