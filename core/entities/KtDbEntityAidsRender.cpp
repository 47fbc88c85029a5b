// The drawing every entity shares: highlighting and drawing at once into
// every pane, the gate every Render passes first, and the entity's field
// values drawn as text beside it.
#include <cstring>
#include <string>
#include <vector>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtView.h"
#include "core/text/KtTextFragment.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/records/KtGeFont.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr double kExtentTolerance = 1e-6;
// Lines of field values are this many text heights apart.
constexpr double kDbaLineSpacing = 1.5;
// The longest field value text drawn, in bytes.
constexpr std::size_t kDbaTextBytes = 255;

bool highlighted(const KtDbEntity& e, unsigned renderFlags)
{
    return (e.Mode() & KtProperty::kModeHighlight) || (renderFlags & kRenderHighlighted);
}

// Layers are the drawing's business unless the caller draws every layer.
bool layersApply(unsigned renderFlags)
{
    return !(renderFlags & (kRenderAllLayers | kRenderIgnoreLayers));
}

// The bounding extent of the box's corners mapped to world coordinates.
KtGeExtent worldExtent(const KtDC& dc, const KtGeExtent& local)
{
    const KtGePoint3d& lo = local.Min();
    const KtGePoint3d& hi = local.Max();
    KtGePoint3d corners[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Every entity of an insert passes here: the four corners go through
    // the context's matrix in one call.
    dc.getTransformation().transformPoints(corners, 4);
    KtGeExtent world;
    world.set(corners[0], corners[0]);
    for (int i = 1; i < 4; ++i)
        world += static_cast<const AcGePoint3d&>(corners[i]);
    return world;
}

} // namespace

void KtDbEntity::Highlight(int)
{
    if (IsHighlighted())
        return;
    SetHighlight(1);
    RenderAllPanes(0);
}

void KtDbEntity::Unhighlight(int)
{
    if (!IsHighlighted())
        return;
    SetHighlight(0);
    RenderAllPanes(0);
}

void KtDbEntity::Erase()
{
    RenderAllPanes(kRenderErase);
}

void KtDbEntity::RenderAllPanes(unsigned renderFlags)
{
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    KtDbDrawing* dwg = GetDwg();
    if (!dwg)
        dwg = host.ActiveDrawing();
    if (!dwg)
        return;
    for (KtDocumentView* view : host.DocumentViews(dwg)) {
        if (!view || !view->HasViewRecord() || (view->ViewRecordFlags() & KtDocumentView::kViewRecordHidden) ||
            !(view->WindowState() & KtDocumentView::kWindowDrawable))
            continue;
        KtDC* dc = view->DrawingContext();
        if (!dc)
            continue;
        dc->GetDC(renderFlags | kRenderPanes);
        // Erasing paints the entity over in the sheet's colour.
        if (renderFlags & kRenderErase)
            dc->SetGlobalColor(host.SheetColor());
        if (renderFlags & kRenderRubberband)
            dc->StartRubberband(0);
        Render(dc, renderFlags | kRenderPanes);
        if (renderFlags & kRenderRubberband)
            dc->EndRubberband();
        if (renderFlags & kRenderErase)
            dc->ClearGlobalColor();
        dc->ReleaseDC();
    }
}

int KtDbEntity::PreRender(KtDC* dc, unsigned& renderFlags)
{
    if (!dc)
        return 0;
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    if (dc->IsPrinting() && host.ProgressAborted())
        return 0;
    KtDbDrawing* dwg = GetDwg();
    if (layersApply(renderFlags) && dwg && Layer() != KtDbDrawing::kNoRow && host.IsLayerMasked(dwg, Layer()))
        return 0;

    // The extent test is a plan view's: it measures x and y against the
    // plan's window. A camera looks along any direction, where a post
    // standing upright has no x or y span and a plan window means nothing.
    const KtView* shown = dc->GetView();
    const bool plan = !host.Is3D() && !(shown && shown->Is3D());
    KtGeExtent extent;
    if (plan && GetExtent(extent)) {
        const KtGePoint3d corner = extent.Min(), far = extent.Max();
        if (!dc->IsLCtoWCTransformIdentity())
            extent = worldExtent(*dc, extent);
        extent.Normalize(kExtentTolerance);
        // Smaller than a pixel both ways: one point says it is there.
        const double pixel = shown ? shown->onePixel() : 0.0;
        const double sx = extent.Max().x - extent.Min().x;
        const double sy = extent.Max().y - extent.Min().y;
        if (sx < pixel && sy < pixel) {
            dc->SetPen(Pen(), highlighted(*this, renderFlags) ? 1 : 0, 0);
            dc->SetPoint(corner, 1, renderFlags);
            return 0;
        }
        const double speck = shown ? pixel * shown->SpeckPixels() : 0.0;
        if (sx < speck && sy < speck) {
            dc->SetPen(Pen(), highlighted(*this, renderFlags) ? 1 : 0, 0);
            dc->DrawLine(corner, far, renderFlags);
            return 0;
        }
        if (!(renderFlags & kRenderInsideView)) {
            const int clip = dc->IsClippedWC(extent);
            if (clip == kClipInside)
                renderFlags |= kRenderInsideView;
            else if (clip == kClipOutside)
                return 0;
        }
    }

    if (layersApply(renderFlags) && Layer() != dc->GetLayer())
        dc->SetLayer(Layer());
    if (m_property.Mode() & KtProperty::kModeHighlight)
        renderFlags |= kRenderHighlighted;
    return 1;
}

KtStatus KtDbEntity::RenderDBA(KtDC* dc, unsigned renderFlags)
{
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    if (!dc)
        return KT_STATUS_OK;
    if (host.AppFlags2() & kAppFlag2RenderDBA) {
        host.RenderDBA(dc, renderFlags, this);
        return KT_STATUS_OK;
    }
    KtDbDrawing* dwg = GetDwg() ? GetDwg() : host.ActiveDrawing();
    const KtDbaVariables vars = host.DbaVariables(dwg);
    if (GetFieldCount() == 0 && !vars.DBAutoFields)
        return KT_STATUS_OK;

    // Only an entity that shows its fields has any drawn.
    std::vector<KtDbFieldExchangeItem> items;
    if (m_fields.dbFlag & 0x1) {
        items.resize(GetFieldCount());
        KtDbFieldsExchange exchange;
        exchange.values = items.data();
        exchange.count = static_cast<std::uint32_t>(items.size());
        GetFields(exchange);
        host.CompleteEntityFields(dwg, this, items);
    }
    if (items.empty())
        return KT_STATUS_OK;

    const double height = vars.DBVisibleHeight;
    KtGeFont font;
    font.SetHeight(height).SetWidthFactor(vars.TextAspect).SetFaceRow(vars.DBVisibleFont);
    std::int32_t pen = Pen();
    if (dwg) {
        std::int32_t colour = vars.DBVisibleColor;
        if (colour < 0)
            colour = dwg->FindClosestRow(~host.SheetColor() & 0xFFFFFFu);
        const std::int32_t merged = dwg->Merge(colour, 0, 0);
        if (merged != KtDbDrawing::kNoRow)
            pen = merged;
    }
    dc->SetPen(pen, highlighted(*this, renderFlags) ? 1 : 0, 0);
    dc->SetLineScaleFactor(1.0);
    dc->SetFont(font);
    const int align = dc->GetTextAlign();
    dc->SetTextAlign(0);

    // The block of lines is centred on the anchor, the first item lowest.
    KtGePoint3d anchor;
    GetFieldPosition(anchor);
    double y = anchor.y - height / 2;
    if (items.size() > 1)
        y -= 0.75 * height * static_cast<double>(items.size() - 1);
    const double scaleX = dc->getTransformation().getScales().sx;
    for (const KtDbFieldExchangeItem& item : items) {
        const std::string own(item.text, strnlen(item.text, sizeof item.text));
        if ((renderFlags & kRenderIgnoreLayers) && !own.empty() && own[0] == '%' &&
            host.ParseFieldRow(dwg, own.substr(1)) == 0)
            continue;
        const std::string text(PfTextCodec::CutToBytes(host.FormatFieldValue(dwg, item, this), kDbaTextBytes));
        KtTextFragment run;
        run.SetText(text.c_str());
        run.SetFont(static_cast<std::uint32_t>(vars.DBVisibleFont));
        run.SetHeight(height);
        std::vector<float> measured;
        run.CharWidths(0.0, measured);
        HvFloatArray widths;
        double width = 0.0;
        for (float w : measured) {
            const float scaled = static_cast<float>(w * scaleX);
            widths.Add(scaled);
            width += scaled;
        }
        dc->DrawTextA(text.c_str(), KtGePoint3d(anchor.x - width / 2, y, anchor.z), &widths, renderFlags, -1, -1);
        y += kDbaLineSpacing * height;
    }
    dc->SetTextAlign(align);
    return KT_STATUS_OK;
}
