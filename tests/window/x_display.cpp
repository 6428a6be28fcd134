// Plain Xlib, so the tests need nothing beyond the X client library.
#include "tests/window/x_display.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace windowtest {

namespace {

// A window that vanishes between two calls must fail the call, not end the
// test program (Xlib's default handler exits).
int lastXError = 0;
// Xlib calls this for each error instead of exiting. Returning 0 lets the program carry on.
// Callers set lastXError to 0, make their request, then XSync so any error from it has arrived
// before they read the code back.
int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

// display_ is kept as void* so the header needs no Xlib includes; each method casts it back here.
Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// Stretches a colour channel of any width to 8 bits by repeating its bits,
// the way SDL widens 16-bit colour.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    // A channel absent from the visual (mask 0) reads as 0. The loops below find where the mask
    // starts (shift) and how wide it is (bits).
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    int bits = 0;
    while (((mask >> (shift + bits)) & 1) != 0) ++bits;
    std::uint32_t value = static_cast<std::uint32_t>((pixel & mask) >> shift);
    // Channels 8 bits or wider keep only their top 8 bits.
    if (bits >= 8) return value >> (bits - 8);
    std::uint32_t wide = 0;
    // Narrower channels are repeated side by side until at least 8 bits are filled.
    for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
    // The extra low bits are dropped. For a 5-bit channel, two copies give 10 bits, and (12/5)*5-8
    // = 2 is dropped: 31 becomes 1023>>2 = 255 and 16 becomes 0b1000010000>>2 = 132.
    return wide >> (((8 + bits - 1) / bits) * bits - 8);
}

// The property's numbers when it holds exactly `count` of them, else none.
std::vector<unsigned long> cardinalProperty(Display* display, Window window, Atom property,
                                            long count) {
    Atom type = None;
    int format = 0;
    unsigned long found = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Asks for exactly count 32-bit items of type CARDINAL. For format 32, Xlib hands them back as
    // an array of C longs, hence the unsigned long reads below.
    if (XGetWindowProperty(display, window, property, 0, count, False, XA_CARDINAL, &type, &format,
                           &found, &remaining, &data) != Success) {
        return {};
    }
    std::vector<unsigned long> values;
    // A different type, a shorter property, or one with items left over yields an empty vector, so
    // callers can treat empty as absent.
    if (data != nullptr && type == XA_CARDINAL && format == 32 &&
        found == static_cast<unsigned long>(count) && remaining == 0) {
        const auto* numbers = reinterpret_cast<unsigned long*>(data);
        values.assign(numbers, numbers + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

}  // namespace

XDisplay::XDisplay(const std::string& name) {
    // An empty name passes nullptr, which makes XOpenDisplay use $DISPLAY.
    display_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    // The handler is process-wide and is only installed once a connection exists.
    if (display_ != nullptr) XSetErrorHandler(recordXError);
}

XDisplay::~XDisplay() {
    // Closing the connection also lets the server destroy unmappedWindow_, which was never
    // destroyed by hand.
    if (display_ != nullptr) XCloseDisplay(asDisplay(display_));
}

// Openbox announces itself on the root window before it reads its first
// event, and a request that reaches it in between lies unhandled until
// another arrives: a window mapped then stays unmapped, and SDL waits for it
// forever. So the manager is asked for a window's frame sizes until it answers.
bool XDisplay::windowManagerAnswers() {
    Display* display = asDisplay(display_);
    const Window root = DefaultRootWindow(display);
    // The 1x1 probe window is created on the first call and reused, so repeated calls ask about
    // the same window.
    if (unmappedWindow_ == 0)
        unmappedWindow_ = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Four CARDINALs in _NET_FRAME_EXTENTS mean an earlier request was answered.
    if (!cardinalProperty(display, unmappedWindow_, extents, 4).empty()) return true;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = unmappedWindow_;
    event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    // EWMH requests go to the root with these masks, which is where a window manager listens.
    // XSync flushes the request so the next call can see an answer.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    return false;
}

std::optional<unsigned long> XDisplay::windowOfProcess(pid_t pid) {
    Display* display = asDisplay(display_);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    return findWindow([&](unsigned long window) {
        // Matches only when _NET_WM_PID holds exactly one number equal to pid.
        return cardinalProperty(display, window, pidAtom, 1) ==
               std::vector{static_cast<unsigned long>(pid)};
    });
}

std::optional<unsigned long> XDisplay::windowTitled(const std::string& wanted) {
    return findWindow([&](unsigned long window) { return title(window) == wanted; });
}

std::optional<unsigned long> XDisplay::findWindow(
    const std::function<bool(unsigned long)>& wanted) {
    Display* display = asDisplay(display_);
    std::optional<unsigned long> found;
    // Without a window manager a program's window is a child of the root; with
    // one it sits a level or two deeper inside the frame.
    std::function<void(Window, int)> visit = [&](Window window, int depth) {
        // Depth 0 is the root and is never a match. Searching stops at depth 3 or once any window
        // matched.
        if (found || depth > 3) return;
        XWindowAttributes attributes;
        // The predicate runs first, and a match is kept only if the window is viewable, so an
        // unmapped window carrying the same property is passed over. The first match in
        // depth-first order wins.
        if (depth > 0 && wanted(window) && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            found = window;
            return;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A window that vanished makes XQueryTree fail, which skips that branch.
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
        for (unsigned i = 0; i < count; ++i) visit(children[i], depth + 1);
        if (children != nullptr) XFree(children);
    };
    visit(DefaultRootWindow(display), 0);
    return found;
}

std::string XDisplay::title(unsigned long window) {
    Display* display = asDisplay(display_);
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string name;
    // Reads up to 1024 longs of UTF8_STRING. For 8-bit data, count is the byte count.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && type == utf8) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    // An empty or missing _NET_WM_NAME falls back to the legacy WM_NAME through XFetchName.
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain != nullptr) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

std::pair<int, int> XDisplay::size(unsigned long window) {
    XWindowAttributes attributes;
    // {0, 0} on failure; capture treats any non-positive size as no window.
    if (!XGetWindowAttributes(asDisplay(display_), window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

std::optional<Screenshot> XDisplay::capture(unsigned long window) {
    Display* display = asDisplay(display_);
    const auto [width, height] = size(window);
    if (width <= 0 || height <= 0) return std::nullopt;
    lastXError = 0;
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    // XSync makes an error from XGetImage reach recordXError before lastXError is checked.
    XSync(display, False);
    if (image == nullptr || lastXError != 0) {
        if (image != nullptr) XDestroyImage(image);
        return std::nullopt;
    }
    Screenshot shot{width, height, {}};
    shot.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Each pixel is rebuilt as 0xRRGGBB from the image's own masks, whatever the visual's
            // depth.
            shot.pixels.push_back(channel(pixel, image->red_mask) << 16 |
                                  channel(pixel, image->green_mask) << 8 |
                                  channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return shot;
}

bool XDisplay::giveKeyboardTo(unsigned long window) {
    Display* display = asDisplay(display_);
    lastXError = 0;
    XRaiseWindow(display, window);
    // The window is raised before it takes focus. Focus reverts to the pointer root if the window
    // goes away.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return lastXError == 0;
}

bool XDisplay::resize(unsigned long window, int width, int height) {
    Display* display = asDisplay(display_);
    lastXError = 0;
    // true means only that no X error came back; the size the window actually takes must be read
    // back with size().
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
    return lastXError == 0;
}

bool XDisplay::askToClose(unsigned long window) {
    Display* display = asDisplay(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The WM_DELETE_WINDOW protocol carries the atom in l[0] and a timestamp in l[1].
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    lastXError = 0;
    // Sent to the window itself with no event mask, so only the client that created it receives
    // it. An error here means the window is gone.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return lastXError == 0;
}

}  // namespace windowtest
