/*
 * Builds the label and value rows of the information lists, along with their caption, column
 * titles and sort order. Fill clears the rows and chooses by inquiry id: 341 hands the list to one
 * entity, 350 counts symbol references, and other ids summarise the drawing, or its selection for
 * 91. The Add methods take an insert position and return the one after it, so a caller carries the
 * row number from call to call. Text comes from string resources and from the drawing's tables,
 * with missing tables giving empty names.
 */
#include "core/edit/KtInquireList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "core/app/KtCursors.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The axis of a coordinate in a number type (bits 24-25).
constexpr std::uint32_t kAxisMask = 0x3000000;
constexpr std::uint32_t kAxisY = 0x1000000;
constexpr std::uint32_t kAxisZ = 0x2000000;
// The number type of lengths and extents in the rows.
constexpr std::uint32_t kLengthType = 0x4020103;
// The resource caption of both dialogs.
constexpr const char* kInfoCaption = " Info";
// The separator row of the summary.
constexpr const char* kSeparatorRow = "------------------------------";
// Pattern kinds of an entity's property.
constexpr std::int32_t kPatternSolid = 1;
constexpr std::int32_t kPatternHatch = 2;
constexpr std::int32_t kPatternGradient = 6;
// Field indexes below 0 stand for the entity's own values.
constexpr std::int32_t kFieldHyperlink = -5;
constexpr std::int32_t kFieldSkipped = -4;
constexpr std::int32_t kFieldSymbolName = -3;
constexpr std::int32_t kFieldSymbolDescription = -2;
constexpr std::int32_t kFieldSymbolType = -1;
// The field values the list shows of one entity, as the MaxFields setting's
// default and top allow.
constexpr std::size_t kMaxFieldRows = 256;

std::string Message(int id)
{
    // Zero-filled, so a load that writes nothing yields an empty text instead of stray bytes.
    char text[512] = {};
    CAD_MsgLoadString(nullptr, unsigned(id), text, sizeof text);
    return text;
}

// A value that cannot be formatted gives an empty text, so its row still appears but with a blank
// value.
std::string Number(double value, std::uint32_t type)
{
    char text[257] = {};
    if (!CAD_FmtNumber(type, kFmtFixed, value, text, sizeof text))
        return {};
    return text;
}

// Null when no tables are active. RowName accepts that null, so the text helpers can chain the two
// calls without a test between them.
KtTbl* Table(KtDwg* drawing, int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, drawing) : nullptr;
}

std::string RowName(KtTbl* table, int row)
{
    return table ? table->GetRowName(row) : std::string();
}

// The automatic-fields switch of the drawing, given back however the rows
// end.
class FieldSwitches {
public:
    explicit FieldSwitches(KtDwg* drawing) : m_drawing(drawing)
    {
        if (!m_drawing)
            return;
        m_visible = m_drawing->Variables().DBVisibleFields;
        m_auto = m_drawing->Variables().DBAutoFields;
    }
    // Both variables are put back on every way out of the scope, though AllAutomatic changes just
    // one of them; code run in between may alter either without lasting effect.
    ~FieldSwitches()
    {
        if (!m_drawing)
            return;
        m_drawing->Variables().DBVisibleFields = m_visible;
        m_drawing->Variables().DBAutoFields = m_auto;
    }
    FieldSwitches(const FieldSwitches&) = delete;
    FieldSwitches& operator=(const FieldSwitches&) = delete;
    void AllAutomatic()
    {
        if (m_drawing)
            m_drawing->Variables().DBAutoFields = 255;
    }

private:
    KtDwg* m_drawing;
    std::int32_t m_visible = 0;
    std::uint32_t m_auto = 0;
};

// Case-blind order of two texts, then byte order.
bool AlphaLess(const std::string& a, const std::string& b)
{
    // Texts that differ only in case come out equal, which leaves their order to the stable sort.
    // When one text is the start of the other the shorter goes first: "Bolt" comes before "bolt
    // M8".
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 127 can give.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// The leading whole number of a count cell ("12 (Not Linked ...)").
long long LeadingNumber(const std::string& text)
{
    // Parsing stops at the first character that is no digit, so "12 (Not Linked)" gives 12. Text
    // that does not begin with a number, or a number too large for the type, leaves the 0.
    long long value = 0;
    const char* first = text.data();
    std::from_chars(first, first + text.size(), value);
    return value;
}

} // namespace

// The entity is kept for inquiry 341 alone. With other ids m_entity is null, and that null is also
// what RunAction passes to its callback.
KtInquireList::KtInquireList(KtDwg* drawing, int inquiryId, KtDbEntity* entity)
    : m_drawing(drawing), m_id(inquiryId), m_entity(inquiryId == 341 ? entity : nullptr)
{
}

std::string KtInquireList::Label(int labelId)
{
    return KtTblCutChars(Message(labelId).c_str(), kInquireLabelChars);
}

int KtInquireList::Insert(int row, std::string label, std::string value)
{
    // Positions outside the list are pulled to its ends. With 4 rows, row 9 appends at index 4 and
    // returns 5, while row -1 inserts at 0 and returns 1. Passing the result to the next call
    // keeps rows in the order they were added.
    const int at = std::clamp(row, 0, int(m_rows.size()));
    m_rows.insert(m_rows.begin() + at, Row{std::move(label), std::move(value)});
    return at + 1;
}

int KtInquireList::AddBlankRow(int row) { return Insert(row, {}, {}); }

int KtInquireList::AddRow(const std::string& label, const std::string& value, int row)
{
    return Insert(row, label, value);
}

int KtInquireList::AddLabelRow(int labelId, const std::string& text, int row)
{
    return Insert(row, Label(labelId), text);
}

int KtInquireList::AddNumberRow(int labelId, double value, std::uint32_t numberType, int row)
{
    return Insert(row, Label(labelId), Number(value, numberType));
}

int KtInquireList::AddIntegerRow(int labelId, std::int32_t value, int row)
{
    return Insert(row, Label(labelId), std::to_string(value));
}

std::string KtInquireList::FormatPoint(const KtGePoint3d& point, std::uint32_t numberType, bool withZ)
{
    // Axis bits the caller left in the type are cleared first, so that x is formatted with none
    // and y and z get exactly their own. The length type 0x4020103 becomes 0x5020103 for y and
    // 0x6020103 for z.
    const std::uint32_t type = numberType & ~kAxisMask;
    std::string text = Number(point.x, type) + ", " + Number(point.y, type | kAxisY);
    if (withZ)
        text += ", " + Number(point.z, type | kAxisZ);
    return text;
}

int KtInquireList::AddPoint2dRow(int labelId, const KtGePoint2d& point, std::uint32_t numberType, int row)
{
    return Insert(row, Label(labelId), FormatPoint(KtGePoint3d(point.x, point.y, 0), numberType, false));
}

int KtInquireList::AddPointRow(int labelId, const KtGePoint3d& point, std::uint32_t numberType, int row)
{
    return Insert(row, Label(labelId), FormatPoint(point, numberType, ShowsZ()));
}

bool KtInquireList::ShowsZ() const
{
    // Zero or more is a fixed answer. A negative value means undecided, and then the active view
    // decides at each call, so the same list can gain or lose z if it is filled again under
    // another view.
    if (m_showsZ >= 0)
        return m_showsZ != 0;
    KtView* view = KtGetCmdHost().ActiveView();
    return view && view->Is3D();
}

int KtInquireList::AddExtentRow(KtDbEntity* entity, int row)
{
    KtGeExtent extent;
    // An entity without an extent still gets its row, with an empty value, so the returned
    // position moves on by one in either case.
    if (!entity || !entity->GetExtent(extent) || extent.IsEmpty())
        return Insert(row, Label(kIdsExtentSize), {});
    // The row gives the size, not the corners: from (2, 1, 0) to (10, 4, 0) it shows 8, 3 and,
    // where z is shown, 0.
    const KtGePoint3d size(extent.Max().x - extent.Min().x, extent.Max().y - extent.Min().y,
        extent.Max().z - extent.Min().z);
    return Insert(row, Label(kIdsExtentSize), FormatPoint(size, kLengthType, ShowsZ()));
}

std::string KtInquireList::ColorNumberAndName(int colour, const std::string& name) const
{
    auto* palette = m_drawing ? dynamic_cast<KtTbl_PALETTE*>(m_drawing->GetPalettePtr()) : nullptr;
    // Stored colours count from 0 and are shown from 1, so colour 4 reads "5: name". With an ACAD
    // palette the number is the ACAD index instead, and negative colours show as 0.
    int number = colour + 1;
    if (palette && palette->IsACADPalette())
        number = colour < 0 ? 0 : CAD_ColorToAcadIndex(colour);
    return std::to_string(number) + ": " + name;
}

std::string KtInquireList::ColorText(int stored, int resolved) const
{
    KtTbl* colours = Table(m_drawing, kTblIdColor);
    // An inherited colour shows the name it resolves to, followed by the inheriting row's name in
    // brackets. The number in front still comes from the stored value, not from the resolved one.
    if (stored == KtTbl_PEN::kByLayer || stored == KtTbl_PEN::kByBlock)
        return ColorNumberAndName(stored, RowName(colours, resolved) + " (" + RowName(colours, stored) + ")");
    KtTbl* palette = m_drawing ? m_drawing->GetPalettePtr() : nullptr;
    return ColorNumberAndName(stored, RowName(palette, KtTbl_COLOR::COLORtoPAL(stored)));
}

std::string KtInquireList::TableRowText(int tableId, int stored, int resolved) const
{
    KtTbl* table = Table(m_drawing, tableId);
    // The same form as for colours but without a number: the resolved name first, then the stored
    // row's name in brackets. An explicit value shows its own row and ignores resolved.
    if (stored == KtTbl_PEN::kByLayer || stored == KtTbl_PEN::kByBlock)
        return RowName(table, resolved) + " (" + RowName(table, stored) + ")";
    return RowName(table, stored);
}

std::string KtInquireList::WidthText(KtDbEntity& entity, int stored, int resolved) const
{
    // A polyline may carry its width itself instead of taking it from the pen. One with neither
    // the constant-width flag nor vertex data falls through to the width table like other
    // entities.
    if (auto* poly = dynamic_cast<KtDbPoly*>(&entity)) {
        const bool wide = (poly->PolyFlags() & KtDbPolyWidth::kConstantWidth) != 0;
        if (wide || poly->HasVertexData()) {
            // Without vertex records the overall width is every segment's.
            double width = poly->Width();
            // With vertex records, IsConstantWC decides whether a single number can stand for the
            // whole line, and it is given width to fill. If the widths vary, a line without the
            // constant-width flag shows a general text in place of a number.
            if (!poly->HasVertexData() || poly->IsConstantWC(&width))
                return Number(width, kLengthType);
            if (!wide)
                return Message(kIdsWorldSize);
        }
    }
    return TableRowText(kTblIdWidth, stored, resolved);
}

std::string KtInquireList::PatternText(KtDbEntity& entity) const
{
    std::int32_t method = 0, index = 0;
    entity.Pattern(method, index);
    KtTbl* palette = m_drawing ? m_drawing->GetPalettePtr() : nullptr;
    switch (method) {
    case kPatternSolid:
    case kPatternGradient:
        // The pattern index is a palette row, while ColorNumberAndName expects a colour, hence the
        // conversion for the number. The name is read with the unconverted index.
        return Message(method == kPatternSolid ? kIdsSolid : kIdsGradient)
            + ColorNumberAndName(KtTbl_PALETTE::PALtoCOLOR(index), RowName(palette, index));
    case kPatternHatch: return Message(kIdsHatch8901) + RowName(Table(m_drawing, kTblIdHatchStyle), index);
    default: return Message(kIdsNone);
    }
}

std::string KtInquireList::LayerName(KtDbEntity& entity) const
{
    KtTblSort* layers = m_drawing ? m_drawing->GetLayerPtr() : nullptr;
    const std::string* name = layers ? layers->HandleName(entity.Layer()) : nullptr;
    return name ? *name : std::string();
}

int KtInquireList::AddFieldRows(KtDbEntity& entity, int row)
{
    // Lives until the method returns, so switching all fields to automatic below lasts no longer
    // than the building of these rows.
    FieldSwitches switches(m_drawing);
    KtAppCommands* app = KtGetAppCommands();
    if (app && (app->AppFlags2() & kAppFlag2RenderDBA))
        switches.AllAutomatic();
    const KtDbFields& fields = entity.Fields();
    KtTblSort* names = m_drawing ? m_drawing->GetFieldPtr() : nullptr;
    KtTbl* types = Table(m_drawing, kTblIdFieldType);
    struct Field {
        std::int32_t id;
        const std::string* text;
    };
    // The entries point into the entity's own fields instead of copying the texts, so the fields
    // must not change before the loop below ends.
    std::vector<Field> shown;
    if (!fields.hyperlink.empty())
        shown.push_back({kFieldHyperlink, &fields.hyperlink});
    for (const KtDbFieldItem& item : fields.values) {
        // The limit counts the hyperlink and values with empty text too: with a hyperlink present,
        // at most 255 field values are taken.
        if (shown.size() >= kMaxFieldRows)
            break;
        shown.push_back({item.id, &item.text});
    }
    for (const Field& field : shown) {
        // A formula shows as it is stored: working out its result belongs
        // to the fields subsystem, and a formula is never run from a list.
        if (field.text->empty())
            continue;
        std::string label;
        switch (field.id) {
        case kFieldHyperlink: label = Label(kIdsHyperlink9125); break;
        case kFieldSkipped: continue;
        case kFieldSymbolName: label = Label(kIdsSymbolName8943); break;
        case kFieldSymbolDescription: label = Label(kIdsSymbolDescription); break;
        case kFieldSymbolType: label = Label(kIdsSymbolType9469); break;
        default: {
            // Negative ids without a case of their own have no row in the field table and are
            // passed over. Here, as in the skipped case above, continue leaves the switch and
            // moves on to the next field.
            if (field.id < 0)
                continue;
            const std::string* name = names ? names->HandleName(field.id) : nullptr;
            // Stays 0 when there is no field table, so the type name is then looked up with row 0.
            unsigned char type = 0;
            if (names)
                names->GetHandleData(field.id, &type, 1);
            label = KtTblCutChars(name ? name->c_str() : "", kInquireLabelChars) + " (" + RowName(types, type) + ")";
        }
        }
        row = AddRow(label, *field.text, row);
    }
    return row;
}

int KtInquireList::AddPropertyRows(KtDbEntity* entity, int row, std::uint32_t selection)
{
    if (!entity)
        return row;
    if (selection & kInquireRowExtent)
        row = AddExtentRow(entity, row);
    // Two sets of values are needed: GetActuals gives what the pen stores, which may be by layer
    // or by block, and GetRows gives what that comes to on the entity's layer. The text methods
    // show both. Without a pen table all six stay 0.
    int storedColour = 0, storedWidth = 0, storedStyle = 0;
    int colour = 0, width = 0, style = 0;
    auto* pens = m_drawing ? dynamic_cast<KtTbl_PEN*>(m_drawing->GetPenPtr()) : nullptr;
    if (pens) {
        pens->GetActuals(entity->Pen(), &storedColour, &storedWidth, &storedStyle);
        pens->GetRows(entity->Pen(), entity->Layer(), nullptr, &colour, &width, &style);
    }
    // This bit works the other way round from the row bits: setting it removes the blank row. The
    // blank is placed after the extent, so it parts the extent from the properties.
    if (!(selection & kInquireNoLeadingBlank))
        row = AddBlankRow(row);
    if (selection & kInquireRowColor)
        row = AddRow(Label(kIdsColor8873), ColorText(storedColour, colour), row);
    if (selection & kInquireRowStyle)
        row = AddRow(Label(kIdsStyle), TableRowText(kTblIdStyle, storedStyle, style), row);
    if (selection & kInquireRowWidth)
        row = AddRow(Label(kIdsWidth8952), WidthText(*entity, storedWidth, width), row);
    if (selection & kInquireRowPattern)
        row = AddRow(Label(kIdsPattern), PatternText(*entity), row);
    if (selection & kInquireRowLayer)
        row = AddRow(Label(kIdsLayer8904), LayerName(*entity), row);
    if (selection & kInquireRowUID) {
        row = AddBlankRow(row);
        row = AddRow(Label(kIdsUID), std::to_string(entity->GetUID()), row);
    }
    if (selection & kInquireRowFields) {
        row = AddBlankRow(row);
        row = AddFieldRows(*entity, row);
    }
    return row;
}

void KtInquireList::SetActionButton(ActionCallback callback, const std::string& text)
{
    m_action = callback;
    // Clearing the callback clears the text as well, so no button text is left without an action
    // behind it.
    m_actionText = callback ? text : std::string();
}

void KtInquireList::RunAction() const
{
    if (m_action)
        m_action(m_entity);
}

void KtInquireList::Fill()
{
    m_rows.clear();
    switch (m_id) {
    case 341:
        // Without an entity the list ends up empty, and the caption keeps whatever it held before.
        if (!m_entity)
            return;
        m_caption = m_entity->GetEntityName() + kInfoCaption;
        m_entity->Inquire(this);
        return;
    case 350: FillSymbolCounts(); return;
    default: FillDrawingSummary(); return;
    }
}

// Needs a drawing unless selection is set, which FillDrawingSummary checks before calling. Counts
// are added to what perKind and total already hold, so the caller starts them empty and at 0.
void KtInquireList::CountEntities(bool selection, std::vector<std::int64_t>& perKind, std::int64_t& total) const
{
    // The wait cursor while counting, the command's own after.
    struct WaitCursor {
        // The command is looked up once, so the cursor is restored on the same command that got
        // the hourglass, even if another becomes active meanwhile.
        KtCmd* command = KtGetCmdHost().ActiveCommand();
        WaitCursor()
        {
            if (command)
                command->SetCursor(kCursorHourglass, 0);
        }
        ~WaitCursor()
        {
            if (command)
                command->SetCursor(0, 0);
        }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    } wait;

    // Each class counts for the first type row of its class; the rows give
    // the kind it is summed under.
    std::map<std::string, std::int32_t> kindOfClass;
    KtTbl* types = Table(m_drawing, kTblIdEntityTypes);
    for (std::int32_t type = kEntityTypeFirst; type <= kEntityTypeLast; ++type) {
        const KtDbClass* cls = KtEntityTypeClass(type);
        std::int32_t words[3] = {};
        // A type row is used only when all three words were read, though just the first, the kind,
        // is needed.
        if (!cls || !cls->name || !types || types->GetRowData(type, words, sizeof words) != sizeof words)
            continue;
        // emplace keeps an existing entry, which is what makes the first row win: if two types
        // share a class and give kinds 2 and 5, its entities count under 2.
        kindOfClass.emplace(cls->name, words[0]);
    }
    // The kind of each class record met, found by name once.
    std::unordered_map<const KtDbClass*, std::int32_t> kindOfRecord;
    auto visit = [&](KtDbEntity& entity) {
        const KtDbClass* record = &entity.GetRuntimeClass();
        auto known = kindOfRecord.find(record);
        if (known == kindOfRecord.end()) {
            auto it = record->name ? kindOfClass.find(record->name) : kindOfClass.end();
            // A class without a kind is remembered as -1, so its name is not searched again for
            // each further entity. Such entities are left out of the total too, which therefore
            // equals the sum of the kinds.
            known = kindOfRecord.emplace(record, it == kindOfClass.end() ? -1 : it->second).first;
        }
        const std::int32_t kind = known->second;
        if (kind < 0)
            return;
        // The vector grows to the highest kind met: kind 4 on an empty vector makes 5 entries, the
        // first four at 0.
        if (size_t(kind) >= perKind.size())
            perKind.resize(size_t(kind) + 1, 0);
        ++perKind[size_t(kind)];
        ++total;
    };
    if (selection) {
        // The current selection is the drawing's first set.
        KtSets* sets = KtDwgGetSets(m_drawing);
        KtSet* current = sets ? sets->GetSet(0) : nullptr;
        if (current)
            for (KtDbEntity* entity : current->Entities())
                if (entity)
                    visit(*entity);
        return;
    }
    if (KtDbList* main = m_drawing->GetListMain())
        for (KtDbEntity* entity : main->Entities())
            if (entity)
                visit(*entity);
}

void KtInquireList::FillDrawingSummary()
{
    m_rows.clear();
    if (!m_drawing)
        return;
    const bool selection = m_id == 91;
    // The two corner rows are added even if no extent is found; the points then keep the values
    // they were constructed with.
    KtGePoint3d low, high;
    if (selection) {
        KtGeBox3d box;
        KtGrips* grips = KtDwgGrips(m_drawing);
        if (grips && grips->GetExtent(box)) {
            low = box.Min();
            high = box.Max();
        }
    } else {
        KtGeExtent extent;
        if (m_drawing->GetExtent(extent, false) && !extent.IsEmpty()) {
            low = extent.Min();
            high = extent.Max();
        }
    }
    int row = 0;
    row = AddPointRow(kIdsMinimumXY, low, kLengthType, row);
    row = AddPointRow(kIdsMaximumXY, high, kLengthType, row);
    row = AddBlankRow(row);

    std::vector<std::int64_t> perKind;
    std::int64_t total = 0;
    CountEntities(selection, perKind, total);
    KtTbl* kinds = Table(m_drawing, kTblIdEntityClass);
    // Rows follow the kind number, not the name or the count. Kinds that merely fill gaps in the
    // vector have count 0 and get no row.
    for (size_t kind = 0; kind < perKind.size(); ++kind)
        if (perKind[kind] > 0)
            row = AddRow(RowName(kinds, int(kind)), std::to_string(perKind[kind]), row);
    row = AddRow(kSeparatorRow, {}, row);
    row = AddRow(Label(kIdsTotalEntities), std::to_string(total), row);
    // Symbol definitions belong to the drawing as a whole, so a selection summary ends with the
    // entity total.
    if (!selection)
        AddRow(Label(kIdsSymbolDefinitions), std::to_string(Symbols().size()), row);
    m_caption = KtTblCutChars((Message(selection ? kIdsSelection8633 : kIdsDrawing) + kInfoCaption).c_str(),
        kInquireCaptionChars);
}

void KtInquireList::FillSymbolCounts()
{
    m_rows.clear();
    m_caption = Message(kIdsSymbolCount8940);
    int row = 0;
    // No test of the drawing is needed, since Symbols gives an empty list without one.
    for (KtDbEntity* entity : Symbols()) {
        auto* symbol = dynamic_cast<KtDbSymbol*>(entity);
        if (!symbol)
            continue;
        // The count must stay at the front of the text, because sorting by this column reads the
        // leading number and ignores the remarks added after it.
        std::string value = std::to_string(symbol->RefCount());
        if (symbol->Fields().objectID == -1)
            value += " (" + Message(kIdsNotLinkedToDatabase) + ")";
        if (symbol->IsNested(true))
            value += " [" + Message(kIdsNestedSymbol) + "]";
        row = AddRow(symbol->Name(), value, row);
    }
}

// The pointers are not owned and are good only as long as the drawing keeps its symbols. The walk
// uses context 0 and resets it first, so calling this during another walk on that context would
// disturb it.
std::vector<KtDbEntity*> KtInquireList::Symbols() const
{
    std::vector<KtDbEntity*> symbols;
    KtDbDrawing* host = m_drawing ? m_drawing->EntityHost() : nullptr;
    KtWalkDrawing* walks = host ? host->Walks() : nullptr;
    KtGet* context = walks ? walks->GetContext(0) : nullptr;
    if (!context)
        return symbols;
    CAD_EntResetContext(walks, *context);
    KtDbEntity* symbol = nullptr;
    while (CAD_EntGetNextSymbol(walks, 0, nullptr, nullptr, nullptr, &symbol) == KT_STATUS_OK) {
        if (symbol)
            symbols.push_back(symbol);
        // Cleared before each step, so a step that succeeds without giving a symbol does not add
        // the previous one again.
        symbol = nullptr;
    }
    return symbols;
}

bool KtInquireList::SortByColumn(int column)
{
    if (!Sortable() || column < 0 || column > 1)
        return false;
    // The first request for a column sorts it ascending. Repeating it sorts descending and sets
    // the memory to -1, so a third request is ascending again. False is returned both for a
    // descending sort and for a refused one.
    const bool ascending = column != m_lastSorted;
    m_lastSorted = ascending ? column : -1;
    auto less = [column](const Row& a, const Row& b) {
        if (column == 0)
            return AlphaLess(a.label, b.label);
        return LeadingNumber(a.value) < LeadingNumber(b.value);
    };
    if (ascending)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [&less](const Row& a, const Row& b) { return less(b, a); });
    return ascending;
}

std::string KtInquireList::ColumnTitle(int column) const
{
    if (m_id == 350)
        return Label(column == 0 ? kIdsSymbolName8943 : kIdsSymbolCount8940);
    return Label(column == 0 ? kIdsProperty8930 : kIdsValue8951);
}

int KtInquireList::FirstColumnWidth(int clientWidth) const
{
    // Symbol names get two thirds of the width: 300 gives 200, against 150 in the other lists.
    // Multiplying before dividing matters in whole numbers, as 2 / 3 alone would be 0.
    return m_id == 350 ? clientWidth * 2 / 3 : clientWidth / 2;
}
