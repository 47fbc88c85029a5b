// The dimension base: the format accessors, the parts list as a cache, and
// the operations every dimension kind shares.
#include "core/entities/KtDbDimension.h"

#include <string>
#include <vector>

#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtDimEditDlg.h"
#include "core/entities/KtDimServices.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtSet.h"
#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"

const KtDbClass KtDbDimension::classKtDbDimension{"KtDbDimension", KtDbClass::kNoType, nullptr};

namespace {

// The entity set a dimension converts into: copies of its parts.
constexpr int kConvertToParts = 275;
// Render flags: the parts are drawn as parts of another entity; the
// dimension draws in its own colour also when highlighted.
constexpr unsigned kRenderAsPart = 0x20;
constexpr unsigned kRenderOwnColour = 0x2000;
// A drawing context that draws everything in its entities' colours.
constexpr unsigned kDCOwnColours = 0x2;
// File versions: fonts by name before 403, pens without width before 413.
constexpr std::uint16_t kVersionVectorFonts = 402;
constexpr std::uint16_t kVersionNoPenWidth = 412;

// The commands that pick dimensions beyond those every entity answers.
bool PicksDimensions(std::int32_t command)
{
    switch (command) {
    case 157:
    case 256:
    case 257:
    case 258:
    case 259:
    case 418: return true;
    default: return false;
    }
}

} // namespace

KtDbDimension::KtDbDimension() : m_parts(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this)) {}

KtDbDimension::KtDbDimension(const KtDbDimension& other)
    : KtDbEntity(other), m_parts(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this)),
      m_format(other.m_format), m_normal(other.m_normal)
{
}

KtDbDimension& KtDbDimension::operator=(const KtDbDimension& other)
{
    if (this != &other) {
        KtDbEntity::operator=(other);
        CopyData(other);
    }
    return *this;
}

KtDbDimension::~KtDbDimension() = default;

void KtDbDimension::CopyData(const KtDbDimension& other)
{
    m_parts = std::make_unique<KtDbList>(GetDwg(), KtDbList::kKindScratch, this);
    m_format = other.m_format;
    m_normal = other.m_normal;
}

// ---- The format record -----------------------------------------------------------------------

void KtDbDimension::SetDimensionText(const char* text)
{
    BeginChange(nullptr);
    m_format.m_label = text ? text : "";
    EndChange();
}

KtGeAngle KtDbDimension::TextRotation() const { return m_format.m_font.Rotation(); }

void KtDbDimension::SetTextRotation(const KtGeAngle& rotation) { m_format.m_font.SetRotation(rotation); }

void KtDbDimension::SetDMT(unsigned dmt)
{
    SetFlags(static_cast<std::int32_t>((static_cast<std::uint32_t>(Flags()) & ~kDmtMask) | (dmt & kDmtMask)));
}

// ---- The parts --------------------------------------------------------------------------------

bool KtDbDimension::NeedsBuild(int which) const
{
    return which != 0 && m_parts && m_parts->IsEmpty() && m_parts->GetDrawing() != nullptr;
}

KtDbList* KtDbDimension::GetEntList(int which)
{
    // A layout asked for while another runs (a part asking its owner) lays
    // nothing out; the running one goes on with its own state.
    if (NeedsBuild(which) && !KtDimBuildRunning())
        Build(m_parts->GetDrawing());
    return m_parts.get();
}

void KtDbDimension::Regen()
{
    if (m_parts)
        m_parts->Clear();
    SetExtentDirty();
}

void KtDbDimension::SetDwg(KtDbDrawing* dwg)
{
    KtDbEntity::SetDwg(dwg);
    if (m_parts)
        m_parts->SetDwg(dwg);
}

void KtDbDimension::SetPenWidth(std::int32_t width)
{
    KtDbEntity::SetPenWidth(width);
    Regen();
}

bool KtDbDimension::GetExtent(KtGeExtent& extent)
{
    extent.SetToEmpty();
    KtDbList* parts = GetEntList(1);
    if (!parts || parts->IsEmpty())
        return false;
    if (!parts->GetExtent(extent) || extent.IsEmpty()) {
        extent.SetToEmpty();
        return false;
    }
    return true;
}

// ---- Selection -------------------------------------------------------------------------------------

int KtDbDimension::IsSelectable(std::int32_t commandId, int flag)
{
    return PicksDimensions(commandId) ? 1 : KtDbEntity::IsSelectable(commandId, flag);
}

int KtDbDimension::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return -1;
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    if (mode != 0)
        return box.IsInOut(rect);
    return KtGetCurveServices().BoxRegionTest(rect, poly);
}

int KtDbDimension::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return -1;
    const KtGePoint3d lo = extent.Min();
    const KtGePoint3d hi = extent.Max();
    // The closed outline over the extent's diagonal; every corner keeps the
    // extent's own height, so a dimension drawn above the ground plane is
    // found where it is.
    const std::vector<KtGePoint3d> outline{{hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, lo.z},
                                           {lo.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}};
    return CAD_GeoRegionTestPoly(outline, mode, box, poly, view);
}

int KtDbDimension::IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view)
{
    KtDbList* parts = GetEntList(1);
    if (!parts)
        return 0;
    for (KtDbEntity* part : parts->Entities())
        if (part->IsOnFence(transform, points, count, view))
            return 1;
    return 0;
}

int KtDbDimension::isHit(KtHit& hit)
{
    KtDbList* parts = GetEntList(1);
    if (!parts)
        return 0;
    for (KtDbEntity* part : parts->Entities())
        if (part->isHit(hit))
            return 1;
    return 0;
}

// ---- Drawing -------------------------------------------------------------------------------------

KtStatus KtDbDimension::Render(KtDC* dc, unsigned renderFlags)
{
    if (!dc || !PreRender(dc, renderFlags))
        return KT_STATUS_OK;
    const bool highlighted = (Mode() & KtProperty::kModeHighlight) || (renderFlags & kRenderHighlighted);
    bool coloured = false;
    if (!highlighted || (dc->Flags() & kDCOwnColours) || (renderFlags & kRenderOwnColour)) {
        KtPen pen;
        if (KtDCDrawing* tables = dc->GetDwg(); tables && tables->GetPen(Pen(), Layer(), dc->getParentList(), pen)) {
            dc->SetGlobalColor(pen.rgb);
            coloured = true;
        }
    } else {
        dc->SetGlobalColor(static_cast<int>(KtIni::GetIndex(kHighlightColor)));
        coloured = true;
    }
    dc->SetLineScaleFactor(Property().StyleScale());
    if (KtDbList* parts = GetEntList(1))
        for (KtDbEntity* part : parts->Entities())
            part->Render(dc, renderFlags | kRenderAsPart);
    if (coloured)
        dc->ClearGlobalColor();
    RenderDBA(dc, renderFlags);
    return KT_STATUS_OK;
}

// ---- Conversion ----------------------------------------------------------------------------------

KtSet* KtDbDimension::Convert(int code, std::uint32_t flags)
{
    if (code != kConvertToParts)
        return KtDbEntity::Convert(code, flags);
    KtDbList* parts = GetEntList(1);
    if (!parts || parts->IsEmpty())
        return nullptr;
    auto set = std::make_unique<KtSet>(GetDwg());
    set->InitEntArray(static_cast<unsigned>(parts->GetCount()));
    for (KtDbEntity* part : parts->Entities()) {
        // A copy takes no UID: it gets a fresh one when it is added, so undo
        // never mistakes it for the part it came from.
        std::unique_ptr<KtDbEntity> copy = part->Copy();
        copy->SetProperty(part->Property());
        set->Add(copy.release());
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

int KtDbDimension::CanExplode() { return KtGetCurveServices().InLandscape() ? 0 : 1; }

KtSet* KtDbDimension::Explode(std::uint32_t) { return Convert(kConvertToParts, 2); }

KtSet* KtDbDimension::ConvertForTransform(int how)
{
    return KtSetConvertForTransform(Explode(0), GetDwg(), how);
}

// ---- The file record -----------------------------------------------------------------------------

void KtDbDimension::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    m_format.Save_CAD3D(ctx);
}

void KtDbDimension::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    char face[kDimTextChars] = {};
    m_format.Load_CAD3D(load, face, sizeof face);
    KtDbDrawing* dwg = load.GetDrawing();
    if (load.Version() <= kVersionVectorFonts) {
        // Old files name their vector fonts; the font table maps them.
        int fontFlags = static_cast<int>(m_format.m_font.Flags());
        double scale = 1.0;
        const std::int32_t row = KtGetTextEntityHost().MapVectorFonts(
            dwg, face[0] ? face : nullptr, m_format.m_font.FaceRow(), m_format.m_label.c_str(), fontFlags, scale);
        if (row >= 0)
            m_format.m_font.SetFaceRow(row);
        m_format.m_font.SetFlags(static_cast<std::uint32_t>(fontFlags));
    }
    if (load.Version() <= kVersionNoPenWidth && dwg) {
        std::int32_t colour = 0;
        std::int32_t style = 0;
        if (dwg->GetActuals(Pen(), &colour, nullptr, &style)) {
            const std::int32_t pen = dwg->Merge(colour, 0, style);
            if (pen != KtDbDrawing::kNoRow)
                m_property.SetPen(pen);
        }
    }
}

// ---- Match properties ----------------------------------------------------------------------------

void KtDbDimension::GetMatchProperty(KtMatchProperty& match)
{
    KtDbEntity::GetMatchProperty(match);
    if (match.which & KtMatchProperty::kFont)
        match.textFont = m_format.m_font;
}

void KtDbDimension::MatchProperty(KtMatchProperty& match)
{
    KtDbEntity::MatchProperty(match);
    if (!(MPF() & match.which & KtMatchProperty::kFont) || !KtGetTextEntityHost().ChangeFont(GetDwg()))
        return;
    KtGeDMF format = m_format;
    format.m_font = match.textFont;
    SetDMF(format);
    Regen();
}

// ---- The edit dialog -----------------------------------------------------------------------------

EDITDLGDATA* KtDbDimension::EditDlgDataPtr() { return KtDimEdit::DataPtr(Type()); }

void KtDbDimension::EditDlgSetData() { KtDimEdit::SetData(m_format, Type()); }

int KtDbDimension::EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item)
{
    return KtDimEdit::DataValidate(*this, dialog, item);
}

void KtDbDimension::EditDlgApply()
{
    if (KtDimEdit::Apply(m_format, Type()))
        Regen();
}

// ---- Every dimension of a drawing -----------------------------------------------------------------

namespace {

void RegenList(KtDbList* list, int depth);

void RegenEntity(KtDbEntity* entity, int depth)
{
    entity->Regen();
    // Groups hold their members in their own list; a dimension's parts are
    // laid out again anyway.
    if (depth < 64 && !dynamic_cast<KtDbDimension*>(entity))
        if (KtDbList* members = entity->GetEntList(0); members && members != entity->GetList())
            RegenList(members, depth + 1);
}

void RegenList(KtDbList* list, int depth)
{
    if (!list)
        return;
    for (KtDbEntity* e : list->Entities())
        RegenEntity(e, depth);
}

} // namespace

KtStatus CAD_DwgRegenAll(KtDbDrawing* drawing)
{
    if (!drawing)
        return 0;
    RegenList(drawing->GetListMain(), 0);
    // The symbol definitions draw in every insert of them: their plan and
    // their 3D lists.
    for (KtDbEntity* symbol : drawing->SymbolDefinitions()) {
        if (!symbol)
            continue;
        symbol->Regen();
        KtDbList* plan = symbol->GetEntList(kSymList2D);
        KtDbList* solid = symbol->GetEntList(kSymList3D);
        RegenList(plan, 1);
        if (solid != plan)
            RegenList(solid, 1);
    }
    return KT_STATUS_OK;
}
