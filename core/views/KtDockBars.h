#pragma once
// The docking areas of the main frame: how high each is, how its flat edges
// are drawn and what its context menu holds. Toolkit-free: the frame's wx
// docking (one wxAuiManager, its four dock directions) asks these rules.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

class KtCmd;
class PfWindow;

// The four areas by their bar ids.
inline constexpr int kDockTop = 0xE81B;
inline constexpr int kDockLeft = 0xE81C;
inline constexpr int kDockRight = 0xE81D;
inline constexpr int kDockBottom = 0xE81E;

// The application style that keeps the bar list out of an area's menu.
inline constexpr uint32_t kDockNoBarList = 0x100000;

// The height of an area whose bars need libraryHeight pixels: with the flat
// look the top area is one pixel higher for its line under the menu, 2 when
// empty; the bottom area one pixel higher while it holds a bar, 0 when
// empty; the left and right areas as their bars need.
int KtDockAreaHeight(int side, int libraryHeight, bool flatLook);

// One stroke of an area's flat edges, in the area window's coordinates.
struct KtDockStroke {
    enum class Colour { Face, Shadow, Highlight };
    PfRect rect;
    Colour colour = Colour::Face;
    constexpr bool operator==(const KtDockStroke&) const = default;
};

// The strokes of a width x height area, in drawing order: the line of the
// window's first (top) or last (bottom) row, then the face and the lines of
// its client part. Without the flat look, or for the left and right areas,
// none. flatMenus: the desktop draws its menus flat.
std::vector<KtDockStroke> KtDockAreaEdges(int side, int width, int height, bool flatLook, bool flatMenus);

// The context menu of an area for the active command: none while the modal
// dialog command runs (false); otherwise the command's own items, the bar
// list (unless the style holds kDockNoBarList), a separator when the menu
// holds items, and "Customize"; shown over owner, then the focus goes back.
bool KtDockAreaContextMenu(KtCmd* active, uint32_t style, PfWindow* owner);

// ---- The look ----------------------------------------------------------------

// The two switches of the interface colours the areas draw by: the flat look
// is on from the start; the desktop's flat menus are re-read with the
// colours (GTK has no such setting: false).
struct KtDockLook {
    bool flatLook = true;
    bool flatMenus = false;
};
const KtDockLook& KtDockAreasLook();
// Reads the desktop's flat-menu setting again.
void KtDockReadLook();
// The desktop's flat-menu setting (SPI_GETFLATMENU): GTK draws its menus its
// own way and has none, so false.
bool KtSystemFlatMenus();

// The window classes of the core's own windows (tool pop-ups, tips, print
// preview, combo frames): registered with the frame's creation; toolkit
// windows need no class, so the registration always succeeds.
bool KtRegisterCoreWindowClasses();

// ---- Where a bar lies, as its settings keep it -------------------------------

// The edge code of the bars' settings for a dock id: top 4, left 1, right 2,
// any other 8; negated for a floating bar (dockId 0 or below, naming the
// area to return to by its absolute value).
int KtDockEdgeOfArea(int dockId);
// The dock id for a stored edge code: its absolute value 1 left, 2 right, 4
// top, 8 bottom (any other keeps dockId); a negative code makes a positive
// id negative (floating).
int KtDockAreaOfEdge(int edge, int dockId);

// The place of one bar: the area it sits in (0 or below: floating, returning
// to -dockId), the top-left and size of its last docked rectangle in that
// area, and the screen position of its floating frame.
struct KtDockPlace {
    int dockId = kDockTop;
    PfPoint dockPoint{ -2, 0 };
    int dockWidth = 100;
    int dockHeight = 100;
    PfPoint floating{ 100, 100 };
    constexpr bool operator==(const KtDockPlace&) const = default;
};
// Reads "Edge", "DockPosition", "DockSize" and "Position" of the bar's
// section under "Bars" into place; a value that is missing or no pair of
// whole numbers leaves its field. True when any was read.
bool KtReadDockPlace(const std::string& section, KtDockPlace& place);
// Writes them, in that order, as texts ("Edge" a decimal, pairs two decimals
// and a blank).
bool KtWriteDockPlace(const std::string& section, const KtDockPlace& place);
