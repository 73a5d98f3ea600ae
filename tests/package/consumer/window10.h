#ifndef GAME10_WINDOW10_H
#define GAME10_WINDOW10_H

namespace game10 {

/// Names the window and draws a triangle over the cells through the window
/// the display manager hands out.
void drawThroughWindow();

} // namespace game10

#endif
