/*
 * Replaces whole files by way of a temporary one, which is filled, flushed and closed before it is
 * renamed over the target; a failed write or rename removes it again. Reading and moving aside are
 * handed to engine::Files.
 */
#include "state/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

// write may accept fewer bytes than asked: if it takes 6 of 10, the next round sends the remaining
// 4. A call interrupted by a signal before writing anything is repeated with the same range.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry list is on the disk too.
void SyncFolder(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes) {
    fs::path target(path);
    std::error_code ec;
    // The error code is not checked here, since a folder that could not be made shows up as a
    // failed open below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Each write has its own temporary file, so two writers (two launches on one folder) never
    // truncate or rename each other's half-written bytes: the last complete rename wins.
    std::string tmp = engine::Files::UniqueTempName(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        LOGE("File") << "cannot write " << tmp << ": " << std::strerror(errno);
        return false;
    }
    // The flush must come before the rename; otherwise a crash could leave the target's name on
    // contents that never reached the disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    // close stands first in the condition so that the descriptor is released even when the write
    // has failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        LOGE("File") << "writing " << tmp << " failed: " << std::strerror(err);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        LOGE("File") << "cannot replace " << path << ": " << std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, size_t maxBytes) {
    std::string bytes;
    // Every status but Ok becomes nullopt; callers that need the reason use ReadChecked.
    if (ReadChecked(path, maxBytes, bytes) != engine::Files::ReadStatus::Ok) return std::nullopt;
    return bytes;
}

engine::Files::ReadStatus AtomicFile::ReadChecked(const std::string& path, size_t maxBytes, std::string& out) {
    return engine::Files::Read(path, maxBytes, out);
}

std::string AtomicFile::MoveAside(const std::string& path) { return engine::Files::MoveAside(path); }
