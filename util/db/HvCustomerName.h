#pragma once
// The one rule by which a customer is named in every list of the suite: the
// company when there is one, else the person's names in the order of the
// customer-list setting.
#include <string>

// option: 0 "First M. Last", 1 "First Middle Last", 2 "Last, First M.",
// 3 "Last, First Middle"; any other gives an empty name without a company.
std::string GetCustomerName(const std::string& company, const std::string& firstName, const std::string& middleName,
                            const std::string& lastName, int option);
// The same with the customer-list setting of the shared settings.
std::string GetCustomerName(const std::string& company, const std::string& firstName, const std::string& middleName,
                            const std::string& lastName);

// A customer's text as the quote database holds it, for showing and editing:
// UTF-8 as it is; any other bytes (as older programs and imported files
// wrote them) read as Windows-1252, so that no text shows blank.
std::string CustomerText(const std::string& stored);
