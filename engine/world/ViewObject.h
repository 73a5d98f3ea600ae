#ifndef KV_VIEW_OBJECT_H
#define KV_VIEW_OBJECT_H

#include "Color.h"
#include "Object.h"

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

private:
    void drawBorder(float left, float right, float top, float bottom, std::size_t textLength) const;

    std::string label;
    int value = 0;
    bool drawValue = true;
    bool border = true;
    Color color = Color::White;
};

} // namespace kv

#endif
