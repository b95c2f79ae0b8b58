/*
 * Reads whole files under a size cap and reports every outcome as a ReadStatus, logging failures
 * under the caller's tag. Check and Read share FromStat for the verdict and Report for the log
 * line, so both judge and word a problem alike. A missing file is returned without a log line,
 * since callers may expect it. UniqueTempName and MoveAside help callers replace or set aside a
 * file without losing what was there.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace engine::Files {
namespace {

// Uses a larger unit only when it divides evenly, so the limit is never rounded: 1048576 gives "1
// MiB", but 1536 gives "1536 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

ReadStatus FromStat(const struct stat& st, size_t maxBytes) {
    if (!S_ISREG(st.st_mode)) return ReadStatus::NotAFile;
    // The sign is tested first because a negative size would turn huge in the cast. A file of
    // exactly maxBytes is accepted.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return ReadStatus::TooLarge;
    return ReadStatus::Ok;
}

// Hands the status back so callers can log and return in one step; an err of 0 leaves out the
// system's error text.
ReadStatus Report(ReadStatus status, const std::string& path, size_t maxBytes, std::string_view tag, int err = 0) {
    if (status == ReadStatus::Ok || status == ReadStatus::Missing) return status;
    LOGW(tag) << path << " " << Describe(status, maxBytes) << (err ? std::string(": ") + std::strerror(err) : std::string())
              << "; not read";
    return status;
}

} // namespace

std::string Describe(ReadStatus status, size_t maxBytes) {
    switch (status) {
    case ReadStatus::Ok: return "is readable";
    case ReadStatus::Missing: return "does not exist";
    case ReadStatus::NotAFile: return "is not a regular file";
    case ReadStatus::TooLarge: return "is larger than " + SizeText(maxBytes);
    case ReadStatus::Failed: return "cannot be read";
    }
    return "cannot be read";
}

ReadStatus Check(const std::string& path, size_t maxBytes, std::string_view tag) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        int err = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (err == ENOENT || err == ENOTDIR) return ReadStatus::Missing;
        return Report(ReadStatus::Failed, path, maxBytes, tag, err);
    }
    return Report(FromStat(st, maxBytes), path, maxBytes, tag);
}

ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out, std::string_view tag) {
    out.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting; the
    // flag means nothing for the regular files that are then read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return ReadStatus::Missing;
        return Report(ReadStatus::Failed, path, maxBytes, tag, err);
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the verdict is about the very file that is read
    // even if the path is replaced meanwhile.
    ReadStatus status = ::fstat(fd, &st) == 0 ? FromStat(st, maxBytes) : ReadStatus::Failed;
    // Saved now because close may change errno before it is reported.
    int err = status == ReadStatus::Failed ? errno : 0;
    if (status == ReadStatus::Ok) {
        out.reserve(static_cast<size_t>(st.st_size));
        char buf[1 << 16];
        while (true) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                // A signal interrupted the read before any data arrived; trying again loses
                // nothing.
                if (errno == EINTR) continue;
                err = errno;
                status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            // The file may grow while it is read: the cap holds for what is read, not only for
            // the size it had when opened.
            if (out.size() + static_cast<size_t>(n) > maxBytes) {
                status = ReadStatus::TooLarge;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // Bytes gathered before a failure are dropped, so a caller never mistakes part of a file for
    // the whole.
    if (status != ReadStatus::Ok) out.clear();
    return Report(status, path, maxBytes, tag, err);
}

// Only builds a name and creates nothing. The process id separates running processes and the
// counter separates calls within one, threads included. The name stays in the folder of path, so a
// later rename or hard link does not have to cross file systems.
std::string UniqueTempName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Returns the new path, or an empty string when the file is still in its old place; DeviceId::Get
// relies on that to avoid overwriting it.
std::string MoveAside(const std::string& path, std::string_view tag) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        // Looks at the entry itself without following links, so a dangling link also counts as
        // taken; rename would otherwise replace it.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(path, target, ec);
        if (ec) {
            LOGE(tag) << "cannot move " << path << " aside: " << ec.message();
            return {};
        }
        return target;
    }
    LOGE(tag) << "cannot move " << path << " aside: every .corrupt name is taken";
    return {};
}

} // namespace engine::Files
