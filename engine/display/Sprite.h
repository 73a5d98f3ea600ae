#ifndef KV_SPRITE_H
#define KV_SPRITE_H

#include "Color.h"
#include "Frame.h"
#include "Vector.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kv {

/// A picture of one or more equal-sized frames in one colour, shown for
/// slowdown game frames each. Owned by the resource manager and shared.
///
/// Frames may be many-coloured (Frame::hasColours()): such a frame is drawn
/// cell by cell in its own glyphs and colours through
/// DisplayManager::drawCell(), and the sprite's colour is not used for it. A
/// plain frame is drawn through DisplayManager::drawChar() in the sprite's colour.
class Sprite {
public:
    /// A sprite for at most maxFrameCount frames, with none yet.
    explicit Sprite(int maxFrameCount);

    Sprite(const Sprite &) = delete;
    Sprite &operator=(const Sprite &) = delete;

    /// Stores a copy of the frame in the next slot; ignored once the sprite is full.
    void addFrame(const Frame &frame);

    /// Makes room for this many characters of frames to come, so that they
    /// arrive without the buffer growing in steps.
    void reserveCharacters(std::size_t count);

    /// Draws frame index centred on position: 0, or -1 for an index out of
    /// range. A many-coloured frame's cells land where a plain frame's would. A frame w wide and h high fills the cells
    /// of columns x − w/2 to x − w/2 + w − 1 and rows y − h/2 to y − h/2 + h − 1, halves rounded down: a 1 × 1 frame at
    /// (10, 10) fills cell (10, 10), a 3 × 3 frame cells 9 to 11 each way, a 2 × 2 frame cells 9 and 10.
    int draw(int index, Vector position) const;

    /// Width of every frame in characters.
    int getWidth() const;
    /// Sets the width of every frame.
    void setWidth(int width);
    /// Height of every frame in characters.
    int getHeight() const;
    /// Sets the height of every frame.
    void setHeight(int height);
    /// Frames added so far.
    int getFrameCount() const;
    /// Most frames the sprite takes.
    int getMaxFrameCount() const;
    /// The colour every plain frame is drawn in; many-coloured frames carry their own.
    Color getColor() const;
    /// Sets the colour.
    void setColor(Color color);
    /// Game frames each frame is shown for; 0 and 1 both change frame every
    /// game frame. No slowdown stands still: an object holds one frame with
    /// a slowdown count of -1 (Animation::setSlowdownCount()).
    int getSlowdown() const;
    /// Sets the game frames each frame is shown for.
    void setSlowdown(int slowdown);
    /// The name it was loaded under.
    std::string getLabel() const;
    /// Names the sprite for lookups.
    void setLabel(const std::string &label);
    /// A copy of the frame at index; an empty frame when there is none.
    Frame getFrame(int index) const;

private:
    /// Frames that follow each other with the same shape share one entry, so
    /// a sprite of a million one-cell frames holds one entry and a million
    /// characters rather than a million separate frames.
    struct FrameRun {
        int firstFrame;
        int width;
        int height;
        std::size_t length; ///< characters, or cells, of each frame of the run
        std::size_t start;  ///< where the run's first frame begins in characters, or cells
        bool coloured;      ///< the run's frames are held in cells, not characters
    };

    /// The run holding frame index, which must exist.
    const FrameRun &runOf(int index) const;

    int width = 0;
    int height = 0;
    int maxFrameCount;
    int frameCount = 0;
    Color color = Color::White;
    int slowdown = 0;
    std::vector<FrameRun> runs;
    /// Every plain frame's characters, one frame after the other.
    std::string characters;
    /// Every many-coloured frame's cells, one frame after the other.
    std::vector<ConsoleCell> cells;
    std::string label;
};

} // namespace kv

#endif
