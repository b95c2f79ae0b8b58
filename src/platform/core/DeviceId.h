#pragma once
// The device's identifier: made once from letters and digits and kept in "device-id" in the
// data folder, so a copied data folder keeps the progress bound to it. The progress is
// enciphered with the identifier's first characters, so losing the file loses every checked
// value: an existing file is never overwritten, and one that cannot be read is kept aside.
#include <optional>
#include <string>
#include <string_view>

namespace engine::DeviceId {

// Length of a new identifier.
constexpr int kLength = 32;
// The shortest identifier accepted: its first kKeyLength characters must be letters, digits or
// one of ";-.,/" (what the save's cipher key is made of).
constexpr size_t kKeyLength = 5;
constexpr const char* kFileName = "device-id";

// The identifier in a file's text: the first line with white space around it trimmed (a CRLF
// line end, a trailing space, an editor's final newline or byte-order mark are all fine).
// nullopt when that line is shorter than kKeyLength, starts with other symbols, or holds
// control characters or inner spaces.
std::optional<std::string> Parse(std::string_view text);
// Reads the folder's identifier without making, moving or writing anything; nullopt when
// there is none or it cannot be read.
std::optional<std::string> Read(const std::string& dataDir);
// The folder's identifier. Missing: a new one is made and stored (never replacing a file that
// appeared meanwhile). Present but unreadable (malformed, not a regular file, too large): the
// file is kept aside as "device-id.corrupt-<n>" and a new one is made, logged as an error since
// progress bound to the old one now reads as defaults. When the folder cannot be written the
// new identifier still works for this run.
std::string Get(const std::string& dataDir);

} // namespace engine::DeviceId
