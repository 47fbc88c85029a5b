#pragma once
// A tab control whose pages are dialog templates: each template is built
// once into an invisible dialog and its controls, keeping their ids, move
// onto the tab's page. The page objects hear their life cycle (CHvTabPages):
// initialised on first show, activated and deactivated, validated before
// the tab changes (with fValidate) and before OK, and every command.
//
// The tab watches its parent dialog through an event handler pushed on it,
// popped again when the tab or its window goes, so the dialog is never left
// hooked. Tooltips of page controls are the toolkit's own.
#include <memory>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "platform/PfBitmap.h"
#include "platform/PfStringTable.h"
#include "util/dialogs/CHvUICtl.h"
#include "util/shared/CHvTabPages.h"

class wxBookCtrlEvent;
class wxImageList;
class wxNotebook;
class CHvUICtlTab;

class CHvTabPage : public CHvTabPageCalls {
public:
    CHvUICtlTab* Tab() const { return m_tab; }

protected:
    friend class CHvUICtlTab;
    int Page() const { return m_page; }
    // A tooltip for the page control with that id; false when there is none.
    bool addToolTip(int controlId, const char* text);
    void showPage(int index);
    // The hosted controls of this page, in their stored order.
    std::vector<wxWindow*> Controls() const;

private:
    CHvUICtlTab* m_tab = nullptr;
    int m_page = 0;
};

class CHvUICtlTab : public CHvUICtl {
public:
    enum fFlags : unsigned { fBottom = 1, fValidate = 4 };

    CHvUICtlTab();
    ~CHvUICtlTab() override;

    // Creates the tab control in rect of parent; the control id it took (the
    // first from 100 upward the parent does not use), -1 when it could not.
    int create(wxWindow* parent, const wxRect& rect, unsigned flags);
    // 1 when added, 0 when the tab refused the page, -1 before create. The
    // template templateId of module gives the page's controls; a bitmap tab
    // shows its text as its tooltip.
    int addPage(CHvTabPage* page, std::unique_ptr<PfBitmap> bitmap, const char* text, int templateId,
                PfInstance module, PfColorRef transparent);
    bool setCurrentPage(int index);
    int CurrentPage() const;
    int LastChosenPage() const { return m_pages.LastChosen(); }
    CHvTabPage* Page(int index) const;
    int PageCount() const { return m_pages.Count(); }
    // The page's hosted controls (the selected page's for -1), in their stored order.
    std::vector<wxWindow*> Controls(int page) const;
    const wxFont& Font() const { return m_font; }
    void updateUI() { m_pages.updateUI(); }
    // Control placement on a page, in the page's coordinates.
    void shiftControl(wxWindow* control, int dx, int dy);
    void moveControl(wxWindow* control, wxPoint p);
    void sizeControl(wxWindow* control, wxPoint p, wxSize size);
    // The text a bitmap tab shows as its tooltip ("" for a text tab).
    std::string TabTip(int index) const;
    wxNotebook* Notebook() const { return m_notebook; }
    // The window a page's controls live on.
    wxWindow* PageWindow(int index) const;

protected:
    void Released() override;

private:
    class ParentHook;
    void showPage(int index);
    void OnChanging(wxBookCtrlEvent& event);
    void OnChanged(wxBookCtrlEvent& event);
    // OK from the parent: false when a page refused (the dialog stays open).
    bool ValidateForOk();
    void ShowRefusal(const CHvTabPages::Refusal& refusal);
    void Unhook();
    PfPoint TabSize() const;

    unsigned m_flags = 0;
    wxNotebook* m_notebook = nullptr;
    std::unique_ptr<wxImageList> m_images;
    int m_bitmapTabs = 0;
    wxFont m_font;
    wxWindow* m_parent = nullptr;
    std::unique_ptr<ParentHook> m_hook;
    std::vector<wxWindow*> m_hosted;
    std::vector<int> m_hostedPage;
    std::vector<std::string> m_tips;
    CHvTabPages m_pages;
    int m_refusedFrom = -1;
};
