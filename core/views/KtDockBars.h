#pragma once
// The docking areas of the main frame: how high each is, how its flat edges
// are drawn and what its context menu holds. Toolkit-free: the frame's wx
// docking (one wxAuiManager, its four dock directions) asks these rules.
#include <cstdint>
#include <vector>

#include "platform/PfGdiTypes.h"

class KtCmd;
class PfWindow;

// The four areas by their bar ids.
inline constexpr int kDockTop = 0xE81B;
inline constexpr int kDockLeft = 0xE81C;
inline constexpr int kDockRight = 0xE81D;
inline constexpr int kDockBottom = 0xE81E;

// The dock style that keeps the active command's own context menu out of an
// area's menu.
inline constexpr uint32_t kDockNoCommandMenu = 0x100000;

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
// dialog command runs (false); otherwise the command's own menu (unless the
// style holds kDockNoCommandMenu), the bar list, a separator when it holds
// items, and "Customize"; shown over owner, then the focus goes back.
bool KtDockAreaContextMenu(KtCmd* active, uint32_t style, PfWindow* owner);
