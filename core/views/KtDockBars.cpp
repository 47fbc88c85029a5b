/*
 * Holds the rules for the main frame's docking areas: their heights and edge strokes, their
 * context menu, and the settings texts that keep each bar's place. The height and stroke functions
 * belong together, since the extra pixels one reserves are the rows the other paints. For storage,
 * dock ids are turned into small edge codes and back, with the sign telling docked from floating,
 * and numbers pass through texts that are parsed strictly. The only state is the shared look,
 * whose flat-menu switch KtDockReadLook refreshes.
 */
#include "core/views/KtDockBars.h"

#include <charconv>
#include <optional>
#include <string>

#include "core/app/CAD_AppFocus.h"
#include "core/commands/KtCmd.h"
#include "core/settings/CAD_Reg.h"
#include "core/views/KtBars.h"
#include "core/views/KtMenu.h"
#include "resources/kt2/Kt2CommandIds.h"

// Bars of 26 pixels give a top area of 27. The 2 pixels of an empty top area leave room for both
// lines of KtDockAreaEdges, the shadow in row 0 and the highlight in row 1.
int KtDockAreaHeight(int side, int libraryHeight, bool flatLook)
{
    if (!flatLook)
        return libraryHeight;
    if (side == kDockTop)
        return libraryHeight <= 0 ? 2 : libraryHeight + 1;
    if (side == kDockBottom)
        return libraryHeight > 0 ? libraryHeight + 1 : libraryHeight;
    return libraryHeight;
}

// Rectangles are x, y, width, height. A top area of 100 x 27 without flat menus gets Shadow
// {0,0,101,1}, Face {0,2,100,25} and Highlight {0,1,101,1}.
std::vector<KtDockStroke> KtDockAreaEdges(int side, int width, int height, bool flatLook, bool flatMenus)
{
    using Colour = KtDockStroke::Colour;
    std::vector<KtDockStroke> strokes;
    if (!flatLook || width <= 0 || height <= 0)
        return strokes;
    if (side == kDockTop) {
        // The first row is outside the client: the line under the menu.
        strokes.push_back({ { 0, 0, width + 1, 1 }, flatMenus ? Colour::Face : Colour::Shadow });
        if (height > 2)
            strokes.push_back({ { 0, 2, width, height - 2 }, Colour::Face });
        if (!flatMenus && height > 1)
            strokes.push_back({ { 0, 1, width + 1, 1 }, Colour::Highlight });
    } else if (side == kDockBottom) {
        // The last row is outside the client; the client's last row is the
        // shadow above it.
        strokes.push_back({ { 0, height - 1, width, 1 }, Colour::Highlight });
        // At height 25 the highlight lies in row 24 and the client has 24 rows, so the shadow lies
        // in row 23. The size tests keep very low areas from getting strokes of no or negative
        // height.
        const int client = height - 1;
        if (client > 2)
            strokes.push_back({ { 0, 0, width, client - 2 }, Colour::Face });
        if (client > 0)
            strokes.push_back({ { 0, client - 1, width + 1, 1 }, Colour::Shadow });
    }
    return strokes;
}

bool KtDockAreaContextMenu(KtCmd* active, uint32_t style, PfWindow* owner)
{
    if (!active || active->GetCommandID() == kCmdModalDialog)
        return false;
    if (!(style & kDockNoBarList)) {
        if (!active->IsContextMenu())
            active->CreateContextMenu();
        KtTheFrameBars().BuildBarList(active, 0);
    }
    // The separator is added only below existing items. The other branch serves a command that
    // still has no menu, as when the style leaves out the bar list; "Customize" then stands alone.
    if (active->IsContextMenu() && !active->ContextMenuItems().empty())
        active->AppendContextMenu(0, MF_SEPARATOR);
    else if (!active->IsContextMenu())
        active->CreateContextMenu();
    active->AppendContextMenu(kCmdCustomize, 0);
    active->DisplayContextMenu(owner, 0);
    CAD_AppRestoreFocus();
    return true;
}

// ---- The look ----------------------------------------------------------------

namespace {

KtDockLook g_look;

} // namespace

// Returns the one shared object, so a reference kept by a caller shows the new value after
// KtDockReadLook.
const KtDockLook& KtDockAreasLook()
{
    return g_look;
}

void KtDockReadLook()
{
    g_look.flatMenus = KtSystemFlatMenus();
}

bool KtSystemFlatMenus()
{
    return false;
}

bool KtRegisterCoreWindowClasses()
{
    return true;
}

// ---- Where a bar lies ----------------------------------------------------------

namespace {

// Edge codes are compared as whole values and not as combinable bits: 3 names no area.
constexpr int kEdgeLeft = 1;
constexpr int kEdgeRight = 2;
constexpr int kEdgeTop = 4;
constexpr int kEdgeBottom = 8;
// The bars' settings key and its values.
constexpr const char* kBarsKey = "Bars";
constexpr const char* kEdgeValue = "Edge";
constexpr const char* kDockPositionValue = "DockPosition";
constexpr const char* kDockSizeValue = "DockSize";
constexpr const char* kPositionValue = "Position";
// The text of a value, at most this long.
constexpr size_t kValueSize = 64;

// No value means the read failed; a text that was read but is empty comes back as an empty string,
// which ParseIntegers then rejects. At most 63 characters are used.
std::optional<std::string> ReadValue(const std::string& section, const char* name)
{
    char text[kValueSize] = {};
    if (!CAD_RegReadValue(nullptr, text, sizeof text, KT_INI_TEXT, 3, kBarsKey, section.c_str(), name))
        return std::nullopt;
    text[kValueSize - 1] = '\0';
    return std::string(text);
}

// Whole numbers separated by blanks, exactly count of them.
bool ParseIntegers(const std::string& text, int* out, int count)
{
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < count; ++i) {
        // std::from_chars does not skip leading blanks, so they are passed here; tabs are not
        // accepted.
        while (at < end && *at == ' ')
            ++at;
        // Numbers too large for int fail as well. A failure can leave earlier entries of out
        // already written, so callers use them only after true.
        const auto [next, error] = std::from_chars(at, end, out[i]);
        if (error != std::errc() || next == at)
            return false;
        at = next;
    }
    while (at < end && *at == ' ')
        ++at;
    // Anything left over fails the whole text: for two numbers "12 40 " is accepted, "12 40 7" and
    // "12,40" are not.
    return at == end;
}

std::string Decimal(int value)
{
    // The longest int, "-2147483648", has 11 characters. to_chars writes no terminator, so the
    // string is built from the range.
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

bool WriteValue(const std::string& section, const char* name, const std::string& text)
{
    return CAD_RegWriteValue(KT_INI_TEXT, 4, kBarsKey, section.c_str(), name, text.c_str()) == 1;
}

} // namespace

// kDockLeft gives 1 and -kDockLeft gives -1. An id of 0 gives -8, which KtDockAreaOfEdge reads
// back as -kDockBottom and not as 0.
int KtDockEdgeOfArea(int dockId)
{
    int edge = kEdgeBottom;
    switch (dockId > 0 ? dockId : -dockId) {
    case kDockTop: edge = kEdgeTop; break;
    case kDockLeft: edge = kEdgeLeft; break;
    case kDockRight: edge = kEdgeRight; break;
    default: break;
    }
    return dockId > 0 ? edge : -edge;
}

int KtDockAreaOfEdge(int edge, int dockId)
{
    // Widened to 64 bits so that the smallest int can be negated without overflow.
    switch (edge < 0 ? -static_cast<int64_t>(edge) : edge) {
    case kEdgeLeft: dockId = kDockLeft; break;
    case kEdgeRight: dockId = kDockRight; break;
    case kEdgeTop: dockId = kDockTop; break;
    case kEdgeBottom: dockId = kDockBottom; break;
    default: break;
    }
    // The sign also applies to an unknown code: -3 with kDockTop gives -kDockTop. An id that is
    // already negative stays as it is.
    if (edge < 0 && dockId > 0)
        dockId = -dockId;
    return dockId;
}

// The four values are independent, so one that is bad does not stop the others, and fields not
// read keep what the caller put in place.
bool KtReadDockPlace(const std::string& section, KtDockPlace& place)
{
    bool any = false;
    int numbers[2] = {};
    // The stored edge's "not set" text.
    constexpr int kNoEdge = -32767;
    if (const auto edge = ReadValue(section, kEdgeValue); edge && ParseIntegers(*edge, numbers, 1)) {
        // The "not set" number leaves dockId alone but still counts as a value read.
        if (numbers[0] != kNoEdge)
            place.dockId = KtDockAreaOfEdge(numbers[0], place.dockId);
        any = true;
    }
    if (const auto point = ReadValue(section, kDockPositionValue); point && ParseIntegers(*point, numbers, 2)) {
        place.dockPoint = { numbers[0], numbers[1] };
        any = true;
    }
    if (const auto size = ReadValue(section, kDockSizeValue); size && ParseIntegers(*size, numbers, 2)) {
        place.dockWidth = numbers[0];
        place.dockHeight = numbers[1];
        any = true;
    }
    if (const auto point = ReadValue(section, kPositionValue); point && ParseIntegers(*point, numbers, 2)) {
        place.floating = { numbers[0], numbers[1] };
        any = true;
    }
    return any;
}

bool KtWriteDockPlace(const std::string& section, const KtDockPlace& place)
{
    auto pair = [](int a, int b) { return Decimal(a) + " " + Decimal(b); };
    bool ok = WriteValue(section, kEdgeValue, Decimal(KtDockEdgeOfArea(place.dockId)));
    // Each write stands before "&& ok", so it is still tried after an earlier one failed. A
    // default place is stored as "4", "-2 0", "100 100" and "100 100".
    ok = WriteValue(section, kDockPositionValue, pair(place.dockPoint.x, place.dockPoint.y)) && ok;
    ok = WriteValue(section, kDockSizeValue, pair(place.dockWidth, place.dockHeight)) && ok;
    ok = WriteValue(section, kPositionValue, pair(place.floating.x, place.floating.y)) && ok;
    return ok;
}
