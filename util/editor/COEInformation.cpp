/*
 * Shows the descriptive fields of one catalogue object and writes changes to its Objects row as
 * they are made, with no separate save step. OnInitDialog fills the drop-down lists once, from
 * locale strings and from the distinct values already stored. SetObject then loads a row into the
 * shown texts and into m_saved, the copy of what the database holds. The change handlers compare
 * with m_saved, so an unchanged value costs no statement, and they update it only after the write
 * succeeded. The four multi-valued fields have no copy there: a picker edits their texts, which
 * are converted to and from InfoIDs.
 */
#include "util/editor/COEInformation.h"

#include <algorithm>

#include "platform/PfMessage.h"
#include "platform/PfProcess.h"
#include "platform/PfTextCodec.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/db/HvDbLookups.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/editor/OEInfoCodes.h"
#include "util/pricing/CChoosers.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/sql/CRegistry.h"

namespace {

// True means that the program was started, not that a page appeared: the exit status of xdg-open
// is not looked at.
bool openWithDesktop(const std::string& address)
{
    const PfStartedProgram started = PfStartProgram({"xdg-open", address});
    if (started.pid == 0)
        return false;
    // The opener runs on by itself. Handing over its pid lets it be collected when it ends, since
    // an ended child process stays in the process table until its parent waits for it.
    PfReapWhenEnded(started.pid);
    return true;
}

// A function-local static is built at the first call, so it is ready whatever the order in which
// the statics of other files are initialised. It is shared by all panes of the process.
COEInformation::WebOpener& webOpener()
{
    static COEInformation::WebOpener opener = openWithDesktop;
    return opener;
}

// compare() clips its range to the length of t, so a text shorter than the prefix is just no
// match. An empty prefix matches any text, which SetObject uses to land on the first entry.
bool beginsWithNoCase(const std::string& text, const std::string& prefix)
{
    const std::string t = PfTextCodec::MakeLower(text);
    const std::string p = PfTextCodec::MakeLower(prefix);
    return t.compare(0, p.size(), p) == 0;
}

// A list box that sorts: after every entry that is not greater, ignoring case.
void addSorted(std::vector<std::string>& list, const std::string& text)
{
    // upper_bound needs a list already sorted by the same comparison. That holds because the lists
    // filled through here start empty and get their entries from this function alone. An equal
    // entry goes behind the present one: "red" added to "Blue", "Red" becomes index 2.
    auto at = std::upper_bound(list.begin(), list.end(), text, [](const std::string& a, const std::string& b) {
        return PfTextCodec::CompareNoCase(a, b) < 0;
    });
    list.insert(at, text);
}

// Without a '#', find gives npos and substr returns the whole text. "Garden shop#more" gives
// "Garden shop", and a text that begins with '#' gives an empty one.
std::string beforeHash(const std::string& text) { return text.substr(0, text.find('#')); }

// A null column and an empty text become the same value, so later comparisons with m_saved do not
// tell them apart.
std::string textOrEmpty(const CSqlDataReader& r, const char* column)
{
    return r.IsDBNull(column) ? std::string() : r.GetString(column);
}

// GetList returns a reference, so its answer for an id without a list must outlive the call.
const COEInformation::List kNoList;

// Ties a picker control to the info type of its choices, the Objects column that stores them and
// the string id of the picker's title.
struct MultiField {
    int control;
    int infoType;
    const char* column;
    unsigned title;
};
// ChooseMulti searches this table by control id. The column names go into the statement text of
// WriteText as they stand, so they must be real columns of Objects. A control added here needs a
// case in TextOf as well.
const MultiField kMultiFields[] = {
    {COEInformation::kClimateZones, COEInformation::kTypeClimateZones, "ClimateZones", kHvUtilIdsSelectClimateZones},
    {COEInformation::kSunlight, COEInformation::kTypeSunlight, "Sun", kHvUtilIdsSelectSunlight},
    {COEInformation::kFlowerSeason, COEInformation::kTypeFlowerSeasons, "FlowerSeason", kHvUtilIdsSelectFlowerSeason},
    {COEInformation::kFlowerColor, COEInformation::kTypeFlowerColors, "FlowerColor", kHvUtilIdsSelectFlowerColor},
};

} // namespace

// The connection stays open for the life of the pane, and the statements of the pane run on it.
COEInformation::COEInformation() : CSubPane(oe::kTemplateInformation)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    try {
        m_connection.Open();
    } catch (const std::exception&) {
        // Not reported here: each later statement fails and reports itself.
    }
}

COEInformation::~COEInformation() { m_connection.Close(); }

// Returns the opener in force until now, so that a caller can put it back later. An empty function
// restores xdg-open, which keeps webOpener() callable: calling an empty std::function would throw.
COEInformation::WebOpener COEInformation::SetWebOpener(WebOpener opener)
{
    WebOpener previous = std::move(webOpener());
    webOpener() = opener ? std::move(opener) : WebOpener(openWithDesktop);
    return previous;
}

bool COEInformation::CreateSubPane(COECommandTarget* parent, PfRect rect, bool show)
{
    const bool made = CSubPane::CreateSubPane(parent, oe::kTemplateInformation, rect, show);
    // Runs whatever the base class returned; m_filled makes a further call of OnInitDialog return
    // at once.
    OnInitDialog();
    return made;
}

void COEInformation::ShowError(const std::exception& error) const { DisplaySQLError(Owner(), error); }

bool COEInformation::OnInitDialog()
{
    if (m_filled)
        return true;
    // Set before the first query, so that a failed filling is neither repeated nor told again by a
    // later call.
    m_filled = true;
    // A catalogue that does not open is told by the editor's tree; the
    // lists then stay empty. Otherwise one failure ends the filling, told once.
    if (!m_connection.IsOpen())
        return true;
    try {
        // The none entry must stay at index 0 of these three lists: OnSelChange stores null for
        // index 0, and SetObject falls back to it when no entry fits.
        m_noneText = GetCurrentLocaleString(m_connection, kTypeHeights, "GH_None");
        m_maximumHeight.entries = {m_noneText};
        m_displayHeight.entries = {m_noneText};
        m_classification.entries = {m_noneText};
        // GH_0 to GH_13 follow the none entry, so GH_i sits at index i + 1 in both height lists.
        for (int i = 0; i <= 13; ++i) {
            const std::string text = GetCurrentLocaleString(m_connection, kTypeHeights, "GH_" + std::to_string(i));
            m_maximumHeight.entries.push_back(text);
            m_displayHeight.entries.push_back(text);
        }
        m_growthNone = GetCurrentLocaleString(m_connection, kTypeGrowthSpeeds, "GS_None");
        m_growthSpeed.entries = {m_growthNone};
        // Runs parallel to the growth speed entries: index 0 holds -1 for none, index i + 1 holds
        // speed i. GS_4 is thus index 5 with the number 4. SetObject relies on the same offset, so
        // both vectors must grow together.
        m_growthNumbers = {-1};
        for (int i = 0; i <= 10; ++i) {
            m_growthSpeed.entries.push_back(
                GetCurrentLocaleString(m_connection, kTypeGrowthSpeeds, "GS_" + std::to_string(i)));
            m_growthNumbers.push_back(i);
        }
    } catch (const std::exception& e) {
        ShowError(e);
        Changed();
        return true;
    }
    // Classification is the one list not sorted here: it already holds the none entry, which a
    // sorted insert could move from index 0. Its values keep the order of the query. The other
    // four lists start empty.
    const struct {
        const char* column;
        List* list;
        bool sorted;
    } distinct[] = {{"Classification", &m_classification, false},
                    {"Color", &m_color, true},
                    {"Soil", &m_soil, true},
                    {"ContributorWebSite", &m_webSite, true},
                    {"ImageContributor", &m_contributor, true}};
    for (const auto& d : distinct) {
        try {
            const std::string column = d.column;
            // A column name cannot be a parameter, so it is joined into the text; it comes from
            // the fixed table above. The condition drops empty texts and, by the rules of SQL
            // comparison, nulls too.
            CSqlCommand cmd("select distinct " + column + "  from Objects where " + column + " <> '' order by " +
                                column,
                            m_connection);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read()) {
                if (r.IsDBNull(0))
                    continue;
                std::string value = r.GetString(0);
                // The list offers the part before the '#', the same cut that SetObject makes for
                // the shown text.
                if (d.list == &m_webSite)
                    value = beforeHash(value);
                // Sorted again although the query orders the rows: the cut at '#' can change the
                // order, and the database may compare case in another way.
                if (d.sorted)
                    addSorted(d.list->entries, value);
                else
                    d.list->entries.push_back(value);
            }
        } catch (const std::exception& e) {
            ShowError(e);
            break;
        }
    }
    Changed();
    return true;
}

// Null for a control without a drop-down list. OnSelChange and TextOf rely on that to turn such
// ids away.
COEInformation::List* COEInformation::ListOf(int control)
{
    switch (control) {
    case kMaximumHeight:
        return &m_maximumHeight;
    case kDisplayHeight:
        return &m_displayHeight;
    case kGrowthSpeed:
        return &m_growthSpeed;
    case kClassification:
        return &m_classification;
    case kColor:
        return &m_color;
    case kSoil:
        return &m_soil;
    case kWebSite:
        return &m_webSite;
    case kContributor:
        return &m_contributor;
    default:
        return nullptr;
    }
}

const COEInformation::List& COEInformation::GetList(int control) const
{
    // The cast only reaches the lookup, which changes nothing, and the list goes out as const.
    const List* list = const_cast<COEInformation*>(this)->ListOf(control);
    return list ? *list : kNoList;
}

// Ids without a field of their own are tried as lists, whose text member is what an editable list
// shows. For an id that is neither, such as kGo, the result is null.
std::string* COEInformation::TextOf(int control)
{
    switch (control) {
    case kWidth:
        return &m_width;
    case kHorticopiaID:
        return &m_horticopiaID;
    case kClimateZones:
        return &m_climateZones;
    case kSunlight:
        return &m_sunlight;
    case kFlowerSeason:
        return &m_flowerSeason;
    case kFlowerColor:
        return &m_flowerColor;
    case kCareInformation:
        return &m_care;
    case kObjectID:
        return &m_objectIDText;
    default:
        if (List* list = ListOf(control))
            return &list->text;
        return nullptr;
    }
}

std::string COEInformation::GetText(int control) const
{
    const std::string* text = const_cast<COEInformation*>(this)->TextOf(control);
    return text ? *text : std::string();
}

// Growth speed is kept as a number, and the four multi-valued fields have no saved copy, so these
// give null. OnEditChange then ignores them, and typed text cannot replace their stored InfoIDs.
std::string* COEInformation::SavedTextOf(int control)
{
    switch (control) {
    case kMaximumHeight:
        return &m_saved.maximumHeight;
    case kDisplayHeight:
        return &m_saved.displayHeight;
    case kClassification:
        return &m_saved.classification;
    case kWidth:
        return &m_saved.width;
    case kHorticopiaID:
        return &m_saved.horticopiaID;
    case kColor:
        return &m_saved.color;
    case kSoil:
        return &m_saved.soil;
    case kWebSite:
        return &m_saved.webSite;
    case kContributor:
        return &m_saved.contributor;
    case kCareInformation:
        return &m_saved.care;
    default:
        return nullptr;
    }
}

// An index out of range gives -1, the same number as the none entry.
int COEInformation::GrowthSpeedOf(int index) const
{
    return index >= 0 && index < static_cast<int>(m_growthNumbers.size()) ? m_growthNumbers[index] : -1;
}

// The node is kept as a plain pointer and asked for its object id at each later write, so it must
// live as long as it is set here. With a null node the change and pick handlers return at their
// first test, and nothing can be written.
void COEInformation::SetObject(CategoryNodeInfo* node)
{
    m_node = node;
    if (!node)
        return;
    try {
        CSqlCommand cmd("select MaximumHeight, TypicalHeight, GrowthSpeed, Width, Classification,"
                        "       ContributorWebSite, ClimateZones, Sun, FlowerColor, FlowerSeason,"
                        "       Color, Soil, ImageContributor, HorticopiaID, CareInformation"
                        "  from Objects"
                        " where ObjectID = @ObjectID",
                        m_connection);
        cmd.AddParameter("@ObjectID", node->GetObjectID());
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read())
            return;
        // Gathered in a local copy and moved to m_saved after the whole row was read, so an
        // exception while reading leaves m_saved as it was.
        Saved s;
        s.maximumHeight = textOrEmpty(r, "MaximumHeight");
        s.displayHeight = textOrEmpty(r, "TypicalHeight");
        s.growthSpeed = r.IsDBNull("GrowthSpeed") ? -1 : r.GetInt32("GrowthSpeed");
        s.width = textOrEmpty(r, "Width");
        s.classification = textOrEmpty(r, "Classification");
        // Saved in the same cut form as it is shown. An untouched text therefore compares equal
        // and is not written, and what stands behind the '#' stays in the row.
        s.webSite = beforeHash(textOrEmpty(r, "ContributorWebSite"));
        s.color = textOrEmpty(r, "Color");
        s.soil = textOrEmpty(r, "Soil");
        s.contributor = textOrEmpty(r, "ImageContributor");
        s.horticopiaID = textOrEmpty(r, "HorticopiaID");
        s.care = textOrEmpty(r, "CareInformation");
        const std::string zones = textOrEmpty(r, "ClimateZones");
        const std::string sun = textOrEmpty(r, "Sun");
        const std::string flowerColor = textOrEmpty(r, "FlowerColor");
        const std::string flowerSeason = textOrEmpty(r, "FlowerSeason");
        // The values are all copied out by now. The reader is closed before TranslateCodes runs
        // its own statements on the same connection.
        r.Close();
        m_saved = s;

        // Selects the first entry that begins with the stored text, ignoring case. With the
        // entries none, "Shrub", "Tree", a stored "shrub" gives index 1. An empty text is a prefix
        // of entry 0, and a text that fits no entry ends there as well.
        auto selectPrefix = [](List& list, const std::string& stored) {
            list.selected = 0;
            for (size_t i = 0; i < list.entries.size(); ++i) {
                if (beginsWithNoCase(list.entries[i], stored)) {
                    list.selected = static_cast<int>(i);
                    break;
                }
            }
        };
        selectPrefix(m_maximumHeight, s.maximumHeight);
        selectPrefix(m_displayHeight, s.displayHeight);
        selectPrefix(m_classification, s.classification);
        // Speed s sits at index s + 1: null was read as -1 and gives 0, the none entry, and speed
        // 4 gives 5. The full list has indexes 0 to 11, so a stored 11 would give 12 and shows no
        // selection.
        const int growthIndex = s.growthSpeed + 1;
        m_growthSpeed.selected =
            growthIndex >= 0 && growthIndex < static_cast<int>(m_growthSpeed.entries.size()) ? growthIndex : -1;
        m_width = s.width;
        m_color.text = s.color;
        m_soil.text = s.soil;
        m_webSite.text = s.webSite;
        m_contributor.text = s.contributor;
        m_horticopiaID = s.horticopiaID;
        // Any text enables "Go"; whether it holds a web address is decided in OnGo.
        m_goEnabled = !s.webSite.empty();
        m_climateZones = TranslateCodes(kTypeClimateZones, zones);
        m_sunlight = TranslateCodes(kTypeSunlight, sun);
        m_flowerColor = TranslateCodes(kTypeFlowerColors, flowerColor);
        m_flowerSeason = TranslateCodes(kTypeFlowerSeasons, flowerSeason);
        m_care = s.care;
        m_objectIDText = std::to_string(node->GetObjectID());
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Changed();
}

// Reads the Info row of each id in turn and asks for its name in the user's language, under the
// type found in that row. The texts keep the order of the ids. An id without a row is left out,
// and a failure is reported before the next id is tried.
std::string COEInformation::TranslateCodes(int /*infoType*/, const std::string& ids)
{
    std::vector<std::string> texts;
    for (int id : SplitInfoIds(ids)) {
        try {
            CSqlCommand cmd("select InfoType, InfoName"
                            "  from Info"
                            " where Info.InfoID = @InfoID",
                            m_connection);
            cmd.AddParameter("@InfoID", id);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (!r.Read())
                continue;
            const int type = r.GetInt32(0);
            const std::string name = r.IsDBNull(1) ? std::string() : r.GetString(1);
            r.Close();
            texts.push_back(GetCurrentLocaleString(m_connection, type, name));
        } catch (const std::exception& e) {
            ShowError(e);
        }
    }
    return JoinInfoPieces(texts);
}

// The way back from TranslateCodes: each text is looked up among the translations. The info type
// is part of the condition because the same text may stand for entries of several types.
std::string COEInformation::UntranslateCodes(int infoType, const std::string& texts)
{
    std::vector<std::string> ids;
    for (const std::string& text : SplitInfoTexts(texts)) {
        try {
            CSqlCommand cmd("select Info.InfoID"
                            "  from Info"
                            " inner join Translation on Translation.InfoID = Info.InfoID"
                            " where DisplayValue = @DisplayName"
                            "   and InfoType = @InfoType",
                            m_connection);
            cmd.AddParameter("@DisplayName", text);
            cmd.AddParameter("@InfoType", infoType);
            CSqlDataReader r = cmd.ExecuteQuery();
            // Several rows can carry the same text; the first one read decides.
            if (r.Read())
                ids.push_back(std::to_string(r.GetInt32(0)));
        } catch (const std::exception& e) {
            ShowError(e);
        }
    }
    return JoinInfoPieces(ids);
}

// The column name serves twice, as column and as parameter name: "Soil" gives "update Objects set
// Soil = @Soil where ObjectID = @ObjectID". It must be one of the fixed names in this file, never
// user text. m_node must be set. Exceptions go to the caller, which then leaves m_saved unchanged.
void COEInformation::WriteText(const char* column, const std::string& value, bool nullIfEmpty)
{
    const std::string name = column;
    CSqlCommand cmd("update Objects set " + name + " = @" + name + " where ObjectID = @ObjectID", m_connection);
    if (nullIfEmpty && value.empty())
        cmd.AddNullParameter("@" + name);
    else
        cmd.AddParameter("@" + name, value);
    cmd.AddParameter("@ObjectID", m_node->GetObjectID());
    cmd.ExecuteNonQuery();
}

// Three kinds of list end here: growth speed is stored as a number, the heights and the
// classification as the entry's text, and the remaining editable lists go through OnEditChange
// like typed text.
void COEInformation::OnSelChange(int control, int index)
{
    List* list = ListOf(control);
    if (!list || !m_node || index < 0 || index >= static_cast<int>(list->entries.size()))
        return;
    // The selection follows the user even if the write below fails. m_saved does not, so choosing
    // the same entry again repeats the write.
    list->selected = index;
    try {
        if (control == kGrowthSpeed) {
            const int speed = GrowthSpeedOf(index);
            if (speed != m_saved.growthSpeed) {
                CSqlCommand cmd("update Objects"
                                "   set GrowthSpeed = @GrowthSpeed"
                                " where ObjectID = @ObjectID",
                                m_connection);
                if (speed == -1)
                    cmd.AddNullParameter("@GrowthSpeed");
                else
                    cmd.AddParameter("@GrowthSpeed", speed);
                cmd.AddParameter("@ObjectID", m_node->GetObjectID());
                cmd.ExecuteNonQuery();
                m_saved.growthSpeed = speed;
            }
        } else if (control == kMaximumHeight || control == kDisplayHeight || control == kClassification) {
            // Index 0 is the none entry; it is stored as null, not as its localised text.
            const std::string value = index == 0 ? std::string() : list->entries[index];
            // SavedTextOf knows the three controls of this branch, so the pointer is not null.
            std::string& saved = *SavedTextOf(control);
            if (value != saved) {
                WriteText(control == kMaximumHeight   ? "MaximumHeight"
                          : control == kDisplayHeight ? "TypicalHeight"
                                                      : "Classification",
                          value, true);
                saved = value;
            }
        } else {
            list->text = list->entries[index];
            const std::string value = list->entries[index] == m_growthNone ? std::string() : list->entries[index];
            OnEditChange(control, value);
            // OnEditChange shows the text it was given, which is empty for an entry equal to the
            // GS_None text. The entry's own text is put back so that the list shows what was
            // chosen.
            list->text = list->entries[index];
            Changed();
            return;
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Changed();
}

// The typed text is shown first and kept even if the write fails; it reaches the database only
// when it differs from m_saved.
void COEInformation::OnEditChange(int control, const std::string& text)
{
    std::string* shown = TextOf(control);
    std::string* saved = SavedTextOf(control);
    if (!shown || !saved || !m_node || control == kObjectID)
        return;
    *shown = text;
    if (control == kWebSite)
        m_goEnabled = !text.empty();
    if (text != *saved) {
        const char* column = nullptr;
        // An empty width, Horticopia id or care text is stored as an empty text, an empty value of
        // the other columns as null. Both read back as empty in SetObject.
        bool nullIfEmpty = true;
        switch (control) {
        case kWidth:
            column = "Width";
            nullIfEmpty = false;
            break;
        case kHorticopiaID:
            column = "HorticopiaID";
            nullIfEmpty = false;
            break;
        case kCareInformation:
            column = "CareInformation";
            nullIfEmpty = false;
            break;
        case kColor:
            column = "Color";
            break;
        case kSoil:
            column = "Soil";
            break;
        case kWebSite:
            column = "ContributorWebSite";
            break;
        case kContributor:
            column = "ImageContributor";
            break;
        default:
            break;
        }
        // The heights and the classification have a saved text but no column here, because
        // OnSelChange writes them.
        if (column) {
            try {
                WriteText(column, text, nullIfEmpty);
                *saved = text;
            } catch (const std::exception& e) {
                ShowError(e);
            }
        }
    }
    Changed();
}

void COEInformation::OnPickerClick(int control)
{
    if (!m_node)
        return;
    if (control == kCareInformation)
        ChooseCare();
    else
        ChooseMulti(control);
}

void COEInformation::ChooseMulti(int control)
{
    const MultiField* field = nullptr;
    for (const MultiField& f : kMultiFields) {
        if (f.control == control)
            field = &f;
    }
    if (!field)
        return;
    try {
        CDlgSelectPicker picker(Owner());
        // TextOf has a case for each control of kMultiFields, so the pointer can be used
        // unchecked. The reference also lets the picker's result replace the shown text directly.
        std::string& shown = *TextOf(control);
        picker.SetItemData(field->infoType, shown.c_str());
        picker.SetTitle(CHvUtilVString(field->title, nullptr).c_str());
        if (picker.DoModal() != CDlgSelectPicker::IDOK)
            return;
        shown = picker.GetItemData();
        Changed();
        // Written without a comparison, since m_saved has no copy of these fields. The texts are
        // turned back into InfoIDs first, and an empty choice is stored as an empty text.
        WriteText(field->column, UntranslateCodes(field->infoType, shown), false);
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Changed();
}

// Here the write comes before the shown text: if it fails, m_care and m_saved.care both keep their
// old value, unlike text typed through OnEditChange.
void COEInformation::ChooseCare()
{
    try {
        CCareInfoChooser chooser(Owner());
        chooser.SetText(m_care.c_str());
        if (chooser.DoModal() != CCareInfoChooser::IDOK)
            return;
        const std::string chosen = chooser.GetText();
        if (chosen != m_saved.care) {
            WriteText("CareInformation", chosen, false);
            m_saved.care = chosen;
            m_care = chosen;
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Changed();
}

void COEInformation::OnGo()
{
    const std::string& text = m_webSite.text;
    if (text.empty())
        return;
    PfMessageRequest box;
    box.parent = Owner();
    box.kind = PfMessageKind::Warning;
    // A start that succeeds returns without a message. Otherwise the box names the address that
    // could not be opened or, when none was found, the text itself.
    if (const std::optional<std::string> address = WebAddressOf(text)) {
        if (webOpener()(*address))
            return;
        box.text = CHvUtilVString(kHvUtilIdsWebOpenFailed, nullptr, *address);
    } else {
        box.text = CHvUtilVString(kHvUtilIdsNoWebAddress, nullptr, text);
    }
    PfMessageBox(box);
}
