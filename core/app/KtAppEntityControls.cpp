// The controls of the entity database's own entities (texts, curves,
// markers and symbols, embedded objects) in the control factory: the entity
// folder lies below the application and cannot reach the registry itself.
#include "core/app/KtCtlRegistry.h"
#include "core/entities/KtCtlCurves.h"
#include "core/entities/KtCtlSymbols.h"
#include "core/entities/KtCtlText.h"
#include "core/entities/KtDbContainerControls.h"

namespace {

template <class Control>
KtCtl* Make(int /*id*/)
{
    return new Control;
}

#define KT_ENTITY_CONTROL(name) const KtCtlClassRegistrar k##name(#name, &Make<name>)

KT_ENTITY_CONTROL(KtCtl_TextAlign);
KT_ENTITY_CONTROL(KtCtl_TextAngleZ);
KT_ENTITY_CONTROL(KtCtl_TextBorder);
KT_ENTITY_CONTROL(KtCtl_TextFont);
KT_ENTITY_CONTROL(KtCtl_TextHeight);
KT_ENTITY_CONTROL(KtCtl_TextIsFormula);
KT_ENTITY_CONTROL(KtCtl_TextWrapWidth);
KT_ENTITY_CONTROL(KtCtl_OlePosition);
KT_ENTITY_CONTROL(KtCtl_OleScale);
KT_ENTITY_CONTROL(KtCtl_OleVerbs);
KT_ENTITY_CONTROL(KtCtl_ArcRadius);
KT_ENTITY_CONTROL(KtCtl_EllipseAngleDelta);
KT_ENTITY_CONTROL(KtCtl_EllipseAngleStart);
KT_ENTITY_CONTROL(KtCtl_EllipseCenter);
KT_ENTITY_CONTROL(KtCtl_EllipseMajorAngle);
KT_ENTITY_CONTROL(KtCtl_EllipseRadius);
KT_ENTITY_CONTROL(KtCtl_MkrAngleZ);
KT_ENTITY_CONTROL(KtCtl_MkrOrigin);
KT_ENTITY_CONTROL(KtCtl_MkrSize);
KT_ENTITY_CONTROL(KtCtl_MkrType);
KT_ENTITY_CONTROL(KtCtl_SymAngleZ);
KT_ENTITY_CONTROL(KtCtl_SymName);
KT_ENTITY_CONTROL(KtCtl_SymOrigin);
KT_ENTITY_CONTROL(KtCtl_SymScale);

} // namespace
