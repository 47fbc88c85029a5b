/*
 * Fills the application's tool defaults from texts stored under (section, key) pairs, and stores
 * single texts back by key number. Loading walks a list of fields, finds each one's pair by its
 * number, asks the lookup for the text and converts it by the field's kind into the member the
 * field points at. The lookup is a plain function, so the conversion does not depend on a
 * database; one over the catalogue is supplied here. A number passes a character check before the
 * core's parser sees it, and a member is written only after its text has been accepted.
 */
#include "planner/app/LvProjectDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string_view>

#include "core/landscape/LvApp.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "planner/app/LvIrrigationLayout.h"
#include "util/db/HvDbObject.h"

namespace {

// A row's position is its key number: { "Mulch", "Depth" } is the 41st row and so key 40. A row
// put in the middle would shift the numbers used in ReadFields and LvDefaultKeyNumber, so new keys
// belong at the end.
constexpr LvDefaultKey kKeys[] = {
    { "Text", "Font" }, { "Text", "Height" }, { "Text", "Angle" }, { "Text", "Align" }, { "Text", "Formula" },
    { "Text", "Border" }, { "Sheet", "Size" }, { "Drawing", "Scale" }, { "Wall", "Width" },
    { "Roof", "BaseColor" }, { "Roof", "Overhang" }, { "Roof", "Angle" }, { "GreenRoof", "BaseColor" },
    { "GreenRoof", "Overhang" }, { "GreenRoof", "Angle" }, { "Grass", "Type" }, { "Grass", "Hatch" },
    { "Grass", "HatchScale" }, { "Grass", "Pattern" }, { "Paver", "Type" }, { "Paver", "Draw" },
    { "Paver", "Hatch" }, { "Paver", "HatchScale" }, { "Paver", "Pattern" }, { "Paver", "PathWidth" },
    { "Paver", "EnableEdge" }, { "Paver", "EdgeType" }, { "Paver", "EdgeWidth" }, { "Paver", "EnableSoldier" },
    { "Paver", "SoldierDistance" }, { "Paver", "FlareStart" }, { "Paver", "FlareWidth" },
    { "WeedBarrier", "Type" }, { "WeedBarrier", "Hatch" }, { "WeedBarrier", "HatchScale" },
    { "WeedBarrier", "Pattern" }, { "Mulch", "Type" }, { "Mulch", "Hatch" }, { "Mulch", "HatchScale" },
    { "Mulch", "Pattern" }, { "Mulch", "Depth" }, { "Edging", "Type" }, { "Edging", "Draw" },
    { "Edging", "Width" }, { "RetainingWall", "Type" }, { "RetainingWall", "Draw" },
    { "RetainingWall", "Width" }, { "RetainingWall", "StartHeight" }, { "RetainingWall", "EndHeight" },
    // "Solider" is the stored spelling every planner on the database reads.
    { "RetainingWall", "EnableFill" }, { "RetainingWall", "SoliderDistance" }, { "IrrigationPipe", "Type" },
    { "IrrigationPipe", "Draw" }, { "ElectricalWire", "Type" }, { "ElectricalWire", "Draw" },
    { "LightStrings", "Type" }, { "LightStrings", "Draw" }, { "Linkable", "Type" }, { "Linkable", "Draw" },
    { "DrainagePipe", "Type" }, { "DrainagePipe", "Draw" }, { "DrainagePipe", "Width" },
    { "Paver", "SoldierSides" }, { "Paver", "EdgingInside" }, { "BaseMaterial", "Type" },
    { "BaseMaterial", "Hatch" }, { "BaseMaterial", "HatchScale" }, { "BaseMaterial", "Pattern" },
    { "BaseMaterial", "Depth" }, { "Legend", "Order" }, { "IrrigationLayout", "Head" },
    { "IrrigationLayout", "Radius" }, { "IrrigationLayout", "Overlap" },
};
// Catches a row added or dropped, but not two rows that changed places.
static_assert(std::size(kKeys) == 73);

// The value types of the stored numbers.
constexpr uint32_t kTypeInteger = 0x00000101;
constexpr uint32_t kTypeBoolean = 0x00080101;
// Lengths that must be above this to be taken.
constexpr double kSmallestLength = 1e-6;
// A stored number longer than this is no number this program wrote.
constexpr size_t kLongestNumber = 64;

// The kinds differ in what they do with a number out of range: PositiveLength and Integer refuse
// it, Overlap pulls it to the nearest limit, and Boolean only asks whether it is zero.
enum class Kind { Text, Number, PositiveLength, Boolean, Integer, Overlap };

// Ties a key number to the member that receives its value. Only the member pointer that fits the
// kind is set, and ReadField follows it without a check, so kind and pointer must agree.
struct Field {
    int number;
    Kind kind;
    uint32_t type = 0;
    std::string LvApp::*text = nullptr;
    double LvApp::*value = nullptr;
    bool LvApp::*flag = nullptr;
    int32_t LvApp::*integer = nullptr;
};

// These helpers keep kind and member pointer in step; the two kinds without a helper are written
// out in the list.
Field Text(int n, std::string LvApp::*m) { return { n, Kind::Text, 0, m, nullptr, nullptr, nullptr }; }
Field Number(int n, uint32_t type, double LvApp::*m) { return { n, Kind::Number, type, nullptr, m, nullptr, nullptr }; }
Field Positive(int n, double LvApp::*m) { return { n, Kind::PositiveLength, kTypeLength, nullptr, m, nullptr, nullptr }; }
Field Boolean(int n, bool LvApp::*m) { return { n, Kind::Boolean, kTypeBoolean, nullptr, nullptr, m, nullptr }; }

// The keys the application reads, in the order it reads them.
const Field* ReadFields(size_t& count)
{
    // Each entry finds its pair through its own number, so the list need not run in number order:
    // 62 and 63 stand between 28 and 29.
    static const Field fields[] = {
        Text(0, &LvApp::m_TextFont),
        Positive(1, &LvApp::m_TextHeight),
        Number(2, kTypeAngle, &LvApp::m_TextAngle),
        { 3, Kind::Integer, kTypeInteger, nullptr, nullptr, nullptr, &LvApp::m_TextAlign },
        Boolean(5, &LvApp::m_TextBorder),
        Text(6, &LvApp::m_SheetSize),
        Text(7, &LvApp::m_DrawingScale),
        Positive(8, &LvApp::m_WallWidth),
        Text(15, &LvApp::m_GrassType),
        Text(16, &LvApp::m_GrassHatch),
        Number(17, kTypeNumber, &LvApp::m_GrassHatchScale),
        Text(19, &LvApp::m_PaverType),
        Text(21, &LvApp::m_PaverHatch),
        Number(22, kTypeNumber, &LvApp::m_PaverHatchScale),
        Positive(24, &LvApp::m_PaverPathWidth),
        Boolean(25, &LvApp::m_PaverEnableEdge),
        Text(26, &LvApp::m_PaverEdgeType),
        Number(27, kTypeLength, &LvApp::m_PaverEdgeWidth),
        Boolean(28, &LvApp::m_PaverEnableSoldier),
        Text(62, &LvApp::m_PaverSoldierSides),
        Boolean(63, &LvApp::m_PaverEdgingInside),
        Positive(29, &LvApp::m_PaverSoldierDistance),
        Number(30, kTypeLength, &LvApp::m_PaverFlareStart),
        Number(31, kTypeLength, &LvApp::m_PaverFlareWidth),
        Text(32, &LvApp::m_WeedBarrierType),
        Text(33, &LvApp::m_WeedBarrierHatch),
        Number(34, kTypeNumber, &LvApp::m_WeedBarrierHatchScale),
        Text(36, &LvApp::m_MulchType),
        Text(37, &LvApp::m_MulchHatch),
        Number(38, kTypeNumber, &LvApp::m_MulchHatchScale),
        Number(40, kTypeLength, &LvApp::m_MulchDepth),
        Text(41, &LvApp::m_EdgingType),
        Number(43, kTypeLength, &LvApp::m_EdgingWidth),
        Text(44, &LvApp::m_RetainingWallType),
        Number(46, kTypeLength, &LvApp::m_RetainingWallWidth),
        Number(47, kTypeLength, &LvApp::m_RetainingWallStartHeight),
        Number(48, kTypeLength, &LvApp::m_RetainingWallEndHeight),
        Boolean(49, &LvApp::m_RetainingWallEnableFill),
        Number(50, kTypeLength, &LvApp::m_RetainingWallSoliderDistance),
        Text(51, &LvApp::m_IrrigationPipeType),
        Text(59, &LvApp::m_DrainagePipeType),
        // The defaults dialog stores the drainage pipe's width: it is read
        // back too, or the stored value would never take effect.
        Number(61, kTypeLength, &LvApp::m_DrainagePipeWidth),
        Text(69, &LvApp::m_LegendOrder),
        Text(70, &LvApp::m_IrrigationLayoutHead),
        Number(71, kTypeLength, &LvApp::m_IrrigationLayoutRadius),
        { 72, Kind::Overlap, kTypeNumber, nullptr, nullptr, nullptr, &LvApp::m_IrrigationLayoutOverlap },
    };
    count = std::size(fields);
    return fields;
}

// Only short texts in the characters of the number forms this program
// writes go to the number reader: anything else is no number it stored, and
// is passed over without a message at start-up.
bool MayBeNumber(const std::string& text, uint32_t type)
{
    if (text.empty() || text.size() > kLongestNumber)
        return false;
    const bool angle = KtTypeKind(type) == KtKind_Angle;
    const bool length = KtTypeKind(type) == KtKind_Length;
    const std::string_view degree = "\xc2\xb0";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == ' ' || c == '.' || c == ',' || c == '+' || c == '-' || c == 'e'
            || c == 'E')
            continue;
        // Fractions and foot or inch marks count only for lengths and angles: 1'6" passes as a
        // length but is refused as a plain number.
        if ((length || angle) && (c == '/' || c == '\'' || c == '"'))
            continue;
        if (angle && (c == 'd' || c == 'm' || c == 's'))
            continue;
        // The degree sign is two bytes in UTF-8. Both are compared at once and the index steps
        // over the second, which would be refused if it were tested alone.
        if (angle && text.compare(i, degree.size(), degree) == 0) {
            i += degree.size() - 1;
            continue;
        }
        return false;
    }
    // A plain number past the range of a double ("1e309") is no value.
    char* end = nullptr;
    // The range verdict counts only when strtod has used up the whole text. A form such as 12'
    // stops it early and is left to the core's parser.
    const double plain = std::strtod(text.c_str(), &end);
    return !(end && *end == '\0' && !std::isfinite(plain));
}

// Writes value only on success, so a caller's variable keeps its content when the text is refused.
bool ReadNumber(const std::string& text, uint32_t type, double& value)
{
    if (!MayBeNumber(text, type))
        return false;
    double parsed = 0.0;
    if (!CAD_ParNumber(type, 0, 0, text.c_str(), &parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ReadInteger(const std::string& text, uint32_t type, int32_t& value)
{
    double parsed = 0.0;
    if (!ReadNumber(text, type, parsed))
        return false;
    // Fractions are cut towards zero, 2.9 to 2 and -2.9 to -2. The range is tested while the
    // number is still a double, because converting one that does not fit an int32_t is undefined.
    parsed = std::trunc(parsed);
    if (parsed < double(std::numeric_limits<int32_t>::min()) || parsed > double(std::numeric_limits<int32_t>::max()))
        return false;
    value = int32_t(parsed);
    return true;
}

void ReadField(LvApp& app, const Field& field, const std::string& text)
{
    switch (field.kind) {
    // Taken as stored, without a check: an empty stored text replaces the member's value too.
    case Kind::Text: app.*field.text = text; return;
    case Kind::Number: {
        double v = 0.0;
        if (ReadNumber(text, field.type, v))
            app.*field.value = v;
        return;
    }
    case Kind::PositiveLength: {
        double v = 0.0;
        // The limit itself is refused, so a stored 0 or 0.000001 leaves the present length in
        // place.
        if (ReadNumber(text, field.type, v) && v > kSmallestLength)
            app.*field.value = v;
        return;
    }
    case Kind::Boolean: {
        double v = 0.0;
        // Every number but zero sets the flag. A word such as "true" fails the character check and
        // leaves the flag as it was.
        if (ReadNumber(text, field.type, v))
            app.*field.flag = v != 0.0;
        return;
    }
    case Kind::Integer: {
        int32_t v = 0;
        if (ReadInteger(text, field.type, v))
            app.*field.integer = v;
        return;
    }
    case Kind::Overlap: {
        // Past 100 % the spacing of the heads is not above zero: a stored
        // overlap is brought into what the layout dialog accepts.
        double v = 0.0;
        // A stored 75.9 is cut to 75 and then lowered to 50, and -3 becomes 0. Clamping before the
        // conversion also keeps a huge number from overflowing the integer.
        if (ReadNumber(text, field.type, v))
            app.*field.integer = int32_t(std::clamp(std::trunc(v), double(LvIrrigationLayout::kMinOverlap),
                double(LvIrrigationLayout::kMaxOverlap)));
        return;
    }
    }
}

} // namespace

std::span<const LvDefaultKey> LvDefaultKeys()
{
    return kKeys;
}

const LvDefaultKey* LvDefaultKeyOf(int number)
{
    // The sign is tested before the cast, which would turn a negative number into a huge index. 72
    // gives the last row and 73 gives null.
    return number >= 0 && size_t(number) < std::size(kKeys) ? &kKeys[number] : nullptr;
}

void LvLoadDefaults(LvApp& app, const LvDefaultLookup& lookup)
{
    // Calling an empty std::function throws, so without a lookup every field simply keeps its
    // value.
    if (!lookup)
        return;
    size_t count = 0;
    const Field* fields = ReadFields(count);
    for (size_t i = 0; i < count; ++i) {
        const LvDefaultKey& key = kKeys[fields[i].number];
        // A fresh text for each key, so nothing left from the key before can be read as this one's
        // value.
        std::string text;
        if (lookup(key.section, key.key, text))
            ReadField(app, fields[i], text);
    }
}

LvDefaultLookup LvCatalogueDefaults(HvDbObject& catalogue)
{
    // The lambda holds a reference, so the catalogue must outlive the returned lookup.
    return [&catalogue](const std::string& section, const std::string& key, std::string& text) {
        try {
            return catalogue.GetDefaultValue(section, key, text);
        } catch (const std::exception&) {
            // Caught per key, so one failed query costs only its own field and the loading goes on
            // with the next key.
            return false;
        }
    };
}

// A number outside the table stores nothing and gives no report. Unlike the lookup, this catches
// no exception, so one thrown while storing reaches the caller.
void StoreDefault(HvDbObject& catalogue, int number, const std::string& text)
{
    if (const LvDefaultKey* key = LvDefaultKeyOf(number))
        catalogue.AddDefaultValue(key->section, key->key, text);
}
