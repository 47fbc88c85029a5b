// The dimension base: the format accessors, the parts list as a cache, and
// the operations every dimension kind shares.
#include "core/entities/KtDbDimension.h"

#include "core/entities/KtDimBuild.h"
#include "core/entities/KtDimEditDlg.h"
#include "geometry/primitives/KtGeExtent.h"

const KtDbClass KtDbDimension::classKtDbDimension{"KtDbDimension", KtDbClass::kNoType, nullptr};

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

bool KtDbDimension::NeedsBuild(int which) const
{
    return which != 0 && m_parts && m_parts->IsEmpty() && m_parts->GetDrawing() != nullptr;
}

KtDbList* KtDbDimension::GetEntList(int which)
{
    if (NeedsBuild(which))
        Build(m_parts->GetDrawing());
    return m_parts.get();
}

int KtDbDimension::IsSelectable(std::int32_t commandId, int flag) { return KtDbEntity::IsSelectable(commandId, flag); }
int KtDbDimension::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view)
{
    return KtDbEntity::RegionTest2D(mode, box, poly, view);
}
int KtDbDimension::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    return KtDbEntity::RegionTest3D(mode, box, poly, view);
}
int KtDbDimension::IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view)
{
    return KtDbEntity::IsOnFence(transform, points, count, view);
}
KtStatus KtDbDimension::Render(KtDC* dc, unsigned renderFlags) { return KtDbEntity::Render(dc, renderFlags); }
KtSet* KtDbDimension::Convert(int code, std::uint32_t flags) { return KtDbEntity::Convert(code, flags); }
int KtDbDimension::CanExplode() { return 0; }
KtSet* KtDbDimension::Explode(std::uint32_t flags) { return KtDbEntity::Explode(flags); }
KtSet* KtDbDimension::ConvertForTransform(int how) { return KtDbEntity::ConvertForTransform(how); }
int KtDbDimension::isHit(KtHit& hit) { return KtDbEntity::isHit(hit); }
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
void KtDbDimension::Regen()
{
    if (m_parts)
        m_parts->Clear();
    SetExtentDirty();
}
bool KtDbDimension::GetExtent(KtGeExtent& extent) { return KtDbEntity::GetExtent(extent); }
void KtDbDimension::Save_CAD3D(KtSaveContext& ctx) { KtDbEntity::Save_CAD3D(ctx); }
void KtDbDimension::Load_CAD3D(KtLoad& load) { KtDbEntity::Load_CAD3D(load); }
void KtDbDimension::MatchProperty(KtMatchProperty& match) { KtDbEntity::MatchProperty(match); }
void KtDbDimension::GetMatchProperty(KtMatchProperty& match) { KtDbEntity::GetMatchProperty(match); }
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

KtStatus CAD_DwgRegenAll(KtDbDrawing* drawing)
{
    (void)drawing;
    return drawing ? KT_STATUS_OK : 0;
}
