/*
 * Shows the undo or redo steps of a drawing in a drop-down list and takes back, or repeats, a run
 * of them in one choice. Init finds the drawing, places and creates the popup, fills it with step
 * names and opens it on the owner control. The selection marks the last step of a run that begins
 * at row 0, so SetSelection, Paint and the caption treat rows 0 to the selection as chosen.
 * OnSelect then runs that many steps, provided the drawing is still the one the list was opened
 * on.
 */
#include "core/controls/KtComboUndo.h"

#include <algorithm>
#include <cstdint>

#include "core/app/KtApp.h"
#include "core/controls/KtComboPlacement.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtl.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtSysColors.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Null means no source is installed, and the command host's active drawing is used, with the text
// editor flag off.
KtUndoTargetSource g_source = nullptr;

// The list is 70 by 60 dialog units, the caption under it 10 high in a
// strip of 12.
constexpr int kListWidthUnits = 70;
constexpr int kListHeightUnits = 60;
constexpr int kCaptionStripUnits = 12;
constexpr int kCaptionUnits = 10;
// The list box's border and client edge.
constexpr int kListEdge = 2;
// A row's text starts this far in.
constexpr int kTextIndent = 2;

KtUndoTarget ActiveTarget()
{
    return {KtComboUndoActiveDrawing(), false};
}

std::string Message(unsigned id)
{
    // The buffer starts empty so that a load that writes nothing yields an empty string rather
    // than stray bytes.
    char text[256] = "";
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

void Offset(tagRECT& r, int dx, int dy)
{
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
}

int Count(KtDwg& drawing, bool undo)
{
    // The answers are used as numbers of steps, not just as flags; a negative one counts as no
    // steps.
    return std::max(0, undo ? drawing.UndoIsValid() : drawing.RedoIsValid());
}

// A sunken edge one pixel wide around r (outside it).
void SunkenEdge(PfDrawTarget& dc, const tagRECT& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return;
    const PfColorRef dark = KtGetSysColor(kSysColorBtnShadow), light = KtGetSysColor(kSysColorBtnHighlight);
    dc.FillRect({r.left - 1, r.top - 1, w + 2, 1}, dark);
    dc.FillRect({r.left - 1, r.top - 1, 1, h + 2}, dark);
    // The light lines are drawn last and take the bottom-left and top-right corners, where they
    // overlap the dark ones.
    dc.FillRect({r.left - 1, r.bottom, w + 2, 1}, light);
    dc.FillRect({r.right, r.top - 1, 1, h + 2}, light);
}

// The steps changed entities anywhere in drawing: every window that shows
// it is drawn again from the drawing.
void RedrawViewsOf(const KtDwg* drawing)
{
    for (KtDocTemplate* docTemplate : KtViews().templates)
        for (KtDoc* doc : docTemplate ? docTemplate->GetDocuments() : std::vector<KtDoc*>())
            if (doc && doc->GetDwg() == drawing)
                for (CMfcView* pane : doc->GetViews())
                    if (pane)
                        pane->InvalidateBitmap();
}

} // namespace

KtUndoTargetSource KtComboUndoSetSource(KtUndoTargetSource source)
{
    // The earlier source is handed back so that a caller can restore it later; passing null
    // returns to the active drawing.
    const KtUndoTargetSource previous = g_source;
    g_source = source;
    return previous;
}

KtDwg* KtComboUndoActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

KtUndoTarget KtComboUndoTarget()
{
    return g_source ? g_source() : ActiveTarget();
}

KtComboUndoLayout KtComboUndoPlace(const tagRECT& owner, const tagRECT& monitor, int baseX, int baseY)
{
    // Dialog units are quarters of baseX across and eighths of baseY down. With base units 6 and
    // 16 the list is 6 * 70 / 4 = 105 wide and 16 * 60 / 8 = 120 high, and the caption strip adds
    // 16 * 12 / 8 = 24.
    const int width = baseX * kListWidthUnits / 4;
    const int height = baseY * kListHeightUnits / 8;
    tagRECT r{owner.left, owner.bottom, owner.left + width, owner.bottom + height};
    Offset(r, 6, 6);
    r.left -= 5, r.top -= 5, r.right += 5, r.bottom += 5;
    r.bottom += baseY * kCaptionStripUnits / 8;
    // Below the monitor: above the owner, its bottom one pixel below the
    // owner's top; then down again onto the monitor's top.
    if (r.bottom > monitor.bottom)
        Offset(r, 0, owner.top + 1 - r.bottom);
    // The top edge is checked after the bottom one and the left after the right, so a popup too
    // large for the monitor keeps its top-left corner in view.
    if (r.top < monitor.top)
        Offset(r, 0, monitor.top - r.top);
    if (r.right > monitor.right)
        Offset(r, monitor.right - r.right, 0);
    if (r.left < monitor.left)
        Offset(r, monitor.left - r.left, 0);
    r.bottom -= 2;

    KtComboUndoLayout out;
    out.frame = {r.left - 2, r.top - 2, r.right, r.bottom};
    // The content: the rectangle shrunk by 2, at (3, 3) of the frame.
    const tagRECT content{3, 3, 3 + (r.right - r.left) - 4, 3 + (r.bottom - r.top) - 4};
    const int caption = baseY * kCaptionUnits / 8;
    out.caption = {content.left + 1, content.bottom - caption + 1, content.right - 1, content.bottom - 1};
    // The list ends a quarter of baseY above the caption band. With baseY 16 the caption band is
    // 20 high and the gap 4, so a content bottom of 151 puts the list's bottom at 127.
    out.list = {content.left, content.top, content.right, content.bottom - caption - baseY / 4};
    return out;
}

std::string KtComboUndoCaption(bool undo, int last)
{
    // The parameter is a row index counted from 0, so 0 means one step and takes the singular
    // text; 4 puts the number 5 into the plural one.
    if (last <= 0)
        return Message(undo ? kIdsUndo1Action : kIdsRedo1Action);
    std::string text = Message(undo ? kIdsUndoActions : kIdsRedoActions);
    // The count goes where the text holds its place, never through a format.
    const std::string count = std::to_string(static_cast<unsigned>(last) + 1u);
    // Only the first placeholder is replaced, and a text without one is shown as it stands.
    if (const size_t at = text.find("%u"); at != std::string::npos)
        text.replace(at, 2, count);
    return text;
}

void KtComboUndoBaseUnits(KtTblTextMeasure& measure, int& baseX, int& baseY)
{
    int width = 0, height = 0;
    measure.Measure("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height);
    // The sample holds 52 letters, so width / 26 is twice the average letter width, and adding 1
    // before halving rounds it. A width of 338 gives 13, then 7. The lower bound of 1 keeps the
    // layout from collapsing when nothing is measured.
    baseX = std::max(1, (width / 26 + 1) / 2);
    baseY = std::max(1, height);
}

std::vector<std::string> KtComboUndoSteps(KtDwg& drawing, bool undo)
{
    // The count is taken before a pending record is opened as a step, and it later caps the names,
    // so the list does not offer more rows than there were steps to take. This function is no
    // plain query: for undo it may change the drawing's records through UndoOpen.
    const int count = Count(drawing, undo);
    // The pending record becomes a step of its own name, listed first.
    if (undo && count > static_cast<int>(drawing.UndoNames().size())) {
        const std::string name = drawing.UndoName();
        drawing.UndoOpen(name.c_str());
    }
    // The names are read again here because UndoOpen may just have added one.
    std::vector<std::string> names = undo ? drawing.UndoNames() : drawing.RedoNames();
    if (names.size() > static_cast<size_t>(count))
        names.resize(static_cast<size_t>(count));
    return names;
}

KtComboUndo::KtComboUndo(KtCtl* owner, int undo) : KtCombo(owner, 0), m_undo(undo ? 1 : 0) {}

// Answers 1 when the list is open. On 0 the object has already deleted itself, so it must be
// allocated with new and the caller must not touch it after a failure.
int KtComboUndo::Init()
{
    const KtUndoTarget target = KtComboUndoTarget();
    KtComboToolkit* kit = KtComboGetToolkit();
    tagRECT owner{};
    if (!target.drawing || !kit || !m_owner || !kit->WindowRect(m_owner->GetWindow(), owner)) {
        delete this;
        return 0;
    }
    m_drawing = target.drawing;
    // An empty history is turned away before any window is made.
    const int count = Count(*m_drawing, IsUndo());
    if (count == 0) {
        delete this;
        return 0;
    }
    int baseX = 1, baseY = 1;
    KtComboUndoBaseUnits(kit->BarFont(false), baseX, baseY);
    const KtComboUndoLayout place = KtComboUndoPlace(owner, kit->MonitorRect(owner.left, owner.top), baseX, baseY);
    m_frame = place.frame;
    m_captionRect = place.caption;
    // The placed rectangle includes the list box's edge; m_list is the inside that rows are laid
    // out in, and Paint adds the edge back.
    m_list = {place.list.left + kListEdge, place.list.top + kListEdge, place.list.right - kListEdge,
        place.list.bottom - kListEdge};
    int textWidth = 0, textHeight = 0;
    kit->BarFont(false).Measure("Ag", &textWidth, &textHeight);
    m_rowHeight = std::max(1, textHeight);
    m_style = kComboStyleNoIntegralHeight;
    m_border = kListEdge;

    kit->UpdateMainWindow();
    m_window = kit->CreateWindow(*this, m_frame, m_list, false);
    if (!m_window) {
        delete this;
        return 0;
    }
    // The steps are fetched only once the window exists, so a popup that cannot be created leaves
    // the drawing's pending record as it was.
    for (const std::string& name : KtComboUndoSteps(*m_drawing, IsUndo()))
        AddItem(PfTextCodec::MakeValidUtf8(name));
    // Rows past the list's height scroll.
    if (ItemCount() > std::max(1, ClientHeight() / m_rowHeight)) {
        // Whether rows overflow is known only after filling, hence the scroll bar is decided here
        // and not with the rest of the style.
        m_style |= kComboStyleVScroll;
        m_scrollWidth = kit->ScrollBarWidth();
    }
    SetSelection(0);
    // The owner's state is first changed here, after the last failure exit, so the early returns
    // have nothing to reset on it.
    m_owner->SetDropList(this);
    m_owner->SetStateFlags(kCtlStateOpen | kCtlStateDropped, true);
    m_window->Show();
    m_window->Invalidate();
    m_window->CaptureMouse(true);
    m_owner->SetFocus();
    return 1;
}

// The argument is the last row of the run. It is clamped, so with rows present a request for -1
// still selects row 0 and at least one step stays chosen. An empty list gets -1 and no caption.
void KtComboUndo::SetSelection(int last)
{
    const int count = ItemCount();
    const int selection = count == 0 ? -1 : std::clamp(last, 0, count - 1);
    KtCombo::SetSelection(selection);
    m_caption = selection < 0 ? std::string() : KtComboUndoCaption(IsUndo(), selection);
    Invalidate();
}

void KtComboUndo::OnTimer(int direction)
{
    // A tick for a direction the list is no longer scrolling in is dropped.
    if (direction == 0 || direction != m_scrollDirection)
        return;
    // The scroll comes first because both branches below derive the selection from the new m_top.
    ScrollBy(direction);
    if (direction > 0) {
        // A negative value means the page has not been measured yet; once worked out, it is kept
        // for later ticks.
        if (m_rowsPerPage < 0)
            m_rowsPerPage = std::max(1, ClientHeight() / m_rowHeight);
        // This is the row just after the whole rows in view. With 7 whole rows and m_top at 3 it
        // is row 10; near the end SetSelection clamps it to the last item.
        SetSelection(m_top + m_rowsPerPage);
    } else {
        SetSelection(m_top);
    }
}

// The index is inclusive: choosing row 2 runs three steps, rows 0, 1 and 2.
void KtComboUndo::OnSelect(int index)
{
    if (!m_owner || index < 0 || index >= ItemCount())
        return;
    // The drawing may have closed while the list was open: the steps are
    // taken only on the drawing the list shows.
    KtUndoTarget target = KtComboUndoTarget();
    if (!target.drawing || target.drawing != m_drawing)
        return;
    // The flag goes up before the mouse is released, so code that runs because of the release can
    // tell that a choice is in progress.
    m_selecting = 1;
    if (m_window)
        m_window->CaptureMouse(false);
    if (!target.textEditor) {
        // The running command ends first.
        KtApp* app = KtGetApp();
        KtViewsState& views = KtViews();
        if (app && views.stack)
            app->CommandSend(views.stack->GetBaseCommand(), kCmdCodeProgram, 0, 0);
        // Ending the command can change what is active, so the target is asked for again and
        // compared once more before any step is taken.
        target = KtComboUndoTarget();
    }
    if (target.drawing == m_drawing) {
        KtDwg& drawing = *m_drawing;
        // What is selected may be about to go: the selection and its grips
        // go first, as for the undo command.
        if (!target.textEditor)
            drawing.ClearSelection();
        for (int i = 0; i <= index; ++i) {
            // A step that fails ends the run: the rest stay as they are.
            if (Count(drawing, IsUndo()) == 0)
                break;
            if (!(IsUndo() ? drawing.Undo(target.textEditor) : drawing.Redo(target.textEditor)))
                break;
        }
        // This also runs when the loop stopped early, since the steps before the failing one have
        // changed the drawing.
        if (!target.textEditor)
            RedrawViewsOf(m_drawing);
        // Inside a text editor the active drawing's views are invalidated and the bars updated
        // instead of redrawing each window of the drawing.
        if (target.textEditor) {
            if (KtDwg* active = KtComboUndoActiveDrawing())
                active->InvalidateViews();
            if (KtBars* bars = KtGetBars())
                bars->UpdateState(0);
        }
    }
    m_selecting = 0;
}

void KtComboUndo::Paint(PfDrawTarget& target)
{
    const PfColorRef window = KtGetSysColor(kSysColorWindow);
    const PfColorRef text = KtGetSysColor(kSysColorWindowText);
    KtComboToolkit* kit = KtComboGetToolkit();
    KtTblTextPainter* painter = kit ? kit->TextPainter() : nullptr;

    const tagRECT& list = m_list;
    const int width = ClientWidth(), height = ClientHeight();
    target.FillRect({list.left - kListEdge, list.top - kListEdge, list.right - list.left + 2 * kListEdge,
        list.bottom - list.top + 2 * kListEdge}, window);
    SunkenEdge(target, {list.left - 1, list.top - 1, list.right + 1, list.bottom + 1});
    const int visible = VisibleRows();
    for (int k = 0; k < visible && width > 0 && height > 0; ++k) {
        const int index = m_top + k;
        if (index >= ItemCount())
            break;
        tagRECT r = ItemRect(index);
        // The last row may be only partly in view; cutting it at the list's bottom keeps its fill
        // off the edge and the caption.
        r.bottom = std::min<int>(r.bottom, list.top + height);
        // Every row up to the selection is highlighted, not just the selected one, to show the
        // whole run that a click would take.
        const bool selected = index <= m_selection;
        target.FillRect({r.left, r.top, r.right - r.left, r.bottom - r.top},
            selected ? KtGetSysColor(kSysColorHighlight) : window);
        if (painter) {
            const tagRECT at{r.left + kTextIndent, r.top, r.right, r.bottom};
            painter->DrawRowText(target, at, ItemText(index), false,
                selected ? KtGetSysColor(kSysColorHighlightText) : text, false, window);
        }
    }

    const tagRECT& c = m_captionRect;
    if (c.right <= c.left || c.bottom <= c.top)
        return;
    target.FillRect({c.left, c.top, c.right - c.left, c.bottom - c.top}, window);
    SunkenEdge(target, c);
    if (!painter || m_caption.empty())
        return;
    int textWidth = 0, textHeight = 0;
    // Using kit needs no check of its own here: painter is set only when there is a toolkit, and a
    // missing painter has already returned.
    kit->BarFont(false).Measure(m_caption, &textWidth, &textHeight);
    // The caption is centred, but text wider than its box starts at the left edge so that its
    // beginning stays readable. In a box 110 wide, a text of 60 starts 25 pixels in.
    const int left = std::max<int>(c.left, c.left + (c.right - c.left - textWidth) / 2);
    painter->DrawRowText(target, {left, c.top, c.right, c.bottom}, m_caption, false, text, false, window);
}
