// The hint's text and its marks: an amber mark beside the cell a tile leaves, a
// green one beside the cell it reaches, both in the gap between the areas.
#include "view/hint.hpp"

#include "game/rules/rules.hpp"
#include "game/tavrel.hpp"
#include "view/layout.hpp"
#include "view/text.hpp"

namespace view {

namespace {

using namespace layout;

constexpr unsigned fromColour = 0xFFB040;
constexpr unsigned toColour = 0x40FFA0;
constexpr unsigned hintColour = 0x80E0FF;
// Below the welcome block's notice and above its quit line, clear of the
// congratulation block: the line is free whichever overlay shows.
constexpr int hintX = lineColumn;
constexpr int hintY = 240;
// The ways on from a game that cannot be won, under the line that says so;
// above the registers' case.
constexpr int waysOnY = hintY + 20;
constexpr const char* waysOn = "[R] Retry, [N] New game";

// On the stack case's right edge, pointing at a stack place; its ink stays
// above the score's beside the bottom place.
constexpr int stackMarkX = Tavrel::_StackPos + Tavrel::_StackImageSize + 1;
// Left of the registers' case, pointing at a register.
constexpr int registerMarkX = Tavrel::_RegisterPos - caseMargin - 20;
// Left of the stream's case, pointing at its next tile.
constexpr int streamMarkX = Tavrel::_StreamPos - caseMargin - 20;
constexpr int streamMarkY = streamY + 1;

// Each place the move takes a tile from or puts it to gets its mark.
void markPlace(MovePlace place, unsigned colour) {
    switch (place.area) {
        case BoardArea::stream: drawText(streamMarkX, streamMarkY, arrowRight, colour); break;
        case BoardArea::stack:
            drawText(stackMarkX, stackCellY(place.index) + stackTextDrop, arrowLeft, colour);
            break;
        case BoardArea::registers:
            drawText(registerMarkX, registerCellY(place.index) + registerTextDrop, arrowRight,
                     colour);
            break;
        case BoardArea::none: break;
    }
}

void markMove(const Tavrel& game, const MoveCommand& move) {
    if (const std::optional<MovePlaces> places = rules::placesOf(game, move)) {
        markPlace(places->from, fromColour);
        markPlace(places->to, toColour);
    }
}

std::string placeName(MovePlace place) {
    switch (place.area) {
        case BoardArea::stream: return "the stream";
        case BoardArea::stack: return "stack";
        case BoardArea::registers: return "reg " + std::to_string(place.index);
        case BoardArea::none: break;
    }
    return {};
}

}  // namespace

std::string hintText(std::optional<char> move) {
    if (!move) return "Hint: no win found";
    std::string text = std::string("Hint: [") + *move + "] ";
    const Command* command = findCommand(*move);
    if (command != nullptr && command->hintText != nullptr) text += command->hintText;
    return text;
}

std::string gestureHintText(const Tavrel& game, std::optional<char> move) {
    const std::optional<MoveCommand> command = move ? moveOf(*move) : std::nullopt;
    if (!command) return hintText(move);
    // The stream's tile has one place to go: a tap on it is the whole gesture.
    if (command->kind == MoveKind::feed) return "Hint: tap the stream";
    const std::optional<MovePlaces> places = rules::placesOf(game, *command);
    if (!places) return hintText(move);
    const char* join = command->kind == MoveKind::merge ? " onto " : " to ";
    return "Hint: " + placeName(places->from) + join + placeName(places->to);
}

void drawHint(const Tavrel& game, std::optional<char> move, bool byPointer) {
    drawText(hintX, hintY, byPointer ? gestureHintText(game, move) : hintText(move), hintColour);
    if (!move) {
        // A fresh game's welcome has its quit line there; it has a win anyway.
        if (game.played) drawText(hintX, waysOnY, waysOn, hintColour);
        return;
    }
    if (const std::optional<MoveCommand> command = moveOf(*move)) markMove(game, *command);
}

void drawStuck() {
    drawText(hintX, hintY, "No feed or merge left:", hintColour);
    drawText(hintX, waysOnY, waysOn, hintColour);
}

}  // namespace view
