#include "Rgb.h"

namespace kv {
namespace {

/// One channel of `over` laid on `under`, each weighted by what it shows, over
/// the opacity they make together (all scaled by 255 · 255).
std::uint8_t layerChannel(unsigned under, unsigned underShown, unsigned over, unsigned overShown, unsigned total)
{
    return static_cast<std::uint8_t>((over * overShown + under * underShown + total / 2) / total);
}

} // namespace

// Alpha is the usual "over": the new colour covers the old by its opacity, and
// what the old one shows through keeps its own opacity. Over "no background"
// the new colour comes out as it is, opacity and all, so that whatever is
// under the console later still shows through it as much as it should.
Rgb blend(Rgb under, Rgb over, Blend how)
{
    if (how == Blend::Replace || over.a == 255)
        return over;
    if (over.a == 0)
        return under;
    const unsigned overShown = over.a * 255u;
    const unsigned underShown = under.a * (255u - over.a);
    const unsigned total = overShown + underShown;
    return Rgb(layerChannel(under.r, underShown, over.r, overShown, total),
               layerChannel(under.g, underShown, over.g, overShown, total),
               layerChannel(under.b, underShown, over.b, overShown, total),
               static_cast<std::uint8_t>((total + 127) / 255));
}

} // namespace kv
