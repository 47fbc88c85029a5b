#pragma once
// One drawing window of the main frame: a tab of the MDI client holding the
// drawing's pane, titled with the document's name and the kind's comment.
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

#include <memory>
#include <string>

#include "core/views/KtFramePlacement.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtODMenuItemArray.h"

class CMfcView;
class KtDoc;
class KtSplitterWnd;
class KtMDIFrame;
class PfMenu;

// The id of the child's first pane.
inline constexpr int kIdFirstPane = 0xE900;
// The toolkit keeps window ids below 32767: the frames' window ids of the
// 0xE800 range are the same ids without their top bit.
inline constexpr int KtWxWindowId(int id)
{
    return id & 0x7FFF;
}

// The menus of a drawing window are the main frame's menu bar while it is
// active, so the main frame prepares them and shows their status texts.
class KtChildFrame : public wxAuiMDIChildFrame {
public:
    KtChildFrame();
    ~KtChildFrame() override;

    // PreCreateWindow, the window, OnCreate and OnCreateClient (the pane
    // 0xE900 of the context's view class); false when any step fails.
    virtual bool Create(KtMDIFrame* parent, CCreateContext* context);
    virtual void VirtualInitialUpdateFrame(KtDoc* document, bool makeVisible);
    virtual void OnUpdateFrameTitle(bool addToTitle);
    // The child's menu (not owned: the kind keeps it); it becomes the bar
    // while the child is active.
    virtual void SetMenuHandle(PfMenu* menu);
    PfMenu* GetMenuHandle() const { return m_menu; }

    CMfcView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CMfcView* view) { m_activeView = view; }
    KtDoc* GetActiveDocument() const;
    // The window number the document gives (0: the document's only frame).
    int m_nWindow = 0;

    // Where the new window goes in the main frame's client (the cascade, or
    // the whole client in single-document mode). The toolkit shows children
    // as tabs, so the box is kept for the record.
    virtual KtFrameBox PreCreateWindow(bool hasContext);
    const KtFrameBox& PlacedBox() const { return m_box; }
    // The splitter with the first pane of the context's view class (a
    // plain window without one).
    virtual bool OnCreateClient(CCreateContext* context);
    // The splitter of the panes; null without a view class.
    KtSplitterWnd* GetSplitter() const { return m_splitter; }

    // The documents follow the activation: activated and deactivated are
    // the two frames (either may be null).
    virtual void OnMDIActivate(bool activate, KtChildFrame* activated, KtChildFrame* deactivated);
    // Remembers DocMaximized, hands the activation on and destroys the
    // window; false when the window is gone already.
    virtual bool DestroyWindow();

    // The panes go at once, the frame on the next turn of the loop: a
    // document deleted right after its frames is never seen by a pane.
    bool Destroy() override;

#ifdef __WXGTK__
    // A drawing window is a tab's page inside the main frame, not a window
    // of the desktop's own: the top-level window's steps at realize
    // (decorations, icons, the modal state of a GTK window it is not) are
    // left out, as the toolkit's own child frames leave them out.
    void GTKHandleRealized() override;
#endif

    virtual long OnCommand(int id);
    virtual long OnSysCommand(int code);
    // ---- Menus ----
    // A popup opens (isSystemMenu: the child's window menu): the system items
    // follow the window's state.
    virtual void OnInitMenuPopup(wxMenu* menu, int index, bool isSystemMenu);
    // A highlighted item's status text (CAD_DgeSetStatus); the child leaves
    // the help context alone.
    virtual void OnMenuSelect(int id, unsigned flags, wxMenu* menu);
    virtual long OnUnInitMenuPopup(wxMenu* menu);
    // Owner-drawn menu items: GTK measures and draws its rows (false).
    virtual bool OnMeasureItem(int controlId, int itemId);
    virtual bool OnDrawItem(int controlId, int itemId);
    // A mnemonic key (flag 0x2000: the system menu, the toolkit answers).
    virtual long OnMenuChar(int key, unsigned flags, wxMenu* menu);
    // The records of the items of the menus this frame shows.
    KtODMenuItemArray* MenuItems() const { return m_odMenuItems.get(); }
    // The smallest tracking size: 8 vertical-scroll-bar widths by the menu
    // height plus 8 horizontal-scroll-bar heights.
    virtual KtFrameBox OnGetMinMaxInfo() const;

    // The title the frame last set.
    const std::string& TitleText() const { return m_title; }

    // The frame puts the document's name into its title.
    bool m_addToTitle = true;

protected:
    KtSplitterWnd* m_splitter = nullptr;
    void OnActivate(wxActivateEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnMenu(wxCommandEvent& event);

    PfMenu* m_menu = nullptr;
    std::unique_ptr<KtODMenuItemArray> m_odMenuItems = std::make_unique<KtODMenuItemArray>();
    std::unique_ptr<PfMenu> m_ownMenu; // the plan-drawing menu loaded when no kind gave one
    CMfcView* m_activeView = nullptr;
    KtDoc* m_document = nullptr; // the context's document, until a view shows it
    KtFrameBox m_box;
    std::string m_title;
};
