#pragma once
// What the font table asks of the system's fonts: the installed families
// with their descriptions, the design metrics of a face, the families the
// font configuration puts in place of a name, and the system's code page.
// Fontconfig and FreeType answer here, where the Windows builds asked the
// font enumeration of a device context and its outline metrics.
#include <cstdint>
#include <string>
#include <vector>

// Font type bits of a family.
inline constexpr uint32_t kFontTypeRaster = 0x1;
inline constexpr uint32_t kFontTypeTrueType = 0x4;

// Pitch (low bits) and family (high nibble) of a family.
inline constexpr uint8_t kFontPitchFixed = 0x01;
inline constexpr uint8_t kFontPitchVariable = 0x02;
inline constexpr uint8_t kFontFamilyRoman = 0x10;
inline constexpr uint8_t kFontFamilySwiss = 0x20;
inline constexpr uint8_t kFontFamilyModern = 0x30;
inline constexpr uint8_t kFontFamilyScript = 0x40;
inline constexpr uint8_t kFontFamilyDecorative = 0x50;

// Character sets of families.
inline constexpr uint8_t kCharSetAnsi = 0;
inline constexpr uint8_t kCharSetSymbol = 2;
inline constexpr uint8_t kCharSetShiftJis = 128;

// The output precision that asks for outline faces only.
inline constexpr uint8_t kFontPrecisionTrueTypeOnly = 7;

// One installed family as the enumeration reports it.
struct KtFontFamily {
    std::string faceName; // in the system's language where the font names one
    std::string fullName;
    uint32_t fontType = 0;
    uint8_t charSet = kCharSetAnsi;
    uint8_t pitchAndFamily = 0;
    uint8_t outputPrecision = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // The face the family's metrics are read from: its most regular style.
    std::string file;
    int index = 0;
};

// The metrics of a face at its em size, in design units.
struct KtFontMetrics {
    int32_t emSquare = 0;
    int32_t ascent = 0;          // of the character cell
    int32_t descent = 0;         // of the character cell
    int32_t internalLeading = 0; // cell height less the em square
    int32_t outlineAscent = 0;   // the typographic ascent
};

// Every installed family, one description each, ordered by face name
// (ignoring case) so that a start-up reads them in the same order every time.
std::vector<KtFontFamily> KtFontEnumFamilies(int codePage);
// False when the face cannot be opened or has no outlines to measure.
bool KtFontReadMetrics(const KtFontFamily& family, KtFontMetrics& metrics);
// The families the font configuration binds in place of name, in its order,
// each cut to 31 characters; never name itself, none for an empty name.
std::vector<std::string> KtFontSubstitutes(const char* name);
// The face name of the family the font configuration chooses for name;
// empty when it chooses none.
std::string KtFontMatchFamily(const char* name, int codePage);
// The Windows code page of the user's language (LC_ALL, LC_CTYPE, LANG, in
// that order); 1252 for the C locale and languages written in Latin script.
int KtFontSystemCodePage();
