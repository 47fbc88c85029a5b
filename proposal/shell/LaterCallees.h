#pragma once
// The dialogs, windows and operations that the shell's commands open, whose
// work belongs to later parts of the program. Each is declared with the
// constructor and the calls the shell makes; until its part is built, running
// it refuses with "Can't execute the '<command>' command because it is not
// built yet" and answers Cancel, changing nothing.
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/shared/CHvLaterDialogs.h"

namespace proposal {

class CProposalCore;

enum eDialogResult : int { kIdOk = 1, kIdCancel = 2 };

// Shows the refusal for the command of that short name.
void RefuseNotBuilt(const std::string& shortName, PfWindow* parent = nullptr);

class CNotBuiltDialog {
public:
    explicit CNotBuiltDialog(std::string shortName, PfWindow* parent = nullptr)
        : m_shortName(std::move(shortName)), m_parent(parent) {}
    virtual ~CNotBuiltDialog() = default;
    int DoModal()
    {
        RefuseNotBuilt(m_shortName, m_parent);
        return kIdCancel;
    }

private:
    std::string m_shortName;
    PfWindow* m_parent;
};

// ---- Proposal editor: chooser and duplicate ---------------------------------
class CDlgChooseProposal : public CNotBuiltDialog {
public:
    explicit CDlgChooseProposal(PfWindow* parent) : CNotBuiltDialog("Choose Proposal", parent) {}
    void SetCaption(const std::string& caption) { m_caption = caption; }
    void SetMultipleSelection(bool on) { m_multiple = on; }
    int GetQuoteID() const { return -1; }
    std::string GetProposalName() const { return {}; }
    std::vector<int> GetSelectedQuoteIDs() const { return {}; }

private:
    std::string m_caption;
    bool m_multiple = false;
};
class CDuplicateProposal : public CNotBuiltDialog {
public:
    explicit CDuplicateProposal(PfWindow* parent) : CNotBuiltDialog("Duplicate Proposal", parent) {}
    void SetQuoteID(int id) { m_quoteID = id; }

private:
    int m_quoteID = -1;
};

// ---- Proposal items and wizard ----------------------------------------------
class CDlgProposalWizard : public CNotBuiltDialog {
public:
    CDlgProposalWizard() : CNotBuiltDialog("New Proposal") {}
    void SetQuickNewProject(int project) { m_project = project; }
    int GetQuoteID() const { return -1; }
    std::string GetProposalName() const { return {}; }
    std::string GetReportTemplate() const { return {}; }

private:
    int m_project = 0;
};
class CDlgHorticopiaSearch : public CNotBuiltDialog {
public:
    CDlgHorticopiaSearch() : CNotBuiltDialog("Horticopia Search") {}
    std::string GetFoundPath() const { return {}; }
};

// ---- Price import, adjustments, database export and import ------------------
class CDlgImportPrices : public CNotBuiltDialog {
public:
    CDlgImportPrices() : CNotBuiltDialog("Import Prices") {}
};
class CPriceAdjustments : public CNotBuiltDialog {
public:
    CPriceAdjustments(const std::string& /*caption*/, PfWindow* parent, int /*firstPage*/)
        : CNotBuiltDialog("Price Adjustments", parent) {}
};
class CExportDatabase : public CNotBuiltDialog {
public:
    CExportDatabase() : CNotBuiltDialog("Export Database") {}
};
class CImportDatabase : public CNotBuiltDialog {
public:
    CImportDatabase() : CNotBuiltDialog("Import Database") {}
};

// ---- Catalogue tools, editors, price lists, search and favourites -----------
// The database tools sheet (util/shared/CHvLaterDialogs.h) and the
// organise-favourites dialog (util/pricing/COrganizeFavorites.h) are the
// shared library's.
using ::CCommonTools;
using ::COrganizeFavorites;
class COEGroup : public CNotBuiltDialog {
public:
    explicit COEGroup(PfWindow* parent) : CNotBuiltDialog("Edit Assemblies", parent) {}
};
class CPriceEditorCategory : public CNotBuiltDialog {
public:
    explicit CPriceEditorCategory(PfWindow* parent) : CNotBuiltDialog("Category Prices", parent) {}
};
class CPriceEditorFavorites : public CNotBuiltDialog {
public:
    explicit CPriceEditorFavorites(PfWindow* parent) : CNotBuiltDialog("Favorite Prices", parent) {}
};

// ---- The shell's own later parts ---------------------------------------------
class CProposalSettings : public CNotBuiltDialog {
public:
    CProposalSettings(const std::string& /*caption*/, PfWindow* parent, int /*firstPage*/)
        : CNotBuiltDialog("Company Setup", parent) {}
};
class CDlgSplashAbout : public CNotBuiltDialog {
public:
    CDlgSplashAbout() : CNotBuiltDialog("About") {}
};
class CDlgStartUp : public CNotBuiltDialog {
public:
    explicit CDlgStartUp(PfWindow* parent) : CNotBuiltDialog("Start Up", parent) {}
    int GetChoice() const { return -1; }
};
class CPrintProposal : public CNotBuiltDialog {
public:
    explicit CPrintProposal(int /*quoteID*/) : CNotBuiltDialog("Print Reports") {}
};

} // namespace proposal
