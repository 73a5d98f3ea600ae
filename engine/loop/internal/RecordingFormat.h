#ifndef KV_RECORDING_FORMAT_H
#define KV_RECORDING_FORMAT_H

#include "Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

/// The recording file's layout, newest version first read. All numbers are
/// little-endian; "varint" is 7 bits a byte, low first, the top bit set on
/// every byte but the last; signed varints are zigzag-coded.
///
///   header  "KVREC\r\n\x1a", u16 format version, then three strings (varint
///           length + bytes): engine version, game name, the settings that
///           change the game (as text)
///   frame   'F', u8 flags (1: a generator state follows), [31 × u32 words,
///           u8 position], varint input count, the inputs, then the frame's
///           check: varint cell count, u32 cell hash, varint object count,
///           u32 object hash, u32 generator hash
///   input   u8 kind; key: signed varint key, u8 action; mouse: u8 action,
///           signed varint button, f32 x, f32 y, f32 wheel; close and
///           resize: nothing more
///   end     'E', u32 frame count, u32 CRC-32 of every byte before the 'E'
constexpr int RECORDING_FORMAT_VERSION = 1;

/// One input the game received in a frame, as the input manager delivered it.
struct RecordedInput {
    enum class Kind : std::uint8_t { Key = 1, Mouse = 2, Close = 3, Resize = 4 };
    Kind kind = Kind::Key;
    int key = 0;                   ///< Key: the KeyCode
    int action = 0;                ///< Key: the KeyAction; Mouse: the MouseAction
    int button = 0;                ///< Mouse: the MouseButton
    float x = 0, y = 0, wheel = 0; ///< Mouse: the pointer in picture pixels, the wheel's notches

    bool operator==(const RecordedInput &other) const;
};

/// What a frame computed, in brief: enough to tell that a replay computed the same.
struct FrameCheck {
    std::uint32_t cellCount = 0;
    std::uint32_t cellHash = 0;
    std::uint32_t objectCount = 0;
    std::uint32_t objectHash = 0;
    std::uint32_t generatorHash = 0;
};

struct RecordedFrame {
    bool setsGenerator = false; ///< the generator's state was set before this frame
    Random::State generator;
    std::vector<RecordedInput> inputs;
    FrameCheck check;
};

struct RecordingHeader {
    int formatVersion = RECORDING_FORMAT_VERSION;
    std::string engineVersion;
    std::string gameName;
    std::string settings;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
};

/// Appends the encoded parts to out.
void encodeHeader(const RecordingHeader &header, std::string &out);
void encodeFrame(const RecordedFrame &frame, std::string &out);
/// The end record; crc is of every byte of the file before it.
void encodeEnd(std::uint32_t frameCount, std::uint32_t crc, std::string &out);

/// Reads a whole recording file's bytes: 0, or -1 with one line saying why
/// it cannot be replayed (not a recording, a newer format, cut short, corrupt).
[[nodiscard]] int decodeRecording(const std::string &bytes, Recording &recording, std::string &why);

/// CRC-32 (the one of zip and PNG), continued from crc over the bytes.
[[nodiscard]] std::uint32_t crc32(std::uint32_t crc, const char *bytes, std::size_t size);

} // namespace kv

#endif
