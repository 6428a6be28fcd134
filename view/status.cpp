// Writes the status line and the welcome and congratulation blocks over the
// board. Changes no game state.
#include <array>
#include <string>

#include "game/tavrel.hpp"
#include "rnd/rnd.hpp"
#include "view/text.hpp"
#include "view/welcome_notes.hpp"

namespace {

constexpr std::array congratulationLines{
    view::TextLine{Tavrel::_CongratulationsPos, 140, "Congratulations!", 0xFFFF00},
    view::TextLine{view::lineColumn, 160, "[N] NewGame (New Seed)", view::white},
    view::TextLine{view::lineColumn, 180, "[R] Retry (Same Seed)", view::white},
    view::TextLine{view::lineColumn, 200, view::quitLine, view::grey},
};

// The welcome block's lines above the key map notice, and the one below it.
constexpr std::array welcomeLines{
    view::TextLine{view::headlineColumn, 40, "Welcome Tavrel", 0x00FF80},
    view::TextLine{view::lineColumn, 60, "[H] Help (Commands)", view::white},
    view::TextLine{view::lineColumn, 80, view::tutorialLine, view::white},
    view::TextLine{view::headlineColumn, 120, "KeyConfig:", 0xAAFFAA},
};
constexpr int noticeY = 140;
constexpr view::TextLine welcomeQuitLine{view::lineColumn, 260, view::quitLine, view::grey};
// Added in the rows the block leaves free: the goal under its keys, and the
// moves with the hint's key above the quit line (narrower than the help's, to
// fit beside the hint's key). The hint's own row is the last.
constexpr view::TextLine goalLine{view::lineColumn, 100, "Goal: make a 2048 tile", view::white};
constexpr view::TextLine welcomeFeedAndMerge{view::lineColumn, 220, "[2]Feed [5]Merge [S]Hint",
                                             view::white};
constexpr view::TextLine welcomePopAndPush{view::lineColumn, 240, "[9/6/3]Pop [7/4/1]Push",
                                           view::white};
constexpr int ownKeyMapY = noticeY + 20;
// Under the quit line, as the help lists the game's added commands.
constexpr view::TextLine undoKeysLine{view::lineColumn, 280, commandOf(CommandKind::undo).helpLabel,
                                      view::white};
constexpr int keptGameY = 300;
constexpr view::TextLine statisticsKeyLine{
    view::lineColumn, 320, commandOf(CommandKind::statistics).helpLabel, view::white};
constexpr view::TextLine settingsHeadline{view::headlineColumn, 180, "Settings:", 0xAAFFAA};
constexpr int settingsProblemY = 200;

}  // namespace

void Tavrel::drawScore() {
    view::drawText(_ScorePos, view::statusLineY, "Score:" + std::to_string(score), view::white);
}

void Tavrel::drawSeed() {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "[" + std::string.
    std::string text = "[";
    text += std::to_string(rnd::getSeed());
    text += ']';
    view::drawText(_SeedPos, view::statusLineY, text, view::white);
}

void Tavrel::drawCongratulations() { view::drawLines(congratulationLines); }

void Tavrel::drawWelcome() {
    view::drawLines(welcomeLines);
    // An empty notice (a key map without bindings) leaves its line blank.
    if (!notice.empty()) view::drawText(view::lineColumn, noticeY, notice, view::white);
    view::drawLine(welcomeQuitLine);
}

namespace view {

void drawWelcomeNotes(const std::string& ownKeyMap, const std::string& settingsProblem,
                      bool hintInItsRow) {
    drawLine(goalLine);
    drawLine(welcomeFeedAndMerge);
    if (!hintInItsRow) drawLine(welcomePopAndPush);
    if (!ownKeyMap.empty()) drawText(lineColumn, ownKeyMapY, "from " + ownKeyMap, white);
    if (settingsProblem.empty()) return;
    drawLine(settingsHeadline);
    drawText(lineColumn, settingsProblemY, settingsProblem, white);
}

void drawUndoKeys() { drawLine(undoKeysLine); }

void drawStatisticsKey() { drawLine(statisticsKeyLine); }

void drawContinueOffer(std::uint32_t seed) {
    std::string text = "[C] Continue [";
    text += std::to_string(seed);
    text += ']';
    drawText(lineColumn, keptGameY, text, white);
}

void drawKeptGameRefused() { drawText(lineColumn, keptGameY, "Kept game refused", grey); }

}  // namespace view
