#pragma once
// The object snap engine as the commands reach it. Its searches (entity
// points, intersections, the grid, the guides) live in folders above the
// commands, so the engine is installed from above at start-up; while none is
// installed the commands take the plain mapping of the device point and lock
// nothing.
class KtDbEntity;
class KtSnap;
class KtView;

class KtSnapEngine {
public:
    virtual ~KtSnapEngine() = default;
    // Fills snap (a fresh record of its device point) with the best point
    // found near it, considering only entity when given; nonzero when snap
    // holds a usable world point.
    virtual int SnapFind(KtView* view, KtSnap* snap, KtDbEntity* entity, unsigned long flags) = 0;
};

// Installs engine (null: none) and returns the one installed before.
KtSnapEngine* KtSetSnapEngine(KtSnapEngine* engine);
// The installed engine; null while none is.
KtSnapEngine* KtGetSnapEngine();
