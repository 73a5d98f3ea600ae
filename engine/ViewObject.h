#ifndef KV_VIEW_OBJECT_H
#define KV_VIEW_OBJECT_H

#include "Color.h"
#include "Object.h"

#include <cstddef>
#include <string>

namespace kv {

/// A heads-up display item: a label and usually a value, drawn at a place on
/// the screen (an offset from the view's corner), optionally framed.
/// View events with the same label change its value.
class ViewObject : public Object {
public:
    ViewObject();

    /// Draws the text and, if set, its border at cell scale 1.4: 0.
    int draw() override;

    /// Applies a view event with this label: 0; -1 for every other event.
    int handleEvent(const Event *event) override;

    void setLabel(const std::string &label);
    std::string getLabel() const;
    void setValue(int value);
    int getValue() const;
    void setDrawValue(bool drawValue);
    bool getDrawValue() const;
    void setBorder(bool border);
    bool getBorder() const;
    void setColor(Color color);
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
