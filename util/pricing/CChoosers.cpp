#include "util/pricing/CChoosers.h"

#include <algorithm>

#include "platform/PfTextCodec.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/db/HvDbLookups.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"

namespace {

// Where a list box that sorts its entries puts text: after every entry that
// is not greater, ignoring case.
template <class T, class Text>
size_t sortedPlace(const std::vector<T>& list, const std::string& text, Text textOf)
{
    auto it = std::upper_bound(list.begin(), list.end(), text, [&](const std::string& t, const T& e) {
        return PfTextCodec::CompareNoCase(t, textOf(e)) < 0;
    });
    return static_cast<size_t>(it - list.begin());
}

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    const std::string t = PfTextCodec::MakeLower(text);
    const std::string p = PfTextCodec::MakeLower(prefix);
    return t.compare(0, p.size(), p) == 0;
}

} // namespace

// ---- Select picker ------------------------------------------------------------------------

CDlgSelectPicker::CDlgSelectPicker(PfWindow* parent) : m_parent(parent)
{
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
    m_connection.Open();
}

int CDlgSelectPicker::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunSelectPicker(*this) : IDCANCEL;
}

std::vector<std::string> CDlgSelectPicker::SplitValues(const std::string& values)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= values.size()) {
        size_t end = values.find(',', start);
        if (end == std::string::npos)
            end = values.size();
        if (end > start)
            out.push_back(values.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void CDlgSelectPicker::SetItemData(int kind, const char* values)
{
    m_kind = kind;
    m_selection = SplitValues(values ? values : "");
}

std::string CDlgSelectPicker::GetItemData() const
{
    std::string out;
    for (size_t i = 0; i < m_selection.size(); ++i)
        out += (i ? "," : "") + m_selection[i];
    return out;
}

void CDlgSelectPicker::OnInitDialog()
{
    m_entries.clear();
    try {
        CSqlCommand cmd(std::string("select InfoName") + "  from Info" + "  where InfoType = @InfoType", m_connection);
        cmd.AddParameter("@InfoType", m_kind);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<std::string> names;
        while (r.Read())
            names.push_back(r.GetString(0));
        r.Close();
        for (const std::string& name : names) {
            Entry e;
            e.value = GetCurrentLocaleString(m_connection, m_kind, name);
            e.text = " " + e.value;
            e.ticked = std::any_of(m_selection.begin(), m_selection.end(), [&](const std::string& preset) {
                return PfTextCodec::CompareNoCase(preset, e.value) == 0;
            });
            m_entries.push_back(std::move(e));
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

void CDlgSelectPicker::OnDestroy()
{
    m_selection.clear();
    for (const Entry& e : m_entries)
        if (e.ticked)
            m_selection.push_back(e.value);
}

// ---- Care information ----------------------------------------------------------------------

CCareInfoChooser::CCareInfoChooser(PfWindow* parent) : m_parent(parent)
{
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
    m_connection.Open();
}

int CCareInfoChooser::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunCareInfoChooser(*this) : IDCANCEL;
}

int CCareInfoChooser::AddSorted(const std::string& text)
{
    const size_t at = sortedPlace(m_entries, text, [](const std::string& e) -> const std::string& { return e; });
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), text);
    return static_cast<int>(at);
}

void CCareInfoChooser::OnInitDialog()
{
    m_entries.clear();
    m_selected = -1;
    m_shown.clear();
    try {
        CSqlCommand cmd("SELECT DISTINCT CareInformation FROM Objects WHERE CareInformation <> ''", m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            AddSorted(r.GetString(0));
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
        return;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (startsWithNoCase(m_entries[i], m_text)) {
            m_selected = static_cast<int>(i);
            break;
        }
    }
    if (m_selected == -1)
        m_selected = AddSorted(m_text);
    m_shown = m_text;
}

void CCareInfoChooser::OnSelChange(int index)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    m_selected = index;
    m_text = m_entries[index];
    m_shown = m_text;
}

// ---- Projects ----------------------------------------------------------------------------

CChooseProject::CChooseProject(PfWindow* parent) : m_parent(parent)
{
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetGreenhouseServer(), reg.GetConnectionType());
    m_connection.Open();
}

int CChooseProject::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunChooseProject(*this) : IDCANCEL;
}

void CChooseProject::OnInitDialog()
{
    m_entries.clear();
    m_greenhouseID = 0;
    m_projectName.clear();
    try {
        CSqlCommand cmd("select GreenhouseID, Name, GeneratedBy from Greenhouses where GeneratedBy < 2 order by Name",
                        m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            Entry e;
            e.greenhouseID = r.GetInt32(0);
            e.text = r.GetString(1) + " " +
                     HvUtilString(r.GetInt32(2) == 1 ? kHvUtilIdsImageEditorProject : kHvUtilIdsVozuruzProject);
            const size_t at = sortedPlace(m_entries, e.text, [](const Entry& x) -> const std::string& { return x.text; });
            m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

void CChooseProject::OnSelChange(int index)
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    m_greenhouseID = m_entries[index].greenhouseID;
    m_projectName = m_entries[index].text;
}
