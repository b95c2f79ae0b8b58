/*
 * Works out a clip's rate, channel count and length from a few header fields. Read checks the
 * file, takes its size from the end position, then tries the WAV parser and after it the Ogg one
 * on the same stream. Each parser seeks to the start itself and returns nothing when the format or
 * a needed field is missing.
 */
#include "platform/audio/ClipFileInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/Files.h"

namespace engine {

namespace {

uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

std::optional<ClipFileInfo> ReadWav(std::ifstream& in, uint64_t fileSize) {
    unsigned char head[12];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), 12)) return std::nullopt;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return std::nullopt;

    ClipFileInfo info;
    int blockAlign = 0;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char ch[8];
        in.seekg(std::streamoff(pos));
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        const uint32_t size = U32(ch + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            info.channels = U16(fmt + 2);
            info.sampleRate = int(U32(fmt + 4));
            blockAlign = U16(fmt + 12);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // The length needs the rate and frame size, so a fmt chunk must come before data; this
            // also keeps zero out of the divisions below.
            if (info.sampleRate <= 0 || blockAlign <= 0 || info.channels <= 0) return std::nullopt;
            const uint64_t present = fileSize > body ? fileSize - body : 0;
            // The smaller size wins: a header claiming 1000 bytes with 402 present at blockAlign 4
            // counts 100 whole frames, and the odd 2 bytes are dropped.
            const uint64_t bytes = size < present ? size : present;
            info.seconds = double(bytes / uint64_t(blockAlign)) / double(info.sampleRate);
            return info;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 has its body at 20 and the
        // next header at 26.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

// Vorbis keeps the rate in its identification header (first page) and the total sample
// count in the granule position of the last page.
std::optional<ClipFileInfo> ReadOgg(std::ifstream& in, uint64_t fileSize) {
    const uint64_t headLen = fileSize < 4096 ? fileSize : 4096;
    std::vector<char> head(headLen);
    in.seekg(0);
    if (!in.read(head.data(), std::streamsize(headLen))) return std::nullopt;
    if (headLen < 4 || std::memcmp(head.data(), "OggS", 4) != 0) return std::nullopt;

    ClipFileInfo info;
    static const char kIdent[] = "\x01vorbis";
    // 16 is the 7-byte marker plus the 9 bytes read after it: 4 skipped, 1 for channels, 4 for the
    // rate.
    for (uint64_t i = 0; i + 16 <= headLen; ++i) {
        if (std::memcmp(head.data() + i, kIdent, 7) == 0) {
            const auto* p = reinterpret_cast<const unsigned char*>(head.data() + i + 7);
            info.channels = p[4];
            info.sampleRate = int(U32(p + 5));
            break;
        }
    }
    if (info.sampleRate <= 0 || info.channels <= 0) return std::nullopt;

    const uint64_t tailLen = fileSize < 65536 ? fileSize : 65536;
    std::vector<char> tail(tailLen);
    in.seekg(std::streamoff(fileSize - tailLen));
    if (!in.read(tail.data(), std::streamsize(tailLen))) return std::nullopt;
    // Searches backwards so the first hit is the last page mark; starting 14 bytes from the end
    // leaves room for the 8-byte granule at offset 6.
    for (uint64_t i = tailLen >= 14 ? tailLen - 14 : 0;; --i) {
        if (std::memcmp(tail.data() + i, "OggS", 4) == 0) {
            const auto* p = reinterpret_cast<const unsigned char*>(tail.data() + i + 6);
            const uint64_t granule = uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
            // All ones means no packet ends on this page, so it carries no sample count.
            if (granule == ~uint64_t(0)) return std::nullopt;
            info.seconds = double(granule) / double(info.sampleRate);
            return info;
        }
        if (i == 0) break;
    }
    return std::nullopt;
}

} // namespace

std::optional<ClipFileInfo> ClipFileInfo::Read(const std::string& path) {
    // Opening a FIFO would wait for a writer: look before opening.
    if (Files::Check(path, Files::kMediaLimit, "Audio") != Files::ReadStatus::Ok) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const auto end = in.tellg();
    if (end <= 0) return std::nullopt;
    const uint64_t size = uint64_t(end);
    if (auto wav = ReadWav(in, size)) return wav;
    // A failed read in ReadWav leaves the fail bit set, and seekg would then do nothing.
    in.clear();
    return ReadOgg(in, size);
}

} // namespace engine
