#pragma once
// The accounting link as the shell calls it. The link to the accounting
// program is not part of this program yet: every operation answers "not
// connected" (false) and changes nothing.
#include <string>
#include <vector>

#include "util/customers/CQBCustomer.h"
#include "util/customers/CQBTerm.h"

namespace proposal {

// An account of the accounting program.
class CQBAccount {
public:
    std::string GetListID() const { return m_listID; }
    std::string GetName() const { return m_name; }
    std::string m_listID, m_name;
};

class CQuickBooksObj {
public:
    bool Connect(const std::string& /*applicationName*/) { return false; }
    void SetCompanyFile(const std::string& path) { m_companyFile = path; }
    bool BeginSession() { return false; }
    bool EndSession() { return false; }
    void Disconnect() {}
    bool CloseSession() { return true; }
    bool IsConnected() const { return false; }
    // Says that the accounting program cannot be reached from this program.
    void ShowLastError();

    bool UpdateCustomer(CQBCustomer* /*customer*/) { return false; }
    bool AddCustomer(CQBCustomer* /*customer*/) { return false; }
    bool DeleteCustomer(CQBCustomer* /*customer*/) { return false; }
    // True and a new customer (the caller frees it) when found.
    bool GetCustomerInfo(const std::string& /*listID*/, CQBCustomer** customer)
    {
        if (customer)
            *customer = nullptr;
        return false;
    }
    bool GetTermsList(std::vector<CQBTerm>* /*terms*/) { return false; }
    // True and a new account (the caller frees it) when the program knows the list id.
    bool GetAccountInfo(const std::string& /*listID*/, CQBAccount** account)
    {
        if (account)
            *account = nullptr;
        return false;
    }
    const std::string& GetCompanyFile() const { return m_companyFile; }

private:
    std::string m_companyFile;
};

} // namespace proposal
