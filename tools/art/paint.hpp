// A tiny anti-aliased painter on straight-alpha RGBA pictures, for the artwork
// generator only; the game never links it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace art {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an opacity from 0 to 1.
Colour rgb(unsigned hex, float alpha = 1.0f);
Colour mix(Colour from, Colour to, float t);
Colour lighter(Colour c, float amount);
Colour darker(Colour c, float amount);
// Relative luminance, 0 for black to 1 for white.
float luminance(Colour c);

struct Point {
    float x = 0, y = 0;
};

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    Box grown(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    float right() const { return x + w; }
    float bottom() const { return y + h; }
};

using Inside = std::function<bool(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

Inside roundedBox(Box box, float radius);
Inside capsule(Point from, Point to, float halfWidth);
Inside triangle(Point a, Point b, Point c);
Inside circle(Point centre, float radius);
// Inside `outer` but not inside `inner`: strokes and frames.
Inside ring(Inside outer, Inside inner);
Inside either(Inside one, Inside other);

// Top-to-bottom gradient over [top, bottom].
Paint verticalGradient(Colour top, Colour bottom, float topY, float bottomY);
Paint solid(Colour colour);

class Font;

class Image {
public:
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const { return pixels_[index(x, y)]; }

    // Composites a colour over one pixel with the given coverage (0..1).
    void blend(int x, int y, Colour colour, float coverage);
    // Fills the shape within `bounds` with 4x4 supersampling.
    void fill(Box bounds, const Inside& inside, const Paint& paint);
    void fill(Box bounds, const Inside& inside, Colour colour) {
        fill(bounds, inside, solid(colour));
    }
    void drawImage(const Image& other, int x, int y);

    // Text placed by the top left corner of its line box.
    void text(const Font& font, const std::string& utf8, float x, float y, Colour colour);
    // Text with a dark rim, for lettering over busy backgrounds.
    void outlinedText(const Font& font, const Font& rim, const std::string& utf8, float x, float y,
                      Colour colour, Colour rimColour);

    // Rounds every pixel to 16-bit colour, as the game's screen shows it.
    void quantiseTo565();
    bool savePng(const std::string& path) const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

struct TtfDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

class Font {
public:
    // Throws std::runtime_error when the font cannot be opened.
    static Font open(const std::string& path, int pixelSize, int outline = 0);

    int width(const std::string& utf8) const;
    int lineHeight() const;
    int ascent() const;
    int outline() const { return outline_; }
    TTF_Font* get() const { return font_.get(); }

private:
    std::shared_ptr<TTF_Font> font_;
    int outline_ = 0;
};

// The DejaVu fonts of the fonts-dejavu-core package.
std::string fontPath(const std::string& fileName);

}  // namespace art
