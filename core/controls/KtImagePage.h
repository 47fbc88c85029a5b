#pragma once
// The content page of items kept in library files: a drop-down of libraries
// (the groups) above a list of the current library's items as pictures,
// with a button that adds a library file and one that explores the
// libraries. The symbol and hatch pages derive from it.
#include <string>
#include <vector>

#include "core/bars/KtCombo_Group.h"
#include "core/bars/KtContentPage.h"
#include "core/bars/KtCtl_BitmapButton.h"
#include "core/controls/KtList_Image.h"
#include "platform/PfImage.h"

class KtImagePage : public KtContentPage {
public:
    KtImagePage();
    ~KtImagePage() override;

    // ---- KtContentPage ----
    int Create(wxWindow* parent) override;
    bool ShowPage(bool show) override;
    bool SizeControls(int width, int height) override;
    bool Browse() override;
    bool Preview() override { return false; }
    bool Properties() override { return false; }
    bool OnGroupChange() override;
    void UpdateDrawing(KtDwg* drawing) override;
    bool UpdateLibrary() override;
    bool UpdateList() override;
    int CurrentSelection() const override;
    std::string CurrentName(Hv::eDbName kind) const override;
    int CurrentData() const override;
    int ItemData(int item) const override;
    bool CurrentChanged(int item) override;
    void OnPageContextCommand(int command) override;

    // ---- added, in slot order ----
    // -1 with an empty drop-down; else its selection (0 when none).
    virtual int CurrentGroup() const;
    virtual bool UpdateGroup();

    // ---- for the derived pages, the bar and tests ----
    KtCombo_Group& Group() { return m_group; }
    const KtCombo_Group& Group() const { return m_group; }
    KtList_Image& List() { return m_list; }
    const KtList_Image& List() const { return m_list; }
    KtCtl_ContentBrowse& BrowseButton() { return m_browse; }
    KtCtl_ContentExplore& ExploreButton() { return m_explore; }
    const std::vector<std::string>& GroupFiles() const { return m_groupFiles; }
    const std::vector<std::string>& AddedLibraries() const { return m_addedLibraries; }
    const std::vector<std::string>& ItemNames() const { return m_itemNames; }
    bool IsLibraryOutOfDate() const { return m_libraryOutOfDate; }
    bool IsListOutOfDate() const { return m_listOutOfDate; }
    // Takes path as the browse dialog's answer (the checks and storing of
    // Browse after the dialog).
    bool BrowseChosen(const std::string& path);

protected:
    // Shows or hides and enables the drop-down, both buttons and the list.
    void ShowImageControls(bool show, bool enable);
    void EnableImageControls(bool enable);
    // Whether a drawing is active in the application.
    static bool HasActiveDrawing();

    KtCombo_Group m_group;
    std::vector<std::string> m_groupFiles;
    std::vector<std::string> m_addedLibraries;
    std::vector<std::string> m_itemNames;
    bool m_libraryOutOfDate = true;
    bool m_listOutOfDate = true;
    KtCtl_ContentBrowse m_browse;
    KtCtl_ContentExplore m_explore;
    KtList_Image m_list;
    PfImageList m_largeImages;
    PfImageList m_smallImages;
    int m_currentLibrarySetting = 0;
    int m_libraryFolderSetting = 0;
    int m_browseFilter = -1;
    std::string m_libraryExtension;
    int m_groupId = 0;
    int m_browseId = 0;
    int m_exploreId = 0;
    int m_listId = 0;
    bool m_labelsAlways = false;
    bool m_sorted = true;
    // The browse and explore buttons' commands.
    int m_browseCommand = 112;
    int m_exploreCommand = 309;
};
