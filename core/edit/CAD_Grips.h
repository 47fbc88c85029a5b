#pragma once
// The grips' about point after an edit-bar control changed an entity.
class KtDbEntity;
class KtDwg;
class KtView;

// Puts the about point of drawing's grips on the entity's reference point and
// rebuilds the grips; an entity without one only has the grips rebuilt.
void CAD_GripsRecenter(KtDwg* drawing, KtDbEntity* entity, KtView* view);
// The about point of a single selected entity, snapped to the grid when
// SnapHandleToGrid asks it; the grips rebuilt around it without drawing.
void CAD_GripsAboutFromEntity(KtDwg* drawing, KtDbEntity* entity, KtView* view);
