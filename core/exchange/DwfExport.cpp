// The DWF export driver (extent, mapping, header, attributes, the walk) and
// the writers of each entity kind. Writers read the drawing only: arcs,
// circles and ellipses become points here, never temporary entities.
#include "core/exchange/DwfExport.h"
#include "core/exchange/KtExportEntityTypes.h"

#include "core/dwf/WT_Objects.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>

#include "core/app/CAD_DocFile.h"
#include "core/app/CAD_Get.h"
#include "core/document/KtDwg.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilterExport.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/util/KtDlgRunner.h"
#include "platform/PfUi.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/tables/KtTblFonts.h"
#include "core/text/KtTextFragment.h"
#include "core/text/KtTextFragmentArray.h"
#include "geometry/records/KtGeFontRecord.h"
#include "core/polys/CAD_ComputeHatchLines.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/settings/KtIni.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblScene.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfImage.h"

namespace {

// Kept at file level so that DwfCoordinateRange can report it without an exporter. WriteHeader
// sets it from the settings on each export, and it then holds that value until the next one.
double g_range = kDwfRangeFull;

using namespace kt_export;

// The drawing's line styles ("Style").
constexpr int kTblStyleTable = 9;
// The table of linear units.
constexpr int kTblLinearUnits = 22;
// The table of marker types.
constexpr int kTblMarkers = 28;
// The table of fonts.
constexpr int kTblFonts = 12;
// Points asked of an ellipse's or a circle's outline.
constexpr int kOutlinePoints = 36;
// The angle between neighbouring points when FlattenPoly turns a bulged segment into chords: 5
// degrees, in radians.
constexpr double kBulgeStep = 5.0 * KtGeAngle::kPi / 180.0;
constexpr double kMinSide = 1e-6;
// The cut applied to scene names and layer names before they go into the file.
constexpr int kMaxNameChars = 32;

// The base is used as an index into kUnits, so a row must stand at the position of its own type
// number. A new unit goes at the end, or the indices of the others no longer match.
struct UnitRow {
    int type;
    int base;
    const char* name;
    double inches;
};
// Each linear unit, the unit it is reduced to and that unit's inches.
constexpr UnitRow kUnits[] = {
    {0, 0, "Inches", 1}, {1, 1, "Feet", 12}, {2, 1, "Feet", 12}, {3, 3, "Meters", 39.37007874015748},
    {4, 4, "Centimeters", 0.39370078740157477}, {5, 5, "Millimeters", 0.03937007874015748},
    {6, 0, "Inches", 1}, {7, 1, "Feet", 12}, {8, 1, "Feet", 12},
};

// The low byte is red and the third byte blue: 0x0000FF becomes red 255, green 0, blue 0. Alpha is
// fixed at 255.
WT_RGBA32 FromColorRef(PfColorRef c)
{
    return WT_RGBA32(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), 255);
}

std::string Cut(const std::string& text, std::size_t chars) { return text.substr(0, chars); }

// Tells whether an already truncated value can be cast to 32 bits. The bounds are one past the
// limits and exclusive: 2147483647 passes and 2147483648 does not. NaN and infinity fail, so the
// cast after it is defined.
bool Fits(double v)
{
    return std::isfinite(v) && v > double(std::numeric_limits<std::int32_t>::min()) - 1.0 &&
           v < double(std::numeric_limits<std::int32_t>::max()) + 1.0;
}

// Passes a null entity on as a null list, so the callers need one test for both.
KtDbList* SubList(KtDbEntity* entity, int which)
{
    return entity ? entity->GetEntList(which) : nullptr;
}

} // namespace

double DwfCoordinateRange() { return g_range; }

// The style number is the index into the table, so the order of its nine rows is the mapping. Any
// other number, a user's style among them, gives Solid; the dashes of user styles are cut by
// DwfPattern instead.
int DwfLinePatternOfStyle(int style)
{
    static constexpr int kPatterns[] = {WT_Line_Pattern::Solid, WT_Line_Pattern::Short_Dash,
        WT_Line_Pattern::Long_Dash, WT_Line_Pattern::Long_Dash_Short_Dash,
        WT_Line_Pattern::Medium_Dash_Short_Dash_Short_Dash, WT_Line_Pattern::Dotted, WT_Line_Pattern::Dash_Dot,
        WT_Line_Pattern::Long_Dash_Dot_Dot, WT_Line_Pattern::Medium_Dash_Dot_Short_Dash_Dot};
    return style >= 0 && style < 9 ? kPatterns[style] : WT_Line_Pattern::Solid;
}

DwfExport::DwfExport(KtDwg* dwg) : m_dwg(dwg) {}

DwfExport::~DwfExport() = default;

// ---- Mapping ------------------------------------------------------------------------

WT_Logical_Point DwfExport::MapPoint(const KtGePoint3d& p)
{
    // Works on a copy because the mapping to world coordinates changes the point in place.
    KtGePoint3d w = p;
    // Outside every placement the point is already in world coordinates.
    if (m_transformDepth > 0)
        m_transform.MapXYZ_LCtoWC(w);
    // Subtract the origin, scale, then cut toward zero: x 12.345 with origin 10 and scale 100
    // gives 234. The z coordinate is dropped after the placement has been applied.
    const double x = std::trunc((w.x - m_origin.x) * m_scale), y = std::trunc((w.y - m_origin.y) * m_scale);
    if (!Fits(x) || !Fits(y)) {
        // The flag stays set until ClearOutOfRange. A caller clears it, maps all the points of one
        // drawable and tests it once. The zero point returned here is a filler and must not be
        // written.
        m_outOfRange = true;
        return WT_Logical_Point{};
    }
    return WT_Logical_Point{std::int32_t(x), std::int32_t(y)};
}

WT_Logical_Point DwfExport::MapPoint2d(const KtGePoint2d& p) { return MapPoint(KtGePoint3d(p.x, p.y, 0)); }

std::int32_t DwfExport::MapLength(double length)
{
    // Lengths take the scale of the enclosing placements but no origin: 2 units at scale 100
    // inside an insert scaled by 0.5 give 100. It shares the out-of-range flag with MapPoint.
    const double v = std::trunc(length * m_scale * m_transformScale);
    if (!Fits(v)) {
        m_outOfRange = true;
        return 0;
    }
    return std::int32_t(v);
}

// Turns an angle into 65535 steps to the turn, with the rotation of the enclosing placements
// added. A quarter turn gives 16383, and minus a quarter turn is first brought to three quarters
// and gives 49151.
std::uint16_t DwfExport::MapAngle(double radians) const
{
    double a = radians + m_transformRotation;
    if (!std::isfinite(a))
        return 0;
    // fmod keeps the sign of its argument, so a negative angle needs one more turn to come into
    // the range from zero.
    a = std::fmod(a, KtGeAngle::kTwoPi);
    if (a < 0)
        a += KtGeAngle::kTwoPi;
    const double v = std::trunc(a / KtGeAngle::kTwoPi * 65535.0);
    return std::uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

// Each push needs its PopTransform. The scale and rotation are read from the combined matrix, not
// from this placement alone, so that MapLength and MapAngle agree with MapPoint in nested inserts.
void DwfExport::PushTransform(const KtGeInstance& placement)
{
    m_transform.push(placement);
    ++m_transformDepth;
    const KtGeMatrix3d top = m_transform.matrix3d();
    m_transformScale = top.getScale();
    m_transformRotation = double(top.getRotation());
}

void DwfExport::PopTransform()
{
    m_transform.pop();
    --m_transformDepth;
    // What lies below is read again instead of dividing the old scale out, which would fail for a
    // scale of zero and gather rounding errors.
    const KtGeMatrix3d top = m_transform.matrix3d();
    m_transformScale = top.getScale();
    m_transformRotation = double(top.getRotation());
}

// Either corner can raise the out-of-range flag, so a caller that cares clears it first and tests
// it afterwards.
WT_Logical_Box DwfExport::MapBox(const KtGeBox2d& box)
{
    return WT_Logical_Box{MapPoint2d(box.Min()), MapPoint2d(box.Max())};
}

// ---- Header ---------------------------------------------------------------------------

KtGeBox2d DwfExport::Extent(bool withScenes) const
{
    // The sheet is the fallback, and the extent of the entities replaces it when it is usable.
    // Scene boxes are then joined to whichever was taken, so they widen the extent but do not
    // replace it.
    const KtGeBox3d sheet = m_dwg->DrawingSheet();
    KtGeBox2d extent(sheet.Min().x, sheet.Min().y, sheet.Max().x, sheet.Max().y);
    KtGeBox2d entities;
    if (m_dwg->GetExtent(entities, false) && std::isfinite(entities.Min().x) && std::isfinite(entities.Max().y) &&
        entities.Max().x >= entities.Min().x && entities.Max().y >= entities.Min().y)
        extent = entities;
    // A zero extent takes the sheet.
    if (!(extent.Max().x - extent.Min().x > 0) && !(extent.Max().y - extent.Min().y > 0))
        extent = KtGeBox2d(sheet.Min().x, sheet.Min().y, sheet.Max().x, sheet.Max().y);
    if (withScenes) {
        if (auto* scenes = dynamic_cast<KtTbl_SCENE*>(m_dwg->GetScenePtr())) {
            for (int row = 0; row < scenes->GetCount(); ++row) {
                KtGeBox2d box;
                // One scene with a bad box is left out by itself. An infinite side let in here
                // would make the scale in WriteHeader zero or not a number.
                if (!scenes->GetRowRect(row, box) || !std::isfinite(box.Min().x) || !std::isfinite(box.Max().x) ||
                    !std::isfinite(box.Min().y) || !std::isfinite(box.Max().y))
                    continue;
                // Both corners of the scene's box are compared on each axis, so a box whose
                // corners are stored the other way round widens the extent just as well.
                extent.set(std::min(extent.Min().x, std::min(box.Min().x, box.Max().x)),
                    std::min(extent.Min().y, std::min(box.Min().y, box.Max().y)),
                    std::max(extent.Max().x, std::max(box.Min().x, box.Max().x)),
                    std::max(extent.Max().y, std::max(box.Min().y, box.Max().y)));
            }
        }
    }
    return extent;
}

bool DwfExport::GrowAndMap(KtGeBox2d& box) const
{
    // Each side at least 1e-6, then grown by the percentage, half on each
    // side. A percentage below 0 or past 1000 is taken as its limit.
    double percent = double(KtIni::GetIndex(kIniEnlargePercentage));
    // A value that is not finite counts as no enlargement. The clamp alone would not settle a NaN.
    percent = std::isfinite(percent) ? std::min(1000.0, std::max(0.0, percent)) : 0.0;
    double w = box.Max().x - box.Min().x, h = box.Max().y - box.Min().y;
    double x0 = box.Min().x, y0 = box.Min().y;
    // Written as a negated comparison so that NaN is replaced too. A level line, with no height,
    // gets a side of 1e-6 here.
    if (!(w >= kMinSide))
        w = kMinSide;
    if (!(h >= kMinSide))
        h = kMinSide;
    // With 10 percent, a box from 0,0 to 100,50 grows by 10 and 5 and becomes -5,-2.5 to 105,52.5.
    const double gx = w * percent / 100.0, gy = h * percent / 100.0;
    x0 -= gx / 2;
    y0 -= gy / 2;
    box.set(x0, y0, x0 + w + gx, y0 + h + gy);
    // The box has been changed by now even when the answer is false, so the caller must look at
    // the answer before using it.
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(w + gx) && std::isfinite(h + gy);
}

// Sets up the mapping, opens the output and writes the records that precede the entities. It gives
// 0 when the extent yields no usable scale, which is found out before anything is opened. The
// steps depend on each other: origin and scale come before any mapped box, and background and
// colour map before the first SetColor.
int DwfExport::WriteHeader(KtSaveContext* context)
{
    const bool binary = KtIni::GetBool(kIniDwfWriteBinary);
    const bool compressed = KtIni::GetBool(kIniDwfWriteCompressed);
    m_invertPen = KtIni::GetBool(kIniInvertPenColor);
    m_invertPattern = KtIni::GetBool(kIniInvertPatternColor);
    m_hiddenLayers = KtIni::GetBool(kIniDwfWriteHiddenLayers);
    m_pens = dynamic_cast<KtTbl_PEN*>(m_dwg->GetPenPtr());
    m_styles = dynamic_cast<KtTbl_STYLE*>(m_dwg->GetTablePtr(kTblStyleTable));

    // The scenes are included here because their boxes are mapped below as named views and should
    // fall within the coordinate range.
    KtGeBox2d extent = Extent(true);
    set_binary(binary);
    if (!GrowAndMap(extent))
        return 0;
    m_origin = extent.Min();
    g_range = KtIni::GetBool(kIniDwfUseCoordSpace) ? kDwfRangeSmall : kDwfRangeFull;
    // One scale serves both axes so that shapes keep their proportions. The longer side fills the
    // range and the shorter one takes its share: a 200 by 100 extent uses the whole range in x and
    // half of it in y.
    const double side = std::max(extent.Max().x - extent.Min().x, extent.Max().y - extent.Min().y);
    m_scale = g_range / side;
    // A side so long that the scale comes out as zero, or one that is not finite, ends the export
    // here.
    if (!std::isfinite(m_scale) || !(m_scale > 0))
        return 0;

    // The bytes go to the save context's file.
    set_write_action([context](const void* data, std::size_t size) {
        // The lambda holds the context by pointer, so the context must outlive the writing, up to
        // the close() in DwfWriteDrawing.
        context->WriteBytes(data, size);
        return true;
    });
    open();

    WT_Drawing_Info info;
    info.m_author = program_invocation_short_name ? program_invocation_short_name : "";
    info.m_comments = m_dwg->ProjectKeywords();
    info.m_creator = m_dwg->ProjectDraftsman();
    info.m_description = m_dwg->ProjectTitle();
    info.m_source_filename = m_dwg->FileInfo().path;
    info.m_source_creation_time.m_text = "Unknown";
    info.m_source_modification_time.m_text = "Unknown";
    char date[33] = {};
    CAD_FmtCurrentDateTime(1 | 4, 0, date, sizeof date);
    const auto now = std::int32_t(std::time(nullptr));
    info.m_creation_time = {now, date};
    info.m_modification_time = {now, date};
    if (auto* scenes = dynamic_cast<KtTbl_SCENE*>(m_dwg->GetScenePtr())) {
        for (int row = 0; row < scenes->GetCount(); ++row) {
            const std::string name = Cut(scenes->GetRowName(row), kMaxNameChars);
            KtGeBox2d box;
            if (name.empty() || !scenes->GetRowRect(row, box))
                continue;
            // Cleared for each scene, so that a view which cannot be mapped is dropped without
            // taking the following ones with it.
            ClearOutOfRange();
            const WT_Logical_Box mapped = MapBox(box);
            if (!OutOfRange())
                info.m_named_views.push_back(WT_Named_View{mapped, name});
        }
    }
    // Units: the linear unit reduced to its base, its name and inches.
    const int type = m_dwg->UnitLinearType();
    // A unit type without a row stays on inches. Otherwise the row's base leads to the unit
    // written: type 2 has base 1, which is feet with 12 inches.
    const UnitRow* unit = &kUnits[0];
    for (const UnitRow& row : kUnits)
        if (row.type == type)
            unit = &kUnits[row.base];
    info.m_units.m_text = unit->name;
    // The drawing's own unit table can supply another name for the same unit. An empty name there
    // keeps the built-in one.
    if (KtTbl* units = m_dwg->GetTablePtr(kTblLinearUnits)) {
        const std::string name = units->GetRowName(unit->type);
        if (!name.empty())
            info.m_units.m_text = Cut(name, 256);
    }
    double* m = info.m_units.m_matrix;
    // The matrix takes a length in the named unit to file coordinates. With feet, scale 100 and
    // origin x 5, one foot becomes 12 * 100 - 500 = 700.
    m[0] = m[5] = m_scale * unit->inches;
    m[10] = m[15] = 1;
    m[12] = -m_origin.x * m_scale;
    m[13] = -m_origin.y * m_scale;
    WT_Serialize(*this, info);

    // The opening view leaves the scenes out. It is grown by the same percentage as the mapped
    // extent, which contains it, so it lies within that extent.
    KtGeBox2d view = Extent(false);
    GrowAndMap(view);
    ClearOutOfRange();
    WT_View(MapBox(view)).serialize(*this);

    // Kept as a member because SetColor compares entity colours with it.
    m_background = FromColorRef(CAD_GetSheetColor());
    WT_Background(m_background).serialize(*this);
    // Compression begins after the records above and applies to binary files alone. The text form
    // stays uncompressed whatever the compression setting says.
    set_compressed(binary && compressed);

    // The rows are added in palette order because SetColor looks colours up by palette index. An
    // empty palette still gets one entry, black, so that the map is not empty.
    WT_Color_Map map;
    if (auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_dwg->GetPalettePtr()))
        for (int row = 0; row < palette->GetCount(); ++row)
            map.add(FromColorRef(palette->GetRGB(row)));
    if (map.size() == 0)
        map.add(WT_RGBA32(0, 0, 0));
    set_color_map(map);
    // The remembered choice belongs to the colour map in force when it was made, so a new map has
    // to forget it.
    m_lastColour = LastColour{};
    return 1;
}

// ---- Attributes and the walk -------------------------------------------------------

void DwfExport::SetColor(int index, bool invert)
{
    // The same request as last time reuses the entry chosen then and spares the search for the
    // closest colour. The rendition is still compared, because other code may have set another
    // colour in between.
    if (m_lastColour.valid && m_lastColour.index == index && m_lastColour.invert == invert) {
        if (desired_rendition().m_color_index != m_lastColour.chosen)
            set_color_index(m_lastColour.chosen);
        return;
    }
    WT_RGBA32 colour = color_map().map(index);
    int chosen = index;
    // A colour equal to the background would not be seen, so the entry closest to the inverted
    // background is taken: on a white sheet the one closest to black. Other colours keep their own
    // index.
    if (invert && colour == m_background) {
        const WT_RGBA32 inverted(255 - m_background.m_r, 255 - m_background.m_g, 255 - m_background.m_b, 255);
        chosen = color_map().closest_index(inverted);
    }
    set_color_index(chosen);
    m_lastColour = LastColour{true, index, invert, chosen};
}

// Gives the line style of the entity's pen. The walk's result is reused for the very entity it was
// resolved for. Others, such as parts of a dimension or members of an insert, are resolved here
// without regard to the inserts. False means that no pen was found.
bool DwfExport::PatternStyle(KtDbEntity* entity, int& style)
{
    if (entity && entity == m_penEntity) {
        style = m_penStyle;
        return m_penResolved;
    }
    KtPen pen;
    if (!entity || !m_pens || !m_pens->GetPEN(entity->Pen(), entity->Layer(), nullptr, &pen))
        return false;
    style = pen.lineStyle;
    return true;
}

const KtLineStyle* DwfExport::UserStyle(int style)
{
    return m_styles ? m_styles->UserStyle(style) : nullptr;
}

// Goes back to the pen colour after a fill has changed the current one. The inserts are passed on,
// so the result matches the one the walk found for the same entity. If the pen does not resolve,
// the colour stays as it is.
void DwfExport::SetPenColor(KtDbEntity* entity)
{
    KtPen pen;
    KtTbl_PEN* pens = m_pens;
    if (pens && pens->GetPEN(entity->Pen(), entity->Layer(), &m_inserts, &pen))
        SetColor(KtTbl_COLOR::COLORtoPAL(pen.colourIndex), m_invertPen);
}

int DwfExport::WriteEntities(KtDbList* list)
{
    WriteEntitiesOf(list, m_inserts.empty());
    return 1;
}

// Sets layer, colour, line pattern and link for each entity before WriteEntity writes its shape.
// Inserts and groups come back here with their own lists, so their members get attributes of their
// own.
void DwfExport::WriteEntitiesOf(KtDbList* list, bool topLevel)
{
    if (!list)
        return;
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    KtTbl_PEN* pens = m_pens;
    for (KtDbEntity* entity = list->Head(); entity; entity = list->Next(entity)) {
        std::int32_t layer = entity->Layer();
        if (layer == kNoLayer || layer < 0)
            layer = m_defaultLayer;
        // No insert encloses the entity. Hidden layers are filtered at this depth only: what an
        // insert contains is written along with it, whatever the layers of the members.
        const bool depth0 = m_inserts.empty();
        if (!m_hiddenLayers && depth0 && layers && layer != kNoLayer && layer >= 0 && layers->IsLayerMasked(layer))
            continue;
        // The layer's name is looked up when the layer changes. An entity
        // holds its layer's handle, which is not the layer's row: the rows
        // are sorted by name and keep no place for a deleted layer.
        if (layer != kNoLayer && layer >= 0 && desired_rendition().m_layer != layer + 1) {
            // The file's layer numbers start one above the drawing's handles, so handle 0 is
            // written as 1. The test above adds the same 1.
            desired_rendition().m_layer = layer + 1;
            const std::string* name = layers ? layers->HandleName(layer) : nullptr;
            desired_rendition().m_layer_name = Cut(name ? *name : std::string(), kMaxNameChars);
        }
        // Outside inserts a pen resolves by its index and layer alone: the
        // last resolution is taken again for the same two.
        bool resolved = false;
        int colour = 0, style = 0;
        // Inside an insert the result can depend on the inserts around the entity, so there the
        // remembered pen is neither used nor stored.
        if (depth0 && m_lastPen.valid && m_lastPen.pen == entity->Pen() && m_lastPen.layer == entity->Layer()) {
            resolved = m_lastPen.resolved;
            colour = m_lastPen.colour;
            style = m_lastPen.style;
        } else {
            KtPen pen;
            resolved = pens && pens->GetPEN(entity->Pen(), entity->Layer(), &m_inserts, &pen);
            colour = resolved ? pen.colourIndex : 0;
            style = resolved ? pen.lineStyle : 0;
            if (depth0)
                m_lastPen = LastPen{true, entity->Pen(), entity->Layer(), resolved, colour, style};
        }
        // Without a resolved pen the entity is still written, in the colour and pattern left by
        // the one before it.
        if (resolved) {
            SetColor(KtTbl_COLOR::COLORtoPAL(colour), m_invertPen);
            write_line_pattern(DwfLinePatternOfStyle(style));
        }
        // Outside inserts the walker's resolution (without inserts) is this.
        m_penEntity = depth0 ? entity : nullptr;
        m_penResolved = resolved;
        m_penStyle = style;
        // An insert in the main list has put its link, even an empty one, into the list before its
        // members are reached. The list is then not empty, so the members keep the insert's link
        // instead of their own.
        if (depth0 || desired_rendition().m_urls.empty()) {
            const std::string link = entity->GetHyperlink();
            std::vector<WT_URL_Item>& urls = desired_rendition().m_urls;
            // The list is built anew only when the link differs, which saves the allocations for
            // long runs of entities without one.
            if (urls.size() != 1 || urls[0].m_index != 0 || urls[0].m_address != link || urls[0].m_name != link)
                urls = {WT_URL_Item{0, link, link}};
        }
        (void)topLevel;
        WriteEntity(entity);
    }
}

// Chooses the writer by the entity's type code. Each writer checks the class itself with a
// dynamic_cast and writes nothing on a mismatch. The answer is 1 in every case, also when nothing
// was written.
int DwfExport::WriteEntity(KtDbEntity* entity)
{
    if (!entity)
        return 1;
    const std::int32_t type = entity->GetTYPE();
    if (type == kTypeLine) {
        WriteLine(entity);
    } else if (type == kTypeArc) {
        WriteArc(entity);
    } else if (type == kTypeCircle) {
        WriteCircle(entity);
    } else if (type >= kTypePolyFirst && type <= kTypePolyLast) {
        WritePoly(entity);
    } else if (type == kTypeEllipse) {
        WriteEllipse(entity);
    } else if (type == kTypeText) {
        WriteText(entity);
    } else if (type == kTypeMarker) {
        WriteMarker(entity);
    } else if (type == kTypePicture) {
        WritePicture(entity);
    } else if (type >= kTypeDimensionFirst && type <= kTypeDimensionLast) {
        // The parts take the dimension's own colour and line pattern.
        if (KtDbList* parts = SubList(entity, kDimensionParts))
            for (KtDbEntity* part = parts->Head(); part; part = parts->Next(part))
                WriteEntity(part);
    } else if (type == kTypeInsert) {
        auto* insert = dynamic_cast<KtDbInsert*>(entity);
        // An insert whose definition or list is missing is passed over before any state is
        // changed, so there is nothing to undo.
        KtDbSymbol* symbol = insert ? insert->GetDefinition() : nullptr;
        KtDbList* list = symbol ? symbol->GetEntList(kSymListCurrent) : nullptr;
        if (!list)
            return 1;
        // An insert of the drawing's own list (not of a symbol, group or
        // dimension) gives entities without a layer their layer.
        if (const KtDbList* holder = entity->GetList(); holder && holder->Kind() == KtDbList::kKindMain)
            m_defaultLayer = entity->Layer();
        PushTransform(insert->Placement());
        // The innermost insert stands first. WriteText relies on this order when it takes front()
        // as the context for formulas, and the erase below removes the same first place.
        m_inserts.insert(m_inserts.begin(), entity);
        WriteEntitiesOf(list, false);
        m_inserts.erase(m_inserts.begin());
        PopTransform();
    } else if (type == kTypeGroup) {
        // Members of a group go through the walk and get their own attributes, unlike the parts of
        // a dimension, which are handed straight to WriteEntity. A group has no placement to push.
        WriteEntitiesOf(SubList(entity, kGroupMembers), m_inserts.empty());
    }
    // Containers, details, pictures, texts, markers and unknown kinds write
    // nothing here.
    return 1;
}

// ---- Writers --------------------------------------------------------------------------

void DwfExport::WritePoints(const std::vector<KtGePoint3d>& points, KtLinePattern* pattern)
{
    if (points.size() < 2)
        return;
    // With dashes, each segment goes to the walker, and DwfPattern checks the range piece by
    // piece. A plain pattern writes the points as one polyline, which is dropped whole if any
    // point cannot be mapped.
    if (pattern && !pattern->IsPlain()) {
        for (std::size_t i = 1; i < points.size(); ++i)
            pattern->WalkLine(points[i - 1], points[i]);
        return;
    }
    ClearOutOfRange();
    std::vector<WT_Logical_Point> mapped;
    mapped.reserve(points.size());
    for (const KtGePoint3d& p : points)
        mapped.push_back(MapPoint(p));
    // A drawable with a point beyond 32 bits is skipped.
    if (!OutOfRange())
        WT_Polyline(std::move(mapped)).serialize(*this);
}

void DwfExport::WriteLine(KtDbEntity* entity)
{
    const auto* line = dynamic_cast<const KtDbLine*>(entity);
    if (!line)
        return;
    // Init must come before the first WalkLine, as it gives the walker its exporter, without which
    // nothing is emitted.
    DwfPattern pattern;
    pattern.Init(m_dwg, entity, this);
    pattern.WalkLine(line->startPoint(), line->endPoint());
}

void DwfExport::WriteArc(KtDbEntity* entity)
{
    if (const auto* arc = dynamic_cast<const KtDbArc*>(entity))
        WriteArcPoints(entity, arc->center(), arc->radius(), double(arc->startAngle()), double(arc->endAngle()), false);
}

void DwfExport::WriteCircle(KtDbEntity* entity)
{
    if (const auto* circle = dynamic_cast<const KtDbCircle*>(entity))
        WriteArcPoints(entity, circle->center(), circle->radius(), 0.0, KtGeAngle::kTwoPi, true);
}

// Serves arcs and circles alike. The points are in the entity's own coordinates, and the enclosing
// placements are applied when they are mapped. The shape is written as a line without a fill.
void DwfExport::WriteArcPoints(KtDbEntity* entity, const KtGePoint3d& centre, double radius, double start,
    double end, bool closed)
{
    // The negated test also turns away a radius that is NaN, along with zero and negative ones.
    if (!std::isfinite(radius) || !(radius > 0) || !std::isfinite(start) || !std::isfinite(end))
        return;
    const KtGeEllipArc3d arc(centre, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), radius, radius, start, end);
    KtGePoint3dArray outline;
    const int n = arc.GetEllipseOutline(outline, kOutlinePoints);
    std::vector<KtGePoint3d> points;
    for (int i = 0; i < n; ++i)
        points.push_back(outline[i]);
    // A full circle's outline ends before it meets its start, so the first point is repeated to
    // close the line.
    if (closed && !points.empty())
        points.push_back(points.front());
    DwfPattern pattern;
    pattern.Init(m_dwg, entity, this);
    WritePoints(points, &pattern);
}

void DwfExport::WriteEllipse(KtDbEntity* entity)
{
    const auto* ellipse = dynamic_cast<const KtDbEllipse*>(entity);
    KtGeEllipArc3d arc;
    if (!ellipse || ellipse->get(arc) != KT_STATUS_OK)
        return;
    KtGePoint3dArray outline;
    const int n = arc.GetEllipseOutline(outline, kOutlinePoints);
    std::vector<KtGePoint3d> points;
    for (int i = 0; i < n; ++i)
        points.push_back(outline[i]);
    const bool closed = arc.isClosed();
    if (closed && !points.empty())
        points.push_back(points.front());
    // A closed ellipse is treated like a closed polyline and so can carry a fill. An open one is
    // just a line.
    if (closed) {
        WriteClosedPoly(entity, points, true);
        return;
    }
    DwfPattern pattern;
    pattern.Init(m_dwg, entity, this);
    WritePoints(points, &pattern);
}

// Appends vertices first to last, both included, with bulged segments broken into chords. A
// negative last stands for the final vertex. With closed set, the last vertex joins back to first,
// not to vertex 0, so that WriteRegion can flatten one ring at a time.
void DwfExport::FlattenPoly(const KtDbPoly& poly, std::vector<KtGePoint3d>& points, bool closed, int first, int last)
{
    const int count = int(poly.VertexCount());
    const KtGePoint3d* p = poly.Points();
    const KtGeVertex* v = poly.Vertices();
    if (!p || count <= 0)
        return;
    if (last < 0 || last >= count)
        last = count - 1;
    if (first < 0 || first > last)
        return;
    for (int i = first; i <= last; ++i) {
        const int next = i + 1 > last ? first : i + 1;
        const double bulge = v ? v[i].bulge : 0.0;
        // Three cases give the bare vertex: a bulge too small to matter, the last vertex of an
        // open line, which starts no segment, and a bulge that is not finite.
        if (std::fabs(bulge) <= KtGeVertex::kBulgeTol || (!closed && i == last) || !std::isfinite(bulge)) {
            points.push_back(p[i]);
            continue;
        }
        const KtGeCircArc2d arc(AcGePoint2d(p[i].x, p[i].y), AcGePoint2d(p[next].x, p[next].y), bulge);
        const double r = arc.Radius();
        // Points that lie on top of each other, for example, give no usable circle. The vertex is
        // kept so that the line stays connected.
        if (!(r > 0) || !std::isfinite(r)) {
            points.push_back(p[i]);
            continue;
        }
        const double s = double(arc.StartAng()), e = double(arc.EndAng());
        const KtGePoint2d c = arc.Center();
        // At most a turn in 5 degree steps.
        if (bulge > 0) {
            // A quarter turn gives 19 points, from 0 to 90 degrees. The small tolerance lets the
            // end point in despite the rounding of the repeated sum, and the second condition
            // stops the loop after one turn.
            for (double a = s; a <= e + 1e-12 && a - s <= KtGeAngle::kTwoPi + 1e-9; a += kBulgeStep)
                points.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a), p[i].z);
        } else {
            // A negative bulge runs the other way, so the arc is walked from its end angle down.
            // The points then still lead from this vertex to the next.
            for (double a = e; a >= s - 1e-12 && e - a <= KtGeAngle::kTwoPi + 1e-9; a -= kBulgeStep)
                points.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a), p[i].z);
        }
    }
    if (closed && !points.empty())
        points.push_back(points.front());
}

// Open lines, closed ones with holes and closed ones without go three ways. Only a closed polyline
// can be filled, and one with holes needs its rings kept apart.
void DwfExport::WritePoly(KtDbEntity* entity)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly)
        return;
    std::vector<KtGePoint3d> points;
    if (!poly->IsClosed()) {
        FlattenPoly(*poly, points, false, 0, -1);
        WriteOpenPoly(entity, points);
        return;
    }
    if (poly->NumberHoles() > 0) {
        WriteRegion(poly);
        return;
    }
    FlattenPoly(*poly, points, true, 0, -1);
    // The outline is drawn unless every vertex is a hidden edge.
    bool outline = true;
    if (const KtGeVertex* v = poly->Vertices()) {
        outline = false;
        // One visible edge is enough for the whole outline to be drawn. Without vertex data
        // nothing is hidden, and the outline stays on.
        for (std::uint32_t i = 0; i < poly->VertexCount(); ++i)
            if (!(v[i].flags & KtGeVertex::kHidden))
                outline = true;
    }
    WriteClosedPoly(entity, points, outline);
}

namespace {

// The face list of the detail the drawing draws, when the polyline is wide
// (faces, not the plain runs of a polyline with arcs or hidden segments).
constexpr unsigned kFaceListLevel = 2;

// Null means that the caller should draw the plain points. That is also the answer for an ellipse
// passed in by WriteClosedPoly. The list stays with the polyline and is not freed by the callers.
KtGeFacelist2d* WideFaces(KtDbEntity* entity)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly)
        return nullptr;
    KtGeFacelist2d* faces = poly->GetFaceList(kFaceListLevel);
    if (!faces || !faces->IsBuilt() || faces->IsSimple() || faces->Faces().empty())
        return nullptr;
    return faces;
}

} // namespace

void DwfExport::WriteFaceList(const KtGeFacelist2d& faces, KtLinePattern* pattern)
{
    const std::vector<KtGePoint3d>& pts = faces.Points();
    const bool walk = pattern && !pattern->IsPlain();
    if (faces.IsSimple()) {
        std::size_t at = 0;
        for (std::int32_t n : faces.RunCounts()) {
            // The runs lie one after another in the point array, so a wrong count would shift
            // every run after it. The rest is given up at that point.
            if (n <= 0 || at + std::size_t(n) > pts.size())
                break;
            if (n >= 2) {
                if (walk) {
                    for (std::int32_t k = 1; k < n; ++k)
                        pattern->WalkLine(pts[at + std::size_t(k)], pts[at + std::size_t(k) - 1]);
                } else {
                    WritePoints(std::vector<KtGePoint3d>(pts.begin() + std::ptrdiff_t(at),
                                    pts.begin() + std::ptrdiff_t(at + std::size_t(n))),
                        nullptr);
                }
            }
            at += std::size_t(n);
        }
        return;
    }
    // Faces refer to points by signed 16-bit index. Negative and too large ones are caught here,
    // and the face that uses them is left out.
    auto in = [&](std::int16_t i) { return i >= 0 && std::size_t(i) < pts.size(); };
    for (const KtGeFace2d& f : faces.Faces()) {
        std::vector<std::int16_t> corners;
        switch (f.Shape()) {
        case KtGeFace2d::kLine: corners = {f.startRight, f.endRight}; break;
        // Down one side and back along the other, which keeps the outline of the quad from
        // crossing itself.
        case KtGeFace2d::kQuad: corners = {f.startRight, f.endRight, f.endLeft, f.startLeft}; break;
        default: corners = {f.startRight, f.endRight, f.endLeft}; break;
        }
        bool good = true;
        for (std::int16_t c : corners)
            good = good && in(c);
        if (!good)
            continue;
        // Each face is checked by itself, so one that cannot be mapped leaves a gap without ending
        // the list.
        ClearOutOfRange();
        std::vector<WT_Logical_Point> mapped;
        for (std::int16_t c : corners)
            mapped.push_back(MapPoint(pts[std::size_t(c)]));
        if (OutOfRange())
            continue;
        if (mapped.size() == 2)
            WT_Polyline(std::move(mapped)).serialize(*this);
        else
            WT_Polygon(std::move(mapped)).serialize(*this);
    }
}

// For a wide line the faces replace the flattened points altogether. The points are used when
// there are no such faces.
void DwfExport::WriteOpenPoly(KtDbEntity* entity, const std::vector<KtGePoint3d>& points)
{
    DwfPattern pattern;
    pattern.Init(m_dwg, entity, this);
    if (KtGeFacelist2d* faces = WideFaces(entity)) {
        WriteFaceList(*faces, &pattern);
        return;
    }
    WritePoints(points, &pattern);
}

// The fill is written first and the outline over it, in the pen's colour. The outline flag affects
// plain polylines; a wide one draws its faces regardless.
void DwfExport::WriteClosedPoly(KtDbEntity* entity, const std::vector<KtGePoint3d>& points, bool outline)
{
    DwfPattern pattern;
    pattern.Init(m_dwg, entity, this);
    if (KtGeFacelist2d* faces = WideFaces(entity)) {
        // The fill takes the union of the faces, the outline the faces.
        KtGePoly fill;
        if (faces->GetFillPOLY(fill, false, kFaceListLevel, true) && fill.m_points) {
            ClearOutOfRange();
            std::vector<WT_Logical_Point> mapped;
            std::vector<KtGePoint3d> boundary;
            for (std::uint32_t i = 0; i < fill.m_count; ++i) {
                // The same corners are kept in both forms: the mapped ones for a solid fill, the
                // unmapped ones for the hatch computation, which works in drawing coordinates.
                boundary.push_back(fill.m_points[i]);
                mapped.push_back(MapPoint(fill.m_points[i]));
            }
            if (!OutOfRange())
                WriteFill(entity, mapped, boundary);
        }
        SetPenColor(entity);
        WriteFaceList(*faces, &pattern);
        return;
    }
    if (points.size() < 2)
        return;
    ClearOutOfRange();
    std::vector<WT_Logical_Point> mapped;
    for (const KtGePoint3d& p : points)
        mapped.push_back(MapPoint(p));
    // Unlike the wide case above, an unmappable point here drops the outline along with the fill,
    // since both use the same points.
    if (OutOfRange())
        return;
    WriteFill(entity, mapped, points);
    if (!outline)
        return;
    // WriteFill may have left the colour of the solid or of the hatch lines behind.
    SetPenColor(entity);
    WritePoints(points, &pattern);
}

namespace {

// The exporter whose fill the hatch computation is drawing, and the layer
// of the entity it hatches.
DwfExport* g_hatchExporter = nullptr;
// The hatch computation takes a plain function pointer and hands back no pointer of ours, so the
// exporter and the layer reach the callback through these two variables. WriteHatch sets both
// around its call.
std::int32_t g_hatchLayer = 0;

// Called for each computed segment. The pen comes from the property passed along with it, the
// layer from the hatched entity.
int DwfHatchSegment(KtDwg*, AcGeLineSeg3d* segment, KtProperty* property)
{
    if (g_hatchExporter && segment && property)
        DwfHatchLine(KtGePoint3d(segment->startPoint()), KtGePoint3d(segment->endPoint()), property->Pen(),
            g_hatchLayer);
    return 1;
}

// The boundary rings (counts per ring) as one free poly, each ring after
// the first starting a loop.
std::unique_ptr<KtDbPoly> HatchBoundaryOf(const std::vector<KtGePoint3d>& points,
    const std::vector<std::int32_t>& counts)
{
    std::vector<KtGeVertex> vertices(points.size());
    std::size_t at = 0;
    for (std::size_t r = 0; r < counts.size(); ++r) {
        // The counts must be positive and fit within the points. Otherwise there is no boundary,
        // and WriteHatch writes nothing.
        if (counts[r] <= 0 || at + std::size_t(counts[r]) > points.size())
            return nullptr;
        // With counts 5 and 4, vertex 5 is marked as the start of the second ring. The first ring
        // needs no mark.
        if (r > 0)
            vertices[at].flags = KtGeVertex::kLoopHeader;
        at += std::size_t(counts[r]);
    }
    std::vector<KtGePoint3d> ring(points.begin(), points.begin() + std::ptrdiff_t(at));
    vertices.resize(at);
    if (ring.size() < 3)
        return nullptr;
    KtGePoly record;
    record.m_flags = KtGePoly::kClosed | (counts.size() > 1 ? KtGePoly::kHasVertexData : 0u);
    record.m_count = std::uint32_t(ring.size());
    // The record only points at the local vectors, so both have to live until SetPOLY has
    // returned.
    record.m_points = ring.data();
    record.m_vertices = counts.size() > 1 ? vertices.data() : nullptr;
    auto poly = std::make_unique<KtDbPoly>();
    if (poly->SetPOLY(record) != KT_STATUS_OK)
        return nullptr;
    return poly;
}

} // namespace

// Does nothing unless a hatch is being written, because WriteHatch is what sets the exporter.
void DwfHatchLine(const KtGePoint3d& from, const KtGePoint3d& to, std::int32_t pen, std::int32_t layer)
{
    if (g_hatchExporter)
        g_hatchExporter->WriteHatchLine(from, to, pen, layer);
}

// Each hatch line is mapped, coloured and written by itself, so a line that cannot be mapped is
// left out and the others remain. The pen is resolved through the enclosing inserts; without a
// result the current colour and pattern stay.
void DwfExport::WriteHatchLine(const KtGePoint3d& from, const KtGePoint3d& to, std::int32_t pen, std::int32_t layer)
{
    ClearOutOfRange();
    std::vector<WT_Logical_Point> mapped = {MapPoint(from), MapPoint(to)};
    if (OutOfRange())
        return;
    KtPen resolved;
    if (m_pens && m_pens->GetPEN(pen, layer, &m_inserts, &resolved)) {
        SetColor(KtTbl_COLOR::COLORtoPAL(resolved.colourIndex), m_invertPen);
        desired_rendition().m_line_pattern = DwfLinePatternOfStyle(resolved.lineStyle);
    }
    WT_Polyline(std::move(mapped)).serialize(*this);
}

void DwfExport::WriteHatch(KtDbEntity* entity, const std::vector<KtGePoint3d>& points,
    const std::vector<std::int32_t>& counts)
{
    // The hatch keeps its size and direction after the mapping of the
    // enclosing inserts.
    const KtProperty& property = entity->Property();
    // A scale of 2 inside an insert scaled by 4 is computed as 0.5 and comes out as 2 again once
    // the lines are mapped. In the same way 45 degrees inside an insert turned by 30 is computed
    // as 15. A zero insert scale is taken as 1 to avoid the division.
    const double scale = property.HatchScale() / (m_transformScale != 0 ? m_transformScale : 1);
    const double angle = double(property.HatchAngle()) - m_transformRotation;
    std::unique_ptr<KtDbPoly> boundary = HatchBoundaryOf(points, counts);
    if (!boundary || !m_dwg)
        return;
    // The adjusted scale and angle go into a copy, since the exporter must not change the drawing.
    KtProperty record = property;
    record.SetHatchScale(scale);
    record.SetHatchAngle(KtGeAngle(angle));
    DwfExport* const before = g_hatchExporter;
    const std::int32_t layerBefore = g_hatchLayer;
    g_hatchExporter = this;
    g_hatchLayer = entity->Layer();
    // The variables are put back on failure as well. Otherwise the exporter pointer would outlive
    // the DwfExport object, which goes away when DwfWriteDrawing is left.
    try {
        CAD_ComputeHatchLines(m_dwg, boundary.get(), &record, property.PatternIndex(), 0, &DwfHatchSegment);
    } catch (...) {
        g_hatchExporter = before;
        g_hatchLayer = layerBefore;
        throw;
    }
    g_hatchExporter = before;
    g_hatchLayer = layerBefore;
}

// Method 1 fills with a solid colour, method 2 with hatch lines, and any other leaves the area
// empty. Two points or fewer enclose nothing. The current colour may have changed on return, so
// the callers set the pen colour again before the outline.
void DwfExport::WriteFill(KtDbEntity* entity, const std::vector<WT_Logical_Point>& mapped,
    const std::vector<KtGePoint3d>& boundary)
{
    if (mapped.size() <= 2)
        return;
    const int method = entity->Property().PatternMethod();
    if (method == 2) {
        WriteHatch(entity, boundary, {std::int32_t(boundary.size())});
        return;
    }
    if (method != 1)
        return;
    SetColor(entity->Property().Solid(), m_invertPattern);
    WT_Polygon(mapped).serialize(*this);
}

// Splits the polyline into rings, fills them together so that the holes stay open, then draws each
// ring's outline.
void DwfExport::WriteRegion(KtDbPoly* poly)
{
    const KtGeVertex* v = poly->Vertices();
    const int count = int(poly->VertexCount());
    std::vector<std::int32_t> counts;
    std::vector<KtGePoint3d> all;
    std::vector<std::vector<KtGePoint3d>> rings;
    int first = 0;
    for (int i = 1; i <= count; ++i) {
        // The end is tested first, so the vertex past the last one is not read. With 8 vertices
        // and a loop header at 4, the rings are 0 to 3 and 4 to 7, each of 5 points with its start
        // repeated.
        if (i == count || (v && (v[i].flags & KtGeVertex::kLoopHeader))) {
            std::vector<KtGePoint3d> ring;
            FlattenPoly(*poly, ring, true, first, i - 1);
            counts.push_back(std::int32_t(ring.size()));
            all.insert(all.end(), ring.begin(), ring.end());
            rings.push_back(std::move(ring));
            first = i;
        }
    }
    ClearOutOfRange();
    std::vector<WT_Logical_Point> mapped;
    for (const KtGePoint3d& p : all)
        mapped.push_back(MapPoint(p));
    // The rings make one shape, so a single unmappable point drops the whole region, outlines
    // included.
    if (OutOfRange())
        return;
    if (poly->Property().PatternMethod() == 1 && !mapped.empty()) {
        std::vector<std::int32_t> nonEmpty;
        for (std::int32_t n : counts)
            if (n > 0)
                nonEmpty.push_back(n);
        SetColor(poly->Property().Solid(), m_invertPattern);
        write_contour_set(nonEmpty, mapped);
    } else if (poly->Property().PatternMethod() == 2 && !mapped.empty()) {
        WriteHatch(poly, all, counts);
    }
    // The fill has changed the colour, and the outlines must be lines in the pen's colour without
    // a fill.
    SetPenColor(poly);
    desired_rendition().m_fill = false;
    DwfPattern pattern;
    pattern.Init(m_dwg, poly, this);
    if (KtGeFacelist2d* faces = WideFaces(poly)) {
        WriteFaceList(*faces, &pattern);
        return;
    }
    for (const auto& ring : rings)
        if (ring.size() > 1)
            WritePoints(ring, &pattern);
}

namespace {

// The outline of a marker's arc: 36 points to the turn, a closed arc
// repeating its first point.
std::vector<KtGePoint3d> ArcOutline(const KtMkrCurve& curve)
{
    std::vector<KtGePoint3d> points;
    if (!(curve.radius > 0) || !std::isfinite(curve.radius))
        return points;
    // The marker's curve is flat, in the marker's own coordinates. WriteMarker has pushed the
    // placement that moves it to its spot on the drawing.
    const KtGeEllipArc3d arc(KtGePoint3d(curve.centre.x, curve.centre.y, 0), AcGeVector3d(1, 0, 0),
        AcGeVector3d(0, 1, 0), curve.radius, curve.radius, curve.startAngle, curve.endAngle);
    KtGePoint3dArray outline;
    const int n = arc.GetEllipseOutline(outline, kOutlinePoints);
    for (int i = 0; i < n; ++i)
        points.push_back(outline[i]);
    if (arc.isClosed() && !points.empty())
        points.push_back(points.front());
    return points;
}

} // namespace

namespace {

// Fixed point of 17.15 bits.
constexpr std::int64_t kFixOne = 1 << 15;

// 64 bits are needed: a coordinate of 65535 pixels times 32768 is already close to 2 to the 31st,
// and MapQuad adds up four of them.
struct FixPoint {
    std::int64_t x, y;
};

// The source rectangle x0..x1, y0..y1 (in pixels) mapped onto the
// quadrilateral q (corners in 17.15 fixed point, in the order of the
// rectangle's corners x0,y0; x1,y0; x1,y1; x0,y1): split at the sides'
// midpoints together with the matching quarter of the rectangle while it
// covers more than one destination pixel; then the source pixel under the
// quarter's centre lands on the destination pixel under the quad's centre.
template <class Plot>
void MapQuad(const FixPoint q[4], double x0, double y0, double x1, double y1, int depth, const Plot& plot)
{
    std::int64_t minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    // Both sides of the bounding box must be down to one pixel. Each split halves them, so 65536
    // pixels take about 16 levels; the depth of 40 is a stop for the recursion and not the usual
    // end.
    if ((maxX - minX <= kFixOne && maxY - minY <= kFixOne) || depth >= 40) {
        const std::int64_t cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4;
        plot(int((x0 + x1) / 2), int((y0 + y1) / 2), int(cx / kFixOne), int(cy / kFixOne));
        return;
    }
    const FixPoint top{(q[0].x + q[1].x) / 2, (q[0].y + q[1].y) / 2};
    const FixPoint right{(q[1].x + q[2].x) / 2, (q[1].y + q[2].y) / 2};
    const FixPoint bottom{(q[2].x + q[3].x) / 2, (q[2].y + q[3].y) / 2};
    const FixPoint left{(q[3].x + q[0].x) / 2, (q[3].y + q[0].y) / 2};
    const FixPoint mid{(top.x + bottom.x) / 2, (top.y + bottom.y) / 2};
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    // Each quarter keeps the corner order of the whole, starting at the corner for its least x and
    // y. That is what pairs it with the right quarter of the source rectangle in the calls below.
    const FixPoint a[4] = {q[0], top, mid, left};
    const FixPoint b[4] = {top, q[1], right, mid};
    const FixPoint c[4] = {mid, right, q[2], bottom};
    const FixPoint d[4] = {left, mid, bottom, q[3]};
    MapQuad(a, x0, y0, xm, ym, depth + 1, plot);
    MapQuad(b, xm, y0, x1, ym, depth + 1, plot);
    MapQuad(c, xm, ym, x1, y1, depth + 1, plot);
    MapQuad(d, x0, ym, xm, y1, depth + 1, plot);
}

} // namespace

// Copies one pixel from three bytes to four and makes it opaque. Positions outside either image
// are ignored, which MapQuad relies on, as its rounding may land just past an edge. When several
// source pixels meet on one destination pixel, the last one stays.
void DwfExport::PlotPixel(const std::vector<std::uint8_t>& rgb, int width, int height, int sx, int sy,
    std::vector<std::uint8_t>& rgba, int outWidth, int outHeight, int dx, int dy)
{
    if (dx < 0 || dy < 0 || dx >= outWidth || dy >= outHeight || sx < 0 || sy < 0 || sx >= width || sy >= height)
        return;
    const std::uint8_t* src = rgb.data() + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 3;
    std::uint8_t* dst = rgba.data() + (std::size_t(dy) * std::size_t(outWidth) + std::size_t(dx)) * 4;
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = 255;
}

bool DwfExport::RotateDib(const std::vector<std::uint8_t>& rgb, int width, int height, double angle, int& outWidth,
    int& outHeight, std::vector<std::uint8_t>& rgba)
{
    // Corner 1 at the width along -angle, corner 3 at the height along
    // -(angle - 90 degrees), corner 2 at both; truncated and shifted so that
    // the least x and y are 0.
    const double c1x = width * std::cos(-angle), c1y = width * std::sin(-angle);
    const double c3x = height * std::cos(-(angle - KtGeAngle::kPi / 2)), c3y = height * std::sin(-(angle - KtGeAngle::kPi / 2));
    // For 100 by 50 turned by 90 degrees the corners are 0,0; 0,-100; 50,-100 and 50,0. Rows count
    // downward, which is why the angle is negated.
    double cx[4] = {0, std::trunc(c1x), std::trunc(c1x + c3x), std::trunc(c3x)};
    double cy[4] = {0, std::trunc(c1y), std::trunc(c1y + c3y), std::trunc(c3y)};
    const double minX = *std::min_element(cx, cx + 4), minY = *std::min_element(cy, cy + 4);
    const double maxX = *std::max_element(cx, cx + 4), maxY = *std::max_element(cy, cy + 4);
    // Both end pixels count, hence the 1: the example gives an image 51 wide and 101 high.
    const double w = maxX - minX + 1, h = maxY - minY + 1;
    // Past the imaging layer's size limit the picture is skipped.
    if (!(w > 0) || !(h > 0) || w > 65535 || h > 65535 || w * h > double(PfImage::kMaxPixels))
        return false;
    outWidth = int(w);
    outHeight = int(h);
    // Everything starts as zero, so pixels the turned picture does not reach keep alpha 0 and stay
    // transparent.
    rgba.assign(std::size_t(outWidth) * std::size_t(outHeight) * 4, 0);
    FixPoint quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = FixPoint{std::int64_t((cx[i] - minX) * double(kFixOne)), std::int64_t((cy[i] - minY) * double(kFixOne))};
    MapQuad(quad, 0.0, 0.0, double(width), double(height), 0, [&](int sx, int sy, int dx, int dy) {
        PlotPixel(rgb, width, height, sx, sy, rgba, outWidth, outHeight, dx, dy);
    });
    return true;
}

// Unpacks the bitmap into rows without padding, three bytes per pixel in red, green, blue order,
// or one palette index per pixel when mapped is asked for and there is a palette. The layout must
// already have been checked against the data, as WritePicture does.
bool DwfExport::PackDib(const std::vector<std::uint8_t>& dib, const KtPictureDibLayout& layout, bool mapped,
    bool mirrorH, bool mirrorV, std::vector<std::uint8_t>& data)
{
    const int width = layout.width, height = layout.height, bits = layout.bitCount;
    const bool paletted = bits <= 8 && layout.colours > 0;
    if (width <= 0 || height <= 0 || (!paletted && bits != 16 && bits != 24 && bits != 32))
        return false;
    mapped = mapped && paletted;
    // 16- and 32-bit pixels by their channel masks: the header's bit fields,
    // else 5-5-5 and 8-8-8.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    auto u32 = [&](std::size_t at) {
        const std::uint8_t* b = dib.data() + at;
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
               (std::uint32_t(b[3]) << 24);
    };
    constexpr std::uint32_t kBitFields = 3;
    // The header's compression field is at offset 16, and the three masks follow the 40-byte
    // header, so 52 bytes must be there.
    if ((bits == 16 || bits == 32) && u32(16) == kBitFields && dib.size() >= 52) {
        for (int c = 0; c < 3; ++c)
            masks[c] = u32(40 + std::size_t(c) * 4);
        // A zero mask would keep the loop in channel searching for a set bit without end.
        if (!masks[0] || !masks[1] || !masks[2])
            return false;
    }
    // Moves the masked bits down and stretches them to 0..255. Five bits with the value 31 give
    // 255, and 16 gives 131. The product is taken in 64 bits because a wide mask times 255 does
    // not fit in 32.
    auto channel = [&](std::uint32_t px, std::uint32_t mask) {
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const std::uint32_t top = mask >> shift;
        return std::uint8_t(std::uint64_t((px & mask) >> shift) * 255 / top);
    };
    const std::uint8_t* rows = dib.data() + layout.bitsOffset;
    const std::uint8_t* table = dib.data() + layout.headerSize;
    // Rows go out top row first: a bottom-up source reads from its last row,
    // and a vertical mirror turns that round.
    const bool fromTop = layout.topDown != mirrorV;
    data.clear();
    data.reserve(std::size_t(width) * std::size_t(height) * (mapped ? 1 : 3));
    for (int y = 0; y < height; ++y) {
        // The stride covers the padding at the end of a source row. In a bottom-up picture 3 rows
        // high, the first row written is source row 2.
        const std::uint8_t* row = rows + layout.stride * std::size_t(fromTop ? y : height - 1 - y);
        for (int i = 0; i < width; ++i) {
            const int x = mirrorH ? width - 1 - i : i;
            if (paletted) {
                const std::size_t bit = std::size_t(x) * std::size_t(bits);
                // The leftmost pixel is in the highest bits. At 4 bits, pixel 1 starts at bit 4,
                // needs no shift and is the low half of byte 0.
                const int value = (row[bit / 8] >> (8 - bits - int(bit % 8))) & ((1 << bits) - 1);
                // An index past the palette takes the last colour, which keeps the table reads
                // below inside the table.
                const std::uint32_t index = std::min<std::uint32_t>(std::uint32_t(value), layout.colours - 1);
                if (mapped) {
                    data.push_back(std::uint8_t(index));
                } else {
                    // A palette entry is four bytes with blue first, so red is read at offset 2.
                    // The 24-bit pixels below are stored in the same order.
                    data.push_back(table[4 * index + 2]);
                    data.push_back(table[4 * index + 1]);
                    data.push_back(table[4 * index]);
                }
            } else if (bits == 24) {
                const std::uint8_t* px = row + std::size_t(x) * 3;
                data.push_back(px[2]);
                data.push_back(px[1]);
                data.push_back(px[0]);
            } else {
                const std::uint8_t* b = row + std::size_t(x) * std::size_t(bits / 8);
                std::uint32_t px = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8);
                if (bits == 32)
                    px |= (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
                for (int c = 0; c < 3; ++c)
                    data.push_back(channel(px, masks[c]));
            }
        }
    }
    return true;
}

WT_Color_Map DwfExport::PaletteToColorMap(const std::uint8_t* table, std::uint32_t colours)
{
    // The palette's blue, green, red entries with alpha 255.
    WT_Color_Map map;
    // Entries are added in table order because PackDib writes the table's indices as pixel bytes.
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(colours, 256); ++i)
        map.add(WT_RGBA32(table[4 * i + 2], table[4 * i + 1], table[4 * i], 255));
    return map;
}

// An unturned picture is written between two opposite corners, with its palette if it has one. A
// turned one is redrawn into a larger upright image that covers the picture's extent. Data that
// fails a check writes nothing.
void DwfExport::WritePicture(KtDbEntity* entity)
{
    auto* picture = dynamic_cast<KtDbPicture*>(entity);
    std::unique_ptr<std::vector<std::uint8_t>> dib = picture ? picture->DIBCopy() : nullptr;
    KtPictureDibLayout layout;
    if (!dib || !KtPictureDibCheck(dib->data(), dib->size(), &layout))
        return;
    const double turn = double(picture->Instance().Rotation());
    if (!std::isfinite(turn))
        return;
    // Whole turns count as no turn: 360 degrees leaves a remainder of zero, and the picture is
    // spared the redrawing.
    const bool turned = std::fabs(std::remainder(turn, KtGeAngle::kTwoPi)) > 1e-12;
    const int width = layout.width, height = layout.height, bits = layout.bitCount;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return;
    const bool paletted = bits <= 8 && layout.colours > 0;
    if (!paletted && bits != 16 && bits != 24 && bits != 32)
        return;
    // A turned picture gives up its palette, because RotateDib reads three bytes per pixel and its
    // result needs transparent corners.
    const bool mapped = paletted && !turned;
    std::vector<std::uint8_t> data;
    if (!PackDib(*dib, layout, mapped, picture->IsFlippedH() != 0, picture->IsFlippedV() != 0, data))
        return;
    KtGePoint3d corners[4];
    if (!picture->GetCorners(corners, 0))
        return;
    if (turned) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (!RotateDib(data, width, height, turn, w, h, rgba))
            return;
        // The image spans the picture's extent.
        KtGePoint3d lo = corners[0], hi = corners[0];
        // RotateDib's image is upright, so it is placed by the least and greatest coordinates of
        // the turned corners, not by the corners themselves.
        for (const KtGePoint3d& c : corners) {
            lo.x = std::min(lo.x, c.x);
            lo.y = std::min(lo.y, c.y);
            hi.x = std::max(hi.x, c.x);
            hi.y = std::max(hi.y, c.y);
        }
        ClearOutOfRange();
        const WT_Logical_Point lowerLeft = MapPoint(lo), upperRight = MapPoint(hi);
        if (!OutOfRange())
            WT_Image(h, w, WT_Image_Format::RGBA, 0, std::nullopt, std::move(rgba), lowerLeft, upperRight).serialize(*this);
        return;
    }
    WT_Color_Map map;
    if (mapped)
        map = PaletteToColorMap(dib->data() + layout.headerSize, layout.colours);
    ClearOutOfRange();
    // Corners 0 and 2 lie opposite each other and are enough to place an upright image.
    const WT_Logical_Point lowerLeft = MapPoint(corners[0]), upperRight = MapPoint(corners[2]);
    if (OutOfRange())
        return;
    // The height is passed before the width. The colour map goes along with indexed pixels only.
    WT_Image(height, width, mapped ? WT_Image_Format::Mapped : WT_Image_Format::RGB, 0,
        mapped ? std::optional<WT_Color_Map>(std::move(map)) : std::nullopt, std::move(data), lowerLeft, upperRight)
        .serialize(*this);
}

// The shape comes from the marker table and is written in its own coordinates under the marker's
// placement. Without a geometry for the marker's type the answer is 0, before the placement is
// pushed.
int DwfExport::WriteMarker(KtDbEntity* entity)
{
    auto* marker = dynamic_cast<KtDbMarker*>(entity);
    KtTbl* table = marker ? m_dwg->GetTablePtr(kTblMarkers) : nullptr;
    const auto* geometry = table ? dynamic_cast<const KtMkrGeometry*>(table->GetRowObjectPtr(marker->MarkerType()))
                                 : nullptr;
    if (!geometry)
        return 0;
    const KtMkrShape& shape = geometry->Shape();
    desired_rendition().m_line_pattern = WT_Line_Pattern::Solid;
    // All paths from here must reach the PopTransform at the end, or the placement would apply to
    // the entities that follow.
    PushTransform(marker->Placement());
    auto mapped = [this](const std::vector<KtGePoint3d>& points) {
        ClearOutOfRange();
        std::vector<WT_Logical_Point> out;
        for (const KtGePoint3d& p : points)
            out.push_back(MapPoint(p));
        // An empty result stands for a shape that cannot be mapped, so the callers have a single
        // test for nothing to draw.
        return OutOfRange() ? std::vector<WT_Logical_Point>() : out;
    };
    if (shape.flags & KtMkrShape::kPolygon) {
        std::vector<KtGePoint3d> corners;
        for (const KtGePoint2d& p : shape.points)
            corners.emplace_back(p.x, p.y, 0);
        const bool filled = (shape.flags & KtMkrShape::kFilled) != 0;
        if (filled)
            desired_rendition().m_fill = true;
        const std::vector<WT_Logical_Point> points = mapped(corners);
        if (!points.empty())
            WT_Polygon(points).serialize(*this);
        if (filled) {
            // Switched off again at once, so that later shapes do not come out filled.
            desired_rendition().m_fill = false;
            sync_fill();
        }
    } else if (shape.type == 7) {
        desired_rendition().m_fill = true;
        sync_fill();
        for (const KtMkrCurve& curve : shape.curves) {
            if (!curve.arc)
                continue;
            const std::vector<WT_Logical_Point> points = mapped(ArcOutline(curve));
            if (!points.empty())
                WT_Polygon(points).serialize(*this);
            // The first arc is the filled shape, and the curves after it are not drawn for this
            // type.
            break;
        }
        desired_rendition().m_fill = false;
        sync_fill();
    } else if (shape.type == 23) {
        // This type is a single point at the marker's origin, drawn as a point marker and not from
        // its curves.
        const std::vector<WT_Logical_Point> origin = mapped({KtGePoint3d(0, 0, 0)});
        if (!origin.empty())
            WT_Polymarker(origin).serialize(*this);
    } else {
        desired_rendition().m_fill = false;
        sync_fill();
        for (const KtMkrCurve& curve : shape.curves) {
            // An arc without a usable radius gives no points and is dropped by the size test
            // below, as is a curve that cannot be mapped.
            const std::vector<WT_Logical_Point> points =
                curve.arc ? mapped(ArcOutline(curve))
                          : mapped({KtGePoint3d(curve.start.x, curve.start.y, 0), KtGePoint3d(curve.end.x, curve.end.y, 0)});
            if (points.size() >= 2)
                WT_Polyline(points).serialize(*this);
        }
    }
    PopTransform();
    return 1;
}

// Writes each run of the text with its own font, colour and place. A run that cannot be mapped is
// skipped by itself.
void DwfExport::WriteText(KtDbEntity* entity)
{
    auto* text = dynamic_cast<KtDbText*>(entity);
    if (!text)
        return;
    // Formulas are evaluated for the innermost enclosing insert.
    KtDbEntity* context = m_inserts.empty() ? nullptr : m_inserts.front();
    KtTextFragmentArray runs;
    text->fragments(runs, 1, context);
    std::vector<KtGePoint3d> at;
    // Asked for with the same arguments as the runs, so that entry i of the points belongs to run
    // i.
    text->fragmentPoints(at, 1, context);
    if (runs.GetSize() == 0 || (runs.GetSize() == 1 && !*runs[0].Text()))
        return;
    const double angle = double(text->rotation());
    const std::uint16_t rotation = MapAngle(angle);
    auto* fonts = dynamic_cast<KtTbl_FONT*>(m_dwg->GetTablePtr(kTblFonts));
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg->GetPenPtr());
    for (int i = 0; i < runs.GetSize(); ++i) {
        KtTextFragment& run = runs[i];
        KtGeFontRecord record;
        double heightFactor = 1.0;
        WT_Font font;
        if (fonts && fonts->GetFontRecord(int(run.Font()), record)) {
            // The name may fill its array without a closing NUL, so the length is bounded by the
            // array's size.
            font.m_name = std::string(record.faceName, strnlen(record.faceName, sizeof record.faceName));
            heightFactor = record.HeightFactor();
            font.m_charset = record.charSet;
        }
        font.m_bold = (run.Flags() & 0x1) != 0;
        font.m_italic = (run.Flags() & 0x2) != 0;
        font.m_underline = (run.Flags() & 0x4) != 0;
        // Cleared before the height is mapped, because the test after the corners covers the
        // height as well.
        ClearOutOfRange();
        font.m_height = MapLength(run.Height() * heightFactor);
        font.m_rotation = rotation;
        // 1024 stands for normal width: a width factor of 0.8 with a height factor of 1 gives 819.
        // The result is held within 16 bits, and one that is not finite falls back to 1024.
        const double widthScale = std::trunc(text->widthFactor() * 1024.0 * heightFactor);
        font.m_width_scale = std::uint16_t(std::isfinite(widthScale) ? std::min(65535.0, std::max(0.0, widthScale)) : 1024);
        font.m_spacing = 1024;
        desired_rendition().m_font = font;
        // By layer (-1) and by block (-2) resolve through a pen of that colour.
        std::int32_t colour = run.Color();
        if ((colour == -1 || colour == -2) && pens) {
            KtPen pen;
            const int merged = pens->Merge(colour, 0, 0);
            if (pens->GetPEN(merged, text->Layer(), &m_inserts, &pen))
                colour = pen.colourIndex;
        }
        SetColor(KtTbl_COLOR::COLORtoPAL(colour), m_invertPen);
        if (!*run.Text())
            continue;
        const KtGePoint3d p0 = i < int(at.size()) ? at[std::size_t(i)] : text->position();
        const double w = run.Width(), h = run.Height();
        // The angle here is the text's own, without the inserts, because MapPoint applies their
        // rotation to the corners. The font's rotation went through MapAngle, which adds it there.
        const AcGeVector3d along(std::cos(angle), std::sin(angle), 0);
        const AcGeVector3d up(std::cos(angle + KtGeAngle::kPi / 2), std::sin(angle + KtGeAngle::kPi / 2), 0);
        const KtGePoint3d p1 = p0 + along * w, p2 = p1 + up * h, p3 = p0 + up * h;
        // The corners go round the run's box from its insertion point: along the baseline, up, and
        // back.
        const WT_Logical_Point bounds[4] = {MapPoint(p0), MapPoint(p1), MapPoint(p2), MapPoint(p3)};
        if (OutOfRange())
            continue;
        write_text(bounds[0], run.WText(), bounds);
    }
}

// ---- The walker's output ---------------------------------------------------------------

int DwfPattern::Init(KtDwg* dwg, KtDbEntity* entity, DwfExport* exporter)
{
    // Set before anything can return, since EmitLine and EmitArc write nothing without it.
    m_exporter = exporter;
    const double s = exporter ? exporter->TransformScale() : 1.0;
    if (!exporter || !dwg || !entity)
        return KtLinePattern::Init(dwg, entity, s);
    // As the walker's own Init, with the exporter's tables and the pen the
    // walk resolved already.
    int style = 0;
    // Built-in styles are walked as plain lines because the walk has already set their dashes as
    // the file's own line pattern. Only user styles are cut into pieces here.
    if (!exporter->PatternStyle(entity, style) || style < kFirstUserStyle)
        return InitStyle(nullptr, 0.0);
    // The scales of the entity, the drawing and the enclosing placements multiply: 2, 0.5 and 3
    // give a pattern scale of 3.
    return InitStyle(exporter->UserStyle(style), entity->Property().StyleScale() * dwg->GlobalLineScaleFactor() * s);
}

int DwfPattern::EmitLine(const KtGePoint3d& from, const KtGePoint3d& to)
{
    if (!m_exporter)
        return 0;
    m_exporter->ClearOutOfRange();
    const WT_Logical_Point a = m_exporter->MapPoint(from), b = m_exporter->MapPoint(to);
    if (m_exporter->OutOfRange())
        return 0;
    ++m_emitted;
    const WT_Logical_Point ends[2] = {a, b};
    // A dash too short for the file's coordinates ends where it began. It is written as a point so
    // that it still shows.
    if (a == b)
        m_exporter->write_polymarker(ends, 1);
    else
        m_exporter->write_polyline(ends, 2);
    return 1;
}

int DwfPattern::EmitArc(const KtGeCircArc2d& arc)
{
    if (!m_exporter)
        return 0;
    const std::uint16_t start = m_exporter->MapAngle(double(arc.StartAng()));
    const std::uint16_t end = m_exporter->MapAngle(double(arc.EndAng()));
    m_exporter->ClearOutOfRange();
    const WT_Logical_Point centre = m_exporter->MapPoint2d(arc.Center());
    const std::int32_t radius = m_exporter->MapLength(arc.Radius());
    const double a = double(arc.StartAng());
    // The start point is worked out before mapping and used when the arc shrinks to a point.
    const WT_Logical_Point startPoint = m_exporter->MapPoint2d(
        KtGePoint2d(arc.Center().x + arc.Radius() * std::cos(a), arc.Center().y + arc.Radius() * std::sin(a)));
    // A negative radius is turned away here because the next cast to unsigned would make it huge.
    if (m_exporter->OutOfRange() || radius < 0)
        return 0;
    ++m_emitted;
    const auto r = std::uint32_t(radius);
    if (start == end) {
        WT_Polymarker({startPoint}).serialize(*m_exporter);
    } else if (end < start) {
        WT_Outline_Ellipse(centre, r, r, start, 65535, 0).serialize(*m_exporter);
        WT_Outline_Ellipse(centre, r, r, 0, end, 0).serialize(*m_exporter);
    } else {
        WT_Outline_Ellipse(centre, r, r, start, end, 0).serialize(*m_exporter);
    }
    return 1;
}

// ---- The export ------------------------------------------------------------------------

int DwfWriteDrawing(KtSaveContext* context)
{
    KtDwg* dwg = context ? KtFilter_CAD::DrawingOf(context->GetDrawing()) : nullptr;
    if (!dwg)
        return 0;
    const std::string name = context->GetName();
    // Header, entities, end mark, close, in that order. The answer is 0 without a drawing or a
    // usable header. Errors of the DWF writer and a lack of memory become a KtDocWriterFailure
    // with a readable reason, and other exceptions pass through.
    try {
        DwfExport file(dwg);
        if (!file.WriteHeader(context))
            return 0;
        file.WriteEntities(dwg->GetListMain());
        WT_End_Of_DWF().serialize(file);
        file.close();
        return 1;
    } catch (const WT_Exception& error) {
        const std::string reason = std::string("The DWF file could not be written: ") + error.what() + ".";
        throw KtDocWriterFailure(PfFileCause::Generic, 0, name.c_str(), reason.c_str());
    } catch (const std::bad_alloc&) {
        throw KtDocWriterFailure(PfFileCause::Generic, 0, name.c_str(),
            "The DWF file could not be written: there is not enough memory.");
    }
}

// ---- Dialog 137 ------------------------------------------------------------------------

namespace {

intptr_t DwfOptionsDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The common dialog handling goes first, and a non-zero answer from it ends the message here.
    if (const intptr_t answer = CAD_DlgDefProc(dialog, message, wParam, lParam))
        return answer;
    PfUi& ui = PfGetUi();
    auto check = [&](int id, bool on) {
        if (PfWindow* button = ui.GetDlgItem(dialog, id))
            ui.SetCheck(button, on ? 1 : 0);
    };
    auto checked = [&](int id) {
        PfWindow* button = ui.GetDlgItem(dialog, id);
        return button && ui.GetCheck(button) == 1;
    };
    switch (message) {
    case KtDlgMsg::InitDialog: {
        const bool binary = KtIni::GetBool(kIniDwfWriteBinary);
        const bool compressed = KtIni::GetBool(kIniDwfWriteCompressed);
        // Three buttons stand for two settings. Without the binary setting the text form is shown,
        // even if compression is still stored as on.
        const int chosen = !binary ? kDwfOptionsAscii : compressed ? kDwfOptionsCompressed : kDwfOptionsBinary;
        for (int id : {kDwfOptionsAscii, kDwfOptionsBinary, kDwfOptionsCompressed})
            check(id, id == chosen);
        CAD_DlgInitialize(dialog, kDlgCenterOnParent);
        return 1;
    }
    case KtDlgMsg::Command: {
        // The control's id is in the low 16 bits; the rest of the word is not part of it.
        const int id = int(wParam & 0xFFFF);
        if (id == kDlgIdOk) {
            const bool binary = !checked(kDwfOptionsAscii);
            // Compressed is what remains when neither of the other two buttons is checked. With
            // the binary button checked, binary is stored as on and compressed as off. Cancel
            // leaves both settings as they were, and WriteHeader reads them at the next export.
            const bool compressed = binary && !checked(kDwfOptionsBinary);
            KtIni::SetBoolean(kIniDwfWriteBinary, binary ? 1 : 0, true);
            KtIni::SetBoolean(kIniDwfWriteCompressed, compressed ? 1 : 0, true);
            CAD_DlgEnd(dialog, kDlgIdOk);
            return 1;
        }
        if (id == kDlgIdCancel) {
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

int ExportDwf(KtSaveContext& save) { return DwfWriteDrawing(&save); }

void DwfOptions(PfWindow* parent) { DwfExportOptionsDlg(parent); }

} // namespace

void DwfExportOptionsDlg(PfWindow* parent)
{
    KtDialog request;
    request.idTemplate = kDlgDwfExportOptions;
    request.dlgProc = &DwfOptionsDlgProc;
    request.hwndOwner = parent;
    KtDlgRun(request);
}

void DwfExportInstall()
{
    // The current set is read, changed and put back, so the entries of other formats survive.
    KtExchangeExport code = KtFilterGetExport();
    code.exportDwf = &ExportDwf;
    code.dwfOptions = &DwfOptions;
    KtFilterSetExport(code);
}

// Takes the two entries out only if the export entry still holds this file's function. If
// something else was installed later, both stay untouched.
void DwfExportRemove()
{
    KtExchangeExport code = KtFilterGetExport();
    using ExportCall = int (*)(KtSaveContext&);
    // target gives null when the entry is empty or holds another kind of callable, so the pointer
    // is tested before it is compared.
    const ExportCall* ours = code.exportDwf.target<ExportCall>();
    if (ours && *ours == &ExportDwf) {
        code.exportDwf = nullptr;
        code.dwfOptions = nullptr;
        KtFilterSetExport(code);
    }
}
