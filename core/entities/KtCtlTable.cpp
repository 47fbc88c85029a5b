/*
 * Implements a drop-down that chooses a table row or a text, and a control that plays a clip. A
 * choice from a list, the arrow keys or the colour dialog is first stored by SetRow or SetString;
 * Apply then reads it back, hands it to the virtual ApplyRow or ApplyString and sends the notice.
 * Whatever needs the drawing tables goes through the one installed g_rows, which may be null. The
 * clip control works through a movie window it owns: Layout and AfterOpen need that window to
 * exist, and OnMoviePosition restarts the clip from the frames and repeat count that Play or
 * AfterOpen stored.
 */
#include "core/entities/KtCtlTable.h"

#include <algorithm>
#include <cstdint>

#include "core/entities/KtPaletteColorPicker.h"
#include "core/util/KtDialog.h"

namespace {

// Shared by all table controls and not owned here: nothing in these functions deletes it, so
// whoever installs it keeps it alive until it is replaced.
KtCtlTableRows* g_rows = nullptr;

// The nearest row from row in direction step (1 or -1) within the range
// that the table offers in lists; kCtlTableNone when there is none.
int StepRow(KtCtlTableRows& rows, KtTbl& table, int row, int step)
{
    int first = 0;
    unsigned count = 0;
    rows.Range(table, first, count);
    if (count == 0)
        return kCtlTableNone;
    // Worked out in 64 bits, because first + count - 1 and the step past either end could overflow
    // an int.
    const std::int64_t low = first, high = std::int64_t{first} + count - 1;
    // No current row: every row lies after it and none before.
    if (row == kCtlTableNone && step < 0)
        return kCtlTableNone;
    // With no current row a step down starts on the first row itself, not one after it.
    std::int64_t at = row == kCtlTableNone ? low : std::int64_t{row} + step;
    // A current row outside the range is pulled back to the near end. With rows 0 to 4 and row 9
    // current, a step up gives 8, cut to 4, so the search starts at the last row; a step down
    // gives 10 and finds nothing.
    if (step > 0)
        at = std::max(at, low);
    else
        at = std::min(at, high);
    // Hidden rows are skipped in the direction of travel, and there is no wrap-around: from row 4
    // of 0 to 4 a step down yields kCtlTableNone.
    for (; at >= low && at <= high; at += step)
        if (rows.RowVisible(table, static_cast<int>(at)))
            return static_cast<int>(at);
    return kCtlTableNone;
}

} // namespace

KtCtlTableRows* KtCtlSetTableRows(KtCtlTableRows* rows)
{
    KtCtlTableRows* previous = g_rows;
    g_rows = rows;
    return previous;
}

KtCtlTableRows* KtCtlGetTableRows()
{
    return g_rows;
}

KtCtlTable::KtCtlTable(int controlId) : KtCtl(controlId, kCtlTypeTable)
{
    // CreateTable only adds style bits to these, so the drop-down bit set here stays whatever
    // style is passed later.
    SetControlStyle(kCtlStyleDropDown);
}

KtCtlTable::~KtCtlTable()
{
    // A list still open reports to nobody once the control is gone.
    if (KtCombo* list = GetDropList()) {
        if (g_rows)
            g_rows->DetachList(*list);
        SetDropList(nullptr);
    }
}

// The options, the table id and the kept table must be stored before SetRow runs, since SetRow
// reads them to find the label and the icon. With kCtlTableNoKeep the member stays null and
// CurrentTable looks the table up on each call.
bool KtCtlTable::CreateTable(std::uint32_t style, std::uint32_t options, int tableId, int row, int icon)
{
    SetControlStyle(GetControlStyle() | style);
    SetState(kCtlStateCreated);
    m_options = options;
    m_tableId = tableId;
    m_table = !(options & kCtlTableNoKeep) && g_rows ? g_rows->ActiveTable(tableId) : nullptr;
    m_row = row;
    if (icon != GetControlIcon())
        SetIcon(icon);
    // In text mode the row is remembered, but no label is taken from it; the label comes from
    // SetString.
    if (!(options & kCtlTableTextMode))
        SetRow(row);
    return true;
}

KtTbl* KtCtlTable::CurrentTable() const
{
    if (m_options & kCtlTableNoKeep)
        return g_rows ? g_rows->ActiveTable(m_tableId) : nullptr;
    return m_table;
}

namespace {

// Whether row lies in the table: a row not chosen yet (-1 where the table
// starts at 0) or past its end names nothing, and the table is not asked
// for it (it would report the row as missing).
bool HoldsRow(KtTbl& table, int row)
{
    if (row == kCtlTableNone)
        return false;
    int first = 0;
    unsigned count = 0;
    g_rows->Range(table, first, count);
    // The end is exclusive and summed in 64 bits: first 0 and count 5 accept rows 0 to 4, and an
    // empty table accepts none.
    return row >= first && std::int64_t{row} < std::int64_t{first} + count;
}

} // namespace

void KtCtlTable::SetRow(int row)
{
    // Stored even when the table doesn't hold the row; the label then becomes empty. This changes
    // the display only: ApplyRow is reached through Apply.
    m_row = row;
    KtTbl* table = CurrentTable();
    if ((GetControlStyle() & kCtlStyleLabel) && (m_options & kCtlTableLabelRow))
        SetControlLabel(table && HoldsRow(*table, row) ? g_rows->RowName(*table, row) : std::string());
    if ((GetControlStyle() & kCtlStyleIcon) && (m_options & kCtlTableIconRow) && table)
        SetIcon(g_rows->RowImage(*table, row));
    Repaint();
}

void KtCtlTable::SetString(const std::string& text)
{
    // The chosen row is left as it was; text and row are separate, and the text mode option
    // decides which of them Apply uses.
    m_text = text;
    if ((GetControlStyle() & kCtlStyleLabel) && (m_options & kCtlTableLabelRow))
        SetControlLabel(text);
}

void KtCtlTable::DropRow(int row)
{
    // Stored first, because Apply takes no argument and reads the row from the member.
    SetRow(row);
    Apply();
}

void KtCtlTable::DropString(const std::string& text)
{
    SetString(text);
    Apply();
}

void KtCtlTable::Apply()
{
    if (m_options & kCtlTableTextMode)
        ApplyString(m_text.c_str());
    else
        ApplyRow(m_row);
    // Sent after the virtual call, so a receiver of the notice sees the control once the choice
    // has been handed on.
    SendNotify(kCtlNotifyApplied);
}

std::string KtCtlTable::GetControlTip()
{
    const std::uint32_t tips = kCtlTableTipTable | kCtlTableTipRow | kCtlTableTipBoth | kCtlTableTipOwnRow;
    if (!(m_options & tips))
        return KtCtl::GetControlTip();
    std::string tableName, rowName;
    if (g_rows) {
        // Table 0 is read as the table of tables: its row number m_tableId gives this table's
        // name. Both lookups go to the active drawing rather than to the kept table.
        if (KtTbl* tables = g_rows->ActiveTable(0))
            tableName = g_rows->RowName(*tables, m_tableId);
        if (m_row != kCtlTableNone)
            if (KtTbl* table = g_rows->ActiveTable(m_tableId))
                rowName = g_rows->RowName(*table, m_row);
    }
    // The names are texts, never formats.
    if (m_options & kCtlTableTipTable)
        return tableName;
    if (m_options & kCtlTableTipBoth)
        return tableName + " (" + rowName + ")";
    if (m_options & kCtlTableTipRow)
        return rowName;
    return KtCtl::GetControlTip() + " (" + rowName + ")";
}

int KtCtlTable::CalculateLabelSize(tagSIZE& size)
{
    if (!(GetControlStyle() & kCtlStyleLabel))
        return KtCtl::CalculateLabelSize(size);
    size = {};
    if (KtTbl* table = CurrentTable()) {
        // A widest row of 80 by 14 gives a label of 83 by 14. The width follows the whole table
        // and not the current row, so choosing another row doesn't change it.
        const tagSIZE widest = g_rows->WidestRow(*table);
        size.cx = widest.cx + 3;
        size.cy = widest.cy;
    } else {
        // Without a table the width is four scroll bars, or 64 when no rows are installed; the
        // height stays 0 from the reset above.
        size.cx = 4 * (g_rows ? g_rows->ScrollBarWidth() : 16);
    }
    return 1;
}

bool KtCtlTable::IsFlatCombo()
{
    return (GetControlStyle() & kCtlStyleMenuItem) && IsFlat();
}

CRect KtCtlTable::ArrowRect() const
{
    const CRect client = Body() ? Body()->ClientRect() : BaseRect();
    // For a client area of 100 by 22 at the origin this is left 85, top 2, right 97, bottom 18.
    // PtInRect leaves out the right and bottom edges.
    return CRect(client.right - 15, client.top + 2, client.right - 3, client.bottom - 4);
}

int KtCtlTable::HitTest(const CPoint& point)
{
    // Tested ahead of the base so that the arrow counts as the drop-down part in the flat look; in
    // other looks the base alone decides.
    if (IsFlatCombo() && ArrowRect().PtInRect(point))
        return kCtlHitDropDown;
    return KtCtl::HitTest(point);
}

void KtCtlTable::NCPaint(PfDrawTarget& dc)
{
    // The flat combo look is the table rows' painter's (it knows the bar
    // look's colours); the frame and buttons of the other looks are the base's.
    if (g_rows && IsFlatCombo()) {
        g_rows->PaintFlatCombo(*this, dc);
        return;
    }
    KtCtl::NCPaint(dc);
}

bool KtCtlTable::OpenList()
{
    const KtCtlDropDownOpen open = KtCtlGetDropDownOpen();
    // The checks run left to right, so the opener is called only when it is installed and a table
    // id has been set.
    return m_tableId != kCtlTableNone && open &&
           open(*this, m_tableId, m_row, (m_options & kCtlTableTextMode) != 0);
}

void KtCtlTable::OnLButtonDown(const CPoint& point)
{
    const int hit = HitTest(point);
    const bool split = (GetControlStyle() & kCtlStyleSplit) != 0;
    // A control that isn't split opens its list from the main part too; in a split one the main
    // part is an ordinary press, applied on release.
    if (hit == kCtlHitDropDown || (hit == kCtlHitMain && !split)) {
        if (Body())
            Body()->HideTip();
        SendNotify(kCtlNotifyClick);
        if (Body())
            Body()->Unrubberband();
        DropDown();
        // The pressed look is taken only if a list really opened; otherwise the control would look
        // held down with nothing open.
        if (GetDropList()) {
            SetState(kCtlStatePressed);
            Repaint();
        }
        return;
    }
    // The main part of a split drop-down, the dropper: a press of the base.
    KtCtl::OnLButtonDown(point);
    PressBegin();
}

void KtCtlTable::OnLButtonUp(const CPoint& point)
{
    // A release counts only after a press on this control; PressEnd may then still reject it.
    if (!IsState(kCtlStatePressed))
        return;
    if (!PressEnd(point))
        return;
    switch (HitTest(point)) {
    case kCtlHitDropDown: DropDown(); break;
    case kCtlHitDropper: Dropper(); break;
    case kCtlHitMain: Apply(); break;
    default: break;
    }
}

void KtCtlTable::OnKeyDown(unsigned key)
{
    if (key == kCtlKeyUp || key == kCtlKeyDown) {
        KtTbl* table = CurrentTable();
        // The arrow keys are consumed here even when there is nothing to step through; they don't
        // reach the base.
        if ((m_options & kCtlTableTextMode) || !table || !g_rows)
            return;
        const int row = StepRow(*g_rows, *table, m_row, key == kCtlKeyDown ? 1 : -1);
        if (row != kCtlTableNone) {
            SetRow(row);
            Apply();
        }
        return;
    }
    KtCtl::OnKeyDown(key);
}

// The picker works in colour numbers, so a palette index is converted on the way in and the chosen
// colour converted back, which keeps DropRow in the caller's numbering. After a cancel DropRow is
// not called, so the row stays and nothing is applied.
bool KtCtlTable::DropColor(bool paletteIndex, int value, bool byLayer, bool bySymbol)
{
    KtPaletteColorPicker* picker = KtGetPaletteColorPicker();
    if (!picker)
        return false;
    const int start = paletteIndex ? picker->PaletteToColor(value) : value;
    // The control shows as open and dropped while the dialog runs; both flags are cleared again
    // whether or not a colour was chosen.
    SetStateFlags(kCtlStateOpen | kCtlStateDropped, true);
    Repaint();
    int chosen = start;
    // The dialog runs inside the command that asked for it.
    const bool ok = picker->Pick(GetWindow(), start, byLayer, bySymbol, false, kDlgInsideCommand, &chosen);
    if (ok)
        DropRow(paletteIndex ? picker->ColorToPalette(chosen) : chosen);
    SetStateFlags(kCtlStateOpen | kCtlStateDropped, false);
    // The mouse may have moved during the dialog, so hovering is settled anew: tracked if the
    // pointer is still over the control, else dropped.
    if (IsMouseOver())
        TrackHover();
    else
        SetStateFlags(kCtlStateHovering, false);
    Repaint();
    SetDropList(nullptr);
    return ok;
}

// ---- The animation control --------------------------------------------

namespace {

KtCtlMovieWindowCreate g_createMovie = nullptr;

} // namespace

KtCtlMovieWindowCreate KtCtlSetMovieWindowCreate(KtCtlMovieWindowCreate create)
{
    const KtCtlMovieWindowCreate previous = g_createMovie;
    g_createMovie = create;
    return previous;
}

KtCtlMovieWindowCreate KtCtlGetMovieWindowCreate()
{
    return g_createMovie;
}

KtCtlAnimation::~KtCtlAnimation()
{
    delete m_movie;
}

bool KtCtlAnimation::CreateAnimation(std::uint32_t /*style*/, std::uint32_t /*flags*/, void* /*instance*/,
                                     unsigned /*resource*/)
{
    return false;
}

bool KtCtlAnimation::CreateAnimation(std::uint32_t style, std::uint32_t flags, const char* file)
{
    SetControlStyle(GetControlStyle() | style);
    m_animationFlags = flags;
    // The control is sized before the movie window is made, since Layout places the movie from the
    // control's window and content rectangle.
    CalculateSize();
    NCSize();
    const KtCtlMovieWindowCreate create = KtCtlGetMovieWindowCreate();
    m_movie = create && file ? create(*this, file) : nullptr;
    if (!m_movie)
        return false;
    Layout();
    // Marked created only once the movie window exists; on failure the style and the flags stay
    // set but this state is not.
    SetState(kCtlStateCreated);
    if (m_animationFlags & kCtlAnimationAutoPlay)
        return AfterOpen() != 0;
    return true;
}

void KtCtlAnimation::SetPictureArea(int left, int top, int right, int bottom)
{
    m_pictureLeft = left, m_pictureTop = top, m_pictureRight = right, m_pictureBottom = bottom;
}

void KtCtlAnimation::TakeWindowPlace()
{
    KtCtlBody* body = Body();
    if (!body)
        return; // no window: the area set by hand stands
    // In a bar with the content at 4, 3 and insets of 2, the picture area becomes 6, 5 to 22, 21.
    const CRect client = body->ClientRect();
    m_windowWidth = client.Width(), m_windowHeight = client.Height();
    if (GetOwnerBar()) {
        const CRect& content = GetContentRect();
        const int left = content.left + body->ImageInsetX(), top = content.top + body->ImageInsetY();
        SetPictureArea(left, top, left + 16, top + 16);
    } else {
        SetPictureArea(0, 0, m_windowWidth, m_windowHeight);
    }
}

void KtCtlAnimation::MoveWindowBy(int dx, int dy, int width, int height)
{
    const CRect place = GetControlRect();
    const int left = place.left + dx, top = place.top + dy;
    SetControlRect(CRect(left, top, left + width, top + height), 1);
}

// Needs m_movie to be set; the callers check it first. Without a source size both fitting and
// centring fall back to filling the picture area.
void KtCtlAnimation::Layout()
{
    TakeWindowPlace();
    int width = 0, height = 0;
    const bool source = m_movie->GetSource(width, height);
    if ((m_animationFlags & kCtlAnimationFit) && source) {
        // The control takes the movie's size and a frame, centred where it was.
        const int newWidth = width + 3, newHeight = height + 3;
        // A 60 by 40 movie in a 100 by 80 window gives a 63 by 43 control moved by 18, 18, as 37 /
        // 2 is cut to 18. The movie sits at 1, 1 inside it.
        MoveWindowBy((m_windowWidth - newWidth) / 2, (m_windowHeight - newHeight) / 2, newWidth, newHeight);
        m_windowWidth = newWidth, m_windowHeight = newHeight;
        m_movie->Move(1, 1, width, height);
    } else if ((m_animationFlags & kCtlAnimationCenter) && source) {
        const int areaWidth = m_pictureRight - m_pictureLeft, areaHeight = m_pictureBottom - m_pictureTop;
        // A movie larger than the area gets a negative offset and overhangs evenly: 20 by 20 in a
        // 16 by 16 area starts 2 pixels left of and above it.
        m_movie->Move(m_pictureLeft + (areaWidth - width) / 2, m_pictureTop + (areaHeight - height) / 2, width,
                      height);
    } else {
        m_movie->Move(m_pictureLeft, m_pictureTop, m_pictureRight - m_pictureLeft, m_pictureBottom - m_pictureTop);
    }
}

// Called only for clips that play on opening, so the fitting flag alone starts nothing. The start,
// end and repeat count must be set before PlayTo, because OnMoviePosition restarts the clip from
// them.
int KtCtlAnimation::AfterOpen()
{
    m_movie->Seek(m_movie->GetStart());
    m_repeat = (m_animationFlags & kCtlAnimationFit) ? kCtlAnimationForever : 0;
    m_startFrame = m_movie->GetStart();
    m_endFrame = m_movie->GetEnd();
    return m_movie->PlayTo(m_endFrame) ? 1 : 0;
}

int KtCtlAnimation::Play(unsigned from, unsigned to, unsigned repeat)
{
    if (!m_movie)
        return 0;
    m_repeat = static_cast<int>(repeat);
    m_startFrame = from;
    const unsigned end = m_movie->GetEnd();
    // An end beyond the clip is cut to it: with a clip end of 100, both 250 and 0xFFFFFFFF play to
    // 100.
    const unsigned last = to == 0xFFFFFFFFu || to > end ? end : to;
    if (from > last || from > end) {
        // Nothing to play: no notice may restart it.
        m_repeat = 0;
        return 0;
    }
    // The cut value is stored, not the one asked for, since OnMoviePosition compares the reported
    // position with it for equality.
    m_endFrame = last;
    m_movie->Seek(from);
    return m_movie->PlayTo(last);
}

int KtCtlAnimation::Stop()
{
    return m_movie ? m_movie->Stop() : 0;
}

int KtCtlAnimation::Open(unsigned /*resource*/)
{
    return 0;
}

int KtCtlAnimation::Open(const char* file)
{
    if (!file)
        return 0;
    if (m_movie) {
        // The existing movie window is reused for the new file. If the file can't be opened the
        // window stays, now without the old clip, and a later Open tries it again.
        m_movie->CloseMedia();
        if (!m_movie->OpenFile(file))
            return 0;
    } else {
        const KtCtlMovieWindowCreate create = KtCtlGetMovieWindowCreate();
        m_movie = create ? create(*this, file) : nullptr;
        if (!m_movie)
            return 0;
    }
    if (m_animationFlags & (kCtlAnimationFit | kCtlAnimationCenter))
        Layout();
    if (m_animationFlags & kCtlAnimationAutoPlay)
        return AfterOpen();
    return 1;
}

int KtCtlAnimation::Close()
{
    if (m_movie) {
        m_movie->CloseMedia();
        delete m_movie;
        // Cleared so that Play and Stop answer 0 and the next Open makes a new window. Closing
        // twice does no harm and also answers 1.
        m_movie = nullptr;
    }
    return 1;
}

void KtCtlAnimation::OnMoviePosition(unsigned position)
{
    if (!m_movie || position != m_endFrame)
        return;
    if (m_repeat == kCtlAnimationForever || m_repeat > 0) {
        // Only a finite count is used up; -1 stays as it is. A repeat of 2 drops to 1 and then 0
        // at the first two ends, and the third end stops, so the clip plays three times in all.
        if (m_repeat > 0)
            --m_repeat;
        m_movie->Seek(m_startFrame);
        m_movie->PlayTo(m_endFrame);
    }
}

void KtCtlAnimation::OnLButtonDown(const CPoint& point)
{
    // The list opens on the press and no press is begun, so the release that follows is not taken
    // for a click on the main part.
    if (HitTest(point) == kCtlHitDropDown) {
        if (Body())
            Body()->Unrubberband();
        DropDown();
        return;
    }
    KtCtl::OnLButtonDown(point);
    PressBegin();
}

void KtCtlAnimation::OnLButtonUp(const CPoint& point)
{
    if (!IsState(kCtlStatePressed) || !PressEnd(point))
        return;
    switch (HitTest(point)) {
    case kCtlHitDropDown: DropDown(); break;
    case kCtlHitMain:
    case kCtlHitDropper: Apply(); break;
    default: break;
    }
}
