#ifndef KV_WEB_GLYPH_ATLAS_H
#define KV_WEB_GLYPH_ATLAS_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kv::web {

/// A glyph of the atlas: where it lies beside its pen position (its bounds,
/// y down from the baseline) and where its coverage lies in the atlas.
struct AtlasGlyph {
    int left = 0, top = 0, width = 0, height = 0; ///< bounds in pixels
    int texelX = 0, texelY = 0;                   ///< top-left of the coverage in the atlas
    float advance = 0;                            ///< how far the pen moves past it, bold
};

/// Coverage of the font's glyphs, bold as the desktop draws them, at any size,
/// packed in rows into one single-channel picture; glyphs are rasterised the
/// first time a cell shows them. The picture's corner holds a block of full
/// coverage that plain backgrounds sample.
class GlyphAtlas {
public:
    /// Room for the printable ASCII glyphs at a dozen sizes.
    static constexpr int SIDE = 1024;
    /// A texel inside the full block, for plain quads.
    static constexpr float FULL_TEXEL = 1.0f;

    GlyphAtlas();
    ~GlyphAtlas();

    /// Reads the font file; false when it cannot be read or is no font.
    [[nodiscard]] bool load(const std::string &path);

    /// The glyph of a code point at a character size; null for none.
    const AtlasGlyph *glyph(std::uint32_t code, unsigned size);

    /// The code point a console cell shows for code: itself when the font has
    /// it, else U+FFFD (or '?' in a font without that either), named once in the log.
    std::uint32_t shownCode(std::uint32_t code);

    /// How far a capital letter rises above the baseline at a character size.
    float capitalHeight(unsigned size);

    /// The picture's rows changed since the last call, top and bottom; false if none.
    bool takeChangedRows(int &top, int &bottom);

    [[nodiscard]] const std::uint8_t *pixels() const { return coverage.data(); }

private:
    struct Font;

    AtlasGlyph rasterise(std::uint32_t code, unsigned size);
    bool fontHas(std::uint32_t code) const;
    std::uint32_t replacement() const;
    bool place(int width, int height, int &x, int &y);

    std::unique_ptr<Font> font;
    std::vector<std::uint8_t> coverage;
    std::map<std::uint64_t, AtlasGlyph> glyphs;
    std::set<std::uint32_t> named;
    int penX = 0, penY = 0, rowHeight = 0;
    int changedTop = SIDE, changedBottom = 0;
};

} // namespace kv::web

#endif
