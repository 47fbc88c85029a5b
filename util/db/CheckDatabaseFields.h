#pragma once
// The schema upgrade: brings the three databases of the shared settings up to
// the current schema, adding what is missing. It runs in full at every start
// and changes nothing on a current database. Each step is one transaction, so
// a step that fails half-way is done again, whole, at the next start.
void CheckDatabaseFields();

// The stored display name of a customer, made from its company and person
// names (at most 41 characters).
#include <string>
std::string CustomerDisplayName(const std::string& company, const std::string& first, const std::string& middle,
                                const std::string& last);

// Recomputes the stored display name of every customer of the quote database.
class CSqlConnection;
void RestackCustomers(CSqlConnection& quote);
