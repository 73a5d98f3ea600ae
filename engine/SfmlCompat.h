/*
 * Gives the engine one set of kv::sfml helpers whose bodies are chosen at compile time by
 * SFML_VERSION_MAJOR. Both branches declare the same names and signatures, so callers need no
 * version tests. Window events are reduced to a small WindowEvent record. The other helpers cover
 * window and text creation, rectangle fields, sounds and looping, window capture, the native
 * handle and images from raw pixels.
 */
#ifndef KV_SFML_COMPAT_H
#define KV_SFML_COMPAT_H

// Every difference between SFML 3 and SFML 2.5/2.6 that the engine meets lives here.

#include <SFML/Audio.hpp>
#include <SFML/Config.hpp>
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kv {
namespace sfml {

/// A window event reduced to what the input manager reads.
struct WindowEvent {
    // Other covers every event not listed, including resizes and regained focus, which report
    // through losesPicture instead.
    enum class Kind { KeyPressed, KeyReleased, MouseMoved, MouseButtonPressed, Other };
    Kind kind = Kind::Other;
    // Stays -1 for any event that is not a key press or release.
    int keyCode = -1; ///< numeric sf::Keyboard::Key, the same in both versions
    // Pointer coordinates, set only for MouseMoved and MouseButtonPressed, and 0 otherwise.
    int x = 0;
    int y = 0;
    bool losesPicture = false; ///< a resize or regained focus: the window needs drawing again
};

#if SFML_VERSION_MAJOR >= 3

// Lets drawing code name the triangle primitive the same way under both versions.
inline constexpr sf::PrimitiveType TRIANGLES = sf::PrimitiveType::Triangles;

inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, unsigned bitsPerPixel,
                                                      const std::string &title)
{
    // SFML 3 takes the size as a vector and an explicit window state, which is Windowed here.
    return std::make_unique<sf::RenderWindow>(sf::VideoMode({width, height}, bitsPerPixel), title, sf::Style::Default,
                                              sf::State::Windowed, sf::ContextSettings());
}

// False when the font file cannot be opened.
inline bool openFont(sf::Font &font, const std::string &path) { return font.openFromFile(path); }

// SFML 3's Text needs its font at construction, so it is built on the heap with an empty string
// and character size 30.
inline std::unique_ptr<sf::Text> createText(const sf::Font &font) { return std::make_unique<sf::Text>(font, "", 30); }

// SFML 3 rectangles hold position and size vectors, so these accessors read their components.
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
    // An empty optional means the event queue is drained.
    const std::optional<sf::Event> event = window.pollEvent();
    if (!event)
        return false;
    // Reset first so that no field from the previous event carries over.
    out = WindowEvent();
    if (const auto *key = event->getIf<sf::Event::KeyPressed>()) {
        out.kind = WindowEvent::Kind::KeyPressed;
        out.keyCode = static_cast<int>(key->code);
    } else if (const auto *key = event->getIf<sf::Event::KeyReleased>()) {
        out.kind = WindowEvent::Kind::KeyReleased;
        out.keyCode = static_cast<int>(key->code);
    } else if (const auto *move = event->getIf<sf::Event::MouseMoved>()) {
        out.kind = WindowEvent::Kind::MouseMoved;
        out.x = move->position.x;
        out.y = move->position.y;
    } else if (const auto *button = event->getIf<sf::Event::MouseButtonPressed>()) {
        out.kind = WindowEvent::Kind::MouseButtonPressed;
        out.x = button->position.x;
        out.y = button->position.y;
    } else if (event->is<sf::Event::Resized>() || event->is<sf::Event::FocusGained>()) {
        out.losesPicture = true;
    }
    // True whenever an event was taken, even an ignored one, so the caller keeps polling until
    // this returns false.
    return true;
}

inline bool isShiftDown(bool left)
{
    // Reads the key's state at this moment, not at the time the event was queued.
    return sf::Keyboard::isKeyPressed(left ? sf::Keyboard::Key::LShift : sf::Keyboard::Key::RShift);
}

inline std::unique_ptr<sf::Sound> createSound(const sf::SoundBuffer &buffer)
{
    // The sound refers to the buffer, so the buffer must outlive it.
    return std::make_unique<sf::Sound>(buffer);
}

inline void setLooping(sf::Sound &sound, bool loop) { sound.setLooping(loop); }
inline void setLooping(sf::Music &music, bool loop) { music.setLooping(loop); }

inline bool captureWindow(const sf::RenderWindow &window, sf::Image &image)
{
    sf::Texture texture;
    // On failure the image is left untouched and false is returned.
    if (!texture.resize(window.getSize()))
        return false;
    texture.update(window);
    // update copies the window's contents into the texture, and copyToImage reads them back to
    // memory.
    image = texture.copyToImage();
    return true;
}

inline unsigned long nativeHandle(const sf::Window &window)
{
    // Gives the platform window handle as a number, which is the form watchExposure and
    // takeExposure take.
    return static_cast<unsigned long>(window.getNativeHandle());
}

/// An image made from rows of RGBA bytes, top row first.
inline sf::Image imageFromPixels(unsigned width, unsigned height, const std::uint8_t *rgba)
{
    // rgba must hold width × height × 4 bytes. Example: a 2×2 image needs 16 bytes.
    return sf::Image(sf::Vector2u(width, height), rgba);
}

#else

inline constexpr sf::PrimitiveType TRIANGLES = sf::Triangles;

inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, unsigned bitsPerPixel,
                                                      const std::string &title)
{
    // SFML 2.x takes width, height and depth as separate arguments and has no window state.
    return std::make_unique<sf::RenderWindow>(sf::VideoMode(width, height, bitsPerPixel), title, sf::Style::Default,
                                              sf::ContextSettings());
}

inline bool openFont(sf::Font &font, const std::string &path) { return font.loadFromFile(path); }

// In SFML 2.x the string comes before the font.
inline std::unique_ptr<sf::Text> createText(const sf::Font &font) { return std::make_unique<sf::Text>("", font, 30); }

// SFML 2.x rectangles expose left, top, width and height directly.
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
    // SFML 2.x fills the event in place and returns false once the queue is empty.
    if (!window.pollEvent(event))
        return false;
    out = WindowEvent();
    // Reads only the union member that matches the event type.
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
        out.x = event.mouseMove.x;
        out.y = event.mouseMove.y;
        break;
    case sf::Event::MouseButtonPressed:
        out.kind = WindowEvent::Kind::MouseButtonPressed;
        out.x = event.mouseButton.x;
        out.y = event.mouseButton.y;
        break;
    case sf::Event::Resized:
    // Regained focus is named GainedFocus in SFML 2.x.
    case sf::Event::GainedFocus: out.losesPicture = true; break;
    default: break;
    }
    return true;
}

inline bool isShiftDown(bool left)
{
    return sf::Keyboard::isKeyPressed(left ? sf::Keyboard::LShift : sf::Keyboard::RShift);
}

inline std::unique_ptr<sf::Sound> createSound(const sf::SoundBuffer &buffer)
{
    // SFML 2.x sounds are default-constructed and attached to a buffer afterwards.
    auto sound = std::make_unique<sf::Sound>();
    sound->setBuffer(buffer);
    return sound;
}

inline void setLooping(sf::Sound &sound, bool loop) { sound.setLoop(loop); }
inline void setLooping(sf::Music &music, bool loop) { music.setLoop(loop); }

inline bool captureWindow(const sf::RenderWindow &window, sf::Image &image)
{
    sf::Texture texture;
    // A false return means the texture could not be created at the window's size.
    if (!texture.create(window.getSize().x, window.getSize().y))
        return false;
    texture.update(window);
    image = texture.copyToImage();
    return true;
}

inline unsigned long nativeHandle(const sf::Window &window)
{
    return static_cast<unsigned long>(window.getSystemHandle());
}

/// An image made from rows of RGBA bytes, top row first.
inline sf::Image imageFromPixels(unsigned width, unsigned height, const std::uint8_t *rgba)
{
    sf::Image image;
    // Copies the pixels into the new image.
    image.create(width, height, rgba);
    return image;
}

#endif

} // namespace sfml
} // namespace kv

#endif
