// Drawing of a game's own over the grid, as a kv 1.0 game does it: the display
// manager's header is all it includes, since getWindow() hands out the window,
// and it names the display manager as kv 1.0's first games did, outside kv::.
#include "window10.h"

#include <kv/DisplayManager.h>

namespace game10 {

void drawThroughWindow()
{
    if (!DisplayManager::instance().getWindow())
        return;
    DisplayManager::instance().getWindow()->setTitle("kv 1.0 game");
    sf::RenderWindow *window = DisplayManager::instance().getWindow();
    const sf::Vertex triangle[] = {
        sf::Vertex{sf::Vector2f(10, 10), sf::Color::Magenta},
        sf::Vertex{sf::Vector2f(60, 10), sf::Color::Magenta},
        sf::Vertex{sf::Vector2f(10, 60), sf::Color::Magenta},
    };
    window->draw(triangle, 3, sf::PrimitiveType::Triangles);
}

} // namespace game10
