/*
 * Records the running game's frames to a file and replays a recording while checking that each
 * frame computes the same again. begin opens a replay first, then a recording; a refused replay
 * leaves both closed. Each frame then runs beginFrame, which clears the cell tally and restores or
 * notes the generator, then the game's step with noteInput or replayedInputs, then endFrame, which
 * hashes the cells, objects and generator and either encodes them or compares them with the
 * recorded check. Encoded bytes pass through write, which keeps the running CRC and byte count and
 * buffers them. end writes the end record and clears any replay.
 */
#include "RecordingSession.h"

#include "CellTally.h"
#include "Object.h"
#include "ObjectList.h"
#include "Version.h"
#include "WorldManager.h"

#include <cerrno>
#include <cstring>

namespace kv {

namespace {

/// Written out in pieces of this size, so that a frame costs a copy into memory.
constexpr std::size_t FLUSH_SIZE = 64 * 1024;
/// 'E', the frame count and the CRC.
constexpr std::size_t END_RECORD_SIZE = 9;

// The keys that steer a replay in its window, as numeric SFML key codes.
constexpr int PAUSE_KEY = 57; // Space
constexpr int STEP_KEY = 13;  // N
constexpr int NEXT_KEY = 72;  // the right arrow
constexpr int FAST_KEY = 5;   // F

// The length goes in before the characters, so two texts hashed one after the other keep their
// boundary: "ab" then "c" hashes apart from "a" then "bc".
std::uint64_t hashText(std::uint64_t hash, const std::string &text)
{
    std::uint64_t word = text.size();
    hash = mixHash(hash, word);
    for (unsigned char ch : text)
        hash = mixHash(hash, ch);
    return hash;
}

std::uint64_t hashVector(std::uint64_t hash, Vector v)
{
    // Both coordinates' bit patterns go into one 64-bit word, x in the high half and y in the low,
    // so each vector costs a single mix.
    return mixHash(hash, static_cast<std::uint64_t>(floatBits(v.x)) << 32 | floatBits(v.y));
}

std::uint32_t hashGenerator(const Random::State &state)
{
    // The position is mixed first, then every word of the state in order; the 64-bit result is
    // folded to the 32 bits the frame check keeps.
    std::uint64_t hash = mixHash(0, static_cast<std::uint64_t>(state.position));
    for (std::uint32_t word : state.words)
        hash = mixHash(hash, word);
    return foldHash(hash);
}

/// The whole file, or false when it cannot be read.
bool readWholeFile(const std::string &name, std::string &bytes)
{
    std::FILE *in = std::fopen(name.c_str(), "rb");
    if (!in)
        return false;
    char chunk[65536];
    std::size_t got = 0;
    // fread returns 0 at both end of file and error, so ferror afterwards tells them apart.
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        bytes.append(chunk, got);
    const bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

std::string onOff(bool value) { return value ? "on" : "off"; }

} // namespace

FrameCheck checkFrame()
{
    FrameCheck check;
    check.cellCount = CellTally::instance().getCount();
    check.cellHash = CellTally::instance().getHash();
    // The object hash follows the order getAllObjects returns, so the same objects in another
    // order hash differently.
    const ObjectList objects = WorldManager::instance().getAllObjects();
    std::uint64_t hash = 0;
    for (int i = 0; i < objects.getCount(); ++i) {
        const Object *object = objects.at(i);
        hash = hashText(hash, object->getType());
        hash = hashVector(hash, object->getPosition());
        hash = hashVector(hash, object->getVelocity());
    }
    check.objectCount = static_cast<std::uint32_t>(objects.getCount());
    check.objectHash = foldHash(hash);
    check.generatorHash = hashGenerator(Random::shared().getState());
    return check;
}

RecordingSession &RecordingSession::instance()
{
    // Constructed on first use; its destructor runs at exit and calls end, so a recording still
    // open gets its end record.
    static RecordingSession session;
    return session;
}

RecordingSession::~RecordingSession() { (void)end(); }

std::string RecordingSession::settingsText(const Settings &settings)
{
    char grid[160];
    // The replay is refused unless this text matches the recording's exactly, so any change to its
    // wording or number formatting refuses older recordings.
    std::snprintf(grid, sizeof grid, "grid %dx%d in %gx%g pixels; picture %ux%u", settings.columns, settings.rows,
                  static_cast<double>(settings.gridPixelWidth), static_cast<double>(settings.gridPixelHeight),
                  settings.pictureWidth, settings.pictureHeight);
    return "frame time " + std::to_string(settings.frameTimeMs) + " ms; " + grid + "; key repeat "
           + onOff(settings.keyRepeat) + "; full input " + onOff(settings.fullInput);
}

int RecordingSession::begin(const Settings &settings)
{
    (void)end();
    status = ReplayStatus();
    generatorKnown = false;
    // A refused replay returns before any recording file is opened.
    if (!settings.replayFile.empty() && openReplay(settings) != 0)
        return -1;
    if (!settings.recordFile.empty())
        openRecording(settings);
    // Cells are tallied only while there is something to record or check.
    CellTally::instance().setActive(recording || isReplaying());
    return 0;
}

int RecordingSession::openReplay(const Settings &settings)
{
    std::string bytes;
    std::string why;
    if (!readWholeFile(settings.replayFile, bytes))
        why = "cannot read " + settings.replayFile + ": " + std::strerror(errno);
    else if (decodeRecording(bytes, replay, why) == 0) {
        const RecordingHeader &header = replay.header;
        if (header.gameName != settings.gameName)
            why = "made by another game (\"" + header.gameName + "\", this is \"" + settings.gameName + "\")";
        else if (header.engineVersion != VERSION)
            why = "made with kv " + header.engineVersion + ", this is kv " + VERSION;
        else if (header.settings != settingsText(settings))
            why = "made with other settings (" + header.settings + "; now " + settingsText(settings) + ")";
        else if (replay.frames.empty())
            why = "the recording holds no frames";
    }
    if (!why.empty()) {
        // Nothing of a refused recording stays behind for replayedInputs or endFrame.
        replay = Recording();
        status.state = ReplayStatus::State::Refused;
        status.reason = why;
        return -1;
    }
    replayIndex = 0;
    replayOpen = true;
    paused = stepping = fast = false;
    status.state = ReplayStatus::State::Running;
    status.recordedFrames = static_cast<int>(replay.frames.size());
    return 0;
}

void RecordingSession::openRecording(const Settings &settings)
{
    file = std::fopen(settings.recordFile.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Error! Cannot record to %s: %s; the game goes on unrecorded.\n",
                     settings.recordFile.c_str(), std::strerror(errno));
        std::fflush(stderr);
        return;
    }
    recording = true;
    // The CRC starts at 0 here and covers the header, since the header passes through write.
    crc = 0;
    framesWritten = 0;
    bytesWritten = 0;
    byteLimit = settings.recordFileLimit;
    buffer.clear();
    RecordingHeader header;
    header.engineVersion = VERSION;
    header.gameName = settings.gameName;
    header.settings = settingsText(settings);
    std::string bytes;
    encodeHeader(header, bytes);
    write(bytes);
}

bool RecordingSession::end()
{
    if (status.state == ReplayStatus::State::Running)
        status.state = ReplayStatus::State::Stopped;
    // replayOpen stays true after a replay matched or differed, so end still reports that a replay
    // ended.
    const bool replayEnded = replayOpen;
    replayOpen = false;
    replay = Recording();
    CellTally::instance().setActive(false);
    closeRecording();
    return replayEnded;
}

void RecordingSession::closeRecording()
{
    if (!recording)
        return;
    recording = false;
    flushBuffer();
    std::string bytes;
    encodeEnd(framesWritten, crc, bytes);
    // The end record bypasses write, so neither the CRC nor bytesWritten includes it, as the
    // format requires.
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    file = nullptr;
}

bool RecordingSession::isRecording() const { return recording; }

bool RecordingSession::isReplaying() const { return status.state == ReplayStatus::State::Running; }

void RecordingSession::steer(int sfmlKeyCode)
{
    // Step and next only set stepping while paused; an unpaused replay ignores them. beginFrame
    // clears stepping, so one frame runs per press.
    if (sfmlKeyCode == PAUSE_KEY)
        paused = !paused;
    else if (sfmlKeyCode == STEP_KEY || sfmlKeyCode == NEXT_KEY)
        stepping = paused;
    else if (sfmlKeyCode == FAST_KEY)
        fast = !fast;
}

bool RecordingSession::holdsNextFrame() const { return isReplaying() && paused && !stepping; }

bool RecordingSession::runsFast() const { return isReplaying() && fast; }

void RecordingSession::beginFrame()
{
    stepping = false;
    CellTally::instance().reset();
    if (isReplaying()) {
        const RecordedFrame &frame = replay.frames[replayIndex];
        // The generator is restored before the step, at the same point where recording captured
        // it.
        if (frame.setsGenerator)
            (void)Random::shared().setState(frame.generator);
    }
    if (recording) {
        current = RecordedFrame();
        // Whoever seeded or set the generator between frames did so outside
        // the frames a replay runs: the state itself goes into the recording.
        const Random::State now = Random::shared().getState();
        // The first frame after begin always carries the state, since generatorKnown starts false.
        if (!generatorKnown || now != generatorAfterLastFrame) {
            current.setsGenerator = true;
            current.generator = now;
        }
    }
}

void RecordingSession::noteInput(const RecordedInput &input)
{
    if (recording)
        current.inputs.push_back(input);
}

const std::vector<RecordedInput> &RecordingSession::replayedInputs() const
{
    static const std::vector<RecordedInput> none;
    // Returns a shared empty list when no replay is running.
    return isReplaying() ? replay.frames[replayIndex].inputs : none;
}

bool RecordingSession::endFrame(bool gameEnded)
{
    if (!recording && !isReplaying())
        return false;
    lastCheck = checkFrame();
    if (recording) {
        current.check = lastCheck;
        std::string bytes;
        encodeFrame(current, bytes);
        // The end record must fit under the bound too.
        if (byteLimit != 0 && bytesWritten + bytes.size() + END_RECORD_SIZE > byteLimit) {
            closeRecording();
            CellTally::instance().setActive(isReplaying());
        } else {
            write(bytes);
            ++framesWritten;
            // Noted only for written frames, so the next frame compares against the state the
            // recording left.
            generatorAfterLastFrame = Random::shared().getState();
            generatorKnown = true;
        }
    }
    if (!isReplaying())
        return false;
    // Compared before the index moves on, so differingFrame counts from 1: a mismatch in the first
    // frame reports frame 1.
    const std::string differs = difference(replay.frames[replayIndex].check, lastCheck);
    ++replayIndex;
    const bool last = replayIndex == replay.frames.size();
    // Every check matched but the game finished before the recording's last frame, which counts as
    // a difference too.
    if (differs.empty() && gameEnded && !last) {
        status.state = ReplayStatus::State::Differs;
        status.differingFrame = static_cast<int>(replayIndex);
        status.reason = "the game ended there; the recording goes on to frame " + std::to_string(replay.frames.size());
        return true;
    }
    if (!differs.empty()) {
        status.state = ReplayStatus::State::Differs;
        status.differingFrame = static_cast<int>(replayIndex);
        status.reason = differs;
        return true;
    }
    ++status.matchedFrames;
    // After the last frame the state leaves Running, so isReplaying turns false and later frames
    // are neither checked nor given inputs.
    if (last)
        status.state = ReplayStatus::State::Matched;
    return last;
}

std::string RecordingSession::difference(const FrameCheck &recorded, const FrameCheck &now) const
{
    // Counts are compared before hashes, so a count mismatch gives the more specific message;
    // objects come before the generator, and the generator before the cells.
    if (recorded.objectCount != now.objectCount)
        return "the world holds " + std::to_string(now.objectCount) + " objects, the recording "
               + std::to_string(recorded.objectCount);
    if (recorded.objectHash != now.objectHash)
        return "the world's objects (types, positions or velocities) are not those recorded";
    if (recorded.generatorHash != now.generatorHash)
        return "the random generator's state is not the one recorded";
    if (recorded.cellCount != now.cellCount)
        return std::to_string(now.cellCount) + " cells drawn, the recording " + std::to_string(recorded.cellCount);
    if (recorded.cellHash != now.cellHash)
        return "the cells drawn (places, characters or colours) are not those recorded";
    return std::string();
}

const ReplayStatus &RecordingSession::getStatus() const { return status; }

const FrameCheck &RecordingSession::getLastCheck() const { return lastCheck; }

void RecordingSession::write(const std::string &bytes)
{
    // The count and CRC grow when bytes are buffered, before they reach the file; the buffer goes
    // out once it reaches FLUSH_SIZE.
    bytesWritten += bytes.size();
    crc = crc32(crc, bytes.data(), bytes.size());
    buffer += bytes;
    if (buffer.size() >= FLUSH_SIZE)
        flushBuffer();
}

void RecordingSession::flushBuffer()
{
    // The buffer is cleared even without a file, so it never grows unbounded.
    if (file && !buffer.empty())
        std::fwrite(buffer.data(), 1, buffer.size(), file);
    buffer.clear();
}

} // namespace kv
