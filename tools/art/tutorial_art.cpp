// Lays out the tutorial pages. Every panel sits in the board's free middle
// (right of the stack, below the stream, above the registers) so it never
// hides the area it explains; frames and arrows lead the eye to that area.
#include "tools/art/tutorial_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace art {

namespace {

// The same size as the mock board, so a page laid over it at (0, 0) lines up with what it
// explains.
constexpr int pageWidth = 300;
constexpr int pageHeight = 450;
// Shown as the "n/11" counter of every panel and marks the last page, whose footer offers play
// instead of next; tutorialPages builds exactly this many pages.
constexpr int pageCount = 11;

// Where the game draws what the pages talk about.
constexpr Box stackBox{5, 40, 70, 405};
// These boxes match the board's case positions: registers at (155, 285) are 2 × 5 + 120 wide and 2
// × 5 + 3 × 40 + 2 × 5 high, the stream 2 × 5 + 10 × 20 + 9 × 5 wide, the next tile is the
// stream's first cell, and score and seed sit where the status text starts.
constexpr Box registerBox{155, 285, 130, 140};
constexpr Box streamBox{25, 5, 255, 30};
constexpr Box nextTileBox{30, 10, 20, 20};
constexpr Box scoreBox{80, 430, 92, 17};
constexpr Box seedBox{200, 430, 72, 17};

// At 0.9 alpha the panel lets a trace of the board show through.
const Colour panelFill = rgb(0x0C1220, 0.9f);
const Colour panelEdge = rgb(0x6A7FA8, 0.95f);
const Colour bodyInk = rgb(0xE8ECF4);
const Colour accentInk = rgb(0xFFD45A);
const Colour titleInk = rgb(0x8FD6FF);
const Colour quietInk = rgb(0x97A3BA);
const Colour pointer = rgb(0xFFD45A);
const Colour pointerRim = rgb(0x000000, 0.8f);

// Body text at 12 pixels sits on a 15-pixel line pitch; the 13-pixel chips fit inside a line with
// a pixel to spare above and below.
constexpr int bodySize = 12;
constexpr float lineHeight = 15;
constexpr float chipHeight = 13;
constexpr float padding = 8;

// ---- rich text: words, *accented words*, [key] caps and {value} tiles ----

struct Token {
    // Break is a forced line end from a newline in the markup.
    enum Kind { Word, Key, Tile, Break } kind = Word;
    std::string text;
    bool accent = false;
    // True when a blank came before the token: it decides where a wrap may happen and whether a
    // space is drawn.
    bool spaceBefore = false;
};

// '*' switches accent on or off for what follows, a blank marks the next token's spaceBefore, a
// newline becomes a Break, and '[' or '{' takes everything up to the matching ']' or '}' as one
// key or tile token. "[3]:" gives a key "3" then a word ":" with no blank before it, so the two
// wrap together.
std::vector<Token> parse(const std::string& markup) {
    std::vector<Token> tokens;
    std::string word;
    bool accent = false;
    bool space = false;
    // Pushes only a pending word, and clears `space` so the following token counts as glued unless
    // another blank comes first.
    auto flush = [&] {
        if (word.empty()) return;
        tokens.push_back({Token::Word, word, accent, space});
        word.clear();
        space = false;
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == ' ') {
            flush();
            space = true;
        } else if (c == '\n') {
            flush();
            tokens.push_back({Token::Break, "", false, false});
            space = false;
        } else if (c == '*') {
            flush();
            accent = !accent;
        } else if (c == '[' || c == '{') {
            flush();
            const char close = c == '[' ? ']' : '}';
            const std::size_t end = markup.find(close, i);
            tokens.push_back({c == '[' ? Token::Key : Token::Tile,
                              markup.substr(i + 1, end - i - 1), accent, space});
            space = false;
            // Jumps onto the closing bracket; the loop's ++i then steps past it.
            i = end;
        } else {
            word += c;
        }
    }
    flush();
    return tokens;
}

// Hands out the fonts the pages use and lays out and draws marked-up text; every font comes from
// the shared shelf, which opens each one once.
class Ink {
public:
    explicit Ink(FontShelf& fonts) : fonts_(fonts) {}

    const Font& body() { return fonts_.get(sansFace, bodySize); }
    const Font& bold() { return fonts_.get(boldFace, bodySize); }
    const Font& keyFont() { return fonts_.get(boldFace, 10); }
    const Font& small() { return fonts_.get(sansFace, 10); }
    const Font& title() { return fonts_.get(boldFace, 14); }

    // Chip widths use the same formula as keyCap and tileChip, label width plus 7 with a floor of
    // 13 for keys and 16 for tiles, so the measured layout and the drawn chips agree; accented
    // words are measured in bold because they are drawn in bold.
    float tokenWidth(const Token& token) {
        switch (token.kind) {
            case Token::Key: return std::max(chipHeight, float(keyFont().width(token.text)) + 7);
            case Token::Tile: return std::max(16.0f, float(keyFont().width(token.text)) + 7);
            case Token::Word: return float((token.accent ? bold() : body()).width(token.text));
            case Token::Break: return 0;
        }
        return 0;
    }

    // The face runs from 30% lighter at the top down to `face`; the edge ring is the gap between
    // the cap and a copy inset one pixel at each side and two at the bottom but none at the top,
    // so the darker edge shows only on the sides and bottom. The label is centred and its left
    // edge floored to a whole pixel.
    void keyCap(Image& image, float x, float y, const std::string& label,
                Colour face = rgb(0xDCE2EC)) {
        const Box cap{x, y, std::max(chipHeight, float(keyFont().width(label)) + 7), chipHeight};
        image.fill(cap, roundedBox(cap, 3),
                   verticalGradient(lighter(face, 0.3f), face, cap.y, cap.bottom()));
        image.fill(
            cap,
            ring(roundedBox(cap, 3), roundedBox({cap.x + 1, cap.y, cap.w - 2, cap.h - 2}, 2.5f)),
            darker(face, 0.45f));
        const Font& font = keyFont();
        image.text(font, label, cap.x + std::floor((cap.w - font.width(label)) / 2),
                   cap.y + (cap.h - font.lineHeight()) / 2, rgb(0x141A26));
    }

    // A width of 0 picks the same automatic width tokenWidth uses for a tile, so inline chips
    // match their measured room.
    void tileChip(Image& image, float x, float y, int value, float w = 0, float h = chipHeight,
                  int fontSize = 10) {
        if (w == 0) w = std::max(16.0f, float(keyFont().width(std::to_string(value))) + 7);
        drawTile(image, fonts_, {x, y, w, h}, value, 3, fontSize);
    }

    // Lays the paragraph out in `width`; draws it when `image` is given. Returns its height.
    float paragraph(Image* image, const std::string& markup, float left, float top, float width,
                    Colour ink = bodyInk) {
        // Runs as a pure measurement when `image` is null, so a Panel can size itself before
        // drawing with the same code.
        const std::vector<Token> tokens = parse(markup);
        float x = 0, y = 0;
        const float space = float(body().width(" "));
        std::size_t i = 0;
        // Tokens not separated by blanks form a group that wraps as one. A group moves to a new
        // line when it would pass `width`, but not when the line is still empty, so an overlong
        // group overflows instead of wrapping forever.
        while (i < tokens.size()) {
            if (tokens[i].kind == Token::Break) {
                x = 0;
                y += lineHeight;
                ++i;
                continue;
            }
            // Tokens glued without blanks ("[3]:") wrap as one.
            std::size_t end = i + 1;
            float groupWidth = tokenWidth(tokens[i]);
            while (end < tokens.size() && tokens[end].kind != Token::Break &&
                   !tokens[end].spaceBefore) {
                groupWidth += tokenWidth(tokens[end]) + glue(tokens[end - 1], tokens[end]);
                ++end;
            }
            // The space is added only between tokens that had a blank between them and not at the
            // start of a line.
            float gap = (x > 0 && tokens[i].spaceBefore) ? space : 0;
            if (x > 0 && x + gap + groupWidth > width) {
                x = 0;
                y += lineHeight;
                gap = 0;
            }
            x += gap;
            for (std::size_t k = i; k < end; ++k) {
                // Inside a group, two chips side by side get one pixel between them.
                if (k > i) x += glue(tokens[k - 1], tokens[k]);
                if (image != nullptr) drawToken(*image, tokens[k], left + x, top + y, ink);
                x += tokenWidth(tokens[k]);
            }
            i = end;
        }
        // Counts the last line too: text that wraps once ends with y at 15 and returns 30, and
        // empty markup still returns one line of 15.
        return y + lineHeight;
    }

private:
    // Caps and tiles side by side need a hair of room; punctuation hugs them.
    float glue(const Token& before, const Token& after) {
        // 1 only when neither side is a word, as in "{4}{8}"; a key followed by ":" gets 0.
        return (before.kind != Token::Word && after.kind != Token::Word) ? 1.0f : 0.0f;
    }

    void drawToken(Image& image, const Token& token, float x, float y, Colour ink) {
        // Centres the 13-pixel chip in the 15-pixel line and drops it one pixel: floor((15 − 13) /
        // 2) + 1 = 2.
        const float chipTop = y + std::floor((lineHeight - chipHeight) / 2) + 1;
        switch (token.kind) {
            case Token::Key: keyCap(image, x, chipTop, token.text); break;
            // The text between braces is read as a number with std::stoi, so tile markup holds a
            // value such as {8}.
            case Token::Tile: tileChip(image, x, chipTop, std::stoi(token.text)); break;
            case Token::Word: {
                const Font& font = token.accent ? bold() : body();
                // Words are centred on the line by the font's line height and dropped one pixel,
                // like the chips.
                image.text(font, token.text, x, y + (lineHeight - font.lineHeight()) / 2 + 1,
                           token.accent ? accentInk : ink);
                break;
            }
            case Token::Break: break;
        }
    }

    FontShelf& fonts_;
};

// ---- panels ----

struct Block {
    // The height and draw callbacks of a block both get the panel's inner width, so a block is
    // measured and drawn at the same width.
    std::function<float(Ink&, float width)> height;
    std::function<void(Image&, Ink&, float x, float y, float width)> draw;
};

// Built by chaining text and figure calls, each adding a block; draw sizes the panel from all
// blocks before painting any of them.
class Panel {
public:
    Panel(int page, std::string title) : page_(page), title_(std::move(title)) {}

    // The markup is copied into both callbacks; the height one calls paragraph without an image,
    // which only measures.
    Panel& text(std::string markup) {
        blocks_.push_back({[markup](Ink& ink, float width) {
                               return ink.paragraph(nullptr, markup, 0, 0, width);
                           },
                           [markup](Image& image, Ink& ink, float x, float y, float width) {
                               ink.paragraph(&image, markup, x, y, width);
                           }});
        return *this;
    }

    // A figure has a fixed height; its callback gets the inner left, top and width to paint in.
    Panel& figure(float height,
                  std::function<void(Image&, Ink&, float x, float y, float width)> draw) {
        blocks_.push_back({[height](Ink&, float) { return height; }, std::move(draw)});
        return *this;
    }

    // Draws the panel with its top left corner at (x, y); returns where it went.
    Box draw(Image& image, Ink& ink, float x, float y, float width) const {
        // Height is padding, a 20-pixel title row, each block plus a 5-pixel gap, an 18-pixel
        // footer and padding again; it must be known first because the background is filled before
        // anything is drawn on it.
        const float inner = width - 2 * padding;
        const float titleHeight = 20;
        const float footerHeight = 18;
        float height = padding + titleHeight + footerHeight + padding;
        for (const Block& block : blocks_) height += block.height(ink, inner) + blockGap;
        const Box box{x, y, width, height};
        image.fill(box, roundedBox(box, 6), panelFill);
        image.fill(box, ring(roundedBox(box, 6), roundedBox(box.grown(-1), 5)), panelEdge);

        const Font& title = ink.title();
        image.text(title, title_, x + padding, y + padding - 2, titleInk);
        // The counter is right-aligned against the inner edge, reading for example "3/11".
        const std::string count = std::to_string(page_) + "/" + std::to_string(pageCount);
        image.text(ink.small(), count, box.right() - padding - ink.small().width(count),
                   y + padding, quietInk);
        // A one-pixel rule 16 pixels below the top padding separates the title from the body.
        image.fill(
            {x + padding, y + padding + 16, inner, 1}, [](float, float) { return true; },
            rgb(0x6A7FA8, 0.5f));

        float top = y + padding + titleHeight;
        for (const Block& block : blocks_) {
            block.draw(image, ink, x + padding, top, inner);
            top += block.height(ink, inner) + blockGap;
        }
        // The last page offers play instead of next and drops close.
        const std::string footer =
            page_ == pageCount ? "[Space] play  [B] back" : "[Space] next  [B] back  [Q] close";
        // The footer is set on the panel's last text line, counted up from the bottom edge.
        ink.paragraph(&image, footer, x + padding, box.bottom() - padding - lineHeight + 1, inner,
                      quietInk);
        return box;
    }

private:
    static constexpr float blockGap = 5;
    int page_;
    std::string title_;
    std::vector<Block> blocks_;
};

// ---- pointers ----

void frame(Image& image, Box area, float radius = 7) {
    // The highlight stays outside the area: `outer` is the area grown by 3. A dark band from 1.5
    // outside to 2.5 inside `outer` goes down first, then a 1.5-pixel yellow band inside `outer`,
    // so the yellow sits in the middle of the dark rim.
    const Box outer = area.grown(3);
    image.fill(outer.grown(2),
               ring(roundedBox(outer.grown(1.5f), radius + 1.5f),
                    roundedBox(outer.grown(-2.5f), radius - 2.5f)),
               pointerRim);
    image.fill(outer.grown(1),
               ring(roundedBox(outer, radius), roundedBox(outer.grown(-1.5f), radius - 1.5f)),
               pointer);
}

// An arrow along a path of straight legs, its head on the last leg.
void arrow(Image& image, const std::vector<Point>& path) {
    // The head points along the last leg, so the path needs at least two points. The head's tip is
    // at `to` and its base 9 pixels back; `grow` pushes the tip 1.8 × grow forward, the base back
    // by grow and widens each side by 1.5 × grow, which makes the larger dark copy used as a rim.
    const Point from = path[path.size() - 2], to = path.back();
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / length, uy = dy / length;
    const float headLength = 9, headHalf = 5.5f;
    const Point base{to.x - ux * headLength, to.y - uy * headLength};
    auto head = [&](float grow) {
        const float half = headHalf + grow * 1.5f;
        const Point back{base.x - ux * grow, base.y - uy * grow};
        return triangle({to.x + ux * grow * 1.8f, to.y + uy * grow * 1.8f},
                        {back.x - uy * half, back.y + ux * half},
                        {back.x + uy * half, back.y - ux * half});
    };
    auto shaft = [&](float halfWidth) {
        // The last leg stops at the head's base so the shaft does not poke through the tip; the
        // legs are capsules whose round ends fill the corners where they meet.
        Inside legs = capsule(path[0], path.size() == 2 ? base : path[1], halfWidth);
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            legs = either(legs,
                          capsule(path[i], i + 2 == path.size() ? base : path[i + 1], halfWidth));
        }
        return legs;
    };
    // The bounding box of all points, grown by the head length plus 4, holds the head and its rim
    // wherever the arrow points.
    float left = to.x, top = to.y, right = to.x, bottom = to.y;
    for (const Point& p : path) {
        left = std::min(left, p.x), top = std::min(top, p.y);
        right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
    const Box bounds = Box{left, top, right - left, bottom - top}.grown(headLength + 4);
    // Rim first, wide shaft and enlarged head in dark, then the thin yellow arrow on top, as in
    // frame.
    image.fill(bounds, either(shaft(3.2f), head(1.6f)), pointerRim);
    image.fill(bounds, either(shaft(1.6f), head(0)), pointer);
}

// A single straight leg from `from` to `to`.
void arrow(Image& image, Point from, Point to) { arrow(image, std::vector<Point>{from, to}); }

// ---- figures ----

const Colour pushKey = rgb(0x8DB4FF);
// Key faces and their labels share these colours, so "push" and "pop" read as the key columns they
// sit above.
const Colour popKey = rgb(0x8FE0B4);
const Colour idleKey = rgb(0x5A6378);

enum class Keys { PushAndPop, Merge };

// The numeric keypad drawn in the gap left of the registers, each key row level
// with the register it works on: push on the left, pop on the right, 5 merges.
void keypadBesideRegisters(Image& image, Ink& ink, Keys shown) {
    // Keys 19 by 18 on a 23-pixel step put the columns at x 80, 103 and 126; the backing ends at
    // 149, left of the registers at 155. Each row centre is registerBox.y + 5 + 20 + 45 × row,
    // which is 310, 355 and 400, the middles of register cells 0 to 2. The backing starts 16
    // pixels higher to leave room for the labels.
    const float keyW = 19, keyH = 18, step = 23, left = 80;
    const Box backing{left - 4, registerBox.y - 16, 3 * step + 4, registerBox.h + 16};
    image.fill(backing, roundedBox(backing, 5), panelFill);
    image.fill(backing, ring(roundedBox(backing, 5), roundedBox(backing.grown(-1), 4)), panelEdge);
    const Font& label = ink.small();
    const float labelY = backing.y + 2;
    if (shown == Keys::PushAndPop) {
        image.text(label, "push", left + keyW / 2 - label.width("push") / 2.0f, labelY, pushKey);
        image.text(label, "pop", left + 2 * step + keyW / 2 - label.width("pop") / 2.0f, labelY,
                   popKey);
    } else {
        image.text(label, "merge", left + step + keyW / 2 - label.width("merge") / 2.0f, labelY,
                   accentInk);
    }
    // The keypad's rows run 7-8-9, 4-5-6, 1-2-3, so the top row pairs with register 0.
    const char* keys[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Colour face = idleKey;
            // Push and pop light whole columns; merge lights only the middle key, 5.
            if (shown == Keys::PushAndPop && column == 0) face = pushKey;
            if (shown == Keys::PushAndPop && column == 2) face = popKey;
            if (shown == Keys::Merge && column == 1 && row == 1) face = accentInk;
            const float rowCentre = registerBox.y + 5 + 20 + 45 * row;
            const Box key{left + column * step, rowCentre - keyH / 2, keyW, keyH};
            image.fill(key, roundedBox(key, 3),
                       verticalGradient(lighter(face, 0.3f), face, key.y, key.bottom()));
            image.fill(key,
                       ring(roundedBox(key, 3),
                            roundedBox({key.x + 1, key.y, key.w - 2, key.h - 2}, 2.5f)),
                       darker(face, 0.5f));
            const Font& font = ink.keyFont();
            image.text(font, keys[row][column], key.x + (key.w - font.width(keys[row][column])) / 2,
                       key.y + (key.h - font.lineHeight()) / 2, rgb(0x141A26));
        }
    }
}

// Three registers in miniature, top to bottom; 0 is an empty one.
void miniRegisters(Image& image, Ink& ink, float x, float y, const std::array<int, 3>& values) {
    // Slots 30 by 13, 15 pixels apart; a 0 draws a dark empty slot with a lighter edge instead of
    // a tile.
    for (int i = 0; i < 3; ++i) {
        const Box place{x, y + i * 15, 30, 13};
        if (values[i] == 0) {
            image.fill(place, roundedBox(place, 3), rgb(0x0B0E14));
            image.fill(place, ring(roundedBox(place, 3), roundedBox(place.grown(-1), 2)),
                       rgb(0x3A455E));
        } else {
            ink.tileChip(image, place.x, place.y, values[i], place.w, place.h);
        }
    }
}

// A pair's name over an arrow, centred on `centreX`.
void pairArrow(Image& image, Ink& ink, float centreX, float y, const std::string& pair) {
    // The pair's label in the small face, with a right arrow from the 14-pixel title face 14
    // pixels below it.
    const Font& font = ink.small();
    image.text(font, pair, centreX - font.width(pair) / 2.0f, y, accentInk);
    const Font& big = ink.title();
    image.text(big, "\u2192", centreX - big.width("\u2192") / 2.0f, y + 14, bodyInk);
}

// Pages start fully transparent so only panels, frames and arrows cover the board they are laid
// over.
Image blankPage() { return Image(pageWidth, pageHeight); }

// The panel starts right of the stack, whose box ends at x 75, and 82 + 214 = 296 keeps it inside
// the 300-pixel page.
constexpr float panelX = 82;
constexpr float panelTop = 42;
constexpr float panelWidth = 214;

// Points from just below a panel down to `target`, when there is room for a shaft.
void arrowDown(Image& image, const Box& panel, float x, float targetY) {
    // Drawn only when at least 14 pixels separate the panel's bottom from the target; with less
    // room the arrow is left out.
    if (targetY - panel.bottom() >= 14) arrow(image, {x, panel.bottom() + 2}, {x, targetY});
}

// A row of stream tiles in miniature; a 0 stands for a tile not known yet.
constexpr float miniStreamCell = 18, miniStreamStep = 21;

// Cells 18 pixels square on a 21-pixel step; a 0 draws a plain cell with a "?" and other values
// draw tiles with 12-pixel numbers.
void miniStream(Image& image, Ink& ink, float x, float y, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Box place{x + i * miniStreamStep, y, miniStreamCell, miniStreamCell};
        if (values[i] == 0) {
            image.fill(place, roundedBox(place, 3), rgb(0x2A3246));
            const Font& font = ink.keyFont();
            image.text(font, "?", place.x + (place.w - font.width("?")) / 2.0f,
                       place.y + (place.h - font.lineHeight()) / 2.0f, bodyInk);
        } else {
            ink.tileChip(image, place.x, place.y, values[i], place.w, place.h, 12);
        }
    }
}

// Every page builder returns its file name and picture; the number given to Panel is its place in
// tutorialPages.
TutorialPage registersPage(Ink& ink) {
    Image image = blankPage();
    frame(image, registerBox);
    keypadBesideRegisters(image, ink, Keys::PushAndPop);
    Panel(1, "Registers")
        .text(
            "Three *registers* hold one tile each: 0 at the top, then 1 and 2. Each keypad row "
            "works on the "
            "register beside it.")
        .text(
            "*Pop* [9] [6] [3]: the stack's top tile moves into register 0, 1 or 2, if it is "
            "empty.")
        .text("*Push* [7] [4] [1]: the register's tile goes back on top of the stack.")
        .draw(image, ink, panelX, panelTop, panelWidth);
    return {"Tutor_Reg1.png", std::move(image)};
}

TutorialPage mergePage(Ink& ink) {
    Image image = blankPage();
    frame(image, registerBox);
    keypadBesideRegisters(image, ink, Keys::Merge);
    Panel(2, "Merging")
        .text(
            "[5] *merges* two equal registers into one tile of twice the value: {4} and {4} make "
            "{8}.")
        .text(
            "Only the first equal pair merges, in the order *0&1*, *0&2*, *1&2*. The new tile "
            "lands in the "
            "*lower* register:")
        .figure(46,
                [](Image& im, Ink& in, float x, float y, float) {
                    miniRegisters(im, in, x + 2, y, {4, 4, 4});
                    pairArrow(im, in, x + 49, y + 2, "0&1");
                    miniRegisters(im, in, x + 66, y, {8, 0, 4});
                    miniRegisters(im, in, x + 104, y, {2, 4, 4});
                    pairArrow(im, in, x + 151, y + 2, "1&2");
                    miniRegisters(im, in, x + 168, y, {2, 8, 0});
                })
        .draw(image, ink, panelX, panelTop, panelWidth);
    return {"Tutor_Reg2.png", std::move(image)};
}

TutorialPage stackPage(Ink& ink) {
    Image image = blankPage();
    frame(image, stackBox);
    // The panel moves 20 pixels right and loses 20 of width to leave room for the arrow that runs
    // left to the stack's edge.
    const float x = panelX + 20;
    const Box panel =
        Panel(3, "The stack")
            .text(
                "The *stack* at the left is where tiles wait. New tiles go on top, so the oldest "
                "is at the bottom.")
            .text("[2] *Feed*: the stream's next tile goes on top of the stack.")
            .text("[9] [6] [3] *Pop*: the top tile moves into register 0, 1 or 2.")
            .text("[7] [4] [1] *Push*: a register's tile comes back on top.")
            .draw(image, ink, x, panelTop, panelWidth - 20);
    arrow(image, {x - 2, panel.y + 24}, {stackBox.right() + 5, panel.y + 24});
    return {"Tutor_Stk1.png", std::move(image)};
}

TutorialPage stackLimitPage(Ink& ink) {
    Image image = blankPage();
    frame(image, stackBox);
    const float x = panelX + 20;
    const Box panel = Panel(4, "Stack limits")
                          .text(
                              "Only the *top* tile can leave the stack. A tile further down is "
                              "stuck until the tiles above it "
                              "have been popped.")
                          .text(
                              "The stack has *16 places*, numbered from the bottom. When it is "
                              "full, feed [2] and push do "
                              "nothing until you pop a tile.")
                          .draw(image, ink, x, panelTop + 10, panelWidth - 20);
    // The sixteenth place, the highest the stack can reach.
    arrow(image, {x - 2, panel.y + 14}, {stackBox.right() + 5, stackBox.y + 15});
    return {"Tutor_Stk2.png", std::move(image)};
}

TutorialPage streamPage(Ink& ink) {
    Image image = blankPage();
    frame(image, streamBox);
    const Box panel = Panel(5, "The stream")
                          .text(
                              "The *stream* at the top shows the next ten tiles: {1}, {2}, {4} or "
                              "{8}. The ringed one at the "
                              "left comes *next*.")
                          .text(
                              "[2] *Feed* puts it on top of the stack; the rest move one place "
                              "left and a new tile joins at "
                              "the right end.")
                          .text("Each feed earns *+5* points.")
                          .draw(image, ink, panelX, panelTop + 24, panelWidth);
    // From just above the panel's left part up to just below the next tile, at (42, 36).
    arrow(image, {panel.x + 20, panel.y - 2}, {nextTileBox.x + 12, nextTileBox.bottom() + 6});
    return {"Tutor_Strm1.png", std::move(image)};
}

TutorialPage feedRulePage(Ink& ink) {
    Image image = blankPage();
    frame(image, streamBox);
    frame(image, registerBox);
    const Box panel =
        Panel(6, "When feed works")
            .text(
                "Feed [2] works only while *all three registers are empty* and the stack is not "
                "full.")
            .text(
                "While a register holds a tile, [2] does nothing: merge pairs [5], push the rest "
                "back "
                "[7] [4] [1], then feed.")
            .text("So play swings between feeding the stack and working in the registers.")
            .draw(image, ink, panelX, panelTop + 6, panelWidth);
    // Points down at x 220 to 5 pixels above the registers, when the panel leaves room for it.
    arrowDown(image, panel, 220, registerBox.y - 5);
    return {"Tutor_Strm2.png", std::move(image)};
}

TutorialPage burnPage(Ink& ink) {
    Image image = blankPage();
    frame(image, streamBox);
    const Box panel =
        Panel(7, "Merges burn a tile")
            .text(
                "Every merge [5] also *throws away* the stream's next tile. It never reaches the "
                "stack, and a "
                "new tile joins at the right end.")
            .figure(
                44,
                [](Image& im, Ink& in, float x, float y, float) {
                    const Font& font = in.small();
                    // The rows start 48 pixels in, leaving room for the "before" and "after"
                    // labels. The burnt tile is the first of the "before" row; the "after" row
                    // shows the rest moved one place left and an unknown tile, drawn from a 0, at
                    // the end.
                    const float row = x + 48;
                    im.text(font, "before", x + 2, y + 3, quietInk);
                    miniStream(im, in, row, y, {8, 1, 2, 1, 4, 2});
                    // The burnt tile: dimmed, with a red cross on its corner.
                    const Box burnt{row, y, miniStreamCell, miniStreamCell};
                    // Dimmed by 35% black; the badge is a dark circle of radius 5.5 under a red
                    // one of 4.5, crossed by two short white capsules.
                    im.fill(burnt, roundedBox(burnt, 3), rgb(0x000000, 0.35f));
                    const Point badge{burnt.right() - 1, burnt.y + 2};
                    im.fill(burnt.grown(6), circle(badge, 5.5f), rgb(0x000000, 0.8f));
                    im.fill(burnt.grown(6), circle(badge, 4.5f), rgb(0xE03A3A));
                    im.fill(
                        burnt.grown(6),
                        either(
                            capsule({badge.x - 2, badge.y - 2}, {badge.x + 2, badge.y + 2}, 0.8f),
                            capsule({badge.x - 2, badge.y + 2}, {badge.x + 2, badge.y - 2}, 0.8f)),
                        rgb(0xFFFFFF));
                    im.text(font, "after", x + 2, y + 26, quietInk);
                    miniStream(im, in, row, y + 23, {1, 2, 1, 4, 2, 0});
                })
            .text("Before you merge, look at the next tile: merging now loses it.")
            .draw(image, ink, panelX, panelTop + 26, panelWidth);
    arrow(image, {panel.x + 20, panel.y - 2}, {nextTileBox.x + 12, nextTileBox.bottom() + 6});
    return {"Tutor_Strm3.png", std::move(image)};
}

// Arrows to the status line come down the gap between the stack and the registers.
void arrowToScore(Image& image, const Box& panel) {
    // The shaft runs straight down at x 110, in the gap between the stack, which ends at 75, and
    // the registers, which start at 155.
    arrow(image, {scoreBox.x + 30, panel.bottom() + 2}, {scoreBox.x + 30, scoreBox.y - 5});
}

// The seed sits under the registers: go round them on the right.
void arrowToSeed(Image& image, const Box& panel) {
    // Runs down at x 292, right of the registers, to the seed's middle height of 438.5, then left
    // to 5 pixels past the seed's right edge at 277.
    const float side = registerBox.right() + 7;
    arrow(image, {{side, panel.bottom() + 2},
                  {side, seedBox.y + seedBox.h / 2},
                  {seedBox.right() + 5, seedBox.y + seedBox.h / 2}});
}

TutorialPage scorePage(Ink& ink) {
    Image image = blankPage();
    frame(image, scoreBox, 4);
    const Box panel = Panel(8, "Score")
                          .text("Your *score* is shown at the bottom.")
                          .text("[2] *Feed*: +5 points.")
                          .text("*Push* or *pop*: \u22122 points. The score never drops below 0.")
                          .text("A move that cannot be made changes nothing.")
                          .text("A tile popped and pushed back costs 4, so plan before you pop.")
                          .draw(image, ink, panelX, panelTop, panelWidth);
    arrowToScore(image, panel);
    return {"Tutor_Score1.png", std::move(image)};
}

TutorialPage mergeScorePage(Ink& ink) {
    Image image = blankPage();
    frame(image, scoreBox, 4);
    const Box panel =
        Panel(9, "Merges and 2048")
            .text("A merge that forms *8 or more* earns half the new tile:")
            .figure(48,
                    [](Image& im, Ink& in, float x, float y, float) {
                        const Font& font = in.small();
                        for (int k = 0; k < 8; ++k) {
                            // 8 << k gives 8 up to 1024, three to a row 67 pixels apart and rows
                            // 16 apart, so the eight chips fill three rows in the figure's 48
                            // pixels.
                            const int value = 8 << k;
                            const float at = x + (k % 3) * 67, top = y + (k / 3) * 16;
                            in.tileChip(im, at, top, value, 31);
                            im.text(font, "+" + std::to_string(value / 2), at + 34, top, accentInk);
                        }
                    })
            .text("Forming {2} or {4} earns nothing.")
            .text(
                "The merge that forms {2048} earns 1024, then *doubles your score* and wins: moves "
                "stop until "
                "[N] or [R].")
            .draw(image, ink, panelX, panelTop, panelWidth);
    arrowToScore(image, panel);
    return {"Tutor_Score2.png", std::move(image)};
}

TutorialPage seedPage(Ink& ink) {
    Image image = blankPage();
    frame(image, seedBox, 4);
    const Box panel = Panel(10, "Seeds")
                          .text(
                              "The number in brackets at the bottom is the game's *seed*. Each run "
                              "starts from a random one.")
                          .text(
                              "The seed decides every tile the stream will bring: the same seed "
                              "and the same moves always give "
                              "the same game.")
                          .text("Note it down to replay a game, or share it to compare scores.")
                          .draw(image, ink, panelX, panelTop, panelWidth);
    arrowToSeed(image, panel);
    return {"Tutor_Seed1.png", std::move(image)};
}

TutorialPage newGamePage(Ink& ink) {
    Image image = blankPage();
    frame(image, seedBox, 4);
    const Box panel =
        Panel(11, "New game, retry")
            .text("[N] *New game*: type a seed from 0 to 999999 and press [Enter]. [Esc] cancels.")
            .text("[R] *Retry*: the same seed again, from the start.")
            .text("[Space] feeds, then merges: one key for both moves.")
            .text("[H] lists the commands. [Q] or [Esc] quits the game.")
            .draw(image, ink, panelX, panelTop, panelWidth);
    arrowToSeed(image, panel);
    return {"Tutor_Seed2.png", std::move(image)};
}

}  // namespace

// One Ink, and so one shelf of fonts, serves every page; the push order gives pages 1 to 11, which
// is also the order writePreviews numbers them.
std::vector<TutorialPage> tutorialPages(FontShelf& fonts) {
    Ink ink(fonts);
    std::vector<TutorialPage> pages;
    pages.push_back(registersPage(ink));
    pages.push_back(mergePage(ink));
    pages.push_back(stackPage(ink));
    pages.push_back(stackLimitPage(ink));
    pages.push_back(streamPage(ink));
    pages.push_back(feedRulePage(ink));
    pages.push_back(burnPage(ink));
    pages.push_back(scorePage(ink));
    pages.push_back(mergeScorePage(ink));
    pages.push_back(seedPage(ink));
    pages.push_back(newGamePage(ink));
    return pages;
}

}  // namespace art
