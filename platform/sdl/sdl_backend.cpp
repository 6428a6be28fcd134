// SDL2 window, keyboard and clock behind the dx_ operations. Drawing goes to
// the shared software canvas; the window only ever receives finished copies
// of it, through the window surface (no renderer, no OpenGL), enlarged by a
// whole-number factor with nearest-neighbour copies and centred on black.
#include "platform/sdl/sdl_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <deque>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/canvas/canvas.hpp"
#include "platform/sdl/number_entry.hpp"
#include "platform/sdl/page_channel.hpp"
#include "platform/sdl/scancode_keys.hpp"
#include "platform/sdl/video_start.hpp"
#include "platform/sdl/window_scale.hpp"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// On a web page the page itself enlarges the canvas element by a whole factor
// (web/page.js): the window keeps the game's own size, and SDL must not
// follow the element's size on the page.
constexpr bool pageEnlargesCanvas = true;
#else
constexpr bool pageEnlargesCanvas = false;
#endif

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// Stops SDL when a session goes, whether or not it got as far as a window.
struct SdlStopper {
    SdlStopper() = default;
    SdlStopper(const SdlStopper&) = delete;
    SdlStopper& operator=(const SdlStopper&) = delete;
    ~SdlStopper() { SDL_Quit(); }
};

Uint32 rgb(SDL_PixelFormat* format, unsigned colour) {
    return SDL_MapRGB(format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

bool isEnter(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

bool altHeld() { return (SDL_GetModState() & KMOD_ALT) != 0; }

// Rounds down, so a pointer just left of or above the picture is off the board.
int floorDivide(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int digitOf(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return scancode - SDL_SCANCODE_1 + 1;
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return scancode - SDL_SCANCODE_KP_1 + 1;
    if (scancode == SDL_SCANCODE_0 || scancode == SDL_SCANCODE_KP_0) return 0;
    return -1;
}

// The number entry box on the canvas; puts back what it covered when done.
class NumberField {
public:
    static constexpr unsigned backgroundColour = 0x203050;
    static constexpr unsigned digitColour = 0xFFFFFF;
    static constexpr int padding = 2;
    static constexpr int caretWidth = 2;

    NumberField(Canvas& canvas, int x, int y, int maxDigits) : canvas_(canvas) {
        int digitWidth = 0;
        TTF_SizeUTF8(canvas.font(), "0", &digitWidth, nullptr);
        digitWidth_ = digitWidth;
        lineHeight_ = TTF_FontHeight(canvas.font());
        area_ =
            SDL_Rect{x, y, (maxDigits + 1) * digitWidth_ + 2 * padding, lineHeight_ + 2 * padding};
        covered_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, area_.w, area_.h, 16, SDL_PIXELFORMAT_RGB565));
        if (covered_) {
            SDL_Rect from = area_;
            SDL_BlitSurface(canvas.surface(), &from, covered_.get(), nullptr);
        }
    }
    NumberField(const NumberField&) = delete;
    NumberField& operator=(const NumberField&) = delete;
    ~NumberField() {
        if (!covered_) return;
        SDL_Rect to = area_;
        SDL_BlitSurface(covered_.get(), nullptr, canvas_.surface(), &to);
    }

    void draw(const std::string& digits) {
        SDL_Surface* surface = canvas_.surface();
        SDL_FillRect(surface, &area_, rgb(surface->format, backgroundColour));
        canvas_.drawText(area_.x + padding, area_.y + padding, digits, digitColour);
        SDL_Rect caret{area_.x + padding + static_cast<int>(digits.size()) * digitWidth_,
                       area_.y + padding, caretWidth, lineHeight_};
        SDL_FillRect(surface, &caret, rgb(surface->format, digitColour));
    }

private:
    Canvas& canvas_;
    SDL_Rect area_{};
    int digitWidth_ = 0;
    int lineHeight_ = 0;
    SurfacePtr covered_;
};

}  // namespace

struct SdlBackend::Session {
    SdlStopper stopper;  // first member, so SDL stops after everything below is gone
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<Canvas> canvas;
    // The canvas in the window surface's own format, remade when that format
    // changes: enlarging within one format is SDL's fast path, and converting
    // first is two to three times cheaper than enlarging across formats.
    SurfacePtr converted;
    ScancodeKeyCodes keyCodes = makeScancodeKeyCodes();
    // Enter keys whose push went to the window (Alt+Enter); the game sees them
    // up until they are released, even if Alt goes first.
    std::bitset<SDL_NUM_SCANCODES> keptFromGame;
    // Keys that went down since the last keyboard snapshot: the next one shows
    // them down even when they are up again by then, so a press quicker than a
    // frame still counts; the one after shows them as they stand.
    std::bitset<SDL_NUM_SCANCODES> pressedUnseen;
    Size largestInside;              // the window may not grow beyond this
    bool closing = false;            // stays set: every later ProcessMessage reports it
    bool stale = true;               // the window does not show the canvas as it stands
    bool bordersStale = true;        // the black around the picture must be drawn again
    SDL_Surface* shownOn = nullptr;  // the window surface last drawn, to notice a new one
    int shownWidth = 0;
    int shownHeight = 0;
    // The pointer, in the canvas's pixels: the left mouse button, or one
    // finger. SDL also makes mouse events of the first finger; those are left
    // out, so a touch counts once.
    int pointerX = -1;
    int pointerY = -1;
    bool pointerDown = false;
    std::optional<SDL_FingerID> finger;  // the finger that is the pointer, while it is down
    // Presses and releases that no snapshot has shown yet, oldest first: each
    // is shown by a snapshot of its own, so a tap quicker than a frame, or two
    // taps within one, still reach the game as taps. A few at most: a hand is
    // slower than that between frames.
    std::deque<DxPointer> unseenChanges;
    static constexpr std::size_t unseenLimit = 8;
    // Keys that the web page's buttons press (see pressPageKey): each is held
    // for one snapshot and let go in the next, so the game sees one push.
    struct PageKey {
        SDL_Scancode scancode;
        std::optional<int> seed;  // typed into the number entry that this key opens
    };
    std::deque<PageKey> pageKeys;
    static constexpr std::size_t pageKeyLimit = 16;  // more are clicks far ahead of the game
    bool pageKeyShown = false;                       // the front one is held in the latest snapshot

    void pointerAt(float windowX, float windowY) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window.get(), &width, &height);
        const SDL_Surface* source = canvas->surface();
        const Placement at = placeInWindow(source->w, source->h, width, height);
        pointerX = floorDivide(static_cast<int>(windowX) - at.x, at.scale);
        pointerY = floorDivide(static_cast<int>(windowY) - at.y, at.scale);
    }

    void pointerPressed(bool pressed) {
        pointerDown = pressed;
        if (unseenChanges.size() < unseenLimit)
            unseenChanges.push_back(DxPointer{pointerX, pointerY, pressed ? 1 : 0});
    }

    void handlePointer(const SDL_Event& event) {
        int width = 0;
        int height = 0;
        switch (event.type) {
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && !finger)
                    pointerAt(event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT || finger) {
                    break;
                }
                pointerAt(event.button.x, event.button.y);
                pointerPressed(event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // A second finger, or a finger while the button is held, is ignored.
                if (event.type == SDL_FINGERDOWN ? pointerDown : finger != event.tfinger.fingerId)
                    break;
                SDL_GetWindowSize(window.get(), &width, &height);
                pointerAt(event.tfinger.x * static_cast<float>(width),
                          event.tfinger.y * static_cast<float>(height));
                if (event.type == SDL_FINGERDOWN) {
                    finger = event.tfinger.fingerId;
                    pointerPressed(true);
                } else if (event.type == SDL_FINGERUP) {
                    finger.reset();
                    pointerPressed(false);
                }
                break;
            default: break;
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: closing = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closing = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    stale = true;
                    bordersStale = true;
                }
                break;
            case SDL_KEYDOWN:
                if (forWindow(event.key)) {
                    const SDL_Scancode scancode = event.key.keysym.scancode;
                    const bool fresh = event.key.repeat == 0 && !keptFromGame.test(scancode) &&
                                       (event.key.keysym.mod & KMOD_ALT) != 0;
                    keptFromGame.set(scancode);
                    if (fresh) toggleFullscreen();
                } else if (event.key.keysym.scancode < SDL_NUM_SCANCODES) {
                    pressedUnseen.set(event.key.keysym.scancode);
                }
                break;
            case SDL_KEYUP:
                // The fullscreen switch moves the keyboard focus, and SDL
                // releases and presses again the keys still held: only a key
                // that is up by now was let go.
                if (SDL_GetKeyboardState(nullptr)[event.key.keysym.scancode] == 0) {
                    keptFromGame.reset(event.key.keysym.scancode);
                }
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: handlePointer(event); break;
            default: break;
        }
    }

    // Alt+Enter belongs to the window, not to the game: it is no key of the key
    // map and never confirms a number entry. Alt is read as it stands too, as
    // a key pressed again after a focus change may come before its Alt.
    bool forWindow(const SDL_KeyboardEvent& key) const {
        const SDL_Scancode scancode = key.keysym.scancode;
        return isEnter(scancode) &&
               ((key.keysym.mod & KMOD_ALT) != 0 || altHeld() || keptFromGame.test(scancode));
    }

    void toggleFullscreen() {
        const Uint32 flags = SDL_GetWindowFlags(window.get());
        const bool fullscreen =
            (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        stale = true;
        bordersStale = true;
    }

    void drainEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    // A window manager that ignores the window's largest size, or none at all,
    // lets the window grow without bound; its surface would cost memory by the
    // area. Such a window is taken back to its largest size before it is drawn.
    bool oversized() {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window.get(), &width, &height);
        if (width <= largestInside.width && height <= largestInside.height) return false;
        SDL_SetWindowSize(window.get(), std::min(width, largestInside.width),
                          std::min(height, largestInside.height));
        bordersStale = true;
        return true;
    }

    void present() {
        if (!stale || oversized()) return;
        SDL_Surface* target = SDL_GetWindowSurface(window.get());
        if (target == nullptr) return;
        // A resize makes a new surface, possibly before its event is read.
        if (target != shownOn || target->w != shownWidth || target->h != shownHeight)
            bordersStale = true;
        SDL_Surface* source = canvas->surface();
        const Placement at = placeInWindow(source->w, source->h, target->w, target->h);
        const SDL_Rect picture{at.x, at.y, at.width, at.height};
        const bool fillsWindow = at.width >= target->w && at.height >= target->h;
        if (bordersStale && !fillsWindow)
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_Rect to = picture;
        if (at.scale == 1) {
            SDL_BlitSurface(source, nullptr, target, &to);
        } else if (SDL_Surface* frame = convertedLike(target)) {
            SDL_BlitSurface(source, nullptr, frame, nullptr);
            SDL_BlitScaled(frame, nullptr, target, &to);
        }
        // Only the picture changes from frame to frame; the black stays put.
        if (bordersStale || fillsWindow) {
            SDL_UpdateWindowSurface(window.get());
        } else {
            SDL_UpdateWindowSurfaceRects(window.get(), &picture, 1);
        }
        shownOn = target;
        shownWidth = target->w;
        shownHeight = target->h;
        stale = false;
        bordersStale = false;
    }

    SDL_Surface* convertedLike(const SDL_Surface* target) {
        SDL_Surface* source = canvas->surface();
        if (!converted || converted->format->format != target->format->format) {
            converted.reset(SDL_CreateRGBSurfaceWithFormat(
                0, source->w, source->h, target->format->BitsPerPixel, target->format->format));
            // A format with alpha would otherwise blend, off the fast path.
            if (converted) SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
        }
        return converted.get();
    }

    // Keystrokes queued before a number entry opened are not typed into it,
    // and those left when it ends are no one's; nor is a press of the pointer.
    void forgetKeystrokes() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
        pressedUnseen.reset();
        unseenChanges.clear();
    }

    // The page's keys: the front one held in one snapshot, let go in the next.
    void showPageKey(char* keyStates) {
        if (pageKeyShown) {
            pageKeys.pop_front();
            pageKeyShown = false;
        } else if (!pageKeys.empty()) {
            const int code = keyCodes[pageKeys.front().scancode];
            if (code > 0) keyStates[code] = 1;
            pageKeyShown = true;
        }
    }

    // The seed that goes with the page's key that opened a number entry.
    std::optional<int> pageSeed() {
        if (!pageKeyShown || !pageKeys.front().seed) return std::nullopt;
        const int seed = *pageKeys.front().seed;
        pageKeys.pop_front();
        pageKeyShown = false;
        return seed;
    }
};

namespace {
// The session the web page's buttons press keys in; none outside init to end.
SdlBackend::Session* pageSession = nullptr;
}  // namespace

bool pressPageKey(std::string_view keyName, std::optional<int> seed) {
    if (pageSession == nullptr || pageSession->pageKeys.size() >= SdlBackend::Session::pageKeyLimit)
        return false;
    for (const ScancodeKey& key : scancodeKeyList()) {
        if (key.keyName != keyName) continue;
        pageSession->pageKeys.push_back({key.scancode, seed});
        return true;
    }
    return false;
}

SdlBackend::SdlBackend(WindowOptions options) : options_(std::move(options)) {}

// What the screen leaves for windows (without panels and docks); none when
// the video driver cannot say.
std::optional<Size> SdlBackend::usableArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return std::nullopt;
    return Size{usable.w, usable.h};
}

Size SdlBackend::largestDisplay() {
    Size largest;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
        largest = Size{std::max(largest.width, bounds.w), std::max(largest.height, bounds.h)};
    }
    return largest;
}

// The factor asked for, or auto's, as far as the usable area holds it: a
// window larger than the screen hides the stream or the score off its edge.
int SdlBackend::scaleFor(Size canvas, const std::optional<Size>& usable, Size frame) const {
    if (pageEnlargesCanvas) return 1;
    if (options_.scale == WindowOptions::autoScale) {
        return usable ? autoScale(canvas, *usable, frame, WindowOptions::largestScale) : 1;
    }
    return usable ? fittingScale(canvas, *usable, frame, options_.scale) : options_.scale;
}

SdlBackend::~SdlBackend() = default;

int SdlBackend::setGraphMode(int width, int height, int, int) {
    if (width <= 0 || height <= 0) return -1;
    width_ = width;
    height_ = height;
    return 0;
}

// The game only ever runs in a window.
int SdlBackend::changeWindowMode(int) { return 0; }

int SdlBackend::setWindowText(const char* title) {
    title_ = title != nullptr ? title : "";
    if (session_) SDL_SetWindowTitle(session_->window.get(), title_.c_str());
    return 0;
}

int SdlBackend::fail(std::string reason) {
    failure_ = std::move(reason);
    return -1;
}

int SdlBackend::init() {
    if (session_) return 0;
    // Before any second thread: it sets the environment.
    leaveTextInputUnset();
    // The pictures decode on threads of their own while SDL connects to the
    // display and the window opens.
    std::unique_ptr<EarlyPictures> early;
    if (!options_.earlyPictures.empty()) {
        early = std::make_unique<EarlyPictures>(options_.earlyPictures,
                                                PictureBounds::forCanvas(width_, height_));
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto session = std::make_unique<Session>();
    std::string failure;
    if (!startVideo(&failure)) return fail(failure);
    const Size canvas{width_, height_};
    const std::optional<Size> usable = usableArea();
    // The frame is known only once the window is shown; until then, none.
    int scale = scaleFor(canvas, usable, Size{});
    Uint32 flags = SDL_WINDOW_SHOWN | (pageEnlargesCanvas ? 0 : SDL_WINDOW_RESIZABLE);
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    session->window.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width_ * scale, height_ * scale,
                                           flags));
    if (!session->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(session->window.get(), &top, &left, &bottom, &right) == 0) {
        const int framed = scaleFor(canvas, usable, Size{left + right, top + bottom});
        if (framed < scale) {
            scale = framed;
            SDL_SetWindowSize(session->window.get(), width_ * scale, height_ * scale);
            SDL_SetWindowPosition(session->window.get(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED);
        }
    }
    if (options_.scale != WindowOptions::autoScale && scale < options_.scale && usable &&
        options_.tell) {
        options_.tell("scale " + std::to_string(options_.scale) + " makes a " +
                      std::to_string(width_ * options_.scale) + "x" +
                      std::to_string(height_ * options_.scale) + " window, larger than the " +
                      std::to_string(usable->width) + "x" + std::to_string(usable->height) +
                      " the screen has for windows; the scale is " + std::to_string(scale));
    }
    session->largestInside = largestWindow(canvas, WindowOptions::largestScale, largestDisplay());
    SDL_SetWindowMaximumSize(session->window.get(), session->largestInside.width,
                             session->largestInside.height);
    SDL_SetWindowMinimumSize(session->window.get(), width_, height_);
    // Keys are read as keys; no text or input method events are wanted.
    SDL_StopTextInput();
    session->canvas = Canvas::create(width_, height_, &failure);
    if (!session->canvas) return fail(failure);
    session->canvas->useEarlyPictures(std::move(early));
    if (SDL_GetWindowSurface(session->window.get()) == nullptr)
        return fail(std::string("cannot draw in the window: ") + SDL_GetError());
    session_ = std::move(session);
    pageSession = session_.get();
    return 0;
}

int SdlBackend::end() {
    if (pageSession == session_.get()) pageSession = nullptr;
    session_.reset();
    return 0;
}

int SdlBackend::processMessage() {
    if (!session_) return -1;
    session_->drainEvents();
    session_->present();
    return session_->closing ? -1 : 0;
}

int SdlBackend::waitTimer(int milliseconds) {
    if (session_) session_->present();
    SDL_Delay(milliseconds > 0 ? static_cast<Uint32>(milliseconds) : 0);
    return 0;
}

int SdlBackend::clearDrawScreen(const DxRect* rect) {
    if (!session_) return -1;
    SDL_Surface* surface = session_->canvas->surface();
    if (rect == nullptr) {
        session_->canvas->clear();
    } else {
        SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
        SDL_FillRect(surface, &area, rgb(surface->format, 0));
    }
    session_->stale = true;
    return 0;
}

// The keys held at this moment, and those pressed since the last snapshot even
// if let go again: a press between two snapshots counts as one.
int SdlBackend::getHitKeyStateAll(char* keyStates) {
    std::memset(keyStates, 0, 256);
    if (!session_) return -1;
    Session& session = *session_;
    SDL_PumpEvents();
    // Key events matter only for Alt+Enter; taking them here keeps the queue
    // short between two ProcessMessage calls.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) > 0)
        session.handle(event);
    const bool withAlt = altHeld();
    int scancodeCount = 0;
    const Uint8* held = SDL_GetKeyboardState(&scancodeCount);
    for (int scancode = 0; scancode < scancodeCount && scancode < SDL_NUM_SCANCODES; ++scancode) {
        // A release that went by unseen (a number entry drops key events) ends it too.
        if (held[scancode] == 0) session.keptFromGame.reset(scancode);
        const int code = session.keyCodes[scancode];
        const bool forWindow = session.keptFromGame.test(scancode) ||
                               (withAlt && isEnter(static_cast<SDL_Scancode>(scancode)));
        const bool down = held[scancode] != 0 || session.pressedUnseen.test(scancode);
        if (code > 0 && down && !forWindow) keyStates[code] = 1;
    }
    session.pressedUnseen.reset();
    session.showPageKey(keyStates);
    return 0;
}

int SdlBackend::getPointerState(DxPointer* pointer) {
    *pointer = DxPointer{-1, -1, 0};
    if (!session_) return -1;
    Session& session = *session_;
    SDL_PumpEvents();
    // The mouse and touch events lie between these two, in the order they came.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_FINGERMOTION) > 0)
        session.handle(event);
    if (!session.unseenChanges.empty()) {
        *pointer = session.unseenChanges.front();
        session.unseenChanges.pop_front();
    } else {
        *pointer = DxPointer{session.pointerX, session.pointerY, session.pointerDown ? 1 : 0};
    }
    return 0;
}

int SdlBackend::loadGraph(const char* path, int) {
    if (!session_) return fail("no picture loads before the window opens");
    if (path == nullptr) return fail("no picture named");
    const int handle = session_->canvas->loadPicture(path);
    return handle == -1 ? fail(session_->canvas->lastFailure()) : handle;
}

int SdlBackend::loadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown,
                             int cellWidth, int cellHeight, int* handles, int) {
    if (!session_) return fail("no picture loads before the window opens");
    if (path == nullptr) return fail("no picture named");
    const int result = session_->canvas->loadDividedPicture(path, cellCount, cellsAcross, cellsDown,
                                                            cellWidth, cellHeight, handles);
    return result == -1 ? fail(session_->canvas->lastFailure()) : result;
}

int SdlBackend::deleteGraph(int handle, int) {
    if (!session_) return -1;
    return session_->canvas->deletePicture(handle);
}

int SdlBackend::getGraphSize(int handle, int* width, int* height) {
    return session_ ? session_->canvas->pictureSize(handle, width, height) : -1;
}

int SdlBackend::drawGraph(int x, int y, int handle, int transparent) {
    if (!session_) return -1;
    session_->stale = true;
    return session_->canvas->drawPicture(x, y, handle, transparent != 0);
}

// Edges are not drawn: the game always asks for none.
int SdlBackend::drawString(int x, int y, const char* text, unsigned colour, unsigned) {
    if (!session_ || text == nullptr) return -1;
    session_->stale = true;
    return session_->canvas->drawText(x, y, text, colour);
}

const char* SdlBackend::getFailureReason() { return failure_.c_str(); }

int SdlBackend::tellPage(const char* what, const char* text) {
    platform::tellPage(what, text);
    return 0;
}

int SdlBackend::keyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed) {
    if (!session_) return -1;
    Session& session = *session_;
    NumberEntry entry(largest, smallest, cancelAllowed != 0);
    // A closed window cancels the entry and stays pending for ProcessMessage.
    const int closedAnswer = entry.cancel().value_or(-1);
    if (session.closing) return closedAnswer;

    session.forgetKeystrokes();
    std::optional<int> answer;
    // A seed that the page sent with the key: typed in and confirmed at once.
    if (const std::optional<int> seed = session.pageSeed()) {
        bool typed = true;
        for (char digit : std::to_string(*seed)) typed = typed && entry.typeDigit(digit - '0');
        // A seed the entry would not take is no seed: as if cancelled.
        answer = typed ? entry.confirm() : entry.cancel();
        if (!answer) answer = closedAnswer;
        session.stale = true;
        return *answer;
    }
    // A tap (a press and its release) during the entry cancels it, for a
    // player with no keyboard at hand.
    bool pressedHere = false;
    {
        NumberField field(*session.canvas, x, y, entry.maxDigits());
        field.draw(entry.text());
        session.stale = true;
        session.present();
        while (!answer) {
            SDL_Event event;
            // Polled, never waited for: SDL wakes a wait by sending an X event to
            // the window, and a close can destroy the window before it arrives,
            // which X reports as a fatal BadWindow error.
            if (SDL_PollEvent(&event) == 0) {
                SDL_Delay(10);
                continue;
            }
            if (event.type != SDL_KEYDOWN || session.forWindow(event.key)) {
                const bool wasDown = session.pointerDown;
                session.handle(event);
                if (session.pointerDown && !wasDown) pressedHere = true;
                if (session.closing) {
                    answer = closedAnswer;
                } else if (pressedHere && wasDown && !session.pointerDown) {
                    answer = entry.cancel();
                }
                session.present();
                continue;
            }
            const SDL_KeyboardEvent& key = event.key;
            bool edited = false;
            switch (key.keysym.scancode) {
                case SDL_SCANCODE_BACKSPACE:
                case SDL_SCANCODE_KP_BACKSPACE: edited = entry.erase(); break;
                // Only a fresh push ends the entry, never the repeat of a key
                // that was already held when the field opened.
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    if (key.repeat == 0) answer = entry.confirm();
                    break;
                case SDL_SCANCODE_ESCAPE:
                    if (key.repeat == 0) answer = entry.cancel();
                    break;
                default: edited = entry.typeDigit(digitOf(key.keysym.scancode)); break;
            }
            if (edited) {
                field.draw(entry.text());
                session.stale = true;
                session.present();
            }
        }
    }
    session.forgetKeystrokes();
    session.stale = true;
    return *answer;
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// Called by the web page (page.js): its buttons press the keys of the game's
// commands, so they act exactly as those keys do.
extern "C" {
EMSCRIPTEN_KEEPALIVE int tavrel_press_key(const char* keyName) {
    return keyName != nullptr && platform::pressPageKey(keyName, std::nullopt) ? 1 : 0;
}
// The key (N) that opens the seed entry, with the seed to type into it.
EMSCRIPTEN_KEEPALIVE int tavrel_press_key_with_seed(const char* keyName, int seed) {
    return keyName != nullptr && seed >= 0 && platform::pressPageKey(keyName, seed) ? 1 : 0;
}
}
#endif
