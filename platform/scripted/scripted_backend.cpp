// The headless back end. Every call writes one trace line before it returns;
// the results shown after " -> " are the ones the game examines.
#include "platform/scripted/scripted_backend.hpp"

#include <cstring>
#include <thread>

#include "platform/canvas/canvas.hpp"
#include "platform/scripted/trace_text.hpp"

namespace platform {

namespace {

// The size of the key state array that GetHitKeyStateAll clears and fills. Each held key code from
// the script is used directly as an index into that array, so the game's buffer must hold at least
// this many chars.
constexpr int keyCodeCount = 256;

using std::to_string;

}  // namespace

// Only the script and options are kept here. No canvas exists until init, so until then draws
// return -1 and a shot item throws.
ScriptedBackend::ScriptedBackend(Script script, Options options)
    : script_(std::move(script)), options_(std::move(options)) {}

ScriptedBackend::~ScriptedBackend() = default;

double ScriptedBackend::secondsOfFrames() const {
    // With no ClearDrawScreen yet, firstFrame_ was never set, so 0 is returned rather than the
    // time since an unset point.
    if (frames_ == 0) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame_).count();
}

const ScriptItem* ScriptedBackend::nextAnswer() {
    // Shot and close items are consumed here as they come. A snapshot or number answer is returned
    // still in hand, and the caller advances past it only after checking its kind, so a mismatch
    // throws with that item's line.
    while (const ScriptItem* item = script_.current()) {
        if (item->kind == ScriptItem::Kind::snapshot || item->kind == ScriptItem::Kind::input)
            return item;
        if (item->kind == ScriptItem::Kind::close) {
            // A close does not stop the loop. It only makes processMessage answer -1 from now on,
            // and the items after it are still handed out.
            closing_ = true;
        } else if (!canvas_) {
            // A shot needs pixels, so one reached before init or after end fails the whole run,
            // naming the script line.
            throw ScriptError(item->line, "no screen to save: the library has not started");
        } else if (std::string failure; !canvas_->savePng(item->path, &failure)) {
            throw ScriptError(item->line, "cannot write " + item->path + " (" + failure + ")");
        }
        script_.advance();
    }
    return nullptr;
}

std::string ScriptedBackend::picture(int handle) const {
    // Without a canvas there is nothing to describe, so the trace shows the bare handle number.
    return canvas_ ? canvas_->describePicture(handle) : to_string(handle);
}

int ScriptedBackend::setGraphMode(int width, int height, int colourDepth, int refreshRate) {
    // The size is only stored. init makes the canvas from it once, and a later call does not
    // resize a canvas that already exists.
    width_ = width;
    height_ = height;
    if (tracing()) {
        trace(traceLine({"SetGraphMode", to_string(width), to_string(height),
                         to_string(colourDepth), to_string(refreshRate)}));
    }
    return 0;
}

int ScriptedBackend::changeWindowMode(int windowed) {
    if (tracing()) trace(traceLine({"ChangeWindowMode", to_string(windowed)}));
    return 0;
}

int ScriptedBackend::setWindowText(const char* title) {
    if (tracing()) trace(traceLine({"SetWindowText", traceQuoted(title)}));
    return 0;
}

int ScriptedBackend::init() {
    int result = 0;
    // A script that asks for a failed init wins even over a canvas already made. A second init
    // with a canvas keeps that canvas and returns 0.
    if (script_.initFails()) {
        failure_ = "init-fails in the script";
        result = -1;
    } else if (!canvas_) {
        std::unique_ptr<EarlyPictures> early;
        // Early pictures are set up against the window size before the canvas is created. If
        // creating the canvas fails, they are simply dropped along with early.
        if (!options_.earlyPictures.empty()) {
            early = std::make_unique<EarlyPictures>(options_.earlyPictures,
                                                    PictureBounds::forCanvas(width_, height_));
        }
        // failure_ is handed over so the reason for a failed creation can be recorded for
        // GetFailureReason.
        canvas_ = Canvas::create(width_, height_, &failure_);
        if (canvas_) {
            canvas_->useEarlyPictures(std::move(early));
        } else {
            result = -1;
        }
    }
    if (tracing()) trace(traceLine({"DxLib_Init", "->", to_string(result)}));
    return result;
}

int ScriptedBackend::end() {
    // After this every draw returns -1 and a shot item throws, just as before init.
    canvas_.reset();
    if (tracing()) trace("DxLib_End");
    return 0;
}

int ScriptedBackend::processMessage() {
    // A script that has run out stands for a player who closed the window.
    const int result = closing_ || script_.current() == nullptr ? -1 : 0;
    if (tracing()) trace(traceLine({"ProcessMessage", "->", to_string(result)}));
    return result;
}

int ScriptedBackend::waitTimer(int milliseconds) {
    if (tracing()) trace(traceLine({"WaitTimer", to_string(milliseconds)}));
    // Zero or negative waits never sleep. In timedemo no wait sleeps, so frames run as fast as
    // drawing allows.
    if (!options_.timedemo && milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    return 0;
}

int ScriptedBackend::clearDrawScreen(const DxRect* rect) {
    // The post-increment makes the first clear, and only the first, stamp the start time. Frames
    // are counted even without a canvas.
    if (frames_++ == 0) firstFrame_ = std::chrono::steady_clock::now();
    if (tracing()) {
        trace(rect == nullptr
                  ? std::string("ClearDrawScreen")
                  : traceLine({"ClearDrawScreen", to_string(rect->left), to_string(rect->top),
                               to_string(rect->right), to_string(rect->bottom)}));
    }
    if (!canvas_) return -1;
    if (rect == nullptr) {
        canvas_->clear();
        return 0;
    }
    SDL_Surface* surface = canvas_->surface();
    // The rectangle's right and bottom become a width and height. For example, {10, 20, 110, 70}
    // fills 100 by 50 pixels from (10, 20).
    SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    return SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, 0, 0, 0)) == 0 ? 0 : -1;
}

int ScriptedBackend::getHitKeyStateAll(char* keyStates) {
    const ScriptItem* answer = nextAnswer();
    // The game asked for keys, but the script holds a number entry answer, so the run stops at
    // that script line.
    if (answer != nullptr && answer->kind != ScriptItem::Kind::snapshot) {
        throw ScriptError(answer->line,
                          "the game asks for a keyboard snapshot here, not a number entry answer");
    }
    // Past the script's end no key is held.
    std::vector<int> held;
    if (answer != nullptr) {
        held = answer->heldKeys;
        // A snapshot line without a pointer leaves the pointer where the earlier lines put it.
        if (answer->pointer) pointer_ = *answer->pointer;
        script_.advance();
    }

    // A null buffer still consumes and traces the snapshot, and the call reports -1.
    if (keyStates != nullptr) {
        std::memset(keyStates, 0, keyCodeCount);
        for (int code : held) keyStates[code] = 1;
    }
    if (tracing()) {
        std::string line = "GetHitKeyStateAll ->";
        // A lone - marks a snapshot with no key held, so the trace line never ends on the arrow.
        if (held.empty()) line += " -";
        for (int code : held) {
            line += ' ';
            line += keyNameOf(code);
        }
        trace(line);
    }
    return keyStates == nullptr ? -1 : 0;
}

// The pointer as the latest keyboard snapshot's line left it: each pointer
// line of the script is one snapshot.
int ScriptedBackend::getPointerState(DxPointer* pointer) {
    // Only reads the pointer the snapshots left. Before any pointer line it is at (-1, -1) and up,
    // and this call never consumes a script item.
    if (pointer != nullptr) *pointer = DxPointer{pointer_.x, pointer_.y, pointer_.pressed ? 1 : 0};
    // Scripts that never move the pointer leave these calls out of the trace.
    if (tracing() && script_.usesPointer()) {
        trace(traceLine({"GetPointerState", "->", to_string(pointer_.x), to_string(pointer_.y),
                         pointer_.pressed ? "pressed" : "up"}));
    }
    return pointer == nullptr ? -1 : 0;
}

// Why a load failed when there is no canvas to say.
std::string ScriptedBackend::noCanvasFailure(const char* path) const {
    // A null path is named first; otherwise the only other reason here is that init has not made a
    // canvas yet.
    return path == nullptr ? "no picture named" : "no picture loads before the library starts";
}

int ScriptedBackend::loadGraph(const char* path, int notUse3DFlag) {
    const int handle = canvas_ && path != nullptr ? canvas_->loadPicture(path) : -1;
    // failure_ changes only on failure, so GetFailureReason reports the most recent load or init
    // that failed.
    if (handle == -1)
        failure_ = canvas_ && path != nullptr ? canvas_->lastFailure() : noCanvasFailure(path);
    if (tracing())
        trace(traceLine(
            {"LoadGraph", tracePath(path), to_string(notUse3DFlag), "->", picture(handle)}));
    return handle;
}

int ScriptedBackend::loadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown,
                                  int cellWidth, int cellHeight, int* handles, int notUse3DFlag) {
    // The canvas fills handles with the cells; a missing canvas or path gives -1 without touching
    // them.
    const int result = canvas_ && path != nullptr
                           ? canvas_->loadDividedPicture(path, cellCount, cellsAcross, cellsDown,
                                                         cellWidth, cellHeight, handles)
                           : -1;
    if (result == -1)
        failure_ = canvas_ && path != nullptr ? canvas_->lastFailure() : noCanvasFailure(path);
    if (tracing()) {
        trace(traceLine({"LoadDivGraph", tracePath(path), to_string(cellCount),
                         to_string(cellsAcross), to_string(cellsDown), to_string(cellWidth),
                         to_string(cellHeight), to_string(notUse3DFlag), "->", to_string(result)}));
    }
    return result;
}

int ScriptedBackend::deleteGraph(int handle, int logOutFlag) {
    if (tracing()) trace(traceLine({"DeleteGraph", picture(handle), to_string(logOutFlag)}));
    // The trace line is written before the canvas acts, so it names the picture while it still
    // exists.
    return canvas_ ? canvas_->deletePicture(handle) : -1;
}

int ScriptedBackend::getGraphSize(int handle, int* width, int* height) {
    const int result = canvas_ ? canvas_->pictureSize(handle, width, height) : -1;
    if (tracing()) {
        // The sizes are read back only when the canvas reported success; otherwise the trace shows
        // -1.
        trace(result == 0 ? traceLine({"GetGraphSize", picture(handle), "->", to_string(*width),
                                       to_string(*height)})
                          : traceLine({"GetGraphSize", picture(handle), "->", "-1"}));
    }
    return result;
}

int ScriptedBackend::drawGraph(int x, int y, int handle, int transparent) {
    if (tracing()) {
        trace(traceLine(
            {"DrawGraph", to_string(x), to_string(y), picture(handle), to_string(transparent)}));
    }
    // Any nonzero transparent flag counts as true.
    return canvas_ ? canvas_->drawPicture(x, y, handle, transparent != 0) : -1;
}

int ScriptedBackend::drawString(int x, int y, const char* text, unsigned colour,
                                unsigned edgeColour) {
    if (tracing()) {
        trace(traceLine({"DrawString", to_string(x), to_string(y), traceQuoted(text),
                         traceColour(colour), traceColour(edgeColour)}));
    }
    // edgeColour is only traced; the canvas draws the text with colour alone.
    if (!canvas_ || text == nullptr) return -1;
    return canvas_->drawText(x, y, text, colour);
}

const char* ScriptedBackend::getFailureReason() {
    if (tracing()) trace(traceLine({"GetFailureReason", "->", traceQuoted(failure_.c_str())}));
    // The pointer stays good only until failure_ next changes, which happens at the next failed
    // init or load.
    return failure_.c_str();
}

int ScriptedBackend::keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) {
    const ScriptItem* answer = nextAnswer();
    // The game asked for a number, but the script holds a keyboard snapshot, so the run stops at
    // that script line.
    if (answer != nullptr && answer->kind != ScriptItem::Kind::input) {
        throw ScriptError(
            answer->line,
            "the game asks for a number entry answer (input N) here, not a keyboard snapshot");
    }
    // Past the script's end the player cancels; the raw answer is never checked,
    // so a script can hand the game any result at all.
    const int result =
        answer != nullptr ? answer->number : static_cast<int>(static_cast<long long>(largest) + 1);
    // Only a real answer is consumed; past the end, every later call cancels again.
    if (answer != nullptr) script_.advance();
    if (tracing()) {
        trace(traceLine({"KeyInputNumber", to_string(x), to_string(y), to_string(largest),
                         to_string(smallest), to_string(cancelAllowed), "->", to_string(result)}));
    }
    return result;
}

}  // namespace platform
