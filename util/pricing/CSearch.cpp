/*
 * Runs the plant search behind a dialog, from restoring the last criteria to handing back the
 * objects found. Check boxes and radio buttons live in m_boxes, keyed by control id; OnInitDialog
 * fills them from the registry, OnClicked keeps dependent boxes in step, and SaveSettings writes
 * them back. OnOK cleans the typed name, saves, validates, then passes the result of BuildSQL to
 * RunSearch. The statement narrows rows by category, sunlight, season, colour and zone; name,
 * exact zone numbers and height are tested row by row while reading. Results are gathered locally
 * first and copied to the caller's holders only after the last row has been read.
 */
#include "util/pricing/CSearch.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"

namespace {

// The top two bits of a saved selection carry the master boxes and the low bits carry single
// entries by position. The longest criterion group has ten entries, bits 0 to 9, so a group's
// entries never reach these two.
constexpr uint32_t kBitAll = 1u << 31;
constexpr uint32_t kBitSecond = 1u << 30; // "All Plants", or the zones' "Current Settings"
// "All Plants" stands for the first entries of the category list.
constexpr size_t kPlantCategories = 4;
// Must match the number of entries in ZoneGroup, because the zone boxes are also walked by number
// through zoneControl.
constexpr int kZoneCount = 10;

// RunSearch reads these columns by position: 0 to 2 are the names, 3 and 4 the heights, 5 the
// zones and 6 the id. Changing the order here means changing the indexes there.
constexpr const char* kSelect =
    "select CommonName, BotanicalName, SpanishName, TypicalHeight, MaximumHeight, ClimateZones, ObjectID from Objects";

int zoneControl(int zone)
{
    return CSearch::kIdcZone1 + zone - 1;
}

} // namespace

// ---- Tables ----------------------------------------------------------------------

const CSearch::Group& CSearch::SunGroup()
{
    // The order of the boxes is part of the saved format, since GroupBits stores positions and not
    // codes. Full Sun and Full Shade checked save as bits 0 and 3, the value 9, although their
    // codes are 30 and 31. Moving an entry would make old settings restore the wrong box.
    static const Group g{"Sun",
                         kIdcSunAll,
                         {{kIdcFullSun, 30, "Full Sun"},
                          {kIdcLiteShade, 32, "Lite Shade"},
                          {kIdcMostlyShade, 33, "Mostly Shade"},
                          {kIdcFullShade, 31, "Full Shade"}}};
    return g;
}

const CSearch::Group& CSearch::ColorGroup()
{
    static const Group g{"FlowerColor",
                         kIdcColorAll,
                         {{kIdcRed, 21, "Red"},
                          {kIdcOrange, 26, "Orange"},
                          {kIdcMixed, 29, "Mixed"},
                          {kIdcWhite, 25, "White"},
                          {kIdcPink, 23, "Pink"},
                          {kIdcBlue, 24, "Blue"},
                          {kIdcYellow, 22, "Yellow"},
                          {kIdcLavender, 27, "Lavender"},
                          {kIdcPurple, 28, "Purple"}}};
    return g;
}

const CSearch::Group& CSearch::SeasonGroup()
{
    static const Group g{"FlowerSeason",
                         kIdcSeasonAll,
                         {{kIdcEarlySpring, 11, "Early Spring"},
                          {kIdcSpring, 12, "Spring"},
                          {kIdcLateSpring, 13, "Late Spring"},
                          {kIdcEarlySummer, 14, "Early Summer"},
                          {kIdcSummer, 15, "Summer"},
                          {kIdcLateSummer, 16, "Late Summer"},
                          {kIdcEarlyFall, 17, "Early Fall"},
                          {kIdcFall, 18, "Fall"},
                          {kIdcLateFall, 19, "Late Fall"}}};
    return g;
}

// Here the code is the zone number itself, and entry z - 1 is zone z. OnInitDialog relies on that
// when it reads bit z - 1 for zone z from the value GroupBits produced.
const CSearch::Group& CSearch::ZoneGroup()
{
    static const Group g{"ClimateZones",
                         kIdcZoneAll,
                         {{zoneControl(1), 1, "Zone 1 (Below -50F/-46C')"},
                          {zoneControl(2), 2, "Zone 2 (-50 to -40F/-46 to -40C)"},
                          {zoneControl(3), 3, "Zone 3 (-40 to -30F/-40 to -34C)"},
                          {zoneControl(4), 4, "Zone 4 (-30 to -20F/-34 to -28C)"},
                          {zoneControl(5), 5, "Zone 5 (-20 to -10F/-28 to -22C)"},
                          {zoneControl(6), 6, "Zone 6 (-10 to 0F/-22 to -18C)"},
                          {zoneControl(7), 7, "Zone 7 (0 to 10F/-18 to -12C)"},
                          {zoneControl(8), 8, "Zone 8 (10 to 20F/-12 to -6C)"},
                          {zoneControl(9), 9, "Zone 9 (20F to 30F/-6 to 0C)"},
                          {zoneControl(10), 10, "Zone 10 (Above 30F/0C)"}}};
    return g;
}

// Heights rise from first to last, and the first and last entries mark the full range in
// InHeightRange. The list must hold exactly kHeightCount entries, as the default, reset and
// restored indexes are all based on that constant.
const std::vector<CSearch::Height>& CSearch::HeightList()
{
    static const std::vector<Height> list = {
        {"6\"", 6},   {"12\"", 12}, {"18\"", 18}, {"24\"", 24},  {"36\"", 36},  {"48\"", 48},  {"5'", 60},
        {"6'", 72},   {"8'", 96},   {"10'", 120}, {"15'", 180}, {"20'", 240}, {"30'", 360}, {"50+'", 600},
    };
    return list;
}

// ---- Construction --------------------------------------------------------------------

CSearch::CSearch(PfWindow* parent, int /*category*/, int /*value*/, std::vector<std::string>* commonNames,
                 std::vector<std::string>* botanicalNames, std::vector<std::string>* spanishNames,
                 std::string* statement, HvIntArray* objectIDs)
    : m_parent(parent), m_common(commonNames), m_botanical(botanicalNames), m_spanish(spanishNames),
      m_statement(statement), m_ids(objectIDs)
{
    // Emptied at once, so after a cancelled or failed search the caller finds no statement from an
    // earlier run. The result lists are not cleared; RunSearch appends to them.
    if (m_statement)
        m_statement->clear();
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
    m_connection.Open();
    // Creates an entry for each of these boxes up front, unchecked and enabled, so m_boxes is
    // complete before OnInitDialog applies the saved state.
    for (int id : {kIdcContains, kIdcBeginsWith, kIdcEndsWith, kIdcMatchExact, kIdcAllSizes, kIdcAllCategories,
                   kIdcAllPlants, kIdcCurrentSettings})
        m_boxes[id];
    for (const Group* g : {&SunGroup(), &ColorGroup(), &SeasonGroup(), &ZoneGroup()}) {
        m_boxes[g->allControl];
        for (const Criterion& c : g->boxes)
            m_boxes[c.control];
    }
}

bool CSearch::Checked(int control) const
{
    // Looks the control up without inserting it, unlike At, so a control with no entry simply
    // counts as unchecked.
    auto it = m_boxes.find(control);
    return it != m_boxes.end() && it->second.checked;
}

int CSearch::DoModal()
{
    // With no views available the dialog cannot be shown, and the caller sees the same result as a
    // cancel.
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunSearch(*this) : IDCANCEL;
}

// ---- Opening ---------------------------------------------------------------------------

void CSearch::RestoreGroup(const Group& group, uint32_t bits)
{
    // The reverse of GroupBits. The single boxes take their own saved bits even when the master
    // box is set, but are then disabled. With bits = 9 for the sun group, boxes 0 and 3 are
    // checked and all four stay enabled.
    const bool all = (bits & kBitAll) != 0;
    At(group.allControl).checked = all;
    for (size_t i = 0; i < group.boxes.size(); ++i)
        At(group.boxes[i].control) = Box{(bits >> i & 1u) != 0, !all};
}

void CSearch::OnInitDialog()
{
    // The categories must be read before the saved selection is applied, because its bits refer to
    // positions in this list.
    m_categories.clear();
    try {
        CSqlCommand cmd("select CategoryID, Category, DisplayName from Categories", m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            CategoryEntry e;
            e.categoryID = r.GetInt32(0);
            e.text = r.GetString(2);
            // A category without a display name is shown under its plain category name.
            if (e.text.empty())
                e.text = r.GetString(1);
            m_categories.push_back(std::move(e));
        }
    } catch (const std::exception& error) {
        // A failed read does not end the set-up: the selections below are still restored, over
        // however many categories were read.
        DisplaySQLError(Owner(), error);
    }

    CRegistry reg;
    const uint32_t categories = reg.GetCategoriesSelection();
    // The All Categories bit wins over the All Plants bit: every entry is checked, the list is
    // locked, and All Plants keeps its saved tick but cannot be clicked.
    if (categories & kBitAll) {
        At(kIdcAllCategories).checked = true;
        At(kIdcAllPlants) = Box{(categories & kBitSecond) != 0, false};
        m_categoriesEnabled = false;
        SetCategoryChecks(0, m_categories.size(), true);
    } else if (categories & kBitSecond) {
        At(kIdcAllCategories).checked = false;
        At(kIdcAllPlants) = Box{true, true};
        m_categoriesEnabled = false;
        SetCategoryChecks(0, m_categories.size(), false);
        SetCategoryChecks(0, kPlantCategories, true);
    } else {
        At(kIdcAllCategories).checked = false;
        At(kIdcAllPlants) = Box{false, true};
        m_categoriesEnabled = true;
        // Bit i belongs to entry i, so a saved value of 5 checks entries 0 and 2. The remainder
        // keeps the shift below 32, as a shift by the full width of the type is undefined.
        for (size_t i = 0; i < m_categories.size(); ++i)
            m_categories[i].checked = (categories >> (i % 32) & 1u) != 0;
    }

    RestoreGroup(SunGroup(), reg.GetSunSelection());
    RestoreGroup(ColorGroup(), reg.GetFlowerColorSelection());
    RestoreGroup(SeasonGroup(), reg.GetFlowerSeasonSelection());

    // The zones cannot go through RestoreGroup, because they have two master boxes and either one
    // locks the single zones. A saved 0x40000030 checks Current Settings and zones 5 and 6, and
    // disables all ten zone boxes.
    const uint32_t zones = reg.GetClimateZoneSelection();
    At(kIdcZoneAll).checked = (zones & kBitAll) != 0;
    At(kIdcCurrentSettings).checked = (zones & kBitSecond) != 0;
    const bool zonesEnabled = !(zones & (kBitAll | kBitSecond));
    for (int z = 1; z <= kZoneCount; ++z)
        At(zoneControl(z)) = Box{(zones >> (z - 1) & 1u) != 0, zonesEnabled};

    // Any stored value other than the three partial comparisons ends up as Match Exact.
    SelectComparison(reg.GetNameComparisonType());

    const bool allSizes = reg.GetAllSizesSelection() != 0;
    At(kIdcAllSizes).checked = allSizes;
    m_heightsEnabled = !allSizes;
    // A stored index outside the list selects nothing.
    auto index = [](int i) { return i >= 0 && i < kHeightCount ? i : -1; };
    // An index of -1 is accepted later: HeightInches then falls back to the lowest or highest
    // height, so a missing choice leaves that end of the range open.
    m_heightFrom = index(reg.GetHeightFromSelection());
    m_heightTo = index(reg.GetHeightToSelection());
    m_name = reg.GetNameSelection();
}

// ---- Control interplay ------------------------------------------------------------------

void CSearch::SetCategoryChecks(size_t from, size_t to, bool checked)
{
    // The upper bound is cut to the list size, so asking for the first kPlantCategories entries is
    // fine when fewer categories were read.
    for (size_t i = from; i < std::min(to, m_categories.size()); ++i)
        m_categories[i].checked = checked;
}

// Leaves the group's own master box alone; callers set that one themselves.
void CSearch::SetGroup(const Group& group, bool checked, bool enabled)
{
    for (const Criterion& c : group.boxes)
        At(c.control) = Box{checked, enabled};
}

void CSearch::SetZoneBoxes(bool checked, bool enabled)
{
    SetGroup(ZoneGroup(), checked, enabled);
}

void CSearch::SelectComparison(int comparison)
{
    // The four radio buttons are separate entries in m_boxes, so all are cleared before one is
    // set. This keeps exactly one checked, which Comparison depends on.
    for (int id : {kIdcContains, kIdcBeginsWith, kIdcEndsWith, kIdcMatchExact})
        At(id).checked = false;
    switch (comparison) {
    case kContains: At(kIdcContains).checked = true; break;
    case kBeginsWith: At(kIdcBeginsWith).checked = true; break;
    case kEndsWith: At(kIdcEndsWith).checked = true; break;
    default: At(kIdcMatchExact).checked = true; break;
    }
}

int CSearch::Comparison() const
{
    if (Checked(kIdcContains))
        return kContains;
    if (Checked(kIdcBeginsWith))
        return kBeginsWith;
    if (Checked(kIdcEndsWith))
        return kEndsWith;
    // Reached when none of the other three is checked, which mirrors the default branch of
    // SelectComparison.
    return kMatchExact;
}

// The clicked box already has its new state here, so each case reads it with Checked and adjusts
// only what depends on it.
bool CSearch::OnClicked(int control)
{
    switch (control) {
    case kIdcContains: SelectComparison(kContains); return true;
    case kIdcBeginsWith: SelectComparison(kBeginsWith); return true;
    case kIdcEndsWith: SelectComparison(kEndsWith); return true;
    case kIdcMatchExact: SelectComparison(kMatchExact); return true;
    case kIdcAllCategories:
        if (Checked(kIdcAllCategories)) {
            m_categoriesEnabled = false;
            At(kIdcAllPlants).enabled = false;
            SetCategoryChecks(0, m_categories.size(), true);
        } else {
            m_categoriesEnabled = true;
            At(kIdcAllPlants).enabled = true;
            // Leaving All Categories clears everything past the plant entries, while the plant
            // entries follow the All Plants box, which kept its tick while it was disabled.
            SetCategoryChecks(kPlantCategories, m_categories.size(), false);
            SetCategoryChecks(0, kPlantCategories, Checked(kIdcAllPlants));
        }
        return true;
    case kIdcAllPlants: SetCategoryChecks(0, kPlantCategories, Checked(kIdcAllPlants)); return true;
    case kIdcSunAll:
    case kIdcColorAll:
    case kIdcSeasonAll: {
        const Group& g = control == kIdcSunAll ? SunGroup() : control == kIdcColorAll ? ColorGroup() : SeasonGroup();
        // Ticking the master box checks and locks the single boxes; unticking it clears and
        // unlocks them.
        const bool all = Checked(control);
        SetGroup(g, all, !all);
        return true;
    }
    case kIdcZoneAll:
        if (Checked(kIdcZoneAll)) {
            // All Zones and Current Settings exclude each other, so ticking one unticks the other.
            // The single zones are cleared and unlocked only when neither is left checked.
            At(kIdcCurrentSettings) = Box{false, true};
            SetZoneBoxes(true, false);
        } else if (!Checked(kIdcCurrentSettings)) {
            SetZoneBoxes(false, true);
        }
        return true;
    case kIdcCurrentSettings:
        if (Checked(kIdcCurrentSettings)) {
            // This mask holds zone z in bit z, one place higher than the saved selection, where
            // zone z is bit z - 1. A mask of 0x60 therefore checks zones 5 and 6. The zone boxes
            // are locked while they show these values.
            const unsigned mask = CRegistry().GetClimateZone();
            At(kIdcZoneAll) = Box{false, true};
            for (int z = 1; z <= kZoneCount; ++z)
                At(zoneControl(z)) = Box{(mask >> z & 1u) != 0, false};
        } else if (!Checked(kIdcZoneAll)) {
            SetZoneBoxes(false, true);
        }
        return true;
    case kIdcAllSizes:
        // Both ticking and unticking All Sizes put the range back to the full list; the box itself
        // only decides whether the height lists can be used.
        m_heightFrom = 0;
        m_heightTo = kHeightCount - 1;
        m_heightsEnabled = !Checked(kIdcAllSizes);
        return true;
    // Sets each master box together with its dependents, as if all of them had been clicked.
    // Current Settings is unticked because All Zones is on. The typed name is left as it is.
    case kIdcSelectAll:
        At(kIdcAllCategories).checked = true;
        At(kIdcCurrentSettings).checked = false;
        At(kIdcAllPlants) = Box{false, false};
        SetCategoryChecks(0, m_categories.size(), true);
        m_categoriesEnabled = false;
        SelectComparison(kContains);
        for (const Group* g : {&SunGroup(), &ColorGroup(), &SeasonGroup(), &ZoneGroup()}) {
            At(g->allControl).checked = true;
            SetGroup(*g, true, false);
        }
        At(kIdcAllSizes).checked = true;
        m_heightFrom = 0;
        m_heightTo = kHeightCount - 1;
        m_heightsEnabled = false;
        return true;
    // Unlocks everything and clears all criteria except the height range, which returns to full,
    // and the name, which stays. Pressing OK straight after this is refused, since no category is
    // selected.
    case kIdcClearAll:
        At(kIdcAllCategories).checked = false;
        At(kIdcAllPlants) = Box{false, true};
        m_categoriesEnabled = true;
        SetCategoryChecks(0, m_categories.size(), false);
        SelectComparison(kContains);
        for (const Group* g : {&SunGroup(), &ColorGroup(), &SeasonGroup(), &ZoneGroup()}) {
            At(g->allControl) = Box{false, true};
            SetGroup(*g, false, true);
        }
        At(kIdcCurrentSettings) = Box{false, true};
        At(kIdcAllSizes).checked = false;
        m_heightFrom = 0;
        m_heightTo = kHeightCount - 1;
        m_heightsEnabled = true;
        return true;
    default: return false;
    }
}

// ---- OK and Cancel -----------------------------------------------------------------------

uint32_t CSearch::GroupBits(const Group& group) const
{
    // The master box takes bit 31 and box i takes bit i. All ten zones with All Zones checked give
    // 0x800003FF.
    uint32_t bits = Checked(group.allControl) ? kBitAll : 0;
    for (size_t i = 0; i < group.boxes.size(); ++i)
        if (Checked(group.boxes[i].control))
            bits |= 1u << i;
    return bits;
}

// Stores the dialog as it stands, without checking it. OnOK and OnCancel both call it, so criteria
// survive a cancel, a refused input and a failed search.
void CSearch::SaveSettings()
{
    CRegistry reg;
    uint32_t categories = 0;
    if (Checked(kIdcAllCategories))
        categories |= kBitAll;
    if (Checked(kIdcAllPlants))
        categories |= kBitSecond;
    for (size_t i = 0; i < m_categories.size(); ++i)
        if (m_categories[i].checked)
            categories |= 1u << (i % 32);
    reg.SetCategoriesSelection(categories);
    reg.SetSunSelection(GroupBits(SunGroup()));
    reg.SetFlowerColorSelection(GroupBits(ColorGroup()));
    reg.SetFlowerSeasonSelection(GroupBits(SeasonGroup()));
    // The zone group has a second master box that GroupBits does not know about, so its bit is
    // added here for OnInitDialog to find.
    uint32_t zones = GroupBits(ZoneGroup());
    if (Checked(kIdcCurrentSettings))
        zones |= kBitSecond;
    reg.SetClimateZoneSelection(zones);
    reg.SetNameComparisonType(Comparison());
    reg.SetAllSizesSelection(Checked(kIdcAllSizes) ? 1 : 0);
    reg.SetHeightFromSelection(m_heightFrom);
    reg.SetHeightToSelection(m_heightTo);
    reg.SetNameSelection(m_name);
}

// Takes a string id, not a text; the caption is the same for every refused criterion.
void CSearch::ShowInvalid(unsigned text)
{
    PfMessageRequest r;
    r.text = HvUtilString(text);
    r.caption = HvUtilString(kHvUtilIdsInvalidSearchCriteria);
    r.kind = PfMessageKind::Error;
    r.parent = Owner();
    PfMessageBox(r);
}

// An empty result keeps the dialog open. The steps run from cheap to costly: tidy the name, save,
// check the criteria, ask about an empty name, and only then go to the database.
std::optional<int> CSearch::OnOK()
{
    // The typed name as valid text of at most the edit's length.
    m_name = PfTextCodec::MakeValidUtf8(m_name);
    // The limit counts characters but resize counts bytes, hence the conversion. The text is made
    // valid first so that characters can be counted in it.
    m_name.resize(PfTextCodec::CharsToBytes(m_name, kNameLimit));
    SaveSettings();

    // A master box alone is enough, because AppendGroup then adds no condition. A group with
    // nothing checked would match no row, so it is refused below instead of run.
    auto anyChecked = [this](const Group& g) {
        if (Checked(g.allControl))
            return true;
        return std::any_of(g.boxes.begin(), g.boxes.end(), [this](const Criterion& c) { return Checked(c.control); });
    };
    const bool anyCategory = Checked(kIdcAllCategories) || Checked(kIdcAllPlants) ||
                             std::any_of(m_categories.begin(), m_categories.end(),
                                         [](const CategoryEntry& e) { return e.checked; });
    // The checks stop at the first empty group, so the user sees one message per attempt.
    if (!anyCategory) {
        ShowInvalid(kHvUtilIdsNoCategorySelected);
        return std::nullopt;
    }
    if (!anyChecked(SunGroup())) {
        ShowInvalid(kHvUtilIdsNoSunlightSelected);
        return std::nullopt;
    }
    if (!anyChecked(SeasonGroup())) {
        ShowInvalid(kHvUtilIdsNoFlowerSeasonSelected);
        return std::nullopt;
    }
    if (!anyChecked(ColorGroup())) {
        ShowInvalid(kHvUtilIdsNoFlowerColorSelected);
        return std::nullopt;
    }
    if (!anyChecked(ZoneGroup())) {
        ShowInvalid(kHvUtilIdsNoZoneSelected);
        return std::nullopt;
    }
    // Without a name no row is dropped for its name, so the user has to confirm first. Any answer
    // other than Yes returns to the dialog.
    if (m_name.empty()) {
        PfMessageRequest r;
        r.text = HvUtilString(kHvUtilIdsSearchEntireTable);
        r.caption = HvUtilString(kHvUtilIdsSearch);
        r.kind = PfMessageKind::Question;
        r.buttons = PfMessageButtons::YesNo;
        r.parent = Owner();
        if (PfMessageBox(r) != PfMessageAnswer::Yes)
            return std::nullopt;
    }
    try {
        // BuildSQL stands inside the try block too, as it queries the subcategories and can fail
        // like the search itself.
        RunSearch(BuildSQL());
    } catch (const std::exception& error) {
        // Nothing of the failed search reaches the holders; the user may
        // change the criteria and try again.
        DisplaySQLError(Owner(), error);
        return std::nullopt;
    }
    return IDOK;
}

int CSearch::OnCancel()
{
    SaveSettings();
    return IDCANCEL;
}

// ---- The statement -----------------------------------------------------------------------

void CSearch::Open(Query& q)
{
    // The first condition is joined with "where" and later ones with "and". A caller must follow
    // this with a condition, or the statement is left incomplete.
    q.sql += m_where ? " and" : " where";
    m_where = true;
}

std::string CSearch::NamePattern(const std::string& name, int comparison)
{
    std::string escaped;
    escaped.reserve(name.size() + 2);
    for (char c : name) {
        // The escape character is itself escaped, so it cannot change the meaning of the character
        // after it. For kContains, "5%" becomes "%5!%%".
        if (c == '%' || c == '_' || c == '!')
            escaped += '!';
        escaped += c;
    }
    switch (comparison) {
    case kContains: return "%" + escaped + "%";
    case kBeginsWith: return escaped + "%";
    case kEndsWith: return "%" + escaped;
    default: return escaped;
    }
}

// Adds nothing to the SQL text; it only prepares the query for NameMatches. The typed name is
// folded once here, so the row loop folds only the names it reads.
bool CSearch::AppendName(Query& q)
{
    q.byName = false;
    if (m_name.empty())
        return false;
    // LIKE folds the case of ASCII letters only, and a server's ILIKE by
    // its locale: the names are compared as the rows are read instead.
    q.byName = true;
    q.foldedName = PfTextCodec::FoldForSearch(m_name);
    q.comparison = Comparison();
    return true;
}

bool CSearch::NameMatches(const std::string& folded, const Query& query)
{
    const std::string& name = query.foldedName;
    switch (query.comparison) {
    case kContains: return folded.find(name) != std::string::npos;
    case kBeginsWith: return folded.compare(0, name.size(), name) == 0;
    case kEndsWith:
        // The size test comes first because the subtraction is unsigned and would wrap around for
        // a text shorter than the name.
        return folded.size() >= name.size() && folded.compare(folded.size() - name.size(), name.size(), name) == 0;
    default: return folded == name;
    }
}

// Only the ticks in the category list count here, not the All Plants box. Objects refer to
// subcategories, so each checked category is first turned into its subcategory ids.
bool CSearch::AppendCategory(Query& q)
{
    if (Checked(kIdcAllCategories))
        return false;
    std::vector<int> ids;
    CSqlCommand cmd(m_connection);
    for (const CategoryEntry& e : m_categories) {
        // Once the limit is reached, the remaining checked categories are passed over without a
        // query.
        if (!e.checked || ids.size() >= kSubcategoryLimit)
            continue;
        cmd.SetStatement("select SubcategoryID from Subcategories where CategoryID = @CategoryID");
        cmd.AddParameter("@CategoryID", e.categoryID);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (ids.size() < kSubcategoryLimit && r.Read())
            ids.push_back(r.GetInt32(0));
    }
    Open(q);
    if (ids.empty()) {
        // Categories without subcategories hold no objects.
        q.sql += " 1 = 0";
    } else if (ids.size() == 1) {
        q.sql += " SubcategoryID = @SubcategoryID";
        q.numbers.emplace_back("@SubcategoryID", ids[0]);
    } else {
        // One parameter per id, numbered by position. Ids 7 and 9 give "SubcategoryID in
        // (@SubcategoryID0, @SubcategoryID1)" with 7 and 9 bound to them.
        q.sql += " SubcategoryID in (";
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::string name = "@SubcategoryID" + std::to_string(i);
            q.sql += (i ? ", " : "") + name;
            q.numbers.emplace_back(name, ids[i]);
        }
        q.sql += ")";
    }
    return true;
}

bool CSearch::AppendGroup(Query& q, const Group& group, const char* prefix)
{
    // A checked master box means no restriction, so the column is not mentioned in the statement
    // at all.
    if (Checked(group.allControl))
        return false;
    Open(q);
    q.sql += " (";
    bool first = true;
    // The checked boxes are alternatives. Full Sun and Full Shade give "( (Sun like @Sun30) or
    // (Sun like @Sun31))", bound to "%30%" and "%31%". The prefix keeps parameter names of
    // different groups apart.
    for (const Criterion& c : group.boxes) {
        if (!Checked(c.control))
            continue;
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict)
        // on a literal joined to a temporary string.
        const std::string code = std::to_string(c.code);
        std::string name = "@";
        name.append(prefix).append(code);
        q.sql.append(first ? " (" : " or (").append(group.column).append(" like ").append(name).append(")");
        // The code is searched for anywhere in the column text. For zones, "%1%" also finds a 10,
        // which RunSearch sorts out afterwards.
        std::string pattern = "%";
        pattern.append(code).append("%");
        q.texts.emplace_back(name, std::move(pattern));
        first = false;
    }
    if (first)
        q.sql += " 1 = 0"; // validation refuses this; kept sound for direct callers
    q.sql += ")";
    return true;
}

CSearch::Query CSearch::BuildSQL()
{
    Query q;
    q.sql = kSelect;
    // Must be reset before the first condition is added. The dialog can run a second search after
    // a failed one, and a leftover true would start the conditions with "and".
    m_where = false;
    AppendName(q);
    AppendCategory(q);
    AppendSunlight(q);
    AppendSeason(q);
    AppendColor(q);
    AppendZones(q);
    return q;
}

// ---- Running and refining ------------------------------------------------------------------

std::vector<int> CSearch::Parse(const std::string& zones)
{
    std::vector<int> out;
    Parse(zones, out);
    return out;
}

namespace {

// Hands each whole number of a zone text, split at "{", "," and "}" (blanks
// at a piece's ends aside), to take until take answers true; pieces that are
// no whole number that fits 32 bits are passed over. True when take stopped.
template <class Take>
bool forEachZoneNumber(const std::string& zones, Take take)
{
    // Each pass cuts one piece, trims it and tests it. "{4, 5x,10}" hands over 4 and 10: the empty
    // pieces around the braces are skipped, and 5x fails because the number does not reach the end
    // of the piece.
    const char* p = zones.data();
    const char* const end = p + zones.size();
    while (true) {
        const char* first = p;
        while (p < end && *p != '{' && *p != ',' && *p != '}')
            ++p;
        const char* last = p;
        while (first < last && (*first == ' ' || *first == '\t'))
            ++first;
        while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
            --last;
        if (first < last) {
            int value = 0;
            auto [ptr, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && ptr == last && take(value))
                return true;
        }
        // Tested after the piece has been handled, so a last number with no closing brace still
        // counts.
        if (p == end)
            return false;
        ++p;
    }
}

} // namespace

void CSearch::Parse(const std::string& zones, std::vector<int>& out)
{
    // Clearing first means old numbers never mix with new ones. The lambda below answers false
    // each time so that the scan runs to the end of the text.
    out.clear();
    forEachZoneNumber(zones, [&out](int value) {
        out.push_back(value);
        return false;
    });
}

double CSearch::ParseLength(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // The leading decimal number: sign, digits, one point, digits; no
    // exponent, so no text can give an infinite or undefined height.
    const size_t numberStart = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Records that at least one digit was seen, so a lone sign or point gives 0.
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            digits = true;
        }
    }
    double number = 0;
    if (digits) {
        // from_chars accepts a minus sign but not a plus, so a plus is stepped over. It also
        // ignores the locale, which keeps the point as decimal mark everywhere.
        const char* first = text.data() + numberStart + (text[numberStart] == '+' ? 1 : 0);
        auto [ptr, ec] = std::from_chars(first, text.data() + i, number, std::chars_format::fixed);
        // A number too large for a double counts as 0.
        if (ec != std::errc() || !std::isfinite(number))
            number = 0;
    }

    size_t unitStart = std::string::npos;
    // The unit starts at the first letter or quote mark in the whole text, with or without a
    // number before it.
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (std::isalpha(c) || c == '"' || c == '\'') {
            unitStart = k;
            break;
        }
    }
    if (unitStart == std::string::npos)
        return number;
    std::string unit = text.substr(unitStart);
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Unit {
        const char* name;
        double factor;
    };
    // Factors are inches per unit. "4.5 ft" gives 4.5 * 12 = 54, and "50 cm" gives about 19.7.
    static const Unit units[] = {
        {"\"", 1},
        {"in", 1},
        {"inch", 1},
        {"inches", 1},
        {"'", 12},
        {"ft", 12},
        {"foot", 12},
        {"feet", 12},
        {"yd", 36},
        {"yard", 36},
        {"yards", 36},
        {"yds", 36},
        {"mm", 0.03937007874015748},
        {"millimeter", 0.03937007874015748},
        {"millimeters", 0.03937007874015748},
        {"cm", 0.39370078740157477},
        {"centimeter", 0.39370078740157477},
        {"centimeters", 0.39370078740157477},
        {"m", 39.37007874015748},
        {"meter", 39.37007874015748},
        {"meters", 39.37007874015748},
    };
    for (const Unit& u : units) {
        // The whole rest of the text has to equal a name in the table; a partial match does not
        // count.
        if (unit == u.name) {
            // A number near the largest double has no height in feet or metres.
            const double inches = number * u.factor;
            return std::isfinite(inches) ? inches : 0;
        }
    }
    return number;
}

bool CSearch::InHeightRange(double typical, double maximum, int from, int to)
{
    const std::vector<Height>& list = HeightList();
    // The full range lets every row through, including those whose height text yields no number.
    // In a narrower range such a typical height counts as 0, below the smallest entry of 6, and
    // the row drops out.
    if (from == list.front().inches && to == list.back().inches)
        return true;
    // Both ends must fit. With 12 to 36 chosen, a plant of 18 to 30 inches stays, while one of 18
    // to 48 goes.
    return typical >= from && maximum <= to;
}

int CSearch::HeightInches(int index, int fallback) const
{
    const std::vector<Height>& list = HeightList();
    // Index 4 gives 36 inches; -1 or any other index outside the list gives the fallback.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].inches : fallback;
}

void CSearch::RunSearch(const Query& query)
{
    CSqlCommand cmd(query.sql, m_connection);
    for (const auto& [name, value] : query.texts)
        cmd.AddParameter(name, value);
    for (const auto& [name, value] : query.numbers)
        cmd.AddParameter(name, value);

    // Collects the checked zone numbers for the exact test on each row.
    std::vector<int> zones;
    for (const Criterion& c : ZoneGroup().boxes)
        if (Checked(c.control))
            zones.push_back(c.code);
    // The substring test finds 1 inside 10; exact numbers sort that out.
    const bool refineZones = Checked(zoneControl(1)) || Checked(zoneControl(10));
    const bool refineHeights = !Checked(kIdcAllSizes);
    // An end with nothing selected takes the list's own limit, so two empty choices together make
    // the full range.
    const int from = HeightInches(m_heightFrom, HeightList().front().inches);
    const int to = HeightInches(m_heightTo, HeightList().back().inches);

    // Rows wait here until reading is complete. If the database fails halfway, the exception
    // leaves before any holder has changed, and OnOK can let the user try again.
    struct Found {
        std::string common, botanical, spanish;
        int id;
    };
    std::vector<Found> found;
    std::string zonesText;
    CSqlDataReader r = cmd.ExecuteQuery();
    std::string nameText;
    while (r.Read()) {
        if (query.byName) {
            bool named = false;
            // A match in the common, botanical or Spanish name is enough, and the loop stops at
            // the first one.
            for (int column = 0; column < 3 && !named; ++column) {
                r.GetString(column, nameText);
                named = NameMatches(PfTextCodec::FoldForSearch(nameText), query);
            }
            if (!named)
                continue;
        }
        if (refineZones) {
            r.GetString(5, zonesText);
            // The first number that names a checked zone keeps the row.
            const bool keep = forEachZoneNumber(
                zonesText, [&](int n) { return std::find(zones.begin(), zones.end(), n) != zones.end(); });
            // With only zone 1 checked, a row whose zones read "{10}" passed the statement but is
            // dropped here, as 10 is not in the list.
            if (!keep)
                continue;
        }
        // All Sizes skips this test altogether, so the height texts are not parsed then.
        if (refineHeights && !InHeightRange(ParseLength(r.GetString(3)), ParseLength(r.GetString(4)), from, to))
            continue;
        found.push_back({r.GetString(0), r.GetString(1), r.GetString(2), r.GetInt32(6)});
    }
    // Set only after every row was read. It holds the parameter names, not the bound values.
    if (m_statement)
        *m_statement = query.sql;
    // Each holder is optional. All of them are filled in the same row order, so entries added at
    // the same step belong to the same object.
    for (Found& f : found) {
        if (m_common)
            m_common->push_back(std::move(f.common));
        if (m_botanical)
            m_botanical->push_back(std::move(f.botanical));
        if (m_spanish)
            m_spanish->push_back(std::move(f.spanish));
        if (m_ids)
            m_ids->Add(f.id);
    }
}
