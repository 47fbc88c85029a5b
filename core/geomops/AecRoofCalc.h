#pragma once
// The roof generator's working state: vertex records with their slope lists
// and planes, the result lists, and the steps of the level sweep.
#include "core/geomops/AecRoofCreate.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct AecRoofV3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// a·x + b·y + c·z + d = 0 with (a, b, c) a unit normal.
struct AecRoofPlane {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    bool set = false;
};

struct AecRoofSlope {
    AecRoofPlane plane; // the edge's plane while this slope applies
    AecRoofPlane face;  // the first such plane: the face assembled from lines
    bool used = false;
    bool baseSet = false;
    AecRoofV3 baseStart;
    AecRoofV3 baseEnd;
};

struct AecRoofVertex {
    int number = 0;
    int announced = 0;
    int slopeIndex = -1; // the last slope added by AddSlope
    std::vector<double> angle;
    std::vector<double> height;
    AecRoofV3 point;

    bool active = false;
    bool activeNext = false;
    bool inAccount = false;
    int next = 0;
    int prev = 0;
    int cur = 0;  // current slope
    int pend = 0; // slope taking over at a pending level
    int planeSlope = -1; // slope the current plane was computed for
    AecRoofV3 oldP;
    AecRoofV3 newP;
    double eventH = 1e14;
    AecRoofV3 eventP; // where the event found lies (its z is eventH)
    int eventSrc = -1;
    bool eventDirty = true;
    int collapse = 0;
    bool flat = false;
    int flatPartner = -1;
    int refV = -1;
    int refNext = -1;
    int eqPartner = -1;
    bool splitHere = false; // split at this level: its partner is its other half
    bool crossMark = false;
    bool levelChange = false;
    bool shifted = false;
    std::vector<AecRoofSlope> sl;
    AecRoofV3 dir;
    AecRoofV3 dirPnt;
    bool dirOk = false;
    bool parallelPlanes = false;
};

struct AecRoofLine {
    AecRoofV3 s;
    AecRoofV3 e;
    int type = kAecRoofTypeRoof;
};

struct AecRoofFace {
    std::vector<_RoofPoint> points;
    int number = 0;
    int slope = 0;
    int vertical = 0;
    int type = kAecRoofTypeRoof;
    AecRoofV3 sig;
};

// True for an angle whose normalised value lies strictly between π and 2π.
bool AecRoofMirroredKind(double angle);

struct AecRoofCreate::Roof {
    // Protocol state.
    int announced = 0;
    double t = kAecRoofPointTolerance;
    double e = kAecRoofParallelTolerance;
    int kind = -1; // 0 normal, 1 mirrored
    int64_t slopesAdded = 0;
    bool computed = false;
    bool plain = false;
    int error = kAecRoofErrNone;
    std::vector<AecRoofVertex> v;
    // The vertices active when the pass began, and those made since, in
    // index order: every step's scan runs over them.
    std::vector<int> act;
    std::vector<int> acc; // active and in account at this level
    struct ActiveView {
        Roof* roof;
        struct It {
            Roof* roof;
            size_t k;
            AecRoofVertex& operator*() const { return roof->v[static_cast<size_t>(roof->act[k])]; }
            It& operator++() { ++k; return *this; }
            bool operator!=(const It& o) const { return k != o.k; }
        };
        It begin() const { return {roof, 0}; }
        It end() const { return {roof, roof->act.size()}; }
    };
    ActiveView activeView() { return {this}; }

    // Results.
    std::vector<AecRoofLine> lines;
    std::vector<AecRoofFace> faces;
    std::unordered_map<int64_t, std::vector<int>> lineEnds; // lines by their ends' cells
    std::unordered_map<int64_t, std::vector<int>> faceSigs; // faces by their signatures' cells
    size_t lineIt = 0;
    size_t faceIt = 0;
    int64_t capV = 0;
    int64_t capL = 0;
    int64_t capF = 0;

    // Sweep state.
    std::vector<AecRoofV3> foot;
    double area = 0.0;
    bool cw = false;
    double level = -1e300;
    double prevLevel = -1e15;
    double lastLevel = -1e300;
    double nextH = 0.0;
    bool pending = false;
    bool changeHere = false;
    bool planesStale = false;
    bool planesNew = false; // planes computed since the flat check
    bool mirrored = false;
    double mirrorH = 0.0;
    std::vector<_RoofPoint> scratch;

    // Grid of the level's edges (kept passes): cell -> owners of edges.
    double gx0 = 0.0;
    double gy0 = 0.0;
    double gcell = 1.0;
    std::vector<int> gHead;                // per cell: its last entry, or -1
    std::vector<std::pair<int, int>> gEnt; // (owner, previous entry of the cell)
    int64_t gnx = 0;
    int64_t gny = 0;
    std::vector<int> retiredNow; // retired in the current step
    std::vector<int> gridBig;
    uint64_t gridStamp = 1;
    struct GridScan {
        uint64_t stamp = 0;
        int64_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        std::vector<int> owners;
    };
    mutable GridScan scan;
    // Edges whose ends changed since the events were last brought up to date.
    std::vector<int> wedgeChanged;
    // The level's contour edges before its repair, by their first vertex.
    struct LevelEdge {
        int from = 0;
        int to = 0;
    };
    std::vector<LevelEdge> levelEdges;
    // The planes of the active vertices, in their order, while the events
    // are sought.
    struct PackedPlane {
        double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
        int r = 0;
    };
    std::vector<PackedPlane> packed;
    // Line end points by plan cell (face assembly of kept passes).
    std::unordered_map<int64_t, std::vector<int>> lineGrid;
    double lcell = 1.0;

    int Run();
    bool Covered() const;
    _Line3DRoof OutLine(const AecRoofLine& line) const;
    _PlateRoof OutPlate(AecRoofFace& face) const;

    // Steps.
    bool getMemory();
    void initRoof();
    void delDoubleVertex();
    void CorrectHeight();
    void CalcMirrorHeight();
    void mirrorVertex();
    void identEck();
    void calcAreaKontur();
    void calcEck0();
    void calcPlainS();
    void calculatePlain(int i);
    void markPlain(int i);
    void setVertexInAccount();
    void calcFlatRoof();
    void calcCurrH();
    void calcIntrPunkts();
    void calcIntrPunkt(int i);
    void packPlanes();
    bool inWedge(int r, const AecRoofV3& x) const;
    bool candidate(int i, int r, double best, AecRoofV3& x) const;
    void updateKeptEvents();
    void calcDirPnt(int i);
    void setmarkMulti();
    void getVertexInAccount();
    void calcNewMinEck();
    bool calcIntr3Z(int i, AecRoofV3& out);
    void calcMultiDef();
    void markRoundRoof(int i);
    void setMultiRound(int i);
    void calcMult(int i);
    void calcRoundRoof();
    void calcRoundEdge(int i, bool ownEdge);
    void markFlatPlain(int i, int slope);
    void testRefRound();
    void calcTriang();
    void calcTriang_3();
    void calcContour_0();
    void calcContour();
    void neighbourRules();
    void activCorrectContour();
    bool testIndex1Zero(int x, int y);
    void correctContour();
    void calcContourBetween();
    int moveContour(int at, int from);
    void calcContourPlus();
    void calcPlus();
    void swapEckNew(int i, int a);
    void calcContourEq();
    void ifOneEdge();
    void calcContourPlusPlus();
    void setNewContour();
    void snapLevelContour();
    void closeVanishedEdges();
    void addLevelLine(const AecRoofV3& a, const AecRoofV3& b);
    AecRoofV3 levelPoint(int i) const;
    void createPolygons();
    void Line3OnPlane(const AecRoofPlane& plane, std::vector<int>& marked);
    bool createPol(int i, int k, const std::vector<int>& marked);
    int calcNext(int i) const;

    // Helpers.
    int count() const { return static_cast<int>(v.size()); }
    bool same(const AecRoofV3& a, const AecRoofV3& b) const;
    bool insideSeg(const AecRoofV3& a, const AecRoofV3& b, const AecRoofV3& p) const;
    bool onLine(const AecRoofV3& a, const AecRoofV3& b, const AecRoofV3& p) const;
    bool onEdge(int x, int y, int p) const;
    bool parallel(const AecRoofV3& u, const AecRoofV3& w) const;
    bool dependent(const AecRoofPlane& a, const AecRoofPlane& b, const AecRoofPlane& c) const;
    const AecRoofPlane& plane(int i) const
    {
        const AecRoofVertex& vx = v[static_cast<size_t>(i)];
        return vx.sl[static_cast<size_t>(vx.cur)].plane;
    }
    void addLine(const AecRoofV3& a, const AecRoofV3& b);
    void addPath(int i);
    void advance(int i);
    void retire(int i)
    {
        v[static_cast<size_t>(i)].activeNext = false;
        retiredNow.push_back(i);
    }
    void deactivate(int i);
    void unlink(int i);
    void relink(int x, int y);
    void commitActive();
    void dirtyAll();
    void collectActive();
    bool accNear(const AecRoofV3& lo, const AecRoofV3& hi) const;
    bool accNearEdge(int i) const;
    void mirrorResults();
    void gridBuild();
    void gridTouch(int i);
    void gridInsert(int owner);
    int64_t gridCol(double x) const;
    int64_t gridRow(double y) const;
    int gridNext(const AecRoofV3& lo, const AecRoofV3& hi, int after) const;
    int gridNextEdge(int i, int after) const;
    int gridNextPoint(const AecRoofV3& p, int after) const;
    void lineGridBuild();
    void storeFace(int i, int k, const std::vector<AecRoofV3>& pts);
};
