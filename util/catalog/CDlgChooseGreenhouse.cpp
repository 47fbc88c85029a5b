/*
 * Lists the greenhouses of one maker or of every maker, narrowed by an optional name filter, and
 * lets the user pick one through an installed view. DoModal forgets the last choice, fills m_list
 * through ReadList and hands the dialog to the view, which calls OnOK with a row. OnOK stores the
 * id and name that DoModal then checks before it answers IDOK. The view pointer is shared by all
 * the dialogs and is not owned here.
 */
#include "util/catalog/CDlgChooseGreenhouse.h"

#include <utility>

#include "platform/PfMessage.h"
#include "platform/PfServiceSlots.h"
#include "platform/PfUi.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/sql/CRegistry.h"
#include "util/shared/CHvLaterDialogs.h"
#include "util/shared/CHvUtilString.h"

namespace {

IGreenhouseChooserViews* g_views = nullptr;

const PfServiceSlotEntry kSlot("greenhouse chooser window", [] { return PfServiceImplementation(g_views); });

// The filter as a LIKE pattern that matches its text anywhere, wildcards in
// the text taken literally.
std::string containsPattern(const std::string& text)
{
    std::string out = "%";
    for (char c : text) {
        // The escape character has to be escaped too, because the query declares '!' for it: 50%_
        // becomes %50!%!_%.
        if (c == '%' || c == '_' || c == '!')
            out += '!';
        out += c;
    }
    return out + "%";
}

} // namespace

IGreenhouseChooserViews* SetGreenhouseChooserViews(IGreenhouseChooserViews* views)
{
    IGreenhouseChooserViews* previous = g_views;
    g_views = views;
    return previous;
}

IGreenhouseChooserViews* GetGreenhouseChooserViews()
{
    return g_views;
}

CDlgChooseGreenhouse::CDlgChooseGreenhouse(PfWindow* parent) : m_parent(parent)
{
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetGreenhouseServer(), reg.GetConnectionType());
    m_connection.Open();
}

const char* CDlgChooseGreenhouse::MakerLabel(int generatedBy)
{
    switch (generatedBy) {
    case 0: return " [Vozuruz]";
    case 2: return " [Vozuruz View]";
    case 3: return " [Assembly]";
    // 1, and whatever else a row holds: the image editor's.
    default: return " [Image Editor]";
    }
}

std::vector<CDlgChooseGreenhouse::Entry> CDlgChooseGreenhouse::List()
{
    std::vector<Entry> out;
    ReadList(out);
    return out;
}

void CDlgChooseGreenhouse::ReadList(std::vector<Entry>& out)
{
    // Only this form selects GeneratedBy, so column 2 may be read only when every is true.
    const bool every = m_generatedBy == 4;
    std::string sql = every ? "select GreenhouseID, Name, GeneratedBy  from Greenhouses"
                            : "select GreenhouseID, Name  from Greenhouses where GeneratedBy = @GeneratedBy";
    if (!m_nameFilter.empty())
        sql += std::string(every ? " where" : " and") + " [Name] like @Filter escape '!'";
    CSqlCommand cmd(sql, m_connection);
    if (!every)
        cmd.AddParameter("@GeneratedBy", m_generatedBy);
    if (!m_nameFilter.empty())
        cmd.AddParameter("@Filter", containsPattern(m_nameFilter));
    CSqlDataReader r = cmd.ExecuteQuery();
    while (r.Read()) {
        Entry e;
        e.id = r.GetInt32(0);
        e.name = r.GetString(1);
        e.label = every ? e.name + MakerLabel(r.GetInt32(2)) : e.name;
        out.push_back(std::move(e));
    }
}

int CDlgChooseGreenhouse::DoModal()
{
    // Cleared before anything can return, so a cancelled run never shows the choice of an earlier
    // one.
    m_chosenID = -1;
    m_chosenName.clear();
    if (!g_views) {
        HvRefuseNotBuilt(kCaption, m_parent);
        return IDCANCEL;
    }
    // A failing read is told; the list keeps what was read before it.
    m_list.clear();
    try {
        ReadList(m_list);
    } catch (const std::exception& error) {
        DisplaySQLError(m_parent, error);
    }
    const int answer = g_views->RunChooseGreenhouse(*this);
    // IDOK from the view counts only if OnOK has stored an id; any other answer becomes IDCANCEL.
    if (answer != IDOK || m_chosenID == -1)
        return IDCANCEL;
    return IDOK;
}

bool CDlgChooseGreenhouse::OnOK(int row)
{
    // The negative test comes first: cast to size_t, -1 would be a huge index.
    if (row < 0 || static_cast<size_t>(row) >= m_list.size()) {
        PfMessageRequest box;
        box.parent = m_window ? m_window : m_parent;
        box.kind = PfMessageKind::Warning;
        box.text = HvUtilString(kHvUtilIdsYouDontHaveAGreenhouseSelected);
        PfMessageBox(box);
        return false;
    }
    m_chosenID = m_list[static_cast<size_t>(row)].id;
    // The stored name, not the label, so "[Assembly]" and the like never reach the caller.
    m_chosenName = m_list[static_cast<size_t>(row)].name;
    return true;
}
