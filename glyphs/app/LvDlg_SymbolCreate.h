#pragma once
// Dialog 190 "Save Symbol": before the symbol editor writes a symbol into a
// library, the user names it, chooses the library and, to link it to the
// catalogue, its category, and gives a description. It proposes the
// library symbol the drawing holds and asks before an existing symbol is
// replaced. The logic here runs without a window toolkit: it reaches its
// controls through the dialog base's item calls; the window's layout is
// installed by the editor's dialog folder (glyphs/dialogs).
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"

class LvApp;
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
    bool SaveAs() const { return m_saveAs; }

    bool OnCommand(int id, int code) override;
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    LvApp* App() const;
    // The library the content bar shows when the drawing holds none.
    int ContentBarLibrary() const;
    void FillLibraries();
    void FillCategories();
    // The category label and list follow the link member.
    void ShowLink();
    void NameChanged();
    void LibraryChanged();
    // The item data of the selected entry of a list; -1 for none.
    int SelectedData(int list, const std::vector<int>& data) const;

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
    // The item data of the entries of the library and category lists.
    std::vector<int> m_libraryData;
    std::vector<int> m_categoryData;
};
