#pragma once
// The planner's two sprinkler dialogs and the irrigation layout command.
// "Create Sprinkler" (204) makes one sprinkler symbol from a head of the
// irrigation library with a spray radius and angle; "Layout Irrigation"
// (203) covers a drawn closed area with corner, edge and interior heads,
// placed as symbol inserts on the Irrigation layer. Both remember the head,
// the radius and (the layout) the overlap in the project defaults. The
// layout command draws the area and runs the dialog; the heads and the
// removal of the drawn area are one undo step.
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"
#include "core/draw/KtCmd_PolygonIrregular.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbSymbol;
class LvDwg;

inline constexpr int kLvCmdLayoutIrrigation = 1854;
inline constexpr int kLvCmdCreateSprinkler = 1897;

// What the two dialogs share: the head list of the irrigation library's
// adjustable sprinkler heads and the radius field.
class LvDlg_SprinklerBase : public KtDlg {
public:
    static constexpr int kHeadList = 4201;
    static constexpr int kRadius = 4202;
    // The classification a head of the list must have.
    static constexpr const char* kHeadClass = "Adjustable Sprinkler Heads";
    // The standard library of the heads ("Irrigation.slb").
    static constexpr int kIrrigationLibrary = 32;

    LvDlg_SprinklerBase(int dialogId, LvDwg* drawing, PfWindow* parent) : KtDlg(dialogId, parent), m_drawing(drawing) {}

    // The common names of the irrigation library's heads, in library order,
    // and the index of remembered among them (-1 when none is).
    static std::vector<std::string> HeadNames(LvDwg* drawing, const std::string& remembered, int& index);
    const std::vector<std::string>& Heads() const { return m_heads; }
    double Radius() const { return m_radius; }

protected:
    // Fills the head list and selects the remembered head, else first when
    // selectFirst is set.
    void FillHeads(bool selectFirst);
    // The chosen head's name; empty without a choice.
    std::string ChosenHead() const;
    // The head symbol of name from the irrigation library, loaded into the
    // drawing; null when there is none.
    KtDbSymbol* HeadSymbol(const std::string& name) const;

    LvDwg* m_drawing = nullptr;
    std::vector<std::string> m_heads;
    double m_radius = 0.0;
};

class LvDlg_CreateSprinkler : public LvDlg_SprinklerBase {
public:
    static constexpr int kId = 204;
    static constexpr int kSprayAngle = 4207;

    LvDlg_CreateSprinkler(LvDwg* drawing, KtDbSymbol** result, PfWindow* parent = nullptr);
    void OnOK() override;
    double SprayAngle() const { return m_angle; }

protected:
    bool OnInitDialog() override;

private:
    KtDbSymbol** m_result = nullptr;
    double m_angle = 0.0;
    // The spray angle's text as the dialog opened with it.
    std::string m_angleText;
};

class LvDlg_LayoutIrrigation : public LvDlg_SprinklerBase {
public:
    static constexpr int kId = 203;
    static constexpr int kOverlap = 4206;

    // boundary: the closed area's vertices (bulges are not used).
    LvDlg_LayoutIrrigation(LvDwg* drawing, bool clockwise, std::vector<KtGePoint2d> boundary, PfWindow* parent = nullptr);
    void OnOK() override;
    // The heads placed by the last OK.
    int Placed() const { return m_placed; }

protected:
    bool OnInitDialog() override;

private:
    // Places the layout's heads as inserts on the Irrigation layer in the
    // undo step the caller opened; false (nothing placed) when the layout
    // is refused, after telling the user.
    bool LayoutHeads(KtDbSymbol& head, int overlap);

    bool m_clockwise = false;
    std::vector<KtGePoint2d> m_boundary;
    bool m_layoutEnabled = false;
    int m_placed = 0;
};

// The irrigation layout command: a free polygon drawn on the Irrigation
// layer and handed to the layout dialog; on OK the area goes, on Cancel it
// stays. An area left open opens no dialog.
class LvCmd_LayoutIrrigation : public KtCmd_PolygonIrregular {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
};

// Registers the layout command's class and Create Sprinkler's dialog
// target, which light their rows.
void LvInstallIrrigationCommands();
