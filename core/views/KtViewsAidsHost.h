#pragma once
// The entities' application services with the drawing windows added: the
// view windows that show a drawing, so that what an entity draws at once
// into every pane (a new entity, its highlight, its erasing) reaches the
// screen. The rest is the drawing library's answers.
#include <map>
#include <memory>
#include <vector>

#include "core/document/KtDwgAidsHost.h"

class CMfcView;

class KtViewsAidsHost : public KtDwgAidsHost {
public:
    KtViewsAidsHost();
    ~KtViewsAidsHost() override;
    KtViewsAidsHost(const KtViewsAidsHost&) = delete;
    KtViewsAidsHost& operator=(const KtViewsAidsHost&) = delete;

    // The view windows of every open document of drawing; each window keeps
    // its object while it lives, so that a walk inside another finds the
    // same ones.
    std::vector<KtDocumentView*> DocumentViews(KtDbDrawing* drawing) override;
    // An insert and an entity's label are offered to the application first.
    bool RenderSymbol(KtDC* dc, KtDbDrawing* drawing, KtDbEntity* insert) override;
    void RenderDBA(KtDC* dc, unsigned flags, KtDbEntity* entity) override;
    // Of the application's second flags, whether it draws the entities'
    // labels itself (RenderDBA).
    std::uint32_t AppFlags2() override;

private:
    class Pane;
    std::map<const CMfcView*, std::unique_ptr<Pane>> m_panes;
};
