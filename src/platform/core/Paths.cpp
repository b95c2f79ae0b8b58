/*
 * Works out where the game's data and content folders are, and creates or checks folders.
 * DefaultContentDir hands the environment's override and the executable's folder to
 * FindContentDir, which takes the first candidate that fits. DataDirProblem returns a phrase that
 * completes a sentence about the folder, or an empty string when it found no problem.
 */
#include "platform/core/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace engine::Paths {

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither one, the result is relative
    // to the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "lanedash").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "lanedash").string();
    return "lanedash-data";
}

#ifndef LANEDASH_INSTALLED_CONTENT
#define LANEDASH_INSTALLED_CONTENT "../share/lanedash/content"
#endif

namespace {

// Either marker is enough, and an error while looking counts as not found.
bool IsContentDir(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "segments", ec) || fs::is_regular_file(dir / "MultiLanguageData.tsv", ec);
}

} // namespace

std::string FindContentDir(const std::string& overrideDir, const std::string& exeDir) {
    std::error_code ec;
    if (!overrideDir.empty()) {
        // An override only has to be a folder; the content markers are not asked for.
        if (fs::is_directory(overrideDir, ec)) return overrideDir;
        LOGW("Paths") << "LANEDASH_CONTENT_DIR " << overrideDir << " is not a folder; looking beside the game instead";
    }
    const fs::path exe(exeDir);
    const fs::path beside = exe / "content";
    // Folds the ".." by text alone, without reading the disk: /opt/game/bin gives
    // /opt/game/share/lanedash/content by default.
    const fs::path installed = (exe / LANEDASH_INSTALLED_CONTENT).lexically_normal();
    for (const fs::path& dir : {beside, installed})
        if (IsContentDir(dir)) return dir.string();
    LOGE("Paths") << "no game content in " << beside.string() << " or " << installed.string()
                  << "; set LANEDASH_CONTENT_DIR to the content folder";
    // Still a path, not an empty string, so success cannot be told from the result.
    return beside.string();
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read the result is empty, which makes FindContentDir's candidates
    // relative to the working directory.
    return ec ? std::string() : exe.parent_path().string();
}

std::string DefaultContentDir() {
    const char* env = std::getenv("LANEDASH_CONTENT_DIR");
    return FindContentDir(env ? env : "", ExecutableDir());
}

bool EnsureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        LOGE("Paths") << "cannot create folder " << dir << ": " << ec.message();
        return false;
    }
    return true;
}

std::string DataDirProblem(const std::string& dir, bool create) {
    if (dir.empty()) return "is empty";
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (!fs::exists(st)) {
        // Name the first part of the path that is in the way, when one is.
        for (fs::path up = fs::path(dir).parent_path(); !up.empty() && up != up.root_path(); up = up.parent_path()) {
            // Climbs from the nearest parent: for /a/b/c where /a/b is a file, the first step
            // reports /a/b. The first real folder ends the search, as nothing above it can be in
            // the way.
            fs::file_status ancestor = fs::status(up, ec);
            if (fs::exists(ancestor) && !fs::is_directory(ancestor)) return "lies below " + up.string() + ", which is a file";
            if (fs::is_directory(ancestor)) break;
        }
        if (!create) return "does not exist";
        fs::create_directories(dir, ec);
        if (ec) return "cannot be created: " + ec.message();
        // The earlier status described a missing folder, so it is read again for the check below.
        st = fs::status(dir, ec);
    }
    if (!fs::is_directory(st)) return fs::is_regular_file(st) ? "is a file, not a folder" : "is not a folder";
    // Without `create` nothing is written to disk, so only the permissions are asked for.
    if (!create) {
        if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
        return {};
    }
    // Permissions alone do not tell (a read-only mount, a full disk, root's override): write.
    std::string probe = (fs::path(dir) / (".lanedash-probe-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    bool ok = ::write(fd, "ok", 2) == 2;
    // Saved now, because close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!ok) return std::string("cannot be written: ") + std::strerror(err);
    return {};
}

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so it gets a copy and the log can still show the pattern.
    std::string buf = pattern;
    if (!mkdtemp(buf.data())) {
        LOGE("Paths") << "cannot make a temporary folder from " << pattern;
        return {};
    }
    return buf;
}

} // namespace engine::Paths
