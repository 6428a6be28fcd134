// Text drawing shared by the board's status texts and the modal screens: one
// line of text at a place, in a colour, with the game's edge colour 0.
#pragma once

#include <string>

#include "app/dx/dx.hpp"
#include "game/rules/commands.hpp"

namespace view {

inline constexpr unsigned white = 0xFFFFFF;
inline constexpr unsigned grey = 0xBBBBBB;  // every quit line
inline constexpr unsigned edgeColour = 0;

// Headlines stand at the left column, the lines under them at the right one.
inline constexpr int headlineColumn = 80;
inline constexpr int lineColumn = 100;
// The score and the seed stand in this row, at the foot of the window.
inline constexpr int statusLineY = 430;

// The help's labels of these commands stand on the other screens too.
inline constexpr const char* quitLine = commandOf(CommandKind::quit).helpLabel;
inline constexpr const char* tutorialLine = commandOf(CommandKind::tutorial).helpLabel;

// The four moves with the keys of the shipped key map (the keypad), as the
// help lists them under its quit line.
inline constexpr const char* feedAndMergeLine = "[2] Feed  [5] Merge";
inline constexpr const char* popAndPushLine = "[9/6/3] Pop [7/4/1] Push";

struct TextLine {
    int x;
    int y;
    const char* text;
    unsigned colour;
};

inline void drawText(int x, int y, const std::string& text, unsigned colour) {
    dx_DrawString(x, y, text.c_str(), colour, edgeColour);
}

inline void drawLine(const TextLine& line) {
    dx_DrawString(line.x, line.y, line.text, line.colour, edgeColour);
}

// Top to bottom, in the order given.
template <typename Lines>
void drawLines(const Lines& lines) {
    for (const TextLine& line : lines) drawLine(line);
}

}  // namespace view
