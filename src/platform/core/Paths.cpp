#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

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
