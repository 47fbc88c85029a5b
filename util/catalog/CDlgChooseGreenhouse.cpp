#include "util/catalog/CDlgChooseGreenhouse.h"

#include <utility>

#include "platform/PfMessage.h"
#include "util/db/CRegistry.h"
#include "util/shared/CHvUtilString.h"

namespace {

CDlgChooseGreenhouse::Presenter& presenter()
{
    static CDlgChooseGreenhouse::Presenter p;
    return p;
}

// The filter as a LIKE pattern that matches its text anywhere, wildcards in
// the text taken literally.
std::string containsPattern(const std::string& text)
{
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '!')
            out += '!';
        out += c;
    }
    return out + "%";
}

} // namespace

CDlgChooseGreenhouse::CDlgChooseGreenhouse(CWnd* /*parent*/)
{
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetGreenhouseServer(), reg.GetConnectionType());
    m_connection.Open();
}

const char* CDlgChooseGreenhouse::MakerLabel(int generatedBy)
{
    switch (generatedBy) {
    case 0: return " [Vozuruz]";
    case 1: return " [Image Editor]";
    case 2: return " [Vozuruz View]";
    case 3: return " [Assembly]";
    default: return "";
    }
}

std::vector<CDlgChooseGreenhouse::Entry> CDlgChooseGreenhouse::List()
{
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
    std::vector<Entry> out;
    while (r.Read()) {
        Entry e;
        e.id = r.GetInt32(0);
        e.name = r.GetString(1);
        e.label = every ? e.name + MakerLabel(r.GetInt32(2)) : e.name;
        out.push_back(std::move(e));
    }
    return out;
}

int CDlgChooseGreenhouse::DoModal()
{
    m_chosenID = -1;
    m_chosenName.clear();
    const Presenter& p = presenter();
    if (!p)
        return IDCANCEL;
    const int answer = p(*this);
    if (answer != IDOK || m_chosenID == -1) {
        m_chosenID = -1;
        m_chosenName.clear();
        return IDCANCEL;
    }
    return IDOK;
}

CDlgChooseGreenhouse::Presenter CDlgChooseGreenhouse::SetPresenter(Presenter p)
{
    return std::exchange(presenter(), std::move(p));
}

void CDlgChooseGreenhouse::NoSelection()
{
    PfMessageBox(HvUtilString(3648), PfMessageKind::Warning);
}
