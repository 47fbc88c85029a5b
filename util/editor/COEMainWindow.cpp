/*
 * Shows the catalogue editor as a modal wxWidgets dialog and carries calls both ways between the
 * toolkit and COEMainDialog, which makes the decisions. The constructor builds the controls, hands
 * the editor its tree, window and end-of-dialog callback, and only then starts it. From there the
 * user's tree events go through the On... handlers to the editor, while the editor's own work on
 * the tree comes back through TreeBridge, whose busy count keeps it from echoing as user events. A
 * pane that changes calls ShowPane, which refreshes and shows or hides its window. Finish undoes
 * the connections and must run while the controls still exist, because the editor outlives the
 * window.
 */
#include "util/editor/COEMainWindow.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "platform/PfIconTheme.h"
#include "util/dialogs/HvEmbeddedPng.h"
#include "util/editor/COEIds.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/COECategoryWindow.h"
#include "util/editor/COEObjectTabWindow.h"
#include "util/editor/CSubPane.h"
#include "util/shared/CHvUtilFormat.h"

// Each picture comes with its own size variable because sizeof cannot be applied to an array
// declared without a bound.
extern const unsigned char g_hvEditorTreeIcons[];
extern const unsigned long g_hvEditorTreeIcons_size;
extern const unsigned char g_hvEditorButtons16[];
extern const unsigned long g_hvEditorButtons16_size;
extern const unsigned char g_hvEditorButtonList[];
extern const unsigned long g_hvEditorButtonList_size;
extern const unsigned char g_hvEditorIcon[];
extern const unsigned long g_hvEditorIcon_size;

namespace {

const wxColour kMagenta(255, 0, 255);
constexpr int kClientWidth = 820;
constexpr int kClientHeight = 600;
constexpr int kTreeLeft = 8;
constexpr int kTreeTop = 30;
constexpr int kTreeWidth = 205;

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// The part of a strip of images at that index, its magenta the mask.
wxBitmap stripImage(const wxImage& strip, int index, int width, int height)
{
    // The strip is one row of equal cells: index 2 at width 16 takes x from 32 to 47.
    wxImage part = strip.GetSubImage(wxRect(index * width, 0, width, height));
    part.SetMaskColour(kMagenta.Red(), kMagenta.Green(), kMagenta.Blue());
    return wxBitmap(part);
}

// An invalid wxTreeItemId holds a null pointer and so becomes 0, the editor's "no item". That is
// how a walk over children or siblings ends.
OETreeItem handle(const wxTreeItemId& id) { return reinterpret_cast<OETreeItem>(id.GetID()); }
wxTreeItemId itemId(OETreeItem item) { return wxTreeItemId(reinterpret_cast<void*>(item)); }

// The record an item carries; the editor owns it.
class NodeData : public wxTreeItemData {
public:
    // The tree control deletes this wrapper together with its item, but the node it points to is
    // left alone.
    explicit NodeData(CategoryNodeInfo* node) : node(node) {}
    CategoryNodeInfo* node;
};

} // namespace

// The editor's tree calls over the window's tree control. While the editor
// works the tree itself, the control's notifications of that work are not
// handed back to it.
class COEMainWindow::TreeBridge : public IOETree {
public:
    explicit TreeBridge(wxTreeCtrl& tree) : m_tree(tree) {}
    // Above zero while an Expand or SelectItem of the editor is running. A count rather than a
    // flag, so that a nested call does not clear it before the outer one ends.
    int busy = 0;

    OETreeItem InsertItem(OETreeItem parent, OETreeItem after, const std::string& text, int image,
                          bool askChildren) override
    {
        // Parent 0 means the top level, which in the control is the hidden root.
        const wxTreeItemId p = parent ? itemId(parent) : m_tree.GetRootItem();
        wxTreeItemId id;
        if (after == kLast)
            id = m_tree.AppendItem(p, U(text), image, image);
        else if (after == kFirst)
            id = m_tree.InsertItem(p, size_t(0), U(text), image, image);
        else
            id = m_tree.InsertItem(p, itemId(after), U(text), image, image);
        // Gives the item an expand button before it has any child, so that its children can be
        // filled in when it is opened.
        if (askChildren)
            m_tree.SetItemHasChildren(id, true);
        return handle(id);
    }
    void DeleteItem(OETreeItem item) override { m_tree.Delete(itemId(item)); }
    OETreeItem GetChildItem(OETreeItem item) const override
    {
        // The control demands a cookie for its own child walk; it is dropped here because the
        // editor goes on with GetNextSiblingItem.
        wxTreeItemIdValue cookie;
        return handle(m_tree.GetFirstChild(item ? itemId(item) : m_tree.GetRootItem(), cookie));
    }
    OETreeItem GetNextSiblingItem(OETreeItem item) const override { return handle(m_tree.GetNextSibling(itemId(item))); }
    OETreeItem GetParentItem(OETreeItem item) const override
    {
        const wxTreeItemId parent = m_tree.GetItemParent(itemId(item));
        // The hidden root is never given out as a parent: top-level items report 0, matching what
        // InsertItem and GetChildItem accept for that level.
        return parent == m_tree.GetRootItem() ? 0 : handle(parent);
    }
    std::string GetItemText(OETreeItem item) const override
    {
        return std::string(m_tree.GetItemText(itemId(item)).utf8_str());
    }
    void SetItemText(OETreeItem item, const std::string& text) override { m_tree.SetItemText(itemId(item), U(text)); }
    int GetItemImage(OETreeItem item) const override { return m_tree.GetItemImage(itemId(item)); }
    void SetItemImage(OETreeItem item, int image) override
    {
        // The control keeps a separate picture for the selected state; setting just the normal one
        // would bring back the old picture on selection.
        m_tree.SetItemImage(itemId(item), image, wxTreeItemIcon_Normal);
        m_tree.SetItemImage(itemId(item), image, wxTreeItemIcon_Selected);
    }
    CategoryNodeInfo* GetItemData(OETreeItem item) const override
    {
        auto* data = static_cast<NodeData*>(m_tree.GetItemData(itemId(item)));
        return data ? data->node : nullptr;
    }
    void SetItemData(OETreeItem item, CategoryNodeInfo* node) override
    {
        // An existing wrapper is reused, since the control does not free the old one when
        // SetItemData replaces it.
        if (auto* data = static_cast<NodeData*>(m_tree.GetItemData(itemId(item))))
            data->node = node;
        else
            m_tree.SetItemData(itemId(item), new NodeData(node));
    }
    void SetHasChildren(OETreeItem item) override
    {
        // Item 0 is the hidden root here, which needs no button, so it is passed over.
        if (item)
            m_tree.SetItemHasChildren(itemId(item), true);
    }
    bool HasChildrenMark(OETreeItem item) const override { return m_tree.ItemHasChildren(itemId(item)); }
    void Expand(OETreeItem item) override
    {
        // The control sends its expanding and expanded events from inside Expand, so raising the
        // count around the call is enough to hold them back.
        ++busy;
        m_tree.Expand(itemId(item));
        --busy;
    }
    bool IsExpanded(OETreeItem item) const override { return m_tree.IsExpanded(itemId(item)); }
    void SelectItem(OETreeItem item) override
    {
        // With the count raised, the editor can neither refuse this selection through
        // OnSelChanging nor hear of it through OnSelChanged.
        ++busy;
        m_tree.SelectItem(itemId(item));
        --busy;
    }
    OETreeItem GetSelectedItem() const override { return handle(m_tree.GetSelection()); }
    void EnsureVisible(OETreeItem item) override { m_tree.EnsureVisible(itemId(item)); }

private:
    wxTreeCtrl& m_tree;
};

int COEMainWindowViews::RunCatalogueEditor(COEMainDialog& editor)
{
    // PfWindow stands for a wxWindow here, so the parent pointer must have been made from a
    // wxWindow pointer, as the constructor does for its own window.
    COEMainWindow window(reinterpret_cast<wxWindow*>(editor.GetParentWindow()), editor);
    const int result = window.ShowModal();
    window.Finish();
    // Any result other than wxID_OK counts as a cancel.
    return result == wxID_OK ? oe::kIdOk : oe::kIdCancel;
}

COEMainWindow::COEMainWindow(wxWindow* parent, COEMainDialog& editor)
    : wxDialog(parent, oe::kTemplateMainDialog, U(CHvUtilVString(kHvUtilIdsEditorCaption, nullptr)),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_editor(editor)
{
    SetFont(wxFontInfo(9).FaceName("Liberation Sans"));
    SetClientSize(kClientWidth, kClientHeight);
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(HvEmbeddedPng(g_hvEditorIcon, g_hvEditorIcon_size)));
    SetIcon(icon);

    // The tool bar: Add and Delete, each a drop-down button as a whole.
    m_toolBar = new wxToolBar(this, oe::kToolBar, wxPoint(8, 0), wxSize(kClientWidth - 10, 25),
                              wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    const PfButtonSheet buttons{g_hvEditorButtons16, g_hvEditorButtons16_size, g_hvEditorButtonList,
                                g_hvEditorButtonList_size};
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    m_toolBar->AddTool(oe::kCmdAdd, U(CHvUtilVString(kHvUtilIdsEditorAdd, nullptr)),
                       HvButtonPicture("catalogue", buttons, oe::kCmdAdd),
                       U(CHvUtilVString(kHvUtilIdsEditorAddTip, nullptr)), wxITEM_DROPDOWN);
    m_toolBar->AddTool(oe::kCmdDelete, U(CHvUtilVString(kHvUtilIdsEditorDelete, nullptr)),
                       HvButtonPicture("catalogue", buttons, oe::kCmdDelete),
                       U(CHvUtilVString(kHvUtilIdsEditorDeleteTip, nullptr)), wxITEM_DROPDOWN);
    m_toolBar->Realize();
    // The desktop's buttons round 16-pixel pictures may need more than the
    // bar's 25 pixels: the bar takes what they need, beside the panes, and
    // the tree starts below it.
    const int barHeight = std::max(25, m_toolBar->GetBestSize().GetHeight());
    m_toolBar->SetSize(wxSize(kTreeLeft + kTreeWidth - 8, barHeight));
    // A bar of 25 pixels leaves the tree at 30; one of 34 moves it down to 39. The tree's height
    // below is reduced by the same amount, so its bottom edge stays 10 pixels above the window's.
    const int treeTop = std::max(kTreeTop, barHeight + 5);
    // The arrow and the button's face raise different events; both lead here, and the tool's id is
    // the editor's command.
    auto dropDown = [this](wxCommandEvent& event) { m_editor.OnToolBarDropDown(event.GetId()); };
    m_toolBar->Bind(wxEVT_TOOL_DROPDOWN, dropDown);
    m_toolBar->Bind(wxEVT_TOOL, dropDown);

    m_tree = new wxTreeCtrl(this, oe::kTree, wxPoint(kTreeLeft, treeTop),
                            wxSize(kTreeWidth, kClientHeight - treeTop - 10),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_EDIT_LABELS);
    // The order of adding fixes the numbers: the image index passed to InsertItem or SetItemImage
    // is the cell's place in the strip, 0 to 2.
    auto* icons = new wxImageList(16, 16, true);
    const wxImage strip = HvEmbeddedPng(g_hvEditorTreeIcons, g_hvEditorTreeIcons_size);
    for (int i = 0; i < 3; ++i)
        icons->Add(stripImage(strip, i, 16, 16));
    // AssignImageList passes ownership to the control, so the list is not deleted here.
    m_tree->AssignImageList(icons);
    // The root is not displayed but must exist before the editor inserts anything, as top-level
    // items are appended to it.
    m_tree->AddRoot(wxString());
    m_treeBridge = new TreeBridge(*m_tree);

    const wxPoint panePlace(oe::kPaneLeft, oe::kPaneTop);
    const wxSize paneSize(kClientWidth - oe::kPaneLeft - 10, kClientHeight - oe::kPaneTop - 50);
    // Both arrays are indexed by the ePane values, so their order must follow that enum.
    CSubPane* panes[3] = {&editor.CategoryPane(), &editor.SubCategoryPane(), &editor.ObjectPane()};
    const int templates[3] = {oe::kTemplateCategory, oe::kTemplateSubCategory, oe::kTemplateObjectTab};
    for (int i = 0; i < 3; ++i) {
        Pane& p = m_panes[i];
        p.pane = panes[i];
        if (i == COEMainDialog::kPaneObject) {
            m_objectTab = new COEObjectTabWindow(this, editor.ObjectPane(), panePlace, paneSize);
            p.window = m_objectTab;
        } else if (i == COEMainDialog::kPaneCategory) {
            m_categoryWindow = new COECategoryWindow(this, editor.CategoryPane(), panePlace, paneSize);
            p.window = m_categoryWindow;
        } else {
            p.window = new wxPanel(this, templates[i], panePlace, paneSize, wxBORDER_THEME);
            // Only this plain panel has a text; ShowPane uses that to tell it from the two panes
            // with windows of their own.
            p.text = new wxStaticText(p.window, wxID_ANY, wxString(), wxPoint(10, 10));
        }
        p.window->Hide();
        // The callback keeps a reference into m_panes, so it must not outlive this window; Finish
        // clears it.
        p.pane->SetOnChange([this, &p] { ShowPane(p); });
    }

    auto* close = new wxButton(this, wxID_OK, U(CHvUtilVString(kHvUtilIdsEditorClose, nullptr)));
    const wxSize closeSize = close->GetBestSize();
    close->SetPosition(wxPoint(kClientWidth - closeSize.x - 10, kClientHeight - closeSize.y - 10));
    close->SetDefault();
    // OnClose does not skip the event, so the dialog's standard OK handling does not close the
    // window over a refusal by the editor.
    close->Bind(wxEVT_BUTTON, &COEMainWindow::OnClose, this);

    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& e) { OnExpanding(e, true); });
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& e) { OnExpanding(e, false); });
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { OnExpanded(e, true); });
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { OnExpanded(e, false); });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGING, &COEMainWindow::OnSelChanging, this);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &COEMainWindow::OnSelChanged, this);
    m_tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &COEMainWindow::OnBeginLabelEdit, this);
    m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, &COEMainWindow::OnEndLabelEdit, this);
    m_tree->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { m_editor.OnContextMenu(); });
    // Escape is the dialog's cancel, whatever the editor is doing. The
    // toolkit's own Escape would press the only button, Close, whose OK the
    // editor refuses while it loads. A label being edited takes its Escape
    // itself.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !m_tree->GetEditControl() && IsModal())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });

    // The step through wxWindow makes the pointer the one that a later cast back to wxWindow
    // expects.
    editor.SetWindow(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this)));
    // Translates the editor's result into the toolkit's ids; RunCatalogueEditor translates it
    // back.
    editor.SetEndDialog([this](int result) { EndModal(result == oe::kIdOk ? wxID_OK : wxID_CANCEL); });
    // Must come before OnInitDialog, which would otherwise fill the editor's in-memory tree
    // instead of the one on screen.
    editor.AttachTree(m_treeBridge);
    editor.OnInitDialog();
    m_tree->SetFocus();
    CentreOnParent();
}

COEMainWindow::~COEMainWindow()
{
    // Covers a window destroyed without an earlier Finish; after one it does nothing. The bridge
    // goes afterwards because the editor may still use it during Finish, and the tree control
    // lives until the base class destroys its children.
    Finish();
    delete m_treeBridge;
}

void COEMainWindow::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Comes before the tree is detached, so that the editor can still reach its node records
    // through it. The remaining calls take back every pointer and callback that leads into this
    // window.
    m_editor.OnDestroy();
    m_editor.AttachTree(nullptr);
    m_editor.SetEndDialog({});
    m_editor.SetWindow(nullptr);
    for (Pane& p : m_panes)
        p.pane->SetOnChange({});
}

void COEMainWindow::ShowPane(Pane& pane)
{
    // The contents are brought up to date before the window is shown, so old data does not appear
    // first.
    if (pane.text)
        pane.text->SetLabel(U(pane.pane->GetShownText()));
    else if (pane.window == m_objectTab)
        m_objectTab->ShowTab();
    else if (pane.window == m_categoryWindow)
        m_categoryWindow->Reload();
    pane.window->Show(pane.pane->IsVisible());
    // All three panes occupy the same rectangle, so the visible one has to be brought to the
    // front.
    if (pane.pane->IsVisible())
        pane.window->Raise();
}

void COEMainWindow::OnExpanding(wxTreeEvent& event, bool expanding)
{
    if (!m_treeBridge->busy)
        m_editor.OnItemExpanding(handle(event.GetItem()), expanding);
}

void COEMainWindow::OnExpanded(wxTreeEvent& event, bool expanded)
{
    if (!m_treeBridge->busy)
        m_editor.OnItemExpanded(handle(event.GetItem()), expanded);
}

void COEMainWindow::OnSelChanging(wxTreeEvent& event)
{
    // While busy is raised the editor is not even asked, so its own selections cannot be vetoed.
    if (!m_treeBridge->busy && !m_editor.OnSelChanging())
        event.Veto();
}

void COEMainWindow::OnSelChanged(wxTreeEvent& event)
{
    if (!m_treeBridge->busy)
        m_editor.OnSelChanged(handle(event.GetItem()));
}

void COEMainWindow::OnBeginLabelEdit(wxTreeEvent& event)
{
    if (!m_editor.OnBeginLabelEdit(handle(event.GetItem())))
        event.Veto();
}

void COEMainWindow::OnEndLabelEdit(wxTreeEvent& event)
{
    // The text is passed on even for a cancelled edit; the flag tells the editor which case it is.
    m_editor.OnEndLabelEdit(handle(event.GetItem()), std::string(event.GetLabel().utf8_str()),
                            event.IsEditCancelled());
}

void COEMainWindow::OnClose(wxCommandEvent&)
{
    // When the editor refuses to end during a label edit, as when Enter presses the default
    // button, the edit is closed instead and the typed text kept (false means do not discard). A
    // refusal for another reason leaves everything as it is.
    if (m_editor.OnOK())
        EndModal(wxID_OK);
    else if (m_editor.IsLabelEditing())
        m_tree->EndEditLabel(m_tree->GetFocusedItem(), false);
}
