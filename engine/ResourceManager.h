#ifndef KV_RESOURCE_MANAGER_H
#define KV_RESOURCE_MANAGER_H

#include "Manager.h"
#include "Music.h"
#include "Sound.h"

#include <string>

namespace kv {

class Sprite;

inline constexpr int MAX_SPRITES = 500;
inline constexpr int MAX_SOUNDS = 50;
inline constexpr int MAX_MUSIC = 50;

/// Loads sprites, sound effects and music once and hands them out by label.
/// Lookups return the first match in load order, or null.
class ResourceManager : public Manager {
public:
    static ResourceManager &instance();
    ~ResourceManager() override;

    /// Starts with an empty sprite table, deleting any sprites loaded before: 0.
    int start() override;

    /// Deletes every sprite.
    void stop() override;

    /// Reads a sprite file and stores the sprite under label: 0, or -1.
    int loadSprite(const std::string &file, const std::string &label);
    Sprite *getSprite(const std::string &label) const;
    int getSpriteCount() const;

    /// Loads a sound effect under label: 0, or -1 (with a line in the log).
    int loadSound(const std::string &file, const std::string &label);
    Sound *getSound(const std::string &label);
    int getSoundCount() const;

    /// Opens a piece of music under a non-empty label: 0, or -1 (with a line in the log).
    int loadMusic(const std::string &file, const std::string &label);
    Music *getMusic(const std::string &label);
    int getMusicCount() const;

private:
    ResourceManager();

    void deleteSprites();

    Sprite *sprites[MAX_SPRITES]; ///< Owning: freed by the destructor.
    int spriteCount = 0;
    Sound sounds[MAX_SOUNDS];
    int soundCount = 0;
    Music music[MAX_MUSIC];
    int musicCount = 0;
};

} // namespace kv

#endif
