#pragma once
// The planner's path commands: edging, paver edging, retaining walls,
// irrigation pipes, electrical cables, drainage pipes, linkable paths and
// the paved path. Each draws its path with the core's path command in the
// shape picked on the edit bar, keeps the drawing's segment width at its
// item's width while it runs, remembers its own draw method between runs,
// and links what it makes to the current poly group and type. Everything one
// path makes (the polyline, a wall band and its course, a paver and its
// edging) is one undo step.
#include <cstdint>

#include "core/draw/KtCmd_PolyPath.h"
#include "planner/commands/LvPaverPath.h"

class KtDbEntity;
class KtDbPoly;
class KtDwg;
class LvPlannerDwg;

inline constexpr int kLvCmdDrainagePipePath = 1775;
inline constexpr int kLvCmdSprinklerPipePath = 1801;
inline constexpr int kLvCmdElectricalCablePath = 1804;
inline constexpr int kLvCmdLinkablePath = 1806;
inline constexpr int kLvCmdPaverPath = 1865;
inline constexpr int kLvCmdPaverEdgingPath = 1869;
inline constexpr int kLvCmdRetainingWallPath = 1890;
inline constexpr int kLvCmdEdgingPath = 1891;

// A draw method and closed flag kept for one command while the program runs.
struct LvRememberedPath {
    uint32_t pathType = KtCmd_PolyPath::kPathPolyline;
    bool closed = false;
};

// The path command that links its polyline to the current poly group and type.
class LvCmd_PolyPath : public KtCmd_PolyPath {
public:
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;

protected:
    LvPlannerDwg* Planner() const;
};

// The seven linear items: the width kind their segments take (-1: none),
// whether they may close, the edit bar's group and the remembered method.
class LvCmd_PlannerPath : public LvCmd_PolyPath {
public:
    LvCmd_PlannerPath(int widthKind, bool isClosable, int group, LvRememberedPath& remembered)
        : m_widthKind(widthKind), m_closable(isClosable), m_group(group), m_remembered(remembered)
    {
    }
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;

protected:
    int m_widthKind;
    bool m_closable;
    int m_group;
    LvRememberedPath& m_remembered;
    int m_plannerId = 0;
};

class LvCmd_EdgingPath : public LvCmd_PlannerPath {
public:
    LvCmd_EdgingPath();
    static LvRememberedPath remembered;
};

class LvCmd_PaverEdgingPath : public LvCmd_PlannerPath {
public:
    LvCmd_PaverEdgingPath();
    static LvRememberedPath remembered;
};

class LvCmd_ElectricalCablePolyPath : public LvCmd_PlannerPath {
public:
    LvCmd_ElectricalCablePolyPath();
    static LvRememberedPath remembered;
};

class LvCmd_LinkablePolyPath : public LvCmd_PlannerPath {
public:
    LvCmd_LinkablePolyPath();
    static LvRememberedPath remembered;
};

class LvCmd_DrainagePipePolyPath : public LvCmd_PlannerPath {
public:
    LvCmd_DrainagePipePolyPath();
    static LvRememberedPath remembered;
};

// The pipe carries the zone typed on the edit bar.
class LvCmd_SprinklerPipePolyPath : public LvCmd_PlannerPath {
public:
    LvCmd_SprinklerPipePolyPath();
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    static LvRememberedPath remembered;
};

// The wall stores its heights; a fillable wall becomes a closed band with
// its soldier course in place of the drawn path.
class LvCmd_RetainingWallPath : public LvCmd_PlannerPath {
public:
    LvCmd_RetainingWallPath();
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    static LvRememberedPath remembered;
};

// The paved path drawn by its centre line.
class LvCmd_PaverPath : public LvCmd_PolyPath {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    // The edges of the centre line of count points (the entered ones, or
    // with the one following the pointer), by the draw method.
    int Edges(uint32_t count, LvPathEdge& first, LvPathEdge& second);

    static LvRememberedPath remembered;

private:
    int m_plannerId = 0;
};

// The band that replaces a fillable wall's path: the plain geometry of the
// path (curves and two-point arcs turned into points), x wide centred on
// it (band) or from it to its offset by x, with a soldier course across
// (soldier), in poly group Paver on the layer of kind, its User4 the path's
// length. The path goes only once the band is in the drawing; null (the
// path kept) when no band can be made.
KtDbPoly* MakeWallBand(LvPlannerDwg* drawing, KtDbEntity* path, double x, int layerKind, bool band, bool soldier);

// Registers the path classes by the names the executor's rows give.
void LvInstallPathCommands();
// A new path command of id, owned by the caller; null for another id.
KtCmd* LvPathCommandObject(int id);
