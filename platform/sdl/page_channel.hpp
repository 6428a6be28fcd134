// The one way the game tells the web page around it things. Each message is a
// `tavrel` event on the page's window whose detail is { what, text }: `what`
// names the kind of news, `text` carries it (see docs/architecture.md for the
// kinds). A listener runs inside the game's call and must not call back into
// the game. Outside a web page no one hears the messages.
#pragma once

#include <string_view>

namespace platform {

void tellPage(std::string_view what, std::string_view text);

}  // namespace platform
