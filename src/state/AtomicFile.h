#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file beside the
// target, are flushed to the disk, and the temporary file is renamed over the target, so the
// file always holds either the previous or the new contents.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Files.h"

class AtomicFile {
public:
    // false (logged) when any step fails; the previous file is then untouched.
    static bool Write(const std::string& path, std::string_view bytes);
    // The whole file; nullopt when it does not exist, is not a regular file, is larger than
    // `maxBytes` or cannot be read (all but absence logged).
    static std::optional<std::string> Read(const std::string& path, size_t maxBytes = engine::Files::kSaveLimit);
    // The same, saying why a read failed.
    static engine::Files::ReadStatus ReadChecked(const std::string& path, size_t maxBytes, std::string& out);
    // Renames a damaged file to the first free "<path>.corrupt-<n>" and returns that name
    // ("" when the rename failed).
    static std::string MoveAside(const std::string& path);
};
