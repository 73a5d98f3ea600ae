#ifndef KV_SFML_COMPAT_H
#define KV_SFML_COMPAT_H

// Every difference between SFML 3 and SFML 2.5/2.6 that the engine meets lives here.

#include "Path.h"
#include "Platform.h"

#include <SFML/Audio.hpp>
#include <SFML/Config.hpp>
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kv {
namespace sfml {

/// A window event reduced to what the input manager reads.
struct WindowEvent {
    enum class Kind {
        KeyPressed,
        KeyReleased,
        MouseMoved,
        MouseButtonPressed,
        MouseButtonReleased,
        MouseWheel, ///< the vertical wheel
        Resized,
        Closed, ///< the window's close button or the window manager asked to close
        Other
    };
    Kind kind = Kind::Other;
    int keyCode = -1;        ///< numeric sf::Keyboard::Key, the same in both versions
    int button = -1;         ///< numeric sf::Mouse::Button (left 0, right 1, middle 2, extras 3 and 4)
    float wheelDelta = 0;    ///< wheel notches, positive away from the user
    bool hasPointer = false; ///< x and y hold the pointer
    int x = 0;               ///< the pointer in window pixels
    int y = 0;
    float pictureX = 0; ///< the pointer in picture pixels, filled in by the display
    float pictureY = 0;
    bool losesPicture = false; ///< a resize or regained focus: the window needs drawing again
};

/// Notes where the pointer was when the event happened.
inline void pointerAt(WindowEvent &event, int x, int y)
{
    event.hasPointer = true;
    event.x = x;
    event.y = y;
}

#if SFML_VERSION_MAJOR >= 3

inline constexpr sf::PrimitiveType TRIANGLES = sf::PrimitiveType::Triangles;

inline std::unique_ptr<sf::RenderWindow> openWindow(unsigned width, unsigned height, unsigned bitsPerPixel,
                                                    const std::string &title)
{
    return std::make_unique<sf::RenderWindow>(sf::VideoMode({width, height}, bitsPerPixel), title, sf::Style::Default,
                                              sf::State::Windowed, sf::ContextSettings());
}

inline bool openFont(sf::Font &font, const std::string &path) { return font.openFromFile(path); }

/// The window system's handle of the window.
inline sf::WindowHandle nativeHandle(const sf::Window &window) { return window.getNativeHandle(); }

/// The size of the desktop the window opens on, in pixels.
inline sf::Vector2u desktopSize() { return sf::VideoMode::getDesktopMode().size; }

inline sf::FloatRect makeRect(float left, float top, float width, float height)
{
    return sf::FloatRect({left, top}, {width, height});
}

inline std::unique_ptr<sf::Text> createText(const sf::Font &font) { return std::make_unique<sf::Text>(font, "", 30); }

inline float rectLeft(const sf::FloatRect &r) { return r.position.x; }
inline float rectTop(const sf::FloatRect &r) { return r.position.y; }
inline float rectWidth(const sf::FloatRect &r) { return r.size.x; }
inline float rectHeight(const sf::FloatRect &r) { return r.size.y; }
inline int rectLeft(const sf::IntRect &r) { return r.position.x; }
inline int rectTop(const sf::IntRect &r) { return r.position.y; }
inline int rectWidth(const sf::IntRect &r) { return r.size.x; }
inline int rectHeight(const sf::IntRect &r) { return r.size.y; }

inline bool pollEvent(sf::Window &window, WindowEvent &out)
{
    const std::optional<sf::Event> event = window.pollEvent();
    if (!event)
        return false;
    out = WindowEvent();
    if (const auto *key = event->getIf<sf::Event::KeyPressed>()) {
        out.kind = WindowEvent::Kind::KeyPressed;
        out.keyCode = static_cast<int>(key->code);
    } else if (const auto *key = event->getIf<sf::Event::KeyReleased>()) {
        out.kind = WindowEvent::Kind::KeyReleased;
        out.keyCode = static_cast<int>(key->code);
    } else if (const auto *move = event->getIf<sf::Event::MouseMoved>()) {
        out.kind = WindowEvent::Kind::MouseMoved;
        pointerAt(out, move->position.x, move->position.y);
    } else if (const auto *button = event->getIf<sf::Event::MouseButtonPressed>()) {
        out.kind = WindowEvent::Kind::MouseButtonPressed;
        out.button = static_cast<int>(button->button);
        pointerAt(out, button->position.x, button->position.y);
    } else if (const auto *button = event->getIf<sf::Event::MouseButtonReleased>()) {
        out.kind = WindowEvent::Kind::MouseButtonReleased;
        out.button = static_cast<int>(button->button);
        pointerAt(out, button->position.x, button->position.y);
    } else if (const auto *wheel = event->getIf<sf::Event::MouseWheelScrolled>()) {
        if (wheel->wheel == sf::Mouse::Wheel::Vertical) {
            out.kind = WindowEvent::Kind::MouseWheel;
            out.wheelDelta = wheel->delta;
            pointerAt(out, wheel->position.x, wheel->position.y);
        }
    } else if (event->is<sf::Event::Closed>()) {
        out.kind = WindowEvent::Kind::Closed;
    } else if (event->is<sf::Event::Resized>()) {
        out.kind = WindowEvent::Kind::Resized;
        out.losesPicture = true;
    } else if (event->is<sf::Event::FocusGained>()) {
        out.losesPicture = true;
    }
    return true;
}

inline bool isShiftDown(bool left)
{
    return sf::Keyboard::isKeyPressed(left ? sf::Keyboard::Key::LShift : sf::Keyboard::Key::RShift);
}

/// True when the key of a numeric sf::Keyboard::Key value is down.
inline bool isKeyDown(int keyCode) { return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(keyCode)); }

inline std::unique_ptr<sf::Sound> createSound(const sf::SoundBuffer &buffer)
{
    return std::make_unique<sf::Sound>(buffer);
}

inline void setLooping(sf::Sound &sound, bool loop) { sound.setLooping(loop); }
inline void setLooping(sf::Music &music, bool loop) { music.setLooping(loop); }

/// True when there is a device to play sounds on: miniaudio names a default
/// one whenever a backend found any.
inline bool audioDeviceOpens() { return sf::PlaybackDevice::getDefaultDevice().has_value(); }

/// Gives an off-screen picture its size: false when it cannot have one.
inline bool makeRenderTexture(sf::RenderTexture &texture, unsigned width, unsigned height)
{
    return texture.resize({width, height});
}

/// Writes an image as PNG to a file named in UTF-8. SFML 3 reads the format
/// from the name's ending as written and would refuse "shot.PNG", so the
/// picture is encoded in memory and written here.
inline bool saveImage(const sf::Image &image, const std::string &file)
{
    const std::optional<std::vector<std::uint8_t>> bytes = image.saveToMemory("png");
    if (!bytes)
        return false;
    std::ofstream out(pathOfUtf8(file), std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(out.flush());
}

/// From now on drawing and clearing in the window reach only the area; null
/// lifts the limit. SFML 3 keeps the limit in the view, as a share of the
/// window: raw GL would be undone when SFML applies the view again.
inline void limitDrawing(sf::RenderWindow &window, const WindowArea *area)
{
    sf::View view = window.getView();
    const sf::Vector2f size(window.getSize());
    if (area)
        view.setScissor(
            sf::FloatRect({static_cast<float>(area->left) / size.x, static_cast<float>(area->top) / size.y},
                          {static_cast<float>(area->width) / size.x, static_cast<float>(area->height) / size.y}));
    else
        view.setScissor(sf::FloatRect({0.0f, 0.0f}, {1.0f, 1.0f}));
    window.setView(view);
}

/// An image of the given size, every pixel the colour.
inline void makeImage(sf::Image &image, unsigned width, unsigned height, sf::Color color)
{
    image.resize({width, height}, color);
}
inline sf::Color pixelOf(const sf::Image &image, unsigned x, unsigned y) { return image.getPixel({x, y}); }
inline void setPixelOf(sf::Image &image, unsigned x, unsigned y, sf::Color color) { image.setPixel({x, y}, color); }

#else

inline constexpr sf::PrimitiveType TRIANGLES = sf::Triangles;

inline std::unique_ptr<sf::RenderWindow> openWindow(unsigned width, unsigned height, unsigned bitsPerPixel,
                                                    const std::string &title)
{
    return std::make_unique<sf::RenderWindow>(sf::VideoMode(width, height, bitsPerPixel), title, sf::Style::Default,
                                              sf::ContextSettings());
}

inline bool openFont(sf::Font &font, const std::string &path) { return font.loadFromFile(path); }

/// The window system's handle of the window.
inline sf::WindowHandle nativeHandle(const sf::Window &window) { return window.getSystemHandle(); }

/// The size of the desktop the window opens on, in pixels.
inline sf::Vector2u desktopSize()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return sf::Vector2u(desktop.width, desktop.height);
}

inline sf::FloatRect makeRect(float left, float top, float width, float height)
{
    return sf::FloatRect(left, top, width, height);
}

inline std::unique_ptr<sf::Text> createText(const sf::Font &font) { return std::make_unique<sf::Text>("", font, 30); }

inline float rectLeft(const sf::FloatRect &r) { return r.left; }
inline float rectTop(const sf::FloatRect &r) { return r.top; }
inline float rectWidth(const sf::FloatRect &r) { return r.width; }
inline float rectHeight(const sf::FloatRect &r) { return r.height; }
inline int rectLeft(const sf::IntRect &r) { return r.left; }
inline int rectTop(const sf::IntRect &r) { return r.top; }
inline int rectWidth(const sf::IntRect &r) { return r.width; }
inline int rectHeight(const sf::IntRect &r) { return r.height; }

inline bool pollEvent(sf::Window &window, WindowEvent &out)
{
    sf::Event event;
    if (!window.pollEvent(event))
        return false;
    out = WindowEvent();
    switch (event.type) {
    case sf::Event::KeyPressed:
        out.kind = WindowEvent::Kind::KeyPressed;
        out.keyCode = static_cast<int>(event.key.code);
        break;
    case sf::Event::KeyReleased:
        out.kind = WindowEvent::Kind::KeyReleased;
        out.keyCode = static_cast<int>(event.key.code);
        break;
    case sf::Event::MouseMoved:
        out.kind = WindowEvent::Kind::MouseMoved;
        pointerAt(out, event.mouseMove.x, event.mouseMove.y);
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        out.kind = event.type == sf::Event::MouseButtonPressed ? WindowEvent::Kind::MouseButtonPressed
                                                               : WindowEvent::Kind::MouseButtonReleased;
        out.button = static_cast<int>(event.mouseButton.button);
        pointerAt(out, event.mouseButton.x, event.mouseButton.y);
        break;
    case sf::Event::MouseWheelScrolled:
        if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel) {
            out.kind = WindowEvent::Kind::MouseWheel;
            out.wheelDelta = event.mouseWheelScroll.delta;
            pointerAt(out, event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        }
        break;
    case sf::Event::Closed: out.kind = WindowEvent::Kind::Closed; break;
    case sf::Event::Resized:
        out.kind = WindowEvent::Kind::Resized;
        out.losesPicture = true;
        break;
    case sf::Event::GainedFocus: out.losesPicture = true; break;
    default: break;
    }
    return true;
}

inline bool isShiftDown(bool left)
{
    return sf::Keyboard::isKeyPressed(left ? sf::Keyboard::LShift : sf::Keyboard::RShift);
}

/// True when the key of a numeric sf::Keyboard::Key value is down.
inline bool isKeyDown(int keyCode) { return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(keyCode)); }

inline std::unique_ptr<sf::Sound> createSound(const sf::SoundBuffer &buffer)
{
    auto sound = std::make_unique<sf::Sound>();
    sound->setBuffer(buffer);
    return sound;
}

inline void setLooping(sf::Sound &sound, bool loop) { sound.setLoop(loop); }
inline void setLooping(sf::Music &music, bool loop) { music.setLoop(loop); }

/// True when OpenAL opens a device. SFML opens it with its first audio
/// resource and tells of a failure only on its error stream, there followed
/// by a complaint for every call into OpenAL that every later resource makes.
inline bool audioDeviceOpens()
{
    std::ostringstream told;
    std::streambuf *const previous = sf::err().rdbuf(told.rdbuf());
    {
        const sf::SoundBuffer probe;
    }
    sf::err().rdbuf(previous);
    return told.str().empty();
}

/// Gives an off-screen picture its size: false when it cannot have one.
inline bool makeRenderTexture(sf::RenderTexture &texture, unsigned width, unsigned height)
{
    return texture.create(width, height);
}

/// Writes an image to a file named in UTF-8, in the format its extension
/// names. SFML 2 takes the name as it is, in the system's code page, which a
/// Windows game sets to UTF-8 in its manifest.
inline bool saveImage(const sf::Image &image, const std::string &file) { return image.saveToFile(file); }

/// From now on drawing and clearing in the window reach only the area; null
/// lifts the limit. SFML 2 has no such limit and leaves GL's scissor alone.
inline void limitDrawing(sf::RenderWindow &window, const WindowArea *area)
{
    if (window.setActive(true))
        limitGlDrawing(area, static_cast<int>(window.getSize().y));
}

/// An image of the given size, every pixel the colour.
inline void makeImage(sf::Image &image, unsigned width, unsigned height, sf::Color color)
{
    image.create(width, height, color);
}
inline sf::Color pixelOf(const sf::Image &image, unsigned x, unsigned y) { return image.getPixel(x, y); }
inline void setPixelOf(sf::Image &image, unsigned x, unsigned y, sf::Color color) { image.setPixel(x, y, color); }

#endif

/// A window centred on the desktop. Each version leaves a new window off the centre
/// in its own way (3.0 at the screen size less half the window's, 2.5 by the screen's
/// width on both axes), so the same window would open in different places.
inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, unsigned bitsPerPixel,
                                                      const std::string &title)
{
    std::unique_ptr<sf::RenderWindow> window = openWindow(width, height, bitsPerPixel, title);
    const sf::Vector2u desktop = desktopSize();
    const auto half = [](unsigned outer, unsigned inner) {
        return (static_cast<int>(outer) - static_cast<int>(inner)) / 2;
    };
    window->setPosition(sf::Vector2i(half(desktop.x, width), half(desktop.y, height)));
    return window;
}

} // namespace sfml
} // namespace kv

#endif
