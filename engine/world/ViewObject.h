#ifndef KV_VIEW_OBJECT_H
#define KV_VIEW_OBJECT_H

#include "Box.h"
#include "Color.h"
#include "Object.h"
#include "Vector.h"

#include <cstddef>
#include <string>

namespace kv {

/// The scale view objects draw their cells at: 1.4 times the grid's cells.
inline constexpr float VIEW_CELL_SCALE = 1.4f;

/// A heads-up display item: a label and usually a value, drawn at a place on
/// the screen (an offset from the view's corner), optionally framed.
/// View events with the same label change its value.
class ViewObject : public Object {
public:
    /// A bordered white item with an empty label and value 0, intangible and at
    /// altitude 4, at x = half the view's width, y = 1. That is the top centre of
    /// the view, but its x counts view-object cells (VIEW_CELL_SCALE times wider),
    /// so it shows only when DisplayManager::getVisibleColumns(VIEW_CELL_SCALE)
    /// is larger; on the default grid it is not (160 against 78): place view
    /// objects yourself.
    ViewObject();

    /// Draws the text and, if set, its border at cell scale 1.4: 0.
    int draw() override;

    /// Applies a view event with this label: 0; -1 for every other event.
    int handleEvent(const Event *event) override;

    /// True: a view object is drawn on the screen, whatever the view.
    [[nodiscard]] bool isOnScreen() const override;

    /// Names the item; view events with this label change it.
    void setLabel(const std::string &label);
    /// The item's label.
    std::string getLabel() const;
    /// Sets the value shown after the label.
    void setValue(int value);
    /// The value.
    int getValue() const;
    /// Shows the value after the label (the default), or the label alone.
    void setDrawValue(bool drawValue);
    /// True when the value is shown.
    bool getDrawValue() const;
    /// Frames the text with a border (the default) or not.
    void setBorder(bool border);
    /// True when the text is framed.
    bool getBorder() const;
    /// Sets the colour of the text and border.
    void setColor(Color color);
    /// The colour of the text and border.
    Color getColor() const;

    /// The text draw() shows.
    std::string getText() const;

    /// The cells draw() paints, in view-object cells (the grid at
    /// VIEW_CELL_SCALE) counted from the picture's top-left corner: the box's
    /// corner is the first column and row, its width and height how many
    /// columns and rows. With (x, y) the position plus the view corner's
    /// fraction and n the text's length, the text takes the n columns from
    /// x − n/2 (n/2 rounded down) on row y; a border adds a column on either
    /// side and a row above and below. For example, "LIVES: 3" (8 characters)
    /// at (10, 1) takes columns 6 to 13 of row 1, the box (6, 1) 8 × 1; with a
    /// border the text is " LIVES: 3 " and the box (4, 0) 12 × 3. An empty
    /// text without a border paints nothing: a box 0 wide.
    [[nodiscard]] Box getCellBox() const;

    /// True when a point of the picture, in its own pixels as EventMouse gives
    /// the pointer, lies on the opaque backgrounds of the cells of
    /// getCellBox(): whether a click hit the item. A cell's background sits a
    /// tenth of a cell left of and a fifth of a cell below the cell's place
    /// on the grid (DisplayManager::drawChar), and glyphs may reach a little
    /// beyond it. The pixel (px, py) is hit when its centre (px + 0.5,
    /// py + 0.5) is.
    [[nodiscard]] bool coversPixel(Vector point) const;

private:
    /// Where the text and its border go for a text of a length.
    struct Layout;
    Layout layoutOf(std::size_t textLength) const;
    void drawBorder(const Layout &layout, std::size_t textLength) const;

    std::string label;
    int value = 0;
    bool drawValue = true;
    bool border = true;
    Color color = Color::White;
};

} // namespace kv

#endif
