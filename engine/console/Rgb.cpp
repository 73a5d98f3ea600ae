#include "Rgb.h"

namespace kv {
namespace {

std::uint8_t mix(std::uint8_t under, std::uint8_t over, unsigned alpha)
{
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

} // namespace

Rgb blend(Rgb under, Rgb over, Blend how)
{
    if (how == Blend::Replace || under.isNone())
        return over;
    if (over.a == 255)
        return over;
    return Rgb(mix(under.r, over.r, over.a), mix(under.g, over.g, over.a), mix(under.b, over.b, over.a), under.a);
}

} // namespace kv
