/*
 * Keeps a toolbar as a list of tool sets, where each set takes one cell and holds either
 * alternative tools or a control, and works out where the cells go. The layout functions depend
 * only on the sets, their widths and a KtToolLayoutParams snapshot; GetButtonRect,
 * PositionControls and CalcDynamicLayout feed them from the bar's members. The dock code asks
 * CalcDynamicLayout for a size, and PosChanged then decides whether the bar overflows, which later
 * layouts read from m_overflow and m_firstVisible. The editing methods keep the current and
 * pressed indexes on the same items but do not place control windows again; PositionControls does
 * that.
 */
#include "core/bars/KtBar_Tool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "core/app/CAD_AppFocus.h"
#include "core/app/CAD_AppMonitor.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBars.h"
#include "core/entities/KtCtlData.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtGrammar.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The gap before a set with the separator flag, the back-scroll arrow of a
// bar in overflow, and the extra spacing of a row that starts a group.
constexpr int kSeparatorGap = 6;
constexpr int kScrollArrow = 11;
constexpr int kGroupRowGap = 4;
// A PosChanged that passes the dock row's end by more than this is pulled in.
constexpr int kDockSlack = 2;
// CalcDynamicLayout adds this in each direction.
constexpr int kLayoutPad = 2;

// The main toolbox's starting docks.
constexpr int kMainToolboxWidth = 28;
constexpr int kSmallScreenWidth = 640;
constexpr int kSmallScreenOffset = 300;

// "Columns" cannot usefully be larger than the sets a file may hold; the
// cap keeps the floating widths in range.
constexpr int kMaxColumns = 32767;

// The press-and-hold delay: half the double-click time, the desktop's
// default of 400 ms until the bar's window reads the desktop's setting.
constexpr int kDoubleClickTime = 400;

// The message box of RemoveEmptySets: a question with Yes and No.
constexpr unsigned kMsgYesNoQuestion = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo;

// The bar look of the application's metrics.
int KtToolButtonBorderX() { return KtAppBarMetrics().buttonExtraWidth; }
int KtToolButtonBorderY() { return KtAppBarMetrics().buttonExtraHeight; }
int KtToolMarginLeft() { return KtAppBarMetrics().marginLeft; }
int KtToolMarginTop() { return KtAppBarMetrics().marginTop; }
int KtToolMarginRight() { return KtAppBarMetrics().marginRight; }
int KtToolMarginBottom() { return KtAppBarMetrics().marginBottom; }
int KtToolFlatBorder() { return KtAppBarMetrics().flatBorder; }
int KtToolBarHeight()
{
    // Before the bars object exists, the height comes from the application's metrics.
    const KtBars* bars = KtGetBars();
    return bars ? bars->GetBarHeight() : KtAppBarMetrics().barHeight;
}

KtStatus OutOfMemory() { return KtStatusMake(kIdsOutOfMemory, kMsgErrorBox); }

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

// Layout sums are made in 64 bits and come back through here, so a huge sum stops at INT32_MAX and
// a negative one becomes 0, where a plain cast could wrap.
int ClampInt(int64_t v) { return static_cast<int>(Clamp64(v, 0, INT32_MAX)); }

// The sets from j up to the next separator (the group j starts), as width.
int64_t GroupWidth(const std::vector<KtToolSet>& sets, const std::vector<int>& widths, size_t j)
{
    // The flag of set j itself is not looked at, since j is where the group starts. With four sets
    // of width 24 and a separator on set 2, the group from 0 is 48 wide and so is the one from 2.
    int64_t w = widths[j];
    for (size_t k = j + 1; k < sets.size() && !(sets[k].flags & kSetSeparator); ++k)
        w += widths[k];
    return w;
}

// The flow layout: cells and the extent it takes (before the margins).
void Flow(const std::vector<KtToolSet>& sets, const std::vector<int>& widths, const KtToolLayoutParams& p,
    std::vector<KtToolCell>* cells, int64_t& extentX, int64_t& extentY)
{
    // For example, take 100 pixels without margins, sets 24 wide and 24 high, and a separator on
    // set 3 of 5. Sets 0 to 2 end at 72, the gap makes it 78, and the group of two needs 48 more.
    // That is past 100, so set 3 starts a new row at y 28, which is the button height plus the
    // group gap.
    const int64_t avail = int64_t{p.floatingWidth} - p.marginLeft - p.marginRight;
    int64_t x = 0, y = 0;
    // True once the current group has run over onto a further row. The next group then starts a
    // row of its own even if it would fit behind the last set.
    bool wrapped = false;
    extentX = 0;
    extentY = 0;
    for (size_t j = 0; j < sets.size(); ++j) {
        const int64_t w = widths[j];
        if (j > 0 && (sets[j].flags & kSetSeparator)) {
            if (!wrapped)
                x += kSeparatorGap;
            // The whole group is measured, not just its first set, so a group is moved to a new
            // row before it is split. Only a group wider than a full row is broken up, by the test
            // further down.
            if (wrapped || x + GroupWidth(sets, widths, j) > avail) {
                x = 0;
                y += p.buttonHeight + kGroupRowGap;
                wrapped = false;
            }
        }
        // A set wider than the whole row stays on the row it starts, so no
        // row is left empty.
        if (x > 0 && x + w > avail) {
            x = 0;
            y += p.buttonHeight;
            wrapped = true;
        }
        // KtToolFlowSize passes null here, as it needs only the extent.
        if (cells) {
            KtToolCell& c = (*cells)[j];
            c.rect = PfRect{ ClampInt(x + p.marginLeft), ClampInt(y + p.marginTop), ClampInt(w), p.buttonHeight };
            c.shown = true;
        }
        x += w;
        // Taken after the set has been added, so a separator gap counts only when a set follows it
        // on the same row.
        extentX = std::max(extentX, x);
        extentY = y + p.buttonHeight;
    }
}

} // namespace

// ---- Sizes ---------------------------------------------------------------------

int KtToolImageSize(int buttonSizeSetting)
{
    // Settings 0, 3 and 5 have sizes of their own; any other value, even one out of range, gives
    // 24, so callers need not check the setting.
    switch (buttonSizeSetting) {
    case 0: return 16;
    case 3: return 32;
    case 5: return 48;
    default: return 24;
    }
}

void CAD_BarsButtonSize(int& width, int& height)
{
    // A button is its picture plus the border of the metrics. ReadSize subtracts the same border
    // to get the picture size back, so the two must stay in step.
    const int image = KtToolImageSize(KtIni::GetIndex(kButtonSize));
    width = image + KtToolButtonBorderX();
    height = image + KtToolButtonBorderY();
}

// ---- Layouts ---------------------------------------------------------------------

std::vector<KtToolCell> KtToolLayoutCells(const std::vector<KtToolSet>& sets, const std::vector<int>& widths,
    const KtToolLayoutParams& p)
{
    // There is one cell per set even when nothing can be placed, so callers may index the result
    // by set. Cells that are not placed keep their default state, which callers read as not shown.
    std::vector<KtToolCell> cells(sets.size());
    if (widths.size() != sets.size())
        return cells;
    if (p.floating) {
        if (p.variable) {
            int64_t ex = 0, ey = 0;
            Flow(sets, widths, p, &cells, ex, ey);
            return cells;
        }
        // At least one column is needed because the count is a divisor below. With three columns,
        // set 5 lands in column 2 of row 1.
        const int columns = std::max(1, p.columns);
        for (size_t i = 0; i < sets.size(); ++i) {
            const int64_t col = static_cast<int64_t>(i) % columns, row = static_cast<int64_t>(i) / columns;
            cells[i].rect = PfRect{ ClampInt(p.marginLeft + col * p.buttonWidth),
                ClampInt(p.marginTop + row * p.buttonHeight), p.buttonWidth, p.buttonHeight };
            cells[i].shown = true;
        }
        return cells;
    }
    // A docked bar is a single line. In overflow it starts behind the room kept for the
    // back-scroll arrow.
    int64_t pos = (p.vertical ? p.marginTop : p.marginLeft) + (p.overflow ? kScrollArrow : 0);
    const int64_t end = p.clientLength;
    // Sets before the first visible one are scrolled away and stay unplaced; a negative value
    // counts as 0.
    const size_t first = static_cast<size_t>(std::max(0, p.firstVisible));
    for (size_t i = first; i < sets.size(); ++i) {
        // The first visible set gets no gap, so a scrolled bar does not begin with an empty strip.
        if (p.variable && i != first && (sets[i].flags & kSetSeparator))
            pos += kSeparatorGap;
        if (pos >= end)
            break;
        // On a vertical bar a control takes one button height like any other set; its own width
        // counts only on a horizontal bar.
        const int64_t along = p.vertical ? p.buttonHeight : widths[i];
        // The last set may be cut at the end of the bar: with the end at 100 and the set starting
        // at 90, a button of 24 gets 10. The position still moves on by the full 24, so the next
        // pass ends the loop.
        const int cut = ClampInt(std::min(along, end - pos));
        if (p.vertical)
            cells[i].rect = PfRect{ p.marginLeft, ClampInt(pos), p.buttonWidth, cut };
        else
            cells[i].rect = PfRect{ ClampInt(pos), p.marginTop, cut, p.buttonHeight };
        cells[i].shown = true;
        pos += along;
    }
    return cells;
}

void KtToolFlowSize(const std::vector<KtToolSet>& sets, const std::vector<int>& widths,
    const KtToolLayoutParams& params, int& width, int& height)
{
    int64_t ex = 0, ey = 0;
    // If the widths do not match the sets, the result is the margins alone.
    if (widths.size() == sets.size())
        Flow(sets, widths, params, nullptr, ex, ey);
    width = ClampInt(ex + params.marginLeft + params.marginRight);
    height = ClampInt(ey + params.marginTop + params.marginBottom);
}

// ---- The bar -------------------------------------------------------------------

KtBar_Tool::KtBar_Tool(const char* section, int barIndex, const char* displayName)
    : KtBar(section, barIndex, displayName)
{
    m_marginLeft = KtToolMarginLeft();
    m_marginTop = KtToolMarginTop();
    m_marginRight = KtToolMarginRight();
    m_marginBottom = KtToolMarginBottom();
    // These sizes hold until Create calls ReadSize, which replaces them with the sizes from the
    // settings.
    m_buttonWidth = m_imageSize + KtToolButtonBorderX();
    m_buttonHeight = m_imageSize + KtToolButtonBorderY();
    // Gives 200 ms.
    m_pressDelay = kDoubleClickTime / 2;
    SetCustomizable(true);

    PfPoint floating = GetFloatingPosition();
    if (barIndex == kBarSlotStandard) {
        SetDefaults(floating, GetMruWidth(), kBarDockTop, true);
    } else if (barIndex == kBarSlotDefault) {
        // The main toolbox starts on the left edge on a normal screen. On one up to 640 pixels
        // wide it goes to the top, 300 pixels along. A width of 0, as from an empty monitor
        // rectangle, is treated like a normal screen.
        const KtRect screen = CAD_GetMonitorRect(KtPointI{ 0, 0 });
        const int screenWidth = screen.right - screen.left;
        if (screenWidth > 0 && screenWidth <= kSmallScreenWidth) {
            PfPoint dock{ kSmallScreenOffset, 0 };
            SetDefaults(floating, dock, GetMruWidth(), kBarDockTop, true);
        } else {
            PfPoint dock = GetDockPoint();
            SetDefaults(floating, dock, GetMruWidth(), kBarDockLeft, true);
            SetDockSize(KtBarSize{ kMainToolboxWidth, GetDockSize().cy });
        }
    } else {
        SetDefaults(floating, GetMruWidth(), -kBarDockRight, true);
    }
}

KtBar_Tool::~KtBar_Tool()
{
    // The pop-across is released while the sets still exist.
    KtToolPopAcrossRelease(this);
    ReleaseSets();
}

void KtBar_Tool::ReleaseSets()
{
    // Clearing the list also destroys the controls the sets own. The pressed indexes go with it,
    // since they would name sets that are gone.
    m_toolbar.sets.clear();
    m_toolbar.pressedSet = kToolNone;
    m_toolbar.pressedTool = kToolNone;
}

bool KtBar_Tool::ValidSet(int set) const
{
    return set >= 0 && set < static_cast<int>(m_toolbar.sets.size());
}

bool KtBar_Tool::LoadImage(KtTool& tool)
{
    bool fromFile = false;
    tool.image = CAD_CmdButtonBitmap(tool.id, m_imageSize, fromFile, true);
    // The flag is set or cleared on each load, so loading the picture again at another size cannot
    // leave an old value behind. When no picture is found the tool stays usable with a null image,
    // as the callers here go on regardless.
    tool.flags = fromFile ? (tool.flags | kToolFromFile) : (tool.flags & ~kToolFromFile);
    return tool.image != nullptr;
}

void KtBar_Tool::SetClientSize(int width, int height)
{
    // The comparison uses the clamped values, so a negative size on a bar that is already 0 wide
    // is no change and moves no control.
    const bool changed = m_clientWidth != std::max(0, width) || m_clientHeight != std::max(0, height);
    m_clientWidth = std::max(0, width);
    m_clientHeight = std::max(0, height);
    // The control sets' windows follow the bar's layout.
    if (changed)
        PositionControls();
}

KtToolLayoutParams KtBar_Tool::LayoutParams()
{
    // Copies what the layout functions need, so they work without the bar. Take a new one after
    // changing the overflow, scroll position or sizes, because it does not follow later changes.
    KtToolLayoutParams p;
    p.floating = IsFloatingNow();
    p.vertical = !p.floating && IsDockedVert();
    p.variable = m_variable;
    p.overflow = m_overflow;
    p.firstVisible = m_firstVisible;
    // Along a docked bar the length is the height when vertical and the width when horizontal;
    // floatingWidth is used only by the flow layout.
    p.clientLength = p.vertical ? m_clientHeight : m_clientWidth;
    p.floatingWidth = m_clientWidth;
    p.columns = m_columns;
    p.buttonWidth = m_buttonWidth;
    p.buttonHeight = m_buttonHeight;
    p.marginLeft = m_marginLeft;
    p.marginTop = m_marginTop;
    p.marginRight = m_marginRight;
    p.marginBottom = m_marginBottom;
    return p;
}

std::vector<int> KtBar_Tool::SetWidths()
{
    std::vector<int> widths;
    widths.reserve(m_toolbar.sets.size());
    for (size_t i = 0; i < m_toolbar.sets.size(); ++i)
        widths.push_back(GetButtonWidth(static_cast<int>(i)));
    return widths;
}

// ---- Creation and settings ---------------------------------------------------

int KtBar_Tool::Create(wxWindow* parent, uint32_t style, uint32_t dockStyle)
{
    // The button size and columns are read first, so they are in place for any layout asked for
    // while the window is made.
    ReadSize();
    return KtBar::Create(parent, style, dockStyle);
}

bool KtBar_Tool::ReadPosition()
{
    const bool read = KtBar::ReadPosition();
    // The remembered floating width is the bar's "MRUWidth".
    if (IsMruWidthStored())
        m_floatWidth = ClampInt(GetMruWidth());
    return read;
}

void KtBar_Tool::ReadSize()
{
    int width = 0, height = 0;
    CAD_BarsButtonSize(width, height);
    m_buttonWidth = width;
    m_buttonHeight = height;
    m_imageSize = width - KtToolButtonBorderX();
    int32_t columns = 1;
    CAD_RegReadValue("1", &columns, sizeof columns, KT_INI_INDEX, 3, "Bars", GetSection(), "Columns");
    // A stored 0 or negative count becomes 1, as the columns are later used as a divisor.
    m_columns = static_cast<int>(Clamp64(columns, 1, kMaxColumns));
}

void KtBar_Tool::WriteSize()
{
    // Copied into an int32_t because ReadSize reads the value back with exactly that size.
    const int32_t columns = m_columns;
    CAD_RegWriteValue(KT_INI_INDEX, 4, "Bars", GetSection(), "Columns", &columns);
}

bool KtBar_Tool::WriteFile()
{
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", GetSection(), "File", m_toolbar.file.c_str());
    return true;
}

// ---- Filling ---------------------------------------------------------------------

bool KtBar_Tool::SetToolbox(const KtToolBarDef* definition)
{
    // A null definition leaves the bar as it was.
    if (!definition)
        return false;
    // The old sets go before the new ones are made, so the old controls are destroyed before
    // controls with the same ids are created. The new list is built aside, and an exception on the
    // way leaves the bar empty and not half filled.
    ReleaseSets();
    m_readOnly = true;
    std::vector<KtToolSet> sets;
    // An entry with id 0 ends the table, and position 0 starts a new set: positions 0, 1, 2, 0
    // give one set of three tools and one of a single tool.
    for (const KtToolBarDef* e = definition; e->id != 0; ++e) {
        // An entry list that does not start a set with position 0 still
        // gives its leading entries a set of their own.
        if (e->position == 0 || sets.empty())
            sets.emplace_back();
        KtToolSet& set = sets.back();
        KtTool tool;
        tool.id = e->id;
        // The file flag tells where a picture came from, so it is not taken from the table;
        // LoadImage sets it.
        tool.flags = e->flags & ~kToolFromFile;
        LoadImage(tool);
        if (e->flags & kToolKeepDefault)
            set.flags |= kSetKeepDefault;
        if (e->flags & kToolSeparator)
            set.flags |= kSetSeparator;
        // The tool has not been added yet, so the count is the index it is about to get. If
        // several entries of a set carry such a flag, the last one wins.
        if ((e->flags & (kToolKeepDefault | kToolShown)) != 0)
            set.current = set.Count();
        // A set holds one control at most; later control entries of the same set stay plain tools.
        if ((e->flags & kToolControl) && !set.control) {
            // Owns the new object until it is moved into the set. If it is no KtToolControl or
            // cannot be created on the bar, it is destroyed at the end of this block.
            KtCtlPtr control;
            if (KtApp* app = KtGetApp())
                control.reset(app->GetControlObject(e->id));
            auto* tc = dynamic_cast<KtToolControl*>(control.get());
            if (tc && tc->CreateOnBar(ControlParent(), e->id)) {
                tc->ShowControl(true);
                tc->InitOnBar();
                set.control = std::move(control);
                set.flags |= kSetControl;
            } else if (KtApp* app = KtGetApp(); app && app->IsCommandDisabled(e->id, 5)) {
                // A control this program cannot make stays a button of its
                // picture, greyed from the start when the application says
                // it cannot run (a control not built yet).
                tool.flags |= kToolDisabled;
            }
        }
        // The tool is added even when the set holds a control, because FindControl recognises a
        // control by the id of its set's first tool.
        set.tools.push_back(std::move(tool));
    }
    m_toolbar.sets = std::move(sets);
    m_toolbar.file.clear();
    // Keeps the grid from being wider than its sets: 8 columns with 5 sets become 5, and an empty
    // bar gets 1.
    m_columns = std::min(m_columns, std::max(1, GetCtlCount()));
    // Has to follow the assignment of the new sets, which it reads from m_toolbar.
    PositionControls();
    return true;
}

KtToolBar* KtBar_Tool::GetToolBarPtr() { return &m_toolbar; }

int KtBar_Tool::GetCtlCount() { return static_cast<int>(m_toolbar.sets.size()); }

bool KtBar_Tool::IsReadOnly() { return m_readOnly; }

void KtBar_Tool::ClearToolbox()
{
    // ReleaseSets leaves the columns and scroll position alone, so an emptied bar has to reset
    // them here.
    ReleaseSets();
    m_columns = 1;
    m_firstVisible = 0;
}

bool KtBar_Tool::CopyTools(int set, int* ids, int& count)
{
    // The count is the room in ids on entry and the number copied on return: a set of 5 with room
    // for 3 gives the first 3. Null ids are accepted when the count is 0, and on failure count
    // stays as it was.
    if (!ValidSet(set) || count < 0 || (!ids && count > 0))
        return false;
    const KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    const int n = std::min(count, s.Count());
    for (int i = 0; i < n; ++i)
        ids[i] = s.tools[static_cast<size_t>(i)].id;
    count = n;
    return true;
}

void KtBar_Tool::CountTools(int& sets, int& tools)
{
    sets = GetCtlCount();
    tools = 0;
    for (const KtToolSet& s : m_toolbar.sets)
        tools += s.Count();
}

// ---- Editing ---------------------------------------------------------------------

KtStatus KtBar_Tool::InsertTool(int set, int position, int command)
{
    if (!ValidSet(set))
        return kToolStatusBadIndex;
    KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    // A position equal to the count appends. A full set is refused with the same status as a bad
    // position.
    if (position < 0 || position > s.Count() || s.Count() >= kToolsPerSetEdited)
        return kToolStatusBadIndex;
    try {
        KtTool tool;
        tool.id = command;
        LoadImage(tool);
        // The tools from this position on move up by one, so the current index has to follow: with
        // tool 2 current, an insertion at 1 makes it 3 and the same tool stays current.
        s.tools.insert(s.tools.begin() + position, std::move(tool));
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    // The first tool of an empty set is its current tool.
    if (s.Count() > 1 && s.current >= position)
        ++s.current;
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::AppendTools(int set, const int* commands, int n)
{
    if (!ValidSet(set) || n < 0 || (!commands && n > 0))
        return kToolStatusBadIndex;
    KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    // Commands beyond the set's limit are dropped without an error: with room for 2, the first 2
    // of 5 are added and the status is still OK.
    const int room = std::max(0, kToolsPerSetEdited - s.Count());
    const int take = std::min(n, room);
    try {
        // Built in a list of its own, with the space reserved before the move, so running out of
        // memory leaves the set unchanged and never half extended.
        std::vector<KtTool> added(static_cast<size_t>(take));
        for (int i = 0; i < take; ++i) {
            added[static_cast<size_t>(i)].id = commands[i];
            LoadImage(added[static_cast<size_t>(i)]);
        }
        s.tools.reserve(s.tools.size() + added.size());
        for (KtTool& t : added)
            s.tools.push_back(std::move(t));
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::DeleteTool(int set, int position)
{
    if (!ValidSet(set))
        return kToolStatusBadIndex;
    KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    if (position < 0 || position >= s.Count())
        return kToolStatusBadIndex;
    s.tools.erase(s.tools.begin() + position);
    // Deleting the current tool makes the first one current; deleting one before it moves the
    // index back, so the same tool stays current. The set may be left without tools, and
    // RemoveEmptySets takes such sets out.
    if (position == s.current)
        s.current = 0;
    else if (position < s.current)
        s.current = std::max(0, s.current - 1);
    // The pressed tool is forgotten whichever tool was deleted, as its index may now name another
    // one.
    if (m_toolbar.pressedSet == set)
        m_toolbar.pressedTool = kToolNone;
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::DeleteSet(int set)
{
    if (!ValidSet(set))
        return kToolStatusBadIndex;
    m_toolbar.sets.erase(m_toolbar.sets.begin() + set);
    // A press on the deleted set ends. A press on a later set follows it down, so with set 4
    // pressed and set 2 deleted, 3 is pressed.
    if (m_toolbar.pressedSet == set) {
        m_toolbar.pressedSet = kToolNone;
        m_toolbar.pressedTool = kToolNone;
    } else if (m_toolbar.pressedSet != kToolNone && m_toolbar.pressedSet > set) {
        --m_toolbar.pressedSet;
    }
    // Keeps the scroll position on an existing set: if 4 was first visible of five sets, it
    // becomes 3 after a deletion.
    m_firstVisible = std::min(m_firstVisible, std::max(0, GetCtlCount() - 1));
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::InsertSet(int index)
{
    // Tested first, so an index past the limit gets its own status even when it is also past the
    // end.
    if (index >= kMaxToolSets)
        return kToolStatusSetIndex;
    if (index < 0 || index > GetCtlCount())
        return kToolStatusBadIndex;
    try {
        m_toolbar.sets.emplace(m_toolbar.sets.begin() + index);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    // Sets from the index on moved up by one, so a press on one of them moves along.
    if (m_toolbar.pressedSet != kToolNone && m_toolbar.pressedSet >= index)
        ++m_toolbar.pressedSet;
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::MoveSet(int from, int to)
{
    if (!ValidSet(from) || !ValidSet(to))
        return kToolStatusBadIndex;
    auto& sets = m_toolbar.sets;
    // The target is the index the set has afterwards: in A B C D, moving 0 to 2 gives B C A D, and
    // moving 2 to 0 gives C A B D. Sets between the two places shift by one to close the gap.
    if (from < to)
        std::rotate(sets.begin() + from, sets.begin() + from + 1, sets.begin() + to + 1);
    else if (from > to)
        std::rotate(sets.begin() + to, sets.begin() + from, sets.begin() + from + 1);
    int& pressed = m_toolbar.pressedSet;
    // The pressed index follows the moved set itself, or shifts by one if its set lay between the
    // two places, so it goes on naming the same set.
    if (pressed == from)
        pressed = to;
    else if (pressed != kToolNone && from < to && pressed > from && pressed <= to)
        --pressed;
    else if (pressed != kToolNone && from > to && pressed >= to && pressed < from)
        ++pressed;
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::MoveTool(int set, int from, int to)
{
    if (!ValidSet(set))
        return kToolStatusBadIndex;
    KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    if (from < 0 || from >= s.Count() || to < 0 || to >= s.Count())
        return kToolStatusBadIndex;
    auto& t = s.tools;
    if (from < to)
        std::rotate(t.begin() + from, t.begin() + from + 1, t.begin() + to + 1);
    else if (from > to)
        std::rotate(t.begin() + to, t.begin() + from, t.begin() + from + 1);
    // Keeps the same tool current. In A B C with B current, moving 0 to 2 gives B C A, and the
    // index goes from 1 to 0.
    if (s.current == from)
        s.current = to;
    else if (from < to && s.current > from && s.current <= to)
        --s.current;
    else if (from > to && s.current >= to && s.current < from)
        ++s.current;
    return KT_STATUS_OK;
}

KtStatus KtBar_Tool::RemoveEmptySets(PfWindow* owner)
{
    auto& sets = m_toolbar.sets;
    sets.erase(std::remove_if(sets.begin(), sets.end(), [](const KtToolSet& s) { return s.tools.empty(); }),
        sets.end());
    // Any number of sets may have gone, so the press and the scroll position are dropped instead
    // of being worked out again.
    m_toolbar.pressedSet = kToolNone;
    m_toolbar.pressedTool = kToolNone;
    m_firstVisible = 0;
    if (!sets.empty())
        return KT_STATUS_OK;
    // Reached only when no set is left. On Yes the status alone tells the caller that the bar is
    // to go; on No the bar stays as an empty one with a single column. Both answers return a
    // warning and not KT_STATUS_OK.
    if (CAD_MsgBox(owner, 0, kMsgYesNoQuestion, int(kIdsTheToolbarIsEmptyDoYouWant)) == KT_IDYES)
        return KtStatusMake(kIdsTheEmptyToolbarHasBeenRemoved, kMsgWarning);
    ClearToolbox();
    return KtStatusMake(kIdsTheToolbarIsEmpty, kMsgWarning);
}

// ---- State -----------------------------------------------------------------------

bool KtBar_Tool::UpdateState(unsigned /*flags*/)
{
    KtApp* app = KtGetApp();
    // The widths are taken before the controls update, because LayOutAgainIfWider compares them
    // with the widths afterwards.
    const std::vector<int> widths = SetWidths();
    for (KtToolSet& s : m_toolbar.sets) {
        // Controls update themselves, so the disabled flag is kept up only for sets of plain
        // buttons.
        if (s.IsControl()) {
            if (auto* tc = dynamic_cast<KtToolControl*>(s.control.get()))
                tc->UpdateState();
            continue;
        }
        for (KtTool& t : s.tools) {
            // Without an application object no tool counts as disabled, and an earlier flag is
            // cleared.
            const bool disabled = app && app->IsCommandDisabled(t.id, 5) != 0;
            t.flags = disabled ? (t.flags | kToolDisabled) : (t.flags & ~kToolDisabled);
        }
    }
    LayOutAgainIfWider(widths);
    if (KtBarWindow* w = Window())
        w->Invalidate();
    return true;
}

// Takes the widths measured before an update; if they were measured afterwards, no change would
// ever be seen. The lists are compared for equality, so a control that became narrower also leads
// to a new layout. On a bar without variable widths the lists differ only if the button width or
// the number of sets changed.
void KtBar_Tool::LayOutAgainIfWider(const std::vector<int>& widths)
{
    // A control that took another width (a table drop-down given its
    // drawing's table) has the bar laid out again around it.
    if (SetWidths() == widths)
        return;
    // A docked bar with a window asks for room again within its dock; a floating one, or one
    // without a window, goes through ForceRecalcSize.
    KtBarWindow* w = Window();
    if (w && !IsFloatingNow())
        w->ResizeInDock(w->WindowRect());
    else
        ForceRecalcSize();
    PositionControls();
}

void KtBar_Tool::UpdateDrawing(KtDwg* /*drawing*/)
{
    // As in UpdateState, measured before the controls can change their widths.
    const std::vector<int> widths = SetWidths();
    for (KtToolSet& s : m_toolbar.sets)
        if (auto* tc = s.IsControl() ? dynamic_cast<KtToolControl*>(s.control.get()) : nullptr)
            tc->UpdateDrawing();
    LayOutAgainIfWider(widths);
    if (KtBarWindow* w = Window())
        w->Invalidate();
}

void KtBar_Tool::NotifyOfChange()
{
    if (!m_variable)
        return;
    // A set without a control gives a null pointer to the cast and is passed over.
    for (KtToolSet& s : m_toolbar.sets)
        if (auto* tc = dynamic_cast<KtToolControl*>(s.control.get()))
            tc->UpdateOnChange();
}

KtCtl* KtBar_Tool::FindControl(int id)
{
    // The id is that of the set's first tool, and the test for tools protects front on an empty
    // set. The set keeps ownership, so the pointer is good only until the set is deleted or the
    // toolbox is filled again.
    for (KtToolSet& s : m_toolbar.sets)
        if (s.IsControl() && !s.tools.empty() && s.tools.front().id == id)
            return s.control.get();
    return nullptr;
}

KtCtl* KtBar_Tool::FindControlOfKind(int id, int kind)
{
    KtCtl* c = FindControl(id);
    auto* tc = dynamic_cast<KtToolControl*>(c);
    // A control with the right id but another kind gives null, just like a missing one.
    return (tc && tc->GetControlKind() == kind) ? c : nullptr;
}

// The finders from here to FindAnimation differ only in the kind, which has to equal what the
// control's GetControlKind returns.
KtCtl* KtBar_Tool::FindPicture(int id) { return FindControlOfKind(id, 1); }
KtCtl* KtBar_Tool::FindMessage(int id) { return FindControlOfKind(id, 2); }
KtCtl* KtBar_Tool::FindCommand(int id) { return FindControlOfKind(id, 3); }
KtCtl* KtBar_Tool::FindColor(int id) { return FindControlOfKind(id, 4); }
KtCtl* KtBar_Tool::FindMenu(int id) { return FindControlOfKind(id, 5); }
KtCtl* KtBar_Tool::FindCheckBox(int id) { return FindControlOfKind(id, 6); }
KtCtl* KtBar_Tool::FindData(int id) { return FindControlOfKind(id, 7); }
KtCtl* KtBar_Tool::FindTable(int id) { return FindControlOfKind(id, 8); }
KtCtl* KtBar_Tool::FindDateTime(int id) { return FindControlOfKind(id, 9); }
KtCtl* KtBar_Tool::FindAnimation(int id) { return FindControlOfKind(id, 10); }

// ---- Layout ----------------------------------------------------------------------

int KtBar_Tool::GetButtonWidth(int set)
{
    // Only controls on a variable bar have a width of their own, and a negative one counts as 0.
    // Anything else, an invalid index included, has the width of a button.
    if (m_variable && ValidSet(set)) {
        const KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
        if (s.IsControl())
            if (auto* tc = dynamic_cast<KtToolControl*>(s.control.get()))
                return std::max(0, tc->GetControlWidth());
    }
    return m_buttonWidth;
}

bool KtBar_Tool::GetButtonRect(int set, PfRect& rect)
{
    if (!ValidSet(set))
        return false;
    // The layout is worked out anew on each call, so the answer fits the present size and scroll
    // position. It fails for a set that is scrolled away or past the end, and rect is then left
    // untouched.
    const std::vector<KtToolCell> cells = KtToolLayoutCells(m_toolbar.sets, SetWidths(), LayoutParams());
    const KtToolCell& c = cells[static_cast<size_t>(set)];
    if (!c.shown)
        return false;
    rect = c.rect;
    return true;
}

void KtBar_Tool::PositionControls()
{
    const KtToolLayoutParams p = LayoutParams();
    const std::vector<KtToolCell> cells = KtToolLayoutCells(m_toolbar.sets, SetWidths(), p);
    for (size_t i = 0; i < m_toolbar.sets.size(); ++i) {
        KtToolSet& s = m_toolbar.sets[i];
        auto* tc = s.IsControl() ? dynamic_cast<KtToolControl*>(s.control.get()) : nullptr;
        if (!tc)
            continue;
        // A set without a cell must have its window hidden, or the control would stay where the
        // last layout put it.
        if (!cells[i].shown) {
            tc->ShowControl(false);
            continue;
        }
        tc->SetSideDock(p.vertical);
        const PfRect& r = cells[i].rect;
        // The control takes the right and bottom edges, not a width and height.
        tc->SetControlRect(r.x, r.y, r.Right(), r.Bottom());
        tc->ShowControl(true);
    }
    if (KtBarWindow* w = Window())
        w->Invalidate();
}

// Measures the bar for a dock or for floating. State changes only with kLmCommit, so the dock code
// can try out sizes freely while a bar is dragged.
KtBarSize KtBar_Tool::CalcDynamicLayout(int length, uint32_t mode)
{
    const std::vector<int> widths = SetWidths();
    const int n = GetCtlCount();
    KtToolLayoutParams p = LayoutParams();
    const int64_t mx = int64_t{m_marginLeft} + m_marginRight, my = int64_t{m_marginTop} + m_marginBottom;
    if (mode & (kLmHorzDock | kLmVertDock)) {
        const bool vertical = (mode & kLmVertDock) != 0;
        const KtBarFrameLook look = KtBarFrameLookNow();
        const KtBarInsets in = NcInsets(look);
        // A docked size includes the frame around the client area. For example, five buttons of 30
        // with margins of 2 on both sides and no frame or flat border take 154, and 156 with the
        // layout pad.
        int64_t along = vertical ? my + in.top + in.bottom : mx + in.left + in.right;
        if (look.flatControls)
            along += KtToolFlatBorder();
        for (int i = 0; i < n; ++i) {
            if (m_variable && i > 0 && (m_toolbar.sets[static_cast<size_t>(i)].flags & kSetSeparator))
                along += kSeparatorGap;
            along += vertical ? m_buttonHeight : widths[static_cast<size_t>(i)];
        }
        const int64_t across = vertical ? m_buttonWidth + mx : m_buttonHeight + my;
        KtBarSize size;
        size.cx = ClampInt((vertical ? across : along) + kLayoutPad);
        size.cy = ClampInt((vertical ? along : across) + kLayoutPad);
        // Applied to vertical bars as well, so a bar with few or no sets still gets the common bar
        // height.
        size.cy = std::max(size.cy, KtToolBarHeight());
        // A committed dock size has room for the whole bar, so scrolling ends; PosChanged turns
        // the overflow on again if the dock gives less.
        if (mode & kLmCommit) {
            m_overflow = false;
            m_firstVisible = 0;
        }
        return size;
    }
    // Floating.
    int64_t width = length;
    // Rebuilds the width the bar last floated with: from its columns on a plain bar, from the
    // remembered width on a variable one.
    if (mode & kLmMruWidth) {
        if (!m_variable)
            width = mx + int64_t{m_buttonWidth} * m_columns;
        else
            width = m_floatWidth > 0 ? m_floatWidth : mx + 4 * int64_t{m_buttonWidth};
    }
    if (mode & kLmLengthY) {
        // Here the length is a height, and the columns follow from the rows that fit, rounded up.
        // Ten sets of height 30 in 100 without margins make 3 rows and so 4 columns.
        const int64_t rows = Clamp64(m_buttonHeight > 0 ? (length - my) / m_buttonHeight : 1, 1, std::max(1, n));
        const int64_t columns = (std::max(1, n) + rows - 1) / rows;
        width = mx + columns * m_buttonWidth;
    }
    KtBarSize size;
    int columns = m_columns;
    if (m_variable) {
        p.floatingWidth = ClampInt(width);
        int w = 0, h = 0;
        KtToolFlowSize(m_toolbar.sets, widths, p, w, h);
        size = KtBarSize{ w, h };
    } else {
        // Rounds down to whole columns: a width of 100 with margins of 4 and buttons of 30 gives
        // 3. Ten sets then need 4 rows, and the bar snaps to a width of 94.
        const int64_t fit = m_buttonWidth > 0 ? (width - mx) / m_buttonWidth : 1;
        columns = static_cast<int>(Clamp64(fit, 1, std::max(1, n)));
        const int64_t rows = (n + columns - 1) / columns;
        size = KtBarSize{ ClampInt(mx + int64_t{columns} * m_buttonWidth), ClampInt(my + rows * m_buttonHeight) };
    }
    if (mode & kLmCommit) {
        // A variable bar remembers the width it was asked for, not the possibly narrower extent of
        // its rows; a plain bar remembers the snapped width.
        m_floatWidth = m_variable ? ClampInt(width) : size.cx;
        SetMruWidth(static_cast<uint32_t>(std::max(1, m_floatWidth)));
        if (!m_variable)
            m_columns = columns;
    }
    return size;
}

// Takes the rectangle the dock wants to give the bar, shortens it where it runs past the row, and
// decides whether the bar overflows. A floating bar is left alone.
void KtBar_Tool::PosChanged(PfRect& rect)
{
    if (IsFloatingNow())
        return;
    const bool vertical = IsDockedVert();
    const int row = DockRowLength();
    const int64_t end = vertical ? int64_t{rect.y} + rect.height : int64_t{rect.x} + rect.width;
    // With a row of 500 and a bar at 400, a width of 102 is let through, while 103 is cut to 100.
    // A row length of 0 or less switches the test off.
    if (row > 0 && end > int64_t{row} + kDockSlack) {
        if (vertical)
            rect.height = std::max(0, row - rect.y);
        else
            rect.width = std::max(0, row - rect.x);
        // Set before the controls are placed, because the layout reads it to leave room for the
        // scroll arrow.
        m_overflow = true;
        PositionControls();
        return;
    }
    // The rectangle is the outer one, so frame and margins come off before the room for buttons is
    // compared with the need.
    const KtBarInsets in = NcInsets();
    const int64_t length = vertical ? int64_t{rect.height} - in.top - in.bottom - m_marginTop - m_marginBottom
                                    : int64_t{rect.width} - in.left - in.right - m_marginLeft - m_marginRight;
    const int64_t need = int64_t{GetCtlCount()} * (vertical ? m_buttonHeight : m_buttonWidth);
    m_overflow = length < need;
    // Once the bar fits, it has to start at its first set again; otherwise the scrolled sets would
    // stay hidden.
    if (!m_overflow)
        m_firstVisible = 0;
}

void KtBar_Tool::ForceRecalcSize()
{
    KtBarWindow* w = Window();
    if (IsFloatingNow()) {
        // Floating it again at its last point lets the window take a new size without moving
        // elsewhere.
        if (w)
            w->FloatAt(DockContext().lastFloatPoint);
    } else {
        // The dock is laid out first, since the overflow below is judged by the client size. That
        // size has no frame in it, so unlike in PosChanged only the margins come off.
        RecalcDockLayout();
        const bool vertical = IsDockedVert();
        const int64_t length = vertical ? int64_t{m_clientHeight} - m_marginTop - m_marginBottom
                                        : int64_t{m_clientWidth} - m_marginLeft - m_marginRight;
        m_overflow = length < int64_t{GetCtlCount()} * (vertical ? m_buttonHeight : m_buttonWidth);
        if (!m_overflow)
            m_firstVisible = 0;
    }
    PositionControls();
}

void KtBar_Tool::ToolResize(int imageSize, bool /*persist*/)
{
    // The scroll position goes back to the start, as a different number of buttons may fit
    // afterwards.
    m_firstVisible = 0;
    // A size of 0 means keep the present one; the bar is still laid out again.
    if (imageSize != 0 && imageSize != m_imageSize) {
        m_imageSize = imageSize;
        m_buttonWidth = imageSize + KtToolButtonBorderX();
        m_buttonHeight = imageSize + KtToolButtonBorderY();
        if (m_variable)
            for (KtToolSet& s : m_toolbar.sets)
                for (KtTool& t : s.tools)
                    LoadImage(t);
    }
    WriteSize();
    // The dock takes up the new button size first, and the controls are then placed in the room
    // that results.
    RecalcDockLayout();
    PositionControls();
    CAD_AppRestoreFocus();
}

// ---- Commands --------------------------------------------------------------------

bool KtBar_Tool::OnCommand(uint32_t wParam, intptr_t lParam)
{
    // The command id is in the low 16 bits; other bits are ignored here but go on to the base
    // class unchanged.
    const int id = static_cast<int>(wParam & 0xFFFF);
    int size = 0;
    // The button-size commands 45 to 50 in order.
    static constexpr int kSizes[kCmdBarSizeLast - kCmdBarSizeFirst + 1] = { 16, 24, 24, 32, 48, 48 };
    // The offset from the first size command picks the size, so the table must have one entry per
    // command. Ids other than these and the edit command go to the base class.
    if (id >= kCmdBarSizeFirst && id <= kCmdBarSizeLast)
        size = kSizes[id - kCmdBarSizeFirst];
    else if (id != kCmdBarEdit)
        return KtBar::OnCommand(wParam, lParam);
    // In help mode the command is explained and not run, and it still counts as handled.
    if (CAD_HelpModeCursor()) {
        CAD_HelpShow(id, 1, 1);
        return true;
    }
    if (id == kCmdBarEdit) {
        char name[64] = {};
        if (KtApp* app = KtGetApp())
            app->GetCommandString(id, 1, name, sizeof name, nullptr, 5);
        const std::string reason = KtCoreText(kKt2IdsNotBuiltYet);
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), name, reason.c_str());
        return true;
    }
    // Choosing the size already in use changes nothing but is reported as handled.
    if (size != m_imageSize)
        ToolResize(size, true);
    return true;
}
