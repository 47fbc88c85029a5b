/*
 * Runs a drop-down list whose rows come from a table. KtComboOpen creates a KtCombo on the heap,
 * and InitFromTable measures, places, fills and shows it through the toolkit. Mouse, key and timer
 * handlers then move the selection and the top item, and OnSelect hands the chosen row or its text
 * to the owning control. The object deletes itself, either when InitFromTable fails or in Destroy,
 * so no caller may use it afterwards. Scrolling by whatever means goes through SetTopIndex, which
 * keeps the top in range.
 */
#include "core/controls/KtCombo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/app/KtAppResources.h"
#include "core/controls/KtComboPlacement.h"
#include "core/entities/KtCtlData.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboRow.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

// Not owned here: it must outlive every open list, and without one InitFromTable fails.
KtComboToolkit* g_toolkit = nullptr;
KtComboTips g_tips;

// A list kept to this many rows' height of pixels would pass the range of
// a window's coordinates; the list scrolls instead.
constexpr int64_t kMaxListPixels = int64_t{1} << 24;

// ItemText returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoText;

// Positions are worked out in 64 bits and brought back here, so a huge row count ends at the limit
// of int and does not wrap around.
int ClampToInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

KtComboTips KtComboSetTips(KtComboTips tips)
{
    const KtComboTips previous = g_tips;
    g_tips = tips;
    return previous;
}

KtComboTips KtComboGetTips()
{
    return g_tips;
}

// Returns the one replaced, so that a caller can put it back.
KtComboToolkit* KtComboSetToolkit(KtComboToolkit* toolkit)
{
    KtComboToolkit* previous = g_toolkit;
    g_toolkit = toolkit;
    return previous;
}

KtComboToolkit* KtComboGetToolkit()
{
    return g_toolkit;
}

KtCombo::KtCombo(KtCtl* owner, int textMode) : m_textMode(textMode ? 1 : 0), m_owner(owner) {}

// Also runs when the opening failed. The window goes first; after that the control is unlinked,
// loses its open state, is repainted and gets the focus.
KtCombo::~KtCombo()
{
    m_window.reset();
    if (!m_owner)
        return;
    // A list that failed to open was never registered, and another one's registration must stay.
    if (m_owner->GetDropList() == this)
        m_owner->SetDropList(nullptr);
    // The mouse may have come to rest on the control while the list was
    // open: it hovers then until the mouse leaves it.
    if (m_owner->IsMouseOver())
        m_owner->TrackHover();
    else
        m_owner->SetStateFlags(kCtlStateHovering, false);
    m_owner->SetStateFlags(kCtlStateOpen | kCtlStateDropped, false);
    m_owner->Repaint();
    m_owner->SetFocus();
}

// Returns 1 once the list is on the screen. On 0 the object has already deleted itself, so it must
// come from new and the caller must drop its pointer. A null point is allowed.
int KtCombo::InitFromTable(unsigned tableId, int current, const PfPoint* point)
{
    KtTblDrawing* drawing = KtTblDrawing::Active();
    KtTables* tables = KtTables::Active();
    // GetTablePtr takes an int; a larger id is treated as an unknown table, since the cast would
    // make it negative.
    m_table = drawing && tables && tableId <= static_cast<unsigned>(std::numeric_limits<int>::max())
        ? tables->GetTablePtr(static_cast<int>(tableId), drawing)
        : nullptr;
    if (!m_table || !g_toolkit) {
        delete this;
        return 0;
    }
    KtComboToolkit& kit = *g_toolkit;
    const bool flat = KtAppBarMetrics().flatMenu;

    KtTblComboLook look;
    look.icons = m_table->ComboHasIcons() != 0;
    look.text = m_table->ComboHasText(kComboKindList) != 0;
    look.icon = m_table->GetComboIconSize(kComboKindList);
    unsigned count = 0;
    KtTblSize row = KtTblComboMaxRowSize(*m_table, look, kit.BarFont(false), kit.BarFont(true), current, &count);
    count = m_table->ComboRowCount(count);
    // Every item is as high as the table measures its rows.
    m_rowHeight = std::max(1, m_table->GetComboRowSize(kComboNoRow, kComboKindList, kit.BarFont(false),
        kit.BarFont(true)).cy);
    const uint32_t style = m_table->GetComboStyle();
    // Items in columns are as wide as the widest row.
    m_columnWidth = (style & kComboStyleMultiColumn) ? std::max(1, row.cx) : 0;
    const unsigned columns = static_cast<unsigned>(std::max(1, m_table->GetNumColumns()));
    const KtTblSize size = KtTblComboSize(style, row, count, columns);

    KtComboPlaceInput in;
    tagRECT owner{};
    in.hasOwner = m_owner && kit.WindowRect(m_owner->GetWindow(), owner);
    if (!in.hasOwner) {
        // Without a control the list hangs from the point (or the screen's
        // top-left corner) as from a control of no height.
        const PfPoint at = point ? *point : PfPoint{0, 0};
        owner = {at.x, at.y, at.x, at.y};
    }
    in.owner = owner;
    in.monitor = kit.MonitorRect(owner.left, owner.top);
    in.width = size.cx;
    in.height = ClampToInt(std::min<int64_t>(size.cy, kMaxListPixels));
    in.rowHeight = m_rowHeight;
    in.style = style;
    in.flatMenus = flat;
    in.scrollWidth = kit.ScrollBarWidth();
    const KtComboPlaceResult placed = KtComboPlace(in);
    m_frame = placed.frame;
    m_list = placed.list;
    m_style = placed.style;
    m_dropUp = placed.dropUp ? 1 : 0;
    m_border = placed.border;
    m_scrollWidth = HasScrollBar() ? in.scrollWidth : 0;

    kit.UpdateMainWindow();
    m_window = kit.CreateWindow(*this, m_frame, m_list, flat);
    if (!m_window) {
        delete this;
        return 0;
    }
    m_current = current;
    // Filled only after the row height and the list's rectangle are set, since methods the table
    // may call on the list, such as SetTopIndex, divide by the one and measure the other.
    m_table->FillCombo(this, current);
    if (m_owner) {
        // The control learns of the list only now, when nothing can fail any more, so it never
        // points to one that did not open.
        m_owner->SetDropList(this);
        m_owner->SetStateFlags(kCtlStateOpen | kCtlStateDropped, true);
    }
    m_window->Show();
    m_window->Invalidate();
    // With the mouse captured, presses beside the list arrive here too and can close it.
    m_window->CaptureMouse(true);
    if (m_owner)
        m_owner->SetFocus();
    return 1;
}

// ---- Items -----------------------------------------------------------------

void KtCombo::ResetContent()
{
    m_items.clear();
    m_selection = -1;
    m_top = 0;
    Invalidate();
}

int KtCombo::AddItem(const std::string& text)
{
    if (m_items.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
        return -1;
    // An item's data starts as its own index, so items stand for the table rows of the same number
    // until SetItemData says otherwise.
    m_items.push_back({text, static_cast<intptr_t>(m_items.size())});
    return static_cast<int>(m_items.size()) - 1;
}

void KtCombo::SetItemData(int index, intptr_t value)
{
    if (index >= 0 && index < ItemCount())
        m_items[static_cast<size_t>(index)].data = value;
}

// Items and table rows are numbered separately: the table is asked about the row kept as the
// item's data. An index out of range gives kComboNoRow.
int KtCombo::ItemRow(int index) const
{
    if (index < 0 || index >= ItemCount())
        return kComboNoRow;
    return static_cast<int>(m_items[static_cast<size_t>(index)].data);
}

const std::string& KtCombo::ItemText(int index) const
{
    if (index < 0 || index >= ItemCount())
        return kNoText;
    return m_items[static_cast<size_t>(index)].text;
}

void KtCombo::Invalidate()
{
    // Does nothing while redrawing is off or before the window exists.
    if (m_redraw && m_window)
        m_window->Invalidate();
}

int KtCombo::ClientWidth() const
{
    return std::max(0, m_list.right - m_list.left - m_scrollWidth);
}

int KtCombo::ClientHeight() const
{
    return std::max(0, m_list.bottom - m_list.top);
}

int KtCombo::VisibleRows() const
{
    // Rounds up, so a partly seen row counts: 50 pixels with rows of 16 give (50 + 15) / 16 = 4.
    return std::max(1, (ClientHeight() + m_rowHeight - 1) / m_rowHeight);
}

int KtCombo::LinesPerColumn() const
{
    // A column width of 0 marks a list of a single column, which holds all the items.
    if (!m_columnWidth)
        return std::max(1, ItemCount());
    return std::max(1, ClientHeight() / m_rowHeight);
}

int KtCombo::ScrollStep() const
{
    // In columns the list scrolls sideways by a whole column, so that the top item is always the
    // first of one.
    return m_columnWidth ? LinesPerColumn() : 1;
}

int KtCombo::WholeItems() const
{
    // Rounds down, unlike VisibleRows: 50 pixels with rows of 16 hold 3 whole rows. With room for
    // two columns that makes 6 items.
    const int lines = std::max(1, ClientHeight() / m_rowHeight);
    if (!m_columnWidth)
        return lines;
    const int64_t items = int64_t{lines} * std::max(1, ClientWidth() / m_columnWidth);
    return ClampToInt(items);
}

// The rectangle is relative to the list's window, not to m_frame's coordinates, and is given for
// items out of view as well.
tagRECT KtCombo::ItemRect(int index) const
{
    const int64_t offset = int64_t{index} - m_top;
    int64_t column = 0, line = offset;
    if (m_columnWidth) {
        const int lines = LinesPerColumn();
        // Columns fill from the top; the top item starts a column.
        column = offset >= 0 ? offset / lines : -((-offset + lines - 1) / lines);
        line = offset - column * lines;
    }
    const int64_t width = m_columnWidth ? m_columnWidth : ClientWidth();
    const int64_t left = m_list.left + column * width;
    const int64_t top = m_list.top + line * m_rowHeight;
    return {ClampToInt(left), ClampToInt(top), ClampToInt(left + width), ClampToInt(top + m_rowHeight)};
}

void KtCombo::SetTopIndex(int index)
{
    // The last page stays full: the top never passes the row count less
    // the rows wholly in view.
    const int whole = WholeItems();
    const int step = ScrollStep();
    // The last page stays full; in columns the top item starts a column.
    int last = std::max(0, ItemCount() - whole);
    // Rounded up, or the last items could not be reached: 10 items with 3 lines and 6 in view give
    // 4, raised to 6. The requested top is rounded down below, so 5 becomes 3.
    if (step > 1)
        last = (last + step - 1) / step * step;
    int top = std::clamp(index, 0, last);
    if (step > 1)
        top = top / step * step;
    if (top != m_top) {
        m_top = top;
        Invalidate();
    }
}

// Any index outside the items clears the selection. The list is not scrolled; callers that need
// that use MakeVisible as well.
void KtCombo::SetSelection(int index)
{
    const int selection = index >= 0 && index < ItemCount() ? index : -1;
    if (selection != m_selection) {
        m_selection = selection;
        Invalidate();
    }
}

void KtCombo::ScrollBy(int rows)
{
    // Counts in scroll steps: one row in a plain list, one column otherwise.
    SetTopIndex(ClampToInt(int64_t{m_top} + int64_t{rows} * ScrollStep()));
}

void KtCombo::MakeVisible(int index)
{
    if (index < 0)
        return;
    // Scrolls no further than needed. Item 9 with 3 rows in view gives top 9 - 3 + 1 = 7, showing
    // 7 to 9. In columns SetTopIndex rounds the result down to the start of a column.
    const int whole = WholeItems();
    if (index < m_top)
        SetTopIndex(index);
    else if (int64_t{index} >= int64_t{m_top} + whole)
        SetTopIndex(ClampToInt(int64_t{index} - whole + ScrollStep()));
}

// ---- Where a point is --------------------------------------------------------

KtCombo::Hit KtCombo::HitTest(int x, int y) const
{
    // The point is in the coordinates of m_frame, while m_list is relative to the frame. The
    // border around the list counts as outside.
    const int left = m_frame.left + m_list.left;
    const int top = m_frame.top + m_list.top;
    if (y < top || y >= top + ClientHeight() || x < left)
        return Hit::Outside;
    const int64_t dx = int64_t{x} - left;
    if (dx < ClientWidth())
        return Hit::Client;
    if (dx < ClientWidth() + m_scrollWidth)
        return Hit::ScrollBar;
    return Hit::Outside;
}

int KtCombo::ItemAt(int x, int y) const
{
    if (HitTest(x, y) != Hit::Client)
        return -1;
    const int64_t line = (int64_t{y} - (m_frame.top + m_list.top)) / m_rowHeight;
    int64_t index = m_top + line;
    if (m_columnWidth) {
        const int lines = LinesPerColumn();
        // The strip below the last whole line of a column belongs to no item.
        if (line >= lines)
            return -1;
        // With 3 lines and columns 50 wide, a point 130 pixels in lies in column 2, so 6 items are
        // added to the line.
        index = m_top + (int64_t{x} - (m_frame.left + m_list.left)) / m_columnWidth * lines + line;
    }
    return index < ItemCount() ? static_cast<int>(index) : -1;
}

// ---- Mouse -------------------------------------------------------------------

void KtCombo::OnMouseMove(int x, int y, bool leftDown)
{
    if (!m_window)
        return;
    // Each move ends the automatic scrolling; it is started again below if the pointer is still
    // above or under the list, with an interval to match the new distance.
    m_window->StopScrollTimers();
    m_scrollDirection = 0;
    if (m_thumbTracking) {
        // The thumb follows the pointer: its top stays where it was grabbed.
        const int track = ClientHeight();
        const int count = ItemCount();
        if (track > 0 && count > 0) {
            // Turns the thumb's place back into an item, the reverse of ScrollBarPress: on a track
            // of 100 pixels with 50 items, 20 pixels down means item 10.
            const int64_t at = int64_t{y} - (m_frame.top + m_list.top) - m_thumbGrab;
            SetTopIndex(ClampToInt(at * count / track));
        }
        return;
    }
    const Hit hit = HitTest(x, y);
    if (hit == Hit::Client) {
        const int item = ItemAt(x, y);
        m_mouseInside = 1;
        // Over an empty part of the list the selection stays as it was.
        if (item >= 0 && item != m_selection) {
            ShowTip(item);
            SetSelection(item);
        }
        return;
    }
    // Dragging beyond the list scrolls only once the pointer has been over the items with the list
    // open.
    if (hit != Hit::Outside || !leftDown || !m_mouseInside)
        return;
    const int top = m_frame.top + m_list.top;
    const int bottom = top + ClientHeight();
    if (y < top) {
        ScrollBy(-1);
        m_scrollDirection = -1;
        m_window->StartScrollTimer(-1, KtComboScrollInterval(top - y));
    } else if (y >= bottom) {
        ScrollBy(1);
        m_scrollDirection = 1;
        m_window->StartScrollTimer(1, KtComboScrollInterval(y - bottom + 1));
    }
}

void KtCombo::OnTimer(int direction)
{
    // A tick for a direction that no longer holds is dropped.
    if (direction == m_scrollDirection && direction != 0)
        ScrollBy(direction);
}

void KtCombo::OnWheel(int clicks)
{
    // Positive clicks move towards the start, hence the minus sign.
    ScrollBy(ClampToInt(-int64_t{clicks} * kComboWheelRows));
}

void KtCombo::ScrollBarPress(int y)
{
    const int track = ClientHeight();
    const int count = ItemCount();
    const int whole = std::max(1, track / m_rowHeight);
    if (track <= 0 || count <= whole)
        return;
    const int64_t at = int64_t{y} - (m_frame.top + m_list.top);
    // On a track of 100 pixels with 50 items, 10 in view and item 10 on top, the thumb reaches
    // from 20 to 40. It is never lower than 8 pixels, so it can still be grabbed in a long list.
    const int64_t thumbTop = int64_t{m_top} * track / count;
    const int64_t thumbBottom = thumbTop + std::max<int64_t>(8, int64_t{whole} * track / count);
    if (at < thumbTop) {
        ScrollBy(-whole);
    } else if (at >= thumbBottom) {
        ScrollBy(whole);
    } else {
        m_thumbTracking = true;
        // The distance from the thumb's top is kept, so the thumb does not jump to the pointer
        // when the drag begins.
        m_thumbGrab = static_cast<int>(at - thumbTop);
    }
}

void KtCombo::OnButtonDown(int x, int y)
{
    if (!m_window)
        return;
    m_ignoreRelease = 0;
    switch (HitTest(x, y)) {
    case Hit::Client: {
        const int item = ItemAt(x, y);
        int index = item;
        const tagRECT list{m_frame.left + m_list.left, m_frame.top + m_list.top, 0, 0};
        const PfPoint at{x - list.left, y - list.top};
        // The table is asked first, also for a press on no item (-1). When it returns zero the
        // list stays open and the coming release is ignored.
        if (m_table && !m_table->OnComboRowClicked(index, at)) {
            m_ignoreRelease = 1;
            Invalidate();
            return;
        }
        if (item < 0)
            return;
        RestoreBackground();
        OnSelect(item);
        // With the button still down the hidden list lives on and takes the mouse again, since
        // OnSelect may have let it go; OnButtonUp then destroys it. Otherwise it goes at once.
        if (m_window && m_window->PrimaryButtonDown()) {
            m_window->CaptureMouse(true);
            m_closeOnRelease = 1;
        } else {
            Destroy();
        }
        return;
    }
    case Hit::ScrollBar:
        // Set while the thumb is dragged, so that losing the capture does not close the list. A
        // press that only pages clears it again.
        m_selecting = 1;
        ScrollBarPress(y);
        if (!m_thumbTracking)
            m_selecting = 0;
        return;
    case Hit::Outside:
        // A press outside hides the list at once, but the object waits for the release.
        RestoreBackground();
        m_closeOnRelease = 1;
        return;
    }
}

void KtCombo::OnButtonUp(int x, int y)
{
    // The order of the tests matters: the end of a thumb drag and a release the table has claimed
    // must be used up before anything can close the list.
    if (!m_window)
        return;
    m_window->StopScrollTimers();
    m_scrollDirection = 0;
    if (m_thumbTracking) {
        // The end of the scroll: the list has the mouse again.
        m_thumbTracking = false;
        m_selecting = 0;
        m_window->CaptureMouse(true);
        if (m_owner)
            m_owner->SetFocus();
        return;
    }
    if (m_selecting)
        return;
    if (m_ignoreRelease) {
        m_ignoreRelease = 0;
        return;
    }
    if (m_closeOnRelease) {
        Destroy();
        return;
    }
    // A release off the items leaves the list open, so a button pressed before it opened can be
    // let go there. Over the items it picks and closes; below the last item it closes without a
    // choice.
    if (HitTest(x, y) != Hit::Client)
        return;
    const int item = ItemAt(x, y);
    RestoreBackground();
    if (item >= 0)
        OnSelect(item);
    Destroy();
}

void KtCombo::OnCaptureLost()
{
    // Both flags mark a capture given up on purpose, by OnSelect, a scroll or Destroy; any other
    // loss closes the list.
    if (m_selecting || m_closing)
        return;
    RestoreBackground();
    Destroy();
}

// ---- Keys --------------------------------------------------------------------

void KtCombo::OnKeyDown(int key)
{
    // Return acts on its release, in OnKeyUp.
    if (!m_window || key == kComboKeyReturn)
        return;
    const int count = ItemCount();
    const int whole = std::max(1, ClientHeight() / m_rowHeight);
    int selection = m_selection;
    switch (key) {
    case kComboKeyUp:
        selection = selection < 0 ? 0 : std::max(0, selection - 1);
        break;
    case kComboKeyDown:
        selection = selection < 0 ? 0 : std::min(count - 1, selection + 1);
        break;
    case kComboKeyPageUp:
        // A page is one row less than what is in view, so a row stays in common: with 10 rows,
        // Page Down goes from 0 to 9 and then to 18.
        selection = std::max(0, (selection < 0 ? 0 : selection) - (whole - 1));
        break;
    case kComboKeyPageDown:
        selection = std::min(count - 1, (selection < 0 ? 0 : selection) + (whole - 1));
        break;
    case kComboKeyHome:
        selection = 0;
        break;
    case kComboKeyEnd:
        selection = count - 1;
        break;
    default: {
        // Other keys search by letter, which needs a table with text. The style decides whether
        // the items' own strings or the table's texts are searched.
        if (!m_table || !m_table->ComboHasText(DrawKind()))
            return;
        const bool strings = (m_style & kComboStyleHasStrings) != 0;
        std::vector<std::string> texts;
        texts.reserve(m_items.size());
        for (int i = 0; i < count; ++i)
            texts.push_back(strings ? ItemText(i) : m_table->GetComboRowText(ItemRow(i)));
        const int found = KtComboFindByLetter(texts, m_selection, static_cast<char32_t>(key));
        if (found < 0)
            return;
        selection = found;
    }
    }
    // In an empty list the sums above may give -1, and there is nothing to select.
    if (count == 0)
        return;
    SetSelection(selection);
    MakeVisible(selection);
}

void KtCombo::OnKeyUp(int key)
{
    if (!m_window)
        return;
    if (key != kComboKeyReturn && key != kComboKeySpace && key != kComboKeyEscape)
        return;
    const int selection = m_selection;
    RestoreBackground();
    // Escape closes without a choice, as do the other two keys when nothing is selected.
    if (key != kComboKeyEscape && selection >= 0)
        OnSelect(selection);
    Destroy();
}

// ---- Handing over and closing ---------------------------------------------

void KtCombo::OnSelect(int index)
{
    // Without a control the choice goes nowhere; the callers still close the list.
    if (!m_owner || index < 0 || index >= ItemCount())
        return;
    if (m_textMode) {
        std::string text = m_table ? m_table->GetComboRowText(ItemRow(index)) : ItemText(index);
        // At most 31 bytes are handed over.
        if (text.size() > 31)
            text.resize(31);
        m_owner->DropString(text);
        return;
    }
    int row = m_table ? ItemRow(index) : index;
    // Letting go of the mouse can bring OnCaptureLost, which would delete the list in the middle
    // of this call; the flag holds it off until the control has the row.
    m_selecting = 1;
    if (m_window)
        m_window->CaptureMouse(false);
    KtCtl* owner = m_owner;
    // The table may refuse the row by returning zero, and then the control is not told.
    if (!m_table || m_table->OnComboRowSelect(row, owner))
        owner->DropRow(row);
    m_selecting = 0;
}

// Takes the tip and the window off the screen but leaves the object alive. Handlers call it before
// OnSelect, so the list is out of sight while the control acts; Destroy has to follow.
void KtCombo::RestoreBackground()
{
    // Nothing was saved: the windows under the list repaint themselves once
    // it is off the screen.
    if (g_toolkit)
        g_toolkit->HideTip();
    if (m_window)
        m_window->Hide();
}

void KtCombo::Destroy()
{
    if (m_closing)
        return;
    // Set before the mouse is released, as that may call OnCaptureLost and come back here for a
    // second delete.
    m_closing = true;
    if (m_window) {
        m_window->StopScrollTimers();
        m_window->CaptureMouse(false);
    }
    // No member may be touched after this, so callers return straight after Destroy.
    delete this;
}

unsigned KtCombo::DrawKind() const
{
    return m_owner && (m_owner->GetStyleWord() & kCtlStyleDialogLook) ? kComboKindDialog : kComboKindList;
}

void KtCombo::ShowTip(int index)
{
    if (!g_toolkit || !m_table)
        return;
    // The old tip goes even when the new row has none.
    g_toolkit->HideTip();
    constexpr unsigned kTipSize = 256;
    char tip[kTipSize] = "";
    if (!m_table->GetComboTip(ItemRow(index), tip, kTipSize) || !tip[0])
        return;
    tagRECT r = ItemRect(index);
    // From the list window's coordinates to those of the frame.
    r.left += m_frame.left, r.right += m_frame.left, r.top += m_frame.top, r.bottom += m_frame.top;
    g_toolkit->ShowTip(tip, r);
}

void KtCombo::Paint(PfDrawTarget& target)
{
    if (!m_table)
        return;
    const int count = ItemCount();
    // Whole or partly seen rows, in every column that is in view.
    int64_t visible = VisibleRows();
    // A column only partly in view is painted too: 130 pixels with columns of 50 count as 3.
    if (m_columnWidth)
        visible = int64_t{LinesPerColumn()} * ((ClientWidth() + m_columnWidth - 1) / m_columnWidth);
    KtTblTextPainter* text = g_toolkit ? g_toolkit->TextPainter() : nullptr;
    if (m_columnWidth) {
        // Past the last item a column is the list's own background.
        const int width = ClientWidth(), height = ClientHeight();
        if (width > 0 && height > 0)
            target.FillRect({m_list.left, m_list.top, width, height}, KtGetSysColor(kSysColorMenu) & 0xFFFFFF);
    }
    for (int64_t k = 0; k < visible; ++k) {
        const int64_t index = int64_t{m_top} + k;
        // In columns the background is already filled, so painting stops at the last item. A plain
        // list goes on and lets the table draw the empty rows below it.
        if (m_columnWidth && index >= count)
            break;
        KtTblDrawItem item;
        item.target = &target;
        item.rect = ItemRect(ClampToInt(index));
        item.text = text;
        if (index >= count) {
            item.item = -1;
            item.data = kComboNoRow;
            m_table->DrawComboRow(item, DrawKind(), kComboRowNone, m_current);
            continue;
        }
        item.item = static_cast<int>(index);
        item.data = ItemRow(item.item);
        item.state = item.item == m_selection ? kDrawItemSelected : 0;
        m_table->DrawComboRow(item, DrawKind(), kComboRowBoldCurrent, m_current);
    }
}

// ---- The controls' drop-down --------------------------------------------------

bool KtComboOpen(KtCtl& owner, int tableId, int row, bool textMode)
{
    // A control has one list at a time, and only positive numbers count as tables.
    if (owner.GetDropList() || tableId <= 0)
        return false;
    // Not deleted here on any path: the list does that itself, on failure as well as on closing.
    auto* list = new KtCombo(&owner, textMode ? 1 : 0);
    return list->InitFromTable(static_cast<unsigned>(tableId), row, nullptr) == 1;
}

void KtComboInstall(KtComboToolkit* toolkit)
{
    // A null toolkit keeps the one already set.
    if (toolkit)
        KtComboSetToolkit(toolkit);
    KtCtlSetDropDownOpen(&KtComboOpen);
}

void KtComboRemove()
{
    // An opener installed by someone else is put back; the toolkit is cleared in either case.
    if (KtCtlDropDownOpen open = KtCtlSetDropDownOpen(nullptr); open != &KtComboOpen)
        KtCtlSetDropDownOpen(open);
    KtComboSetToolkit(nullptr);
}
