/*
 * Finds a component's class by dynamic_cast, gathers what that class adds into a paint subject,
 * and hands both to CLumoraRender::Draw. A polygon's settings travel as a copy, a light's points
 * and bright spot as pointers into the component. The subject and its records are locals that last
 * for one call.
 */
#include "photo/document/CLumoraShapeDraw.h"

#include <algorithm>

CLumoraPolyPaint LumoraPolyPaint(const CLumoraPoly& poly)
{
    CLumoraPolyPaint p;
    p.points = poly.m_points;
    p.patternOrigin = poly.m_ptPatternOrigin;
    p.scaleAnchor = poly.m_ptPatternHeight;
    // The target array holds four points and std::copy checks no bounds, so m_quad must not grow
    // beyond four.
    std::copy(std::begin(poly.m_quad), std::end(poly.m_quad), std::begin(p.patternQuad));
    // The second rectangle: the origin of a masked texture.
    p.maskRect = poly.m_rectPattern;
    p.dotStyle = poly.m_nStrokeMode2;
    p.dotShape = poly.m_nDotShape;
    p.colorize = poly.m_bTint != 0;
    p.colorizeColor = poly.m_crTint;
    p.colorLevel = poly.m_nTintAlpha;
    p.edgeColor = poly.m_crEdge;
    p.edgeSize = poly.m_nEdgeWidth;
    return p;
}

void LumoraDrawComponent(CLumoraComponent& component, PfBitmap& target, CLumoraPaintContext& context)
{
    if (dynamic_cast<CLumoraGroup*>(&component))
        return;
    CLumoraPaintSubject subject;
    if (auto* poly = dynamic_cast<CLumoraPoly*>(&component)) {
        const CLumoraPolyPaint paint = LumoraPolyPaint(*poly);
        subject.cls = CLumoraPaintClass::Poly;
        // The subject only points at paint, so Draw has to run before this block ends.
        subject.poly = &paint;
        CLumoraRender::Draw(component, subject, target, context);
        return;
    }
    // Texts, lights and images are told apart inside this branch, so they carry the rectangle's
    // shape too.
    if (auto* rect = dynamic_cast<CLumoraRect*>(&component)) {
        subject.rectShape = rect->m_nShape;
        if (auto* text = dynamic_cast<CLumoraText*>(&component)) {
            // The frame (a rectangle's drawing) under the text, then the text.
            if (text->DrawsFrame()) {
                subject.cls = CLumoraPaintClass::Rect;
                CLumoraRender::Draw(component, subject, target, context);
            }
            text->DrawText(target, context);
            return;
        } else if (auto* light = dynamic_cast<CLumoraLight*>(&component)) {
            CLumoraLightPaint paint;
            paint.lightType = light->m_nLightType;
            paint.level = light->m_displayLight.m_nDesignValue;
            // Addresses of the light's own fields, so a default pool the painter writes stays in
            // the component.
            paint.pool = &light->m_points;
            paint.poolCapacity = &light->m_nCapacity;
            paint.brightSpot = &light->m_ptBrightSpot;
            paint.hasPool = light->HasPool();
            subject.cls = CLumoraPaintClass::Light;
            subject.light = &paint;
            CLumoraRender::Draw(component, subject, target, context);
            return;
        } else {
            subject.cls = dynamic_cast<CLumoraImage*>(&component) ? CLumoraPaintClass::Image : CLumoraPaintClass::Rect;
        }
    }
    // A component that is neither polygon nor rectangle arrives here as Other, with shape 0 and
    // null poly and light.
    CLumoraRender::Draw(component, subject, target, context);
}
