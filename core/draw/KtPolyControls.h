#pragma once
// The edit bar of the polygon, polyline and curve commands, and the poly
// types the two poly-type lists choose.

// Control ids of these commands' edit-bar sets.
inline constexpr int kCtlPolyMessage = 2374;        // the message pane
inline constexpr int kCtlPolyDivider = 2345;
inline constexpr int kCtlPolyExtrusion = 2363;      // only with application flag 0x200
inline constexpr int kCtlPolyWidth = 2386;          // KtCtl_PolyWidth
inline constexpr int kCtlSegWidth = 2394;           // KtCtl_SegWidth
inline constexpr int kCtlSegBulge = 2393;           // KtCtl_SegBulge
inline constexpr int kCtlPolyTypeOpen = 2854;       // KtCtl_PolyTypeOpen
inline constexpr int kCtlPolyTypeOpenClose = 2385;  // KtCtl_PolyTypeOpenClose
inline constexpr int kCtlPolygonMethodMenu = 3689;
inline constexpr int kCtlPolylineMethodMenu = 3690;
inline constexpr int kCtlCurveMethodMenu = 3684;
inline constexpr int kCtlGridAlign = 3058;
inline constexpr int kCtlCloudBulge = 3003;
inline constexpr int kCtlClosedCurve = 2347;
inline constexpr int kCtlPolyMessageStyle = 144;

// The application flag that adds the extrusion-thickness control.
inline constexpr unsigned kPolyAppFlag3D = 0x200;

// Fills the edit bar with the set of a polygon (6), polyline (4) or curve
// command; the kind is not read. 1 when a set was built, 0 when the bar
// already shows the command's set or there is no bar.
int InitPolyControls(int commandId, unsigned kind);

// The poly type of a row of the open-type list ("Line", "Polyline",
// "SemiCircle", "Spline", "Fitted"): 0, 1, 3, 5, 7; any other row 1.
int PolyTypeOpenRowToType(int row);

class KtControlBarFace;
class KtDbEntity;
class KtView;

// Makes the active command's polyline (entity null; only the commands that
// draw with the current poly type: curves, single polyline, free polygon)
// or a poly entity of type 0 to 8 ("Line", "Polyline", "Irregular
// Polygon", "SemiCircle", "Circle", "Open Spline", "Closed Spline", "Open
// Fitted", "Closed Fitted"). A type the entity's points cannot make is
// refused with its message and nothing is written; with transaction set
// the change is bracketed by bar's transaction.
void SetPolyType(KtView* view, int type, KtDbEntity* entity, bool transaction, KtControlBarFace* bar = nullptr);
