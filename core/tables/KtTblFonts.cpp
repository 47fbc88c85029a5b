/*
 * Fills the font table with one row per usable outline family at start-up, and afterwards turns
 * face names, old vector font names and numbers into rows of that table. Start-up runs from the
 * family enumeration through KtTblInitFontRows, which hands the families one by one to
 * CAD_TblAddFontProc with a shared scan state and then settles the default row. That default is
 * kept in the active tables' meta data, not in the table being filled, so the tables must be
 * active before the scan starts. Lookups by name try the name itself first and then the font
 * configuration's substitutes; some callers go on to the default row, others report failure. The
 * map from font files to faces is empty until start-up has filled it.
 */
#include "core/tables/KtTblFonts.h"

#include <cstring>
#include <new>

#include "core/stream/KtLoad.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboArt.h"
#include "core/tables/KtTblDrawItem.h"
#include "core/tables/KtTblFontSource.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtSysColors.h"
#include "geometry/records/KtGeFontRecord.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The order of the entries matters: MapVectorFonts takes a number as an index here, so moving an
// entry changes what existing numbers mean. Number 13, for instance, gives the face Simplex, the
// factor 0.612302 and the flag 1.
const KtVectorFont kVectorFonts[kVectorFontCount] = {
    {"CAD Block", "RomanS", "Block", 0.912224, 0},
    {"CAD Century", "RomanT", "Century", 0.942755, 0},
    {"CAD Century Bold Italic", "ItalicT", "Century-Bold", 0.72389, 0},
    {"CAD Century Bold", "RomanT", "Century-Bold-Italic", 0.703088, 0},
    {"CAD Century Italic", "ItalicT", "Century-Italic", 0.856397, 0},
    {"CAD Complex", "RomanT", "Complex", 1.211639, 0},
    {"CAD Cursive", "ScriptS", "Cursive", 0.341273, 0},
    {"CAD Cursive Bold", "ScriptC", "Cursive-Bold", 0.359918, 0},
    {"CAD Gothic Bold", "GothicE", "Gothic-Bold", 0.649763, 0},
    {"CAD Greek Math", "GreekC", "Greek-Math", 0.734201, 0},
    {"CAD Helvetica", "Swis721 BdCnOul BT", ".Helvetic", 0.810639, 0},
    {"CAD Italic", "Italic", "Italic", 1.462963, 0},
    {"CAD Santura", "Simplex", "Santura", 0.562762, 0},
    {"CAD Santura Bold", "Simplex", "Santura-Bold", 0.612302, 1},
    {"CAD Simplex", "Simplex", "Simplex", 1.0, 0},
    {"CAD Slant", "Simplex", "Slant", 0.676155, 2},
    {"CAD Special", "Arial", "Special", 1.0, 0},
    {"CAD Standard", "Txt", "Standard", 0.891925, 0},
    {"CAD Times Roman", "Arial", "Times-Roman", 1.0, 0},
};

// A face not in FontWidthFactors.
constexpr double kDefaultWidthFactor = 0.6;

struct FontFileFace {
    const char* file;
    const char* face;
};

// Several files may share one face, as SWISSB and SWISSI both lead to "Swis721 BT", so a file
// cannot be found back from its face. The keys go into a map that compares bytes, so their case
// counts.
const FontFileFace kFontFileFaces[] = {
    {"SWISS", "Swis721 BT"}, {"SWISSI", "Swis721 BT"}, {"SWISSB", "Swis721 BT"}, {"SWISSBI", "Swis721 BT"},
    {"SWISSBO", "Swis721 BdOul BT"}, {"SWISSCBO", "Swis721 BdCnOul BT"},
    {"SWISSC", "Swis721 Cn BT"}, {"SWISSCI", "Swis721 Cn BT"}, {"SWISSCB", "Swis721 Cn BT"},
    {"SWISSCBI", "Swis721 Cn BT"}, {"SWISSL", "Swis721 Lt BT"}, {"SWISSLI", "Swis721 Lt BT"},
    {"SWISSCL", "Swis721 LtCn BT"}, {"SWISSCLI", "Swis721 LtCn BT"}, {"SWISSEL", "Swis721 LtEx BT"},
    {"SWISSE", "Swis721 Ex BT"}, {"SWISSEB", "Swis721 Ex BT"}, {"SWISSEK", "Swis721 BlkEx BT"},
    {"SWISSK", "Swis721 Blk BT"}, {"SWISSKI", "Swis721 Blk BT"}, {"SWISSKO", "Swis721 BlkOul BT"},
    {"SWISSCK", "Swis721 BlkCn BT"}, {"SWISSCKI", "Swis721 BlkCn BT"},
    {"MONOS", "Monospac821 BT"}, {"MONOSI", "Monospac821 BT"}, {"MONOSB", "Monospac821 BT"},
    {"MONOSBI", "Monospac821 BT"}, {"DUTCH", "Dutch801 Rm BT"}, {"DUTCHI", "Dutch801 Rm BT"},
    {"DUTCHB", "Dutch801 Rm BT"}, {"DUTCHBI", "Dutch801 Rm BT"}, {"DUTCHEB", "Dutch801 XBd BT"},
    {"STYLU", "Stylus BT"}, {"BGOTHL", "BankGothic Lt BT"}, {"BGOTHM", "BankGothic Md BT"},
    {"COMSC", "CommercialScript BT"}, {"VINET", "Vineta BT"}, {"COMPI", "CommercialPi BT"},
    {"UMATH", "UniversalMath1 BT"},
    {"cityb", "CityBlueprint"}, {"complex", "Complex"}, {"counb", "CountryBlueprint"}, {"eurro", "EuroRoman"},
    // The face of "eurr" ends in a tab, as exchanged drawings have it.
    {"eurr", "EuroRoman\t"}, {"gdt", "GDT"}, {"gothice", "GothicE"}, {"gothicg", "GothicG"},
    {"gothici", "GothicI"}, {"greekc", "GreekC"}, {"greeks", "GreekS"}, {"isocp", "ISOCP"},
    {"isocp2", "ISOCP2"}, {"isocp3", "ISOCP3"}, {"isoct", "ISOCT"}, {"isoct2", "ISOCT2"}, {"isoct3", "ISOCT3"},
    {"italic", "Italic"}, {"italicc", "ItalicC"}, {"italict", "ItalicT"}, {"monotxt", "Monotxt"},
    {"mtproxy1", "Proxy 1"}, {"mtproxy2", "Proxy 2"}, {"mtproxy3", "Proxy 3"}, {"mtproxy4", "Proxy 4"},
    {"mtproxy5", "Proxy 5"}, {"mtproxy6", "Proxy 6"}, {"mtproxy7", "Proxy 7"}, {"mtproxy8", "Proxy 8"},
    {"mtproxy9", "Proxy 9"}, {"panroman", "PanRoman"}, {"romanc", "RomanC"}, {"romand", "RomanD"},
    {"romans", "RomanS"}, {"romant", "RomanT"}, {"romantic", "Romantic"}, {"romab", "Romantic"},
    {"romai", "Romantic"}, {"sanss", "SansSerif"}, {"sanssb", "SansSerif"}, {"sanssbo", "SansSerif"},
    {"sansso", "SansSerif"}, {"scriptc", "ScriptC"}, {"scripts", "ScriptS"}, {"simplex", "Simplex"},
    {"supef", "SuperFrench"}, {"syastro", "Syastro"}, {"symap", "Symap"}, {"symath", "Symath"},
    {"symeteo", "Symeteo"}, {"symusic", "Symusic"}, {"techb", "Technic"}, {"techl", "TechnicBold"},
    {"technic", "TechnicLite"}, {"txt", "Txt"},
};
// Adding or removing a pair means changing this number too, or the build stops.
static_assert(sizeof kFontFileFaces / sizeof kFontFileFaces[0] == 94);

// The Japanese system's Mincho face, "ＭＳ 明朝".
constexpr const char* kMinchoFace = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D";
// The face whose part in the default-font rule the font configuration's
// choice for it takes.
constexpr const char* kArialFace = "Arial";

// Null while no tables are active, which the callers have to check.
KtTableMeta* FontMeta()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetMetaPtr(kTblIdFont) : nullptr;
}

// Row 0 stands in when there is no meta data; -1 is different and means that start-up has not
// chosen a default yet.
int DefaultFont()
{
    const KtTableMeta* meta = FontMeta();
    return meta ? meta->defaultRow : 0;
}

// The row comes back even when there is no meta data to keep it in.
int SetDefault(int row)
{
    if (KtTableMeta* meta = FontMeta())
        meta->defaultRow = row;
    return row;
}

// The factor by which a text in a former vector font is widened or narrowed
// to keep its length in the face that replaces it. Measuring needs the
// vector faces of the program's font file added to the system's fonts; they
// are stroke fonts that no font engine here can add, so the ratio is always
// the map's fixed factor, as it is on Windows when the file cannot be added.
// That also gives an empty text, whose measured ratio would divide by zero,
// a defined factor.
double WidthRatio(const KtVectorFont& entry, const char* /*text*/)
{
    return entry.widthFactor;
}

// When the replacing face is not a row, the default row is returned and flags and widthFactor stay
// as they were.
int MapEntry(KtTbl_FONT& table, const KtVectorFont& entry, const char* text, int& flags, double& widthFactor)
{
    int row = Hv::kidNotInTable;
    if (!table.ParseRow(0, nullptr, entry.face, &row))
        return table.GetDefaultFont();
    // Both values are combined with what the caller passes in, so they must be initialised. A
    // width factor of 2.0 with "CAD Complex" (1.211639) becomes 2.423278.
    flags |= entry.flags;
    widthFactor *= WidthRatio(entry, text);
    return row;
}

// The row of the first substitute of name that is a row.
bool SubstituteRow(KtTbl& table, const char* name, int& row)
{
    // The configuration's order decides: the first substitute that is a row wins, even if later
    // ones are rows too.
    for (const std::string& substitute : KtFontSubstitutes(name)) {
        // The lookup writes to a local, so row changes only on success.
        int found = Hv::kidNotInTable;
        if (table.ParseRow(0, nullptr, substitute.c_str(), &found)) {
            row = found;
            return true;
        }
    }
    return false;
}

} // namespace

// Names are compared without regard to case, so the face "RomanS" finds ROMANS and its 0.85.
const KtFontWidthFactor FontWidthFactors[kFontWidthFactorCount] = {
    {"BIGFONT", 1.0}, {"COMPLEX", 0.9}, {"GDT", 1.74}, {"GOTHICE", 0.78}, {"GOTHICG", 0.75},
    {"GOTHICI", 0.78}, {"GREEKC", 0.97}, {"GREEKS", 0.91}, {"ISOCP", 0.62}, {"ISOCP2", 0.62},
    {"ISOCP3", 0.62}, {"ISOCT", 1.12}, {"ISOCT2", 1.12}, {"ISOCT3", 1.12}, {"ITALIC", 0.91},
    {"ITALICC", 0.91}, {"ITALICT", 0.98}, {"MONOTXT", 0.99}, {"ROMANC", 0.91}, {"ROMAND", 0.86},
    {"ROMANS", 0.85}, {"ROMANT", 0.94}, {"SCRIPTC", 0.67}, {"SCRIPTS", 0.68}, {"SIMPLEX", 0.81},
    {"SYASTRO", 0.99}, {"SYMAP", 1.18}, {"SYMATH", 1.08}, {"SYMETEO", 0.7}, {"SYMUSIC", 0.94},
    {"TXT", 0.93}, {"Courier New", 0.57},
};

// Unlike LoadIndex and MapVectorFonts this does not fall back to the default row: on false, row is
// untouched and the caller decides.
bool KtTblFontRowOf(KtTbl& table, const char* face, int& row)
{
    if (!face || !*face)
        return false;
    int found = Hv::kidNotInTable;
    if (table.ParseRow(0, nullptr, face, &found)) {
        row = found;
        return true;
    }
    return SubstituteRow(table, face, row);
}

bool KtTblSansSerifRow(KtTbl& table, int& row)
{
    const std::string face = KtFontMatchFamily("sans-serif", KtFontSystemCodePage());
    if (face.empty())
        return false;
    int found = Hv::kidNotInTable;
    // Rows are named by the face name cut to kTblNameChars, so the matched name is cut the same
    // way; a longer one would not be found.
    if (!table.ParseName(KtTblCutChars(face.c_str(), kTblNameChars).c_str(), &found))
        return false;
    row = found;
    return true;
}

const KtVectorFont* KtVectorFontMap()
{
    return kVectorFonts;
}

double KtFontWidthFactorOf(const char* face)
{
    if (!face)
        return kDefaultWidthFactor;
    for (const KtFontWidthFactor& f : FontWidthFactors)
        if (KtTblCompare(f.face, face, false) == 0)
            return f.factor;
    return kDefaultWidthFactor;
}

// The map is built on the first call, so it can be used whatever the order in which static objects
// are initialised. Callers get the shared map itself, and changes to it are seen by all of them.
std::map<std::string, std::string>& FontFileFaceMap()
{
    static std::map<std::string, std::string> map;
    return map;
}

// Assignment makes a repeated call harmless: the built-in pairs get their faces back, and other
// keys in the map stay.
void CAD_TblInitFontMap()
{
    std::map<std::string, std::string>& map = FontFileFaceMap();
    for (const FontFileFace& f : kFontFileFaces)
        map[f.file] = f.face;
}

// Code pages without a case, such as 1252, give 0, the same value as kCharSetAnsi. The start-up
// scan treats that value specially when it meets Arial's family.
int CAD_CharSetForCodePage(int codePage)
{
    switch (codePage) {
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 950: return 136;
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    default: return 0;
    }
}

// ---- KtTbl_FONT -----------------------------------------------------------------

bool KtTbl_FONT::GetFontRecord(int row, KtGeFontRecord& record)
{
    // Cleared first, so that nothing of an earlier row remains in a record the caller reuses.
    record = KtGeFontRecord();
    return GetRowData(row, &record, sizeof record) > 0;
}

int KtTbl_FONT::GetDefaultFont()
{
    return DefaultFont();
}

int KtTbl_FONT::SetDefaultFont(int row)
{
    return SetDefault(row);
}

// Row numbers depend on which fonts were installed at start-up, so the stream holds a name. The
// row is set in every case, at worst to the default.
void KtTbl_FONT::LoadIndex(KtLoad& load, int& row)
{
    std::string name;
    load.ReadString(name);
    if (ParseName(name.c_str(), &row))
        return;
    if (SubstituteRow(*this, name.c_str(), row))
        return;
    row = GetDefaultFont();
}

// The vector font map comes last, so an installed face or a configured substitute of the same name
// wins and leaves flags and widthFactor alone. If "CAD Slant" has neither, it gives the Simplex
// row, multiplies the width by 0.676155 and adds flag 2.
int KtTbl_FONT::MapVectorFonts(const char* name, const char* text, int& flags, double& widthFactor)
{
    if (!name || !*name)
        return GetDefaultFont();
    int row = Hv::kidNotInTable;
    if (ParseRow(0, nullptr, name, &row))
        return row;
    if (SubstituteRow(*this, name, row))
        return row;
    for (const KtVectorFont& entry : kVectorFonts)
        if (KtTblCompare(entry.name, name, false) == 0)
            return MapEntry(*this, entry, text, flags, widthFactor);
    return GetDefaultFont();
}

int KtTbl_FONT::MapVectorFonts(int number, const char* text, int& flags, double& widthFactor)
{
    // Numbers below kVectorFontCount are vector fonts, and table rows follow, shifted by that
    // count: kVectorFontCount + 3 is row 3.
    if (number >= kVectorFontCount)
        return number - kVectorFontCount;
    // Must come before the array access below, which has no check of its own.
    if (number < 0)
        return GetDefaultFont();
    return MapEntry(*this, kVectorFonts[number], text, flags, widthFactor);
}

// ---- The start-up rows ------------------------------------------------------------

int CAD_TblAddFontProc(const KtFontFamily& family, KtFontScan& scan)
{
    // The result steers the scan: 0 ends it, 1 goes on to the next family. A family that is merely
    // unsuitable therefore returns 1.
    if (!scan.table)
        return 0;
    if (!(family.fontType & kFontTypeTrueType))
        return 1;
    KtFontFamily outline = family;
    outline.outputPrecision = kFontPrecisionTrueTypeOnly;
    KtFontMetrics m;
    if (!KtFontReadMetrics(outline, m))
        return 1;
    // A face without an outline ascent is measured by its cell's ascent; one
    // without either has nothing to measure heights against.
    const int32_t ascent = m.outlineAscent != 0 ? m.outlineAscent : m.ascent;
    // Also keeps the division for heightRatio away from zero and negative ascents.
    if (ascent <= 0)
        return 1;
    // The em square plus the internal leading is the cell height. With an em of 2048, ascent 1854
    // and descent 434 the leading is 240 and the height 2288; an outline ascent of 1491 then gives
    // a ratio of about 1.53. A leading above half the ascent is left out: ascent 2000 and descent
    // 1200 give 1152, more than 1000, so the height is 2048.
    int32_t height = m.emSquare + m.internalLeading;
    if (m.internalLeading > m.ascent / 2)
        height = m.emSquare;

    KtGeFontRecord record;
    record.heightRatio = double(height) / double(ascent);
    record.widthFactor = KtFontWidthFactorOf(outline.faceName.c_str());
    record.fontType = int32_t(outline.fontType);
    record.emSquare = m.emSquare;
    record.charSet = outline.charSet;
    KtTblCopyText(outline.faceName, record.faceName, sizeof record.faceName);
    KtTblCopyText(outline.fullName, record.fullName, sizeof record.fullName);

    const std::string name = KtTblCutChars(outline.faceName.c_str(), kTblNameChars);
    KtRow* row = nullptr;
    try {
        row = new KtRow(name.c_str(), name.c_str(), &record, sizeof record);
    } catch (const std::bad_alloc&) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsOutOfMemory);
        return 0;
    }
    // The table keeps the row once it is added; a refused row is still ours and is deleted here.
    const int added = scan.table->AddRow(row);
    if (added == Hv::kidNotInTable) {
        delete row;
        return 0;
    }

    const char* face = outline.faceName.c_str();
    // arialFace is the family the configuration chose for Arial, which may have another name. With
    // the ANSI character set it becomes the default at once, replacing an earlier choice;
    // otherwise its row is only set aside for the end of the scan.
    if (!scan.arialFace.empty() && CAD_StrCompare(face, kStrCmpEq, scan.arialFace.c_str())) {
        if (scan.systemCharSet == kCharSetAnsi)
            SetDefault(added);
        else
            scan.arialRow = added;
    }
    // Replaces whatever default was chosen so far, whichever character set the system has.
    if (CAD_StrCompare(face, kStrCmpEq, kMinchoFace))
        SetDefault(added);
    // Drops the pitch bits: 0x22, a variable pitch Swiss face, becomes 0x20.
    const uint8_t familyBits = outline.pitchAndFamily & 0xF0;
    // The test for -1 lets only the first suitable family in here; later ones find a default
    // already set.
    if (DefaultFont() == -1 && outline.charSet == scan.systemCharSet && !outline.italic && !outline.underline &&
        !outline.strikeOut && (familyBits == kFontFamilySwiss || familyBits == kFontFamilyModern))
        SetDefault(added);
    return 1;
}

int CAD_TblInitFonts(KtTbl* table)
{
    return CAD_TblInitFonts(table, KtFontSystemCodePage());
}

int CAD_TblInitFonts(KtTbl* table, int codePage)
{
    if (!table)
        return 0;
    // Both calls need the same code page, since it selects the language of the family names. With
    // different ones Arial's family could come back under a name that no enumerated family has.
    return KtTblInitFontRows(table, KtFontEnumFamilies(codePage), CAD_CharSetForCodePage(codePage),
        KtFontMatchFamily(kArialFace, codePage));
}

int KtTblInitFontRows(KtTbl* table, const std::vector<KtFontFamily>& families, int systemCharSet,
    const std::string& arialFace)
{
    if (!table)
        return 0;
    // Has to precede the scan, which reads -1 as "no default yet".
    SetDefault(-1);
    KtFontScan scan;
    scan.table = table;
    scan.systemCharSet = systemCharSet;
    scan.arialFace = arialFace;
    // A scan that ends early keeps the rows added so far, and the default is still settled from
    // them.
    for (const KtFontFamily& family : families)
        if (!CAD_TblAddFontProc(family, scan))
            break;
    // Still -1 when no family met any of the scan's rules. arialRow can be set only if the
    // system's character set is not ANSI.
    if (DefaultFont() == -1) {
        // Without Arial's family the second row is the default; a table of
        // one row has no second row, and a default outside the table would
        // report a missing row wherever text is drawn.
        const int count = table->GetCount();
        const int second = count == 1 ? table->GetBase() : table->GetBase() + 1;
        SetDefault(scan.arialRow != Hv::kidNotInTable ? scan.arialRow : second);
    }
    CAD_TblInitFontMap();
    return 1;
}

int KtTbl_FONT::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    // Bit 4 of the face's type bits marks a TrueType face.
    constexpr int32_t kTrueTypeFace = 4;
    KtGeFontRecord record;
    if (!GetFontRecord(row, record) || !(record.fontType & kTrueTypeFace))
        return 0;
    // Selection takes precedence over the mode: a selected item gets the highlight colour even
    // when bit 4 of mode is set.
    int key = kSysColorMenu;
    if (item && (item->state & kDrawItemSelected))
        key = kSysColorHighlight;
    else if (mode & 4)
        key = kSysColorWindow;
    return KtTblPaintComboArt(target, kComboArtTrueType, cell.left, cell.top, KtGetSysColor(key)) ? 1 : 0;
}
