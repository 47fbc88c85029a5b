#pragma once
// The paper-space viewport entity as the viewport command (387) and its
// controls reach it. The entity is made by a later folder, which installs
// its answers here at start-up; until one is installed the command and its
// seven controls are not registered, so their rows and buttons are greyed
// "not built yet". Tests install a viewport of their own.
class KtDbEntity;
class KtDwg;
class KtGeBox2d;
class KtTblDrawing;

class KtViewportFace {
public:
    virtual ~KtViewportFace() = default;
    // A viewport of frame (plan coordinates) showing scene row, at scale
    // (paper over world) and scale type, made in drawing: it takes the
    // row's name and the drawing's current property, is added to the
    // drawing, marks the document modified, joins the automatic selection
    // and becomes the last added entity. Null when it cannot be made.
    virtual KtDbEntity* Create(KtDwg& drawing, const KtGeBox2d& frame, int scene, double scale, int scaleType) = 0;
    virtual bool IsViewport(const KtDbEntity& entity) const = 0;
    virtual int Scene(const KtDbEntity& viewport) const = 0;
    virtual void SetScene(KtDbEntity& viewport, int row) = 0;
    virtual double PaperLength(const KtDbEntity& viewport) const = 0;
    virtual void SetPaperLength(KtDbEntity& viewport, double length) = 0;
    virtual double WorldLength(const KtDbEntity& viewport) const = 0;
    virtual void SetWorldLength(KtDbEntity& viewport, double length) = 0;
    virtual bool Transparent(const KtDbEntity& viewport) const = 0;
    virtual void SetTransparent(KtDbEntity& viewport, bool on) = 0;
    virtual bool FixedScale(const KtDbEntity& viewport) const = 0;
    virtual void SetFixedScale(KtDbEntity& viewport, bool on) = 0;
};

// Installs face (null: none) and answers the one installed before; the
// command and control classes are registered exactly while one is.
KtViewportFace* KtSetViewportFace(KtViewportFace* face);
KtViewportFace* KtGetViewportFace();
// entity as a viewport of the installed face; null for none.
KtDbEntity* KtViewportOf(KtDbEntity* entity);

// The split of a drawing scale into a paper and a world length, as the
// printing layer above installs it. Without it: paper 1 and world
// 1 / factor below 1, else paper factor and world 1.
using KtScaleSplitCall = int (*)(const KtTblDrawing& drawing, double factor, double* paper, double* world);
KtScaleSplitCall KtDrawSetScaleSplit(KtScaleSplitCall call);
void KtDrawScaleSplit(const KtTblDrawing& drawing, double factor, double& paper, double& world);
