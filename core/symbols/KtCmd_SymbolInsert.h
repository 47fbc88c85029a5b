#pragma once
// The symbol insert (268): the current symbol set into a wall drawn as a
// line or a straight polyline segment, the way a door or a window is set:
// aligned with the segment, turned to the side pointed to, and an opening
// of SymbolOpening cut into the wall at the symbol, all in one undo step.
#include "core/symbols/KtCmd_Symbol.h"
#include "geometry/ge/AcGeLinear.h"

class KtDwg;

class KtCmd_SymbolInsert : public KtCmd_Symbol {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    long SubclassAppCommand(int id, int wParam, long lParam) override;
    int Character(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The insert at onWall turned by the direction point; with commit the
    // opening is cut too (and its failure shown). 1 when the insert fits
    // the picked segment, else 0.
    virtual int CalcInsert(KtDwg* drawing, const KtGePoint3d& onWall, const KtGePoint3d& direction, int commit);

    // The wall the first click chose (for a caller that picks it itself).
    void SetPickedPoly(KtDbEntity* poly, int segment);
    void SetPickedLine(KtDbEntity* line);
    KtDbEntity* PickedEntity() const;

private:
    // The wall segment, its start and end: false when it cannot be read.
    bool WallSegment(KtGePoint3d& start, KtGePoint3d& end);
    int CutPoly(KtDwg* drawing, const KtGePoint3d& from, const KtGePoint3d& to);
    int CutLine(KtDwg* drawing, const KtGePoint3d& from, const KtGePoint3d& to);

    KtDbEntity* m_pickedLine = nullptr;
};

// The first poly segment within the pick radius of point: 1 with the poly,
// its segment index, the segment as a line and its bulge.
extern "C" int SymbolInsertFindPolySegment(KtCmd* command, KtDwg* drawing, const KtGePoint3d* point,
    KtDbEntity** poly, int* segment, AcGeLineSeg3d* segmentLine, double* bulge);
// The first line within the pick radius of point: 1 with the line.
extern "C" int SymbolInsertFindLine(KtCmd* command, KtDwg* drawing, const KtGePoint3d* point, KtDbEntity** line,
    AcGeLineSeg3d* segmentLine);
