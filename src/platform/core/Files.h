#pragma once
// The one way the game reads a file. Only regular files are read, and only up to a cap, so a
// FIFO, a folder, or a link to an endless device (/dev/zero, /dev/urandom) in place of a save or
// a content file can neither hang the game nor grow its memory without bound. Every refusal is
// logged with the file's name; a file that simply does not exist is left to the caller, which
// knows whether absence is normal (a first launch) or a fault (a missing content file).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Files {

// Caps by kind of file. Content (tables, tuning, scene lists, segment designs) is a few
// kilobytes today; saves are small records. Fonts and sounds are handed to their loaders.
constexpr size_t kSmallLimit = 4u << 10;     // one-line files: the device identifier
constexpr size_t kContentLimit = 8u << 20;   // text content and input scripts
constexpr size_t kSaveLimit = 16u << 20;     // the snapshot record
constexpr size_t kMediaLimit = 128u << 20;   // fonts and sound clips

enum class ReadStatus {
    Ok,
    Missing,    // nothing at that path (or a parent is not a folder)
    NotAFile,   // a folder, FIFO, socket or device, or a link to one
    TooLarge,   // larger than the cap
    Failed,     // it exists but could not be read (permissions, I/O error)
};

// Reads the whole file into `out` when it is a regular file of at most `maxBytes`. Anything
// but Ok and Missing is logged under `tag` with the path and the reason; `out` is then empty.
ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out, std::string_view tag = "File");
// The same checks without reading, for loaders that open the path themselves (fonts, sounds).
ReadStatus Check(const std::string& path, size_t maxBytes, std::string_view tag = "File");
// A short phrase for messages: "is not a regular file", "is larger than 8 MiB" ...
std::string Describe(ReadStatus status, size_t maxBytes);

// A name beside `path` that no other writer uses, this process or another: "<path>.tmp-<pid>-<n>".
std::string UniqueTempName(const std::string& path);
// Renames a damaged file to the first free "<path>.corrupt-<n>" and returns that name; "" (logged
// under `tag`) when it cannot be moved.
std::string MoveAside(const std::string& path, std::string_view tag = "File");

} // namespace engine::Files
