// The planner's render hooks: symbols drawn as pictures of their plants in
// the drawing's render style, raster pictures drawn with their transparency,
// the style commands and their pressed buttons, and the drawing's picture
// beside a copy.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/KtClipboardOffer.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/tables/KtVar.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/text/KtTextFragment.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvFile.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/KtDbPicture.h"
#include "core/render/KtBitmap.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeExtent.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvRenderStyles.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "platform/PfBitmap.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfUi.h"

namespace {

// RenderSymbol multiplies by this because the insert's angle is handled in radians, while the
// image is turned in degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr unsigned long kWhite = 0xFFFFFF;
// WM_COMMAND 328: every view of the drawing drawn again.
constexpr int kCmdRedrawAllViews = 328;

// The lambda runs during static initialisation for its side effect, the registration; the bool it
// returns only gives the constant something to hold, hence the attribute against an
// unused-variable warning.
[[maybe_unused]] const bool kRegistered = [] {
    LvRegisterPlannerTarget("LvRenderStyle", &LvRenderStyleTarget);
    return true;
}();

// Reads an integer field of an entity, with 0 standing for a missing drawing, a missing field
// table or a missing value. A caller for whom a stored 0 differs from no value must pass has, as
// StyleImage does for a symbol's own style; for a transparency the plain 0 is enough, since it
// means fully opaque.
int FieldInt(KtDwg* drawing, const KtDbEntity* entity, int field, bool* has = nullptr)
{
    auto* landscape = dynamic_cast<LvDwg*>(drawing);
    int value = 0;
    const bool found = landscape && landscape->Fields() && landscape->Fields()->Value(entity, field, &value);
    if (has)
        *has = found;
    return found ? value : 0;
}

} // namespace

// Gives the free function LvRenderStyleTarget a planner to work on; while it is null, the style
// commands report 0 and change nothing.
LvPlannerApp* LvPlannerApp::s_renderPlanner = nullptr;

// Passes the command id on to SetRenderStyle and turns its answer into 1 or 0, so an id that is no
// render style also gives 0.
long LvRenderStyleTarget(LvDwg* drawing, int id, long /*value*/)
{
    LvPlannerApp* planner = LvPlannerApp::s_renderPlanner;
    return planner && planner->SetRenderStyle(drawing, id) ? 1 : 0;
}

// Joins the render path setting, the style's folder label and the text of the style's catalogue
// column into a file name. An empty result means that there is no picture to look for: the style
// has no row or column, there is no catalogue, or reading it threw.
std::string LvPlannerApp::StylePictureFile(int objectId, int style)
{
    const LvRenderStyle* row = LvRenderStyleRow(style);
    LvDbObject* db = ObjectDatabase();
    if (!row || !row->column || !db)
        return {};
    std::string text;
    try {
        text = db->RenderData(objectId, row->column);
    } catch (...) {
        return {};
    }
    return LvStylePictureName(KtIni::GetString(kPathRender), LoadStringA(row->folderLabel, nullptr), text);
}

// Finds the picture of a symbol in the style that applies to it, or null when there is none to
// draw. The pointer belongs to m_renderCache and must not be deleted. The cache is keyed by object
// id, so every insert of the same object shares one image, and settings of a single insert have to
// be made anew before each draw.
LvBmp* LvPlannerApp::StyleImage(KtDwg* drawing, KtDbInsert* insert)
{
    if (!drawing || !insert)
        return nullptr;
    bool hasOwn = false;
    const int own = FieldInt(drawing, insert, LvFields::kRenderView, &hasOwn);
    // The drawing's style and the symbol's own one, if it has any, are settled here; a result
    // outside 1 to 6, such as 0, has no picture.
    const int style = LvSymbolRenderStyle(drawing->UserInteger4(), hasOwn, own);
    if (style < 1 || style > 6)
        return nullptr;
    const int objectId = insert->ObjectID();
    LvRenderMap* entry = m_renderCache.GetAt(objectId);
    if (!entry) {
        // The new map is moved into the cache, so the entry is looked up again afterwards instead
        // of being kept from before the move.
        if (!m_renderCache.SetAt(objectId, std::make_unique<LvRenderMap>(objectId)))
            return nullptr;
        entry = m_renderCache.GetAt(objectId);
    }
    LvBmp* image = entry->Image(style);
    if (!image->isImage()) {
        // A picture that is not there yet is looked for again at every draw.
        const std::string file = StylePictureFile(objectId, style);
        if (!file.empty() && LvFile(file.c_str(), false).IsExisting(false))
            image->load(file);
    }
    return image->isImage() ? image : nullptr;
}

// Draws the style picture in place of the symbol and returns true only once it has been drawn. A
// missing picture, a missing extent or an exception gives false.
bool LvPlannerApp::RenderSymbol(KtDC* dc, KtDwg* drawing, KtDbInsert* insert)
{
    try {
        if (!dc)
            return false;
        LvBmp* image = StyleImage(drawing, insert);
        if (!image)
            return false;
        // The picture covers the extent of the symbol unrotated, and turns
        // with it.
        const KtGeAngle rotation = insert->rotation();
        const double radians = double(rotation);
        KtGeExtent extent;
        bool found;
        if (radians != 0.0) {
            // The extent is measured with the rotation at zero because the box around a turned
            // symbol is larger: a square of side 10 turned by 45 degrees fills a box of about
            // 14.1. The image is turned by setRotation further down, so a turned box would make it
            // too large.
            insert->setRotation(KtGeAngle(0.0));
            found = insert->GetExtent(extent);
            insert->setRotation(rotation);
        } else {
            found = insert->GetExtent(extent);
        }
        if (!found)
            return false;
        CPoint a, b;
        dc->MapXYZ_WCtoDC(extent.Min(), a);
        dc->MapXYZ_WCtoDC(extent.Max(), b);
        // Device y grows downwards, so the top comes from the upper corner and the bottom from the
        // lower one. If the minimum maps to (10, 90) and the maximum to (60, 20), the rectangle is
        // left 10, top 20, right 60, bottom 90.
        const CRect rect(a.x, b.y, b.x, a.y);
        // The field holds transparency and the image wants opacity: 30 becomes 70, and a symbol
        // without the field gets 100.
        image->setOpacity(100 - FieldInt(drawing, insert, LvFields::kTransparency));
        image->setTransparentColor(kWhite);
        PfDrawTarget* target = dc->GetDC(0);
        image->setOutputDPI(dc->IsPrinting() && target ? target->LogPixelsX() : 0);
        image->setRotation(radians * kDegreesPerRadian);
        image->draw(target, rect, nullptr, true, false);
        if (!dc->IsPrinting())
            dc->ReleaseDC();
        return true;
    } catch (...) {
        return false;
    }
}

// Draws an unturned raster picture through m_workingImage, which is reused from picture to
// picture. Each setting is therefore made again before the draw; leaving out the flip, for
// example, would carry over the mirroring of the picture before.
bool LvPlannerApp::RenderPicture(KtDC* dc, KtDbPicture* picture, const CRect& rect)
{
    try {
        if (!dc || !picture)
            return false;
        // A turned picture is the core's to draw.
        if (std::fabs(double(picture->Instance().Rotation())) > 1e-6)
            return false;
        KtDwg* drawing = GetDwg();
        const KtDbInsert* owner = CAD_EntGetRenderingInsert();
        // Inside an insert the insert's transparency replaces the picture's own, even when the
        // insert has no such field: a picture set to 40 is then drawn with opacity 100.
        const int transparency = owner ? FieldInt(drawing, owner, LvFields::kTransparency)
                                       : FieldInt(drawing, picture, LvFields::kTransparency);
        PfDrawTarget* target = dc->GetDC(0);
        m_workingImage.setOutputDPI(dc->IsPrinting() && target ? target->LogPixelsX() : 0);
        m_workingImage.setOpacity(100 - transparency);
        m_workingImage.setTransparentColor(kWhite);
        m_workingImage.flip(picture->IsFlippedH() != 0, picture->IsFlippedV() != 0);
        std::unique_ptr<PfBitmap> bitmap = KtBitmap::DibCvtDibToBitmap(picture->DIB(), nullptr, 0);
        // The device context has been fetched by now, so this early return has to release it too.
        if (!bitmap) {
            dc->ReleaseDC();
            return false;
        }
        m_workingImage.draw(target, rect, bitmap.get(), true, false);
        dc->ReleaseDC();
        return true;
    } catch (...) {
        // The core draws the picture itself.
        return false;
    }
}

// Works on a local image, so the opacity and resolution given here leave m_workingImage and the
// cached style pictures untouched.
void LvPlannerApp::RenderBitmapWithOpacity(PfDrawTarget* target, const CRect& rect, const PfBitmap* bitmap,
    int opacity, int dpi)
{
    LvBmp image;
    image.setOpacity(opacity);
    image.setOutputDPI(dpi);
    image.draw(target, rect, bitmap, true, false);
}

// Returns 0 for a copy without Shift. With Shift the result is 1 whether or not a picture could be
// made, so it does not tell that one was offered.
int LvPlannerApp::CopyToClipboard(KtClipboardOffer& data, KtDwg* drawing, KtView* /*view*/, bool shiftDown)
{
    if (!shiftDown)
        return 0;
    auto* planner = dynamic_cast<LvPlannerDwg*>(drawing);
    if (!planner)
        return 1;
    // The picture goes through a private temporary file and memory only.
    const bool selectionOnly = planner->Selection() && planner->Selection()->IsAny(0);
    LvBmp picture;
    if (!planner->MakeThumbnail(picture, selectionOnly ? 1 : 0))
        return 1;
    LvFile encoded;
    // The bytes are copied into a vector because encoded, which holds them, ends with this
    // function.
    if (picture.FileData(&encoded, LvBmp::kPng) && encoded.Data())
        data.Cache("image/png", std::vector<uint8_t>(encoded.Data(), encoded.Data() + encoded.DataSize()));
    return 1;
}

// The style is read from the drawing itself, so the pressed button follows the active drawing. An
// id that is no style command gives a negative style and is never pressed.
bool LvPlannerApp::IsToolPressed(int id)
{
    LvDwg* drawing = GetDwg();
    if (!drawing)
        return false;
    const int style = LvRenderStyleOfCommand(id);
    return style >= 0 && drawing->UserInteger4() == style;
}

// Stores the style in the drawing's UserInteger4, where StyleImage and IsToolPressed read it, and
// only then posts the redraw. For an id that is no style command nothing is changed.
bool LvPlannerApp::SetRenderStyle(LvDwg* drawing, int id)
{
    const int style = LvRenderStyleOfCommand(id);
    if (!drawing || style < 0)
        return false;
    PfWaitCursor wait;
    drawing->SetLayerCurrent(LvLayers::kLegend, true);
    drawing->SetUserInteger4(style);
    PostCommand(kCmdRedrawAllViews, kCmdCodeProgram, kPostToMainFrame);
    return true;
}

// Draws the legend label of a symbol, plant cluster or symbol fill whose show flag is set. False
// means that no label was drawn.
bool LvPlannerApp::RenderDBA(KtDC* dc, unsigned flags, KtDbEntity* entity)
{
    constexpr unsigned kRenderHighlight = 0x4;
    // The label beside the entity rather than on it.
    constexpr int kDbFlagShow = 0x1, kDbFlagToRight = 0x2;
    if (!dc || !entity || !(entity->GetDBFlag() & kDbFlagShow))
        return false;
    auto* host = dynamic_cast<KtDwgEntityHost*>(entity->GetDwg());
    auto* drawing = host ? dynamic_cast<LvPlannerDwg*>(&host->Drawing()) : nullptr;
    if (!drawing || !drawing->Fields())
        return false;
    // The label's source: the insert itself, or the insert of a plant
    // cluster or a symbol fill.
    const KtDbEntity* source = nullptr;
    if (auto* group = dynamic_cast<KtDbGroup*>(entity)) {
        KtDbInsert* inner = drawing->IsGroupCluster(group);
        if (!inner)
            inner = drawing->IsGroupSymbolFill(group);
        source = inner;
    } else if (dynamic_cast<KtDbInsert*>(entity)) {
        source = entity;
    }
    if (!source)
        return false;
    std::string text;
    int key = 0;
    // A legend key goes before a legend string, and for each of them the insert is asked before
    // the entity. A key whose text is empty ends without a label; the string is not tried after
    // it.
    if (drawing->Fields()->Value(source, LvFields::kLegendKey, &key) ||
        drawing->Fields()->Value(entity, LvFields::kLegendKey, &key))
        text = drawing->LegendKey(key);
    else if (!drawing->Fields()->Value(source, LvFields::kLegendString, &text) &&
             !drawing->Fields()->Value(entity, LvFields::kLegendString, &text))
        return false;
    if (text.empty())
        return false;

    // The drawing's label variables.
    const KtVar& vars = drawing->Variables();
    const double height = vars.DBVisibleHeight;
    KtGeFont font;
    font.SetHeight(height).SetWidthFactor(vars.TextAspect).SetFaceRow(vars.DBVisibleFont);
    std::int32_t colour = vars.DBVisibleColor;
    // A negative colour asks for contrast with the sheet: the sheet colour is inverted and cut to
    // 24 bits, so white 0xFFFFFF gives black 0x000000.
    if (colour < 0)
        colour = drawing->EntityHost()->FindClosestRow(~KtGetEntityAidsHost().SheetColor() & 0xFFFFFFu);
    std::int32_t pen = entity->Pen();
    // The entity's own pen stays in use when no merged row can be had.
    if (const std::int32_t merged = drawing->EntityHost()->Merge(colour, 0, 0); merged != KtDbDrawing::kNoRow)
        pen = merged;
    const bool highlighted = (entity->Mode() & KtProperty::kModeHighlight) || (flags & kRenderHighlight);
    dc->SetPen(pen, highlighted ? 1 : 0, 0);
    dc->SetLineScaleFactor(1.0);
    dc->SetFont(font);
    const int align = dc->GetTextAlign();
    // The label is centred by hand below, so the alignment is set to 0 for the draw and the
    // caller's value is put back after it.
    dc->SetTextAlign(0);

    KtGePoint3d at;
    entity->GetFieldPosition(at);
    // Half the height down centres the text on the position: a label of height 10 starts 5 lower.
    at.y -= 0.5 * height;
    if (entity->GetDBFlag() & kDbFlagToRight) {
        KtGeExtent extent;
        if (entity->GetExtent(extent))
            at.x = extent.Max().x + 0.6 * height;
    }
    KtTextFragment run;
    run.SetText(text.c_str());
    run.SetFont(static_cast<std::uint32_t>(vars.DBVisibleFont));
    run.SetHeight(height);
    std::vector<float> measured;
    run.CharWidths(0.0, measured);
    const double scaleX = dc->getTransformation().getScales().sx;
    HvFloatArray widths;
    double width = 0.0;
    // Scaled widths of 4 and 6 add up to 10 and move the start 5 to the left. The same widths go
    // to DrawTextA, so the drawn spacing matches the centring.
    for (float w : measured) {
        const float scaled = static_cast<float>(w * scaleX);
        widths.Add(scaled);
        width += scaled;
    }
    at.x -= width / 2;
    dc->DrawTextA(text.c_str(), at, &widths, flags, -1, -1);
    dc->SetTextAlign(align);
    return true;
}
