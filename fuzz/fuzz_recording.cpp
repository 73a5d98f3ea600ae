// libFuzzer target: any bytes as a recording to replay. The reader must
// neither crash nor hang nor take memory out of proportion to the file, must
// say why it refuses, and what it accepts must read back the same once written again.

#include "RecordingFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    kv::Recording recording;
    std::string why;
    if (kv::decodeRecording(bytes, recording, why) != 0) {
        if (why.empty())
            __builtin_trap();
        return 0;
    }
    std::string again;
    kv::encodeHeader(recording.header, again);
    for (const kv::RecordedFrame &frame : recording.frames)
        kv::encodeFrame(frame, again);
    kv::encodeEnd(static_cast<std::uint32_t>(recording.frames.size()), kv::crc32(0, again.data(), again.size()), again);
    kv::Recording reread;
    if (kv::decodeRecording(again, reread, why) != 0 || reread.frames.size() != recording.frames.size()
        || reread.header.gameName != recording.header.gameName)
        __builtin_trap();
    for (std::size_t i = 0; i < recording.frames.size(); ++i)
        if (!(reread.frames[i].inputs == recording.frames[i].inputs))
            __builtin_trap();
    return 0;
}
