// Anti-aliased shapes, gradients and SDL_ttf lettering on straight-alpha pictures.
#include "tools/art/paint.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace art {

namespace {

// 4 samples per axis gives 16 per pixel, so coverage moves in steps of 1/16.
constexpr int samplesPerAxis = 4;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Clamps and then rounds to the nearest byte: 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

// Splits the three bytes and scales each to 0..1: 0x2A3349 gives red 42/255, about 0.165.
Colour rgb(unsigned hex, float alpha) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f,
            alpha};
}

Colour mix(Colour from, Colour to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Both keep the colour's own alpha and move it toward white or black: an amount of 0.3 covers 30%
// of the way.
Colour lighter(Colour c, float amount) { return mix(c, Colour{1, 1, 1, c.a}, amount); }
Colour darker(Colour c, float amount) { return mix(c, Colour{0, 0, 0, c.a}, amount); }

// Undoes the sRGB curve on each channel, then weights them with the Rec. 709 coefficients, so
// green counts most and blue least.
float luminance(Colour c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Clamps the point into the box shrunk by `radius` on each side and tests the distance to that
// clamped point. Along the straight edges the clamped point is the point itself, so only the
// corners get cut: in {0,0,10,10} with radius 2, (0.2,0.2) is 7.22 squared away from (2,2), more
// than 4, so it is outside.
Inside roundedBox(Box box, float radius) {
    return [box, radius](float x, float y) {
        const float cx = std::clamp(x, box.x + radius, box.right() - radius);
        const float cy = std::clamp(y, box.y + radius, box.bottom() - radius);
        if (x < box.x || x > box.right() || y < box.y || y > box.bottom()) return false;
        const float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= radius * radius;
    };
}

// Projects the point onto the segment with `t` clamped to its ends, which rounds both caps; a
// segment of zero length falls back to t = 0 and becomes a circle around `from`.
Inside capsule(Point from, Point to, float halfWidth) {
    return [from, to, halfWidth](float x, float y) {
        const float vx = to.x - from.x, vy = to.y - from.y;
        const float length2 = vx * vx + vy * vy;
        float t = length2 > 0 ? ((x - from.x) * vx + (y - from.y) * vy) / length2 : 0;
        t = clamp01(t);
        const float dx = x - (from.x + t * vx), dy = y - (from.y + t * vy);
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    };
}

// A point is inside when the three edge cross products do not disagree in sign, so either winding
// of the corners works and points on an edge count as inside.
Inside triangle(Point a, Point b, Point c) {
    return [a, b, c](float x, float y) {
        const Point p{x, y};
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

Inside circle(Point centre, float radius) {
    return [centre, radius](float x, float y) {
        const float dx = x - centre.x, dy = y - centre.y;
        return dx * dx + dy * dy <= radius * radius;
    };
}

Inside ring(Inside outer, Inside inner) {
    return [outer, inner](float x, float y) { return outer(x, y) && !inner(x, y); };
}

Inside either(Inside one, Inside other) {
    return [one, other](float x, float y) { return one(x, y) || other(x, y); };
}

Paint verticalGradient(Colour top, Colour bottom, float topY, float bottomY) {
    return [=](float, float y) { return mix(top, bottom, clamp01((y - topY) / (bottomY - topY))); };
}

Paint solid(Colour colour) {
    return [colour](float, float) { return colour; };
}

// Every pixel starts fully transparent, so whatever is not painted stays see-through in the PNG.
Image::Image(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * height, Colour{0, 0, 0, 0}) {}

// Straight-alpha "over": `kept` is the share of the old pixel still showing, and each colour
// channel is the alpha-weighted average divided by the new alpha. White at coverage 0.5 over
// opaque black gives source 0.5, kept 0.5, alpha 1 and grey 0.5. The early return on zero source
// keeps `alpha` above zero for the divisions.
void Image::blend(int x, int y, Colour colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float source = clamp01(colour.a * coverage);
    if (source <= 0) return;
    Colour& target = pixels_[index(x, y)];
    const float kept = target.a * (1 - source);
    const float alpha = source + kept;
    target.r = (colour.r * source + target.r * kept) / alpha;
    target.g = (colour.g * source + target.g * kept) / alpha;
    target.b = (colour.b * source + target.b * kept) / alpha;
    target.a = alpha;
}

// Clips the bounds to the image, tests `inside` at 16 sub-pixel centres per pixel and samples
// `paint` once at the pixel centre; 8 hits out of 16 blend that colour at coverage 0.5. The shape
// is only tested inside `bounds`, so callers pass a box that holds the whole shape.
void Image::fill(Box bounds, const Inside& inside, const Paint& paint) {
    const int left = std::max(0, static_cast<int>(std::floor(bounds.x)));
    const int top = std::max(0, static_cast<int>(std::floor(bounds.y)));
    const int right = std::min(width_, static_cast<int>(std::ceil(bounds.right())));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(bounds.bottom())));
    constexpr float step = 1.0f / samplesPerAxis;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < samplesPerAxis; ++sy) {
                for (int sx = 0; sx < samplesPerAxis; ++sx) {
                    if (inside(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step)) ++hits;
                }
            }
            if (hits == 0) continue;
            blend(x, y, paint(x + 0.5f, y + 0.5f), hits / float(samplesPerAxis * samplesPerAxis));
        }
    }
}

// Each pixel of `other` is blended at full coverage, so its own alpha carries its transparency;
// pixels falling outside this image are dropped by blend.
void Image::drawImage(const Image& other, int x, int y) {
    for (int oy = 0; oy < other.height_; ++oy) {
        for (int ox = 0; ox < other.width_; ++ox) blend(x + ox, y + oy, other.at(ox, oy), 1.0f);
    }
}

// The glyphs are rendered white and only their alpha is used, as coverage for `colour`. An
// outlined font's glyphs grow by `outline` pixels on every side, so the picture is moved up and
// left by that much to keep the letters where an unoutlined font would put them.
void Image::text(const Font& font, const std::string& utf8, float x, float y, Colour colour) {
    if (utf8.empty()) return;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> glyphs(
        TTF_RenderUTF8_Blended(font.get(), utf8.c_str(), SDL_Color{255, 255, 255, 255}),
        SDL_FreeSurface);
    if (!glyphs) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    const int left = static_cast<int>(std::lround(x)) - font.outline();
    const int top = static_cast<int>(std::lround(y)) - font.outline();
    // The surface is locked while its pixel bytes are read; each pixel is copied out byte by byte
    // and decoded with SDL_GetRGBA, whatever surface format SDL_ttf returned.
    SDL_LockSurface(glyphs.get());
    for (int gy = 0; gy < glyphs->h; ++gy) {
        const auto* row = static_cast<const std::uint8_t*>(glyphs->pixels) + gy * glyphs->pitch;
        for (int gx = 0; gx < glyphs->w; ++gx) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + gx * glyphs->format->BytesPerPixel,
                        glyphs->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, glyphs->format, &r, &g, &b, &a);
            if (a != 0) blend(left + gx, top + gy, colour, a / 255.0f);
        }
    }
    SDL_UnlockSurface(glyphs.get());
}

// The rim is drawn first so the letters land on top of it; text's outline shift makes both line up
// at the same x and y.
void Image::outlinedText(const Font& font, const Font& rim, const std::string& utf8, float x,
                         float y, Colour colour, Colour rimColour) {
    text(rim, utf8, x, y, rimColour);
    text(font, utf8, x, y, colour);
}

// Rounds red and blue to 5 bits and green to 6, leaving alpha alone: a red of 0.5 becomes 16/31,
// about 0.516.
void Image::quantiseTo565() {
    for (Colour& c : pixels_) {
        c.r = std::lround(clamp01(c.r) * 31) / 31.0f;
        c.g = std::lround(clamp01(c.g) * 63) / 63.0f;
        c.b = std::lround(clamp01(c.b) * 31) / 31.0f;
    }
}

// SDL_PIXELFORMAT_RGBA32 stores the bytes as R, G, B, A in memory, which is the order the loop
// writes. Returns false when the surface cannot be made or the PNG cannot be written, leaving the
// reason in SDL's error text.
bool Image::savePng(const std::string& path) const {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) return false;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Colour c = at(x, y);
            const std::uint8_t alpha = toByte(c.a);
            // Fully clear pixels carry no colour, so equal pictures give equal files.
            row[4 * x + 0] = alpha ? toByte(c.r) : 0;
            row[4 * x + 1] = alpha ? toByte(c.g) : 0;
            row[4 * x + 2] = alpha ? toByte(c.b) : 0;
            row[4 * x + 3] = alpha;
        }
    }
    SDL_UnlockSurface(surface.get());
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

// Hinting and outline are set once when the font is opened; the outline is also stored because
// text needs it to shift outlined glyphs back into place.
Font Font::open(const std::string& path, int pixelSize, int outline) {
    TTF_Font* raw = TTF_OpenFont(path.c_str(), pixelSize);
    if (raw == nullptr)
        throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    Font font;
    font.font_.reset(raw, TtfDeleter{});
    font.outline_ = outline;
    TTF_SetFontHinting(raw, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(raw, outline);
    return font;
}

// A measuring failure reads as width 0 rather than throwing.
int Font::width(const std::string& utf8) const {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_.get(), utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int Font::lineHeight() const { return TTF_FontHeight(font_.get()); }
int Font::ascent() const { return TTF_FontAscent(font_.get()); }

// Every face is looked up in this one fixed folder.
std::string fontPath(const std::string& fileName) {
    return "/usr/share/fonts/truetype/dejavu/" + fileName;
}

}  // namespace art
