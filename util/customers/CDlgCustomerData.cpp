/*
 * Holds the fields of one customer while they are edited and decides whether they may be accepted.
 * The caller fills the members and calls DoModal, which cuts the texts to their limits before the
 * view shows them; OnOK cuts them again, checks them and looks the number up in the database.
 * Nothing is written here: the caller saves the members once DoModal returns IDOK. The field
 * limits in TextFields are shared with the chooser, which uses them to tell changed texts from
 * untouched ones.
 */
#include "util/customers/CDlgCustomerData.h"

#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/customers/CustomerDialogViews.h"
#include "util/db/HvCustomerName.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"

namespace {

// Both ends are included. The ids from first to last must be consecutive and belong to one list,
// as each id in between is loaded.
std::vector<std::string> loadRange(unsigned first, unsigned last)
{
    std::vector<std::string> out;
    for (unsigned id = first; id <= last; ++id)
        out.push_back(HvUtilString(id));
    return out;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes blanks and tabs at both ends; a text of nothing else becomes empty.
std::string trimmed(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.substr(b, e - b);
}

} // namespace

// Counts characters, not bytes, and never cuts inside one. "añb" cut to 2 gives the three bytes of
// "añ": the third character starts at byte 3, and the text is cut there. A text within the limit
// comes back whole.
std::string CutToCharacters(const std::string& text, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte that does not continue a character starts the next one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == count)
                return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

// The connection is opened here and kept as a member for the number check in OnOK, so constructing
// the editor can already fail; OnAdd and OnEdit construct it inside their try blocks.
CDlgCustomerData::CDlgCustomerData(PfWindow* parent) : m_parent(parent)
{
    CRegistry reg;
    m_connection.SetDatabaseConnection(reg.GetQuoteServer(), reg.GetConnectionType());
    m_connection.Open();
}

// Limits are in characters. The 20 of the customer number has to agree with
// CDlgChooseCustomer::kNumberLimit, or the chooser could propose a number that is cut here.
const std::vector<CDlgCustomerData::TextField>& CDlgCustomerData::TextFields()
{
    static const std::vector<TextField> fields = {
        {kIdcFirstName, 25, &CDlgCustomerData::m_strFirstName},
        {kIdcMiddleName, 25, &CDlgCustomerData::m_strMiddleName},
        {kIdcLastName, 30, &CDlgCustomerData::m_strLastName},
        {kIdcCompany, 60, &CDlgCustomerData::m_strCompany},
        {kIdcAddress1, 120, &CDlgCustomerData::m_strAddress1},
        {kIdcAddress2, 120, &CDlgCustomerData::m_strAddress2},
        {kIdcCity, 80, &CDlgCustomerData::m_strCity},
        {kIdcState, 10, &CDlgCustomerData::m_strStateOrProvince},
        {kIdcZip, 12, &CDlgCustomerData::m_strZipOrPostalCode},
        {kIdcPhone, 20, &CDlgCustomerData::m_strPhone},
        {kIdcCellPhone, 20, &CDlgCustomerData::m_strCellPhone},
        {kIdcFax, 20, &CDlgCustomerData::m_strFax},
        {kIdcEmail, 256, &CDlgCustomerData::m_strEmail},
        {kIdcWebSite, 1024, &CDlgCustomerData::m_strWebSite},
        {kIdcSalesPerson, 120, &CDlgCustomerData::m_strSalesPerson},
        {kIdcComments, 4096, &CDlgCustomerData::m_strComments},
        {kIdcCustomerNumber, 20, &CDlgCustomerData::m_strCustomerNumber},
    };
    return fields;
}

std::string CDlgCustomerData::Caption() const
{
    return HvUtilString(m_bNewCustomer ? kHvUtilIdsAddNewCustomer : kHvUtilIdsEditCustomer);
}

// Loaded at the first call and kept for the life of the program, so the texts do not change
// afterwards. MatchCountry returns positions in this list.
const std::vector<std::string>& CDlgCustomerData::Countries()
{
    static const std::vector<std::string> list = loadRange(kHvUtilIdsCountryAfghanistan, kHvUtilIdsCountryZimbabwe);
    return list;
}

const std::vector<std::string>& CDlgCustomerData::States()
{
    static const std::vector<std::string> list = loadRange(kHvUtilIdsStateAK, kHvUtilIdsStateVI);
    return list;
}

// Finds the first country that begins with the stored text, ignoring ASCII case, so a shortened
// entry is recognised too. If several begin alike, the earliest in the list wins. An empty text
// would match every name and is therefore turned away first; -1 means no match.
int CDlgCustomerData::MatchCountry(const std::string& stored)
{
    if (stored.empty())
        return -1;
    const std::vector<std::string>& list = Countries();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& name = list[i];
        // A name shorter than the stored text cannot begin with it, and skipping it keeps name[k]
        // within bounds.
        if (name.size() < stored.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < stored.size() && same; ++k)
            same = lowerAscii(name[k]) == lowerAscii(stored[k]);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

void CDlgCustomerData::ApplyLimits()
{
    for (const TextField& f : TextFields())
        this->*f.member = CutToCharacters(this->*f.member, f.limit);
}

void CDlgCustomerData::ShowError(unsigned title, unsigned text)
{
    PfMessageRequest r;
    r.caption = HvUtilString(title);
    r.text = HvUtilString(text);
    r.kind = PfMessageKind::Error;
    r.parent = m_window ? m_window : m_parent;
    PfMessageBox(r);
}

// Returns 0 when the input is accepted, otherwise the control id of the field the message was
// about. The checks stop at the first failure, so the user sees one message at a time.
int CDlgCustomerData::OnOK()
{
    // Comes first so that the checks and the lookup see the texts as they will be saved.
    ApplyLimits();
    m_strCustomerName = GetCustomerName(trimmed(m_strCompany), trimmed(m_strFirstName), trimmed(m_strMiddleName),
                                        trimmed(m_strLastName));
    if (m_strFirstName.empty()) {
        ShowError(kHvUtilIdsErrorMissingData, kHvUtilIdsFirstNameRequired);
        return kIdcFirstName;
    }
    if (m_strLastName.empty()) {
        ShowError(kHvUtilIdsErrorMissingData, kHvUtilIdsLastNameRequired);
        return kIdcLastName;
    }
    if (m_strCustomerNumber.empty()) {
        ShowError(kHvUtilIdsErrorMissingData, kHvUtilIdsCustomerNumberRequired);
        return kIdcCustomerNumber;
    }
    try {
        CSqlCommand cmd("select CustomerID from Customers where CustomerNumber = @CustomerNumber", m_connection);
        cmd.AddParameter("@CustomerNumber", m_strCustomerNumber);
        CSqlDataReader r = cmd.ExecuteQuery();
        // Finding the number on the customer being edited is no conflict; only another id is
        // refused.
        if (r.Read() && r.GetInt32(0) != m_iCustomerID) {
            ShowError(kHvUtilIdsErrorDuplicateData, kHvUtilIdsCustomerNumberInUse);
            return kIdcCustomerNumber;
        }
    } catch (const std::exception& e) {
        // Unchecked is not free: the user sees why and the dialog stays.
        DisplaySQLError(m_window ? m_window : m_parent, e);
        return kIdcCustomerNumber;
    }
    return 0;
}

// Cutting before the view opens makes the members equal to what OnEdit recorded as shown. Without
// views the result is IDCANCEL, and the callers then save nothing.
int CDlgCustomerData::DoModal()
{
    ApplyLimits();
    ICustomerDialogViews* views = GetCustomerDialogViews();
    return views ? views->RunCustomerEditor(*this) : IDCANCEL;
}
