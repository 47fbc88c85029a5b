/*
 * Reads and writes planner values that entities carry as field texts, addressed by the numbers 0
 * to 22. A number leads to a name from the string table, the name to a handle in the drawing's
 * field table, and the handle to the item in the entity's field list. The typed overloads of Value
 * and SetValue all pass through FindField and the text form of SetValue, so lookup rules live in
 * one place. InitFields has to run before fields that the drawing lacks can be found.
 * UpdateVersion moves IDs that older drawings kept as fields into the entities themselves.
 */
#include "core/landscape/LvFields.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/hv/Hv.h"
#include "base/hv/HvData.h"
#include "base/lexifile/Lexifile.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtField.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvPoly.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtAppContext.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

using Definition = LvFields::Definition;

constexpr uint8_t kText = KtTbl_FIELD::kString;
constexpr uint8_t kNumber = KtTbl_FIELD::kNumber;
constexpr uint8_t kAreaType = KtTbl_FIELD::kArea;

// Type, width in characters, decimals, in field number order.
constexpr Definition kDefinitions[LvFields::kFields] = {
    {kNumber, 8, 0},    // Depth
    {kNumber, 8, 0},    // Height
    {kText, 64, 0},     // Instructions
    {kText, 64, 0},     // IrrigationZone
    {kText, 32, 0},     // Landscape Poly Type
    {kText, 32, 0},     // Type
    {kNumber, 8, 0},    // LegendKey
    {kText, 32, 0},     // PlantSize
    {kText, 2, 0},      // Render View
    {kText, 32, 0},     // SKU
    {kNumber, 4, 0},    // Transparency
    {kText, 64, 0},     // User1
    {kText, 64, 0},     // User2
    {kText, 64, 0},     // User3
    {kText, 64, 0},     // User4
    {kNumber, 8, 0},    // ObjectID
    {kNumber, 8, 0},    // ExistingObject
    {kText, 32, 0},     // LegendString
    {kText, 128, 0},    // Assembly
    {kAreaType, 32, 0}, // Area
    {kText, 8, 0},      // Garden Cell
    {kText, 64, 0},     // Garden Kit
    {kNumber, 8, 0},    // Garden Kit Number
};

// The poly class of the entity codes.
constexpr int32_t kPolyClass = 3;
// A formatted number fits 31 characters.
constexpr size_t kNumberChars = 31;

bool IsField(int number) { return number >= 0 && number < LvFields::kFields; }

} // namespace

const LvFields::Definition& LvFields::FieldDefinition(int number)
{
    // A number outside the range gets the first definition, so the reference returned is valid for
    // any argument.
    return kDefinitions[IsField(number) ? number : 0];
}

std::string LvFields::FieldName(int number)
{
    if (!IsField(number))
        return std::string();
    // The names are asked for every field of every entity a walk reads:
    // each is loaded once, when the string table has it.
    static std::array<std::string, kFields> names;
    std::string& name = names[size_t(number)];
    // The string IDs follow the order of the field numbers, so field 2 is the base ID plus 2. A
    // name that fails to load stays empty and is tried again on the next call.
    if (name.empty())
        name = Kt_LoadString(Kt2_Module(), kKt2IdsPlannerFieldDepth + unsigned(number));
    return name;
}

// The handles are filled explicitly because the zeros of the member initialiser are not the "not
// in table" mark that Handle tests for.
LvFields::LvFields(LvDwg* drawing) : m_drawing(drawing) { m_handles.fill(Hv::kidNotInTable); }

LvFields::~LvFields() = default;

bool LvFields::InitFields(int /*app*/)
{
    auto* table = m_drawing ? dynamic_cast<KtTbl_FIELD*>(m_drawing->GetFieldPtr()) : nullptr;
    for (int number = 0; number < kFields; ++number) {
        const std::string name = FieldName(number);
        if (table) {
            KtField field;
            // The three bytes of a field row are type, width and decimals, in that order;
            // Assembly, for example, gets text, 128 and 0.
            field.type[0] = kDefinitions[number].type;
            field.type[1] = kDefinitions[number].width;
            field.type[2] = kDefinitions[number].decimals;
            field.value = 0;
            table->MergeFLD(name.c_str(), &field);
        }
        // Numbers and names are added in step, so the same index serves both lists. This happens
        // even when the drawing has no field table.
        m_numbers.Add(number);
        m_names.Add(name);
    }
    return true;
}

std::string LvFields::Name(int number) const
{
    return FieldName(number);
}

// Turns a field number into its handle, from the cache when that still holds and otherwise by a
// search for the name.
int LvFields::Handle(int number) const
{
    if (!IsField(number) || !m_drawing)
        return Hv::kidNotInTable;
    KtTblSort* table = m_drawing->GetFieldPtr();
    if (!table)
        return Hv::kidNotInTable;
    const std::string name = FieldName(number);
    int& cached = m_handles[size_t(number)];
    // A cached handle counts only in the table it came from and while its row still has this name.
    // A row renamed or replaced since then leads to a new search.
    if (m_handleTable == table && cached != Hv::kidNotInTable) {
        const std::string* held = table->HandleName(cached);
        if (held && *held == name)
            return cached;
    }
    // Another table makes all the cached handles meaningless, not just this one, so the whole
    // array is reset.
    if (m_handleTable != table) {
        m_handles.fill(Hv::kidNotInTable);
        m_handleTable = table;
    }
    int handle = Hv::kidNotInTable;
    if (!table->Search(0, name.c_str(), &handle))
        return Hv::kidNotInTable;
    cached = handle;
    return handle;
}

bool LvFields::FindField(const KtDbEntity* entity, int number, std::string* text) const
{
    const int handle = Handle(number);
    if (!entity || handle == Hv::kidNotInTable)
        return false;
    // The first item with the handle decides. A field that is present with an empty text still
    // gives true, which keeps it apart from a missing one, and a null text pointer makes this a
    // plain test.
    for (const KtDbFieldItem& item : entity->Fields().values) {
        if (item.id != handle)
            continue;
        if (text)
            *text = item.text;
        return true;
    }
    return false;
}

// True says that the field is present, not that its text was a number.
bool LvFields::Value(const KtDbEntity* entity, int number, int* value) const
{
    std::string text;
    if (!FindField(entity, number, &text))
        return false;
    if (value)
        *value = HvData::ParseInteger(text.c_str(), unsigned(text.size()));
    return true;
}

bool LvFields::Value(const KtDbEntity* entity, int number, std::string* text) const
{
    return FindField(entity, number, text);
}

// The number kind should be the one the text was written with through SetValue, as it governs how
// the text is parsed.
bool LvFields::Value(const KtDbEntity* entity, int number, double* value, unsigned long numberKind) const
{
    std::string text;
    if (!FindField(entity, number, &text))
        return false;
    if (value) {
        double parsed = 0;
        // Infinity and not-a-number are turned into 0 as well, so callers can calculate with the
        // result.
        if (!CAD_ParNumber(uint32_t(numberKind), 0, 0, text.c_str(), &parsed) || !std::isfinite(parsed))
            parsed = 0;
        *value = parsed;
    }
    return true;
}

bool LvFields::SetValue(KtDbEntity* entity, int number, const char* text)
{
    const int handle = Handle(number);
    if (!entity || handle == Hv::kidNotInTable)
        return false;
    // The drawing pointer needs no test here, since Handle finds nothing without a drawing. A null
    // text is stored as an empty one.
    return m_drawing->AssignField(entity, handle, text ? text : "");
}

bool LvFields::SetValue(KtDbEntity* entity, int number, int value)
{
    return SetValue(entity, number, std::to_string(value).c_str());
}

bool LvFields::SetValue(KtDbEntity* entity, int number, bool value)
{
    // These texts fit IsValue, which takes only "0" as false.
    return SetValue(entity, number, value ? "1" : "0");
}

bool LvFields::SetValue(KtDbEntity* entity, int number, double value, unsigned long numberKind)
{
    char text[kNumberChars + 1] = {};
    // When the number cannot be formatted the field keeps its former text.
    if (!CAD_FmtNumber(uint32_t(numberKind), 0, value, text, sizeof text))
        return false;
    return SetValue(entity, number, text);
}

bool LvFields::IsValue(const KtDbEntity* entity, int number, bool /*unused*/, bool whenAbsent) const
{
    std::string text;
    if (!FindField(entity, number, &text))
        return whenAbsent;
    // Only the exact text "0" is false: "1", "no", "00" and an empty text all count as set.
    return PfTextCodec::CompareNoCase(text, "0") != 0;
}

// An absent field or a null text never matches; letter case is ignored.
bool LvFields::IsValue(const KtDbEntity* entity, int number, const char* text) const
{
    std::string found;
    return FindField(entity, number, &found) && text && PfTextCodec::CompareNoCase(found, text) == 0;
}

// Reads the entity's whole field list, closes the gap and writes the list back. False means the
// field was not there, and the entity is then not written.
bool LvFields::Delete(KtDbEntity* entity, int number)
{
    const int handle = Handle(number);
    if (!entity || handle == Hv::kidNotInTable)
        return false;
    const KtDbFields& fields = entity->Fields();
    // The extra item keeps the buffer from being empty for an entity without fields.
    std::vector<KtDbFieldExchangeItem> items(fields.Count() + 1);
    KtDbFieldsExchange exchange;
    exchange.values = items.data();
    exchange.count = fields.Count();
    entity->GetFields(exchange);
    uint32_t at = 0;
    while (at < exchange.count && items[at].id != handle)
        ++at;
    if (at == exchange.count)
        return false;
    // Items behind the deleted one move down by one. With the IDs 4, 9, 6 and 9 deleted, at is 1,
    // the 6 moves to index 1 and the count becomes 2.
    for (uint32_t i = at + 1; i < exchange.count; ++i)
        items[i - 1] = items[i];
    --exchange.count;
    entity->SetFields(exchange);
    return true;
}

int LvFields::ObjectID(const KtDbEntity* entity) const
{
    int id = -1;
    return Value(entity, kObjectID, &id) ? id : -1;
}

// For entities of the poly class the Instructions field may hold a price ID; for others it is not
// read as one.
int LvFields::PriceID(const KtDbEntity* entity) const
{
    int id = -1;
    if (!entity || entity->Class() != kPolyClass)
        return -1;
    return Value(entity, kInstructions, &id) ? id : -1;
}

bool LvFields::UpdateVersion(LvPoly* poly, int /*version*/)
{
    if (!poly || !poly->IsValid())
        return false;
    KtDbEntity* entity = poly->Entity();
    bool converted = false;
    int id = -1;
    if (Value(entity, kObjectID, &id)) {
        // The value is already in id, so the field can be deleted before the ID is stored on the
        // entity.
        Delete(entity, kObjectID);
        entity->SetObjectID(id);
        converted = true;
    }
    if (entity->Class() == kPolyClass && Value(entity, kInstructions, &id)) {
        Delete(entity, kInstructions);
        entity->SetPriceID(id);
        converted = true;
    }
    return converted;
}

bool LvFields::UpdateVersion(LvInsert* insert, int /*version*/)
{
    if (!insert || !insert->IsValid())
        return false;
    KtDbEntity* entity = insert->Entity();
    int id = -1;
    if (!Value(entity, kObjectID, &id))
        return false;
    Delete(entity, kObjectID);
    // An ID the insert already has wins over the field's, but the field is deleted in both cases.
    // For polys the field's ID replaces the entity's.
    if (entity->ObjectID() == -1)
        entity->SetObjectID(id);
    return true;
}
