#include "platform/core/DeviceId.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine::DeviceId {
namespace {

namespace fs = std::filesystem;

bool IsKeySymbol(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || std::strchr(";-.,/", c) != nullptr;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Make() {
    static const char kSymbols[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device rd;
    std::string id;
    for (int i = 0; i < kLength; ++i) id += kSymbols[rd() % (sizeof kSymbols - 1)];
    return id;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Stores a new identifier only where there is no file: the bytes go to a temporary file that
// is then linked into place, which fails rather than replaces when another launch got there
// first. False with errno set when nothing was stored.
bool StoreNew(const std::string& file, const std::string& id) {
    std::string tmp = Files::UniqueTempName(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, id + "\n") && ::fsync(fd) == 0;
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    bool linkUnsupported = false;
    if (ok && ::link(tmp.c_str(), file.c_str()) != 0) {
        err = errno;
        ok = false;
        linkUnsupported = err == EPERM || err == ENOSYS || err == EOPNOTSUPP;
    }
    ::unlink(tmp.c_str());
    if (linkUnsupported) {
        // A file system without hard links: create the file itself exclusively instead.
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        ok = WriteAll(fd, id + "\n") && ::fsync(fd) == 0;
        err = errno;
        ok = ::close(fd) == 0 && ok;
        if (!ok) ::unlink(file.c_str());
    }
    if (!ok) errno = err;
    return ok;
}

} // namespace

std::optional<std::string> Parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.size() < kKeyLength) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= ' ' || c == 0x7f) return std::nullopt;
        if (i < kKeyLength && !IsKeySymbol(text[i])) return std::nullopt;
    }
    return std::string(text);
}

std::optional<std::string> Read(const std::string& dataDir) {
    std::string text;
    if (Files::Read((fs::path(dataDir) / kFileName).string(), Files::kSmallLimit, text, "DeviceId") != Files::ReadStatus::Ok)
        return std::nullopt;
    return Parse(text);
}

std::string Get(const std::string& dataDir) {
    const std::string file = (fs::path(dataDir) / kFileName).string();
    std::string text;
    Files::ReadStatus status = Files::Read(file, Files::kSmallLimit, text, "DeviceId");
    if (status == Files::ReadStatus::Ok) {
        if (std::optional<std::string> id = Parse(text)) return *id;
    }
    if (status != Files::ReadStatus::Missing) {
        std::string why = status == Files::ReadStatus::Ok ? "holds no usable identifier" : Files::Describe(status, Files::kSmallLimit);
        std::string kept = Files::MoveAside(file, "DeviceId");
        if (kept.empty()) {
            // Replacing it would destroy the only key to the saved progress: leave it for the
            // player or support to repair, and play this session under a throw-away identifier.
            LOGE("DeviceId") << file << " " << why << " and cannot be moved aside; it is left untouched and this session's "
                             << "progress is bound to a temporary identifier";
            return Make();
        }
        LOGE("DeviceId") << file << " " << why << "; kept as " << kept << " and a new identifier made: progress saved "
                         << "under the old one reads as defaults until that file is put back";
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::string id = Make();
    if (StoreNew(file, id)) return id;
    int err = errno;
    if (err == EEXIST) {
        // Another launch stored one first: use that.
        if (std::optional<std::string> theirs = Read(dataDir)) return *theirs;
    }
    LOGE("DeviceId") << "cannot store " << file << ": " << std::strerror(err) << "; the identifier lasts for this session only";
    return id;
}

} // namespace engine::DeviceId
