// Paints the icon: a dark case like the board's, a column of small tiles for the
// stack and the white-hot 2048 tile that a game builds. Small sizes drop the lettering.
#include "tools/art/icon_art.hpp"

#include <cmath>

namespace art {

namespace {

// Below this size the number on the big tile is no longer legible.
constexpr int smallestLetteredSize = 48;

Paint caseGradient(Box body) {
    return verticalGradient(rgb(0x2A3349), rgb(0x12161F), body.y, body.bottom());
}

}  // namespace

Image icon(FontShelf& fonts, int size) {
    Image image(size, size);
    const float s = float(size);
    const Box whole{0, 0, s, s};
    const Box body = whole.grown(-s / 32);
    const float bodyRadius = s * 0.18f;
    image.fill(whole, roundedBox(body, bodyRadius), caseGradient(body));
    image.fill(whole,
               ring(roundedBox(body, bodyRadius),
                    roundedBox(body.grown(-std::max(1.0f, s / 64)), bodyRadius - 1)),
               rgb(0x4A5778));

    // The stack: four tiles on top of each other, the smallest values at the top.
    const float gap = std::max(1.0f, std::round(s / 32));
    const float left = body.x + s * 0.1f;
    const float columnWidth = std::round(s * 0.22f);
    const float columnTop = body.y + s * 0.12f;
    const float columnHeight = body.bottom() - s * 0.12f - columnTop;
    const float tileHeight = (columnHeight - 3 * gap) / 4;
    for (int k = 0; k < 4; ++k) {
        const Box cell{left, columnTop + k * (tileHeight + gap), columnWidth, tileHeight};
        drawTileFace(image, cell, 1 << k, std::max(1.5f, s / 40));
    }

    // The goal: one big tile beside the stack.
    const float bigLeft = left + columnWidth + s * 0.08f;
    const float bigSide = body.right() - s * 0.1f - bigLeft;
    const Box big{bigLeft, (s - bigSide) / 2, bigSide, bigSide};
    if (size >= smallestLetteredSize) {
        drawTile(image, fonts, big, 2048, s / 12, int(std::round(s * 0.2f)));
    } else {
        drawTileFace(image, big, 2048, s / 12);
    }
    return image;
}

Image maskableIcon(FontShelf& fonts, int size) {
    Image image(size, size);
    const Box whole{0, 0, float(size), float(size)};
    image.fill(
        whole, [](float, float) { return true; }, caseGradient(whole));
    // Launchers keep at least the circle of 80% of the side: the icon's
    // corners, at 0.6 of the side, fall just inside it.
    const int inner = int(std::lround(size * 0.6));
    image.drawImage(icon(fonts, inner), (size - inner) / 2, (size - inner) / 2);
    return image;
}

}  // namespace art
