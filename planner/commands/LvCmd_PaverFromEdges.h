#pragma once
// Paver from picked edges (command 1866): the user picks two to four open
// polylines or curves (a drive between a house and a property line, say)
// and ends with the right button or Escape; the edges are chained end to
// end, each next edge the one whose nearer end lies nearest the chain's end,
// into one closed paver on the Paver layer linked to the current paver type.
// With "Add Edging" and "All Sides" each picked edge gets its edging band and
// soldier course; with "Delete Selected Entities" the picked entities go.
// Everything it changes is one undo step.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"

class KtDbEntity;
class KtDbPoly;
class LvPlannerDwg;

inline constexpr int kLvCmdPaverFromEdges = 1866;

// The points of an edge: each vertex gives its point, and an arc segment
// (a vertex whose bulge is not zero) 31 more points along the arc, so that
// the arc becomes 32 straight steps ending at the next vertex. Points
// repeating their predecessor are left out.
std::vector<KtGePoint3d> EdgePoints(const KtGePoly& edge);

// Edges chained into one boundary: the first edge forward; then, while an
// edge is left, the one whose first or last point lies nearest the chain's
// end (the earlier edge, then its first point, winning ties), reversed when
// its last point was the nearer. An edge's first point that repeats the
// chain's end, and a last point that repeats the chain's first, are not
// repeated in the boundary.
struct LvEdgeChain {
    std::vector<KtGePoint3d> points;             // the closed boundary
    std::vector<int> order;                      // the edges' indexes in chain order
    std::vector<bool> reversed;                  // in chain order
    std::vector<std::vector<KtGePoint3d>> edges; // each edge's points as chained
};
// Edges without points are left out.
LvEdgeChain LvChainEdges(const std::vector<std::vector<KtGePoint3d>>& edges);

class LvCmd_PaverFromEdges : public KtCmd {
public:
    // The most edges one paver takes.
    static constexpr unsigned kMostEdges = 4;
    static constexpr unsigned kMsgTwoEdges = 10594;
    static constexpr unsigned kPromptFirst = 50191;
    static constexpr unsigned kPromptNext = 50192;

    LvCmd_PaverFromEdges();
    ~LvCmd_PaverFromEdges() override;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    void SendEnd(unsigned wParam, long lParam) override;

    // Adds a picked entity as an edge (open polylines and curves; a curve
    // through a plain copy of its points); false for another entity, one
    // picked already or a full list.
    bool AddEdge(KtDbEntity* entity);
    unsigned EdgeCount() const { return unsigned(m_edges.size()); }
    // Builds the paver from the edges picked (at least two) into the
    // drawing; the paver, or null when nothing was built.
    KtDbEntity* BuildPaver(LvPlannerDwg& drawing);

private:
    struct Edge {
        uint32_t uid = 0;                 // the user's entity
        std::unique_ptr<KtDbPoly> copy;   // a curve's plain poly
    };
    // Ends the picking: builds with two edges or more; false when one edge
    // was picked (the user is told and picks again).
    bool Finish();
    void UnhighlightAll();
    KtDbEntity* Refind(uint32_t uid) const;

    std::vector<Edge> m_edges;
    bool m_finished = false;
};

// Registers the class by its name, which the executor's row pushes.
void LvInstallPaverFromEdges();
