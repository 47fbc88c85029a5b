/*
 * Translates names and properties between a drawing and AutoCAD files: unique names of limited
 * length, the layer, line type and colour of an entity, marker blocks, fonts and field tags. Two
 * pieces of state are shared by the whole process. The layer map has to be created and filled
 * before entity properties are asked for with useMap, and lasts until it is destroyed or created
 * anew; the code page has to be set before fonts are resolved. Table lookups go through the active
 * KtTables, and most functions that take a drawing fall back to the active one when given null.
 */
#include "core/exchange/KtAcadNames.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtProperty.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

constexpr int kLineTypeFirst = kKt2IdsAcadLineTypeContinuous; // 20730, styles 0-8
// Must match the number of rows in DwgExportBuiltInLinetypes, and their string ids must run on
// from kLineTypeFirst without a gap.
constexpr int kBuiltInStyles = 9;
constexpr int kMarkerFirst = kKt2IdsAcadMarkerCross;          // 20743 + type
constexpr int kMarkerTypes = 23;
constexpr int kMarkerWithoutName = 16;
constexpr int kFieldTagRow = 4;
constexpr std::size_t kFieldTagBytes = 255;
constexpr std::size_t kFieldNameChars = 31;

// Null when no table set is active, so callers test the result; a dynamic_cast of null stays null,
// which lets them cast first and test once.
KtTbl* TableOf(KtTblDrawing* dwg, int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, dwg) : nullptr;
}

KtTblDrawing* DrawingOr(KtTblDrawing* dwg)
{
    return dwg ? dwg : KtTblDrawing::Active();
}

std::unique_ptr<std::unordered_map<std::string, std::string>>& LayerMap()
{
    // A null pointer means that no export map exists, which is different from a map without
    // entries: adding fails in the first case and works in the second.
    static std::unique_ptr<std::unordered_map<std::string, std::string>> map;
    return map;
}

int g_codePage = 0;

bool EndsWith(const std::string& text, const char* end)
{
    const std::string e(end);
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

} // namespace

// ---- Name map ---------------------------------------------------------------------

std::string KtNameMap::Find(const std::string& name) const
{
    // An unmapped name comes back unchanged, so a caller that must tell the two cases apart needs
    // Lookup.
    const auto it = m_map.find(name);
    return it == m_map.end() ? name : it->second;
}

bool KtNameMap::HasValue(const std::string& name) const
{
    return m_values.count(name) != 0;
}

bool KtNameMap::Lookup(const std::string& name, std::string& value) const
{
    const auto it = m_map.find(name);
    if (it == m_map.end())
        return false;
    value = it->second;
    return true;
}

void KtNameMap::SetAt(const std::string& name, const std::string& value)
{
    const auto it = m_map.find(name);
    if (it != m_map.end()) {
        // The old value leaves m_values before it is overwritten, or HasValue would go on
        // reporting it as taken. Erasing through the iterator removes one entry and relies on each
        // value in m_map also being in m_values.
        m_values.erase(m_values.find(it->second));
        it->second = value;
    } else {
        m_map.emplace(name, value);
    }
    m_values.insert(value);
}

void KtNameMap::RemoveAll()
{
    m_map.clear();
    m_values.clear();
}

// A name mapped before gets the same answer again, whatever length is passed now. The length
// counts the terminating null, so a result has at most length - 1 characters for ordinary lengths.
std::string KtNameMap::Map(const std::string& name, int length)
{
    std::string value;
    if (Lookup(name, value))
        return value;
    std::string candidate = MakeName(name, length);
    if (!candidate.empty() && !HasValue(candidate)) {
        SetAt(name, candidate);
        return candidate;
    }
    // Numbers are tried until a value is free. With length 8, "LONGNAME1" is first cut to
    // "NGNAME1"; if that is taken, 7 + 2 + 1 exceeds 8, so the last five characters stay and
    // "NAME1_1" results. An empty candidate also lands here and becomes "_1".
    for (unsigned n = 1;; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%u", n);
        const int suffixChars = int(std::char_traits<char>::length(suffix));
        const int chars = int(PfTextCodec::CodePointCount(candidate));
        if (chars + suffixChars + 1 > length)
            candidate = CAD_AcadLastChars(candidate, length - suffixChars - 1);
        value = candidate + suffix;
        if (!HasValue(value))
            break;
    }
    SetAt(name, value);
    return value;
}

void KtNameMap::Map(const char* name, char* out, int length)
{
    const std::string value = Map(std::string(name ? name : ""), length);
    if (out && length > 0)
        CAD_StrCopy(out, value.c_str(), std::size_t(length));
}

std::string KtNameMap_ACADtoPenmark::MakeName(const std::string& name, int length)
{
    // Keeps the end of the name, not its start, and leaves one place for the terminating null.
    return CAD_AcadLastChars(name, length - 1);
}

std::string CAD_AcadLastChars(const std::string& text, int n)
{
    if (n <= 0)
        return {};
    const std::size_t count = PfTextCodec::CodePointCount(text);
    if (count <= std::size_t(n))
        return text;
    // Counts in code points, so that a multibyte character is not split: for 9 characters and n =
    // 7 the cut falls after the second character, whatever its size in bytes.
    return text.substr(PfTextCodec::CharsToBytes(text, count - std::size_t(n)));
}

std::string CAD_AcadRemoveControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Works on single bytes, yet leaves UTF-8 intact, since the bytes of a multibyte character are
    // 0x80 or above. The cast matters where char is signed: without it those bytes would be
    // negative and be dropped. Tabs and line breaks go too.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return out;
}

// ---- Export layer map ---------------------------------------------------------------

void CAD_AcadLayerMapCreate()
{
    auto map = std::make_unique<std::unordered_map<std::string, std::string>>();
    map->reserve(10);
    // Replaces a map that is still there, so entries of an earlier export don't carry over.
    LayerMap() = std::move(map);
}

void CAD_AcadLayerMapDestroy()
{
    LayerMap().reset();
}

bool CAD_AcadLayerMapExists()
{
    return LayerMap() != nullptr;
}

int CAD_AcadLayerMapLookup(const std::string& name, std::string& out)
{
    // Cleared before the search, so a miss leaves an empty string. CAD_AcadPropertyValues ignores
    // the return value and relies on this. For the same reason name and out must not be the same
    // string.
    out.clear();
    const auto& map = LayerMap();
    if (!map)
        return 0;
    const auto it = map->find(name);
    if (it == map->end())
        return 0;
    out = it->second;
    return 1;
}

int CAD_AcadLayerMapLookup(const char* name, char* out, std::size_t size)
{
    if (out && size > 0)
        out[0] = '\0';
    std::string value;
    if (!name || !CAD_AcadLayerMapLookup(std::string(name), value))
        return 0;
    if (out && size > 0)
        CAD_StrCopy(out, value.c_str(), size);
    return 1;
}

int CAD_AcadLayerMapAdd(const std::string& name, const std::string& value, int replace)
{
    auto& map = LayerMap();
    if (!map)
        return 0;
    const auto it = map->find(name);
    if (it != map->end()) {
        // Without replace the first entry wins, and 0 tells the caller that nothing changed; 0
        // also stands for no map at all.
        if (!replace)
            return 0;
        it->second = value;
        return 1;
    }
    map->emplace(name, value);
    return 1;
}

// ---- Entity properties ----------------------------------------------------------------

std::string CAD_AcadLineTypeName(int style)
{
    return style >= 0 && style < kBuiltInStyles ? KtCoreText(unsigned(kLineTypeFirst + style)) : std::string();
}

bool CAD_AcadPropertyValues(KtTblDrawing* dwg, const KtProperty& given, bool useMap, KtAcadEntityProperties& out)
{
    dwg = DrawingOr(dwg);
    // Resets the result first, so nothing from a previous entity shows through where a branch
    // below sets no value.
    out = KtAcadEntityProperties();
    KtProperty property = given;
    if (property.Layer() == Hv::kidNotInTable) {
        if (dwg)
            property.SetLayer(dwg->CurrentLayer());
        out.layer.assign(1, '0');
    } else {
        const auto* layers = dynamic_cast<KtTblSort*>(TableOf(dwg, kTblIdLayer));
        const std::string* name = layers ? layers->HandleName(property.Layer()) : nullptr;
        const std::string layer = name ? *name : std::string();
        // With the map, a layer that is no key leaves the name empty, which
        // DwgExportEntityProperties turns into "0". Without it the drawing's own name is used,
        // less its control characters.
        if (useMap)
            CAD_AcadLayerMapLookup(layer, out.layer);
        else
            out.layer = CAD_AcadRemoveControls(layer);
    }

    // These defaults stand when there is no pen table: the line type becomes BYLAYER and the
    // colour is that of index -1. The function then returns false, but out is filled all the same.
    int colour = -1, width = 0, style = -1;
    auto* pens = dynamic_cast<KtTbl_PEN*>(TableOf(dwg, kTblIdPen));
    const bool pen = pens && pens->GetActuals(property.Pen(), &colour, &width, &style);
    out.aci = CAD_DwgColorToAcadIndex(dwg, colour);
    if (style == -1)
        out.lineType = "BYLAYER";
    else if (style == -2)
        out.lineType = "BYBLOCK";
    else if (style >= 0 && style < kBuiltInStyles)
        out.lineType = CAD_AcadLineTypeName(style);
    else if (KtTbl* styles = TableOf(dwg, kTblIdStyle))
        out.lineType = styles->GetRowName(style);
    return pen;
}

bool CAD_AcadEntityProperties(KtTblDrawing* dwg, const KtDbEntity* entity, bool useMap, KtAcadEntityProperties& out)
{
    if (!entity) {
        out = KtAcadEntityProperties();
        return false;
    }
    return CAD_AcadPropertyValues(dwg, entity->Property(), useMap, out);
}

void CAD_AcadEntityProperties(KtTblDrawing* dwg, const KtDbEntity* entity, int useMap, char* layerOut,
    std::size_t layerSize, int* aciOut, char* lineTypeOut, std::size_t lineTypeSize)
{
    // A null entity still fills the buffers, with the default values. Each output may be null and
    // is then skipped.
    KtAcadEntityProperties values;
    CAD_AcadEntityProperties(dwg, entity, useMap != 0, values);
    if (layerOut && layerSize > 0)
        CAD_StrCopy(layerOut, values.layer.c_str(), layerSize);
    if (aciOut)
        *aciOut = values.aci;
    if (lineTypeOut && lineTypeSize > 0)
        CAD_StrCopy(lineTypeOut, values.lineType.c_str(), lineTypeSize);
}

// ---- Markers, layers, fonts ---------------------------------------------------------

bool CAD_AcadMarkerBlockName(int type, char* out, std::size_t size)
{
    // Type 16 lies within the range but has no block name. On false the buffer is left untouched.
    if (type < 0 || type >= kMarkerTypes || type == kMarkerWithoutName || !out || size == 0)
        return false;
    const std::string name = KtCoreText(unsigned(kMarkerFirst + type));
    if (name.empty())
        return false;
    CAD_StrCopy(out, name.c_str(), size);
    return true;
}

int CAD_AcadLayerCount(KtTblDrawing* dwg, int* countOut, int* firstOut)
{
    KtTbl* layers = TableOf(DrawingOr(dwg), kTblIdLayer);
    int first = 0;
    unsigned range = 0;
    int count = 0;
    bool hasZero = false;
    if (layers) {
        layers->GetRange(&first, &range);
        count = layers->GetCount();
        // Rows start at the table's base, which need not be 0, so the end is first + count. The
        // search stops at the first layer named "0".
        for (int row = first; row < first + count && !hasZero; ++row)
            hasZero = CAD_StrCompare(layers->GetRowName(row).c_str(), kStrCmpEq, "0");
    }
    if (countOut)
        *countOut = count;
    if (firstOut)
        *firstOut = first;
    // Three layers with none named "0" give 4, while countOut still receives 3. Without a layer
    // table the result is 1. DwgExportLayers skips the surplus pass.
    return hasZero ? count : count + 1;
}

std::string CAD_AcadStyleBaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, then at the first underscore: "fonts/DUTCHB_1.TTF" gives "DUTCHB".
    // Where the character is absent, find returns npos and the whole name stays.
    name = name.substr(0, name.find('.'));
    return name.substr(0, name.find('_'));
}

int CAD_AcadFontFlags(const std::string& path)
{
    const std::string name = CAD_AcadStyleBaseName(path);
    static const char* const kPrefixes[] = {"SWISS", "MONOS", "SANSS", "ROMANTIC", "DUTCH"};
    bool known = false;
    for (const char* prefix : kPrefixes)
        known = known || name.rfind(prefix, 0) == 0;
    // The name must both start with one of the prefixes, in capitals, and be a key of the font
    // face map; otherwise its ending is not looked at.
    if (!known || FontFileFaceMap().count(name) == 0)
        return 0;
    // Tested before "I", because a name ending in "BI" also ends in "I" and would give 2.
    if (EndsWith(name, "BI"))
        return 3;
    if (EndsWith(name, "I"))
        return 2;
    if (EndsWith(name, "B") || EndsWith(name, "BO"))
        return 1;
    return 0;
}

void CAD_AcadSetCodePage(int codePage)
{
    g_codePage = codePage;
}

bool CAD_AcadAsianCodePage()
{
    // False until a code page has been set, as g_codePage starts at 0.
    return g_codePage == 874 || g_codePage == 932 || g_codePage == 936 || g_codePage == 949 || g_codePage == 950;
}

int CAD_AcadFontToIndex(KtTblDrawing* dwg, const std::string& fontName)
{
    auto* fonts = dynamic_cast<KtTbl_FONT*>(TableOf(DrawingOr(dwg), kTblIdFont));
    if (!fonts)
        return 0;
    const int deflt = fonts->GetDefaultFont();
    std::string name = fontName;
    // A font file name is replaced by its face name first, so the checks below see the face.
    const auto face = FontFileFaceMap().find(name);
    if (face != FontFileFaceMap().end())
        name = face->second;
    unsigned flags = kParseDefault;
    if (CAD_AcadAsianCodePage() && (CAD_StrCompare(name.c_str(), kStrCmpEq, "bigfont") ||
                                       CAD_StrCompare(name.c_str(), kStrCmpEq, "extfont"))) {
        static const char kMincho932[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
        // The literal holds code page 932 bytes, so it is converted to UTF-8 before the font table
        // parses it.
        name = PfTextCodec::CodePageToUtf8(932, kMincho932);
        flags = 0;
    }
    int row = Hv::kidNotInTable;
    if (fonts->ParseRow(flags, nullptr, name.c_str(), &row) && row != Hv::kidNotInTable)
        return row;
    // Reached when the name does not parse to a row. A missing font table returned 0 earlier
    // instead.
    return deflt;
}

// ---- Field tags --------------------------------------------------------------------

namespace {

void SkipBlanks(const std::string& text, std::size_t& at)
{
    // May stop at text.size(), so callers check the position before they read there.
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
}

// The name of a tag "%keyword(name)", false when it is none.
bool TagName(KtTblDrawing* dwg, const std::string& tag, std::string& name)
{
    // Accepts one tag with blanks between its parts and around the name: for a keyword kw that
    // resolves to the right row, " %kw ( Part No ) " gives "Part No". The name is written on
    // success alone.
    std::size_t at = 0;
    SkipBlanks(tag, at);
    if (at >= tag.size() || tag[at] != '%')
        return false;
    ++at;
    SkipBlanks(tag, at);
    const std::size_t start = at;
    while (at < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[at])) || tag[at] == '_'))
        ++at;
    const std::string keyword = tag.substr(start, at - start);
    KtTbl* operators = TableOf(dwg, kTblIdDBStringOperators);
    // The keyword is resolved by the string operator table, not compared with a fixed text; what
    // counts is that it parses to row kFieldTagRow.
    int row = Hv::kidNotInTable;
    if (keyword.empty() || !operators || !operators->ParseRow(0, nullptr, keyword.c_str(), &row) ||
        row != kFieldTagRow)
        return false;
    SkipBlanks(tag, at);
    if (at >= tag.size() || tag[at] != '(')
        return false;
    // The first ")" ends the name, so a name cannot contain one.
    const std::size_t close = tag.find(')', at + 1);
    if (close == std::string::npos)
        return false;
    std::string inner = tag.substr(at + 1, close - at - 1);
    while (!inner.empty() && (inner.back() == ' ' || inner.back() == '\t'))
        inner.pop_back();
    std::size_t lead = 0;
    SkipBlanks(inner, lead);
    inner.erase(0, lead);
    // Measured after trimming, in characters and not bytes: 31 pass, 32 fail.
    if (inner.empty() || PfTextCodec::CodePointCount(inner) > kFieldNameChars)
        return false;
    at = close + 1;
    SkipBlanks(tag, at);
    // Only blanks may follow the bracket; "%kw(a)b" is no tag.
    if (at != tag.size())
        return false;
    name = inner;
    return true;
}

} // namespace

bool CAD_AcadTextHasFieldTag(KtTblDrawing* dwg, const std::string& text, const char* name)
{
    std::string tag;
    bool found = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A "<" right after a backslash is escaped and opens no tag.
        if (text[at] != '<' || (at > 0 && text[at - 1] == '\\'))
            continue;
        std::size_t end = text.find('>', at + 1);
        // An unclosed tag runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        // Each tag overwrites the one before, so the last in the text decides: in "<a> <b>" only
        // "b" is examined. A tag whose ")" lies beyond the 255 bytes fails in TagName.
        tag = std::string(PfTextCodec::CutToBytes(std::string_view(text).substr(at + 1, end - at - 1), kFieldTagBytes));
        found = true;
        at = end;
    }
    std::string tagName;
    if (!found || !TagName(DrawingOr(dwg), tag, tagName))
        return false;
    // A null or empty name accepts any field, which is how DwgExportIsFieldReference asks.
    if (name && *name)
        return CAD_StrCompare(tagName.c_str(), kStrCmpEq, name);
    return true;
}
