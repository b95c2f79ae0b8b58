/*
 * Sorts characters into scripts by code point so that text can be given a font face, and turns a
 * script into the tag used for shaping. The lookup is a ladder of range tests in ascending order,
 * and whatever no range claims ends up as Common. The tag lookup takes the result of the range
 * lookup, while the invisibility test works on the raw character and knows nothing of scripts. All
 * three are pure functions with no shared state, so they can be called in any order.
 */
#include "platform/text/UnicodeScript.h"

namespace engine {

// The tests up to 0x530 check only an upper bound and rely on the earlier ones having returned, so
// their order matters. From Hebrew on, both bounds are given and the ranges do not overlap. Upper
// bounds written with < are exclusive.
Script UnicodeScript::Of(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Script::Latin;
        return Script::Common;
    }
    if (c < 0xC0) return c == 0xAA || c == 0xBA ? Script::Latin : Script::Common;  // Latin-1 signs
    // The multiplication and division signs sit among the accented letters, but they must take the
    // face of the text around them.
    if (c < 0x250) return c == 0xD7 || c == 0xF7 ? Script::Common : Script::Latin;
    if (c < 0x2B0) return Script::Latin;                         // IPA
    if (c < 0x300) return Script::Common;                        // spacing modifiers
    if (c < 0x370) return Script::Inherited;                     // combining diacritics
    if (c < 0x400) return Script::Greek;
    if (c < 0x530) return Script::Cyrillic;
    if (c >= 0x590 && c < 0x600) return Script::Hebrew;
    if (c >= 0x600 && c < 0x700) {
        if (c == 0x60C || c == 0x61B || c == 0x61F || c == 0x640) return Script::Arabic;  // Arabic punctuation and tatweel
        // A vowel mark must not start a run of its own: U+0628 is Arabic, while the U+064E written
        // over it is Inherited and stays with that letter.
        if (c >= 0x64B && c <= 0x65F) return Script::Inherited;  // harakat
        return Script::Arabic;
    }
    if ((c >= 0x750 && c < 0x780) || (c >= 0x8A0 && c < 0x900)) return Script::Arabic;
    if (c >= 0x900 && c < 0x980) return Script::Devanagari;
    if (c >= 0xE00 && c < 0xE80) return Script::Thai;
    if (c >= 0x1100 && c < 0x1200) return Script::Hangul;
    if (c >= 0x1AB0 && c < 0x1B00) return Script::Inherited;
    if (c >= 0x1C80 && c < 0x1C90) return Script::Cyrillic;
    if (c >= 0x1DC0 && c < 0x1E00) return Script::Inherited;
    if (c >= 0x1E00 && c < 0x1F00) return Script::Latin;         // Vietnamese and other extended Latin
    if (c >= 0x1F00 && c < 0x2000) return Script::Greek;
    if (c >= 0x200B && c <= 0x200D) return Script::Inherited;    // zero width space and joiners
    if (c >= 0x20D0 && c < 0x2100) return Script::Inherited;
    if (c >= 0x2C60 && c < 0x2C80) return Script::Latin;
    if (c >= 0x2DE0 && c < 0x2E00) return Script::Cyrillic;
    if (c >= 0x2E80 && c < 0x2FE0) return Script::Han;
    if (c >= 0x3000 && c < 0x3040) return Script::CjkSymbol;
    if (c >= 0x3040 && c < 0x30A0) return Script::Hiragana;
    // The middle dot and the long vowel mark also occur outside katakana words, so they count as
    // shared CJK symbols.
    if (c >= 0x30A0 && c < 0x3100) return c == 0x30FB || c == 0x30FC ? Script::CjkSymbol : Script::Katakana;
    if (c >= 0x3100 && c < 0x3130) return Script::Han;           // bopomofo
    if (c >= 0x3130 && c < 0x3190) return Script::Hangul;
    if (c >= 0x3190 && c < 0x31F0) return Script::CjkSymbol;
    if (c >= 0x31F0 && c < 0x3200) return Script::Katakana;
    if (c >= 0x3200 && c < 0x3400) return Script::CjkSymbol;     // enclosed and compatibility CJK
    if (c >= 0x3400 && c < 0xA000) return Script::Han;
    if (c >= 0xA640 && c < 0xA6A0) return Script::Cyrillic;
    if (c >= 0xA720 && c < 0xA800) return Script::Latin;
    if (c >= 0xA960 && c < 0xA980) return Script::Hangul;
    if (c >= 0xAC00 && c < 0xD800) return Script::Hangul;
    if (c >= 0xF900 && c < 0xFB00) return Script::Han;
    if (c >= 0xFB00 && c < 0xFB07) return Script::Latin;
    if (c >= 0xFB1D && c < 0xFB50) return Script::Hebrew;
    if (c >= 0xFB50 && c < 0xFE00) return Script::Arabic;
    if (c >= 0xFE00 && c < 0xFE10) return Script::Inherited;     // variation selectors
    if (c >= 0xFE20 && c < 0xFE30) return Script::Inherited;
    if (c >= 0xFE30 && c < 0xFE50) return Script::CjkSymbol;
    if (c >= 0xFE70 && c < 0xFF00) return Script::Arabic;
    // Fullwidth letters go here and not to Latin: U+FF21, a wide A, is a CjkSymbol.
    if (c >= 0xFF00 && c < 0xFF66) return Script::CjkSymbol;     // fullwidth forms
    if (c >= 0xFF66 && c < 0xFFA0) return Script::Katakana;      // halfwidth kana
    if (c >= 0xFFA0 && c < 0xFFE0) return Script::Hangul;
    if (c >= 0xFFE0 && c < 0xFFF0) return Script::CjkSymbol;
    if (c >= 0x20000 && c < 0x40000) return Script::Han;
    if (c >= 0xE0100 && c < 0xE01F0) return Script::Inherited;
    // Gaps between the ranges land here too, for example the euro sign U+20AC and the emoji
    // U+1F600.
    return Script::Common;
}

const char* UnicodeScript::Tag(Script s) {
    switch (s) {
    case Script::Latin: return "Latn";
    case Script::Greek: return "Grek";
    case Script::Cyrillic: return "Cyrl";
    case Script::Arabic: return "Arab";
    case Script::Hebrew: return "Hebr";
    case Script::Devanagari: return "Deva";
    case Script::Thai: return "Thai";
    // CjkSymbol is a grouping of this code with no ISO tag of its own, so it borrows the Han one.
    case Script::Han: case Script::CjkSymbol: return "Hani";
    case Script::Hiragana: return "Hira";
    case Script::Katakana: return "Kana";
    case Script::Hangul: return "Hang";
    case Script::Inherited: return "Zinh";
    case Script::Common: break;
    }
    return "Zyyy";
}

// Not the same set as Inherited: U+0301 is Inherited yet draws an accent, and U+200E is Common yet
// draws nothing. Tab and newline count as invisible, the ordinary space does not. The bounds are
// inclusive here, unlike most of those in Of.
bool UnicodeScript::IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

} // namespace engine
