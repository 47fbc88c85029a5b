#pragma once
// The planner's paver area commands: each draws a closed area with one of
// the drawing core's shape commands and turns the new entity into a paver
// linked to the current Paver type, with the edging band and soldier course
// the edit bar asks for. The core does the input and builds the entity; the
// planner class prepares the drawing's defaults before the input starts and
// finishes the entity the core adds. The area, its band and its course are
// one undo step.
//
// The classes are written over their core base, so that the stepping-stone
// command, whose core base comes later, is the same code over whichever
// base it is given.
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/draw/KtCmd_Curve.h"
#include "core/draw/KtCmd_Ellipse.h"
#include "core/draw/KtCmd_PolygonIrregular.h"
#include "core/draw/KtCmd_PolygonRectangle.h"
#include "core/draw/KtCmd_PolyReg.h"
#include "core/entities/KtDbEntities.h"
#include "core/landscape/LvApp.h"
#include "planner/commands/LvPlannerBarBuilders.h"

class KtDbEntity;
class KtDwg;
class LvPlannerDwg;

// The paver commands' ids.
inline constexpr int kLvCmdPaverRectangle = 1835;
inline constexpr int kLvCmdPaverElliptical = 1836;
inline constexpr int kLvCmdPaverClosed = 1837;
inline constexpr int kLvCmdPaverSteppingStone = 1838;
inline constexpr int kLvCmdPaverSpline = 1840;
inline constexpr int kLvCmdPaverFitted = 1841;
inline constexpr int kLvCmdPaverRotatedRectangle = 1861;

// The planner drawing of a drawing, or null.
LvPlannerDwg* LvPaverDrawing(KtDwg* drawing);
// Steps 1 and 2 of an area command's start: segment widths saved and 0,
// Edging the edging group with its remembered type.
void LvPaverPrepare(KtDwg* drawing);
// The edit bar's Paver set for command; false without the planner's bar.
bool LvPaverControls(int command);
// Links entity to the current poly group and type, insets it for inside
// edging and adds the band and course; every change goes into the undo
// step the area's addition opened.
void LvPaverFinishArea(KtDwg* drawing, KtDbEntity* entity);
// The saved segment widths back.
void LvPaverRestore(KtDwg* drawing);

// An area command over a core shape command.
template <class Base>
class LvCmd_PaverArea : public Base {
public:
    int Init(unsigned wParam, long lParam) override
    {
        m_plannerId = this->GetCommandID();
        LvPaverPrepare(this->GetDwg());
        // A command whose Init fails is destroyed without its End: the
        // segment widths go back here.
        if (!Base::Init(wParam, lParam) || !LvPaverControls(m_plannerId)) {
            LvPaverRestore(this->GetDwg());
            return 0;
        }
        return 1;
    }
    void Start() override
    {
        Base::Start();
        this->SetCommandID(m_plannerId);
    }
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override
    {
        KtDbEntity* entity = Base::AddEntity(event, flags);
        if (entity)
            LvPaverFinishArea(this->GetDwg(), entity);
        return entity;
    }
    // The base ends first: a free polygon that Escape ends is added there,
    // and it still has to be drawn without outline width. The drawing
    // outlives the command, which may be gone once its base has ended.
    void End(unsigned wParam, long lParam) override
    {
        KtDwg* drawing = this->GetDwg();
        Base::End(wParam, lParam);
        LvPaverRestore(drawing);
    }

protected:
    int m_plannerId = 0;
};

// The closed curves (spline, fitted): after the base's Init the curves
// are closed and without bulge.
void LvPaverPrepareCurve(KtDwg* drawing);

template <class Base>
class LvCmd_PaverCurve : public LvCmd_PaverArea<Base> {
public:
    int Init(unsigned wParam, long lParam) override
    {
        this->m_plannerId = this->GetCommandID();
        LvPaverPrepare(this->GetDwg());
        if (!Base::Init(wParam, lParam)) {
            LvPaverRestore(this->GetDwg());
            return 0;
        }
        LvPaverPrepareCurve(this->GetDwg());
        if (!LvPaverControls(this->m_plannerId)) {
            LvPaverRestore(this->GetDwg());
            return 0;
        }
        return 1;
    }
};

// The spline keeps its base's start.
template <class Base>
class LvCmd_PaverSplineOver : public LvCmd_PaverCurve<Base> {
public:
    void Start() override { Base::Start(); }
};

// Stepping stones: one regular polygon per click, all of one run linked to
// the catalogue object (and price) of the first.
void LvSteppingStonePrepare(KtDwg* drawing);
// The first stone of a run (first true) gives its link, which it then
// keeps, even when it names no catalogue object; later stones take it.
void LvSteppingStoneLink(KtDwg* drawing, bool& first, int& objectId, int& priceId);

template <class Base>
class LvCmd_PaverSteppingStoneOver : public Base {
public:
    int Init(unsigned wParam, long lParam) override
    {
        m_objectId = -1;
        m_priceId = -1;
        m_first = true;
        LvSteppingStonePrepare(this->GetDwg());
        if (!Base::Init(wParam, lParam)) {
            LvPaverRestore(this->GetDwg());
            return 0;
        }
        return 1;
    }
    void Start() override
    {
        Base::Start();
        this->SetCommandID(kLvCmdPaverSteppingStone);
    }
    void LBDown(KtEvent* event) override
    {
        Base::LBDown(event);
        LvSteppingStoneLink(this->GetDwg(), m_first, m_objectId, m_priceId);
    }
    void End(unsigned wParam, long lParam) override
    {
        KtDwg* drawing = this->GetDwg();
        Base::End(wParam, lParam);
        LvPaverRestore(drawing);
    }
    int RememberedObjectID() const { return m_objectId; }
    int RememberedPriceID() const { return m_priceId; }

private:
    int m_objectId = -1;
    int m_priceId = -1;
    bool m_first = true;
};

using LvCmd_PaverRectangle = LvCmd_PaverArea<KtCmd_PolygonRectangle>;
using LvCmd_PaverRotatedRectangle = LvCmd_PaverArea<KtCmd_PolygonRotatedRectangle>;
using LvCmd_PaverElliptical = LvCmd_PaverArea<KtCmd_EllipseRectangle>;
using LvCmd_PaverClosed = LvCmd_PaverArea<KtCmd_PolygonIrregular>;
using LvCmd_PaverSpline = LvCmd_PaverSplineOver<KtCmd_CurveSpline>;
using LvCmd_PaverFitted = LvCmd_PaverCurve<KtCmd_CurveFitted>;
using LvCmd_PaverSteppingStone = LvCmd_PaverSteppingStoneOver<KtCmd_PolygonRegCenterRadius>;

// Registers the paver classes with the command factory by their class
// names, which the planner's command rows name; the program does it at
// start-up.
void LvInstallPaverCommands();

// A new paver command of id, owned by the caller; null for another id.
KtCmd* LvPaverCommandObject(int id);
