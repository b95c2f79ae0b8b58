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
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "lanedash").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "lanedash").string();
    return "lanedash-data";
}

std::string DefaultContentDir() {
    if (const char* c = std::getenv("LANEDASH_CONTENT"); c && *c) return c;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "content" / "segments", ec) || fs::is_regular_file(dir / "content" / "MultiLanguageData.tsv", ec))
                return (dir / "content").string();
        }
    }
    return std::string(LANEDASH_SOURCE_DIR) + "/content";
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
            fs::file_status ancestor = fs::status(up, ec);
            if (fs::exists(ancestor) && !fs::is_directory(ancestor)) return "lies below " + up.string() + ", which is a file";
            if (fs::is_directory(ancestor)) break;
        }
        if (!create) return "does not exist";
        fs::create_directories(dir, ec);
        if (ec) return "cannot be created: " + ec.message();
        st = fs::status(dir, ec);
    }
    if (!fs::is_directory(st)) return fs::is_regular_file(st) ? "is a file, not a folder" : "is not a folder";
    if (!create) {
        if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
        return {};
    }
    // Permissions alone do not tell (a read-only mount, a full disk, root's override): write.
    std::string probe = (fs::path(dir) / (".lanedash-probe-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    bool ok = ::write(fd, "ok", 2) == 2;
    int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!ok) return std::string("cannot be written: ") + std::strerror(err);
    return {};
}

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::string buf = pattern;
    if (!mkdtemp(buf.data())) {
        LOGE("Paths") << "cannot make a temporary folder from " << pattern;
        return {};
    }
    return buf;
}

} // namespace engine::Paths
