// The editing view's part of painting: the context each component is
// painted with, and the document's drawing hooks.
#include "photo/document/CLumoraShapeDraw.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraTracker.h"

CLumoraPaintContext CDocView::PaintContext()
{
    CLumoraPaintContext ctx;
    ctx.hqObject = m_paintSettings.hqObject;
    ctx.draftMode = m_paintSettings.draftMode;
    ctx.showOrnament = m_paintSettings.showOrnament;
    ctx.aliasObject = &m_paintSettings.aliasObject;
    ctx.shadowPoint = &m_paintSettings.shadowPoint;
    ctx.maxTextureSize = m_paintSettings.maxTextureSize;
    ctx.isSelected = [this](const CLumoraComponent& c) { return IsSelected(&c); };
    ctx.sharedPictures = m_bSharedPictures != 0;
    ctx.pictureCache = this;
    ctx.lightingMode = m_bLightingMode != 0;
    ctx.nightView = m_bNightView != 0;
    ctx.lightingLevel = m_nLightingLevel;
    ctx.fade = m_nFadePercent;
    ctx.fadedLayer = m_strFadeLayer;
    ctx.currentTool = m_nCurrentTool;
    ctx.isLayerVisible = m_isLayerVisible;
    return ctx;
}

void CDocView::InstallDrawing()
{
    CLumoraTracker::InstallDrawHook();
    CLumoraDrawHooks hooks = CLumoraEngineDoc::GetDrawHooks();
    // The painter draws into the context's bitmap untransformed: page
    // renderings and thumbnails are drawn at page scale.
    hooks.draw = [](CLumoraComponent& c, PfGraphics& g, CLumoraViewBase* view) {
        if (auto* docView = dynamic_cast<CDocView*>(view)) {
            CLumoraPaintContext ctx = docView->PaintContext();
            LumoraDrawComponent(c, g.Target(), ctx);
        } else {
            CLumoraPaintContext ctx;
            LumoraDrawComponent(c, g.Target(), ctx);
        }
    };
    CLumoraEngineDoc::SetDrawHooks(hooks);
}
