// Messages to the web page, as events on its window: an event cannot be
// replaced by anything the runtime or a later call into the game sets up, as a
// handler on the runtime's objects can be.
#include "platform/sdl/page_channel.hpp"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// A listener that throws is the page's fault; dispatchEvent reports it on the
// page and the game goes on.
EM_JS(void, dispatchPageEvent, (const char* what, const char* text), {
    window.dispatchEvent(new CustomEvent(
        'tavrel', {detail : {what : UTF8ToString(what), text : UTF8ToString(text)}}));
});
}  // namespace
#endif

namespace platform {

void tellPage([[maybe_unused]] std::string_view what, [[maybe_unused]] std::string_view text) {
#ifdef __EMSCRIPTEN__
    dispatchPageEvent(std::string(what).c_str(), std::string(text).c_str());
#endif
}

}  // namespace platform
