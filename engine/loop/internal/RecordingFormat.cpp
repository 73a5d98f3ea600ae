/*
 * Writes and reads the recording file: a header of magic bytes, format version and three
 * length-prefixed texts, then one tagged record per frame, then an end record holding the frame
 * count and a CRC of everything before it. Numbers are little-endian fixed-width words or 7-bit
 * varints, signed codes zigzag-encoded, floats stored by their bit pattern. Decoding first checks
 * whether the file ends in an end record whose CRC matches. It then reads with a Reader that keeps
 * the first fault and where it happened, and decodeRecording turns that fault into its reason.
 */
#include "RecordingFormat.h"

#include <array>
#include <cmath>
#include <cstring>

namespace kv {

namespace {

constexpr char MAGIC[] = "KVREC\r\n\x1a";
// The literal's terminating NUL is not part of the magic.
constexpr std::size_t MAGIC_SIZE = sizeof(MAGIC) - 1;
constexpr char FRAME_TAG = 'F';
constexpr char END_TAG = 'E';
// One tag byte, then the frame count and the CRC, four bytes each.
constexpr std::size_t END_SIZE = 9;
constexpr std::uint8_t SETS_GENERATOR = 1;
/// Far beyond any key, action or button code there is: a bigger one is damage.
constexpr std::int64_t LARGEST_CODE = 1 << 16;

void putByte(std::string &out, std::uint8_t value) { out.push_back(static_cast<char>(value)); }

void putU16(std::string &out, std::uint32_t value)
{
    putByte(out, static_cast<std::uint8_t>(value));
    putByte(out, static_cast<std::uint8_t>(value >> 8));
}

void putU32(std::string &out, std::uint32_t value)
{
    putU16(out, value & 0xffffu);
    putU16(out, value >> 16);
}

void putVarint(std::string &out, std::uint64_t value)
{
    // Seven bits at a time, lowest first, with the top bit set on every byte but the last: 300 is
    // written as 0xAC 0x02.
    while (value >= 0x80) {
        putByte(out, static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    putByte(out, static_cast<std::uint8_t>(value));
}

void putSigned(std::string &out, std::int64_t value)
{
    // Zigzag, so small values of either sign stay short: 0 becomes 0, -1 becomes 1, 1 becomes 2,
    // -2 becomes 3; signedVarint undoes it.
    putVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value < 0 ? -1 : 0));
}

void putFloat(std::string &out, float value)
{
    std::uint32_t bits = 0;
    // The bit pattern is stored unchanged, NaN and infinity included; finiteFloat refuses those on
    // reading.
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

void putText(std::string &out, const std::string &text)
{
    putVarint(out, text.size());
    out += text;
}

void putInput(std::string &out, const RecordedInput &input)
{
    putByte(out, static_cast<std::uint8_t>(input.kind));
    // Close and Resize records carry only their kind byte; readInput must read the fields in this
    // same order.
    switch (input.kind) {
    case RecordedInput::Kind::Key:
        putSigned(out, input.key);
        putByte(out, static_cast<std::uint8_t>(input.action));
        break;
    case RecordedInput::Kind::Mouse:
        putByte(out, static_cast<std::uint8_t>(input.action));
        putSigned(out, input.button);
        putFloat(out, input.x);
        putFloat(out, input.y);
        putFloat(out, input.wheel);
        break;
    case RecordedInput::Kind::Close:
    case RecordedInput::Kind::Resize: break;
    }
}

/// Reads the file front to back. Running out of bytes is "cut"; a value that
/// no writer makes is "bad".
class Reader {
public:
    enum class Fault { None, Cut, Bad };

    Reader(const std::string &bytes, std::size_t end) : bytes(bytes), end(end) {}

    std::uint8_t byte()
    {
        // Past the end the reader yields 0 and records Cut, so later reads run on without leaving
        // the buffer.
        if (at >= end) {
            fail(Fault::Cut);
            return 0;
        }
        return static_cast<std::uint8_t>(bytes[at++]);
    }

    std::uint32_t u16() { return byte() | static_cast<std::uint32_t>(byte()) << 8; }
    std::uint32_t u32() { return u16() | u16() << 16; }

    std::uint64_t varint()
    {
        std::uint64_t value = 0;
        // At most ten bytes; a tenth byte that still says more follows makes the value Bad rather
        // than overflowing the shift.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t next = byte();
            value |= static_cast<std::uint64_t>(next & 0x7f) << shift;
            if (!(next & 0x80))
                return value;
        }
        fail(Fault::Bad);
        return 0;
    }

    std::int64_t signedVarint()
    {
        const std::uint64_t zigzag = varint();
        return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
    }

    /// A count or size that must fit in what is left of the file.
    std::uint32_t count()
    {
        const std::uint64_t value = varint();
        // A size larger than the bytes left cannot be real, so it reads as 0 instead of driving a
        // long loop or a large substring.
        if (value > end - at) {
            fail(fault == Fault::None && at < end ? Fault::Cut : fault);
            return 0;
        }
        return static_cast<std::uint32_t>(value);
    }

    int code()
    {
        const std::int64_t value = signedVarint();
        // A code beyond ±LARGEST_CODE marks damage, though the value is still returned.
        if (value < -LARGEST_CODE || value > LARGEST_CODE)
            fail(Fault::Bad);
        return static_cast<int>(value);
    }

    float finiteFloat()
    {
        const std::uint32_t bits = u32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinity are reported as Bad.
        if (!std::isfinite(value))
            fail(Fault::Bad);
        return value;
    }

    std::string text()
    {
        const std::uint32_t size = count();
        if (failed())
            return std::string();
        // count() has already checked that size bytes remain, so the substring lies inside the
        // file.
        at += size;
        return bytes.substr(at - size, size);
    }

    void fail(Fault why)
    {
        // Only the first fault and its position are kept, so the message points to where the
        // trouble began.
        if (fault == Fault::None) {
            fault = why;
            faultAt = at;
        }
    }

    bool failed() const { return fault != Fault::None; }
    bool atEnd() const { return at >= end; }
    std::size_t position() const { return at; }
    Fault getFault() const { return fault; }
    std::size_t getFaultAt() const { return faultAt; }

private:
    const std::string &bytes;
    std::size_t end;
    std::size_t at = 0;
    Fault fault = Fault::None;
    std::size_t faultAt = 0;
};

RecordedInput readInput(Reader &in)
{
    RecordedInput input;
    const std::uint8_t kind = in.byte();
    input.kind = static_cast<RecordedInput::Kind>(kind);
    switch (input.kind) {
    case RecordedInput::Kind::Key:
        input.key = in.code();
        input.action = in.byte();
        break;
    case RecordedInput::Kind::Mouse:
        input.action = in.byte();
        input.button = in.code();
        input.x = in.finiteFloat();
        input.y = in.finiteFloat();
        input.wheel = in.finiteFloat();
        break;
    case RecordedInput::Kind::Close:
    case RecordedInput::Kind::Resize: break;
    // An unknown kind byte is damage; the returned input keeps that kind as read.
    default: in.fail(Reader::Fault::Bad);
    }
    return input;
}

/// The frame after its tag.
RecordedFrame readFrame(Reader &in)
{
    RecordedFrame frame;
    const std::uint8_t flags = in.byte();
    if (flags & ~SETS_GENERATOR)
        in.fail(Reader::Fault::Bad);
    frame.setsGenerator = (flags & SETS_GENERATOR) != 0;
    if (frame.setsGenerator) {
        for (std::uint32_t &word : frame.generator.words)
            word = in.u32();
        frame.generator.position = in.byte();
        // A position at or past Random::STATE_WORDS is damage.
        if (frame.generator.position >= Random::STATE_WORDS)
            in.fail(Reader::Fault::Bad);
    }
    const std::uint32_t inputs = in.count();
    // Reading stops at the first fault, so a damaged input count cannot keep filling the frame.
    for (std::uint32_t i = 0; i < inputs && !in.failed(); ++i)
        frame.inputs.push_back(readInput(in));
    frame.check.cellCount = static_cast<std::uint32_t>(in.varint());
    frame.check.cellHash = in.u32();
    frame.check.objectCount = static_cast<std::uint32_t>(in.varint());
    frame.check.objectHash = in.u32();
    frame.check.generatorHash = in.u32();
    return frame;
}

std::uint32_t readLittleU32(const std::string &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

/// True when the file ends in an end record whose CRC matches what comes before it.
bool endsWhole(const std::string &bytes)
{
    // Too short to hold both the magic and an end record, so no end record can be there.
    if (bytes.size() < MAGIC_SIZE + END_SIZE)
        return false;
    const std::size_t end = bytes.size() - END_SIZE;
    // The stored CRC covers every byte from the magic up to the end tag, not including it,
    // computed with crc32 starting from 0.
    return bytes[end] == END_TAG && readLittleU32(bytes, end + 5) == crc32(0, bytes.data(), end);
}

std::string cutShort(std::size_t frames)
{
    return frames == 0 ? "the recording is cut short before its first frame"
                       : "the recording is cut short after frame " + std::to_string(frames);
}

} // namespace

bool RecordedInput::operator==(const RecordedInput &other) const
{
    return kind == other.kind && key == other.key && action == other.action && button == other.button && x == other.x
           && y == other.y && wheel == other.wheel;
}

void encodeHeader(const RecordingHeader &header, std::string &out)
{
    out.append(MAGIC, MAGIC_SIZE);
    putU16(out, static_cast<std::uint32_t>(header.formatVersion));
    putText(out, header.engineVersion);
    putText(out, header.gameName);
    putText(out, header.settings);
}

void encodeFrame(const RecordedFrame &frame, std::string &out)
{
    out.push_back(FRAME_TAG);
    putByte(out, frame.setsGenerator ? SETS_GENERATOR : 0);
    if (frame.setsGenerator) {
        for (std::uint32_t word : frame.generator.words)
            putU32(out, word);
        putByte(out, static_cast<std::uint8_t>(frame.generator.position));
    }
    putVarint(out, frame.inputs.size());
    for (const RecordedInput &input : frame.inputs)
        putInput(out, input);
    putVarint(out, frame.check.cellCount);
    putU32(out, frame.check.cellHash);
    putVarint(out, frame.check.objectCount);
    putU32(out, frame.check.objectHash);
    putU32(out, frame.check.generatorHash);
}

void encodeEnd(std::uint32_t frameCount, std::uint32_t crc, std::string &out)
{
    // endsWhole accepts the record only when crc is crc32(0, ...) over every byte written before
    // this tag, and decodeRecording only when frameCount equals the frame records.
    out.push_back(END_TAG);
    putU32(out, frameCount);
    putU32(out, crc);
}

int decodeRecording(const std::string &bytes, Recording &recording, std::string &why)
{
    // Cleared first, so a failed decode never leaves frames from an earlier recording.
    recording = Recording();
    if (bytes.compare(0, MAGIC_SIZE, MAGIC, MAGIC_SIZE) != 0) {
        // A file shorter than the magic that matches its beginning is reported as cut short rather
        // than as not a recording.
        why = bytes.size() < MAGIC_SIZE && std::string(MAGIC, MAGIC_SIZE).compare(0, bytes.size(), bytes) == 0
                  ? cutShort(0)
                  : "not a kv recording";
        return -1;
    }
    const bool whole = endsWhole(bytes);
    // For a whole file the reader stops before the end record, so an end tag among the frames is
    // damage; otherwise it reads to the last byte.
    Reader in(bytes, whole ? bytes.size() - END_SIZE : bytes.size());
    for (std::size_t i = 0; i < MAGIC_SIZE; ++i)
        (void)in.byte();
    const std::uint32_t version = in.u16();
    // A newer format is refused before anything after the version is read.
    if (!in.failed() && version > static_cast<std::uint32_t>(RECORDING_FORMAT_VERSION)) {
        why = "made by a newer kv (recording format " + std::to_string(version) + ", this one reads up to "
              + std::to_string(RECORDING_FORMAT_VERSION) + ")";
        return -1;
    }
    // Version 0 counts as damage.
    if (version == 0)
        in.fail(Reader::Fault::Bad);
    recording.header.formatVersion = static_cast<int>(version);
    recording.header.engineVersion = in.text();
    recording.header.gameName = in.text();
    recording.header.settings = in.text();
    while (!in.failed() && !in.atEnd()) {
        const char tag = static_cast<char>(in.byte());
        if (tag == FRAME_TAG) {
            RecordedFrame frame = readFrame(in);
            // A frame cut or damaged part way is not kept, so a cut-short message counts only
            // complete frames.
            if (!in.failed())
                recording.frames.push_back(std::move(frame));
        } else if (tag == END_TAG && !whole) {
            // An end record, but the bytes before it are not those it vouches for.
            why = "the recording is damaged (its checksum does not match)";
            return -1;
        } else {
            in.fail(Reader::Fault::Bad);
        }
    }
    // Damage outranks the other outcomes: it is reported with its byte offset even when the end
    // record is missing.
    if (in.getFault() == Reader::Fault::Bad) {
        why = "the recording is damaged at byte " + std::to_string(in.getFaultAt());
        return -1;
    }
    // No matching end record, and at most a Cut fault: the file stopped part way, and the message
    // says after how many frames.
    if (!whole) {
        why = cutShort(recording.frames.size());
        return -1;
    }
    // A whole file that still ran out of bytes inside its frames, or whose stored count differs
    // from the frames read, is damaged.
    if (in.failed() || readLittleU32(bytes, bytes.size() - END_SIZE + 1) != recording.frames.size()) {
        why = "the recording is damaged (its frame count does not match)";
        return -1;
    }
    return 0;
}

std::uint32_t crc32(std::uint32_t crc, const char *bytes, std::size_t size)
{
    // The lookup table is built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // Inverting on entry and on exit lets a call continue from an earlier result: crc32(crc32(0,
    // a), b) equals the CRC of a followed by b.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

} // namespace kv
