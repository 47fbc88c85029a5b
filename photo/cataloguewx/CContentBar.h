#pragma once
// The image editor's content explorer pane: eleven content views, one per
// tab, over the catalogue. The same pane serves as the explorer, as the
// "Select Object" chooser with OK and Cancel (chooser flag set before the
// window is made) and as the quick-design pane (a chooser whose title names
// the quick-design tools), whose tabs stay hidden and whose page follows the
// stored quick-design request.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "photo/cataloguewx/CContentItemData.h"
#include "photo/kit/CLumoraButton.h"
#include "photo/kit/CLumoraTabCtrlBar.h"

class wxImageList;
class wxBitmap;
class wxUpdateUIEvent;
class wxShowEvent;
class wxWindowDestroyEvent;

namespace pictavo {

class CDbLandscape_ex;
class CContentView;

class CContentBar : public CLumoraTabCtrlBar {
public:
    // Control ids of the chooser's buttons.
    static constexpr int kIdOK = 1;
    static constexpr int kIdCancel = 2;
    // The chooser's border around the views and the room kept for its buttons.
    static constexpr int kChooserLeft = 5;
    static constexpr int kChooserRight = 6;
    static constexpr int kChooserTop = 26;
    static constexpr int kChooserBottom = 36;
    static constexpr int kChooserButtonWidth = 80;
    static constexpr int kChooserButtonHeight = 22;
    // The tab images: eleven 16 x 16 pictures in tab order, silver keyed out.
    static constexpr int kTabImageSize = 16;

    // The views read catalogue; null: the installed shell's catalogue.
    explicit CContentBar(CDbLandscape_ex* catalogue = nullptr);
    ~CContentBar() override;

    int OnCreate() override;
    void LayoutChooser(int cx, int cy, int flags) override;
    void UpdateForDocument() override;

    void PrepareChooser();
    void EndQuickDesignChoice();
    void OnOK();
    void OnCancel();
    void OnRedrawPane();
    // A chooser that is disabled ends the main frame's modal state.
    bool Enable(bool enable = true) override;
    void OnEnable(bool enabled);

    // The views in declaration order; the tab of each is its mode.
    CContentView* m_pViewFavorites = nullptr;
    CContentView* m_pViewPlants = nullptr;
    CContentView* m_pViewGroundcover = nullptr;
    CContentView* m_pViewPaver = nullptr;
    CContentView* m_pViewMiscellaneous = nullptr;
    CContentView* m_pViewUser = nullptr;
    CContentView* m_pViewSearch = nullptr;
    CContentView* m_pViewGreenhouse = nullptr;
    CContentView* m_pViewLighting = nullptr;
    CContentView* m_pViewAssemblies = nullptr;
    CContentView* m_pViewOutdoorLiving = nullptr;
    std::unique_ptr<wxImageList> m_imgTabs;
    std::unique_ptr<wxBitmap> m_bmpTabs;
    bool m_bChooser = false;
    std::string m_strChosenName;
    // The chosen entry's data whole (picture index above the full id); -1 for none.
    int64_t m_nChosenData = -1;
    // The chosen object's id, all 32 bits; -1 for none.
    int m_nChosenID = -1;
    CLumoraButton m_btnOK;
    CLumoraButton m_btnCancel;
    int m_nToolCategory = -1;
    int m_nToolSubcategory = -1;
    std::string m_strToolName;
    int m_nShownSubcategory = -1;
    std::string m_strShownName;
    bool m_bQuickDesign = false;
    bool m_bNoInfoTips = false;
    std::string m_strTitle;

    // The views in declaration order, for walking them all.
    static constexpr int kViewCount = 11;
    std::array<CContentView*, kViewCount> Views() const;
    // The view of a tab (its mode); null for another number.
    CContentView* ViewOfTab(int tab) const;
    // Whether a title turns on quick-design mode.
    static bool IsQuickDesignTitle(const std::string& title);
    // A title in lower case as the quick-design test compares it.
    static std::string LowerTitle(const std::string& title);
    // How often the chooser laid itself out (a test reads it).
    int ChooserLayouts() const { return m_nChooserLayouts; }

protected:
    void OnTabSelChange(int tab) override;
    void OnSize(wxSizeEvent& event) override;

private:
    void DoChooserLayout();
    void EndModalState();
    void ClearChoice();
    // Shows the quick-design request's page alone, on its tab.
    void ShowRequestedPage(CContentView* view, int tab, bool remember);
    void OnButton(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnUpdateCancel(wxUpdateUIEvent& event);
    void OnShowWindow(wxShowEvent& event);
    void OnDestroyWindow(wxWindowDestroyEvent& event);

    bool m_bViewsCreated = false;
    int m_nChooserLayouts = 0;
};

} // namespace pictavo
