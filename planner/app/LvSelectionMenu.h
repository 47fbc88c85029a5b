#pragma once
// The planner's rows of the selection's context menu: after the core's rows,
// the items that fit the selected entity (calculators for areas and walls,
// catalogue and rendering dialogs and the plant sizes for symbols, the
// existing-object mark, cluster and symbol-fill handling). What the rows
// depend on is read from the drawing into LvSelectionFacts first; the rows
// then follow from the facts alone.
#include <string>
#include <vector>

class LvPlannerDwg;

// Command ids of the rows.
namespace LvSelectionMenuIds {
inline constexpr int kTextToOutline = 158;
inline constexpr int kToBack = 171;
inline constexpr int kToFront = 172;
inline constexpr int kMaterialCalculator = 1822;
inline constexpr int kWallCalculator = 1795;
inline constexpr int kObjectEditor = 1768;
inline constexpr int kTransparency = 1763;
inline constexpr int kSymbolRender = 1764;
inline constexpr int kAnnotatePoly = 1780;
inline constexpr int kStipple = 1765;
inline constexpr int kExistingObject = 700;
inline constexpr int kLinkAssembly = 701;
inline constexpr int kCore1787 = 1787;
inline constexpr int kPlantSizeFirst = 1740;
inline constexpr int kPlantSizeLast = 1756;
inline constexpr int kEditSymbol = 60;
inline constexpr int kAnnotateSymbol = 1781;
inline constexpr int kSelectAllLike = 1776;
inline constexpr int kReplaceSymbols = 756;
inline constexpr int kSaveAsAssembly = 767;
inline constexpr int kExplodeCluster = 769;
inline constexpr int kExplodeGroup = 601;
inline constexpr int kBreakUpSymbolFills = 1002;
inline constexpr int kCluster = 759;
inline constexpr int kExplode = 96;
} // namespace LvSelectionMenuIds

// The sizes of a catalogue object as a submenu: each size is a row, checked
// when it is the plant's size, or the object's default size when the plant
// has none (exact comparisons).
struct LvSizeChoice {
    std::vector<std::string> names;
    std::string defaultSize;
    std::string current; // the plant's field 7
};

struct LvSelectionFacts {
    // Entity types of GetTYPE.
    static constexpr int kCircle = 3;
    static constexpr int kOpenPoly = 4;
    static constexpr int kCurvePoly = 7;
    static constexpr int kText = 9;
    static constexpr int kInsert = 14;
    static constexpr int kEllipse = 18;
    static constexpr int kGroup = 19;
    enum class GroupKind { Plain, Cluster, SymbolFill };

    // ---- One selected entity -----------------------------------------------
    bool single = false;
    int type = -1;
    bool polyClass = false;
    int polyGroup = -1;          // LvApp::eGroup of a poly
    bool instructions = false;   // field 2 not empty
    bool plannerPoly = false;    // a valid planner poly
    bool patterned = false;      // its property's pattern method is not 0
    bool existing = false;       // field 16 (of the insert standing for a cluster or fill)
    int objectId = -1;           // the insert's catalogue object, -1 when not in the catalogue
    bool imageObject = false;    // that object (or the group's insert's) is an image
    bool glyphorRunning = false;
    GroupKind groupKind = GroupKind::Plain;
    LvSizeChoice sizes;          // of the insert, the cluster's or the fill's

    // ---- The whole selection ---------------------------------------------------
    bool pictureFill = false;    // some entity has a picture fill
    bool linkedInsert = false;   // some entity is a planner insert of a catalogue object
    bool oneSymbolName = false;
    bool hasSymbolFill = false;
    bool hasImageObject = false;
    bool hasPlannerPoly = false;
    bool anySymbol = false;      // the drawing holds a symbol
    bool hasUnmarked = false;
    LvSizeChoice commonSizes;    // of the common symbol; no names without one
};

// Where the rows go.
class LvMenuSink {
public:
    virtual ~LvMenuSink() = default;
    virtual void Append(int id, unsigned flags) = 0;
    virtual void Separator() = 0;
    // A submenu of (id, text, checked) rows under title.
    struct Row {
        int id;
        std::string text;
        bool checked;
    };
    virtual void Popup(const std::string& title, const std::vector<Row>& rows) = 0;
    // Takes the core's row of id out of the menu.
    virtual void Remove(int id) = 0;
};

// The flag that shows a row checked.
inline constexpr unsigned kLvMenuChecked = 0x08;

// The rows of the facts into sink; sizeTitle is the submenu's title.
void LvAppendSelectionMenu(const LvSelectionFacts& facts, LvMenuSink& sink, const std::string& sizeTitle);

// The facts of the drawing's selection (selected: the number of selected
// entities; the drawing's single selected entity is read when it has one).
LvSelectionFacts LvReadSelectionFacts(LvPlannerDwg& drawing);
