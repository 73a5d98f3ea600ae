// Proves that a program linked against the cross-built static SFML runs under Wine:
// a window with OpenGL, a TrueType text, a key from the X server, a sound through
// OpenAL. Run it with the font and the sound in its working directory; it prints one
// line that says what it saw and ends with status 3, so that the caller can tell its
// own ending from a crash or from Wine giving up, both of which may end with 0.
#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <cstdio>
#include <string>

int main()
{
    sf::RenderWindow window(sf::VideoMode(480, 160), "kv-smoke");
    window.setFramerateLimit(30);
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    const std::string gl = renderer ? renderer : "none";

    sf::Font font;
    if (!font.loadFromFile("DejaVuSansMono.ttf"))
        return 1;
    sf::Text text("Kavrin on Windows\npress K", font, 32);
    text.setFillColor(sf::Color(255, 200, 40));
    text.setPosition(16, 24);

    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile("beep.wav"))
        return 1;
    sf::Sound sound(buffer);
    sound.play();
    const bool started = sound.getStatus() == sf::Sound::Playing;

    // The key is awaited for a bounded time: a smoke test that hangs proves nothing.
    sf::Clock clock;
    bool key = false;
    bool soundEnded = false;
    while (!key && clock.getElapsedTime() < sf::seconds(20)) {
        sf::Event event;
        while (window.pollEvent(event))
            if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::K)
                key = true;
        if (sound.getStatus() == sf::Sound::Stopped)
            soundEnded = true;
        window.clear(sf::Color(20, 30, 60));
        window.draw(text);
        window.display();
    }

    std::printf("kv-smoke: key=%s sound=%s gl=%s\n", key ? "K" : "none",
                !started     ? "not-started"
                : soundEnded ? "played"
                             : "still-playing",
                gl.c_str());
    std::fflush(stdout);
    return key && started && soundEnded ? 3 : 1;
}
