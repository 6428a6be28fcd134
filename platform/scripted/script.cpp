// Reads demo scripts. Knows key names and the script's own words, nothing of
// the game; uses its own copy of the names so it never fills the game's table.
#include "platform/scripted/script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "input/keyconfig/keytable.hpp"
#include "platform/files/read_file.hpp"

namespace platform {

namespace {

// Codes outside 0 to 255 have no name here.
constexpr int keyCodeCount = 256;

// Built once, on the first call. The keys are views into keyNameList's names, and when two entries
// share a name, emplace keeps the first.
const std::unordered_map<std::string_view, int>& codesByName() {
    static const std::unordered_map<std::string_view, int> codes = [] {
        std::unordered_map<std::string_view, int> byName;
        for (const KeyName& key : keyNameList) byName.emplace(key.name, key.code);
        return byName;
    }();
    return codes;
}

// A code with no name stays an empty view; when two names share a code, the later one in the list
// wins.
const std::array<std::string_view, keyCodeCount>& namesByCode() {
    static const std::array<std::string_view, keyCodeCount> names = [] {
        std::array<std::string_view, keyCodeCount> byCode{};
        for (const KeyName& key : keyNameList) {
            if (key.code >= 0 && key.code < keyCodeCount) byCode[key.code] = key.name;
        }
        return byCode;
    }();
    return names;
}

// Counting CR as blank strips it from lines that end in CRLF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Into `words`, emptied first: one vector serves every line.
void splitWords(std::string_view text, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !isBlank(text[end])) ++end;
        // Each word is a view into text, valid only as long as the line it came from.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
}

bool parseWholeNumber(std::string_view word, int& number) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // Accepts a leading minus but no plus or blanks. "12x" fails because end stops short of last,
    // and a value outside int's range or an empty word fails through the error code.
    auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc{} && end == last;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

ScriptItem parseSnapshot(int line, const std::vector<std::string_view>& words) {
    ScriptItem item{ScriptItem::Kind::snapshot, line, {}, 0, {}};
    if (words.size() == 1 && words[0] == "-") return item;
    for (std::string_view word : words) {
        if (word == "-") throw ScriptError(line, "\"-\" (no key held) stands alone on its line");
        auto found = codesByName().find(word);
        if (found == codesByName().end()) {
            throw ScriptError(line, "unknown key name " + files::quotedShort(word));
        }
        item.heldKeys.push_back(found->second);
    }
    // Sorting, then dropping repeats, makes "A A B" and "B A" the same set of held keys.
    std::sort(item.heldKeys.begin(), item.heldKeys.end());
    item.heldKeys.erase(std::unique(item.heldKeys.begin(), item.heldKeys.end()),
                        item.heldKeys.end());
    return item;
}

// press X Y, move X Y, release X Y: a snapshot with no key held, the pointer
// pressed at, moved to, or let go at X, Y. move keeps it pressed or not.
ScriptItem parsePointer(int line, const std::vector<std::string_view>& words,
                        std::optional<ScriptPointer> before) {
    ScriptPointer pointer;
    if (words.size() != 3 || !parseWholeNumber(words[1], pointer.x) ||
        !parseWholeNumber(words[2], pointer.y)) {
        throw ScriptError(
            line, std::string(words[0]) + " takes two whole numbers, x and y in the game's pixels");
    }
    if (words[0] == "press") {
        pointer.pressed = true;
    } else if (words[0] == "move") {
        // A move with no pointer line before it reports the pointer as not pressed.
        pointer.pressed = before && before->pressed;
    }
    ScriptItem item{ScriptItem::Kind::snapshot, line, {}, 0, {}};
    item.pointer = pointer;
    return item;
}

bool isPointerWord(std::string_view word) {
    return word == "press" || word == "move" || word == "release";
}

}  // namespace

std::string_view keyNameOf(int code) {
    // Gives an empty view both for codes out of range and for codes with no name.
    if (code < 0 || code >= keyCodeCount) return {};
    return namesByCode()[code];
}

Script Script::ofText(std::string text) {
    Script script;
    script.text_ = std::move(text);
    // The whole script is read once here, so any ScriptError comes out of the factory before
    // anything is played.
    script.check();
    return script;
}

Script Script::ofFile(files::LineReader reader) {
    Script script;
    script.reader_ = std::move(reader);
    script.check();
    return script;
}

Script parseScript(std::string_view text) { return Script::ofText(std::string(text)); }

// Reads every item only to throw at the first bad line, then resets the reading state.
// usesPointer_ and initFails_, set during this pass, are kept, so they are known before play.
void Script::check() {
    while (nextItem()) {
    }
    line_ = 0;
    pointer_.reset();
    ended_ = false;
    at_ = 0;
    std::string failure;
    if (reader_ && !reader_->rewind(&failure))
        throw ScriptError(line_, "cannot read the script again (" + failure + ")");
}

const ScriptItem* Script::current() {
    // Reads at most one item ahead and caches it; ended_ stops any further reading once the end is
    // seen.
    if (!item_ && !ended_) {
        item_ = nextItem();
        ended_ = !item_;
    }
    return item_ ? &*item_ : nullptr;
}

bool Script::nextLine(std::string_view* line) {
    if (reader_) {
        std::string failure;
        if (reader_->next(line, &failure)) return true;
        if (!failure.empty())
            throw ScriptError(line_ + 1, "cannot read the script (" + failure + ")");
        return false;
    }
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    *line = std::string_view(text_).substr(at_, end - at_);
    // Can pass the end of text; the next call's check then ends the script, so a final LF gives no
    // extra empty line.
    at_ = end + 1;
    return true;
}

std::optional<ScriptItem> Script::nextItem() {
    std::string_view content;
    while (nextLine(&content)) {
        // Blank and comment-only lines still count, so the numbers in errors match the file.
        const int line = ++line_;
        // A '#' starts a comment anywhere in the line; with none, find gives npos and the whole
        // line is kept.
        content = content.substr(0, content.find('#'));
        // The member vector is reused so that its capacity carries over from line to line.
        std::vector<std::string_view>& words = words_;
        splitWords(content, words);
        if (words.empty()) continue;

        const std::string_view word = words[0];
        if (word == "input") {
            ScriptItem item{ScriptItem::Kind::input, line, {}, 0, {}};
            if (words.size() != 2 || !parseWholeNumber(words[1], item.number)) {
                throw ScriptError(line, "input takes one whole number, the entry's raw result");
            }
            return item;
        } else if (word == "close") {
            if (words.size() != 1) throw ScriptError(line, "close takes nothing after it");
            return ScriptItem{ScriptItem::Kind::close, line, {}, 0, {}};
        } else if (word == "shot") {
            // Only the ending is checked, so a name of just ".png" passes.
            if (words.size() != 2 || !endsWith(words[1], ".png")) {
                throw ScriptError(line, "shot takes one file name ending in .png");
            }
            return ScriptItem{ScriptItem::Kind::shot, line, {}, 0, std::string(words[1])};
        } else if (isPointerWord(word)) {
            ScriptItem item = parsePointer(line, words, pointer_);
            pointer_ = item.pointer;
            usesPointer_ = true;
            return item;
        } else if (word == "init-fails") {
            if (words.size() != 1) throw ScriptError(line, "init-fails takes nothing after it");
            initFails_ = true;
        } else {
            // Any other first word is read as a key name, so a misspelled command is reported as
            // an unknown key name.
            return parseSnapshot(line, words);
        }
    }
    return std::nullopt;
}

}  // namespace platform
