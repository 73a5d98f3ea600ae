#ifndef KV_RESOURCE_MANAGER_H
#define KV_RESOURCE_MANAGER_H

#include "Manager.h"
#include "Music.h"
#include "Settings.h"
#include "Sound.h"

#include <string>

namespace kv {

class Sprite;

/// Most sprites the resource manager holds; further loads fail.
inline constexpr int MAX_SPRITES = 500;
/// Most sound effects it holds.
inline constexpr int MAX_SOUNDS = 50;
/// Most pieces of music it holds.
inline constexpr int MAX_MUSIC = 50;
/// The most characters a sprite may hold, all frames together (frame count ×
/// width × height): 32 Mi, some thousand screens full. A larger sprite is
/// refused before anything is allocated for it.
inline constexpr unsigned long long MAX_SPRITE_CELLS = 32ULL * 1024 * 1024;

/// Loads sprites, sound effects and music once and hands them out by label.
/// Lookups return the first match in load order, or null.
///
/// start() and stop() empty all three tables: sprites are deleted, sounds
/// stop and their samples are freed, music stops and its file is closed.
/// GameManager's start and stop leave the tables alone; a game that loads its
/// resources again each round stops this manager as well, and the tables
/// never fill. Sound and Music pointers handed out before stay valid but
/// point at empty records, which play nothing, until a new load fills them.
///
/// Nothing that plays is made until a sound or music loads, so a game without
/// any needs no audio device. Without a device, loads still check their files
/// and succeed or fail as they would, the records stay silent, and
/// "Warning: No audio device: sounds and music stay silent." goes once to the
/// standard error stream and to the log.
class ResourceManager : public Manager {
public:
    /// The one resource manager, made on first use.
    static ResourceManager &instance();
    /// Deletes every sprite.
    ~ResourceManager() override;

    /// Starts with empty tables, freeing any sprites, sounds and music loaded before: 0.
    [[nodiscard]] int start() override;

    /// Frees every sprite, sound and music.
    void stop() override;

    /// Takes the folder relative file names are read from (Settings::resourceFolder).
    /// The game manager's start does this; until then it is the working directory.
    void useSettings(const Settings &settings);
    /// The folder relative file names are read from; empty for the working directory.
    [[nodiscard]] const std::string &getFolder() const;

    /// Reads a sprite file and stores the sprite under label: 0, or -1. A
    /// relative file name is read from the resource folder. The file holds the
    /// frame count, width, height, slowdown and colour name (black, red,
    /// green, yellow, blue, magenta, cyan or white) on its first five lines,
    /// then every frame's rows back to back, and ends after the last row; a
    /// space is drawn as an opaque black cell (see the main page). A file whose
    /// first line is "kv-sprite colours" holds a many-coloured sprite: a
    /// palette, then frames of UTF-8 glyphs each with an optional colour and
    /// background layer; its faults name the file and the line ("Error:
    /// Letter not in the palette in file torch.txt, line 29"). See
    /// "Many-coloured sprites" on the main page.
    [[nodiscard]] int loadSprite(const std::string &file, const std::string &label);
    /// The first sprite loaded under label, or null.
    [[nodiscard]] Sprite *getSprite(const std::string &label) const;
    /// Sprites loaded.
    int getSpriteCount() const;

    /// Loads a sound effect under label, a relative name from the resource folder: 0, or -1 (with a line in the log).
    [[nodiscard]] int loadSound(const std::string &file, const std::string &label);
    /// The first sound loaded under label, or null.
    [[nodiscard]] Sound *getSound(const std::string &label);
    /// Sound effects loaded.
    int getSoundCount() const;

    /// Opens a piece of music under a non-empty label, a relative name from the
    /// resource folder: 0, or -1 (with a line in the log).
    [[nodiscard]] int loadMusic(const std::string &file, const std::string &label);
    /// The first music loaded under label, or null.
    [[nodiscard]] Music *getMusic(const std::string &label);
    /// Pieces of music loaded.
    int getMusicCount() const;

private:
    ResourceManager();

    void deleteSprites();
    void unloadSoundsAndMusic();

    std::string folder;

    Sprite *sprites[MAX_SPRITES]; ///< Owning: freed by the destructor.
    int spriteCount = 0;
    Sound sounds[MAX_SOUNDS];
    int soundCount = 0;
    Music music[MAX_MUSIC];
    int musicCount = 0;
};

} // namespace kv

#endif
