#pragma once
// What the planner's drawings ask of the program: their class and their
// entity operations come from the planner's application, they are landscape
// drawings, and a change marks the document that holds the drawing, so that
// closing it asks to save. Everything else keeps the drawing core's answers.
#include "core/document/KtDwgHost.h"

class LvPlannerApp;

class LvPlannerDwgHost : public KtDwgHost {
public:
    explicit LvPlannerDwgHost(LvPlannerApp& app) : m_app(app) {}
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override;
    std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDwg& drawing) override;
    bool InLandscape() override;
    // The symbol at index of the manager's library number library, read
    // from its file.
    bool LibrarySymbol(int library, int index, std::string& name, int& objectId, unsigned& flags) override;
    void SetModified(KtDwg& drawing, bool modified) override;

private:
    LvPlannerApp& m_app;
};
