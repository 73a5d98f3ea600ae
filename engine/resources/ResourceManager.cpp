#include "ResourceManager.h"

#include "LogManager.h"
#include "Path.h"
#include "Sprite.h"
#include "SpriteFileText.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace kv {

namespace {

/// Reads a number the way atoi does, but saturates instead of overflowing.
int leadingNumber(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

struct SpriteHeader {
    int frameCount = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
    Color color = Color::White;
};

/// Takes one header number: false when the line is missing or below minimum.
bool takeNumber(bool present, const std::string &line, int minimum, int &value)
{
    if (!present)
        return false;
    value = leadingNumber(line);
    return value >= minimum;
}

/// Reads one header number: false when the line is missing or below minimum.
bool readNumber(std::istream &in, int minimum, int &value)
{
    std::string line;
    const bool present = readSpriteLine(in, line);
    return takeNumber(present, line, minimum, value);
}

/// A sprite that did not load is named on the standard error stream, and in
/// the log, where every other resource's failure is found, when there is one:
/// a log not started would add its own complaint to the one line.
void reportLoadError(const char *message, const std::string &file)
{
    std::cerr << message << file << std::endl;
    LogManager &log = LogManager::instance();
    if (log.isStarted())
        log.log("%s%s\n", message, file.c_str());
}

/// The first line has been read (present false when the file is empty).
bool readHeader(std::istream &in, bool present, const std::string &firstLine, const std::string &file,
                SpriteHeader &header)
{
    if (!takeNumber(present, firstLine, 1, header.frameCount)) {
        reportLoadError("Error: Invalid frame count in file ", file);
        return false;
    }
    if (!readNumber(in, 1, header.width)) {
        reportLoadError("Error: Invalid width in file ", file);
        return false;
    }
    if (!readNumber(in, 1, header.height)) {
        reportLoadError("Error: Invalid height in file ", file);
        return false;
    }
    if (!readNumber(in, 0, header.slowdown)) {
        reportLoadError("Error: Invalid slowdown value in file ", file);
        return false;
    }
    std::string colorLine;
    if (!readSpriteLine(in, colorLine)) {
        reportLoadError("Error: Missing color value in file ", file);
        return false;
    }
    if (!colorFromName(colorLine, header.color)) {
        reportLoadError("Error: Invalid color in file ", file);
        return false;
    }
    return true;
}

/// The characters of every frame together; asked only of a header within the ceiling.
unsigned long long cellsOf(const SpriteHeader &header)
{
    return static_cast<unsigned long long>(header.frameCount) * static_cast<unsigned long long>(header.width)
           * static_cast<unsigned long long>(header.height);
}

const char *const BAD_ROWS = "Error: Missing or malformed frame rows in file ";

/// The fewest bytes that frame count × height rows of width characters take:
/// each row ends with a line feed, except perhaps the last. Asked only of a
/// header within the ceiling, so it cannot overflow.
unsigned long long leastBytesOfRows(const SpriteHeader &header)
{
    const unsigned long long rows =
        static_cast<unsigned long long>(header.frameCount) * static_cast<unsigned long long>(header.height);
    return rows * (static_cast<unsigned long long>(header.width) + 1) - 1;
}

/// Bytes left to read in the file, or -1 when the stream cannot tell.
long long bytesLeft(std::istream &in)
{
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1) || !in.seekg(0, std::ios::end))
        return -1;
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    return end == std::istream::pos_type(-1) ? -1 : static_cast<long long>(end - here);
}

/// Reads the rows of every frame into the sprite, as they come.
bool readFrames(std::istream &in, const SpriteHeader &header, Sprite &sprite)
{
    const std::size_t width = static_cast<std::size_t>(header.width);
    std::string row;
    std::string characters;
    for (int f = 0; f < header.frameCount; ++f) {
        characters.clear();
        for (int r = 0; r < header.height; ++r) {
            if (!readSpriteLine(in, row) || row.size() != width)
                return false;
            characters += row;
        }
        sprite.addFrame(Frame(header.width, header.height, characters));
    }
    return true;
}

/// After the last row the file must end.
bool atEndOfFile(std::istream &in)
{
    std::string row;
    return !readSpriteLine(in, row);
}

/// Reads the rest of a file of plain sprites, its first line read: the
/// sprite, or null once the fault is reported.
std::unique_ptr<Sprite> readPlainSpriteFile(std::istream &in, bool present, const std::string &firstLine,
                                            const std::string &file)
{
    SpriteHeader header;
    if (!readHeader(in, present, firstLine, file, header))
        return nullptr;
    if (exceedsSpriteCells(header.frameCount, header.width, header.height)) {
        reportLoadError("Error: Sprite too large in file ", file);
        return nullptr;
    }
    // A header may promise more rows than the file has bytes for: such a
    // file cannot load, and nothing is set aside for the promise.
    const long long left = bytesLeft(in);
    if (left >= 0 && static_cast<unsigned long long>(left) < leastBytesOfRows(header)) {
        reportLoadError(BAD_ROWS, file);
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(header.frameCount);
    sprite->setWidth(header.width);
    sprite->setHeight(header.height);
    sprite->setSlowdown(header.slowdown);
    sprite->setColor(header.color);
    sprite->reserveCharacters(static_cast<std::size_t>(cellsOf(header)));
    if (!readFrames(in, header, *sprite)) {
        reportLoadError(BAD_ROWS, file);
        return nullptr;
    }
    if (!atEndOfFile(in)) {
        reportLoadError("Error: Lines after the last frame in file ", file);
        return nullptr;
    }
    return sprite;
}

/// Reads the rest of a many-coloured sprite file: the sprite, or null once
/// the fault is reported with its line. No header sets memory aside: cells
/// are taken as their rows are read, so a file takes memory of its own size.
std::unique_ptr<Sprite> readManyColouredSpriteFile(std::istream &in, const std::string &file)
{
    SpriteFileFault fault;
    std::unique_ptr<Sprite> sprite = readManyColouredSprite(in, fault);
    if (!sprite)
        reportLoadError(fault.message, file + ", line " + std::to_string(fault.line));
    return sprite;
}

/// The log line of a sound or music that did not load: the message players
/// know, then the file and, when known, why.
void logLoadFailure(const char *message, const std::string &file, const char *why = nullptr)
{
    if (why)
        LogManager::instance().log("%s (%s: %s)\n", message, file.c_str(), why);
    else
        LogManager::instance().log("%s (%s)\n", message, file.c_str());
}

} // namespace

ResourceManager &ResourceManager::instance()
{
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager()
{
    setType("ResourceManager");
    for (Sprite *&sprite : sprites)
        sprite = nullptr;
}

ResourceManager::~ResourceManager()
{
    for (int i = 0; i < spriteCount; ++i)
        delete sprites[i];
}

int ResourceManager::start()
{
    // Forgetting the sprites without freeing them would lose them for good,
    // and a restarted game loads its sounds and music again.
    deleteSprites();
    unloadSoundsAndMusic();
    return Manager::start();
}

void ResourceManager::stop()
{
    deleteSprites();
    unloadSoundsAndMusic();
    Manager::stop();
}

void ResourceManager::useSettings(const Settings &settings) { folder = settings.resourceFolder; }

const std::string &ResourceManager::getFolder() const { return folder; }

void ResourceManager::deleteSprites()
{
    for (int i = 0; i < spriteCount; ++i) {
        delete sprites[i];
        sprites[i] = nullptr;
    }
    spriteCount = 0;
}

void ResourceManager::unloadSoundsAndMusic()
{
    for (int i = 0; i < soundCount; ++i)
        sounds[i].unload();
    soundCount = 0;
    for (int i = 0; i < musicCount; ++i)
        music[i].unload();
    musicCount = 0;
}

int ResourceManager::loadSprite(const std::string &name, const std::string &label)
{
    const std::string file = pathIn(folder, name);
    if (spriteCount == MAX_SPRITES) {
        reportLoadError("Error: Sprite table full, not loading file ", file);
        return -1;
    }
    if (isPresentButNotRegularFile(file)) {
        std::cout << "FAILED TO OPEN FILE" << std::flush;
        reportLoadError("Error: Not a regular file, not loading file ", file);
        return -1;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        std::cout << "FAILED TO OPEN FILE" << std::flush;
        // The line above stays as players know it; this one says which file.
        reportLoadError("Error: Unable to open file ", file);
        return -1;
    }
    std::cout << "OPEN FILE" << std::endl;

    std::string firstLine;
    const bool present = readSpriteLine(in, firstLine);
    std::unique_ptr<Sprite> sprite = present && marksManyColouredSprite(firstLine)
                                         ? readManyColouredSpriteFile(in, file)
                                         : readPlainSpriteFile(in, present, firstLine, file);
    if (!sprite)
        return -1;
    sprite->setLabel(label);
    sprites[spriteCount++] = sprite.release();
    return 0;
}

Sprite *ResourceManager::getSprite(const std::string &label) const
{
    for (int i = 0; i < spriteCount; ++i)
        if (sprites[i]->getLabel() == label)
            return sprites[i];
    return nullptr;
}

int ResourceManager::getSpriteCount() const { return spriteCount; }

int ResourceManager::loadSound(const std::string &name, const std::string &label)
{
    const std::string file = pathIn(folder, name);
    if (soundCount == MAX_SOUNDS) {
        logLoadFailure("Sound array full.", file);
        return -1;
    }
    if (sounds[soundCount].loadSound(file) == -1) {
        logLoadFailure("Unable to load from file", file, sounds[soundCount].getLoadFault());
        return -1;
    }
    sounds[soundCount++].setLabel(label);
    return 0;
}

Sound *ResourceManager::getSound(const std::string &label)
{
    for (int i = 0; i < soundCount; ++i)
        if (sounds[i].getLabel() == label)
            return &sounds[i];
    return nullptr;
}

int ResourceManager::getSoundCount() const { return soundCount; }

int ResourceManager::loadMusic(const std::string &name, const std::string &label)
{
    const std::string file = pathIn(folder, name);
    if (label.empty()) {
        logLoadFailure("Empty label is not allowed for Music.", file);
        return -1;
    }
    if (musicCount >= MAX_MUSIC) {
        logLoadFailure("Music array full.", file);
        return -1;
    }
    if (music[musicCount].loadMusic(file) == -1) {
        logLoadFailure("Unable to load music from file.", file, music[musicCount].getLoadFault());
        return -1;
    }
    music[musicCount++].setLabel(label);
    return 0;
}

Music *ResourceManager::getMusic(const std::string &label)
{
    for (int i = 0; i < musicCount; ++i)
        if (music[i].getLabel() == label)
            return &music[i];
    return nullptr;
}

int ResourceManager::getMusicCount() const { return musicCount; }

} // namespace kv
