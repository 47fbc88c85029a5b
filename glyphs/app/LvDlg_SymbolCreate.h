#pragma once
// Dialog 190 "Save Symbol": before the symbol editor writes a symbol into a
// library, the user names it, chooses the library and, to link it to the
// catalogue, its category, and gives a description. It proposes the
// library symbol the drawing holds and asks before an existing symbol is
// replaced. The logic here runs without a window; the window's layout is
// installed by the editor's dialog folder.
#include <string>

#include "core/dialogs/KtDlg.h"

class LvSymbolDwg;

class LvDlg_SymbolCreate : public KtDlg {
public:
    static constexpr int kDialogId = 190;
    // The controls.
    static constexpr int kName = 2837;
    static constexpr int kLibraryList = 3128;
    static constexpr int kCategoryLabel = 2842;
    static constexpr int kCategoryList = 3633;
    static constexpr int kDescription = 2835;
    static constexpr int kLink = 3632;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    // The longest name and description, in characters.
    static constexpr int kMaxText = 64;

    LvDlg_SymbolCreate(LvSymbolDwg& drawing, bool saveAs, PfWindow* parent = nullptr);
    ~LvDlg_SymbolCreate() override;

    // What the caller reads after OK.
    int Library() const { return m_library; }
    int ObjectId() const { return m_objectId; }
    const std::string& Name() const { return m_name; }
    int CategoryId() const { return m_categoryId; }
    bool Link() const { return m_link; }
    const std::string& Description() const { return m_description; }
    bool Replace() const { return m_replace; }

    bool OnCommand(int id, int code) override;
    void OnOK() override;

protected:
    bool CreateControls(PfWindow* window) override;
    bool OnInitDialog() override;

private:
    void FillCategories();

    int m_library = -1;
    int m_objectId = -1;
    std::string m_name;
    int m_proposedLibrary = -1;
    std::string m_proposedName;
    int m_categoryId = -1;
    bool m_link = true;
    std::string m_description;
    bool m_replace = false;
    LvSymbolDwg& m_drawing;
    bool m_saveAs;
};
