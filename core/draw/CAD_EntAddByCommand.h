#pragma once
// An entity made from a filled rubber-band record exactly as the ordinary
// draw command of its kind makes it: a temporary arc, circle, line or poly
// command receives a copy of the source command's record and adds the
// entity, with that command's properties, thickness and undo step (named
// by the source's command id). The offset and parallel commands use them.
class KtCmd;
class KtDbEntity;
class KtEvent;

// The arc of the source's 2D arc record (in the XY plane); null when it is
// not added or the temporary command cannot be made.
KtDbEntity* CAD_EntAddByArcCommand(KtCmd* source, KtEvent* event);
// The full circle of the source's 2D arc record's centre and radius.
KtDbEntity* CAD_EntAddByCircleCommand(KtCmd* source, KtEvent* event);
// The line of the source's line record.
KtDbEntity* CAD_EntAddByLineCommand(KtCmd* source, KtEvent* event);
// The poly of the source's poly record.
KtDbEntity* CAD_EntAddByPolyCommand(KtCmd* source, KtEvent* event);
