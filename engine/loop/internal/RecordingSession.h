#ifndef KV_RECORDING_SESSION_H
#define KV_RECORDING_SESSION_H

#include "RecordingFormat.h"
#include "ReplayStatus.h"
#include "Settings.h"

#include <cstdio>
#include <string>

namespace kv {

/// The recording and the replay of the running game, frame by frame: the game
/// manager marks each frame's start and end, the input manager hands over what
/// it delivers (recording) or takes what it is to deliver (replay).
class RecordingSession {
public:
    static RecordingSession &instance();
    ~RecordingSession();
    RecordingSession(const RecordingSession &) = delete;
    RecordingSession &operator=(const RecordingSession &) = delete;

    /// Opens what the settings ask for: 0; or -1, with nothing opened and the
    /// reason in the status, when the replay's recording does not fit. A
    /// recording file that cannot be written is reported and left out.
    [[nodiscard]] int begin(const Settings &settings);

    /// Writes the recording's end and closes it; a replay still running is
    /// stopped. True when a replay ended here.
    bool end();

    [[nodiscard]] bool isRecording() const;
    [[nodiscard]] bool isReplaying() const;

    /// Before the frame's step: a replay sets the generator as recorded.
    void beginFrame();
    /// An input the frame delivered.
    void noteInput(const RecordedInput &input);
    /// The inputs the replayed frame is to deliver.
    [[nodiscard]] const std::vector<RecordedInput> &replayedInputs() const;
    /// After the frame: records or checks what it computed; gameEnded: the
    /// game set its finished flag in this frame. True when a replay has
    /// ended, matched to the end or at a difference.
    bool endFrame(bool gameEnded);

    /// A key pressed in the window during a replay (a numeric SFML key code):
    /// Space pauses and goes on, N (or the right arrow) runs one frame while
    /// paused, F switches between the game's frame time and full speed.
    void steer(int sfmlKeyCode);
    /// True while a paused replay waits for its next frame.
    [[nodiscard]] bool holdsNextFrame() const;
    /// True when a replay runs its frames without waiting out the frame time.
    [[nodiscard]] bool runsFast() const;

    [[nodiscard]] const ReplayStatus &getStatus() const;
    /// What the frame just ended computed.
    [[nodiscard]] const FrameCheck &getLastCheck() const;

    /// The text the recordings keep of the settings that change the game.
    [[nodiscard]] static std::string settingsText(const Settings &settings);

private:
    RecordingSession() = default;

    int openReplay(const Settings &settings);
    void openRecording(const Settings &settings);
    void write(const std::string &bytes);
    void flushBuffer();
    void closeRecording();
    [[nodiscard]] std::string difference(const FrameCheck &recorded, const FrameCheck &now) const;

    std::FILE *file = nullptr;
    std::string buffer;
    std::uint32_t crc = 0;
    std::uint32_t framesWritten = 0;
    unsigned long bytesWritten = 0;
    unsigned long byteLimit = 0;
    bool recording = false;
    RecordedFrame current;
    bool generatorKnown = false;
    Random::State generatorAfterLastFrame;

    Recording replay;
    std::size_t replayIndex = 0;
    bool replayOpen = false;
    bool paused = false;
    bool stepping = false;
    bool fast = false;
    ReplayStatus status;
    FrameCheck lastCheck;
};

/// What the frame computed: the cells tallied and the world's objects now.
[[nodiscard]] FrameCheck checkFrame();

} // namespace kv

#endif
