// Paints the tile columns and the cases. Tiles are opaque with rounded corners
// so the case's slot shows around them; cases are dark and quiet.
#include "tools/art/board_art.hpp"

#include <array>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {

// Cool to hot, one step per doubling, so equal tiles match and bigger ones glow.
constexpr std::array<unsigned, 12> tileRamp{
    0x56627A,  // 1    slate
    0x3563C8,  // 2    blue
    0x1E9CC8,  // 4    cyan
    0x26A85E,  // 8    green
    0x94C23A,  // 16   yellow-green
    0xF0D03C,  // 32   yellow
    0xF5A623,  // 64   amber
    0xF07A22,  // 128  orange
    0xE4502A,  // 256  red-orange
    0xCF2E36,  // 512  red
    0xAE1E66,  // 1024 crimson
    0xFFF1B0,  // 2048 white heat
};

const Colour caseTop = rgb(0x1C2231);
const Colour caseBottom = rgb(0x12161F);
const Colour caseEdge = rgb(0x343F58);
const Colour slotFill = rgb(0x0B0E14);
const Colour slotEdge = rgb(0x262E40);
const Colour slotMark = rgb(0x3A455E);
// The stack's place numbers and the registers' labels: at least 3:1 against
// the empty place (about 4.6:1 for the full colour), where slotMark is 2:1.
const Colour placeMark = rgb(0x6E7C9C);
const Colour nextTileRing = rgb(0xFFC23A);

int valueIndex(int value) {
    int index = 0;
    while ((1 << index) < value) ++index;
    if ((1 << index) != value || index >= static_cast<int>(tileRamp.size())) {
        throw std::invalid_argument("no tile of value " + std::to_string(value));
    }
    return index;
}

// Height of the digits above the baseline, for centring numbers optically.
int digitHeight(const Font& font) {
    int minX, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(font.get(), '0', &minX, &maxX, &minY, &maxY, &advance) != 0)
        return font.ascent();
    return maxY;
}

void centredNumber(Image& image, FontShelf& fonts, Box cell, const std::string& digits,
                   int fontSize, Colour ink, bool lightInk) {
    const Font* font = &fonts.get(boldFace, fontSize);
    // Four digits must fit a 60-pixel stack cell with room to breathe.
    for (int size = fontSize; size > 6 && font->width(digits) > cell.w - 6; --size)
        font = &fonts.get(boldFace, size);
    const float x = cell.x + std::floor((cell.w - font->width(digits)) / 2.0f);
    const float baseline = std::round(cell.y + (cell.h + digitHeight(*font)) / 2.0f);
    const float y = baseline - font->ascent();
    if (lightInk) image.text(*font, digits, x, y + 1, rgb(0x000000, 0.45f));
    image.text(*font, digits, x, y, ink);
}

void caseBody(Image& image, float radius) {
    const Box whole{0, 0, float(image.width()), float(image.height())};
    image.fill(whole, roundedBox(whole, radius), verticalGradient(caseTop, caseBottom, 0, whole.h));
    image.fill(whole, ring(roundedBox(whole, radius), roundedBox(whole.grown(-1), radius - 1)),
               caseEdge);
}

Box slotBox(const Area& area, int across, int down) {
    return {float(area.margin + across * (area.cellWidth + area.gap)),
            float(area.margin + down * (area.cellHeight + area.gap)), float(area.cellWidth),
            float(area.cellHeight)};
}

void slot(Image& image, Box box, float radius) {
    image.fill(box, roundedBox(box, radius), slotFill);
    image.fill(box, ring(roundedBox(box, radius), roundedBox(box.grown(-1), radius - 1)), slotEdge);
}

}  // namespace

const Font& FontShelf::get(const std::string& fileName, int pixelSize, int outline) {
    const auto key = std::make_tuple(fileName, pixelSize, outline);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    return fonts_.emplace(key, Font::open(fontPath(fileName), pixelSize, outline)).first->second;
}

Colour tileColour(int value) { return rgb(tileRamp[valueIndex(value)]); }

void drawTileFace(Image& image, Box cell, int value, float radius) {
    const Colour face = tileColour(value);
    const bool top = value == 2048;
    const Colour upper = lighter(face, 0.16f);
    const Colour lower = darker(face, top ? 0.06f : 0.14f);
    image.fill(cell, roundedBox(cell, radius),
               verticalGradient(upper, lower, cell.y, cell.bottom()));
    // A lit upper edge and a darker rim give the tile some body over the dark case.
    const Box inner = cell.grown(-1);
    image.fill(cell,
               ring(roundedBox(inner, radius - 1),
                    roundedBox({inner.x, inner.y + 1, inner.w, inner.h}, radius - 1)),
               lighter(face, 0.45f));
    const Colour rim = top ? rgb(0xF08A1C) : darker(face, 0.38f);
    image.fill(cell,
               ring(roundedBox(cell, radius),
                    roundedBox(cell.grown(top ? -2 : -1), radius - (top ? 2 : 1))),
               rim);
}

void drawTile(Image& image, FontShelf& fonts, Box cell, int value, float radius, int fontSize) {
    drawTileFace(image, cell, value, radius);
    const Colour face = tileColour(value);
    const bool top = value == 2048;
    const bool lightInk = luminance(face) < 0.36f;
    const Colour ink = lightInk ? rgb(0xFFFFFF) : rgb(top ? 0x8A2A00 : 0x1A1A1A);
    centredNumber(image, fonts, cell, std::to_string(value), fontSize, ink, lightInk);
}

Image tileColumn(FontShelf& fonts, const Area& area) {
    Image image(area.cellWidth, area.cellHeight * area.tileCount);
    for (int k = 0; k < area.tileCount; ++k) {
        const Box cell{0, float(k * area.cellHeight), float(area.cellWidth),
                       float(area.cellHeight)};
        drawTile(image, fonts, cell, 1 << k, area.radius, area.fontSize);
    }
    return image;
}

Image stackCase(FontShelf& fonts) {
    const Area& area = stackArea;
    Image image(area.caseWidth(), area.caseHeight());
    caseBody(image, 6);
    const Font& mark = fonts.get(sansFace, 9);
    for (int down = 0; down < area.slotsDown; ++down) {
        const Box box = slotBox(area, 0, down);
        slot(image, box, area.radius);
        // Places counted from the bottom, so an empty stack shows how much room is left.
        const std::string place = std::to_string(area.slotsDown - down);
        image.text(mark, place, box.x + (box.w - mark.width(place)) / 2,
                   box.y + (box.h - mark.lineHeight()) / 2, placeMark);
    }
    return image;
}

Image registerCase(FontShelf& fonts) {
    const Area& area = registerArea;
    Image image(area.caseWidth(), area.caseHeight());
    caseBody(image, 8);
    const Font& mark = fonts.get(boldFace, 16);
    for (int down = 0; down < area.slotsDown; ++down) {
        const Box box = slotBox(area, 0, down);
        slot(image, box, area.radius);
        const std::string index = std::to_string(down);
        image.text(mark, index, box.x + (box.w - mark.width(index)) / 2,
                   box.y + (box.h - mark.lineHeight()) / 2, placeMark);
    }
    return image;
}

Image streamCase(FontShelf&) {
    const Area& area = streamArea;
    Image image(area.caseWidth(), area.caseHeight());
    caseBody(image, 6);
    for (int across = 0; across < area.slotsAcross; ++across) {
        const Box box = slotBox(area, across, 0);
        slot(image, box, area.radius);
        if (across + 1 < area.slotsAcross) {
            // Tiles travel leftwards towards the next place.
            const float gapCentre = box.right() + area.gap / 2.0f;
            const float mid = box.y + box.h / 2;
            image.fill(Box{gapCentre - 3, mid - 3, 6, 6},
                       triangle({gapCentre - 1.8f, mid}, {gapCentre + 1.4f, mid - 2.2f},
                                {gapCentre + 1.4f, mid + 2.2f}),
                       slotMark);
        }
    }
    // The leftmost place holds the next tile to be fed: ring it in the margin.
    const Box next = slotBox(area, 0, 0);
    image.fill(next.grown(4),
               ring(roundedBox(next.grown(3.5f), area.radius + 3),
                    roundedBox(next.grown(1.5f), area.radius + 1.5f)),
               nextTileRing);
    return image;
}

}  // namespace art
