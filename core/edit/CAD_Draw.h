#pragma once
// Deleting from a drawing with undo: one entity, or the whole user selection.
class KtDbEntity;
class KtDwg;

// With entity: erases it from the views and deletes it in an undo step of its
// own. Without: deletes every selected entity in one undo step and empties
// the selection; with nothing selected only the warning sounds.
void CAD_DrawDelete(KtDwg* drawing, KtDbEntity* entity);
