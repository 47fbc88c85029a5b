#pragma once
// What the drawings of a landscape program ask of the program: their entity
// operations come from the program's application, they are landscape
// drawings, a library symbol is read from the manager's library file, and a
// change marks the document that holds the drawing, so that closing it asks
// to save. Each program makes its own drawing class; everything else keeps
// the drawing core's answers. The drawing's views are the panes of the
// documents that show it.
#include "core/document/KtDwgHost.h"

class LvApp;

class LvDwgHost : public KtDwgHost {
public:
    explicit LvDwgHost(LvApp& app) : m_app(app) {}
    // The panes of the documents open on the drawing.
    void ForEachView(KtDwg& drawing, const std::function<void(KtDwgView&)>& visit) override;
    std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDwg& drawing) override;
    bool InLandscape() override;
    // The symbol at index of the manager's library number library, read
    // from its file.
    bool LibrarySymbol(int library, int index, std::string& name, int& objectId, unsigned& flags) override;
    void SetModified(KtDwg& drawing, bool modified) override;

protected:
    LvApp& App() const { return m_app; }

private:
    LvApp& m_app;
};
