#ifndef KV_RGB_H
#define KV_RGB_H

#include "Color.h"
#include <cstdint>

namespace kv {

/// A 24-bit colour with an opacity: 255 covers what is under it, 0 leaves it
/// showing. A cell's background of opacity 0 is "no background".
struct Rgb {
    std::uint8_t r = 0;   ///< red, 0 to 255
    std::uint8_t g = 0;   ///< green
    std::uint8_t b = 0;   ///< blue
    std::uint8_t a = 255; ///< opacity: 255 opaque, 0 invisible

    /// Opaque black.
    constexpr Rgb() = default;
    /// A colour of red, green and blue, opaque unless an opacity is given.
    constexpr Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    /// One of the eight named colours, with exactly the value cells have
    /// always been drawn in; a value outside them is white, as for drawChar.
    [[nodiscard]] static constexpr Rgb of(Color color)
    {
        switch (color) {
        case Color::Black: return Rgb(0, 0, 0);
        case Color::Red: return Rgb(255, 0, 0);
        case Color::Green: return Rgb(0, 255, 0);
        case Color::Yellow: return Rgb(255, 255, 0);
        case Color::Blue: return Rgb(0, 0, 255);
        case Color::Magenta: return Rgb(255, 0, 255);
        case Color::Cyan: return Rgb(0, 255, 255);
        default: return Rgb(255, 255, 255);
        }
    }
    /// The colour that paints nothing: a background that leaves what is under it.
    [[nodiscard]] static constexpr Rgb none() { return Rgb(0, 0, 0, 0); }
    /// True when the colour paints nothing.
    [[nodiscard]] constexpr bool isNone() const { return a == 0; }
    /// The same colour at another opacity.
    [[nodiscard]] constexpr Rgb withAlpha(std::uint8_t alpha) const { return Rgb(r, g, b, alpha); }
    /// The colour as 0xRRGGBBAA.
    [[nodiscard]] constexpr std::uint32_t packed() const
    {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
    }
    /// True when the two colours are the same in every field.
    friend constexpr bool operator==(const Rgb &x, const Rgb &y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    /// True when the two colours differ in any field.
    friend constexpr bool operator!=(const Rgb &x, const Rgb &y) { return !(x == y); }
};

/// How a colour is put over the one a cell already has.
enum class Blend {
    Replace, ///< the new colour, opacity and all, takes the old one's place
    /// The new colour laid over the old at its opacity (the usual "over"):
    /// half-opaque red on opaque blue is opaque purple. Over Rgb::none() the
    /// new colour stays as it is, opacity and all, so that what lies under the
    /// console later shows through it just as much.
    Alpha,
};

/// What putting the colour over the one under it makes.
[[nodiscard]] Rgb blend(Rgb under, Rgb over, Blend how);

} // namespace kv

#endif
