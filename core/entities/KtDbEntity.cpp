#include "core/entities/KtDbEntity.h"

#include <cmath>
#include <cstring>

#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEntityTypes.h"
#include "core/render/KtDC.h"
#include "core/render/KtRenderer.h"
#include "core/util/CAD_Msg.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr std::int32_t kNoRow = KtDbDrawing::kNoRow;
constexpr double kFloatTolerance = 1e-6;
constexpr double kMaxExtentSize = 1073741823.5;
constexpr double kMaxExtentCentre = 1.584e9;
// The command of the property inquiry, whose item the entity names.
constexpr int kCmdInfo = 341;
// Room for a context menu item's text.
constexpr std::size_t kMenuItemText = 256;

std::string CutChars(const std::string& text, std::size_t chars)
{
    return text.substr(0, PfTextCodec::CharsToBytes(text, chars));
}

} // namespace

// ---- Class records ----------------------------------------------------------

std::unique_ptr<KtDbEntity> KtDbEntity::CreateObject()
{
    return std::make_unique<KtDbEntity>();
}

const KtDbClass KtDbEntity::classKtDbEntity{"KtDbEntity", KtDbClass::kNoType, &KtDbEntity::CreateObject};

const KtDbClass& KtDbEntity::GetRuntimeClass() const
{
    return classKtDbEntity;
}

// ---- Life -------------------------------------------------------------------

KtDbEntity::KtDbEntity() = default;

KtDbEntity::KtDbEntity(const KtDbEntity& other)
{
    CopyData(other);
}

KtDbEntity& KtDbEntity::operator=(const KtDbEntity& other)
{
    if (this != &other) {
        m_fields.values.clear();
        CopyData(other);
    }
    return *this;
}

KtDbEntity::~KtDbEntity()
{
    if (!m_list)
        return;
    if (KtDbDrawing* dwg = m_list->GetDrawing(); dwg && !dwg->IsTearingDown() && m_list == dwg->GetListMain())
        dwg->EntityDeleting(this);
    m_list->Remove(this);
}

void KtDbEntity::CopyData(const KtDbEntity& other)
{
    m_fields.values = other.m_fields.values;
    m_fields.dbFlag = other.m_fields.dbFlag;
    m_fields.hyperlink = other.m_fields.hyperlink;
    m_fields.objectID = other.m_fields.objectID;
    m_fields.priceID = other.m_fields.priceID;
    m_fields.renderFlags = other.m_fields.renderFlags;
    m_property = other.m_property;
    m_property.SetMode(m_property.Mode() & ~kModeTransient);
    m_rnf = other.m_rnf;
    m_material.reset(other.m_material ? other.m_material->Copy() : nullptr);
}

std::unique_ptr<KtDbEntity> KtDbEntity::Copy() const
{
    return std::make_unique<KtDbEntity>(*this);
}

void KtDbEntity::Delete(std::uint32_t flags)
{
    if (KtDbDrawing* dwg = GetDwg()) {
        if (!(flags & kAddNoUndo))
            dwg->UndoRecordDelete(this);
        dwg->SetDrawingModifiedFlag(true);
    }
    delete this;
}

// ---- Names --------------------------------------------------------------------

std::string KtDbEntity::TypeName(std::int32_t type)
{
    static const char* const kNames[] = {"Symbol", "Property", "Line", "Arc", "Circle", "Polyline",
                                         "PolyRegular", "PolyIrregular", "Curve", "Marker", "Text",
                                         "DimensionLinear", "DimensionAngular", "DimensionDiameter",
                                         "DimensionOrdinate", "Insert", "Container", "Picture", "Detail",
                                         "Ellipse", "Group"};
    if (type < -1 || type > 19)
        return {};
    return kNames[type + 1];
}

std::string KtDbEntity::ClassName(std::int32_t cls)
{
    static const char* const kNames[] = {"Property", "Line", "Ellipse", "Poly", "Marker", "Text", "Dimension",
                                         "Symbol", "Container", "Picture", "3d", "Custom", "Proxy", "Detail",
                                         "Group"};
    if (cls < 0 || cls > 14)
        return {};
    return kNames[cls];
}

std::string KtDbEntity::GetEntityName() const
{
    // The kind names are rows of the entity-kind table, found by the
    // entity's class; a bare entity has no row.
    const KtEntityTypeTable* table = KtGetEntityTypeTable();
    return table ? table->ClassRowName(GetRuntimeClass()) : std::string();
}

std::int32_t KtDbEntity::GetTYPE(KtSaveContext& /*ctx*/) const
{
    return GetTYPE();
}

// ---- Fields and identifiers ---------------------------------------------------

void KtDbEntity::GetFields(KtDbFieldsExchange& fields) const
{
    fields.dbFlag = m_fields.dbFlag;
    fields.uid = m_fields.uid;
    fields.hyperlink = m_fields.hyperlink;
    fields.objectID = m_fields.objectID;
    fields.priceID = m_fields.priceID;
    fields.renderFlags = m_fields.renderFlags;
    std::uint32_t wanted = fields.count;
    fields.count = m_fields.Count();
    if (!fields.values || wanted == 0)
        return;
    for (std::uint32_t i = 0; i < std::min(wanted, m_fields.Count()); ++i) {
        const KtDbFieldItem& item = m_fields.values[i];
        fields.values[i].id = item.id;
        fields.values[i].number = item.number;
        std::string text = CutChars(item.text, KtDbFieldExchangeItem::kTextBytes - 1);
        text = std::string(PfTextCodec::CutToBytes(text, KtDbFieldExchangeItem::kTextBytes - 1));
        std::memcpy(fields.values[i].text, text.c_str(), text.size() + 1);
    }
}

void KtDbEntity::SetFields(const KtDbFieldsExchange& fields)
{
    BeginChange(nullptr);
    m_fields.values.clear();
    m_fields.dbFlag = fields.dbFlag;
    m_fields.hyperlink = fields.hyperlink;
    m_fields.objectID = fields.objectID;
    m_fields.priceID = fields.priceID;
    m_fields.renderFlags = fields.renderFlags;
    // Renumbering is allowed, but never onto a UID another entity of the
    // drawing holds: undo finds entities by UID.
    KtDbDrawing* dwg = GetDwg();
    KtDbEntity* holder = nullptr;
    if (dwg && fields.uid != 0 && fields.uid != m_fields.uid)
        holder = dwg->FindEntityByUID(fields.uid);
    if (!holder || holder == this)
        m_fields.uid = fields.uid;
    if (fields.values && fields.count > 0) {
        m_fields.values.reserve(fields.count);
        for (std::uint32_t i = 0; i < fields.count; ++i) {
            const KtDbFieldExchangeItem& x = fields.values[i];
            m_fields.values.push_back({x.id, x.number, std::string(x.text, strnlen(x.text, sizeof x.text))});
        }
    }
    EndChange();
}

bool KtDbEntity::IsDrawingEntity() const
{
    KtDbDrawing* dwg = GetDwg();
    return m_list && dwg && m_list->Kind() == KtDbList::kKindMain && dwg->GetListMain() == m_list;
}

void KtDbEntity::EditDlgDataClear()
{
    EDITDLGDATA* items = EditDlgDataPtr();
    int count = EditDlgDataCount();
    for (int i = 0; items && i < count; ++i) {
        if (items[i].value && items[i].valueSize)
            std::memset(items[i].value, 0, items[i].valueSize);
        items[i].state &= ~EDITDLGDATA::kStateBits;
    }
}

// ---- Validity and extent ----------------------------------------------------------

bool KtDbEntity::IsGeometryValid()
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return true;
    double sx = extent.Max().x - extent.Min().x;
    double sy = extent.Max().y - extent.Min().y;
    double sz = extent.Max().z - extent.Min().z;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz))
        return false;
    // Degenerate only when it has no size in any direction: a vertical
    // line or wall seen from above is a point in plan but valid geometry.
    if (std::fabs(sx) <= kFloatTolerance && std::fabs(sy) <= kFloatTolerance && std::fabs(sz) <= kFloatTolerance)
        return Type() == kTypeGroup;
    if (std::fabs(sx) > kMaxExtentSize || std::fabs(sy) > kMaxExtentSize)
        return false;
    double cx = (extent.Max().x + extent.Min().x) / 2;
    double cy = (extent.Max().y + extent.Min().y) / 2;
    return std::fabs(cx) <= kMaxExtentCentre && std::fabs(cy) <= kMaxExtentCentre;
}

bool KtDbEntity::GetExtent(KtGeExtent& extent)
{
    extent.SetToEmpty();
    return false;
}

void KtDbEntity::AddExtent(KtGeExtent& extent)
{
    KtGeExtent mine;
    if (GetExtent(mine))
        extent += mine;
}

void KtDbEntity::SetExtentDirty()
{
    if (m_list)
        m_list->SetExtentDirty(this);
}

void KtDbEntity::ClearCache()
{
    SetExtentDirty();
}

void KtDbEntity::GetFieldPosition(KtGePoint3d& position)
{
    KtGeExtent extent;
    GetExtent(extent);
    position = extent.Center();
}

int KtDbEntity::GetAbout(KtGePoint3d& point) const
{
    KtGeExtent extent;
    if (!const_cast<KtDbEntity*>(this)->GetExtent(extent))
        return 0;
    point = extent.Center();
    return 1;
}

// ---- Lists and drawings ---------------------------------------------------------------

void KtDbEntity::SetDwg(KtDbDrawing* dwg)
{
    // The drawing first: leaving a list must not read the fields' cache line.
    if (!dwg || m_fields.uid != 0)
        return;
    m_fields.uid = dwg->DBLastUID() + 1;
    dwg->SetDBLastUID(m_fields.uid);
}

void KtDbEntity::SetList(KtDbList* list)
{
    m_list = list;
    SetDwg(list ? list->GetDrawing() : nullptr);
}

KtDbDrawing* KtDbEntity::GetDwg() const
{
    return m_list ? m_list->GetDrawing() : nullptr;
}

KtDbEntity* KtDbEntity::GetOwnerEntity() const
{
    return m_list ? m_list->GetOwner() : nullptr;
}

void KtDbEntity::RemoveFromList()
{
    if (m_list)
        m_list->Remove(this);
}

int KtDbEntity::AddToDwg(KtDbDrawing* dwg, KtDbList* list, std::uint32_t flags)
{
    if (!list && dwg)
        list = dwg->GetAddList();
    if (!list)
        return 0;
    if (list->IsEmpty() && dwg)
        dwg->UpdateState();
    list->Add(this, !(flags & kAddAtFront));
    SetDwg(dwg);
    if (dwg && list->Kind() != KtDbList::kKindScratch) {
        if (!(flags & kAddNoUndo))
            dwg->UndoRecordAdd(this);
        dwg->SetDrawingModifiedFlag(true);
    }
    if (dwg && (flags & kAddSelect)) {
        dwg->AddOne(this);
        dwg->SetLastAdded(this);
    }
    return 0;
}

// ---- Change protocol ----------------------------------------------------------------------

void KtDbEntity::BeginChange(KtUndoState* state)
{
    KtDbDrawing* dwg = GetDwg();
    if (!dwg) {
        if (state)
            state->position = -1;
        return;
    }
    if (state)
        dwg->UndoGetState(*state);
    dwg->UndoRecordChange(this);
}

void KtDbEntity::EndChange()
{
    if (KtDbDrawing* dwg = GetDwg())
        dwg->SetDrawingModifiedFlag(true);
    ClearCache();
    // Whatever the kind's cache does, an index of the list hears of it.
    if (m_list)
        m_list->NoteChange(this, KtDbList::Touch::Changed);
}

void KtDbEntity::AbortChange(KtUndoState& state)
{
    if (KtDbDrawing* dwg = GetDwg())
        dwg->UndoBackup(state);
}

// ---- Properties ------------------------------------------------------------------------------

void KtDbEntity::Pattern(std::int32_t& method, std::int32_t& index) const
{
    method = m_property.PatternMethod();
    index = m_property.PatternIndex();
}

std::int32_t KtDbEntity::PenColor() const
{
    std::int32_t c = kNoRow;
    if (KtDbDrawing* dwg = GetDwg())
        dwg->GetActuals(Pen(), &c, nullptr, nullptr);
    return c;
}

std::int32_t KtDbEntity::PenWidth() const
{
    std::int32_t w = kNoRow;
    if (KtDbDrawing* dwg = GetDwg())
        dwg->GetActuals(Pen(), nullptr, &w, nullptr);
    return w;
}

std::int32_t KtDbEntity::PenStyle() const
{
    std::int32_t s = kNoRow;
    if (KtDbDrawing* dwg = GetDwg())
        dwg->GetActuals(Pen(), nullptr, nullptr, &s);
    return s;
}

void KtDbEntity::SetProperty(const KtProperty& property)
{
    BeginChange(nullptr);
    m_property = property;
    EndChange();
}

void KtDbEntity::SetLayer(std::int32_t layer)
{
    BeginChange(nullptr);
    m_property.SetLayer(layer);
    EndChange();
}

void KtDbEntity::SetFlags(std::int32_t flags)
{
    BeginChange(nullptr);
    m_property.SetFlags(flags);
    EndChange();
}

void KtDbEntity::SetPen(std::int32_t pen, bool record)
{
    if (!record) {
        m_property.SetPen(pen);
        return;
    }
    BeginChange(nullptr);
    m_property.SetPen(pen);
    EndChange();
}

void KtDbEntity::SetPenColor(std::int32_t colour)
{
    KtDbDrawing* dwg = GetDwg();
    std::int32_t w = 0, s = 0;
    if (!dwg || !dwg->GetActuals(Pen(), nullptr, &w, &s))
        return;
    std::int32_t pen = dwg->Merge(colour, w, s);
    if (pen != kNoRow)
        SetPen(pen, true);
}

void KtDbEntity::SetPenWidth(std::int32_t width)
{
    KtDbDrawing* dwg = GetDwg();
    std::int32_t c = 0, s = 0;
    if (!dwg || !dwg->GetActuals(Pen(), &c, nullptr, &s))
        return;
    std::int32_t pen = dwg->Merge(c, width, s);
    if (pen != kNoRow)
        SetPen(pen, true);
}

void KtDbEntity::SetPenStyle(std::int32_t style)
{
    KtDbDrawing* dwg = GetDwg();
    std::int32_t c = 0, w = 0;
    if (!dwg || !dwg->GetActuals(Pen(), &c, &w, nullptr))
        return;
    std::int32_t pen = dwg->Merge(c, w, style);
    if (pen != kNoRow)
        SetPen(pen, true);
}

void KtDbEntity::SetPattern(std::int32_t method, std::int32_t index)
{
    BeginChange(nullptr);
    m_property.SetPattern(method, index);
    EndChange();
}

void KtDbEntity::SetStyleScale(double scale)
{
    BeginChange(nullptr);
    m_property.SetStyleScale(std::fabs(scale));
    EndChange();
}

void KtDbEntity::SetHatchScale(double scale)
{
    BeginChange(nullptr);
    m_property.SetHatchScale(scale);
    EndChange();
}

void KtDbEntity::SetHatchAngle(const KtGeAngle& angle)
{
    BeginChange(nullptr);
    m_property.SetHatchAngle(angle);
    EndChange();
}

void KtDbEntity::SetGradientType(std::int32_t type)
{
    BeginChange(nullptr);
    m_property.SetGradientType(type);
    EndChange();
}

void KtDbEntity::SetHyperlink(const std::string& link)
{
    BeginChange(nullptr);
    m_fields.hyperlink = link;
    EndChange();
}

void KtDbEntity::SetMaterial(const KtGeMaterial* material)
{
    if (!HasMaterial() || !material)
        return;
    BeginChange(nullptr);
    m_material.reset(material->Copy());
    EndChange();
}

void KtDbEntity::SetFaceMaterial(int /*face*/, const KtGeMaterial* /*material*/) {}

int KtDbEntity::TransformBy(const KtGeMatrix3d& m)
{
    if (m_material)
        m_material->TransformBy(m);
    ClearCache();
    return 0;
}

// ---- Base answers of the drawing, selection, snap and bar protocol ----------------------------
// A bare entity has no geometry: it is never picked by a region, draws
// nothing, offers no grips, snaps or conversions. The common drawing,
// picking, snapping, grip, bar and match-properties code is in
// KtDbEntityAids.cpp.

int KtDbEntity::RegionTest2D(int, const KtGeBox2d&, const KtGePoly&, KtView*) { return 0; }
int KtDbEntity::RegionTest3D(int, const KtGeBox3d&, const KtGePoly&, KtView*) { return 0; }
int KtDbEntity::IsOnFence(KtTransform&, const KtGePoint3d*, int, KtView*) { return 0; }
KtStatus KtDbEntity::Render(KtDC*, unsigned) { return kRenderNothing; }

CRect KtDbEntity::GetViewExtent(KtDC& dc)
{
    auto* extent = dynamic_cast<KtRendererExtentCalc*>(dc.Renderer());
    if (!extent)
        return CRect();
    extent->ClearExtent();
    Render(&dc, 0);
    return extent->GetExtent();
}

void KtDbEntity::AppendContextMenu_Edit(int, KtCmd*) {}

void KtDbEntity::AppendContextMenu_Property(int, KtCmd* cmd) { AppendInfoItem(cmd, GetEntityName()); }

void KtDbEntity::AppendInfoItem(KtCmd* cmd, const std::string& name)
{
    char text[kMenuItemText];
    if (CAD_MsgFormat(text, sizeof text, nullptr, kIdsInfo, name.c_str()) != KT_STATUS_OK)
        return;
    KtGetCurveServices().AppendMenuText(cmd, kCmdInfo, 0, text);
}

const KtDbClass* KtDbEntity::GetNextConversion(void*& position)
{
    position = nullptr;
    return nullptr;
}

KtSet* KtDbEntity::ConvertTo(const KtDbClass*, std::uint32_t) { return nullptr; }
KtSet* KtDbEntity::Convert(int, std::uint32_t) { return nullptr; }
KtSet* KtDbEntity::Explode(std::uint32_t) { return nullptr; }
KtSet* KtDbEntity::ConvertForTransform(int) { return nullptr; }
KtSet* KtDbEntity::ConvertAndTransform(const KtGeMatrix3d&) const { return nullptr; }
KtStatus KtDbEntity::RubberbandGripEdit(KtDC*, int) const { return KT_STATUS_OK; }
int KtDbEntity::GetGripPoints(KtGripArray&, std::uint32_t) const { return 0; }
int KtDbEntity::isHit(KtHit&) { return 0; }
int KtDbEntity::Stretch2D(const KtStretch&, KtSet&) { return 0; }
int KtDbEntity::Stretch3D(KtView*, const KtStretch&, KtSet&) { return 0; }
int KtDbEntity::Slice(const AcGePlane&, KtSet&) { return 0; }
AcGeVector3d KtDbEntity::normal() const { return AcGeVector3d(0.0, 0.0, 1.0); }
void KtDbEntity::setNormal(const AcGeVector3d&) {}
KtSet* KtDbEntity::ExtrudeBy(const KtGeMatrix3d&) { return nullptr; }
int KtDbEntity::GetDistance(double&, KtGePoint3d&) { return 0; }
int KtDbEntity::GetAngle(KtGeAngle&, KtGePoint3d&) { return 0; }
int KtDbEntity::TrimChannelMath(const AcGeLineSeg3d&, const AcGeLineSeg3d&, const KtGePoint3d&) { return 0; }
KtSet* KtDbEntity::Flatten(const AcGePlane&) const { return nullptr; }
int KtDbEntity::gripMove(KtView*, KtGrip&, KtEvent&) { return 0; }
void KtDbEntity::gripCommand(KtView*, KtGrip&, unsigned) {}
void KtDbEntity::gripSelect(KtView*, KtGrip*, KtEvent&, int) {}
void KtDbEntity::Inquire(KtDlg_InquireProperties*) {}
void KtDbEntity::SpellCheck(CSpeller*) {}
