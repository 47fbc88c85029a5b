// The bar base: construction, the settings it keeps, its place, its frame,
// the sizing drag, its context menu and the bar commands.
#include "core/bars/KtBar.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/app/CAD_AppFocus.h"
#include "core/app/CAD_AppMonitor.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/settings/CAD_Reg.h"
#include "core/util/CAD_Fmt.h"
#include "core/views/KtMenu.h"
#include "core/views/KtODMenuItemArray.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr size_t kBarTextChars = 31;
constexpr const char* kBarsKey = "Bars";
// The "All-In-One" text an unnamed bar 13 takes.
constexpr unsigned kMsgAllInOne = 9399;
constexpr int kBarIndexAllInOne = 13;
// The edge codes of the settings.
constexpr int kEdgeLeft = 1;
constexpr int kEdgeRight = 2;
constexpr int kEdgeTop = 4;
constexpr int kEdgeBottom = 8;
// "Edge" and "MRUWidth" never written by a bar.
constexpr int kNoValue = -32767;
// The sizing strip the hit test answers for, a little wider than it is drawn.
constexpr int kHitStrip = 8;
// Commands with any of these bits go through the toolkit's routing.
constexpr uint32_t kToolkitCommandBits = 0xF000;
// Context-help mode shows help for these ids and above.
constexpr int kFirstHelpedCommand = 32;

// While this is null MakeWindow answers null, and Create then gives its slot back and answers 0.
KtBarWindowMaker g_maker = nullptr;

// At most 31 characters of valid UTF-8.
std::string BarText(const char* text)
{
    if (!text)
        return {};
    const std::string valid = PfTextCodec::MakeValidUtf8(text);
    return valid.substr(0, PfTextCodec::CharsToBytes(valid, kBarTextChars));
}

// Two whole numbers separated by blanks, nothing else.
bool ParsePair(const std::string& text, int& a, int& b)
{
    // Only blanks may stand around the numbers: "12 -4 " gives 12 and -4, while "12,4", "12" and
    // "1 2 3" are refused. from_chars also reports a number too large for an int, so that is
    // refused as well. a and b are written only after the whole text has passed, so a caller's
    // values survive bad text.
    const char* p = text.data();
    const char* end = p + text.size();
    auto skip = [&] {
        while (p < end && *p == ' ')
            ++p;
    };
    skip();
    int first = 0, second = 0;
    auto r = std::from_chars(p, end, first);
    if (r.ec != std::errc() || r.ptr == p)
        return false;
    p = r.ptr;
    if (p == end || *p != ' ')
        return false;
    skip();
    r = std::from_chars(p, end, second);
    if (r.ec != std::errc() || r.ptr == p)
        return false;
    p = r.ptr;
    skip();
    if (p != end)
        return false;
    a = first;
    b = second;
    return true;
}

bool ParseInt(const std::string& text, int& value)
{
    // The same rules as for a pair: blanks around one number are allowed, and value is left alone
    // when anything else is there or the number does not fit.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p == ' ')
        ++p;
    int v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || r.ptr == p)
        return false;
    p = r.ptr;
    while (p < end && *p == ' ')
        ++p;
    if (p != end)
        return false;
    value = v;
    return true;
}

std::string IntText(int value)
{
    // The longest int, -2147483648, has 11 characters, so to_chars cannot run out of room here. It
    // writes no terminator, which is why the string is built from the end pointer.
    char buffer[16];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string PairText(int a, int b)
{
    return IntText(a) + " " + IntText(b);
}

KtCmd* ActiveCommand()
{
    return KtViewsActiveCommand();
}

void RestoreFocus()
{
    CAD_AppRestoreFocus();
}

KtBars* Bars()
{
    return KtGetBars();
}

int EdgeOfDockId(int dockId)
{
    // Turns a dock bar's id into the code stored under "Edge"; ReadPosition does the reverse. An
    // id that is none of the named ones, such as 0, gives the bottom code 8.
    switch (dockId) {
    case kBarDockTop: return kEdgeTop;
    case kBarDockLeft: return kEdgeLeft;
    case kBarDockRight: return kEdgeRight;
    default: return kEdgeBottom;
    }
}

} // namespace

KtBarWindowMaker KtSetBarWindowMaker(KtBarWindowMaker maker)
{
    const KtBarWindowMaker before = g_maker;
    g_maker = maker;
    return before;
}

KtBarWindowMaker KtGetBarWindowMaker()
{
    return g_maker;
}

KtBarFrameLook KtBarFrameLookNow()
{
    // A snapshot of the metrics. NcInsets, NcStrokes and GripperRect take it as an argument, and
    // they agree on where the frame and the gripper lie only when they are given the same look.
    const KtBarMetrics& metrics = KtAppBarMetrics();
    KtBarFrameLook look;
    look.flatControls = metrics.flatControls;
    look.flatMenus = metrics.flatMenu;
    look.gripper = metrics.flatBorder;
    return look;
}

// ---- Construction ------------------------------------------------------------

KtBar::KtBar(const char* section, int barIndex, const char* defaultName)
    : m_section(BarText(section)), m_barIndex(barIndex)
{
    // With the flat controls the bar draws its whole frame itself: the
    // toolkit's two-pixel borders are not added (the window has none).
    if (defaultName)
        m_name = BarText(defaultName);
    // Only an empty name is replaced, and only when there is an application to load the text from.
    // Otherwise the name stays empty and GetName falls back on the section.
    if (barIndex == kBarIndexAllInOne && m_name.empty()) {
        if (KtGetApp())
            m_name = BarText(KtApp::LoadStringA(kMsgAllInOne, nullptr).c_str());
    }
    if (barIndex == kBarIndexFree) {
        m_floating = { 100, 200 };
    } else {
        // 100 + 10 x index, in 64 bits for any index a caller gives.
        const long long at = 100LL + 10LL * barIndex;
        // Index 3 gives 130, 130, so bars that have no stored position start ten apart and do not
        // cover each other.
        const int v = static_cast<int>(std::clamp<long long>(at, INT32_MIN, INT32_MAX));
        m_floating = { v, v };
    }
    m_context.lastDockId = m_dockBarId;
    m_context.lastFloatPoint = m_floating;
    m_menuItems = std::make_unique<KtODMenuItemArray>();
}

KtBar::~KtBar()
{
    // A window left behind would call into the deleted bar when its parent
    // destroys it later: it goes with the bar.
    if (m_window) {
        // The member is cleared before the window is destroyed, so a call that reaches the bar
        // meanwhile finds no window and does not use one that is half gone.
        KtBarWindow* window = m_window;
        m_window = nullptr;
        window->DestroyBarWindow();
    }
    // A bar its window's parent deletes leaves the collection itself, so
    // the collection never deletes it a second time.
    if (KtBars* bars = Bars()) {
        // The status bar has index 0 and is kept apart from the numbered bars. Comparing with this
        // keeps a bar that is no longer in its slot from removing another bar registered under the
        // same index.
        if (m_barIndex == 0 ? bars->GetStatusBar() == this : bars->GetBar(m_barIndex) == this)
            bars->Unregister(m_barIndex, this);
    }
}

bool KtBar::SetDefaults(PfPoint& floating, uint32_t mruWidth, int dockBarId, bool visible)
{
    // Only the members change here. Create later lets the stored settings override them and copies
    // the dock id and the floating point into m_context, so defaults have to be given before
    // Create.
    m_floating = floating;
    m_mruWidth = mruWidth;
    m_dockBarId = dockBarId;
    m_visible = visible;
    return true;
}

bool KtBar::SetDefaults(PfPoint& floating, PfPoint& dockPoint, uint32_t mruWidth, int dockBarId, bool visible)
{
    m_dockPoint = dockPoint;
    return SetDefaults(floating, mruWidth, dockBarId, visible);
}

// ---- Settings ----------------------------------------------------------------

bool KtBar::ReadValue(const char* name, const char* deflt, std::string& text) const
{
    char buffer[256] = {};
    if (!CAD_RegReadValue(deflt, buffer, sizeof buffer, static_cast<uint32_t>(KtDataKind::Text), 3, kBarsKey,
            m_section.c_str(), name))
        return false;
    text = buffer;
    return true;
}

void KtBar::WriteValue(const char* name, const std::string& text) const
{
    CAD_RegWriteValue(static_cast<uint32_t>(KtDataKind::Text), 4, kBarsKey, m_section.c_str(), name, text.c_str());
}

bool KtBar::ReadDisplay()
{
    std::string text;
    int value = 0;
    // A missing or malformed value keeps the visibility the bar already has. Any number but 1
    // hides it, so "2" counts as hidden.
    if (ReadValue("Display", nullptr, text) && ParseInt(text, value))
        m_visible = value == 1;
    return m_visible;
}

void KtBar::ReadName()
{
    std::string text;
    // A stored name that is empty clears m_name, and GetName then answers the section.
    if (ReadValue("Name", nullptr, text))
        m_name = BarText(text.c_str());
}

bool KtBar::ReadPosition()
{
    std::string text;
    int a = 0, b = 0;
    if (ReadValue("Position", nullptr, text) && ParsePair(text, a, b))
        m_floating = { a, b };
    int value = 0;
    if (ReadValue("MRUWidth", nullptr, text) && ParseInt(text, value)) {
        // A negative stored width becomes a very large unsigned number, which the limit to the
        // work area below cuts down: "-1" ends as 1920 on an area 1920 wide.
        m_mruWidth = static_cast<uint32_t>(value);
        m_mruWidthStored = true;
    }

    const KtRect area = CAD_GetMonitorWorkArea({ m_floating.x, m_floating.y });
    // Taken in 64 bits, because the difference of two ints may not fit into an int.
    const long long areaWidth = static_cast<long long>(area.right) - area.left;
    // Without a monitor (no display) there is no work area to fit into: the
    // stored place stays, and the width never becomes 0.
    const bool hasArea = area.right > area.left && area.bottom > area.top;
    // The width is settled before the place, since pulling the bar back from the right edge
    // subtracts it.
    if (m_mruWidth == 0)
        m_mruWidth = 1;
    else if (hasArea && m_mruWidth > static_cast<unsigned long long>(areaWidth))
        m_mruWidth = static_cast<uint32_t>(areaWidth);
    // The floating frame is pulled back onto the monitor.
    if (hasArea) {
        // Only the top left corner is tested, so a bar may still reach beyond the right or bottom
        // edge. With the area's right edge at 1920 and a width of 300, a stored x of 2500 becomes
        // 1610. The test against the left edge follows because a wide bar could otherwise land to
        // the left of the area.
        if (m_floating.x >= area.right)
            m_floating.x = area.right - static_cast<int>(m_mruWidth) - 10;
        if (m_floating.x < area.left)
            m_floating.x = area.left;
        if (m_floating.y >= area.bottom)
            m_floating.y = area.bottom - 40;
        if (m_floating.y < area.top)
            m_floating.y = area.top;
    }

    // The size of the code names the edge and a minus sign means floating: "-2" gives the right
    // dock bar's id negated, so the bar floats but remembers the right edge. A code that names no
    // edge keeps the bar's own default edge.
    if (ReadValue("Edge", nullptr, text) && ParseInt(text, value) && value != kNoValue) {
        // Compared without taking the absolute value: the integer minimum
        // has none.
        if (value == kEdgeLeft || value == -kEdgeLeft)
            m_dockBarId = kBarDockLeft;
        else if (value == kEdgeRight || value == -kEdgeRight)
            m_dockBarId = kBarDockRight;
        else if (value == kEdgeTop || value == -kEdgeTop)
            m_dockBarId = kBarDockTop;
        else if (value == kEdgeBottom || value == -kEdgeBottom)
            m_dockBarId = kBarDockBottom;
        // The test for a positive id keeps a default that is already negative from being turned
        // back into a docked one.
        if (value < 0 && m_dockBarId > 0)
            m_dockBarId = -m_dockBarId;
    }
    if (ReadValue("DockPosition", nullptr, text) && ParsePair(text, a, b))
        m_dockPoint = { a, b };
    if (ReadValue("DockSize", nullptr, text) && ParsePair(text, a, b))
        m_dockSize = { a, b };
    return true;
}

bool KtBar::WriteDisplay()
{
    WriteValue("Display", IntText(m_visible ? 1 : 0));
    return m_visible;
}

void KtBar::WriteName()
{
    WriteValue("Name", m_name);
}

void KtBar::WritePosition(bool /*final*/)
{
    // This comes before the first read of m_context, so a record that the window brings up to date
    // here is the one that gets written.
    if (m_window)
        m_window->UpdateRecord();
    // The edge comes from the last dock bar even while the bar floats, and only the sign tells the
    // two apart: a floating bar last docked at the top is stored as -4.
    int edge = EdgeOfDockId(m_context.lastDockId);
    if (IsFloatingNow())
        edge = -edge;
    // InitLayout moved m_dockPoint to screen coordinates, while the settings hold the dock bar's
    // own. Taking the point from the context again keeps the dock bar's origin out of the stored
    // value.
    m_dockPoint = { m_context.lastDockRect.x, m_context.lastDockRect.y };
    m_dockSize = { m_context.lastDockRect.width, m_context.lastDockRect.height };
    m_floating = m_context.lastFloatPoint;
    WriteValue("Edge", IntText(edge));
    WriteValue("DockPosition", PairText(m_dockPoint.x, m_dockPoint.y));
    WriteValue("DockSize", PairText(m_dockSize.cx, m_dockSize.cy));
    WriteValue("Position", PairText(m_floating.x, m_floating.y));
    WriteValue("MRUWidth", IntText(static_cast<int>(m_mruWidth)));
    WriteValue("Display", IntText(m_visible ? 1 : 0));
}

// ---- Names -------------------------------------------------------------------

void KtBar::GetName(char* buffer, unsigned length) const
{
    if (!buffer || length == 0)
        return;
    // length includes the terminator: with 8, at most 7 bytes of the name are copied. The name is
    // held in a local because cut is only a view and must not outlive the string it looks into.
    const std::string name = GetName();
    const std::string_view cut = PfTextCodec::CutToBytes(name, length - 1);
    std::copy(cut.begin(), cut.end(), buffer);
    buffer[cut.size()] = '\0';
}

std::string KtBar::GetName() const
{
    return m_name.empty() ? m_section : m_name;
}

void KtBar::SetName(unsigned stringId)
{
    KtApp* app = KtGetApp();
    if (!app)
        return;
    // 31 characters of at most 4 UTF-8 bytes take 124 bytes, so the longest name a bar keeps fits
    // with its terminator. If the text cannot be loaded, the old name stays.
    char buffer[32 * 4] = {};
    if (app->LoadStringA(stringId, buffer, sizeof buffer, nullptr))
        SetName(buffer);
}

void KtBar::SetName(const char* text)
{
    // Null or empty text clears the name. The window is given GetName() and not text, so it then
    // shows the section and is never left without a title for that reason.
    m_name = BarText(text);
    if (m_window)
        m_window->SetText(GetName(), m_window->IsFloating());
}

// ---- Creation and the window -------------------------------------------------

KtBarWindow* KtBar::MakeWindow(wxWindow* parent, uint32_t style, int id)
{
    return g_maker ? g_maker(*this, parent, style, id) : nullptr;
}

wxWindow* KtBar::GetWindowHandle() const
{
    return m_window ? m_window->Handle() : nullptr;
}

int KtBar::Create(wxWindow* parent, uint32_t style, uint32_t dockStyle)
{
    // Remembered now, because m_barIndex is overwritten with the slot that was given before it is
    // known whether a window can be made.
    const bool askedFree = m_barIndex == kBarIndexFree;
    // The settings are read first because the window depends on them: visibility goes into its
    // style, the name into its title, and the dock id and floating point into m_context. Create
    // answers 1, or 0 on failure; the bar is not deleted then and still belongs to the caller.
    ReadDisplay();
    ReadPosition();
    ReadName();
    KtBars* bars = Bars();
    const int index = bars ? bars->Register(this, m_barIndex) : kBarIndexFree;
    // Without a slot the bar has no window id, no bar-list entry and nothing
    // that would find it again: creation fails.
    if (index == kBarIndexFree) {
        m_barIndex = kBarIndexFree;
        return 0;
    }
    // Set before MakeWindow, which passes this bar to the maker.
    m_barIndex = index;
    const uint32_t windowStyle = kBarWindowStyle | (m_visible ? kBarWindowVisible : 0);
    m_window = MakeWindow(parent, windowStyle, kBarWindowIdBase + index);
    if (!m_window) {
        if (bars)
            bars->Unregister(index, this);
        // A bar that asked for any slot goes back to asking for any. One with a fixed index keeps
        // it and can try again under the same number.
        if (askedFree)
            m_barIndex = kBarIndexFree;
        return 0;
    }
    // The caller's style is added to what the bar has, except for the tooltip and fly-by bits. The
    // alignment set here is provisional; PaneChanged replaces it once the bar lies somewhere.
    m_barStyle = m_barStyle | kCbrsBorderBottom | kCbrsAlignTop | (style & ~(kCbrsTooltips | kCbrsFlyBy));
    m_dockStyle = dockStyle & kCbrsAlignAny;
    // A negative m_dockBarId means floating at the moment, but the context wants the edge itself,
    // hence the absolute value.
    m_context.lastDockId = std::abs(m_dockBarId);
    m_context.lastFloatPoint = m_floating;
    m_window->SetText(GetName(), false);
    return 1;
}

void KtBar::InitLayout()
{
    // Done on the first layout only. Later the context follows the bar through PaneChanged, so the
    // stored place must not overwrite it, and the origin must not be added to m_dockPoint a second
    // time.
    if (!m_savedState) {
        // The context keeps the rectangle in its dock bar's coordinates; the
        // bar docks at it on the screen.
        m_context.lastDockRect = { m_dockPoint.x, m_dockPoint.y, m_dockSize.cx, m_dockSize.cy };
        PfPoint origin;
        if (m_window && m_window->DockBarOrigin(m_context.lastDockId, origin))
            m_dockPoint = { m_dockPoint.x + origin.x, m_dockPoint.y + origin.y };
    }
    if (m_window) {
        // Negative ids and 0 both float. A docked bar that is hidden gets no place here;
        // ShowHide(true) finds it without a dock bar and comes back to this method.
        if (m_dockBarId < 1) {
            m_barStyle = (m_barStyle & ~kCbrsAlignAny) | kCbrsAlignTop;
            m_window->FloatAt(m_floating);
        } else if (m_visible) {
            m_window->DockAt(m_dockBarId, { m_dockPoint.x, m_dockPoint.y, m_dockSize.cx, m_dockSize.cy });
        }
    }
    // From here on DestroyWindow writes the settings, because the context now holds a real place.
    m_layoutFlags |= kBarLaidOut;
    m_savedState = true;
}

bool KtBar::ShowHide(bool show, uint32_t flags)
{
    if (show) {
        // This has to precede InitLayout, which docks only a visible bar.
        m_visible = true;
        if (!m_window || !m_window->HasDockBar())
            InitLayout();
    } else {
        m_visible = false;
    }
    if (m_window)
        m_window->ShowBar(show, (flags & kBarShowDelayed) != 0);
    // Without kBarShowWrite the change lasts for the session only, unless a later write such as
    // WritePosition stores m_visible.
    if (flags & kBarShowWrite)
        WriteDisplay();
    return m_visible;
}

void KtBar::EnableClose(bool enable)
{
    if (m_window)
        m_window->SetCloseBox(enable);
    m_closeEnabled = enable;
}

void KtBar::Remove()
{
    // Hidden without kBarShowWrite, so taking the bar away does not by itself store it as hidden.
    if (m_window && m_window->IsShown())
        ShowHide(false, 0);
    if (KtBars* bars = Bars())
        bars->Unregister(m_barIndex, this);
    if (m_window) {
        KtBarWindow* window = m_window;
        m_window = nullptr;
        window->DestroyBarWindow();
    }
    // The bar must have been made with new, and no pointer to it may be used after this call.
    delete this;
}

bool KtBar::DestroyWindow()
{
    // Writing comes before the window goes, because WritePosition asks the window for its record
    // and for whether it floats. A bar that was never laid out writes nothing: its context has not
    // taken over the stored docked rectangle yet, and the settings would be overwritten with
    // whatever it holds.
    if (m_savedState) {
        WriteSize();
        WriteDisplay();
        WritePosition(false);
    }
    // False says only that there was no window to destroy; the settings above may still have been
    // written.
    if (!m_window)
        return false;
    KtBarWindow* window = m_window;
    m_window = nullptr;
    window->DestroyBarWindow();
    return true;
}

void KtBar::BringBarToTop()
{
    KtApp* app = KtGetApp();
    // A docked bar has no frame of its own to raise, so only a floating one goes on. The focus is
    // restored last, after the raise, so that the bar does not keep it.
    if (!app || !app->GetFrame() || !m_window || !m_window->IsFloating())
        return;
    if (KtAppRoadHost* host = app->RoadHost())
        host->HideTip();
    m_window->RaiseFloating();
    RestoreFocus();
}

// ---- Where the bar lies ------------------------------------------------------

int KtBar::GetDockLocation() const
{
    // These numbers are a set of their own: left 1, right 2, top 3, bottom 4, and 0 when the bar
    // is in no dock bar. They are neither the dock bar ids nor the edge codes of the settings,
    // where top is 4.
    switch (m_window ? m_window->DockBarId() : 0) {
    case kBarDockLeft: return 1;
    case kBarDockRight: return 2;
    case kBarDockTop: return 3;
    case kBarDockBottom: return 4;
    default: return 0;
    }
}

bool KtBar::IsDocked() const
{
    return m_window && m_window->HasDockBar() && !m_window->IsFloating();
}

bool KtBar::IsDockedVert() const
{
    const int location = GetDockLocation();
    return location == 1 || location == 2;
}

bool KtBar::IsDockedRight() const
{
    // This one asks the record kept by PaneChanged, while the tests for the other edges ask the
    // window which dock bar it is in.
    return IsDocked() && m_context.lastDockId == kBarDockRight;
}

bool KtBar::IsDockedTop() const
{
    return GetDockLocation() == 3;
}

bool KtBar::IsDockedBottom() const
{
    return GetDockLocation() == 4;
}

bool KtBar::IsDockedLeft() const
{
    return GetDockLocation() == 1;
}

bool KtBar::IsFloatingNow() const
{
    // Before the window has a dock bar it cannot tell, so the sign of the id from the defaults or
    // settings decides.
    if (m_window && m_window->HasDockBar())
        return m_window->IsFloating();
    return m_dockBarId <= 0;
}

void KtBar::PaneChanged(int dockId, const PfRect& rect)
{
    // A positive id means docked there. Otherwise the bar floats: lastDockId and lastDockRect are
    // kept, and m_dockBarId becomes the negated last edge, so WritePosition can still store where
    // the bar was docked. The alignment bits are replaced and not added, because NcInsets reads
    // them to place the frame's parts.
    if (dockId > 0) {
        m_context.lastDockId = dockId;
        m_context.lastDockRect = rect;
        m_dockBarId = dockId;
        const uint32_t align = dockId == kBarDockLeft ? kCbrsAlignLeft
            : dockId == kBarDockRight                 ? kCbrsAlignRight
            : dockId == kBarDockBottom                ? kCbrsAlignBottom
                                                      : kCbrsAlignTop;
        m_barStyle = (m_barStyle & ~(kCbrsAlignAny | kCbrsFloating)) | align;
    } else {
        m_context.lastFloatPoint = { rect.x, rect.y };
        m_dockBarId = -std::abs(m_context.lastDockId);
        m_barStyle = (m_barStyle & ~kCbrsAlignAny) | kCbrsAlignTop | kCbrsFloating;
    }
}

void KtBar::EnableSizers(bool side, bool bottom)
{
    m_sideSizer = side;
    m_bottomSizer = bottom;
}

void KtBar::SetBarStyle(uint32_t style)
{
    const uint32_t old = m_barStyle;
    // Stored before the notification, so that an override and the frame calculation already see
    // the new style.
    m_barStyle = style;
    OnBarStyleChange(old, style);
}

void KtBar::OnBarStyleChange(uint32_t /*oldStyle*/, uint32_t /*newStyle*/)
{
    // The side strip changes sides with the alignment, so the frame has to be worked out again. A
    // bar without sizing strips skips this.
    if ((m_sideSizer || m_bottomSizer) && m_window)
        m_window->FrameChanged();
}

KtBarSize KtBar::CalcDynamicLayout(int length, uint32_t mode)
{
    // The base bar has no content of its own: it keeps its docked size, and
    // its own mode takes the given length as it is.
    KtBarSize size = m_dockSize;
    // With a docked size of 200 by 60, a length of 90 gives 200 by 90 along Y and 90 by 60
    // otherwise. Without kLmOwnLength the length is ignored and the call only asks for the present
    // size.
    if (mode & kLmOwnLength) {
        if (mode & kLmLengthY)
            size.cy = length;
        else
            size.cx = length;
    }
    // Only this bit makes the size last. The outline asks for many sizes during a drag and relies
    // on nothing being kept.
    if (mode & kLmCommit)
        m_dockSize = size;
    return size;
}

// ---- The frame ---------------------------------------------------------------

KtBarInsets KtBar::NcInsets(const KtBarFrameLook& look) const
{
    KtBarInsets insets;
    if (IsFloatingNow())
        return insets;
    // Before the bar lies in a dock bar its style bits do not show the edge yet, so the id from
    // the settings is used.
    const bool vertical = m_window && m_window->HasDockBar()
        ? (m_barStyle & (kCbrsAlignLeft | kCbrsAlignRight)) != 0
        : (m_dockBarId == kBarDockLeft || m_dockBarId == kBarDockRight);
    if (look.flatControls) {
        // The gripper runs along the top of a vertical bar and along the left of a horizontal one.
        // With a gripper of 8, a horizontal bar gets 9 at the left and 1 on the other sides.
        if (vertical) {
            insets.left = 1;
            insets.top = look.gripper + 1;
        } else {
            insets.left = look.gripper + 1;
            insets.top = 1;
        }
        insets.right = 1;
        insets.bottom = 1;
    } else {
        insets = { 2, 2, 2, 2 };
    }
    if (m_bottomSizer)
        insets.bottom += kBarSizerWidth;
    if (m_sideSizer) {
        // The strip goes on the edge that faces the drawing area: the left one for a bar docked at
        // the right, otherwise the right one.
        if (m_barStyle & kCbrsAlignRight)
            insets.left += kBarSizerWidth;
        else
            insets.right += kBarSizerWidth;
    }
    return insets;
}

int KtBar::HitTest(PfPoint point, const PfRect& rect) const
{
    auto inside = [&](int l, int t, int r, int b) { return point.x >= l && point.x < r && point.y >= t && point.y < b; };
    const int L = rect.x, T = rect.y, R = rect.Right(), B = rect.Bottom();
    // For a rectangle from 0, 0 to 200, 60 the rows 52 to 57 answer bottom. This is tested before
    // the sides, so the corner where both strips meet sizes the height. The point and the
    // rectangle must be in the same coordinates.
    if (m_bottomSizer && inside(L, B - kHitStrip, R, B - 2))
        return kHitBottom;
    if (!m_sideSizer)
        return kHitClient;
    if (IsDockedRight()) {
        if (inside(L - 2, T, L + 4, B))
            return kHitLeft;
    } else if (inside(R - kHitStrip, T, R - 2, B)) {
        return kHitRight;
    }
    return kHitClient;
}

std::vector<KtBarStroke> KtBar::NcStrokes(int w, int h, const KtBarFrameLook& look) const
{
    using Kind = KtBarStroke::Kind;
    using Colour = KtBarStroke::Colour;
    // The strokes are in window coordinates and their order matters: the strips are filled first,
    // and the frame lines that follow are drawn over them.
    std::vector<KtBarStroke> strokes;
    if (IsFloatingNow())
        return strokes;
    auto line = [&](Colour colour, std::initializer_list<PfPoint> points) {
        strokes.push_back({ Kind::Line, colour, std::vector<PfPoint>(points), {} });
    };
    auto rectOf = [](int l, int t, int r, int b) { return PfRect{ l, t, r - l, b - t }; };
    const bool right = IsDockedRight();
    if (m_bottomSizer) {
        strokes.push_back({ Kind::Fill, Colour::Face, {}, rectOf(2, h - 8, w - 1, h - 1) });
        strokes.push_back({ Kind::Raised, Colour::Face, {}, rectOf(2, h - 8, w - 3, h - 3) });
    }
    if (m_sideSizer) {
        // With both strips the side one stops 6 pixels above the window's bottom, so that it does
        // not paint over most of the bottom strip.
        const int bottom = m_bottomSizer ? h - 6 : h;
        strokes.push_back({ Kind::Fill, Colour::Face, {}, right ? rectOf(-1, 0, 8, bottom) : rectOf(w - 8, 0, w, bottom) });
    }
    if (!look.flatControls) {
        strokes.push_back({ Kind::Etched, Colour::Face, {}, rectOf(0, 0, w, h) });
        return strokes;
    }
    int left = 0, top = 0, rightX = w - 1, bottom = h - 1;
    line(Colour::Highlight, { { left, bottom }, { left, top }, { rightX, top } });
    if (!look.flatMenus)
        line(Colour::Shadow, { { rightX, top }, { rightX, bottom }, { left - 1, bottom } });
    if (IsDockedVert()) {
        if (m_sideSizer) {
            if (right)
                left += kBarSizerWidth;
            else
                rightX -= kBarSizerWidth;
        }
        line(Colour::Face, { { left + 1, top + 1 }, { rightX, top + 1 } });
        line(Colour::Face, { { left + 1, top + 5 }, { left + 1, top + 2 }, { rightX - 1, top + 2 }, { rightX - 1, top + 6 } });
        if (look.flatMenus) {
            // The dark strokes are those at an odd distance of up to 7 from the middle, eight of
            // them when the bar is long enough. With left 0 and rightX 100 the middle is 50, and
            // they fall on 43, 45, 47, 49, 51, 53, 55 and 57. The others are drawn in the face
            // colour.
            const int middle = (left + rightX + 1) / 2;
            for (int x = left + 2; x <= rightX - 2; ++x) {
                const int d = std::abs(x - middle);
                line(d % 2 == 1 && d <= 8 ? Colour::Shadow : Colour::Face, { { x, top + 3 }, { x, top + 6 } });
            }
        } else {
            // In this look the gripper is a raised ridge: a face line in the middle, highlight at
            // the left and top, and shadow at the right and bottom.
            line(Colour::Face, { { left + 3, top + 4 }, { rightX - 2, top + 4 } });
            line(Colour::Highlight, { { left + 2, top + 5 }, { left + 2, top + 3 }, { rightX - 2, top + 3 } });
            line(Colour::Shadow, { { rightX - 2, top + 3 }, { rightX - 2, top + 5 }, { left + 1, top + 5 } });
        }
    } else {
        line(Colour::Face, { { left + 2, top + 1 }, { left + 2, bottom - 1 } });
        line(Colour::Face, { { left + 1, top + 1 }, { left + 1, bottom - 1 }, { left + 6, bottom - 1 } });
        line(Colour::Face, { { left + 2, top + 1 }, { left + 6, top + 1 } });
        if (look.flatMenus) {
            // The same pattern as for a vertical bar, turned: the strokes are stacked around the
            // middle of the height.
            const int middle = (top + bottom + 1) / 2;
            for (int y = top + 2; y <= bottom - 2; ++y) {
                const int d = std::abs(y - middle);
                line(d % 2 == 1 && d <= 8 ? Colour::Shadow : Colour::Face, { { left + 3, y }, { left + 6, y } });
            }
        } else {
            line(Colour::Face, { { left + 4, top + 3 }, { left + 4, bottom - 2 } });
            line(Colour::Highlight, { { left + 3, bottom - 2 }, { left + 3, top + 2 }, { left + 5, top + 2 } });
            line(Colour::Shadow, { { left + 5, top + 2 }, { left + 5, bottom - 2 }, { left + 2, bottom - 2 } });
        }
    }
    return strokes;
}

PfRect KtBar::GripperRect(int w, int h, const KtBarFrameLook& look) const
{
    // A floating bar has no frame of its own, and the etched look draws no gripper, so both answer
    // an empty rectangle.
    if (IsFloatingNow() || !look.flatControls)
        return {};
    // The window less one pixel at the right and bottom and less the side
    // strip, in client coordinates (the insets' origin).
    const KtBarInsets insets = NcInsets(look);
    int left = 0, right = w - 1;
    if (m_sideSizer) {
        if (IsDockedRight())
            left += kBarSizerWidth;
        else
            right -= kBarSizerWidth;
    }
    const int bottom = h - 1;
    PfRect area;
    if (IsDockedVert())
        area = { left, 0, right - left, look.gripper + 2 };
    else
        area = { left, 0, look.gripper + 2, bottom };
    // The gripper lies outside the client area, so its origin comes out negative: a horizontal bar
    // with a gripper of 8 and no strips gets x -9 and y -1.
    area.x -= insets.left;
    area.y -= insets.top;
    return area;
}

// ---- The sizing drag ---------------------------------------------------------

PfRect KtBar::OutlineFor(PfPoint last) const
{
    // Each outline starts from the window's present rectangle and the whole distance since the
    // button went down, not from the previous outline, so rounding in the layout does not add up.
    PfRect rect = m_window ? m_window->WindowRect() : PfRect{};
    const uint32_t dock = IsDockedVert() ? kLmVertDock : kLmHorzDock;
    // CalcDynamicLayout is not const because it can commit. None of the modes used here has
    // kLmCommit, and an override must leave the bar unchanged without it.
    KtBar* self = const_cast<KtBar*>(this);
    switch (m_sizingHit) {
    case kHitBottom: {
        // With a height of 60, a start at y 100 and the mouse now at 130, a height of 90 is asked
        // for. The layout may answer another one, and the outline shows that answer.
        const KtBarSize size = self->CalcDynamicLayout(rect.height + (last.y - m_sizingStart.y), dock | kLmOwnLength | kLmLengthY);
        rect.height = size.cy;
        break;
    }
    case kHitTop: {
        // When the top edge is dragged the bottom one must stay put, so it is taken before the
        // height changes.
        const int bottom = rect.Bottom();
        const KtBarSize size = self->CalcDynamicLayout(rect.height + (m_sizingStart.y - last.y), dock | kLmOwnLength | kLmLengthY);
        rect.height = size.cy;
        rect.y = bottom - size.cy;
        break;
    }
    case kHitRight: {
        const KtBarSize size = self->CalcDynamicLayout(rect.width + (last.x - m_sizingStart.x), dock | kLmOwnLength);
        rect.width = size.cx;
        break;
    }
    case kHitLeft: {
        const int right = rect.Right();
        const KtBarSize size = self->CalcDynamicLayout(rect.width + (m_sizingStart.x - last.x), dock | kLmOwnLength);
        rect.width = size.cx;
        rect.x = right - size.cx;
        break;
    }
    default: break;
    }
    return rect;
}

PfRect KtBar::SizingOutline() const
{
    return OutlineFor(m_sizingLast);
}

void KtBar::DrawOutline()
{
    if (m_window)
        m_window->ShowOutline(SizingOutline());
}

void KtBar::OnNcLButtonDown(int hitCode, PfPoint screen)
{
    BringBarToTop();
    // Any press in the frame raises a floating bar, but only the four edges start a sizing drag.
    if (hitCode != kHitLeft && hitCode != kHitRight && hitCode != kHitTop && hitCode != kHitBottom)
        return;
    // A value other than 0 here means that a drag is on; the move, release and capture handlers
    // all go by it. It is set before the mouse is captured, so they are ready from the first
    // message.
    m_sizingHit = hitCode;
    m_sizingStart = screen;
    m_sizingLast = screen;
    DrawOutline();
    if (m_window)
        m_window->CaptureMouse();
}

void KtBar::OnLButtonDown()
{
    BringBarToTop();
}

bool KtBar::OnMouseMove(PfPoint screen)
{
    if (!m_sizingHit)
        return false;
    m_sizingLast = screen;
    DrawOutline();
    return true;
}

void KtBar::OnCaptureChanged()
{
    // Losing the capture cancels the drag: the outline goes and the bar keeps its old size, since
    // nothing has been committed.
    if (!m_sizingHit)
        return;
    if (m_window)
        m_window->HideOutline();
    m_sizingHit = 0;
}

bool KtBar::OnLButtonUp(PfPoint screen)
{
    if (!m_sizingHit)
        return false;
    const int hit = m_sizingHit;
    // Cleared before the mouse is released, so that if the release comes back through
    // OnCaptureChanged, it finds no drag and does not handle this one as cancelled.
    m_sizingHit = 0;
    if (m_window) {
        m_window->HideOutline();
        m_window->ReleaseMouse();
    }
    int change = 0;
    switch (hit) {
    case kHitRight: change = screen.x - m_sizingStart.x; break;
    case kHitLeft: change = m_sizingStart.x - screen.x; break;
    case kHitTop: change = m_sizingStart.y - screen.y; break;
    default: change = screen.y - m_sizingStart.y; break;
    }
    const uint32_t dock = IsDockedVert() ? kLmVertDock : kLmHorzDock;
    // Neither kLmOwnLength nor kLmCommit is given, so this only asks for the present size, to
    // which the distance is then added.
    const KtBarSize current = CalcDynamicLayout(0, dock);
    // This is the direction of the drag, not of the bar: a bar docked at the left can still be
    // sized at its bottom.
    const bool vertical = hit == kHitTop || hit == kHitBottom;
    const KtBarSize size = vertical
        ? CalcDynamicLayout(current.cy + change, dock | kLmLengthY | kLmOwnLength | kLmCommit)
        : CalcDynamicLayout(current.cx + change, dock | kLmOwnLength | kLmCommit);
    // The layout may round a small movement back to the present size, and the bar then need not be
    // docked again.
    if (size == current || !m_window)
        return true;
    PfRect rect = m_window->WindowRect();
    switch (hit) {
    case kHitRight: rect.width = size.cx; break;
    // x is computed while rect still has its old width. From x 100 and width 50, a new width of 80
    // gives x 70 and keeps the right edge at 150; setting the width first would lose that edge.
    case kHitLeft: rect.x = rect.Right() - size.cx; rect.width = size.cx; break;
    case kHitTop: rect.y = rect.Bottom() - size.cy; rect.height = size.cy; break;
    default: rect.height = size.cy; break;
    }
    const int dockId = m_window->DockBarId();
    if (dockId > 0)
        m_window->DockAt(dockId, rect);
    // Only the size is copied. rect is where the window lies on the screen, while lastDockRect
    // holds its corner in the dock bar's coordinates.
    m_context.lastDockRect.width = size.cx;
    m_context.lastDockRect.height = size.cy;
    m_sizingStart = screen;
    return true;
}

// ---- Window position ---------------------------------------------------------

void KtBar::OnWindowPosChanging()
{
    if (KtApp* app = KtGetApp())
        app->m_state |= kAppStateBarsMoved;
}

void KtBar::OnWindowPosChanged(bool shown, bool hidden, bool moved)
{
    // Keeps m_visible in step when something other than ShowHide shows or hides the window.
    // Nothing is written to the settings here.
    if (hidden)
        m_visible = false;
    if (shown)
        m_visible = true;
    if (moved && IsDocked() && m_window)
        m_window->Invalidate();
}

// ---- The context menu --------------------------------------------------------

void KtBar::OnContextMenu()
{
    // A menu the active command still holds is dropped first, because AppendContextMenu adds to an
    // existing menu and would otherwise show the old entries too.
    if (KtCmd* active = ActiveCommand())
        active->DestroyContextMenu();
    AppendContextMenu(0);
}

bool KtBar::AppendContextMenu(unsigned flags)
{
    KtCmd* active = ActiveCommand();
    if (!active || active->GetCommandID() == kCmdModalDialog)
        return false;
    KtApp* app = KtGetApp();
    const uint32_t appFlags = app ? app->AppFlags() : 0;
    if (!(appFlags & kAppFlagNoBarList)) {
        if (!active->IsContextMenu())
            active->CreateContextMenu();
        // The break flags go to the hide entry alone; the bar list gets the remaining flags.
        active->AppendContextMenu(kCmdBarHide, flags & kBarListBreaks);
        active->AppendContextMenu(0, MF_SEPARATOR);
        if (KtBars* bars = Bars())
            bars->BuildBarList(active, flags & ~kBarListBreaks);
    }
    // With the bar list switched off there may be no menu yet. It is then created here, and the
    // separator is needed only when entries come before it.
    if (active->IsContextMenu())
        active->AppendContextMenu(0, MF_SEPARATOR);
    else
        active->CreateContextMenu();
    active->AppendContextMenu(kCmdBarCustomize, 0);
    if (m_customizable && !(appFlags & kAppFlagNoBarList))
        active->AppendContextMenu(kCmdBarEdit, 0);
    if (m_extraCommand != 0) {
        active->AppendContextMenu(0, MF_SEPARATOR);
        active->AppendContextMenu(m_extraCommand, 0);
    }
    // The chosen command comes back to the bar, as its own menu's would.
    // The menu's records are the bar's own while it is shown.
    KtViewsLendMenuItems(GetWindowHandle(), m_menuItems.get());
    const int chosen = active->DisplayContextMenu(reinterpret_cast<PfWindow*>(GetWindowHandle()), 1);
    KtViewsLendMenuItems(GetWindowHandle(), nullptr);
    if (chosen > 0)
        OnCommand(static_cast<uint32_t>(chosen), 0);
    RestoreFocus();
    return true;
}

// ---- Commands ----------------------------------------------------------------

bool KtBar::OnCommand(uint32_t wParam, intptr_t lParam)
{
    // The low 16 bits are the command and the high ones a notification code: 0x00010064 is command
    // 100 with code 1. The code is passed on when the command is posted. Every path below answers
    // true.
    const int id = static_cast<int>(wParam & 0xFFFFu);
    KtApp* app = KtGetApp();
    // Help mode comes before all other cases, so that a click explains a command and does not run
    // it. Ids below 32 still run.
    if (app && CAD_HelpModeCursor() && !(app->AppFlags() & kAppFlagHelpRunsCommands) && id >= kFirstHelpedCommand) {
        CAD_HelpShow(id, 0, 1);
        return true;
    }
    // Any id from 4096 up has one of these bits, so the bar commands below are reached only by
    // smaller ids.
    if (static_cast<uint32_t>(id) & kToolkitCommandBits) {
        // The toolkit's own commands (window and frame commands) go to the
        // main frame's routing.
        if (app)
            app->PostCommand(id, static_cast<int>(wParam >> 16), kPostToMainFrame);
        RestoreFocus();
        return true;
    }
    if (id == kCmdBarHide) {
        ShowHide(false, kBarShowWrite);
        RestoreFocus();
        return true;
    }
    // Taken without any effect, so these ids are not posted to the main frame.
    if (id >= kCmdBarSizeFirst && id <= kCmdBarSizeLast)
        return true;
    KtBars* bars = Bars();
    if (id == kCmdBarStatus) {
        if (bars) {
            // Toggled without kBarShowWrite, so unlike the numbered bars below its new state is
            // not stored at once.
            if (KtBar* status = bars->GetStatusBar())
                status->ShowHide(!status->IsVisible(), kBarShowDelayed);
        }
        return true;
    }
    // The distance from kCmdBarStatus is the bar's index: kCmdBarStatus + 3 toggles bar 3. The
    // range may be longer than the list of bars, hence the test against the count.
    if (id > kCmdBarStatus && id <= kCmdBarLast) {
        // An empty slot below the count has no bar to show: nothing.
        if (bars && id - kCmdBarStatus < bars->GetCount()) {
            if (KtBar* bar = bars->GetBar(id - kCmdBarStatus))
                bar->ShowHide(!bar->IsVisible(), kBarShowWrite);
        }
        RestoreFocus();
        return true;
    }
    (void)lParam;
    // What the bar does not know itself goes to the main frame, posted with its notification code.
    if (app)
        app->PostCommand(id, static_cast<int>(wParam >> 16), kPostToMainFrame);
    return true;
}

void KtBar::OnHelp(int controlId, bool modifiers)
{
    // A control without an id has no help to show, and a key pressed with modifiers is not a plain
    // request for help.
    if (controlId == 0 || modifiers)
        return;
    if (KtApp* app = KtGetApp())
        app->PostCommand(kCmdHelp, 0, kPostToMainFrame);
}
