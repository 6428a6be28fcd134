// The help screen, the statistics screen, the tutorial and the loading of its
// pictures. The screens poll fixed keys of their own, never the key map, and
// leave the game's tiles and score as they were.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>

#include "app/dx/dx.hpp"
#include "app/dx/fatal_error.hpp"
#include "game/rules/commands.hpp"
#include "game/tavrel.hpp"
#include "input/keyconfig/keytable.hpp"
#include "input/keyobs/keyobs.hpp"
#include "input/pointer/pointerobs.hpp"
#include "view/layout.hpp"
#include "view/picture_size.hpp"
#include "view/statistics_screen.hpp"
#include "view/text.hpp"

namespace {

// The digits on the screens mean the keypad.
constexpr int keySpace = keyCodeOf("KEY_SPACE");
constexpr int keyNumpad5 = keyCodeOf("KEY_NUMPAD5");
constexpr int keyNumpad6 = keyCodeOf("KEY_NUMPAD6");
constexpr int keyQ = keyCodeOf("KEY_Q");
constexpr int keyEscape = keyCodeOf("KEY_ESCAPE");
constexpr int keyNumpad4 = keyCodeOf("KEY_NUMPAD4");
constexpr int keyB = keyCodeOf("KEY_B");

constexpr int pollPauseMs = 50;

enum class Choice { close, next, previous };

struct KeyChoice {
    int keyCode;
    Choice choice;
};

// Tested in this order; the first key pushed decides. Space comes first: a
// tap of the pointer does what it does.
constexpr std::array helpKeys{
    KeyChoice{keySpace, Choice::close},   KeyChoice{keyNumpad5, Choice::close},
    KeyChoice{keyQ, Choice::close},       KeyChoice{keyEscape, Choice::close},
    KeyChoice{keyNumpad4, Choice::close}, KeyChoice{keyB, Choice::close},
};
constexpr std::array titleKeys{
    KeyChoice{keySpace, Choice::next},
    KeyChoice{keyNumpad6, Choice::next},
    KeyChoice{keyQ, Choice::close},
    KeyChoice{keyEscape, Choice::close},
};
constexpr std::array pageKeys{
    KeyChoice{keySpace, Choice::next},       KeyChoice{keyNumpad6, Choice::next},
    KeyChoice{keyQ, Choice::close},          KeyChoice{keyEscape, Choice::close},
    KeyChoice{keyNumpad4, Choice::previous}, KeyChoice{keyB, Choice::previous},
};

// The help lists the labelled commands in the table's order under its
// headline, 20 pixels apart; the quit line stands apart, lower down. The
// commands the table adds after quit have a list of their own under the
// prompt, in the rows the design leaves free.
constexpr std::size_t quitPlace = [] {
    for (std::size_t i = 0; i < commandTable.size(); ++i) {
        if (commandTable[i].kind == CommandKind::quit) return i;
    }
    return commandTable.size();
}();
constexpr bool onHelpList(std::size_t place) {
    return commandTable[place].helpLabel != nullptr && place < quitPlace;
}
constexpr bool onAddedList(std::size_t place) {
    return commandTable[place].helpLabel != nullptr && place > quitPlace;
}
template <typename Predicate>
constexpr std::size_t countPlaces(Predicate predicate) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < commandTable.size(); ++i) count += predicate(i);
    return count;
}
// What closes the help, and the statistics as the help closes.
constexpr const char* closePrompt = "Press [5]";
constexpr unsigned closePromptColour = 0xFFF000;
constexpr int helpListY = 60;
constexpr int helpQuitY = 200;
constexpr int helpPromptY = 260;
constexpr int addedListY = 290;
constexpr auto helpListed = countPlaces(onHelpList);
constexpr auto addedListed = countPlaces(onAddedList);
// How the mouse or a finger plays, under the commands.
constexpr std::array pointerHelp{"Drag a tile to move,", "or tap tile and place"};
static_assert(helpListY + 20 * (helpListed + pointerHelp.size() - 1) < helpQuitY,
              "the help's list runs into its quit line");
static_assert(addedListY + 20 * addedListed <= view::statusLineY,
              "the help's added commands run into the status line");

// The moves, with their keys, in the free rows under the quit line.
constexpr std::array moveHelp{view::feedAndMergeLine, view::popAndPushLine};
constexpr int moveHelpY = helpQuitY + 20;
static_assert(moveHelpY + 20 * (moveHelp.size() - 1) < helpPromptY,
              "the moves run into the prompt");

constexpr auto helpLines = [] {
    std::array<view::TextLine, helpListed + addedListed + pointerHelp.size() + moveHelp.size() + 3>
        lines{};
    std::size_t next = 0;
    lines[next++] = {Tavrel::_InfoAreaPos, 40, "Help (Commands)", 0x80FF80};
    int y = helpListY;
    for (std::size_t i = 0; i < commandTable.size(); ++i) {
        if (!onHelpList(i)) continue;
        lines[next++] = {view::lineColumn, y, commandTable[i].helpLabel, view::white};
        y += 20;
    }
    for (const char* line : pointerHelp) {
        lines[next++] = {view::lineColumn, y, line, view::white};
        y += 20;
    }
    lines[next++] = {view::lineColumn, helpQuitY, view::quitLine, view::grey};
    y = moveHelpY;
    for (const char* line : moveHelp) {
        lines[next++] = {view::lineColumn, y, line, view::white};
        y += 20;
    }
    lines[next++] = {view::lineColumn, helpPromptY, closePrompt, closePromptColour};
    y = addedListY;
    for (std::size_t i = 0; i < commandTable.size(); ++i) {
        if (!onAddedList(i)) continue;
        lines[next++] = {view::lineColumn, y, commandTable[i].helpLabel, view::white};
        y += 20;
    }
    return lines;
}();
constexpr std::array tutorialTitleLines{
    view::TextLine{Tavrel::_InfoAreaPos, 40, "Tutorial", 0x0080FF},
    view::TextLine{view::lineColumn, 60, "[Space],[6] : Next", view::white},
    view::TextLine{view::lineColumn, 80, "[B],[4] : Prev", view::white},
    view::TextLine{view::lineColumn, 100, "[Q],[ESC] : Quit", view::grey},
    view::TextLine{view::lineColumn, 260, "Press [6] ->", 0xFFFF00},
};

// The statistics' table of seeds is some 24 characters wide: wider than the
// room right of the help's column, so its lines start further left.
constexpr int statisticsColumn = 20;
constexpr int statisticsListY = 60;
constexpr int statisticsPromptY = 400;

// A tap on the left third of the board does what B does on the screen (back
// a page); anywhere else, what Space does.
constexpr int backTapRight = view::layout::screenWidth / 3;

std::optional<Choice> choiceOf(std::span<const KeyChoice> keys, int keyCode) {
    for (const KeyChoice& key : keys) {
        if (key.keyCode == keyCode) return key.choice;
    }
    return std::nullopt;
}

// Polls a snapshot each 50 ms until one of the keys is pushed, or the
// pointer taps. A closed window closes the screen at once; the main loop
// then ends the program. A key already held when the screen opened counts as
// held, not pushed.
Choice waitForChoice(std::span<const KeyChoice> keys) {
    for (;;) {
        Keyobs::update();
        Pointerobs::update();
        for (const KeyChoice& key : keys) {
            if (Keyobs::isPushed(key.keyCode)) return key.choice;
        }
        if (const std::optional<PointerPoint> tap = Pointerobs::released()) {
            // Where B does nothing (the tutorial's title), neither does the tap.
            const std::optional<Choice> choice =
                choiceOf(keys, tap->x < backTapRight ? keyB : keySpace);
            if (choice) return *choice;
        }
        if (dx_ProcessMessage() == -1) return Choice::close;
        dx_WaitTimer(pollPauseMs);
    }
}

// The page around the game learns which screen is open while it is, so that
// its buttons can close it before they act.
class ScreenOnPage {
public:
    explicit ScreenOnPage(const char* name) { dx_TellPage("screen", name); }
    ~ScreenOnPage() { dx_TellPage("screen", "board"); }
    ScreenOnPage(const ScreenOnPage&) = delete;
    ScreenOnPage& operator=(const ScreenOnPage&) = delete;
};

}  // namespace

void Tavrel::loadTutorial() {
    tutorialImages.resize(tutorialPaths.size(), 0);
    for (std::size_t i = 0; i < tutorialPaths.size(); ++i) {
        if (tutorialImages[i] != 0) continue;  // already loaded
        tutorialImages[i] = dx_LoadGraph(tutorialPaths[i].c_str(), 0);
        if (tutorialImages[i] == -1)
            throw PictureLoadError("チュートリアル画像の読み込みに失敗", dx_GetFailureReason());
        view::noteUndersized(tutorialPaths[i], tutorialImages[i], view::layout::screenWidth,
                             view::layout::screenHeight, "the window", pictureProblems);
    }
}

void Tavrel::showHelp() {
    const ScreenOnPage shown("help");
    played = true;
    dx_ClearDrawScreen(nullptr);
    update();
    view::drawLines(helpLines);
    waitForChoice(helpKeys);
}

void view::showStatistics(Tavrel& game, const std::vector<std::string>& lines) {
    const ScreenOnPage shown("statistics");
    game.played = true;
    dx_ClearDrawScreen(nullptr);
    game.update();
    drawLine({Tavrel::_InfoAreaPos, 40, "Statistics", 0x80FF80});
    int y = statisticsListY;
    for (const std::string& line : lines) {
        if (y >= statisticsPromptY) break;
        drawText(statisticsColumn, y, line, white);
        y += 20;
    }
    drawLine({lineColumn, statisticsPromptY, closePrompt, closePromptColour});
    waitForChoice(helpKeys);
}

void Tavrel::showTutorial() {
    const ScreenOnPage shown("tutorial");
    played = true;
    dx_ClearDrawScreen(nullptr);
    update();
    view::drawLines(tutorialTitleLines);
    if (waitForChoice(titleKeys) == Choice::close) return;

    std::size_t page = 1;
    while (page <= tutorialImages.size()) {
        dx_ClearDrawScreen(nullptr);
        update();
        dx_DrawGraph(0, 0, tutorialImages[page - 1], view::layout::transparent);
        switch (waitForChoice(pageKeys)) {
            case Choice::close: return;
            case Choice::next: ++page; break;
            // Previous on the first page shows it again; the title does not return.
            case Choice::previous:
                if (page > 1) --page;
                break;
        }
    }
}
