// The six board pictures: tile columns for the stack, the registers and the
// stream, and the dark cases drawn behind them. Sizes follow the board layout.
#pragma once

#include "tools/art/paint.hpp"

#include <map>
#include <string>
#include <tuple>

namespace art {

// Opens each DejaVu face once per size and rim width.
class FontShelf {
public:
    const Font& get(const std::string& fileName, int pixelSize, int outline = 0);

private:
    std::map<std::tuple<std::string, int, int>, Font> fonts_;
};

inline const char* const sansFace = "DejaVuSans.ttf";
inline const char* const boldFace = "DejaVuSans-Bold.ttf";
inline const char* const monoFace = "DejaVuSansMono.ttf";
inline const char* const monoBoldFace = "DejaVuSansMono-Bold.ttf";

// Cell sizes and slot layout of the three board areas, as the game cuts and places them.
struct Area {
    int cellWidth;
    int cellHeight;
    int tileCount;  // cells in the tile column: values 1, 2, 4, ...
    int slotsAcross;
    int slotsDown;
    int gap;       // between neighbouring cells
    int margin;    // case edge to the first cell
    float radius;  // tile corner
    int fontSize;  // number on the tile
    int caseWidth() const { return 2 * margin + slotsAcross * cellWidth + (slotsAcross - 1) * gap; }
    int caseHeight() const { return 2 * margin + slotsDown * cellHeight + (slotsDown - 1) * gap; }
};

inline constexpr Area stackArea{60, 20, 12, 1, 16, 5, 5, 4.0f, 14};
inline constexpr Area registerArea{120, 40, 12, 1, 3, 5, 5, 7.0f, 25};
inline constexpr Area streamArea{20, 20, 4, 10, 1, 5, 5, 4.0f, 14};

// The face colour of a tile: a ramp from cool (1) to hot (2048).
Colour tileColour(int value);
// Draws one tile of the given value filling `cell`; `fontSize` in pixels.
void drawTile(Image& image, FontShelf& fonts, Box cell, int value, float radius, int fontSize);

Image tileColumn(FontShelf& fonts, const Area& area);
Image stackCase(FontShelf& fonts);
Image registerCase(FontShelf& fonts);
Image streamCase(FontShelf& fonts);

}  // namespace art
