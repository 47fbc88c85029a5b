#include "core/tables/KtTblFontSource.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblText.h"

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

class FreeType {
public:
    FreeType() { m_ok = FT_Init_FreeType(&m_library) == 0; }
    ~FreeType()
    {
        if (m_ok)
            FT_Done_FreeType(m_library);
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    // The face, or none; the caller hands it to FT_Done_Face.
    FT_Face Open(const std::string& file, int index)
    {
        FT_Face face = nullptr;
        if (!m_ok || file.empty() || FT_New_Face(m_library, file.c_str(), index, &face) != 0)
            return nullptr;
        return face;
    }

private:
    FT_Library m_library = nullptr;
    bool m_ok = false;
};

struct FaceDone {
    void operator()(FT_FaceRec_* f) const { FT_Done_Face(f); }
};
using Face = std::unique_ptr<FT_FaceRec_, FaceDone>;

// The language whose family names a font shows on a system of the code page:
// the East Asian code pages name their fonts in their own script.
const char* NameLanguage(int codePage)
{
    switch (codePage) {
    case 932: return "ja";
    case 936: return "zh-cn";
    case 949: return "ko";
    case 950: return "zh-tw";
    default: return nullptr;
    }
}

std::string StringOf(FcPattern* p, const char* object, int n)
{
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, n, &s) != FcResultMatch || !s)
        return {};
    return reinterpret_cast<const char*>(s);
}

// The value of a name object (family, full name) in the language asked,
// else its first value.
std::string NameOf(FcPattern* p, const char* object, const char* langObject, const char* lang)
{
    if (lang) {
        for (int n = 0;; ++n) {
            FcChar8* l = nullptr;
            if (FcPatternGetString(p, langObject, n, &l) != FcResultMatch)
                break;
            if (l && std::strcmp(reinterpret_cast<const char*>(l), lang) == 0) {
                std::string s = StringOf(p, object, n);
                if (!s.empty())
                    return s;
            }
        }
    }
    return StringOf(p, object, 0);
}

int IntOf(FcPattern* p, const char* object, int fallback)
{
    int v = 0;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

bool BoolOf(FcPattern* p, const char* object)
{
    FcBool v = FcFalse;
    return FcPatternGetBool(p, object, 0, &v) == FcResultMatch && v;
}

// How far a face is from the plain style of its family: the face a family is
// described by is the nearest to upright, regular weight, normal width.
int Irregularity(FcPattern* p)
{
    const int slant = IntOf(p, FC_SLANT, FC_SLANT_ROMAN);
    const int weight = IntOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    const int width = IntOf(p, FC_WIDTH, FC_WIDTH_NORMAL);
    return (slant != FC_SLANT_ROMAN ? 100000 : 0) + std::abs(weight - FC_WEIGHT_REGULAR) * 100 +
        std::abs(width - FC_WIDTH_NORMAL);
}

struct CharSetLanguage {
    uint8_t charSet;
    const char* lang;
};

// The character sets a family may be reported in, each with the language
// whose coverage stands for it.
constexpr CharSetLanguage kCharSets[] = {
    {0, "en"}, {238, "cs"}, {204, "ru"}, {161, "el"}, {162, "tr"}, {177, "he"}, {178, "ar"},
    {186, "lt"}, {128, "ja"}, {134, "zh-cn"}, {129, "ko"}, {136, "zh-tw"},
};

bool Covers(FcLangSet* langs, const char* lang)
{
    const FcLangResult r = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang));
    // The Chinese sets differ by territory; for the others any territory will do.
    if (std::strncmp(lang, "zh", 2) == 0)
        return r == FcLangEqual;
    return r != FcLangDifferentLang;
}

// The system's own character set where the font covers it, else the first
// it covers; a font that covers none is a symbol font.
uint8_t CharSetOf(FcPattern* p, int systemCharSet)
{
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) != FcResultMatch || !langs)
        return kCharSetSymbol;
    for (const CharSetLanguage& c : kCharSets)
        if (c.charSet == systemCharSet && Covers(langs, c.lang))
            return c.charSet;
    for (const CharSetLanguage& c : kCharSets)
        if (Covers(langs, c.lang))
            return c.charSet;
    return kCharSetSymbol;
}

// The family bits from the face's classification: the PANOSE digits first
// (Latin text faces by serif style and proportion), then the family class.
uint8_t FamilyOf(FT_Face face, bool mono)
{
    if (mono)
        return kFontFamilyModern;
    const auto* os2 = face ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
    if (!os2 || os2->version == 0xFFFF)
        return 0;
    const FT_Byte* panose = os2->panose;
    switch (panose[0]) {
    case 2: // Latin text
        if (panose[3] == 9)
            return kFontFamilyModern; // monospaced proportion
        if (panose[1] >= 11 && panose[1] <= 15)
            return kFontFamilySwiss; // the sans serif styles
        if (panose[1] >= 2 && panose[1] <= 10)
            return kFontFamilyRoman;
        break;
    case 3: return kFontFamilyScript;
    case 4:
    case 5: return kFontFamilyDecorative;
    default: break;
    }
    switch (os2->sFamilyClass >> 8) {
    case 1: case 2: case 3: case 4: case 5: case 7: return kFontFamilyRoman;
    case 8: return kFontFamilySwiss;
    case 9: case 12: return kFontFamilyDecorative;
    case 10: return kFontFamilyScript;
    default: return 0;
    }
}

} // namespace

std::vector<KtFontFamily> KtFontEnumFamilies(int codePage)
{
    std::vector<KtFontFamily> families;
    Pattern all(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME,
        FC_FULLNAMELANG, FC_SLANT, FC_WEIGHT, FC_WIDTH, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_OUTLINE, FC_SCALABLE,
        FC_SPACING, FC_LANG, static_cast<char*>(nullptr)));
    if (!all || !objects)
        return families;
    std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontList(nullptr, all.get(), objects.get()));
    if (!fonts)
        return families;

    // The most regular face of each family name.
    const char* lang = NameLanguage(codePage);
    std::map<std::string, FcPattern*> plainest;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* p = fonts->fonts[i];
        const std::string name = NameOf(p, FC_FAMILY, FC_FAMILYLANG, lang);
        if (name.empty())
            continue;
        auto [it, added] = plainest.emplace(name, p);
        if (!added) {
            const int a = Irregularity(p);
            const int b = Irregularity(it->second);
            if (a < b || (a == b && StringOf(p, FC_FILE, 0) < StringOf(it->second, FC_FILE, 0)))
                it->second = p;
        }
    }

    FreeType freeType;
    const int systemCharSet = CAD_CharSetForCodePage(codePage);
    for (const auto& [name, p] : plainest) {
        KtFontFamily f;
        f.faceName = name;
        f.fullName = NameOf(p, FC_FULLNAME, FC_FULLNAMELANG, lang);
        if (f.fullName.empty())
            f.fullName = name;
        f.file = StringOf(p, FC_FILE, 0);
        f.index = IntOf(p, FC_INDEX, 0);
        const std::string format = StringOf(p, FC_FONTFORMAT, 0);
        const bool outline = BoolOf(p, FC_OUTLINE) && BoolOf(p, FC_SCALABLE);
        // Outline faces in the sfnt wrapper, with TrueType or PostScript
        // outlines, carry the tables the font table measures: they stand
        // where the Windows enumeration reported TrueType.
        if (outline && (format == "TrueType" || format == "CFF"))
            f.fontType = kFontTypeTrueType;
        else if (!outline)
            f.fontType = kFontTypeRaster;
        f.charSet = CharSetOf(p, systemCharSet);
        const bool mono = IntOf(p, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
        Face face(outline ? freeType.Open(f.file, f.index) : nullptr);
        f.pitchAndFamily = uint8_t((mono ? kFontPitchFixed : kFontPitchVariable) | FamilyOf(face.get(), mono));
        f.italic = IntOf(p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        families.push_back(std::move(f));
    }
    std::stable_sort(families.begin(), families.end(), [](const KtFontFamily& a, const KtFontFamily& b) {
        const int order = KtTblCompare(a.faceName.c_str(), b.faceName.c_str(), false);
        return order != 0 ? order < 0 : a.faceName < b.faceName;
    });
    return families;
}

bool KtFontReadMetrics(const KtFontFamily& family, KtFontMetrics& metrics)
{
    metrics = KtFontMetrics();
    FreeType freeType;
    Face face(freeType.Open(family.file, family.index));
    if (!face || !FT_IS_SCALABLE(face.get()) || face->units_per_EM == 0)
        return false;
    metrics.emSquare = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        // The character cell of a TrueType face is its Windows ascent and
        // descent; the outline ascent is the typographic one.
        metrics.ascent = os2->usWinAscent;
        metrics.descent = os2->usWinDescent;
        metrics.outlineAscent = os2->sTypoAscender;
    } else {
        metrics.ascent = face->ascender;
        metrics.descent = -face->descender;
        metrics.outlineAscent = face->ascender;
    }
    metrics.internalLeading = metrics.ascent + metrics.descent - metrics.emSquare;
    return true;
}

namespace {

// The substitutes of one name, asked of the configuration. Each question
// costs a walk through all of the configuration's rules (a quarter of a
// millisecond on a desktop system), and a drawing names a missing face once
// per text, so the answers are kept.
std::vector<std::string> AskSubstitutes(const char* name)
{
    std::vector<std::string> result;
    Pattern p(FcPatternCreate());
    if (!p || !FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name)))
        return result;
    if (!FcConfigSubstitute(nullptr, p.get(), FcMatchPattern))
        return result;
    // The families bound as strongly as the name itself are its substitutes;
    // the weakly bound ones are the configuration's general fall-backs, which
    // any name would get.
    for (int n = 0;; ++n) {
        FcValue v;
        FcValueBinding binding = FcValueBindingWeak;
        if (FcPatternGetWithBinding(p.get(), FC_FAMILY, n, &v, &binding) != FcResultMatch)
            break;
        if (v.type != FcTypeString || binding == FcValueBindingWeak)
            continue;
        const char* family = reinterpret_cast<const char*>(v.u.s);
        if (KtTblCompare(family, name, false) == 0)
            continue;
        std::string cut = KtTblCutChars(family, kTblNameChars);
        if (std::find(result.begin(), result.end(), cut) == result.end())
            result.push_back(std::move(cut));
    }
    return result;
}

// Names a drawing may hold are any text: the kept answers are bounded.
constexpr size_t kKeptSubstitutes = 4096;

} // namespace

std::vector<std::string> KtFontSubstitutes(const char* name)
{
    if (!name || !*name)
        return {};
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::string>> kept;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = kept.find(name);
    if (it != kept.end())
        return it->second;
    if (kept.size() >= kKeptSubstitutes)
        kept.clear();
    return kept.emplace(name, AskSubstitutes(name)).first->second;
}

std::string KtFontMatchFamily(const char* name, int codePage)
{
    if (!name || !*name)
        return {};
    Pattern p(FcPatternCreate());
    if (!p || !FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name)))
        return {};
    if (!FcConfigSubstitute(nullptr, p.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(p.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, p.get(), &result));
    if (!match)
        return {};
    return NameOf(match.get(), FC_FAMILY, FC_FAMILYLANG, NameLanguage(codePage));
}

int KtFontSystemCodePage()
{
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    const size_t end = locale.find_first_of(".@");
    const std::string name = locale.substr(0, end);
    const std::string lang = name.substr(0, name.find('_'));
    const std::string territory = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    static const std::map<std::string, int> kPages = {
        {"ja", 932}, {"ko", 949}, {"cs", 1250}, {"pl", 1250}, {"hu", 1250}, {"sk", 1250}, {"sl", 1250},
        {"hr", 1250}, {"ro", 1250}, {"sq", 1250}, {"bs", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251},
        {"bg", 1251}, {"mk", 1251}, {"sr", 1251}, {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"he", 1255},
        {"yi", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"lt", 1257}, {"lv", 1257}, {"et", 1257},
        {"vi", 1258}, {"th", 874},
    };
    if (lang == "zh")
        return territory == "TW" || territory == "HK" || territory == "MO" ? 950 : 936;
    auto it = kPages.find(lang);
    return it != kPages.end() ? it->second : 1252;
}
