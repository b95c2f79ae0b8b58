#pragma once
// Which writing system a character belongs to, as far as choosing a font face goes. Digits,
// punctuation and spaces are Common and take the face of the text around them; combining marks
// are Inherited and always stay with their base letter.
#include <string_view>

namespace engine {

enum class Script { Common, Inherited, Latin, Greek, Cyrillic, Arabic, Hebrew, Devanagari, Thai, Han, Hiragana, Katakana, Hangul, CjkSymbol };

class UnicodeScript {
public:
    static Script Of(char32_t c);
    // The four-letter ISO 15924 tag the shaper wants ("Latn", "Arab" ...); "Zyyy" for Common.
    static const char* Tag(Script s);
    static bool IsCjk(Script s) { return s == Script::Han || s == Script::Hiragana || s == Script::Katakana || s == Script::Hangul || s == Script::CjkSymbol; }
    // Characters that draw nothing (controls, joiners, marks of direction): never "missing".
    static bool IsInvisible(char32_t c);
};

} // namespace engine
