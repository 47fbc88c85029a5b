#pragma once
// The header values of a proposal that is being created: the values of its
// future QuoteHeader row. The instant proposal and the new-proposal wizard
// fill one; CreateQuoteHeader stores it.
#include <cstdint>
#include <string>

#include "util/sql/CSql.h"
#include "util/shared/CHvUtilFile.h"

namespace proposal {

struct CProposalHeader {
    std::string QuoteName;
    std::string QuoteNumber;
    std::string VersionNumber;
    std::string ProjectName;
    std::string Comments;
    std::string Note;            // written after the insert, only when not empty
    std::string QuoteAcceptance; // accepted exactly when "Y"
    double TaxRate = 0.0;
    std::string Deposit;         // a decimal number written with the user's decimal symbol
    std::string PONumber;
    std::string Terms;
    std::string CustomerNumber;  // not stored; finds the customer's tax status
    CSqlDateTime QuoteDate;
    CSqlDateTime ExpirationDate;
    std::string ReportTemplate;
    int32_t CustomerID = 0;
    std::string ProposalTitle;
    CHvUtilFile thumbnail;       // the project's picture bytes
    std::string JobDescription;
    std::string CoverPageTitle;
};

// The name the shell's contract gives the same record.
using CProposalHeaderData = CProposalHeader;

} // namespace proposal
