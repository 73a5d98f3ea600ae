#include "Sprite.h"

#include "DisplayManager.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// Indices first to last, counted from 0, of a line of count cells that
/// starts at origin; last < first when there are none.
struct Span {
    int first = 0;
    int last = -1;
};

/// The cells of a line that can lie strictly between low and high, with room
/// to spare for the rounding of the float positions they are drawn at:
/// drawChar settles the cells at the edges.
Span cellsWithin(float origin, int count, float low, float high)
{
    if (count <= 0)
        return Span{};
    const double slack = 1.0 + 1e-5 * (std::fabs(origin) + count + std::fabs(low) + std::fabs(high));
    const double first = std::ceil(static_cast<double>(low) - origin - slack);
    const double last = std::floor(static_cast<double>(high) - origin + slack);
    // Written so that NaN edges or origins give no cells, as drawChar culls them all.
    if (!(first <= last))
        return Span{};
    return Span{static_cast<int>(std::clamp(first, 0.0, static_cast<double>(count))),
                static_cast<int>(std::clamp(last, -1.0, static_cast<double>(count - 1)))};
}

} // namespace

Sprite::Sprite(int maxFrames) : maxFrameCount(maxFrames) {}

void Sprite::addFrame(const Frame &frame)
{
    if (frameCount >= maxFrameCount)
        return;
    const bool coloured = frame.hasColours();
    const std::size_t length = coloured ? frame.getCells().size() : frame.getCharacters().size();
    const bool sameShape = !runs.empty() && runs.back().width == frame.getWidth()
                           && runs.back().height == frame.getHeight() && runs.back().length == length
                           && runs.back().coloured == coloured;
    if (!sameShape)
        runs.push_back(FrameRun{frameCount, frame.getWidth(), frame.getHeight(), length,
                                coloured ? cells.size() : characters.size(), coloured});
    if (coloured)
        cells.insert(cells.end(), frame.getCells().begin(), frame.getCells().end());
    else
        characters += frame.getCharacters();
    ++frameCount;
}

void Sprite::reserveCharacters(std::size_t count) { characters.reserve(characters.size() + count); }

const Sprite::FrameRun &Sprite::runOf(int index) const
{
    const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                        [](int frame, const FrameRun &run) { return frame < run.firstFrame; });
    return *(after - 1);
}

int Sprite::draw(int index, Vector position) const
{
    if (index < 0 || index > getFrameCount() - 1)
        return -1;
    const FrameRun &run = runOf(index);
    if (run.length == 0)
        return 0;
    const std::size_t first = run.start + static_cast<std::size_t>(index - run.firstFrame) * run.length;

    const int w = run.width;
    const int h = run.height;
    const int halfWidth = w / 2;
    const int halfHeight = h / 2;
    DisplayManager &display = DisplayManager::instance();
    // Only the rows and columns that can reach the window are visited: a
    // background far larger than the window costs what the window shows.
    const CellRange seen = display.getVisibleCells();
    const Span rows = cellsWithin(position.y - static_cast<float>(halfHeight), h, seen.top, seen.bottom);
    const Span columns = cellsWithin(position.x - static_cast<float>(halfWidth), w, seen.left, seen.right);
    for (int i = rows.first; i <= rows.last; ++i) {
        for (int j = columns.first; j <= columns.last; ++j) {
            // A frame built with fewer characters than its size shows only those it has.
            const std::size_t at =
                static_cast<std::size_t>(i) * static_cast<std::size_t>(w) + static_cast<std::size_t>(j);
            if (at >= run.length)
                return 0;
            const Vector cell(static_cast<float>(j) + position.x - static_cast<float>(halfWidth),
                              static_cast<float>(i) + position.y - static_cast<float>(halfHeight));
            if (run.coloured)
                display.drawCell(cell, cells[first + at]);
            else
                display.drawChar(cell, characters[first + at], color);
        }
    }
    return 0;
}

int Sprite::getWidth() const { return width; }
void Sprite::setWidth(int newWidth) { width = newWidth; }
int Sprite::getHeight() const { return height; }
void Sprite::setHeight(int newHeight) { height = newHeight; }
int Sprite::getFrameCount() const { return frameCount; }
int Sprite::getMaxFrameCount() const { return maxFrameCount; }
Color Sprite::getColor() const { return color; }
void Sprite::setColor(Color newColor) { color = newColor; }
int Sprite::getSlowdown() const { return slowdown; }
void Sprite::setSlowdown(int newSlowdown) { slowdown = newSlowdown; }
std::string Sprite::getLabel() const { return label; }
void Sprite::setLabel(const std::string &newLabel) { label = newLabel; }

Frame Sprite::getFrame(int index) const
{
    if (index < 0 || index >= getFrameCount())
        return Frame();
    const FrameRun &run = runOf(index);
    const std::size_t start = run.start + static_cast<std::size_t>(index - run.firstFrame) * run.length;
    if (run.coloured) {
        const auto from = cells.begin() + static_cast<std::ptrdiff_t>(start);
        return Frame(run.width, run.height,
                     std::vector<ConsoleCell>(from, from + static_cast<std::ptrdiff_t>(run.length)));
    }
    return Frame(run.width, run.height, characters.substr(start, run.length));
}

} // namespace kv
