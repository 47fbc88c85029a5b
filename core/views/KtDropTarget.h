#pragma once
// Files dropped on the main frame. Dropping lands with the document layer's
// drop handling: until then the frame's target is the panes' target, which
// no drop ever reaches.
#include "core/views/KtViewStandIns.h"

// The main frame's drop target for drawing files.
class KtDropTarget : public COleDropTarget {};
