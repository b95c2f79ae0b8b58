/*
 * Turns a face and weight into a font file and hands out open SDL_ttf fonts for it. Resolve picks
 * the file once, with fallbacks, and remembers the answer; Get, Provides, FileName and Available
 * all go through it. Get keeps one open font per file, face index, size and outline, stamped with
 * the current pass, and TrimOpenFonts closes the longest unused ones from earlier passes. Provides
 * uses separate small fonts that stay open until destruction. Pointers from Get belong to the
 * library and should not be kept beyond the next BeginPass.
 */
#include "platform/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct FaceFiles {
    const char* regular;
    const char* bold;
    long index;  // face inside a collection file
};

// The table is indexed by the enum value, so its rows must stay in the order of FontFace, and a
// new face needs a row at the same position. Count is not a valid argument.
const FaceFiles& FilesOf(FontFace f) {
    static const FaceFiles table[] = {
        {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0},
        {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0},
        {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", 0},
        {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", 0},
        {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0},
        // The CJK collection orders its faces Japanese, Korean, Simplified, Traditional.
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0},
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1},
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2},
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 3},
    };
    return table[static_cast<int>(f)];
}

constexpr size_t kMaxOpenFonts = 48;

} // namespace

FontLibrary::FontLibrary(std::vector<std::string> searchDirs) : dirs_(std::move(searchDirs)) {
    if (TTF_Init() != 0) LOGE("Text") << "font library failed to start: " << TTF_GetError();
    else ttfReady_ = true;
}

// Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last. It is called only
// if the matching TTF_Init succeeded.
FontLibrary::~FontLibrary() {
    for (auto& [key, open] : open_) TTF_CloseFont(open.font);
    for (auto& [key, font] : probes_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

std::vector<std::string> FontLibrary::DefaultSearchDirs(const std::string& contentDir) {
    std::vector<std::string> dirs;
    if (!contentDir.empty()) dirs.push_back(contentDir + "/fonts");
    for (const char* d : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto",
                          "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/droid"})
        dirs.emplace_back(d);
    return dirs;
}

// The first folder that holds the name wins, so the order of dirs_ is the order of preference. The
// error code overload makes a missing or unreadable folder count as not found instead of throwing.
std::string FontLibrary::FindFile(const std::string& name) const {
    std::error_code ec;
    for (const std::string& d : dirs_) {
        std::filesystem::path p = std::filesystem::path(d) / name;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// A regular sans font in any folder beats another font from an earlier folder; otherwise the first
// font of the first folder that has one is used. Names are sorted because directory order is
// unspecified, and the choice should not change between runs. Collections are not considered,
// which is why Resolve can use face index 0 for the result.
std::string FontLibrary::FindAnyFont() const {
    std::error_code ec;
    std::string best;
    for (const std::string& d : dirs_) {
        if (!std::filesystem::is_directory(d, ec)) continue;
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(d, ec)) {
            std::string ext = e.path().extension().string();
            if (ext == ".ttf" || ext == ".otf") found.push_back(e.path().string());
        }
        std::sort(found.begin(), found.end());
        // A plain sans face reads best as a stand-in.
        for (const std::string& f : found)
            if (f.find("Sans") != std::string::npos && f.find("Regular") != std::string::npos) return f;
        if (best.empty() && !found.empty()) best = found.front();
    }
    return best;
}

// Falls back step by step: bold to regular of the same face, any other face to regular Sans, and
// Sans to whatever FindAnyFont returns. A missing bold Arabic file thus tries regular Arabic, then
// regular Sans. The result is copied into the slot that was asked for, so a replaced face shares
// its path and index, and with them its open fonts, with the replacement.
const FontLibrary::Resolved& FontLibrary::Resolve(FontFace face, bool bold) {
    Resolved& r = resolved_[static_cast<int>(face)][bold ? 1 : 0];
    if (r.tried) return r;
    // Set before the search so that a failed lookup is remembered too: the folders are not scanned
    // again and the warning is not repeated.
    r.tried = true;
    const FaceFiles& files = FilesOf(face);
    std::string wanted = bold ? files.bold : files.regular;
    r.path = FindFile(wanted);
    r.index = files.index;
    if (!r.path.empty()) return r;
    if (bold) {
        LOGW("Text") << "font " << wanted << " not found; using the regular weight";
        r = Resolve(face, false);
        r.tried = true;
        return r;
    }
    if (face != FontFace::Sans) {
        LOGW("Text") << "font " << wanted << " not found in the content or system font folders; "
                     << "using the Latin face, so this script may show empty boxes";
        r = Resolve(FontFace::Sans, false);
        r.tried = true;
        return r;
    }
    r.path = FindAnyFont();
    r.index = 0;
    if (r.path.empty()) LOGE("Text") << "no font file found in any font folder; texts will not be drawn";
    else LOGW("Text") << "font " << wanted << " not found; using " << r.path;
    return r;
}

bool FontLibrary::Available() { return ttfReady_ && !Resolve(FontFace::Sans, false).path.empty(); }

std::string FontLibrary::FileName(FontFace face, bool bold) {
    const Resolved& r = Resolve(face, bold);
    std::filesystem::path p(r.path);
    std::string name = p.filename().string();
    if (p.extension() == ".ttc" || p.extension() == ".otc") name += "#" + std::to_string(r.index);
    return name;
}

void FontLibrary::TrimOpenFonts() {
    while (open_.size() > kMaxOpenFonts) {
        auto oldest = open_.end();
        for (auto it = open_.begin(); it != open_.end(); ++it)
            if (it->second.lastPass != pass_ && (oldest == open_.end() || it->second.lastPass < oldest->second.lastPass)) oldest = it;
        // Everything left belongs to the current pass, so the map may stay above the limit until a
        // later call.
        if (oldest == open_.end()) return;
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }
}

_TTF_Font* FontLibrary::Get(FontFace face, bool bold, int pixelSize, int outline) {
    if (!ttfReady_) return nullptr;
    const Resolved& r = Resolve(face, bold);
    if (r.path.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The outline is a setting of the font object itself, so an outlined font needs its own entry
    // beside the plain one of the same size.
    auto key = std::make_tuple(r.path, r.index, pixelSize, outline);
    if (auto it = open_.find(key); it != open_.end()) {
        it->second.lastPass = pass_;
        return it->second.font;
    }
    // The loader opens the path itself: a FIFO or a device there would hang or flood it.
    if (Files::Check(r.path, Files::kMediaLimit, "Text") != Files::ReadStatus::Ok) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(r.path.c_str(), pixelSize, r.index);
    if (!font) {
        LOGE("Text") << "cannot open font " << r.path << " face " << r.index << ": " << TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // The new entry carries the current pass before trimming starts, so TrimOpenFonts cannot close
    // the font that is about to be returned.
    open_[key] = Open{font, pass_};
    TrimOpenFonts();
    return font;
}

// Asks the file that Resolve settled on, so for a replaced face the answer is about the
// replacement. Coverage does not depend on size, hence one font at size 12 per file and index is
// enough. A file that fails to open counts as having no glyphs and is tried again on the next
// call.
bool FontLibrary::Provides(FontFace face, bool bold, char32_t c) {
    if (!ttfReady_) return false;
    const Resolved& r = Resolve(face, bold);
    if (r.path.empty()) return false;
    auto key = std::make_pair(r.path, r.index);
    auto it = probes_.find(key);
    if (it == probes_.end()) {
        if (Files::Check(r.path, Files::kMediaLimit, "Text") != Files::ReadStatus::Ok) return false;
        TTF_Font* f = TTF_OpenFontIndex(r.path.c_str(), 12, r.index);
        if (!f) return false;
        it = probes_.emplace(key, f).first;
    }
    return TTF_GlyphIsProvided32(it->second, static_cast<Uint32>(c)) != 0;
}

} // namespace engine
