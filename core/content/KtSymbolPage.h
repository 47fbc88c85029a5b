#pragma once
// The symbol page: the symbols of one symbol library as pictures, placed
// into the drawing by a double click, a drag onto a view or the command
// buttons under the list (point, insert, array, path array, fill array,
// create, fields). Above the list the recent libraries, a button that opens
// another library, one that explores them and, when the application hands
// one over, the library menu. KtSymbolExPage is the same page under a page
// id the application chooses; the planner's pages derive from it.
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/content/KtCtl_ContentButtons.h"
#include "core/content/KtCtl_SymLibMenu.h"
#include "core/controls/KtImagePage.h"

struct KtStencilMenu;
class KtSlbRO;
class KtSymListModel;
struct PfRgba;

// The flags of UpdateContentPage.
inline constexpr unsigned kPageUpdateAll = 0x01;
inline constexpr unsigned kPageUpdateNoData = 0x02;
inline constexpr unsigned kPageUpdateCurrent = 0x04;
inline constexpr unsigned kPageUpdateLibrary = 0x10;
inline constexpr unsigned kPageUpdateList = 0x20;
inline constexpr unsigned kPageUpdateSelect = 0x40;
inline constexpr unsigned kPageUpdateStale = 0x80;
// The bit of a symbol reference for the placing command.
inline constexpr int kSymbolRefPlace = 0x20000000;

class KtSymbolPage : public KtImagePage {
public:
    KtSymbolPage();
    ~KtSymbolPage() override;

    // ---- KtContentPage ----
    int Create(wxWindow* parent) override;
    bool ShowPage(bool show) override;
    bool SizeControls(int width, int height) override;
    bool IsSymbolPage() override { return true; }
    bool Browse() override;
    bool Explore() override;
    bool Apply() override { return StartDrawCommand(); }
    bool OnGroupChange() override;
    bool StartDrawCommand() override;
    std::string GetTabTooltip() override;
    std::string GetTooltip(int item) override;
    std::string GetTooltipPicture(int /*item*/) override { return {}; }
    bool UpdateContentPage(unsigned flags, const char* data) override;
    void UpdateDrawing(KtDwg* drawing) override;
    bool UpdateList() override;
    bool CurrentChanged(int item) override;
    bool UpdateControls(int change, int change2) override;
    bool UpdateState(unsigned long flags) override;
    // ---- KtImagePage ----
    bool UpdateGroup() override;

    // ---- added, in slot order ----
    virtual HvFile File() const { return m_file; }
    virtual int Library() const { return m_library; }
    // A derived page hides a symbol by answering true.
    virtual bool IsFilteredOut(int /*symbolIndex*/, int /*objectId*/) const { return false; }
    virtual bool DrawSymbol(int command);
    virtual void SetPageMenu(const KtStencilMenu* menu);

    // ---- for the bar, the application and tests ----
    void SetFile(const std::string& path) { m_file = HvFile(path); }
    void SetLibrary(int library) { m_library = library; }
    const std::vector<std::string>& Tooltips() const { return m_tooltips; }
    KtCtl_SymLibMenu& LibMenu() { return m_libMenu; }
    KtCtl_BitmapButton* Button(int command);
    // Chose the drop-down's entry text: the recent library of that name.
    std::string RecentLibraryNamed(const std::string& name) const;
    // Takes path as the open dialog's answer.
    bool BrowseChosen(const std::string& path);
    // Fills the list and its pictures from the page's library (the refill's body).
    bool FillFromLibrary();
    // Reads the pictures the first screen left out; false when none were.
    bool LoadRestOfPictures();
    // The list's colour, which a picture slot shows until its previews are in.
    PfRgba PictureBackground() const;

    // The tip of a symbol from its name, type and description.
    static std::string SymbolTip(const std::string& name, const std::string& type, const std::string& description);

protected:
    HvFile m_file;
    int m_library = -1;
    std::vector<std::string> m_tooltips;
    std::vector<int> m_objectIds;
    KtCtl_ContentSymbolPoint m_point;
    KtCtl_ContentSymbolInsert m_insert;
    KtCtl_ContentSymbolArray m_array;
    KtCtl_ContentSymbolPathArray m_pathArray;
    KtCtl_ContentSymbolFillArray m_fillArray;
    KtCtl_ContentSymbolCreate m_create;
    KtCtl_ContentSymbolFields m_fields;
    KtCtl_SymLibMenu m_libMenu;
    wxWindow* m_parentWindow = nullptr;
    // The pictures, read as the Symbol Explorer reads them.
    std::unique_ptr<KtSymListModel> m_previews;
};

class KtSymbolExPage : public KtSymbolPage {
public:
    explicit KtSymbolExPage(int pageId);
};

// Installs the drawing core's pages (symbols; solid and hatch when built) as
// the pages the content bar makes, and the calls of their buttons.
void KtContentPagesInstall();
