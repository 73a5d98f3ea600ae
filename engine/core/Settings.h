#ifndef KV_SETTINGS_H
#define KV_SETTINGS_H

#include <string>

namespace kv {

/// The log file's name unless the settings give another (Settings::logFile).
inline constexpr const char *LOG_FILE_NAME = "kavrin.log";

/// The longest side a picture may have, in pixels: larger than any screen,
/// and the largest texture GL drivers commonly draw.
inline constexpr unsigned MAX_PICTURE_SIDE = 16384;

/// Everything a game chooses before the engine starts, in one place. Fill one
/// in and hand it to GameManager::start(const Settings &); plain
/// GameManager::start() uses a Settings as made here, whose values are those
/// of the engine's own game.
///
/// The grid: a cell is gridPixelWidth / columns by gridPixelHeight / rows
/// picture pixels (6.4 × 16 by default), and the picture shows as many of
/// them as fit into pictureWidth × pictureHeight, counted from the view's
/// corner: by default 109 of the 320 columns and all 96 rows. A game that
/// wants exactly columns × rows cells to fill its picture calls
/// fitGridToPicture() after setting the picture's size.
struct Settings {
    /// The window's title.
    std::string title = "SFML - Hello, World!";
    /// The picture's width in its own pixels, 1 to MAX_PICTURE_SIDE. The
    /// window opens at the picture's size when the desktop has room, and shows
    /// the picture letterboxed at any size it is given.
    unsigned pictureWidth = 700;
    /// The picture's height in its own pixels, 1 to MAX_PICTURE_SIDE.
    unsigned pictureHeight = 1536;
    /// Columns of the grid: a cell is gridPixelWidth / columns pixels wide.
    int columns = 320;
    /// Rows of the grid: a cell is gridPixelHeight / rows pixels high.
    int rows = 96;
    /// The whole grid's width in picture pixels, finite and above 0; it need
    /// not be the picture's.
    float gridPixelWidth = 2048.0f;
    /// The whole grid's height in picture pixels, finite and above 0.
    float gridPixelHeight = 1536.0f;
    /// The font the cells are drawn with. A relative name is read from the
    /// resource folder; when the default name is found nowhere there, the
    /// font an installed kv package brings is used (installedFontFile()).
    std::string fontFile = "kv-font.ttf";
    /// The log's file name, appended to.
    std::string logFile = LOG_FILE_NAME;
    /// The folder the log is written in; empty for the working directory.
    std::string logFolder;
    /// The folder that relative file names given to ResourceManager's
    /// loadSprite(), loadSound() and loadMusic(), and the font's, are read
    /// from; empty for the working directory.
    std::string resourceFolder;
    /// Milliseconds a frame lasts at least: the loop sleeps away the rest.
    int frameTimeMs = 33;
    /// On, a held key repeats its press at the system's rate; off, it gives
    /// one press and one release.
    bool keyRepeat = false;
    /// On, the mouse pointer shows over the window.
    bool pointerVisible = false;
    /// On, input tells everything the window reports: which mouse button
    /// (EventMouse::getButton()), button releases and the wheel, and a key
    /// code for every key of a full keyboard (see KeyCode). Off, input is as
    /// in kv 1.0: no button, no release, no wheel, and the keys after Digit0
    /// arrive as KeyCode::Undefined.
    bool fullInput = false;
    /// The game's name, written into recordings so that a replay refuses another game's.
    std::string gameName = "kv game";
    /// A file to record the session in, every frame's input and a check of
    /// what the frame computed; empty for none.
    std::string recordFile;
    /// The most bytes a recording may take; at that size it ends, a whole
    /// recording of the frames before. 0 for no bound.
    unsigned long recordFileLimit = 0;
    /// A recording (recordFile) to replay: its input is fed back on the same
    /// frames instead of the window's, and each frame is checked against it
    /// (GameManager::getReplayStatus()). Empty for none.
    std::string replayFile;
    /// On, no window is opened, and a replay runs its frames back to back.
    bool headless = false;
    /// A bitmap tileset to draw every cell from instead of the font: a PNG of
    /// 16 × 16 tiles in the layout of code page 437, read from the resource
    /// folder when relative; empty (the default) for the font. With one, a
    /// cell is one tile: the grid's pixel sizes are taken as columns × the
    /// tile's width and rows × its height, tiles are drawn pixel for pixel,
    /// and the picture is scaled by whole numbers when the window is larger.
    /// A file that is not such a PNG makes start() fail with a message naming
    /// it and why, as a font that cannot be loaded does.
    std::string tilesetFile;

    /// Makes the grid's columns × rows cells exactly cover the picture, so
    /// that every one of them shows and none more.
    void fitGridToPicture()
    {
        gridPixelWidth = static_cast<float>(pictureWidth);
        gridPixelHeight = static_cast<float>(pictureHeight);
    }

    /// Empty when every value can be used, else what is wrong with the first
    /// one that cannot.
    [[nodiscard]] std::string problem() const;
};

/// The font file an installed kv package brings (share/kv/kv-font.ttf under
/// its prefix), or an empty string when none is known: a game built on the
/// installed package learns it from the package's CMake configuration, one
/// built on a source tree does not.
[[nodiscard]] const std::string &installedFontFile();

/// Records the installed package's font; the header does this by itself in
/// a game built on the installed package.
bool noteInstalledFontFile(const char *path);

} // namespace kv

// The installed package's CMake configuration defines KV_INSTALLED_FONT_FILE
// for whatever links kv::kv; every file of such a game that includes this
// header records it before main() runs.
#ifdef KV_INSTALLED_FONT_FILE
namespace {
[[maybe_unused]] const bool kvInstalledFontFileNoted = kv::noteInstalledFontFile(KV_INSTALLED_FONT_FILE);
}
#endif

#endif
