/*
 * Runs the logic of a customer list without drawing anything: the window calls the handlers and
 * shows m_rows. m_strLetter names the page; FillList turns it into a query, replaces m_rows and
 * sorts them, and adding or editing ends by setting a new page and calling FillList again.
 * Choosing, editing and deleting work on the rows marked selected in m_rows, so the window must
 * keep those marks current before it calls them. m_iCustomerID holds either a customer or one of
 * the negative modes, and OnOK decides by it what a choice means.
 */
#include "util/customers/CDlgChooseCustomer.h"

#include <algorithm>
#include <set>

#include "platform/PfMessage.h"
#include "platform/PfUi.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/customers/CDlgCustomerData.h"
#include "util/customers/CustomerDialogViews.h"
#include "util/db/HvCustomerName.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

// Each database step here opens its own connection through this function, and the connection goes
// with its scope, so none stays open from one handler to the next. Callers run it inside their try
// block, which turns a failure to connect into the SQL error box.
CSqlConnection openQuote()
{
    CRegistry reg;
    CSqlConnection c;
    c.SetDatabaseConnection(reg.GetQuoteServer(), reg.GetConnectionType());
    c.Open();
    return c;
}

// Folds A to Z only and leaves other bytes alone, so the bytes of a multi-byte character are never
// altered and the result does not depend on the locale.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first character of a text, whole (all bytes of a UTF-8 character).
std::string firstCharacter(const std::string& text)
{
    if (text.empty())
        return {};
    // A character takes at most four bytes, however many continuation
    // bytes a damaged text holds.
    size_t n = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. For a text starting with "é" (C3 A9)
    // the loop stops at n = 2; for plain ASCII it stops at 1.
    while (n < text.size() && n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return text.substr(0, n);
}

bool lessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                            // Byte order: characters beyond ASCII after "z".
                                            return static_cast<unsigned char>(lowerAscii(x)) <
                                                   static_cast<unsigned char>(lowerAscii(y));
                                        });
}

// Accepts plain digits only: a sign, a blank, a dash or an empty text makes it false. lessByValue
// relies on this, as it compares digits without checking them.
bool isNumeric(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numeric texts by value, however many digits they have.
bool lessByValue(const std::string& a, const std::string& b)
{
    // Skips leading zeros. A text of zeros alone gives npos, which min turns into the size, so its
    // remaining length is 0 and it counts as the smallest value.
    const size_t za = std::min(a.find_first_not_of('0'), a.size());
    const size_t zb = std::min(b.find_first_not_of('0'), b.size());
    const size_t la = a.size() - za, lb = b.size() - zb;
    if (la != lb)
        return la < lb;
    // With equally many digits left, text order is also numeric order. "007" against "12" was
    // already decided above by length, 1 against 2; "0120" against "121" is decided here as "120"
    // against "121".
    return a.compare(za, la, b, zb, lb) < 0;
}

// A LIKE pattern of text followed by the wildcard, its own wildcards literal.
std::string prefixPattern(const std::string& text)
{
    // The escape character "!" has to be the one named in the statements of LetterPageQuery, and
    // must itself be escaped. The text "%" becomes "!%%", which finds names starting with a
    // percent sign instead of every name.
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '!')
            out += '!';
        out += c;
    }
    return out + "%";
}

} // namespace

CDlgChooseCustomer::CDlgChooseCustomer(int companyID, PfWindow* parent)
    : m_parent(parent), m_iCompanyID(companyID), m_strTitle(HvUtilString(kHvUtilIdsChooseCustomer))
{
}

const std::vector<std::pair<std::string, int>>& CDlgChooseCustomer::LetterTabs()
{
    static const std::vector<std::pair<std::string, int>> tabs = [] {
        std::vector<std::pair<std::string, int>> t = {
            {"0", kIdcLetterZero}, {"a", 7432}, {"b", 7434}, {"c", 7435}, {"d", 7437}, {"e", 7439}};
        // The ids run without gaps only from "f" on: "f" is 7441, "g" 7442, and "z" 7461. The ids
        // of "a" to "e" have gaps and are listed one by one above.
        for (char c = 'f'; c <= 'z'; ++c)
            t.emplace_back(std::string(1, c), 7441 + (c - 'f'));
        return t;
    }();
    return tabs;
}

// An empty result means that the control is no tab; OnLetterButton uses it as its test.
std::string CDlgChooseCustomer::LetterOfControl(int control)
{
    for (const auto& [letter, id] : LetterTabs())
        if (id == control)
            return letter;
    return {};
}

std::string CDlgChooseCustomer::TooltipText(int control)
{
    switch (control) {
    case kIdcAdd: return HvUtilString(kHvUtilIdsTipAddCustomer);
    case kIdcDelete: return HvUtilString(kHvUtilIdsTipDeleteCustomer);
    case kIdcEdit: return HvUtilString(kHvUtilIdsTipEditCustomer);
    default: return {};
    }
}

// Counts from the last character to the first, like an odometer. "A-99" becomes "B-00": both nines
// turn to zero and carry, the dash is passed over, and "A" takes the carry. The length changes
// only when the carry runs out at the front.
std::string CDlgChooseCustomer::IncrementCustomerNumber(const std::string& text)
{
    std::string out = text;
    for (size_t i = out.size(); i-- > 0;) {
        char& c = out[i];
        if (c == '-')
            continue;
        if (c == 'z' || c == 'Z' || c == '9') {
            c = c == 'z' ? 'a' : c == 'Z' ? 'A' : '0';
            continue;
        }
        // The first character that does not carry takes the count and ends it. Each character
        // stays in its own kind, digit or letter case, because the last of each kind has been
        // handled above.
        c = static_cast<char>(c + 1);
        return out;
    }
    // Every character carried, or there was none to count: "99" becomes "100", "Zz" becomes "1Aa",
    // and an empty text becomes "1".
    return "1" + out;
}

// Finds a starting number, then counts up from it until the candidate is free. Numbers are taken
// by exact text, so "7" and "007" are two different numbers here.
std::optional<std::string> CDlgChooseCustomer::NextCustomerNumber(const std::vector<std::string>& numbers)
{
    if (numbers.empty())
        return std::string("1");
    std::string start;
    bool numeric = false;
    for (const std::string& n : numbers) {
        if (isNumeric(n)) {
            // The first numeric text replaces whatever start holds; later ones must be larger by
            // value. Among "9", "0010" and "A5" the start becomes "0010", and the number proposed
            // is "0011", with its zeros kept.
            if (!numeric || lessByValue(start, n))
                start = n;
            numeric = true;
        }
    }
    // Without a numeric text the largest in byte order is the start. The list cannot be empty
    // here, so max_element has an element to point to.
    if (!numeric)
        start = *std::max_element(numbers.begin(), numbers.end());
    const std::set<std::string> taken(numbers.begin(), numbers.end());
    std::string candidate = IncrementCustomerNumber(start);
    // The bound ends the search even if counting should come round to texts already tried. With
    // "5" and "A6" the start is "5" and "6" is free at once, since "A6" is another text.
    for (size_t tries = 0; taken.count(candidate) && tries <= numbers.size(); ++tries)
        candidate = IncrementCustomerNumber(candidate);
    // The search may have ended on a taken number, and a carry may have made the text too long:
    // twenty nines become a one and twenty zeros, 21 characters, which is over kNumberLimit.
    if (taken.count(candidate) || candidate.size() > kNumberLimit)
        return std::nullopt;
    return candidate;
}

// Used only for choosing the opening page. An empty name gives an empty page, which OnInitDialog
// treats as no page at all. "Miller" gives "m", "3 Rivers" gives "0", and a character of several
// bytes is returned unchanged.
std::string CDlgChooseCustomer::PageOfFirstName(const std::string& name)
{
    std::string c = firstCharacter(name);
    if (c.size() == 1) {
        // A leading "0" is not in this range but yields page "0" anyway, being returned as it is.
        // Other characters below "1" come back as their own page, which LetterPageQuery then
        // searches as a prefix.
        if (c[0] >= '1' && c[0] < 'A')
            return "0";
        c[0] = lowerAscii(c[0]);
    }
    return c;
}

std::string CDlgChooseCustomer::PageAfterChange(const std::string& name)
{
    std::string c = firstCharacter(name);
    // Unlike PageOfFirstName, an empty name and everything below "A", blanks and punctuation
    // included, lead to page "0", so the list always has a page to show after a change.
    if (c.empty() || (c.size() == 1 && c[0] < 'A'))
        return "0";
    if (c.size() == 1)
        c[0] = lowerAscii(c[0]);
    return c;
}

// A customer is filed under the company if there is one, otherwise under nameColumn; the two
// halves of each condition exclude each other, so no row is matched through both. nameColumn goes
// into the statement as text and must be a column name from the code, never input. The letter
// travels only as a bound parameter.
CDlgChooseCustomer::PageQuery CDlgChooseCustomer::LetterPageQuery(const std::string& letter,
                                                                   const std::string& nameColumn)
{
    const std::string n = "lower(" + nameColumn + ")";
    const std::string hasCompany = "(Company is not null and Company <> '')";
    const std::string noCompany = "(Company is null or Company = '')";
    PageQuery q;
    std::string where;
    if (letter == "0") {
        where = "(" + hasCompany + " and lower(Company) < @Letter) or (" + noCompany + " and " + nameColumn +
                " is not null and " + nameColumn + " <> '' and " + n + " < @Letter) or (" + noCompany + " and (" +
                nameColumn + " is null or " + nameColumn + " = ''))";
        // Page "0" takes what sorts before "a", and also customers with neither a company nor a
        // name in nameColumn, who would otherwise appear on no page.
        q.parameters = {{"@Letter", "a"}};
    } else if (letter == "z") {
        where = "(" + hasCompany + " and (lower(Company) like @Prefix escape '!' or lower(Company) > @Letter)) or (" +
                noCompany + " and (" + n + " like @Prefix escape '!' or " + n + " > @Letter))";
        // Page "z" also takes what the database sorts after "z", so names beginning with
        // characters past the alphabet are still reachable through a tab.
        q.parameters = {{"@Prefix", "z%"}, {"@Letter", "z"}};
    } else {
        where = "(" + hasCompany + " and lower(Company) like @Prefix escape '!') or (" + noCompany + " and " + n +
                " like @Prefix escape '!')";
        // The letter need not be one of the tabs: the opening page or the page after an edit may
        // be any first character, hence the escaping in prefixPattern.
        q.parameters = {{"@Prefix", prefixPattern(letter)}};
    }
    q.sql = "select CustomerID, CustomerName, CustomerNumber, Company, FirstName, MiddleName, LastName"
            "  from Customers where " +
            where + " order by CustomerName";
    return q;
}

void CDlgChooseCustomer::ShowError(unsigned title, unsigned text)
{
    PfMessageRequest r;
    r.caption = HvUtilString(title);
    r.text = HvUtilString(text);
    r.kind = PfMessageKind::Error;
    r.parent = Owner();
    PfMessageBox(r);
}

// Opens on the earlier of two pages: that of the first customer by last name and that of the first
// by company. If the names lead to "m" and the companies to "c", it opens on "c".
void CDlgChooseCustomer::OnInitDialog()
{
    try {
        CSqlConnection c = openQuote();
        // Reads only the first row of the ordered result. The statement must select Company,
        // FirstName, MiddleName and LastName in this order, because they are read by position.
        auto firstOf = [&](const char* sql) -> std::optional<std::string> {
            CSqlDataReader r = CSqlCommand(sql, c).ExecuteQuery();
            if (!r.Read())
                return std::nullopt;
            const std::string page = PageOfFirstName(GetCustomerName(
                CustomerText(r.GetString(0)), CustomerText(r.GetString(1)), CustomerText(r.GetString(2)),
                CustomerText(r.GetString(3))));
            if (page.empty())
                return std::nullopt;
            return page;
        };
        const std::optional<std::string> byName =
            firstOf("select Company, FirstName, MiddleName, LastName from Customers"
                    " order by LastName, FirstName, MiddleName");
        const std::optional<std::string> byCompany =
            firstOf("select Company, FirstName, MiddleName, LastName from Customers"
                    " where Company is not null and Company <> ''"
                    " order by Company, LastName, FirstName, MiddleName");
        // With no usable row, or after an SQL error, m_strLetter keeps the value it had, "a"
        // unless it was set otherwise.
        if (byName)
            m_strLetter = *byName;
        // std::string compares bytes as unsigned: the byte order the rule names.
        if (byCompany && (!byName || *byCompany < *byName))
            m_strLetter = *byCompany;
    } catch (const std::exception& e) {
        DisplaySQLError(Owner(), e);
    }
    // Stands outside the try block, so the list is filled even if finding the opening page failed.
    FillList();
}

// Rebuilds m_rows from the database, which drops the user's selection and any sorting by header
// click. After an SQL error the rows read so far stay and are still sorted.
void CDlgChooseCustomer::FillList()
{
    PfGetUi().SetWaitCursor(true);
    m_rows.clear();
    try {
        CSqlConnection c = openQuote();
        const int option = CRegistry().GetCustomerSortOption();
        // Sort options 2 and 3 file customers without a company by last name, all others by first
        // name. This decides which page a person is on, not just the order within it.
        const PageQuery q = LetterPageQuery(m_strLetter, option == 2 || option == 3 ? "LastName" : "FirstName");
        CSqlCommand cmd(q.sql, c);
        for (const auto& [name, value] : q.parameters)
            cmd.AddParameter(name, value);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            Row row;
            row.id = r.GetInt32(0);
            row.number = CustomerText(r.GetString(2));
            // The shown name is put together from its parts at positions 3 to 6. CustomerName at
            // position 1 only orders the statement's result and is not read.
            row.name = GetCustomerName(CustomerText(r.GetString(3)), CustomerText(r.GetString(4)),
                                       CustomerText(r.GetString(5)), CustomerText(r.GetString(6)));
            // Marks the customer the dialog was opened for. The mode values kPickCustomer and
            // kManageList are meant to match no row.
            row.selected = row.focused = row.id == m_iCustomerID;
            m_rows.push_back(std::move(row));
        }
    } catch (const std::exception& e) {
        DisplaySQLError(Owner(), e);
    }
    // Both fields must be reset before SortList, which takes its direction from m_bAscending; the
    // window finds the column in m_iSortColumn.
    m_bAscending = true;
    m_iSortColumn = 0;
    SortList(0);
    PfGetUi().SetWaitCursor(false);
}

// Column 1 sorts by number, any other by name. Numbers are compared as text here, so "10" comes
// before "9". The order of m_rows itself changes, and the selection marks move with their rows.
void CDlgChooseCustomer::SortList(int column)
{
    const bool ascending = m_bAscending;
    auto key = [column](const Row& r) -> const std::string& { return column == 1 ? r.number : r.name; };
    // A heap sort, as the list always sorted: equal keys may change places.
    auto less = [&](const Row& a, const Row& b) {
        // Descending swaps the operands instead of negating the result: a negated comparison would
        // call equal keys less than each other, which the heap functions do not allow.
        return ascending ? lessNoCase(key(a), key(b)) : lessNoCase(key(b), key(a));
    };
    std::make_heap(m_rows.begin(), m_rows.end(), less);
    std::sort_heap(m_rows.begin(), m_rows.end(), less);
}

// A second click on the same column turns the direction round; a new column starts ascending.
void CDlgChooseCustomer::OnHeaderClick(int column)
{
    if (column == m_iSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_iSortColumn = column;
        m_bAscending = true;
    }
    SortList(m_iSortColumn);
}

bool CDlgChooseCustomer::OnLetterButton(int control)
{
    const std::string letter = LetterOfControl(control);
    if (letter.empty())
        return false;
    m_strLetter = letter;
    FillList();
    return true;
}

// Decides on the first selected row. An empty result keeps the dialog open, with the customer held
// so far unchanged.
std::optional<int> CDlgChooseCustomer::OnOK()
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; });
    if (it == m_rows.end()) {
        ShowError(kHvUtilIdsNoCustomerSelected, kHvUtilIdsQuoteNeedsCustomer);
        return std::nullopt;
    }
    // Nothing was chosen before, so there is nothing to confirm. Storing the id replaces the mode
    // value, and from then on the object holds a real customer.
    if (m_iCustomerID == kPickCustomer) {
        m_iCustomerID = it->id;
        m_strCustomerNumber = it->number;
        return IDOK;
    }
    // The same customer again is no change, so the caller gets IDCANCEL and the user is not asked.
    if (it->id == m_iCustomerID)
        return IDCANCEL;
    PfMessageRequest r;
    r.caption = HvUtilString(kHvUtilIdsCustomerChange);
    r.text = HvUtilString(kHvUtilIdsChangeCustomerQuestion);
    r.kind = PfMessageKind::Warning;
    r.buttons = PfMessageButtons::YesNo;
    r.parent = Owner();
    // The new id and number are stored only after a Yes, and together, so the two getters always
    // speak of the same customer.
    if (PfMessageBox(r) != PfMessageAnswer::Yes)
        return std::nullopt;
    m_iCustomerID = it->id;
    m_strCustomerNumber = it->number;
    return IDOK;
}

namespace {

// The editor's members as the parameters of a Customers insert or update.
void bindCustomer(CSqlCommand& cmd, const CDlgCustomerData& d, const std::string& displayName)
{
    // Parameters are matched to the statement by name. The company id is no member of the editor,
    // so OnAdd binds it separately; OnEdit binds only the columns it changes and does not come
    // through here.
    cmd.AddParameter("@CustomerNumber", d.m_strCustomerNumber);
    cmd.AddParameter("@CustomerName", displayName);
    cmd.AddParameter("@Company", d.m_strCompany);
    cmd.AddParameter("@FirstName", d.m_strFirstName);
    cmd.AddParameter("@MiddleName", d.m_strMiddleName);
    cmd.AddParameter("@LastName", d.m_strLastName);
    cmd.AddParameter("@Address1", d.m_strAddress1);
    cmd.AddParameter("@Address2", d.m_strAddress2);
    cmd.AddParameter("@City", d.m_strCity);
    cmd.AddParameter("@StateOrProvince", d.m_strStateOrProvince);
    cmd.AddParameter("@ZipOrPostalCode", d.m_strZipOrPostalCode);
    cmd.AddParameter("@Phone", d.m_strPhone);
    cmd.AddParameter("@CellPhone", d.m_strCellPhone);
    cmd.AddParameter("@Fax", d.m_strFax);
    cmd.AddParameter("@Email", d.m_strEmail);
    cmd.AddParameter("@WebSite", d.m_strWebSite);
    cmd.AddParameter("@SalesPerson", d.m_strSalesPerson);
    cmd.AddParameter("@CustomerType", d.m_bCustomerType ? 1 : 0);
    cmd.AddParameter("@TaxExempt", d.m_bTaxExempt ? 1 : 0);
    cmd.AddParameter("@Terms", d.m_strTerms);
    cmd.AddParameter("@Comments", d.m_strComments);
    cmd.AddParameter("@Country", d.m_strCountry);
}

std::string displayNameOf(const CDlgCustomerData& d)
{
    return GetCustomerName(d.m_strCompany, d.m_strFirstName, d.m_strMiddleName, d.m_strLastName);
}

} // namespace

// Gathers the proposed values, lets the user edit them, then inserts. Cancelling writes nothing
// and leaves the list as it was; an SQL error is shown and also skips the refill.
void CDlgChooseCustomer::OnAdd()
{
    try {
        std::optional<std::string> number;
        std::string salesPerson;
        {
            // The inner block ends this connection before the editor opens, so it is not held
            // while the user types.
            CSqlConnection c = openQuote();
            std::vector<std::string> numbers;
            CSqlDataReader r = CSqlCommand("select CustomerNumber from Customers", c).ExecuteQuery();
            while (r.Read())
                if (!r.IsDBNull(0))
                    numbers.push_back(r.GetString(0));
            number = NextCustomerNumber(numbers);
            CSqlDataReader company = CSqlCommand("select SalesPerson from Company", c).ExecuteQuery();
            if (company.Read())
                salesPerson = company.GetString(0);
        }
        // Having no number to propose does not stop the adding: the editor opens with an empty
        // number field, and CDlgCustomerData::OnOK insists that the user fills it.
        if (!number) {
            PfMessageRequest m;
            m.text = HvUtilString(kHvUtilIdsNoNextCustomerNumber);
            m.kind = PfMessageKind::Warning;
            m.parent = Owner();
            PfMessageBox(m);
        }
        CDlgCustomerData editor(Owner());
        editor.m_bNewCustomer = true;
        editor.m_strCustomerNumber = number.value_or(std::string());
        editor.m_strSalesPerson = salesPerson;
        if (editor.DoModal() != CDlgCustomerData::IDOK)
            return;
        const std::string displayName = displayNameOf(editor);
        CSqlConnection c = openQuote();
        CSqlCommand insert("insert into Customers (CustomerNumber, Company, FirstName, MiddleName, LastName, Address1,"
                           " Address2, City, StateOrProvince, ZipOrPostalCode, Phone, CellPhone, Fax, Email, WebSite,"
                           " SalesPerson, CustomerType, TaxExempt, Terms, Comments, Country, CompanyID, CustomerName)"
                           " values (@CustomerNumber, @Company, @FirstName, @MiddleName, @LastName, @Address1,"
                           " @Address2, @City, @StateOrProvince, @ZipOrPostalCode, @Phone, @CellPhone, @Fax, @Email,"
                           " @WebSite, @SalesPerson, @CustomerType, @TaxExempt, @Terms, @Comments, @Country,"
                           " @CompanyID, @CustomerName)",
                           c);
        bindCustomer(insert, editor, displayName);
        insert.AddParameter("@CompanyID", m_iCompanyID);
        insert.ExecuteNonQuery();
        // Moves to the page of the new name, so that "Baker" entered from page "m" brings up page
        // "b".
        m_strLetter = PageAfterChange(displayName);
    } catch (const std::exception& e) {
        DisplaySQLError(Owner(), e);
        return;
    }
    FillList();
}

namespace {

// The texts of a customer the editor shows, by the columns that hold them.
struct EditedText {
    const char* column;
    std::string CDlgCustomerData::*member;
};
// One table drives the select, the reading, the comparison and the update in OnEdit, which pair
// its entries with columns and shown texts by position. A new text needs one entry here and
// nothing else in OnEdit, unless it is part of the display name.
const std::vector<EditedText>& editedTexts()
{
    using D = CDlgCustomerData;
    static const std::vector<EditedText> texts = {
        {"CustomerNumber", &D::m_strCustomerNumber}, {"Company", &D::m_strCompany},
        {"FirstName", &D::m_strFirstName},           {"MiddleName", &D::m_strMiddleName},
        {"LastName", &D::m_strLastName},             {"Address1", &D::m_strAddress1},
        {"Address2", &D::m_strAddress2},             {"City", &D::m_strCity},
        {"StateOrProvince", &D::m_strStateOrProvince}, {"ZipOrPostalCode", &D::m_strZipOrPostalCode},
        {"Country", &D::m_strCountry},               {"Phone", &D::m_strPhone},
        {"CellPhone", &D::m_strCellPhone},           {"Fax", &D::m_strFax},
        {"Email", &D::m_strEmail},                   {"WebSite", &D::m_strWebSite},
        {"SalesPerson", &D::m_strSalesPerson},       {"Terms", &D::m_strTerms},
        {"Comments", &D::m_strComments},
    };
    return texts;
}

// A text as the editor shows it: cut to its field's limit.
std::string shownText(const CDlgCustomerData& d, std::string CDlgCustomerData::*member)
{
    // Has to cut exactly as CDlgCustomerData::ApplyLimits does, or untouched fields would look
    // changed. Country and Terms have no entry in TextFields and are returned whole.
    for (const CDlgCustomerData::TextField& f : CDlgCustomerData::TextFields())
        if (f.member == member)
            return CutToCharacters(d.*member, f.limit);
    return d.*member;
}

} // namespace

// Edits the first selected row. It reads the customer afresh, remembers what the editor will show,
// and writes back only the columns whose value differs afterwards.
void CDlgChooseCustomer::OnEdit()
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; });
    if (it == m_rows.end()) {
        ShowError(kHvUtilIdsErrorNoSelection, kHvUtilIdsSelectCustomerToEdit);
        return;
    }
    const int id = it->id;
    try {
        CDlgCustomerData editor(Owner());
        {
            CSqlConnection c = openQuote();
            std::string columns = "CustomerID, CustomerType, TaxExempt";
            for (const EditedText& t : editedTexts())
                columns += std::string(", ") + t.column;
            CSqlCommand read("select " + columns + " from Customers where CustomerID = @CustomerID", c);
            read.AddParameter("@CustomerID", id);
            CSqlDataReader r = read.ExecuteQuery();
            if (!r.Read())
                return;
            // The editor needs the id for its duplicate check: without it the customer's own
            // number would count as taken by someone else.
            editor.m_iCustomerID = r.GetInt32(0);
            editor.m_bCustomerType = r.GetBoolean(1);
            editor.m_bTaxExempt = r.GetBoolean(2);
            // Positions 0 to 2 are the id and the two flags selected first; the texts follow in
            // table order.
            int column = 3;
            for (const EditedText& t : editedTexts())
                editor.*t.member = CustomerText(r.GetString(column++));
            editor.m_strCustomerName = displayNameOf(editor);
        }
        // What the editor shows before the user types: a field that still
        // shows it afterwards was not changed and is not written back, so a
        // text stored in another encoding or longer than its field stays as
        // it is stored.
        std::vector<std::string> shown;
        for (const EditedText& t : editedTexts())
            shown.push_back(shownText(editor, t.member));
        const bool customerType = editor.m_bCustomerType, taxExempt = editor.m_bTaxExempt;
        if (editor.DoModal() != CDlgCustomerData::IDOK)
            return;
        CSqlConnection c = openQuote();
        CSqlCommand update(c);
        std::string set;
        bool nameChanged = false;
        size_t i = 0;
        for (const EditedText& t : editedTexts()) {
            const std::string& value = editor.*t.member;
            // A company stored with 70 characters is shown as 60. If it is left alone, 60 are
            // compared with the same 60, the column stays out of the update, and all 70 remain
            // stored.
            if (value != shown[i++]) {
                set += std::string(set.empty() ? "" : ", ") + t.column + " = @" + t.column;
                const std::string column = t.column;
                nameChanged = nameChanged || column == "Company" || column == "FirstName" ||
                              column == "MiddleName" || column == "LastName";
            }
        }
        if (editor.m_bCustomerType != customerType)
            set += std::string(set.empty() ? "" : ", ") + "CustomerType = @CustomerType";
        if (editor.m_bTaxExempt != taxExempt)
            set += std::string(set.empty() ? "" : ", ") + "TaxExempt = @TaxExempt";
        const std::string displayName = displayNameOf(editor);
        // CustomerName is derived from the four name columns and must follow them. The leading
        // comma is right, as a changed name column has already put something into set.
        if (nameChanged)
            set += ", CustomerName = @CustomerName";
        if (!set.empty()) {
            // Column names from the table above only; every value is bound.
            update.SetStatement("update Customers set " + set + " where CustomerID = @CustomerID");
            // The second pass has to apply the same tests as the first, so that each parameter
            // named in the statement gets its value and no other is bound.
            i = 0;
            for (const EditedText& t : editedTexts())
                if (editor.*t.member != shown[i++])
                    update.AddParameter(std::string("@") + t.column, editor.*t.member);
            if (editor.m_bCustomerType != customerType)
                update.AddParameter("@CustomerType", editor.m_bCustomerType ? 1 : 0);
            if (editor.m_bTaxExempt != taxExempt)
                update.AddParameter("@TaxExempt", editor.m_bTaxExempt ? 1 : 0);
            if (nameChanged)
                update.AddParameter("@CustomerName", displayName);
            update.AddParameter("@CustomerID", id);
            update.ExecuteNonQuery();
        }
        // Runs after an OK without changes too, so the list moves to the page of the edited
        // customer in either case.
        m_strLetter = PageAfterChange(displayName);
    } catch (const std::exception& e) {
        DisplaySQLError(Owner(), e);
        return;
    }
    FillList();
}

// Handles each selected customer separately, with its own connection, question and transaction. A
// No or an error skips that customer only, and those already deleted stay deleted. The list is not
// refilled: page and sort order remain.
void CDlgChooseCustomer::OnDelete()
{
    // Ids and names are copied first because rows are erased from m_rows inside the loop below,
    // which would upset a loop running over m_rows itself.
    std::vector<std::pair<int, std::string>> chosen;
    for (const Row& r : m_rows)
        if (r.selected)
            chosen.emplace_back(r.id, r.name);
    if (chosen.empty()) {
        ShowError(kHvUtilIdsErrorNoSelection, kHvUtilIdsSelectCustomerToDelete);
        return;
    }
    for (const auto& [id, name] : chosen) {
        try {
            CSqlConnection c = openQuote();
            int proposals = 0;
            {
                CSqlCommand count("select count(*) from QuoteHeader where CustomerID = @CustomerID", c);
                count.AddParameter("@CustomerID", id);
                CSqlDataReader r = count.ExecuteQuery();
                if (r.Read())
                    proposals = r.GetInt32(0);
            }
            if (proposals > 0) {
                // Proposals go with their customer only when the user says so.
                PfMessageRequest ask;
                ask.caption = HvUtilString(kHvUtilIdsDeleteCustomer);
                ask.text = CHvUtilVString(kHvUtilIdsDeleteCustomerProposals, nullptr, name, std::to_string(proposals));
                ask.kind = PfMessageKind::Warning;
                ask.buttons = PfMessageButtons::YesNo;
                ask.parent = Owner();
                if (PfMessageBox(ask) != PfMessageAnswer::Yes)
                    continue;
            }
            // The four deletes take effect together at Commit. Their order matters: the detail
            // rows are found through QuoteHeader, so deleting the headers first would leave the
            // subselects nothing to find.
            CSqlTransaction transaction(c);
            for (const char* statement :
                 {"delete from QuoteDetail where QuoteID in (select QuoteID from QuoteHeader where CustomerID = @CustomerID)",
                  "delete from PKQuoteDetails where QuoteID in (select QuoteID from QuoteHeader where CustomerID = @CustomerID)",
                  "delete from QuoteHeader where CustomerID = @CustomerID",
                  "delete from Customers where CustomerID = @CustomerID"}) {
                CSqlCommand cmd(statement, c);
                cmd.AddParameter("@CustomerID", id);
                cmd.ExecuteNonQuery();
            }
            transaction.Commit();
            // The row goes only after the commit, so a failed delete leaves the customer in the
            // list. The id is copied by name in the capture because C++17 lambdas cannot capture a
            // structured binding directly.
            m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [id = id](const Row& r) { return r.id == id; }),
                         m_rows.end());
        } catch (const std::exception& e) {
            DisplaySQLError(Owner(), e);
        }
    }
}

// Without installed views no window can be shown, and the caller gets the same answer as for a
// cancelled dialog.
int CDlgChooseCustomer::DoModal()
{
    ICustomerDialogViews* views = GetCustomerDialogViews();
    return views ? views->RunCustomerChooser(*this) : IDCANCEL;
}
