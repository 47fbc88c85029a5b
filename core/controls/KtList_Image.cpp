/*
 * Holds the items, selection and view mode of a picture list and mirrors them into its window.
 * Inserting items or changing texts alters only the held data, so a caller ends such a batch with
 * Arrange. User input comes back through the On methods, which update the state and call the
 * current content page, looked up through the content bar at that moment because it may be
 * missing. A drag passes through OnBeginDrag, OnDragMove and OnDragEnd and starts the page's draw
 * command at most once.
 */
#include "core/controls/KtList_Image.h"

#include <algorithm>

#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblDrawing.h"
#include "core/app/KtApp.h"
#include "core/views/KtTipWx.h"
#include "platform/PfImage.h"

namespace {
constexpr int kCmdListView = 609;
constexpr int kCmdIconView = 610;
constexpr int kCmdEditFields = 784;

// The list's ascending order: by name without case, as the sorted list view
// keeps it.
bool NameBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Only A to Z are folded. The casts to unsigned char keep bytes above 127 from turning
        // negative and sorting before the letters.
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
    });
}

bool DrawingActive()
{
    return KtTblDrawing::Active() != nullptr;
}
} // namespace

KtList_Image::KtList_Image() : m_view(KtIni::GetBoolean(kContentBarIconView) == 0 ? kListViewList : kListViewIcon) {}

KtList_Image::~KtList_Image() = default;

bool KtList_Image::Create(wxWindow* parent, const CRect& rect, int id, bool sorted, bool wideSpacing)
{
    m_sorted = sorted;
    // Without a parent no window is made, and Create still succeeds.
    AttachWindow(parent ? KtList_ImageMakeWindow(*this, parent, rect, id, wideSpacing) : nullptr, id, rect);
    return true;
}

KtContentPage* KtList_Image::Page() const
{
    KtBar_Content* bar = KtGetContentBar();
    return bar ? bar->GetPage(-1) : nullptr;
}

void KtList_Image::DeleteAllItems()
{
    m_items.clear();
    m_selected = -1;
    MirrorItems();
}

int KtList_Image::InsertItem(const std::string& text, int image, int data)
{
    size_t at = m_items.size();
    // upper_bound places a new item after those with an equal name, so "Oak" added after "oak"
    // stays behind it. The search relies on the items already being in this order.
    if (m_sorted)
        at = static_cast<size_t>(std::upper_bound(m_items.begin(), m_items.end(), text,
                                     [](const std::string& t, const Item& item) { return NameBefore(t, item.text); })
            - m_items.begin());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), Item{text, image, data});
    // Keeps the same item selected when the new one lands at or before it: with item 2 selected,
    // an insert at 1 or 2 makes it 3, and an insert at 3 leaves it.
    if (m_selected >= static_cast<int>(at))
        ++m_selected;
    return static_cast<int>(at);
}

std::string KtList_Image::GetItemText(int item) const
{
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)].text : std::string();
}

void KtList_Image::SetItemText(int item, const std::string& text)
{
    if (item >= 0 && item < GetItemCount())
        m_items[static_cast<size_t>(item)].text = text;
}

int KtList_Image::GetItemData(int item) const
{
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)].data : -1;
}

int KtList_Image::ItemImage(int item) const
{
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)].image : -1;
}

void KtList_Image::Select(int item)
{
    // An index out of range clears the selection instead of being clamped.
    m_selected = item >= 0 && item < GetItemCount() ? item : -1;
    KtList_ImageMirrorSelection(*this);
}

void KtList_Image::Arrange()
{
    MirrorItems();
}

void KtList_Image::SetImageLists(const PfImageList* large, const PfImageList* small)
{
    // Only the pointers are kept, so the image lists must outlive their use here. The version goes
    // up even when the same pointers come again, which makes a page's rebuilt images recognisable
    // as new.
    m_large = large;
    m_small = small;
    ++m_imagesVersion;
}

bool KtList_Image::RunPendingWork()
{
    if (!m_pendingWork)
        return false;
    // Taken out and cleared before it runs, so that work queued by the call itself is not wiped
    // afterwards.
    std::function<bool()> work = std::move(m_pendingWork);
    m_pendingWork = nullptr;
    const bool changed = work();
    if (changed)
        MirrorItems();
    return changed;
}

void KtList_Image::SetViewMode(int view)
{
    m_view = view;
    // Saved in the setting the constructor reads, so lists made later start in the same view. The
    // window is not mirrored here; callers follow with Arrange.
    KtIni::SetBoolean(kContentBarIconView, view == kListViewIcon ? 1 : 0, true);
}

void KtList_Image::MirrorItems()
{
    KtList_ImageMirror(*this);
}

// ---- What the window reports -----------------------------------------------------------

void KtList_Image::OnPicked(int item)
{
    KtHideTip();
    m_selected = item >= 0 && item < GetItemCount() ? item : -1;
    // The bar is refreshed even when the click hit no item and cleared the selection; the page
    // hears only of a real item, and only with a drawing active.
    if (KtBar_Content* bar = KtGetContentBar())
        bar->UpdateControls(0, 2);
    if (DrawingActive() && m_selected >= 0)
        if (KtContentPage* page = Page())
            page->CurrentChanged(m_selected);
}

void KtList_Image::OnKeyMoved(int before)
{
    KtHideTip();
    // before is the selection ahead of the key press; a key that did not move it must not apply
    // the same item again.
    if (m_selected != before && DrawingActive() && m_selected >= 0)
        if (KtContentPage* page = Page())
            page->CurrentChanged(m_selected);
}

void KtList_Image::OnDoubleClick(int item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    if (KtContentPage* page = Page())
        page->Apply();
}

bool KtList_Image::OnBeginDrag(int item)
{
    m_dragItem = item;
    if (!Page())
        return false;
    // The drag uses the pictures of the current view: small ones in list view, large ones in icon
    // view.
    m_dragImages = m_view == kListViewList ? m_small : m_large;
    m_dragging = true;
    return true;
}

void KtList_Image::OnDragMove(bool overView)
{
    if (!m_dragging || !overView)
        return;
    // Cleared before the command starts, so further moves of the same drag do not start it again.
    m_dragging = false;
    if (KtContentPage* page = Page())
        page->StartDrawCommand();
}

void KtList_Image::OnDragEnd()
{
    m_dragging = false;
}

std::vector<int> KtList_Image::ContextCommands() const
{
    std::vector<int> commands{ kCmdListView, kCmdIconView };
    if (m_pageId == kContentPageSymbols && m_selected >= 0) {
        // The 0 divides the view commands from the field command; OnContextCommand does nothing
        // when it receives it.
        commands.push_back(0);
        commands.push_back(kCmdEditFields);
    }
    return commands;
}

void KtList_Image::OnContextCommand(int command)
{
    KtContentPage* page = Page();
    if (command == kCmdListView || command == kCmdIconView) {
        const int view = command == kCmdIconView ? kListViewIcon : kListViewList;
        // Choosing the view already in use stops here, which spares rewriting the item texts and
        // the setting.
        if (view != m_view)
            if (KtBar_Content* bar = KtGetContentBar())
                bar->OnPageContextCommand(command);
        return;
    }
    if (command == kCmdEditFields) {
        // The data is negative when no item is selected, and then there is no symbol to edit.
        if (page && page->CurrentData() >= 0)
            KtContentEditFields(page->CurrentData());
        return;
    }
    if (page && command)
        page->OnPageContextCommand(command);
}

void KtContentEditFields(int symbol)
{
    constexpr int kCmdSymbolFields = 784;
    constexpr int kCommandSource = 5;
    if (KtApp* app = KtGetApp())
        app->CommandSend(kCmdSymbolFields, kCommandSource, symbol, 0);
}
