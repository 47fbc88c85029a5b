#pragma once
// One-shot edits of the current selection built on the transform base:
// flip reverses lines and polylines and turns arcs and elliptical arcs into
// the rest of their circle or ellipse; clean takes redundant vertices out of
// polylines; the isometric commands project the selection onto a face of an
// isometric drawing, about a clicked origin or, with EffectIsoDefaultOrigin
// on, about a corner of the selection's extent. Each change is one undo
// step named by the command.
#include "core/edit/KtCmd_Transform.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtDwg;

class KtCmd_TransformFlip : public KtCmd_Transform {
public:
    // The whole job, then the command ends.
    void Start() override;
};

class KtCmd_TransformClean : public KtCmd_Transform {
public:
    void Start() override;
};

// Flips every selected entity of drawing in the step named by the flip.
void CAD_TranFlipSelection(KtDwg* drawing);
// Cleans every selected polyline of drawing; the ones deleted leave the
// selection. The number of polylines deleted.
int CAD_TranCleanSelection(KtDwg* drawing);

class KtCmd_TransformIso : public KtCmd_Transform {
public:
    // With EffectIsoDefaultOrigin on: the projection about the selection's
    // corner, and the end. Otherwise the origin is asked for.
    void Start() override;
    // The origin point, the projection and the end.
    void LBDown(KtEvent* event) override;

protected:
    virtual KtGeMatrix2d Face() const = 0;
    // The default origin is the extent's lower right corner (else its
    // lower left one).
    virtual bool OriginAtRight() const { return false; }
};

class KtCmd_TransformIsoTop : public KtCmd_TransformIso {
protected:
    KtGeMatrix2d Face() const override { return KtGeMatrix2d::kIsoTop; }
};

class KtCmd_TransformIsoRight : public KtCmd_TransformIso {
protected:
    KtGeMatrix2d Face() const override { return KtGeMatrix2d::kIsoRight; }
};

// The left face skews plan x forwards, unlike the library's kIsoLeft: its
// matrix is built here.
class KtCmd_TransformIsoLeft : public KtCmd_TransformIso {
protected:
    KtGeMatrix2d Face() const override;
    bool OriginAtRight() const override { return true; }
};
