#pragma once
// The symbol array (463): many copies of the current symbol in one step, in
// a row along a line, along an arc, round a full circle or as a grid over a
// rectangle, laid out anew at every cursor move and placed by the second
// click as one undo step. The rubber-stamp array derives from it.
#include <cstddef>
#include <vector>

#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtSymbolArrayLayout.h"
#include "geometry/primitives/KtGeInstance.h"

class KtDC;

inline constexpr int kCmdIdSymbolArray = 463;
inline constexpr int kCmdIdRubberStampArray = 499;
inline constexpr int kCmdIdSymbolPathArray = 757;
// The draw methods: the ids of the drawing commands whose guide they take.
inline constexpr int kArrayMethodLine = 216;
inline constexpr int kArrayMethodPolyline = 224;
inline constexpr int kArrayMethodArc = 230;
inline constexpr int kArrayMethodCircle = 233;
inline constexpr int kArrayMethodGrid = 148;

class KtCmd_SymbolArray : public KtCmd_Symbol {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    // Every instance of the layout, in one undo step.
    KtDbEntity* AddEntity(KtEvent* event, unsigned mode) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    long SubclassAppCommand(int id, int wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void OnTableChange(int table, int row, KtDwg* drawing) override;

    // Lays the symbols out along the arc (start angle and included angle in
    // radians, counter-clockwise): true when at least one instance results.
    virtual bool CalcArrayArc(KtDwg* drawing, const KtGePoint3d& centre, double radius, double start,
        double included);
    // Lays the instances out for the draw method from the guide points and
    // corners: true when at least one instance results.
    virtual bool CalcArray(KtDwg* drawing);

    const std::vector<KtGeInstance>& Instances() const { return m_instances; }
    const std::vector<KtGePoint3d>& GuidePoints() const { return m_guide; }
    int DrawMethod() const { return m_drawMethod; }
    // The last layout was refused for holding too many symbols: how many.
    bool TooMany() const { return m_result == KtArrayResult::TooMany; }
    std::size_t LaidCount() const { return m_laid; }

    // For a caller that lays out without clicks (a macro, the benchmark).
    void SetGuide(const KtGePoint3d& first, const KtGePoint3d& second);
    void SetCorners(const KtGePoint3d corners[4]);
    void SetDrawMethod(int method) { m_drawMethod = method; }

protected:
    // The edit bar of the array controls for command id; false when the
    // bar refuses the set.
    bool InitArrayBar(int commandId);
    // The rectangle of the grid from guide point 0 and second: false when
    // there is none.
    bool MakeCorners(const KtGePoint3d& second, bool shift);
    // The sizes of the current symbol's layout.
    KtArraySizes Sizes(KtDwg* drawing);
    // Takes the spots into instances with the drawing's scale.
    void TakeSpots(KtDwg* drawing, const std::vector<KtArraySpot>& spots);
    // Adds the instances as inserts (or their entities) in the open undo step.
    void AddInstances(KtEvent* event, unsigned mode);
    void PromptFirst();
    void PromptSecond();

    std::vector<KtGeInstance> m_instances;
    std::vector<KtGePoint3d> m_guide;
    KtGePoint3d m_corners[4];
    double m_arcAngle = 3.141592653589793;
    int m_drawMethod = kArrayMethodLine;
    int m_flip = 0;
    KtArrayResult m_result = KtArrayResult::None;
    std::size_t m_laid = 0;
};
