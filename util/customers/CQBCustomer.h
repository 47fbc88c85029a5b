#pragma once
// A customer as the proposal program and the accounting link exchange it: the
// names, address and contact texts, the accounting program's identifier and
// change stamp, and the key of its Customers row.
#include <cstdint>
#include <string>

#include "util/db/HvCustomerName.h"

class CSqlConnection;

class CQBCustomer {
public:
    // Units of the wide buffer that every wide getter writes into.
    static constexpr size_t kWideUnits = 4095;
    // Most units a wide text may take, terminator included, except notes and fax.
    static constexpr size_t kWideShortUnits = 1024;

    CQBCustomer();
    virtual ~CQBCustomer() = default;
    CQBCustomer(const CQBCustomer&) = default;
    CQBCustomer& operator=(const CQBCustomer&) = default;

    std::string GetListID() const { return m_listID; }
    std::string GetCustomerName() const { return m_customerName; }
    std::string GetCompanyName() const { return m_companyName; }
    std::string GetFirstName() const { return m_firstName; }
    std::string GetMiddleName() const { return m_middleName; }
    std::string GetLastName() const { return m_lastName; }
    std::string GetAddress1() const { return m_address1; }
    std::string GetAddress2() const { return m_address2; }
    std::string GetCity() const { return m_city; }
    std::string GetState() const { return m_state; }
    std::string GetPostalCode() const { return m_postalCode; }
    std::string GetPhoneNumer() const { return m_phoneNumber; }
    std::string GetCellPhone() const { return m_cellPhone; }
    std::string GetFax() const { return m_fax; }
    std::string GetEmail() const { return m_email; }
    std::string GetCountry() const { return m_country; }
    std::string GetSalesPerson() const { return m_salesPerson; }
    std::string GetNotes() const { return m_notes; }
    std::string GetEditSequence() const { return m_editSequence; }
    std::string GetTerms() const { return m_terms; }

    // The member as UTF-16 in the record's one wide buffer: the pointer stays
    // valid until the next wide getter on this record. A text too long for
    // its part of the buffer gives an empty text.
    const char16_t* GetWListID();
    const char16_t* GetWCustomerName();
    const char16_t* GetWCompanyName();
    const char16_t* GetWFirstName();
    const char16_t* GetWMiddleName();
    const char16_t* GetWLastName();
    const char16_t* GetWAddress1();
    const char16_t* GetWAddress2();
    const char16_t* GetWCity();
    const char16_t* GetWState();
    const char16_t* GetWPostalCode();
    const char16_t* GetWPhoneNumber();
    const char16_t* GetWCellPhone();
    const char16_t* GetWFax();
    const char16_t* GetWEmail();
    const char16_t* GetWCountry();
    const char16_t* GetWSalesPerson();
    const char16_t* GetWNotes();
    const char16_t* GetWEditSequence();
    const char16_t* GetWTerms();

    void SetListID(const std::string& value) { m_listID = value; }
    void SetCustomerName(const std::string& value) { m_customerName = value; }
    void SetCompanyName(const std::string& value) { m_companyName = value; }
    void SetFirstName(const std::string& value) { m_firstName = value; }
    void SetMiddleName(const std::string& value) { m_middleName = value; }
    void SetLastName(const std::string& value) { m_lastName = value; }
    void SetAddress1(const std::string& value) { m_address1 = value; }
    void SetAddress2(const std::string& value) { m_address2 = value; }
    void SetCity(const std::string& value) { m_city = value; }
    void SetState(const std::string& value) { m_state = value; }
    void SetPostalCode(const std::string& value) { m_postalCode = value; }
    void SetPhoneNumber(const std::string& value) { m_phoneNumber = value; }
    void SetCellPhone(const std::string& value) { m_cellPhone = value; }
    void SetFax(const std::string& value) { m_fax = value; }
    void SetEmail(const std::string& value) { m_email = value; }
    void SetCountry(const std::string& value) { m_country = value; }
    void SetSalesPerson(const std::string& value) { m_salesPerson = value; }
    void SetNotes(const std::string& value) { m_notes = value; }
    void SetEditSequence(const std::string& value) { m_editSequence = value; }
    void SetTerms(const std::string& value) { m_terms = value; }

    int32_t GetCustomerID() const { return m_customerID; }
    void SetCustomerID(int32_t id) { m_customerID = id; }

    // Writes every column the record holds to its Customers row (by the
    // customer id) on the quote database of the shared settings. Database
    // errors pass to the caller.
    void Save() const;
    // The same on an open quote connection.
    void Save(CSqlConnection& quote) const;

private:
    const char16_t* Wide(const std::string& text, size_t limit);

    std::string m_listID;
    std::string m_customerName;
    std::string m_companyName;
    std::string m_firstName;
    std::string m_middleName;
    std::string m_lastName;
    std::string m_address1;
    std::string m_address2;
    std::string m_city;
    std::string m_state;
    std::string m_postalCode;
    std::string m_phoneNumber;
    std::string m_cellPhone;
    std::string m_fax;
    std::string m_email;
    std::string m_country;
    std::string m_salesPerson;
    std::string m_notes;
    std::string m_editSequence;
    std::string m_terms;
    int32_t m_customerID = -1;
    char16_t m_wide[kWideUnits];
};

// Recomputes the stored display name of every customer of the quote database
// of the shared settings, under the wait cursor. Database errors pass to the
// caller.
void RestackCustomers();
