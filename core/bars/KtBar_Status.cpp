/*
 * Puts cursor coordinates, earlier messages and a macro icon on the status bar, and carries out
 * the bar's own commands and its properties sheet. A mouse move passes from the installed readout
 * through the view mapping to CAD_StatusShowCoordinates, which finds the mode and frame of the
 * drawing, has the two texts formatted and hands them to the bar. Layout, mode choice and
 * formatting take their input as plain arguments, while the bar reaches its window through m_panes
 * and does without it while that is null. Settings in KtIni link the parts: the sheet writes them,
 * and the layout, the modes and the display read them again at each use.
 */
#include "core/bars/KtBar_Status.h"

#include <algorithm>
#include <cmath>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/KtBars.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/CAD_SnapToGrid.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/views/CAD_StatusReadout.h"
#include "core/views/KtViewEvents.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The history's text is cut here, as an edit control holds it.
constexpr size_t kHistoryTextLimit = 32767;
// The sample text is at most this many characters.
constexpr size_t kSampleChars = 32;
// Page XY's values are page lengths.
constexpr uint32_t kTypePageLength = 0x20020103;
// The drawing's snap word: bit 0 snaps to the grid.
constexpr int32_t kSnapModeGridBit = 0x1;
// The macro stop of the tray's icon: every running macro.
constexpr uint32_t kAbortAllMacros = 4096;
// The status bar's own commands.
constexpr int kCmdStatusStopMacros = kCmdCommand510;
// The sheet's OK adds the mode number to these bases: mode 5 goes out as command 625 for the
// absolute choice and 1025 for the relative one.
constexpr int kFirstAbsoluteModeCmd = 620;
constexpr int kFirstRelativeModeCmd = 1020;
// The snap table's rows that title the coordinate panes.
constexpr int kSnapRowAbsolute = 11;
constexpr int kSnapRowRelative = 12;

// While this is null, RunProperties takes the bar out of simple mode and opens nothing.
KtStatusSheetRunner g_sheetRunner = nullptr;

// Without an application command object the program counts as two-dimensional.
bool ThreeD()
{
    const KtAppCommands* commands = KtGetAppCommands();
    return commands && commands->Is3D();
}

// An out-of-range mode becomes the fallback, not the nearest valid mode: -1 with fallback
// kInputPolar gives kInputPolar, and so does kInputSystemCount itself.
int ClampMode(int mode, int fallback)
{
    return mode >= 0 && mode < kInputSystemCount ? mode : fallback;
}

// A stored size outside 2 to 128 counts as 16, so 0 and 200 both start a ring of 16 texts. This
// guards the constructor; the sheet checks against the setting's own minimum and maximum instead.
int HistorySizeSetting()
{
    const int32_t size = KtIni::GetIndex(kMessageStack);
    return size >= 2 && size <= 128 ? size : 16;
}

// Without a drawing the frame is the world frame: an identity UCS, with the grid origin and angle
// left as the struct starts them. The casts are there to reach the accessors through a const
// drawing.
KtInputXYZFrame FrameOf(const KtDwg* drawing)
{
    KtInputXYZFrame frame;
    frame.ucs.setToIdentity();
    if (!drawing)
        return frame;
    frame.ucs = const_cast<KtDwg*>(drawing)->UCS();
    const KtVar& var = const_cast<KtDwg*>(drawing)->Variables();
    frame.gridOrigin = KtGePoint2d(var.GridOrigin.x, var.GridOrigin.y);
    frame.gridAngle = double(var.GridAngle);
    return frame;
}

std::string RowName(int table, int row, const KtDwg* drawing)
{
    KtTables* tables = KtTables::Active();
    KtTbl* tbl = tables ? tables->GetTablePtr(table, const_cast<KtDwg*>(drawing)) : nullptr;
    // A drawing without a table of its own falls back to the one found with no drawing. A row
    // outside the table gives an empty name, which TipAt then shows as it is.
    if (!tbl && tables)
        tbl = tables->GetTablePtr(table, nullptr);
    if (!tbl || row < 0 || row >= tbl->GetCount())
        return {};
    return tbl->GetRowName(row);
}

} // namespace

// ---- Pane layout ---------------------------------------------------------

int KtStatusCoordinateWidth(const KtStatusLayoutInput& in)
{
    const int values = in.threeD ? 3 : 2;
    // With a client width of 1000 and a sample of 80, two values need 160, which is below the
    // fifth of 200 and is used. Three values would need 240, so the width stops at 200 and long
    // texts may not fit.
    return std::min(in.clientWidth / 5, in.sampleWidth * values);
}

// The edges are worked out from the right, so the message pane takes what is left. With width
// 1000, font height 16, gap 2, coordinate width 160 and no tray, the grip takes 20 and the edges
// are 656, 818 and 980: each coordinate pane is 160 wide after its gap.
std::vector<int> KtStatusPaneEdges(const KtStatusLayoutInput& in)
{
    const int w = in.clientWidth;
    const int cell = in.fontHeight + 4;
    const int grip = in.maximized ? 0 : cell;
    const int c = KtStatusCoordinateWidth(in);
    const int s = in.gap;
    // Other bits are dropped before the count, so they can neither open a tray nor widen it.
    const uint32_t tray = in.trayBits & (kStatusTrayMacro | kStatusTrayBlank);
    if (!tray) {
        const int r = w - grip;
        return {r - 2 * s - 2 * c, r - c - s, r};
    }
    const int cells = cell * ((tray & kStatusTrayMacro ? 1 : 0) + (tray & kStatusTrayBlank ? 1 : 0));
    const int r = w - grip - cells - s;
    // The tray pane lies between the third and fourth edges. With the numbers above and one icon
    // the edges are 634, 796, 958, 980 and 981; the last pane is one pixel wide and OnSize keeps
    // it empty and without borders.
    return {r - 2 * s - 2 * c, r - c - s, r, w - grip, w - grip + 1};
}

// With both bits set and a tray from 100 to 140, x = 105 falls in cell 0, one from the right, and
// gives kStatusTrayMacro; x = 125 falls in cell 1 and gives kStatusTrayBlank. The right edge is
// outside, which keeps the cell number below the number of cells.
uint32_t KtStatusTrayBitAt(uint32_t bits, int left, int right, int x)
{
    bits &= kStatusTrayMacro | kStatusTrayBlank;
    const int n = (bits & kStatusTrayMacro ? 1 : 0) + (bits & kStatusTrayBlank ? 1 : 0);
    if (n == 0 || right <= left || x < left || x >= right)
        return 0;
    const int cell = (x - left) * n / (right - left);
    // The rightmost cell is the lowest set bit.
    const int fromRight = n - 1 - cell;
    int seen = 0;
    // The walk ends at kStatusTrayMacro as the highest bit. A further tray bit would have to be
    // added here, to the mask and count above, and to KtStatusPaneEdges.
    for (uint32_t bit = 1; bit <= kStatusTrayMacro; bit <<= 1) {
        if (!(bits & bit))
            continue;
        if (seen == fromRight)
            return bit;
        ++seen;
    }
    return 0;
}

// ---- The mode in effect --------------------------------------------------

int KtStatusModeInEffect(int chosen, bool match, bool threeD, bool pageSwitch, int gridStyle)
{
    // The page switch wins over the grid style. With matching on and the switch off, grid style 2
    // gives mode 7, while a style outside 0 to 4 leaves the chosen mode in force.
    if (!match || threeD)
        return chosen;
    if (pageSwitch)
        return kInputPageXY;
    return gridStyle >= 0 && gridStyle <= 4 ? kInputGridXY + gridStyle : chosen;
}

namespace {

// The relative flag picks the stored choice and its fallback, nothing more. Once grid matching
// decides the mode, the absolute and relative results are therefore the same.
int ModeOf(const KtDwg* drawing, bool relative)
{
    if (!drawing)
        return relative ? kInputPolar : kInputXY;
    const KtVar& var = const_cast<KtDwg*>(drawing)->Variables();
    const int chosen = ClampMode(relative ? var.CoordinateSystemRelative : var.CoordinateSystem,
                                 relative ? kInputPolar : kInputXY);
    // The page switch is the drawing's page-units choice.
    return KtStatusModeInEffect(chosen, KtIni::GetBool(kMatchDialToGrid), ThreeD(), var.UnitPage != 0,
                                var.GridType);
}

} // namespace

int CAD_StatusAbsoluteMode(const KtDwg* drawing) { return ModeOf(drawing, false); }
int CAD_StatusRelativeMode(const KtDwg* drawing) { return ModeOf(drawing, true); }

// A chosen relative mode other than Polar has no effect here. Grid XY with Polar chosen gives
// Polar, but an isometric absolute mode with Polar chosen stays isometric.
int KtStatusRelativeSystem(int absoluteInEffect, int chosenRelative)
{
    const bool xyForm = absoluteInEffect == kInputXY || absoluteInEffect == kInputGridXY
        || absoluteInEffect == kInputXYZ || absoluteInEffect == kInputUserXYZ;
    return xyForm && chosenRelative == kInputPolar ? kInputPolar : absoluteInEffect;
}

// ---- Coordinate texts ----------------------------------------------------

std::string KtStatusFormatValues(int system, const KtGePoint3d& values, const KtDwgUnits* units)
{
    KtInputXYZFields fields;
    // A system without a field description gives an empty text, which empties the pane when shown.
    if (!CAD_InputXYZFieldsOf(system, &fields))
        return {};
    const double v[3] = {values.x, values.y, values.z};
    std::string text;
    for (int i = 0; i < fields.count; ++i) {
        // Each field picks its own number format: an angle is written as an angle even in a system
        // of lengths, and the page length applies to the other fields of Page XY alone.
        uint32_t type = kTypeLength;
        if (KtTypeKind(fields.types[i]) == KtKind_Angle)
            type = kTypeAngle;
        else if (system == kInputPageXY)
            type = kTypePageLength;
        // Zeroed for each value, so the text appended below is terminated even if nothing is
        // written to the buffer.
        char buffer[96] = {};
        CAD_FmtNumber(type, kFmtFixed, v[i], buffer, sizeof buffer, units);
        if (i)
            text += ", ";
        text += buffer;
    }
    return text;
}

KtStatusCoordinateTexts KtStatusCoordinates(const KtStatusCoordinateInput& in)
{
    KtStatusCoordinateTexts out;
    KtGePoint3d typed;
    // typed serves both conversions, so it is read only after the conversion just made has
    // succeeded.
    if (CAD_InputXYZFromWorld(in.frame, in.absoluteMode, &in.point, kInputAbsolute, 0, nullptr, &typed))
        out.absolute = KtStatusFormatValues(in.absoluteMode, typed, in.units);
    if (in.hasLast) {
        // Set before the conversion, so that a last point whose relative values cannot be worked
        // out empties the pane. Without a last point the flag stays false and the pane keeps the
        // text it has.
        out.hasRelative = true;
        if (CAD_InputXYZFromWorld(in.frame, in.relativeMode, &in.point, 0, 1, &in.last, &typed))
            out.relative = KtStatusFormatValues(in.relativeMode, typed, in.units);
    }
    return out;
}

// ---- The history ring ----------------------------------------------------

KtStatusHistory::KtStatusHistory(int size) : m_texts(size_t(std::max(size, 1))) {}

// m_next is the slot to write and m_start the oldest entry. Until the ring is full the count
// grows; after that the write replaces the oldest text, and m_start moves on with m_next.
void KtStatusHistory::Add(const std::string& text)
{
    if (text.empty())
        return;
    const int size = Size();
    // Adding size - 1 steps back one slot without going negative: in a ring of 3 with m_next at 0
    // the newest entry is in slot 2. Just that entry is compared, so A, B, A keeps all three.
    if (m_count > 0 && m_texts[size_t((m_next + size - 1) % size)] == text)
        return;
    m_texts[size_t(m_next)] = text;
    m_next = (m_next + 1) % size;
    if (m_count < size)
        ++m_count;
    else
        m_start = (m_start + 1) % size;
}

// Going from 16 slots with 10 entries to 4 slots keeps the newest 3 and leaves one slot free.
// Lowering to 1 empties the ring, and an unchanged size keeps everything.
void KtStatusHistory::Resize(int size)
{
    size = std::max(size, 1);
    // The entries are copied out in age order first, because the assign below wipes the slots.
    std::vector<std::string> kept = Entries();
    const size_t keep = size < Size() ? size_t(std::max(size - 1, 0)) : kept.size();
    if (kept.size() > keep)
        kept.erase(kept.begin(), kept.end() - std::ptrdiff_t(keep));
    m_texts.assign(size_t(size), std::string());
    m_count = int(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        m_texts[i] = kept[i];
    m_start = 0;
    // When the kept entries fill the ring this wraps to 0, the oldest entry's slot, which is the
    // one Add must replace next.
    m_next = m_count % size;
}

std::vector<std::string> KtStatusHistory::Entries() const
{
    std::vector<std::string> out;
    out.reserve(size_t(m_count));
    // Unrolls the ring from the oldest entry: with m_start at 2 and three entries in three slots,
    // the slots are read as 2, 0, 1.
    for (int i = 0; i < m_count; ++i)
        out.push_back(m_texts[size_t((m_start + i) % Size())]);
    return out;
}

std::string KtStatusHistory::Joined() const
{
    std::string text;
    for (const std::string& entry : Entries()) {
        if (entry.empty())
            continue;
        text += entry;
        text += "\n";
    }
    // The limit counts bytes, and the cut falls at the end, so the newest messages are the ones
    // lost. If the first dropped byte is a UTF-8 continuation byte, the cut moves back to the lead
    // byte of that character: a two-byte character at 32766 and 32767 is dropped whole.
    if (text.size() > kHistoryTextLimit) {
        size_t cut = kHistoryTextLimit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

// ---- The bar -------------------------------------------------------------

KtBar_Status::KtBar_Status() : KtBar("Status", kBarSlotStatus, nullptr), m_history(HistorySizeSetting())
{
    // Without an application object there are no resource strings to load; the bar keeps the name
    // given above and the sample takes its built-in form. The sample is never displayed: OnSize
    // measures it to size the coordinate panes.
    if (KtGetApp()) {
        SetName(KtApp::LoadStringA(kIdsStatus, nullptr).c_str());
        m_sample = KtApp::LoadStringA(kIdsText9616, nullptr);
    }
    if (m_sample.empty())
        m_sample = "#####.######";
    if (m_sample.size() > kSampleChars)
        m_sample.resize(kSampleChars);
    SetExtraCommand(kCmdBarProperties);
}

KtBar_Status::~KtBar_Status()
{
    // The slot is given up only while it still holds this bar, so a bar registered there later
    // stays.
    if (KtBars* bars = KtGetBars(); bars && bars->GetStatusBar() == this)
        bars->Unregister(kBarSlotStatus, this);
}

void KtBar_Status::SetPanes(KtStatusPanes* panes) { m_panes = panes; }

bool KtBar_Status::Attach(KtStatusPanes* panes)
{
    m_panes = panes;
    if (m_history.Size() < 1) {
        CAD_MsgOutOfMemory();
        return false;
    }
    // The bar counts as visible before it is registered. Its history exists since the constructor,
    // so messages noted before Attach are kept.
    SetVisibleFlag(true);
    if (KtBars* bars = KtGetBars())
        bars->Register(this, kBarSlotStatus);
    return true;
}

// Without a window the getters give zero or empty values and the setters do nothing, so callers
// need no check of their own.
int KtBar_Status::GetPartCount() const { return m_panes ? m_panes->GetPartCount() : 0; }
std::vector<int> KtBar_Status::GetParts() const { return m_panes ? m_panes->GetParts() : std::vector<int>{}; }
std::string KtBar_Status::GetText(int pane) const { return m_panes ? m_panes->GetText(pane) : std::string(); }
PfRect KtBar_Status::GetRect(int pane) const { return m_panes ? m_panes->GetRect(pane) : PfRect{}; }

void KtBar_Status::GetBorders(int borders[3]) const
{
    // Cleared first, so the caller has defined values without a window too.
    borders[0] = borders[1] = borders[2] = 0;
    if (m_panes)
        m_panes->GetBorders(borders);
}

void KtBar_Status::SetParts(const std::vector<int>& edges)
{
    if (m_panes)
        m_panes->SetParts(edges);
}

void KtBar_Status::SetSimple(bool simple)
{
    if (m_panes)
        m_panes->SetSimple(simple);
}

void KtBar_Status::SetText(int pane, int style, const std::string& text)
{
    if (m_panes)
        m_panes->SetText(pane, style, text);
}

// The visible flag changes even without a window, so the toggle in OnCommand works from it and not
// from the window's state.
bool KtBar_Status::ShowHide(bool show, uint32_t /*flags*/)
{
    SetVisibleFlag(show);
    if (m_panes)
        m_panes->ShowPanes(show);
    return true;
}

bool KtBar_Status::DestroyWindow()
{
    // The window is not owned, so it is let go and not deleted. The history stays with the bar.
    m_panes = nullptr;
    return true;
}

bool KtBar_Status::OnCommand(uint32_t wParam, intptr_t lParam)
{
    // Just the low word names the command; anything in the high word is ignored here but still
    // reaches KtBar::OnCommand below.
    const int id = static_cast<int>(wParam & 0xFFFFu);
    if (id == kCmdBarStatus) {
        ShowHide(!IsVisible(), 0);
        return true;
    }
    if (id == kCmdBarHide) {
        ShowHide(false, 0);
        return true;
    }
    if (id == kCmdBarProperties) {
        // In help mode the command shows its help topic in place of the sheet. Either way it
        // counts as handled.
        if (CAD_HelpModeCursor())
            CAD_HelpShow(id, 0, 1);
        else
            RunProperties();
        return true;
    }
    if (id == kCmdStatusStopMacros) {
        // The command is taken even without a macro host, so it does not go on to the base class.
        if (KtAppMacroHost* macros = KtGetAppMacroHost())
            macros->Abort(kAbortAllMacros);
        return true;
    }
    return KtBar::OnCommand(wParam, lParam);
}

// The macro bit is the one bit reported here, and it needs both a running macro and the setting.
// Nothing is stored, so a change of either shows in the layout only after OnSize or UpdateTray.
uint32_t KtBar_Status::TrayBits() const
{
    KtAppMacroHost* macros = KtGetAppMacroHost();
    const bool running = macros && macros->IsMacroRunning();
    return running && KtIni::GetBool(kMacroRunning) ? kStatusTrayMacro : 0;
}

uint32_t KtBar_Status::GetTrayItemFromPt(PfPoint point) const
{
    // Fewer than four panes means the layout without a tray. The bits are read afresh below, so
    // once the macro has ended the point hits nothing, even if the tray pane is still laid out.
    if (!m_panes || m_panes->GetPartCount() < 4)
        return 0;
    const PfRect tray = m_panes->GetRect(kStatusPaneTray);
    if (point.y < tray.y || point.y >= tray.y + tray.height)
        return 0;
    return KtStatusTrayBitAt(TrayBits(), tray.x, tray.x + tray.width, point.x);
}

void KtBar_Status::OnSize()
{
    if (!m_panes || m_panes->FrameMinimized() || m_panes->ClientWidth() <= 0)
        return;
    KtStatusLayoutInput in;
    in.clientWidth = m_panes->ClientWidth();
    in.fontHeight = m_panes->FontHeight();
    in.maximized = m_panes->FrameMaximized();
    in.sampleWidth = m_panes->TextWidth(m_sample);
    in.threeD = ThreeD();
    int borders[3] = {0, 0, 0};
    m_panes->GetBorders(borders);
    in.gap = borders[2];
    in.trayBits = TrayBits();
    const std::vector<int> edges = KtStatusPaneEdges(in);
    m_panes->SetParts(edges);
    // Five edges mean there is a tray. Its owner-drawn text carries the bits as a decimal number,
    // so the macro icon alone is sent as "2".
    if (edges.size() == 5) {
        m_panes->SetText(4, kStatusTextNoBorders, std::string());
        m_panes->SetText(kStatusPaneTray, kStatusTextOwnerDraw, std::to_string(in.trayBits));
    }
    if (KtCmd* active = KtGetCmdHost().ActiveCommand())
        active->ShowMsg();
}

// The number of panes depends on the tray bits, so a repaint alone could not add or remove the
// tray. While the frame is minimized the layout is skipped and the repaint still asked for.
void KtBar_Status::UpdateTray()
{
    OnSize();
    if (m_panes)
        m_panes->Repaint();
}

void KtBar_Status::NoteMessage(const std::string& text) { m_history.Add(text); }

// A pane whose bit is off is left as it is, not emptied: with a setting of 1 the relative text
// stays until CAD_StatusClearPanes. The relative pane also stays untouched when there was no last
// point.
void KtBar_Status::ShowCoordinateTexts(const KtStatusCoordinateTexts& texts)
{
    const int dial = KtIni::GetIndex(kDial);
    SetSimple(false);
    if (dial & kDialAbsolute)
        SetText(kStatusPaneAbsolute, 0, texts.absolute);
    if ((dial & kDialRelative) && texts.hasRelative)
        SetText(kStatusPaneRelative, 0, texts.relative);
}

std::string KtBar_Status::TipAt(PfPoint point) const
{
    if (!m_panes)
        return {};
    if (GetTrayItemFromPt(point) == kStatusTrayMacro) {
        char tip[256] = {};
        if (KtAppCommands* commands = KtGetAppCommands())
            commands->GetCommandString(kCmdStatusStopMacros, 3, tip, sizeof tip, nullptr, 5);
        return tip;
    }
    for (int pane : {kStatusPaneAbsolute, kStatusPaneRelative}) {
        const PfRect r = m_panes->GetRect(pane);
        // Just x is compared for the coordinate panes; the tray test above checks the height as
        // well.
        if (point.x < r.x || point.x >= r.x + r.width)
            continue;
        const bool relative = pane == kStatusPaneRelative;
        const std::string title = RowName(kTblIdSnap, relative ? kSnapRowRelative : kSnapRowAbsolute, nullptr);
        // The mode belongs to a drawing, so without one the tip is the bare title; otherwise it
        // reads as the title with the mode's name in brackets.
        const KtDwg* drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
        if (!drawing)
            return title;
        const int mode = relative ? CAD_StatusRelativeMode(drawing) : CAD_StatusAbsoluteMode(drawing);
        return title + " (" + RowName(kTblIdCoordinateSystem, mode, drawing) + ")";
    }
    return {};
}

bool KtBar_Status::SheetStartsOnCoordinates() const
{
    if (!m_panes || m_panes->GetPartCount() < 1)
        return false;
    const std::vector<int> edges = m_panes->GetParts();
    // With the message pane ending at 656, a menu point at 658 still opens the message page and
    // 659 opens the coordinates page. The answer depends on SetMenuPoint having been called before
    // the sheet is run.
    return !edges.empty() && m_menuPoint.x > edges[0] + 2;
}

void KtBar_Status::RunProperties()
{
    SetSimple(false);
    if (g_sheetRunner)
        g_sheetRunner(*this, SheetStartsOnCoordinates());
}

KtBar_Status* KtGetStatusBar()
{
    KtBars* bars = KtGetBars();
    // The cast gives null when the slot holds another kind of bar, so callers have one null test
    // to make.
    return bars ? dynamic_cast<KtBar_Status*>(bars->GetStatusBar()) : nullptr;
}

// ---- Showing coordinates -------------------------------------------------

void CAD_StatusClearPanes()
{
    KtBar_Status* bar = KtGetStatusBar();
    if (!bar)
        return;
    bar->SetText(kStatusPaneAbsolute, 0, std::string());
    bar->SetText(kStatusPaneRelative, 0, std::string());
    // The tray text is written only where the tray pane has been laid out, since a macro may have
    // started after the last layout.
    if (const uint32_t tray = bar->TrayBits(); tray && bar->GetPartCount() >= 4)
        bar->SetText(kStatusPaneTray, kStatusTextOwnerDraw, std::to_string(tray));
}

void CAD_StatusShowCoordinates(KtView* view, const KtGePoint3d& world)
{
    // Cleared before the early returns, so a move also counts as dealt with when the readout is
    // off or the point is not finite.
    CAD_StatusSetCoordsPending(false);
    if (KtIni::GetIndex(kDial) == 0)
        return;
    KtBar_Status* bar = KtGetStatusBar();
    if (!bar || !std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z))
        return;
    KtCmdHost& host = KtGetCmdHost();
    // The view's own drawing comes first, and the active drawing stands in when there is no view
    // or it has none. With neither, the modes are XY and Polar in the world frame.
    const KtDwg* drawing = view ? host.DrawingOf(view) : nullptr;
    if (!drawing)
        drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
    KtStatusCoordinateInput in;
    in.frame = FrameOf(drawing);
    in.absoluteMode = CAD_StatusAbsoluteMode(drawing);
    // Takes the stored choice, not CAD_StatusRelativeMode: under grid matching that would give the
    // grid's or page's mode, and KtStatusRelativeSystem would no longer see that Polar was chosen.
    const int chosenRelative =
        drawing ? ClampMode(const_cast<KtDwg*>(drawing)->Variables().CoordinateSystemRelative, kInputPolar) : kInputPolar;
    in.relativeMode = KtStatusRelativeSystem(in.absoluteMode, chosenRelative);
    in.point = world;
    // The units are the current drawing's (the view's, as the view is active).
    if (KtCmd* active = host.ActiveCommand())
        in.hasLast = active->GetLastXYZ(1, &in.last) != 0;
    bar->ShowCoordinateTexts(KtStatusCoordinates(in));
}

namespace {

// The readout of the drawing panes' mouse moves.
void ShowCursorPosition(KtView* view, int x, int y)
{
    if (!view)
        return;
    CPoint device(x, y);
    KtGePoint3d world;
    const KtDwg* drawing = KtGetCmdHost().DrawingOf(view);
    // The plain mapping comes first in both branches, and grid snap then adjusts its result. Where
    // the mapping fails nothing is shown, and the pending flag keeps its value because
    // CAD_StatusShowCoordinates is not reached.
    if (drawing && (const_cast<KtDwg*>(drawing)->Variables().SnapMode & kSnapModeGridBit)) {
        if (!KtSnapPlainMapping(view, device, world))
            return;
        CAD_SnapToGrid(view, device, world);
    } else if (!KtSnapPlainMapping(view, device, world)) {
        return;
    }
    CAD_StatusShowCoordinates(view, world);
}

} // namespace

// The flag itself is held by the view events; these two functions read and write that one value,
// so the bar has no copy to keep in step.
bool CAD_StatusCoordsPending() { return KtViewReadoutPending(); }
void CAD_StatusSetCoordsPending(bool pending) { KtViewReadoutPending() = pending; }

// ---- The properties sheet's rules ------------------------------------------

std::vector<int> KtStatusModeButtons(bool threeD)
{
    // The entries are mode numbers in button order, so a button's position is not its mode: the
    // first three-dimensional button stands for mode 11.
    if (threeD)
        return {kInputXYZ, kInputCylindrical, kInputSpherical, kInputUserXYZ, kInputUserCylindrical,
                kInputUserSpherical};
    return {kInputXY, kInputPolar, kInputGridXY, kInputGridPolar, kInputIsoTop, kInputIsoLeft, kInputIsoRight,
            kInputPageXY};
}

KtStatusSheetState KtStatusSheetOpen(const KtBar_Status& bar, const KtDwg* drawing)
{
    KtStatusSheetState state;
    state.history = bar.History().Joined();
    state.commandLevel = KtIni::GetBool(kDisplayMessageLevel);
    state.commandName = KtIni::GetBool(kDisplayMessageTool);
    // This is the stored setting, which can differ from the size of the ring when it lies outside
    // the range HistorySizeSetting accepts.
    state.historySize = KtIni::GetIndex(kMessageStack);
    const int dial = KtIni::GetIndex(kDial);
    state.showAbsolute = (dial & kDialAbsolute) != 0;
    state.showRelative = (dial & kDialRelative) != 0;
    state.matchGrid = KtIni::GetBool(kMatchDialToGrid);
    state.rubberbandLength = KtIni::GetBool(kShowRubberbandLength);
    state.hasDrawing = drawing != nullptr;
    if (drawing) {
        const KtVar& var = const_cast<KtDwg*>(drawing)->Variables();
        // The sheet gets the drawing's stored choices, not the modes in effect. Otherwise OK under
        // grid matching would send the matched mode back and overwrite what the user had chosen.
        state.absoluteMode = ClampMode(var.CoordinateSystem, kInputXY);
        state.relativeMode = ClampMode(var.CoordinateSystemRelative, kInputPolar);
    }
    return state;
}

bool KtStatusSheetApply(KtBar_Status& bar, const KtStatusSheetState& state)
{
    KtMetaReg row;
    // Tested ahead of the first write, so a refused size leaves every setting and the ring as they
    // were. When the setting's range cannot be read, the size is taken unchecked.
    if (KtIni::GetMetaByIndex(kMessageStack, &row) && (state.historySize < row.minimum || state.historySize > row.maximum))
        return false;
    KtIni::SetIndex(kMessageStack, state.historySize, true);
    bar.History().Resize(state.historySize);
    KtIni::SetBool(kDisplayMessageTool, state.commandName, true);
    KtIni::SetBool(kDisplayMessageLevel, state.commandLevel, true);
    KtIni::SetBool(kMatchDialToGrid, state.matchGrid, true);
    KtIni::SetBool(kShowRubberbandLength, state.rubberbandLength, true);
    // Without a drawing the choice of visible panes is not stored either, and no mode commands go
    // out.
    if (!state.hasDrawing)
        return true;
    // Both boxes ticked store 3, the relative one alone 2, and neither 0, at which
    // CAD_StatusShowCoordinates formats nothing.
    const int dial = (state.showAbsolute ? kDialAbsolute : 0) | (state.showRelative ? kDialRelative : 0);
    KtIni::SetIndex(kDial, dial, true);
    if (KtApp* app = KtGetApp()) {
        app->CommandSend(kFirstAbsoluteModeCmd + ClampMode(state.absoluteMode, kInputXY), 5, 0, 0);
        app->CommandSend(kFirstRelativeModeCmd + ClampMode(state.relativeMode, kInputPolar), 5, 0, 0);
    }
    // The old texts may be in the former mode or belong to a pane now switched off, and
    // ShowCoordinateTexts would not empty the latter.
    CAD_StatusClearPanes();
    return true;
}

// Returns the runner it replaces, so the caller can put that one back later.
KtStatusSheetRunner KtSetStatusSheetRunner(KtStatusSheetRunner runner)
{
    KtStatusSheetRunner before = g_sheetRunner;
    g_sheetRunner = runner;
    return before;
}

// ---- The readout the drawing panes call ------------------------------------

namespace {

class KtStatusBarReadout : public KtStatusReadout {
public:
    void ShowCursorXYZ(KtView* view, int x, int y) override { ShowCursorPosition(view, x, y); }
    void ShowCoordinates(KtView* view, const KtGePoint3d& world) override { CAD_StatusShowCoordinates(view, world); }
};

// Has static storage, so the pointer handed over by KtStatusInstallReadout stays valid while the
// program runs.
KtStatusBarReadout g_readout;

} // namespace

void KtStatusInstallReadout() { KtSetStatusReadout(&g_readout); }

void KtStatusRemoveReadout()
{
    // Setting null returns the readout that was installed. If that was not this bar's, it is put
    // back, so removing this one leaves another's in place.
    if (KtStatusReadout* held = KtSetStatusReadout(nullptr); held != &g_readout)
        KtSetStatusReadout(held);
}
