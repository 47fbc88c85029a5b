/*
 * Converts a customer record's UTF-8 texts to UTF-16 for callers that need wide strings, and
 * writes the record to its Customers row. The wide getters share one conversion into a buffer
 * inside the record, so a caller must use or copy one result before asking for the next. Saving
 * and restacking without an argument open the quote database named by the settings and pass that
 * connection to an overload that works on an open one. The customer id must be set before a save,
 * because the update finds its row by that id alone.
 */
#include "util/customers/CQBCustomer.h"

#include <cstring>

#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/db/CheckDatabaseFields.h"

CQBCustomer::CQBCustomer()
{
    m_wide[0] = 0;
}

// The limit counts UTF-16 units with the terminator, not characters or bytes: a character outside
// the basic plane takes two units. A text over the limit gives an empty string instead of a cut
// one, so a caller can't tell it from an empty member.
const char16_t* CQBCustomer::Wide(const std::string& text, size_t limit)
{
    const std::u16string wide = PfTextCodec::Utf8ToUtf16(text);
    // This is the only bounds check before the copy, so no limit may exceed kWideUnits. With a
    // limit of 1024, a text of 1023 units passes and one of 1024 comes back empty.
    if (wide.size() + 1 > limit) {
        m_wide[0] = 0;
        return m_wide;
    }
    // The size is in bytes, hence the factor; the terminator is written separately below, at the
    // index just after the last unit.
    std::memcpy(m_wide, wide.data(), wide.size() * sizeof(char16_t));
    m_wide[wide.size()] = 0;
    return m_wide;
}

const char16_t* CQBCustomer::GetWListID() { return Wide(m_listID, kWideShortUnits); }
const char16_t* CQBCustomer::GetWCustomerName() { return Wide(m_customerName, kWideShortUnits); }
const char16_t* CQBCustomer::GetWCompanyName() { return Wide(m_companyName, kWideShortUnits); }
const char16_t* CQBCustomer::GetWFirstName() { return Wide(m_firstName, kWideShortUnits); }
const char16_t* CQBCustomer::GetWMiddleName() { return Wide(m_middleName, kWideShortUnits); }
const char16_t* CQBCustomer::GetWLastName() { return Wide(m_lastName, kWideShortUnits); }
const char16_t* CQBCustomer::GetWAddress1() { return Wide(m_address1, kWideShortUnits); }
const char16_t* CQBCustomer::GetWAddress2() { return Wide(m_address2, kWideShortUnits); }
const char16_t* CQBCustomer::GetWCity() { return Wide(m_city, kWideShortUnits); }
const char16_t* CQBCustomer::GetWState() { return Wide(m_state, kWideShortUnits); }
const char16_t* CQBCustomer::GetWPostalCode() { return Wide(m_postalCode, kWideShortUnits); }
const char16_t* CQBCustomer::GetWPhoneNumber() { return Wide(m_phoneNumber, kWideShortUnits); }
const char16_t* CQBCustomer::GetWCellPhone() { return Wide(m_cellPhone, kWideShortUnits); }
// Fax and notes may fill the whole buffer, 4094 units and the terminator, where the other texts
// stop at 1023.
const char16_t* CQBCustomer::GetWFax() { return Wide(m_fax, kWideUnits); }
const char16_t* CQBCustomer::GetWEmail() { return Wide(m_email, kWideShortUnits); }
const char16_t* CQBCustomer::GetWCountry() { return Wide(m_country, kWideShortUnits); }
const char16_t* CQBCustomer::GetWSalesPerson() { return Wide(m_salesPerson, kWideShortUnits); }
const char16_t* CQBCustomer::GetWNotes() { return Wide(m_notes, kWideUnits); }
const char16_t* CQBCustomer::GetWEditSequence() { return Wide(m_editSequence, kWideShortUnits); }
const char16_t* CQBCustomer::GetWTerms() { return Wide(m_terms, kWideShortUnits); }

void CQBCustomer::Save() const
{
    CRegistry settings;
    CSqlConnection quote;
    quote.SetDatabaseConnection(settings.GetQuoteServer(), settings.GetConnectionType());
    quote.Open();
    Save(quote);
    quote.Close();
}

// CustomerNumber is not in the statement, so a save leaves the stored number alone. An id without
// a row, such as the initial -1, updates nothing, and the caller isn't told.
void CQBCustomer::Save(CSqlConnection& quote) const
{
    // Every column the record holds, so that a customer read from the
    // accounting program keeps its middle name, postal code, phone, sales
    // person, notes and terms.
    CSqlCommand cmd("update Customers set CustomerName = @CustomerName, Company = @CompanyName,"
                    " FirstName = @FirstName, MiddleName = @MiddleName, LastName = @LastName,"
                    " Address1 = @Address1, Address2 = @Address2, City = @City,"
                    " StateOrProvince = @StateOrProvince, ZipOrPostalCode = @ZipOrPostalCode, Phone = @Phone,"
                    " Country = @Country, CellPhone = @CellPhone, Fax = @Fax, Email = @Email,"
                    " SalesPerson = @SalesPerson, Comments = @Comments, Terms = @Terms, QBID = @QBID,"
                    " EditSequence = @EditSequence where CustomerID = @CustomerID",
                    quote);
    cmd.AddParameter("@CustomerName", m_customerName, true);
    cmd.AddParameter("@CompanyName", m_companyName, true);
    cmd.AddParameter("@FirstName", m_firstName, true);
    cmd.AddParameter("@MiddleName", m_middleName, true);
    cmd.AddParameter("@LastName", m_lastName, true);
    cmd.AddParameter("@Address1", m_address1, true);
    cmd.AddParameter("@Address2", m_address2, true);
    cmd.AddParameter("@City", m_city, true);
    cmd.AddParameter("@StateOrProvince", m_state, true);
    cmd.AddParameter("@ZipOrPostalCode", m_postalCode, true);
    cmd.AddParameter("@Phone", m_phoneNumber, true);
    cmd.AddParameter("@Country", m_country, true);
    cmd.AddParameter("@CellPhone", m_cellPhone, true);
    cmd.AddParameter("@Fax", m_fax, true);
    cmd.AddParameter("@Email", m_email, true);
    cmd.AddParameter("@SalesPerson", m_salesPerson, true);
    // Some columns differ in name from their members: notes go to Comments, and the list id goes
    // to QBID.
    cmd.AddParameter("@Comments", m_notes, true);
    cmd.AddParameter("@Terms", m_terms, true);
    cmd.AddParameter("@QBID", m_listID, true);
    cmd.AddParameter("@EditSequence", m_editSequence, true);
    cmd.AddParameter("@CustomerID", static_cast<int>(m_customerID));
    cmd.ExecuteNonQuery();
}

void RestackCustomers()
{
    // Declared first and so destroyed last, which keeps the wait cursor up until the connection is
    // gone, also when an error is thrown.
    PfWaitCursor wait;
    CRegistry settings;
    CSqlConnection quote;
    quote.SetDatabaseConnection(settings.GetQuoteServer(), settings.GetConnectionType());
    quote.Open();
    RestackCustomers(quote);
    quote.Close();
}
