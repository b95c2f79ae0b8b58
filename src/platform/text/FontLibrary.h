#pragma once
// Finds the game's font files and keeps them open per size. Each script has its face (Noto Sans
// for Latin, Greek, Cyrillic and Vietnamese; Noto Sans Arabic; the CJK collection with the face
// for Japanese, Korean, Simplified or Traditional Chinese). Files are looked for in the
// content folder first, then in the system's font folders; a missing face is logged once and
// replaced by the Latin face, a missing Latin face by any font found, so text still shows.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _TTF_Font;

namespace engine {

enum class FontFace { Sans, Arabic, Hebrew, Devanagari, Thai, CjkJapanese, CjkKorean, CjkSimplified, CjkTraditional, Count };

class FontLibrary {
public:
    // `searchDirs` in order of preference.
    explicit FontLibrary(std::vector<std::string> searchDirs);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // contentDir/fonts, then the Debian font folders.
    static std::vector<std::string> DefaultSearchDirs(const std::string& contentDir);

    // False when not a single font file was found (nothing can be drawn).
    bool Available();
    // The open font for a face at a pixel size; nullptr only when no font exists at all.
    // `outline` > 0 gives the font that draws glyph outlines of that many pixels.
    _TTF_Font* Get(FontFace face, bool bold, int pixelSize, int outline = 0);
    // Whether the file behind the face has a glyph for the character.
    bool Provides(FontFace face, bool bold, char32_t c);
    // File name of the file actually used for the face (after any fallback), with "#index"
    // for a face inside a collection.
    std::string FileName(FontFace face, bool bold);
    // Marks the start of a layout pass: fonts opened before may be closed to stay in budget.
    void BeginPass() { ++pass_; }

private:
    struct Resolved {
        std::string path;
        long index = 0;
        bool tried = false;
    };
    struct Open {
        _TTF_Font* font = nullptr;
        uint64_t lastPass = 0;
    };
    const Resolved& Resolve(FontFace face, bool bold);
    std::string FindFile(const std::string& name) const;
    std::string FindAnyFont() const;
    void TrimOpenFonts();

    std::vector<std::string> dirs_;
    Resolved resolved_[static_cast<int>(FontFace::Count)][2];
    std::map<std::tuple<std::string, long, int, int>, Open> open_;
    std::map<std::pair<std::string, long>, _TTF_Font*> probes_;  // one small instance per file for coverage
    uint64_t pass_ = 1;
    bool ttfReady_ = false;
};

} // namespace engine
