#pragma once
// The items of a saved project as rows of a proposal, and the instant
// proposal that makes a priced proposal from a project without a dialog.
// They work through the application's three connections; the application
// object calls them as its own AddProjectItems and CreateInstantProposal.
#include <string>
#include <vector>

#include "proposal/shell/CProposalHeader.h"

namespace proposal {

class CProposalCore;

// The kept items of a project as parallel lists: position i of every list
// belongs to the same item.
struct ProjectItemLists {
    std::vector<std::vector<std::string>> priceColumns; // 19 texts each, as GetPriceRow reads them
    std::vector<std::string> layers;
    std::vector<int> objectIDs;        // -1: none
    std::vector<int> priceIDs;         // -1: none
    std::vector<int> greenhouseItemIDs;
    std::vector<std::string> perimeters, areas, volumes, types;
    size_t Count() const;              // the length all lists share
};

struct ObjectInfo {
    std::string classification;
    std::string description;
    bool inPlantList = true;
    bool inSupplyForm = true;
    bool taxExempt = true;
    bool companyRow = true;
    double taxFraction = 0.0;
};
// The object's classification and description as the company wants it
// shown, its two list flags, and the header's customer's exemption (with the
// header's tax rate as a fraction when exempt). Database failures are thrown.
ObjectInfo GetObjectInfo(CProposalCore& app, int objectID, const CProposalHeader& header);

// Converts the items into rows of the proposal: measured rows merged by
// description, counted rows by object and size, new rows priced from the
// catalogue. All of it or nothing is written: a database failure is shown
// over the main window, the rows of this run are undone and false returned.
bool AddProjectItems(CProposalCore& app, int quoteID, const ProjectItemLists& items, CProposalHeader& header);

// Creates a proposal for the customer from the greenhouse: header, rows and,
// for projects with kits, one kit row per project item, in one transaction.
// The new QuoteID, or 0 when nothing was created (the reason was shown).
int CreateInstantProposal(CProposalCore& app, int greenhouseID, int customerID, CProposalHeader& header);

// "%02i%02i%4i-%i": month, day, year and the proposal's number.
std::string InstantQuoteNumber(const CSqlDateTime& when, int quoteID);
// The date days after when, at midnight (days kept within a century).
CSqlDateTime DaysAfterAtMidnight(const CSqlDateTime& when, int days);

} // namespace proposal
