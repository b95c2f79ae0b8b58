#include "platform/core/DeviceId.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"

namespace engine::DeviceId {
namespace {

bool WellFormed(const std::string& id) {
    return id.size() == kLength && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::string Make() {
    static const char kSymbols[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device rd;
    std::string id;
    for (int i = 0; i < kLength; ++i) id += kSymbols[rd() % (sizeof kSymbols - 1)];
    return id;
}

} // namespace

std::string Get(const std::string& dataDir) {
    namespace fs = std::filesystem;
    fs::path file = fs::path(dataDir) / "device-id";
    {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id)) {
            if (WellFormed(id)) return id;
            LOGW("DeviceId") << "malformed " << file.string() << "; making a new identifier";
        }
    }
    std::string id = Make();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << '\n';
        if (!out) {
            LOGW("DeviceId") << "cannot write " << tmp.string();
            return id;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) LOGW("DeviceId") << "cannot store " << file.string() << ": " << ec.message();
    return id;
}

} // namespace engine::DeviceId
