/*
 * Gathers the drawing's plant inserts into rows and sets them out as a legend table or as
 * clipboard text. The order of calls is fixed: CollectRows fills the rows and groups, SortRows
 * gives their order and ranks, MakeTexts fills the cells, and then PlaceTable or ClipboardText
 * reads them. Build also runs NumberSymbols, which writes onto the inserts the same keys as the
 * table shows. Rows stay where they were added, and the sort order and the lookup maps refer to
 * them by index. With m_isLegend false the same steps serve kits, which get a row for each insert
 * instead of merged ones.
 */
#include "planner/commands/LvLegend.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/app/KtApp.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeInstance.h"
#include "core/document/KtDwgSelection.h"
#include "geometry/ge/AcGeScale.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/text/KtTextFragment.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeExtent.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {


// Header ids of the columns 3-8.
constexpr unsigned kHeaderIds[LegendOptions::kColumns] = { 0, 0, 0, kIdsCommonName10189,
    kIdsBotanicalName10190, kIdsSpanishName10191, kIdsSize10192, kIdsQty, kIdsPrice10215 };

// Rows of the text-alignment table.
constexpr int kAlignLeftCenter = 3;
constexpr int kAlignCenterCenter = 4;
constexpr int kAlignRightCenter = 5;
constexpr int kPenTable = 15;
constexpr int kPenText = 0;
constexpr int kThinPen = 5;
constexpr int kThickPen = 14;
constexpr int kThickPenKit = 7;
// The display of a key: at the symbol's centre or to its right.
constexpr int kKeyAtCentre = 1;
constexpr int kKeyToRight = 3;
// Posted once the table is placed.
constexpr int kCmdAfterLegend = 324;
constexpr double kWidthEpsilon = 1e-6;
constexpr int kCmdCodePosted = 2;

// A text of the program's string tables by id; empty when there is none.
std::string LoadText(unsigned id)
{
    // Zeroed first, so that a load that writes nothing yields an empty string.
    char buffer[512] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// Leaves out the symbol and picture columns: their content is drawn, so they have no cell texts to
// measure or copy.
bool IsTextColumn(int id)
{
    return id == LvLegend::kColumnNumber || (id >= LvLegend::kColumnCommon && id <= LvLegend::kColumnPrice);
}

// A CSV field: quoted, quotes doubled, and a leading "=", "+", "-" or "@"
// kept from being read as a formula by an apostrophe inside the quotes.
void AppendCsvField(std::string& out, const std::string& field)
{
    // The field =5" pot comes out as "'=5"" pot", quotes included.
    out += '"';
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
        out += '\'';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Passes questions on to the application's object database. The database is looked up on each
// call, so without an app or its objects the answers are empty texts and false. The app is not
// owned and must outlive this object.
class AppCatalogue : public LvLegendCatalogue {
public:
    explicit AppCatalogue(LvApp* app) : m_app(app) {}
    std::string CommonName(int id) override { return Db() ? m_app->CommonName(id) : std::string(); }
    std::string Name(int id, int kind) override { return Db() ? Db()->Name(id, Hv::eDbName(kind)) : std::string(); }
    std::string Classification(int id) override { return Db() ? Db()->Classification(id) : std::string(); }
    bool IsPlant(int id) override { return Db() && m_app->IsPlant(id); }
    std::string Price(int id) override { return Db() ? Db()->Price(id, true) : std::string(); }
    std::string DefaultPlantSize(int id) override { return Db() ? Db()->DefaultPlantSize(id) : std::string(); }
    std::string ImageFilename(int id) override { return Db() ? Db()->ImageFilename(id) : std::string(); }

private:
    LvDbObject* Db() const { return m_app && m_app->Objects() ? m_app->ObjectDatabase() : nullptr; }
    LvApp* m_app;
};

// The zero character keeps the parts apart: without it "ab" with "c" and "a" with "bc" would be
// the same key.
std::string Key(const std::string& name, const std::string& size)
{
    std::string key = name;
    key += '\0';
    key += size;
    return key;
}

} // namespace

LegendOptions& LegendOptions::Process()
{
    // One object for the whole process: each LvLegend holds a pointer to it, so a change made
    // through one legend is seen by the next.
    static LegendOptions options;
    return options;
}

// ---- CLegendRowArray -------------------------------------------------------------------

int CLegendRowArray::Add(std::unique_ptr<CLegendRow> row)
{
    // Taken before the push, this is the position the row will have. No method here removes a
    // single row, so indexes stay valid until RemoveAll.
    const int index = int(m_rows.size());
    // emplace keeps an entry that is already there, so with equal name and size, as kits can have,
    // Find returns the earliest row.
    m_byNameSize.emplace(Key(row->commonName, row->size), index);
    for (const LvInsert& insert : row->inserts)
        m_byInsert.emplace(insert.Entity(), index);
    m_rows.push_back(std::move(row));
    return index;
}

void CLegendRowArray::RemoveAll()
{
    m_rows.clear();
    m_byNameSize.clear();
    m_byInsert.clear();
}

int CLegendRowArray::Find(const std::string& commonName, const std::string& size) const
{
    // One buffer for every lookup: a legend asks once per insert.
    m_scratch.assign(commonName);
    // Must join the parts exactly as Key() does or no row is found. The buffer is written by a
    // const method, so one array must not be searched from two threads at once.
    m_scratch += '\0';
    m_scratch += size;
    const auto found = m_byNameSize.find(m_scratch);
    return found == m_byNameSize.end() ? kNotFound : found->second;
}

int CLegendRowArray::Find(const KtDbEntity* insert) const
{
    const auto found = m_byInsert.find(insert);
    return found == m_byInsert.end() ? kNotFound : found->second;
}

// Later inserts must come in through here: an insert put straight into a row's list would be
// counted, but NumberSymbols could not find its row. A row out of range changes nothing.
int CLegendRowArray::AddInsert(int row, KtDbEntity* insert)
{
    if (row < 0 || row >= GetSize())
        return kNotFound;
    m_rows[size_t(row)]->inserts.Add(LvInsert(insert));
    m_byInsert.emplace(insert, row);
    return row;
}

std::unique_ptr<LvLegendCatalogue> LvMakeAppLegendCatalogue(LvApp* app)
{
    return std::make_unique<AppCatalogue>(app);
}

// ---- LvLegend ------------------------------------------------------------------------------

LvLegend::LvLegend(LvPlannerDwg* drawing, LvLegendCatalogue* catalogue, bool isLegend)
    : m_drawing(drawing), m_catalogue(catalogue), m_options(&LegendOptions::Process()), m_isLegend(isLegend)
{
    const double scale = drawing ? drawing->DrawingScale() : 1.0;
    // The height is 0.125 at scale 1 and grows as the scale shrinks: at scale 0.25 it is 0.5
    // drawing units. A scale of zero or less counts as 1.
    m_textHeight = 0.125 / (scale > 0 ? scale : 1.0);
    // This layer has two uses: the table is placed on it, and AddInsert ignores the inserts that
    // lie on it.
    m_tableLayer = drawing && drawing->Layers() ? drawing->Layers()->Handle(isLegend ? kKindLegend : kKindPlotkeeper)
                                                : 0;
    m_order.fill(kColumnEmpty);
}

LvLegend::~LvLegend() = default;

// Ids out of range are dropped and the rest close up from the front. Unlike LoadColumnOrder this
// leaves showColumn alone, so the caller must keep the two in step.
void LvLegend::SetColumnOrder(const std::vector<int>& ids)
{
    m_order.fill(kColumnEmpty);
    size_t at = 0;
    for (int id : ids)
        if (id >= 0 && id < LegendOptions::kColumns && at < m_order.size())
            m_order[at++] = id;
    UpdateNameMode();
}

// Replaces both the order and the shown columns, so an empty text hides them all. "3, -1, 5" gives
// columns 3 and 5, as an id out of range is skipped, while "3, x, 5" stops after 3.
void LvLegend::LoadColumnOrder(const std::string& remembered)
{
    m_order.fill(kColumnEmpty);
    Options().showColumn.fill(false);
    // A list of integers, each after the first preceded by a comma; an item
    // that is no number ends the list.
    size_t at = 0;
    const char* p = remembered.data();
    const char* end = p + remembered.size();
    int taken = 0;
    while (p < end && taken < kMaxOrderIds) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        int id = 0;
        const auto [next, error] = std::from_chars(p, end, id);
        // A number too large for int is an error as well and ends the list in the same way.
        if (error != std::errc())
            break;
        p = next;
        ++taken;
        if (id >= 0 && id < LegendOptions::kColumns && at < m_order.size()) {
            m_order[at++] = id;
            Options().showColumn[size_t(id)] = true;
        }
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        // Something other than a comma after a number ends the list: "3 5" gives column 3 alone.
        if (p < end && *p != ',')
            break;
        if (p < end)
            ++p;
    }
    UpdateNameMode();
}

// Writes the form that LoadColumnOrder reads, such as "3, 5, 8", with the empty slots left out and
// no more ids than the reader takes.
std::string LvLegend::ColumnOrderText() const
{
    std::string text;
    int count = 0;
    for (int id : m_order) {
        if (id == kColumnEmpty || count == kMaxOrderIds)
            continue;
        if (count++)
            text += ", ";
        text += std::to_string(id);
    }
    return text;
}

// The first name column in the order decides which name the rows are sorted and abbreviated by: 0
// common, 1 botanical, 2 Spanish. The order 5, 3 gives 2; an order without a name column gives 0.
void LvLegend::UpdateNameMode()
{
    m_nameMode = 0;
    for (int id : m_order)
        if (id >= kColumnCommon && id <= kColumnSpanish) {
            m_nameMode = id - kColumnCommon;
            return;
        }
}

void LvLegend::ShowColumn(int id, bool on)
{
    if (id < 0 || id >= LegendOptions::kColumns)
        return;
    Options().showColumn[size_t(id)] = on;
    if (on) {
        // A column turned on goes into the first empty slot. The search is for a free slot and not
        // for the id, so the column should not be in the order yet.
        for (int& slot : m_order)
            if (slot == kColumnEmpty) {
                slot = id;
                break;
            }
    } else {
        const auto found = std::find(m_order.begin(), m_order.end(), id);
        if (found != m_order.end()) {
            // Closes the gap so that the empty slots stay at the end: 3, 5, 8 without 5 becomes 3,
            // 8.
            std::move(found + 1, m_order.end(), found);
            m_order.back() = kColumnEmpty;
        }
    }
    UpdateNameMode();
}

// Asks the catalogue once per object id and keeps the answers until CollectRows clears them, as a
// plant can be inserted many times.
const LvLegend::CatalogueEntry& LvLegend::Catalogue(int objectId)
{
    const auto found = m_catalogueCache.find(objectId);
    if (found != m_catalogueCache.end())
        return found->second;
    CatalogueEntry entry;
    if (m_catalogue) {
        entry.common = m_catalogue->CommonName(objectId);
        entry.botanical = m_catalogue->Name(objectId, 1);
        entry.spanish = m_catalogue->Name(objectId, 2);
        entry.group = m_catalogue->Classification(objectId);
        entry.plant = m_catalogue->IsPlant(objectId);
        entry.price = m_catalogue->Price(objectId);
        entry.size = m_catalogue->DefaultPlantSize(objectId);
    }
    return m_catalogueCache.emplace(objectId, std::move(entry)).first->second;
}

// Needs m_drawing, which CollectRows has checked. The existing-object field tested here is also
// the one PlaceTable sets on the table's sample symbols.
bool LvLegend::Skipped(const KtDbEntity* entity) const
{
    const LvLayers* layers = m_drawing->Layers();
    if (layers && layers->IsLayerInternal(entity->Layer(), false))
        return true;
    const LvFields* fields = m_drawing->Fields();
    return fields && fields->IsValue(entity, LvFields::kExistingObject, true, false);
}

bool LvLegend::CollectRows()
{
    // Rows, groups, order and ranks refer to one another by index, so they are emptied together.
    m_rows.RemoveAll();
    m_groups.clear();
    m_sortOrder.clear();
    m_rank.clear();
    m_catalogueCache.clear();
    if (!m_drawing)
        return false;
    std::vector<KtDbEntity*> source;
    KtDwgSelection* selection = m_drawing->Selection();
    KtSet* set = selection && selection->IsAny(0) ? selection->GetSet(0) : nullptr;
    // With nothing selected the option has no effect and the whole main list is read.
    if (Options().selectedOnly && set) {
        source = set->Entities();
        // A table made from a selection goes on the annotation layer. This also changes which
        // inserts AddInsert ignores, so it must be set before the loop below.
        if (m_drawing->Layers())
            m_tableLayer = m_drawing->Layers()->Handle(kKindAnnotation);
    } else if (KtDbList* list = m_drawing->GetListMain()) {
        for (KtDbEntity* entity : *list)
            source.push_back(entity);
    }
    for (KtDbEntity* entity : source) {
        if (Skipped(entity))
            continue;
        if (entity->Type() == KtDbInsert::kType) {
            auto* insert = static_cast<KtDbInsert*>(entity);
            // The insert and the inserts inside its symbol are all offered; AddInsert refuses one
            // whose symbol holds inserts. A symbol holding three shrubs thus counts as three
            // plants and not as four.
            AddInsert(insert);
            if (KtDbSymbol* symbol = insert->GetDefinition())
                if (KtDbList* members = symbol->GetEntList(kSymListCurrent))
                    for (KtDbEntity* member : *members)
                        if (member->Type() == KtDbInsert::kType)
                            AddInsert(static_cast<KtDbInsert*>(member));
        } else if (entity->Type() == KtDbGroup::kType && !(entity->Flags() & 1)) {
            // Group members do not pass through Skipped; their existing-object field is tested
            // here, which keeps out the sample symbols of a placed table.
            const LvFields* fields = m_drawing->Fields();
            for (KtDbEntity* member : *static_cast<KtDbGroup*>(entity)->GetEntList())
                if (member->Type() == KtDbInsert::kType
                    && !(fields && fields->IsValue(member, LvFields::kExistingObject, true, false)))
                    AddInsert(static_cast<KtDbInsert*>(member));
        }
    }
    return !m_rows.IsEmpty();
}

void LvLegend::AddInsert(KtDbInsert* insert, int kitNumber, const std::string& cellLabel)
{
    // Keeps symbols on the table's own layer from being counted as plants.
    if (!insert || insert->Layer() == m_tableLayer)
        return;
    KtDbSymbol* symbol = insert->GetDefinition();
    if (!symbol || symbol->RefCount() == 0)
        return;
    // A symbol that holds other inserts is a container: CollectRows offers its members one by one,
    // so counting it too would count them twice.
    if (KtDbList* members = symbol->GetEntList(kSymListCurrent))
        for (KtDbEntity* member : *members)
            if (member->Type() == KtDbInsert::kType)
                return;
    if (symbol->SymbolType().starts_with('_'))
        return;

    const int id = insert->ObjectID();
    const CatalogueEntry* entry = nullptr;
    std::string insertName;
    // An id of -1 means that the insert has no catalogue object. It is listed only with
    // showNonPlants, under its own name and without price or other names.
    if (id == -1) {
        if (!Options().showNonPlants)
            return;
        insertName = insert->Name();
    } else {
        entry = &Catalogue(id);
        if (!Options().showNonPlants && !entry->plant)
            return;
    }
    const std::string& commonName = entry ? entry->common : insertName;
    LvFields* fields = m_drawing->Fields();
    std::string size;
    // The size set on the insert comes first; the catalogue's default size fills in only when that
    // is empty.
    if (fields)
        fields->Value(insert, LvFields::kPlantSize, &size);
    if (size.empty() && entry)
        size = entry->size;
    std::string group = !m_isLegend ? KitGroupName(kitNumber) : entry ? entry->group : symbol->SymbolType();
    int groupIndex = -1;
    if (Options().groupByPlantType) {
        const auto found = std::find(m_groups.begin(), m_groups.end(), group);
        // Groups are numbered as they are first met: with two there already, a new name gets index
        // 2, which is where the push puts it. The index stays -1 when grouping is off.
        groupIndex = int(found - m_groups.begin());
        if (found == m_groups.end())
            m_groups.push_back(std::move(group));
    }
    if (!cellLabel.empty() && fields) {
        // The change is recorded before the fields are written, so that undo has the earlier
        // values.
        m_drawing->UndoRecordChange(insert);
        fields->SetValue(insert, LvFields::kGardenCell, cellLabel.c_str());
        fields->SetValue(insert, LvFields::kGardenKitNumber, kitNumber);
    }
    if (m_isLegend) {
        // A legend merges inserts of equal name and size into one row and counts them, so one
        // plant in two sizes takes two rows. A kit skips this.
        const int existing = m_rows.Find(commonName, size);
        if (existing != CLegendRowArray::kNotFound) {
            m_rows.AddInsert(existing, insert);
            return;
        }
    }
    auto row = std::make_unique<CLegendRow>();
    row->objectId = id;
    row->groupIndex = groupIndex;
    row->commonName = commonName;
    if (entry) {
        row->botanicalName = entry->botanical;
        row->spanishName = entry->spanish;
        row->price = entry->price;
    }
    row->size = std::move(size);
    row->cellLabel = cellLabel;
    // The key starts as the common name; MakeTexts replaces it when keys are abbreviated.
    row->key = row->commonName;
    row->inserts.Add(LvInsert(insert));
    m_rows.Add(std::move(row));
}

std::string LvLegend::SortName(const CLegendRow& row) const
{
    switch (m_nameMode) {
    case 1: return row.botanicalName;
    case 2: return row.spanishName;
    default: return row.commonName;
    }
}

// Takes the first character and each one that follows a space, with case unchanged: "Red Maple"
// gives "RM", and a double space between the words changes nothing.
std::string LvLegend::Abbreviation(const CLegendRow& row) const
{
    const std::string name = SortName(row);
    std::string out;
    if (name.empty())
        return out;
    // Whole characters: a UTF-8 lead byte and its continuation bytes.
    auto take = [&](size_t at) {
        size_t end = at + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        out.append(name, at, end - at);
    };
    take(0);
    for (size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == ' ' && name[i + 1] != ' ')
            take(i + 1);
    return out;
}

// Sorts indexes and leaves the rows in place, since the lookup maps in m_rows hold row positions.
void LvLegend::SortRows()
{
    const int n = m_rows.GetSize();
    std::vector<std::string> texts;
    texts.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const CLegendRow& row = *m_rows[i];
        std::string text;
        // The group name leads the sort text to bring a group's rows together; the table and the
        // clipboard text start a heading wherever the group index changes.
        if (Options().groupByPlantType && row.groupIndex >= 0 && size_t(row.groupIndex) < m_groups.size())
            text = m_groups[size_t(row.groupIndex)];
        text += SortName(row);
        text += row.commonName;
        texts[size_t(i)] = std::move(text);
    }
    m_sortOrder.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_sortOrder[size_t(i)] = i;
    // The comparison is by bytes, so capitals come before small letters. Rows with equal texts
    // come in no promised order.
    std::sort(m_sortOrder.begin(), m_sortOrder.end(),
        [&](int a, int b) { return texts[size_t(a)] < texts[size_t(b)]; });
    // The reverse of the sort order: the order 2, 0, 1 gives the ranks 1, 2, 0, so row 2 is listed
    // first.
    m_rank.assign(size_t(n), 0);
    for (int r = 0; r < n; ++r)
        m_rank[size_t(m_sortOrder[size_t(r)])] = r;
}

bool LvLegend::Abbreviating() const
{
    return m_drawing && (m_drawing->DisplayKeyAsLetter() & 4) != 0;
}

// Must run after SortRows, because the number column is made from the ranks. False means that the
// order holds no column at all.
bool LvLegend::MakeTexts()
{
    if (std::all_of(m_order.begin(), m_order.end(), [](int id) { return id == kColumnEmpty; }))
        return false;
    const int n = m_rows.GetSize();
    m_longest.fill(0);
    for (auto& column : m_cells)
        column.assign(size_t(n), std::string());
    const bool abbreviate = Abbreviating();
    if (abbreviate) {
        // Unique keys: a repeat gets '1' + n, n counting the earlier repeats.
        std::unordered_map<std::string, int> seen;
        // Runs in the order the rows were found, not in sorted order, so the row found first keeps
        // the plain key: three rows abbreviated "RM" get RM, RM1 and RM2.
        for (int i = 0; i < n; ++i) {
            CLegendRow& row = *m_rows[i];
            const std::string key = Abbreviation(row);
            int& repeats = seen[key];
            row.key = repeats ? key + char('1' + (repeats - 1)) : key;
            ++repeats;
        }
    }
    // Counts characters and not bytes by passing over UTF-8 continuation bytes: "Piña" has 5 bytes
    // and counts 4.
    auto measure = [&](int column, const std::string& text) {
        int characters = 0;
        for (char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++characters;
        m_longest[size_t(column)] = std::max(m_longest[size_t(column)], characters);
    };
    const auto& show = Options().showColumn;
    for (int i = 0; i < n; ++i) {
        const CLegendRow& row = *m_rows[i];
        for (int column = 0; column < LegendOptions::kColumns; ++column) {
            // The cells of a hidden column stay as empty strings, one for each row, so indexing
            // them by row still works.
            if (!show[size_t(column)] || !IsTextColumn(column))
                continue;
            std::string text;
            switch (column) {
            case kColumnNumber:
                // Ranks start at 0 and the printed numbers at 1. NumberSymbols forms its key in
                // the same way; change both together or the table and the drawing will disagree.
                text = abbreviate ? row.key : (m_drawing ? m_drawing->LegendKey(Rank(i) + 1) : std::to_string(Rank(i) + 1));
                break;
            case kColumnCommon: text = row.commonName; break;
            case kColumnBotanical: text = row.botanicalName; break;
            case kColumnSpanish: text = row.spanishName; break;
            case kColumnSize: text = row.size; break;
            case kColumnQuantity: text = std::to_string(row.inserts.GetSize()); break;
            case kColumnPrice: text = row.price; break;
            default: break;
            }
            measure(column, text);
            m_cells[size_t(column)][size_t(i)] = std::move(text);
        }
    }
    return true;
}

// Reads the cells made by MakeTexts, in sorted order. The text form parts cells with tabs and ends
// lines with CR LF; the CSV form uses commas and a single LF.
std::string LvLegend::ClipboardText(eClipboard format) const
{
    const bool text = format == eClipboard::Text;
    std::string out;
    // Starts at -2 because -1 is a real value, a row without a group, which must also get its
    // heading line.
    int lastGroup = -2;
    for (int index : m_sortOrder) {
        const CLegendRow& row = *m_rows[index];
        if (Options().groupByPlantType && row.groupIndex != lastGroup) {
            lastGroup = row.groupIndex;
            const std::string header =
                row.groupIndex >= 0 && size_t(row.groupIndex) < m_groups.size() ? m_groups[size_t(row.groupIndex)] : "";
            if (text)
                out += header.empty() ? " " : header;
            else
                AppendCsvField(out, header);
            out += text ? "\r\n" : "\n";
        }
        bool first = true;
        std::string last;
        for (int column : m_order) {
            if (column == kColumnEmpty || !IsTextColumn(column) || !Options().showColumn[size_t(column)])
                continue;
            std::string cell = m_cells[size_t(column)].empty() ? std::string() : m_cells[size_t(column)][size_t(index)];
            // A blank cell is written as one space, so the columns after it keep their place.
            if (cell.empty())
                cell = " ";
            if (!first)
                out += text ? "\t" : ",";
            first = false;
            if (text)
                out += cell;
            else
                AppendCsvField(out, cell);
        }
        out += text ? "\r\n" : "\n";
    }
    return out;
}

bool LvLegend::Copy()
{
    const bool collected = CollectRows();
    SortRows();
    const bool texts = MakeTexts();
    const std::string text = collected && texts ? ClipboardText(eClipboard::Text) : std::string();
    const std::string csv = collected && texts ? ClipboardText(eClipboard::Csv) : std::string();
    // Nothing to list, no column chosen and a clipboard that refuses the forms all end here with
    // the same message.
    if (text.empty() || !PfGetUi().SetClipboardForms(text, csv)) {
        CAD_MsgDispatch(CADMSG_BOX | CADMSG_WARNING, int(kIdsCouldNotLockMemoryCopyFailed));
        return false;
    }
    return true;
}

// Brings the keys in the drawing into line with the rows. With the number column shown each insert
// gets its row's key; otherwise, or with no rows, the displayed keys are switched off. It relies
// on the ranks and keys of the last SortRows and MakeTexts.
void LvLegend::NumberSymbols()
{
    KtDbList* list = m_drawing ? m_drawing->GetListMain() : nullptr;
    LvFields* fields = m_drawing ? m_drawing->Fields() : nullptr;
    if (!list || !fields)
        return;
    const bool number = Options().showColumn[kColumnNumber] && !m_rows.IsEmpty();
    const bool abbreviate = Abbreviating();
    const int display = Options().keyPlacement == 1 ? kKeyToRight : kKeyAtCentre;
    auto numberOne = [&](KtDbEntity* insert) {
        m_drawing->UndoRecordChange(insert);
        fields->Delete(insert, LvFields::kLegendKey);
        // An insert that belongs to no row has its kLegendKey field deleted and gets no new key.
        const int row = m_rows.Find(insert);
        if (row == CLegendRowArray::kNotFound)
            return;
        const std::string key = abbreviate ? m_rows[row]->key : m_drawing->LegendKey(Rank(row) + 1);
        fields->SetValue(insert, LvFields::kLegendString, key.c_str());
        insert->SetDBFlag(display);
    };
    for (KtDbEntity* entity : *list) {
        if (number) {
            if (entity->Type() == KtDbInsert::kType) {
                numberOne(entity);
            } else if (entity->Type() == KtDbGroup::kType && !(entity->Flags() & 1)) {
                if (entity->Flags() & 2) {
                    m_drawing->UndoRecordChange(entity);
                    entity->SetDBFlag(display);
                }
                for (KtDbEntity* member : *static_cast<KtDbGroup*>(entity)->GetEntList())
                    if (member->Type() == KtDbInsert::kType)
                        numberOne(member);
            }
            continue;
        }
        // Only what shows a key is recorded and changed.
        const bool fill =
            entity->Type() == KtDbGroup::kType && m_drawing->IsGroupSymbolFill(static_cast<KtDbGroup*>(entity));
        bool shown = entity->GetDBFlag() != 0;
        // In a symbol-fill group a member may show a key while the group itself does not, so both
        // are looked at before the group is passed over.
        if (fill)
            for (KtDbEntity* member : *static_cast<KtDbGroup*>(entity)->GetEntList())
                shown = shown || member->GetDBFlag() != 0;
        if (!shown)
            continue;
        m_drawing->UndoRecordChange(entity);
        entity->SetDBFlag(0);
        if (fill)
            for (KtDbEntity* member : *static_cast<KtDbGroup*>(entity)->GetEntList())
                member->SetDBFlag(0);
    }
}

bool LvLegend::Build()
{
    // Collecting, sorting and making texts come before the undo step is opened, so a legend with
    // nothing to show leaves the drawing as it was.
    if (!CollectRows())
        return false;
    SortRows();
    if (!MakeTexts())
        return false;
    // One step: the old table's removal, the new table and every key.
    m_drawing->UndoOpen(kCmdLegend);
    // The table comes before the keys: if it cannot be placed, the symbols are not renumbered.
    if (!PlaceTable())
        return false;
    NumberSymbols();
    m_drawing->UndoOpen(kCmdLegend);
    return true;
}

void LvLegend::PlacePicture(int objectId, KtDbGroup& table, const KtGePoint3d& corner, double width, double height,
    const KtProperty& property)
{
    // No catalogue, no file name or a cell without positive size means no picture, and the cell
    // stays blank.
    const std::string file = m_catalogue ? m_catalogue->ImageFilename(objectId) : std::string();
    if (file.empty() || !(width > 0) || !(height > 0))
        return;
    // Into the table's group: the add context names its list while the
    // picture is made; the picture embeds its image once it is in.
    KtDwgAddDrawing adder(*m_drawing);
    // Save and restore must stay paired around the picture; otherwise whatever is added later
    // through this adder would still go into the table's group.
    adder.SaveAddContext();
    adder.SetAddContext({ 1, table.GetEntList(), &table });
    const KtGeInstance placement(corner.x, corner.y, width, height, KtGeAngle(0.0));
    KtDbEntity* picture = nullptr;
    CAD_EntAddPicture(&adder, file.c_str(), 1, 0, 0, &placement, nullptr, &property, &picture);
    adder.RestoreAddContext();
}

std::string LvLegend::TableTitle() const
{
    return LoadText(kIdsLegend);
}

KtGePoint3d LvLegend::TableOrigin(double /*rowHeight*/, double gap) const
{
    // Right of everything drawn, level with its top.
    KtGeExtent extents;
    const bool hasExtent = m_drawing->GetExtent(extents, false) && !extents.IsEmpty();
    // With the drawing's corner at (100, 80) and a gap of 0.3 the table starts at (100.6, 80); an
    // empty drawing gives (0, 0).
    return KtGePoint3d(hasExtent ? extents.Max().x + 2 * gap : 0, hasExtent ? extents.Max().y : 0, 0);
}

// Works in three stages: makes and measures the texts, removes the old legend, then draws the rows
// block by block and after them the frame, title and headers. Widths must be final before the
// first line is drawn, since nothing is moved afterwards.
bool LvLegend::PlaceTable()
{
    KtDbDrawing* host = m_drawing->EntityHost();
    if (!host)
        return false;
    const double h = m_textHeight;
    const double scale = m_drawing->DrawingScale() > 0 ? m_drawing->DrawingScale() : 1.0;
    // With h = 0.125 at scale 1 the padding is 0.03125, the margins 0.01 and 0.05, the row height
    // rh 0.1875, the gap 0.2875 and the symbol cell's width ch 0.2075.
    const double pad = 0.25 * h;
    const double m1 = 0.01 / scale;
    const double m2 = 0.05 / scale;
    const double rh = h + 2 * pad;
    const double gap = rh + 2 * m2;
    const double ch = rh + 2 * m1;
    const auto& show = Options().showColumn;
    const bool grouping = Options().groupByPlantType;
    const bool kit = !m_isLegend;
    // The legend places its columns in the user's order; a kit places every
    // shown column in the fixed order, and only those of its own order get
    // a header and column lines.
    std::vector<int> placing;
    if (kit) {
        for (int id = 0; id < LegendOptions::kColumns; ++id)
            if (show[size_t(id)])
                placing.push_back(id);
    } else {
        placing.assign(m_order.begin(), m_order.end());
    }
    auto inOrder = [&](int id) { return std::find(m_order.begin(), m_order.end(), id) != m_order.end(); };

    KtProperty property;
    property.SetToDefault(m_drawing);
    property.SetLayer(m_tableLayer);

    // Cell texts, measured.
    std::array<double, LegendOptions::kColumns> width{};
    auto makeText = [&](const std::string& string, int align, double height) {
        auto text = std::make_unique<KtDbText>();
        text->SetProperty(property);
        text->SetPenColor(kPenText);
        text->setAlignment(align);
        text->setWidthFactor(m_drawing->TextAspect());
        KtTextFragment run;
        run.SetHeight(height);
        run.SetFont(std::uint32_t(std::max(0, m_drawing->DefaultFont())));
        // An empty cell still becomes a text of one space, so each shown cell has an object to be
        // placed.
        run.SetText(string.empty() ? " " : string.c_str());
        text->SetFragments(run);
        return text;
    };
    auto extentWidth = [](KtDbText& text) {
        KtGeExtent extent;
        if (!text.GetExtent(extent) || extent.IsEmpty())
            return 0.0;
        return extent.Max().x - extent.Min().x;
    };
    const int n = m_rows.GetSize();
    std::array<std::vector<std::unique_ptr<KtDbText>>, LegendOptions::kColumns> cells;
    std::array<std::unique_ptr<KtDbText>, LegendOptions::kColumns> headers;
    for (int column = kColumnCommon; column <= kColumnPrice; ++column)
        if (show[size_t(column)]) {
            headers[size_t(column)] = makeText(LoadText(kHeaderIds[column]), kAlignCenterCenter, h);
            // The header sets the column's first width; the cells below can only widen it.
            width[size_t(column)] = extentWidth(*headers[size_t(column)]);
        }
    for (int column = 0; column < LegendOptions::kColumns; ++column) {
        if (!show[size_t(column)] || !IsTextColumn(column))
            continue;
        const int align = column >= kColumnCommon && column <= kColumnSize ? kAlignLeftCenter : kAlignRightCenter;
        // Cells are stored by row index and not by place in the table, so the drawing loop must
        // fetch them with the index taken from m_sortOrder.
        for (int i = 0; i < n; ++i) {
            cells[size_t(column)].push_back(makeText(Cell(column, i), align, h));
            width[size_t(column)] = std::max(width[size_t(column)], extentWidth(*cells[size_t(column)].back()));
        }
    }
    std::vector<std::unique_ptr<KtDbText>> groupHeaders;
    double groupWidth = 0;
    if (grouping)
        for (const std::string& group : m_groups) {
            groupHeaders.push_back(makeText(group, kAlignLeftCenter, h));
            groupWidth = std::max(groupWidth, extentWidth(*groupHeaders.back()));
        }
    auto title = makeText(TableTitle(), kAlignCenterCenter, 2 * h);
    groupWidth = std::max(groupWidth, extentWidth(*title));

    // The margins taken off here are added back with the other columns' below, so the symbol and
    // picture columns end up exactly ch wide.
    if (n > 0 && show[kColumnSymbol])
        width[kColumnSymbol] = ch - 2 * m2;
    if (n > 0 && show[kColumnPicture])
        width[kColumnPicture] = ch - 2 * m2;
    double W = 0;
    for (int id : placing)
        if (id != kColumnEmpty) {
            // A column without width is hidden or empty and gets no margins, so it takes no room
            // in the table.
            if (width[size_t(id)] > kWidthEpsilon)
                width[size_t(id)] += 2 * m2;
            W += width[size_t(id)];
        }
    // A long group heading can make the table wider than its columns; the extra room stays at the
    // right of each block.
    if (grouping)
        W = std::max(W, groupWidth);
    const int blocks = std::max(1, Options().blocks);
    const int lines = n + (grouping ? int(m_groups.size()) : 0);
    // Rounded up so that all lines fit: 13 lines, headings included, in 3 blocks give (13 + 2) / 3
    // = 5 to a block.
    const int perBlock = std::max(1, (lines + blocks - 1) / blocks);

    // The old legend goes inside the step the caller opened; the kit
    // layout has removed the old kits already.
    if (m_isLegend && m_drawing->Layers()) {
        // The entities are gathered into an array first, since erasing them while walking the
        // layer would change what is being walked. Just the legend layer is searched, not the
        // annotation layer that tables from a selection use.
        KtDbEntityArray old;
        m_drawing->Layers()->EntitiesOnLayer(kKindLegend, old, false);
        for (KtDbEntity* entity : old) {
            // Taken out of the selection before it is erased, so that the selection does not go on
            // holding an entity that is gone.
            if (KtDwgSelection* selection = m_drawing->Selection())
                selection->UserDelete(entity, false);
            entity->Erase();
            entity->Delete(0);
        }
    }
    // Asked for only after the old legend has gone; otherwise the old table would count in the
    // extents and each rebuild would move the legend further right.
    const KtGePoint3d O = TableOrigin(rh, gap);

    auto* group = new KtDbGroup;
    group->SetProperty(property);
    // The group joins the drawing first, then its member list receives the lines, texts and
    // symbols one by one.
    group->AddToDwg(host, nullptr, 0);
    m_table = group;
    KtDbList* members = group->GetEntList();
    const int thick = kit ? kThickPenKit : kThickPen;
    auto line = [&](double x1, double y1, double x2, double y2, int pen) {
        if (x1 == x2 && y1 == y2)
            return;
        auto* l = new KtDbLine(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0), &property);
        l->SetPenColor(kPenTable);
        l->SetPenWidth(pen);
        l->AddToDwg(host, members, 0);
    };
    auto place = [&](std::unique_ptr<KtDbText> text, double x, double y) {
        text->setPosition(KtGePoint3d(x, y, 0));
        text->AddToDwg(host, members, 0);
        // The drawing's list holds the text from here on; without the release the pointer would
        // delete it at the end of this call.
        text.release();
    };
    // Draws the left edge and then the right edge of each column. For a kit x also moves past
    // columns outside its own order, which get no line, so the later lines still meet their
    // columns.
    auto columnLines = [&](double x0, double from, double to) {
        double x = x0;
        line(x, from, x, to, kThinPen);
        for (int id : placing)
            if (id != kColumnEmpty) {
                x += width[size_t(id)];
                if (inOrder(id))
                    line(x, from, x, to, kThinPen);
            }
    };

    // y is the middle of the current line, not its top: the texts sit at y and the rules at y plus
    // or minus half of rh.
    double x0 = O.x, y = O.y;
    const double top = O.y;
    double bottom = O.y, groupTop = O.y;
    int inBlock = 0;
    int previousGroup = -2;
    for (size_t r = 0; r < m_sortOrder.size(); ++r) {
        const int index = m_sortOrder[r];
        const CLegendRow& row = *m_rows[index];
        double x = x0;
        if (grouping && row.groupIndex != previousGroup) {
            // A new group closes the one above it with its column lines and a bottom rule; before
            // the first row there is nothing to close.
            if (r != 0) {
                columnLines(x0, groupTop + rh / 2, y + rh / 2);
                line(x0, y + rh / 2, x0 + W, y + rh / 2, kThinPen);
            }
            // The extra space above a heading is given in a single block only; with several blocks
            // each line takes exactly rh, so the lines of neighbouring blocks stay level.
            if (blocks == 1)
                y -= pad;
            // Placing moves the heading's text away, so the null test keeps an index that turns up
            // again from placing an empty pointer.
            if (row.groupIndex >= 0 && size_t(row.groupIndex) < groupHeaders.size()
                && groupHeaders[size_t(row.groupIndex)])
                place(std::move(groupHeaders[size_t(row.groupIndex)]), x + m2, y);
            y -= rh;
            groupTop = y;
            // A heading counts as a line and may be the last in its block; the group's rows then
            // start at the top of the next one.
            if (++inBlock == perBlock) {
                bottom = std::min(bottom, y);
                x0 += W;
                x = x0;
                y = top;
                groupTop = top;
                inBlock = 0;
            }
        }
        previousGroup = row.groupIndex;
        line(x, y + rh / 2, x + W, y + rh / 2, kThinPen);
        for (int id : placing) {
            if (id == kColumnEmpty)
                continue;
            const double w = width[size_t(id)];
            // These texts are aligned to the right, so they are placed at the column's right edge
            // less the margin. Placing moves the cell out, and cells exist for shown columns only,
            // so each text column in the order must be shown and stand there once.
            if (id == kColumnNumber || id == kColumnQuantity || id == kColumnPrice)
                place(std::move(cells[size_t(id)][size_t(index)]), x + w - m2, y);
            else if (id >= kColumnCommon && id <= kColumnSize)
                place(std::move(cells[size_t(id)][size_t(index)]), x + m2, y);
            else if (id == kColumnSymbol && !row.inserts.empty()) {
                // The first insert of the row stands for them all, and its symbol is looked up in
                // the drawing by name.
                auto* first = dynamic_cast<KtDbInsert*>(row.inserts.front().Entity());
                auto* symbol = first ? dynamic_cast<KtDbSymbol*>(m_drawing->FindSymbol(first->Name().c_str())) : nullptr;
                KtGeExtent box;
                if (symbol && symbol->GetExtent(box) && !box.IsEmpty()) {
                    const double sw = box.Max().x - box.Min().x;
                    const double sh = box.Max().y - box.Min().y;
                    const double cw = ch - 2 * m1, chh = rh - 2 * m1;
                    // The larger scale at which the symbol still fits both ways. A 4 by 2 symbol
                    // in a cell of 0.1875 by 0.1675 takes min(0.046875, 0.08375) = 0.046875. A
                    // symbol flat in one direction is scaled by the other, and one without any
                    // size gives 0 and is not drawn.
                    const double k = sw > 0 && sh > 0 ? std::min(cw / sw, chh / sh) : (sw > 0 ? cw / sw : (sh > 0 ? chh / sh : 0));
                    if (k > 0 && std::isfinite(k)) {
                        auto* insert = new KtDbInsert;
                        insert->SetProperty(property);
                        if (insert->SetDefinition(symbol)) {
                            insert->setScaleFactors(AcGeScale3d(k, k, k));
                            const double cx = x + m1 + cw / 2, cy = y;
                            // The middle of the scaled box, not the symbol's base point, goes to
                            // the middle of the cell, so a symbol drawn away from its base point
                            // is still centred.
                            insert->setPosition(KtGePoint3d(cx - k * (box.Min().x + sw / 2), cy - k * (box.Min().y + sh / 2), 0));
                            insert->SetPenColor(kPenTable);
                            insert->AddToDwg(host, members, 0);
                            // Marks the sample as an existing object, so that the next CollectRows
                            // does not count it as a plant.
                            if (LvFields* fields = m_drawing->Fields())
                                fields->SetValue(insert, LvFields::kExistingObject, 1);
                        } else {
                            // The insert was not added to the drawing, so it has to be freed here.
                            delete insert;
                        }
                    }
                }
            } else if (id == kColumnPicture && row.objectId != -1) {
                PlacePicture(row.objectId, *group, KtGePoint3d(x + m1, y - rh / 2 + m1, 0), ch - 2 * m1,
                    rh - 2 * m1, property);
            }
            x += w;
        }
        y -= rh;
        // A full block gets its column lines, then drawing goes on one table width to the right
        // and from the top again. bottom keeps the lowest y reached, for the frame.
        if (++inBlock == perBlock) {
            bottom = std::min(bottom, y);
            columnLines(x0, (grouping ? groupTop : top) + rh / 2, y + rh / 2);
            x0 += W;
            y = top;
            groupTop = top;
            inBlock = 0;
        }
    }
    // The last block was not filled, so its column lines are still to be drawn. With several
    // blocks it may end above the frame's bottom, hence the rule of its own under its last row.
    if (inBlock > 0) {
        bottom = std::min(bottom, y);
        columnLines(x0, (grouping ? groupTop : top) + rh / 2, y + rh / 2);
        if (blocks > 1)
            line(x0, y + rh / 2, x0 + W, y + rh / 2, kThinPen);
    }
    // Frame.
    const double T = top + rh / 2;
    const double Wt = W * blocks;
    line(O.x, T, O.x + Wt, T, thick);
    // One upright more than there are blocks, each down to the lowest block's end: after 4 rows
    // bottom is 4 rh below the start, and half of rh above it is the lower edge of the fourth row.
    for (int i = 0; i <= blocks; ++i)
        line(O.x + W * i, T, O.x + W * i, bottom + rh / 2, thick);
    line(O.x, bottom + rh / 2, O.x + Wt, bottom + rh / 2, thick);
    // The header row lies from T to T + rh and the title band from there to T + 3 rh, so T + 2 rh
    // is the middle of the title band.
    place(std::move(title), O.x + Wt / 2, T + 2 * rh);
    // Headers in every block.
    for (int i = 0; i < blocks; ++i) {
        double x = O.x + W * i;
        for (int id : placing) {
            if (id == kColumnEmpty)
                continue;
            const double w = width[size_t(id)];
            if (headers[size_t(id)] && inOrder(id)) {
                // Each block but the last gets a copy and the last takes the original; moving it
                // earlier would leave the later blocks without a header.
                auto header = i + 1 == blocks ? std::move(headers[size_t(id)])
                                              : std::make_unique<KtDbText>(*headers[size_t(id)]);
                place(std::move(header), x + w / 2, T + 0.5 * rh);
            }
            x += w;
        }
        columnLines(O.x + W * i, T, T + rh);
    }
    line(O.x, T, O.x, T + 3 * rh, thick);
    line(O.x + Wt, T, O.x + Wt, T + 3 * rh, thick);
    line(O.x, T + 3 * rh, O.x + Wt, T + 3 * rh, thick);
    line(O.x, T + rh, O.x + Wt, T + rh, kThinPen);

    if (KtDwgSelection* selection = m_drawing->Selection()) {
        // The earlier selection is dropped so that the new table alone is selected.
        selection->UserClear(true, false);
        selection->UserAdd(group, false);
    }
    m_drawing->AutoRedraw();
    if (m_isLegend && m_drawing->App())
        m_drawing->App()->PostCommand(kCmdAfterLegend, kCmdCodePosted, kPostToMainFrame);
    return true;
}
