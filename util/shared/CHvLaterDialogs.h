#pragma once
// The shared dialogs whose work is built later, with the constructors and
// calls the programs make. Until then running one refuses with "Can't
// execute the '<name>' command because it is not built yet" and answers
// Cancel, changing nothing.
#include <string>

#include "platform/PfWindow.h"

// Shows the refusal for the command of that short name over parent.
void HvRefuseNotBuilt(const std::string& shortName, PfWindow* parent = nullptr);

class CHvNotBuiltDialog {
public:
    enum : int { IDOK = 1, IDCANCEL = 2 };
    explicit CHvNotBuiltDialog(std::string shortName, PfWindow* parent = nullptr)
        : m_shortName(std::move(shortName)), m_parent(parent) {}
    virtual ~CHvNotBuiltDialog() = default;
    int DoModal()
    {
        HvRefuseNotBuilt(m_shortName, m_parent);
        return IDCANCEL;
    }

private:
    std::string m_shortName;
    PfWindow* m_parent;
};

// The database tools property sheet.
class CCommonTools : public CHvNotBuiltDialog {
public:
    CCommonTools(const std::string& /*caption*/, PfWindow* parent, int /*firstPage*/)
        : CHvNotBuiltDialog("Common Tools", parent) {}
};

