#pragma once
// What a click on the 3D view hit, told from the picked engine piece's query
// flags and user text without the engine: the drag it starts, the resize
// handle an arrow stands for under the mouse chord, the terrain handle's row
// and column, a ground-plane point's index, and the scene object it selects.
// Also the rows of the object context menu for the selected object.
#include <string>
#include <vector>

namespace solidor {

// The kinds of pickable pieces, as their makers flag them.
inline constexpr unsigned kPickObject = 0x2;
inline constexpr unsigned kPickArrow = 0x8;
inline constexpr unsigned kPickPointHandle = 0x800;
inline constexpr unsigned kPickTerrainHandle = 0x1000;
inline constexpr unsigned kPickGroundPlanePoint = 0x2000;
inline constexpr unsigned kPickGroundPlaneMove = 0x4000;
// A click takes every kind but the background.
inline constexpr unsigned kPickClickMask = 0x780A;

// The drag state a pick sets. resizeArrow and resizeHandle come in as they
// were and keep their values where the pick does not name them.
struct C3DPickDecision {
    bool movingObject = false;
    bool resizing = false;
    bool editingPoint = false;
    bool editingTerrain = false;
    bool editingGroundPlane = false;
    int resizeArrow = 0;
    int resizeHandle = 0;
    int terrainRow = 0;
    int terrainCol = 0;
    int groundPlanePointIndex = 0;
    int pointIndex = 0;
    // The node name of the scene object the click selects; empty when it
    // selects nothing (a terrain handle, or a piece without a usable text).
    std::string owner;
};

// The resize handle of an arrow's side bit under a chord code (4 left,
// 5 left + Ctrl, 7 left + Shift + Ctrl); -1 for another chord or no side.
int ResizeHandleFor(int arrow, int chord);

// Decodes one hit: its query flags, the chord code of the click, its user
// text and its engine name. A terrain handle whose text is no "row,col" and
// a point handle whose name starts with no index start no drag.
C3DPickDecision DecodePick(unsigned queryFlags, int chord, const std::string& userText,
    const std::string& engineName, int resizeArrow, int resizeHandle);

// One row of the object context menu: a command with its string id and
// whether it is enabled, or a separator (id 0).
struct C3DContextRow {
    int id = 0;
    unsigned stringId = 0;
    bool enabled = false;
};

// The context menu of a selected object of that object and render type:
// Delete Object first; the four house-image rows for a house shell; the
// image plane's picture row for an image plane; Change to Editable Plane
// unless it is one. The rows whose work comes with the house shell, the
// image planes and the editable planes are greyed.
std::vector<C3DContextRow> ContextMenuRows(int objectType, int renderType);

} // namespace solidor
