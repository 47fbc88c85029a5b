/*
 * Makes several entities behave as one by passing operations on to a member list the group owns.
 * Yes-or-no queries stop at the first member that answers, while property changes are applied to
 * the group itself and then to every member. Nested groups need no special handling, since the
 * same virtual calls recurse into them; only reading limits the depth. Copying a group copies its
 * members too, and Explode and Flatten return new sets instead of handing out the members
 * themselves.
 */
#include "core/entities/KtDbGroup.h"

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"

using namespace kt_curves;

const KtDbClass KtDbGroup::classKtDbGroup{"KtDbGroup", KtDbGroup::kType, &KtDbGroup::CreateObject};

namespace {

// Must stay below classKtDbGroup: statics of one source file are initialised in the order they are
// defined.
const KtDbClassRegistration registration(KtDbGroup::classKtDbGroup);

constexpr std::int32_t kTypeInsert = 14;
constexpr int kMsgTotalEntities = 8890;

// How deep the groups being read are nested: a file cannot make the reader
// recurse without bound.
thread_local int g_readDepth = 0;

// Holds one nesting level for the length of a Load_CAD3D call and gives it back on every way out,
// exceptions included. The counter is per thread, so parallel loads do not add up.
class ReadDepth {
public:
    explicit ReadDepth(KtLoad& load)
    {
        if (++g_readDepth > kMaxNesting) {
            // A constructor that throws gets no destructor call, so the level is given back here;
            // otherwise later reads on this thread would start one level too deep.
            --g_readDepth;
            throw KtFileException(PfFileCause::InvalidFile, 0, load.GetFileName().c_str(),
                                  "Groups are nested deeper than a drawing can hold.");
        }
    }
    ~ReadDepth() { --g_readDepth; }
    ReadDepth(const ReadDepth&) = delete;
    ReadDepth& operator=(const ReadDepth&) = delete;
};

} // namespace

KtDbGroup::KtDbGroup() : m_members(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this)) {}

// The new list is built with this group as its owner; sharing the other's list would leave the
// members tied to the wrong group.
KtDbGroup::KtDbGroup(const KtDbGroup& other)
    : KtDbEntity(other), m_members(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this))
{
    CopyData(other);
}

KtDbGroup& KtDbGroup::operator=(const KtDbGroup& other)
{
    // Without this test, assigning a group to itself would replace its list with an empty one
    // before copying from it.
    if (this != &other) {
        m_members = std::make_unique<KtDbList>(GetDwg(), KtDbList::kKindScratch, this);
        CopyData(other);
    }
    return *this;
}

KtDbGroup::~KtDbGroup() = default;

// Appends deep copies of the other's members to the list, so callers must start with an empty one.
// Each copy is released to the list.
void KtDbGroup::CopyData(const KtDbGroup& other)
{
    KtDbEntity::CopyData(other);
    for (KtDbEntity* e : other.m_members->Entities())
        m_members->Add(e->Copy().release(), true);
}

bool KtDbGroup::HasInsert() const
{
    for (KtDbEntity* e : m_members->Entities())
        if (e->GetTYPE() == kTypeInsert)
            return true;
    return false;
}

// Refuses command ids 178 to 187 and 195 to 199, bounds included; 190 is accepted. A parent
// group's isHit asks this too, so for those ids a nested group is passed over unless it has a
// hedron.
int KtDbGroup::IsSelectable(std::int32_t commandId, int)
{
    return (commandId >= 178 && commandId <= 187) || (commandId >= 195 && commandId <= 199) ? 0 : 1;
}

// Judges the group by its extent seen in x and y, not member by member. A non-zero mode tests
// against the box, zero against the polygon; -1 means there is no extent to test.
int KtDbGroup::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return -1;
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    if (mode != 0)
        return box.IsInOut(rect);
    return KtGetCurveServices().BoxRegionTest(rect, poly);
}

int KtDbGroup::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return -1;
    const double x0 = extent.Min().x, y0 = extent.Min().y, z0 = extent.Min().z;
    const double x1 = extent.Max().x, y1 = extent.Max().y, z1 = extent.Max().z;
    // Each path starts at an opposite corner and runs through eight points, seven edges. Two edges
    // along y, at (x1, z0) and (x0, z1), occur in both paths, so the 14 segments cover 12
    // different edges.
    const std::vector<KtGePoint3d> first{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0},
                                         {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
    const std::vector<KtGePoint3d> second{{x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1},
                                          {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}};
    const int a = CAD_GeoRegionTestPoly(first, mode, box, poly, view);
    const int b = CAD_GeoRegionTestPoly(second, mode, box, poly, view);
    // Together the two run along all twelve edges of the box: inside only
    // when both are, outside only when both are.
    if (a < 0 || b < 0)
        return -1;
    if (a == 1 && b == 1)
        return 1;
    if (a == 0 && b == 0)
        return 0;
    // Mixed answers land here: with one path inside (1) and the other outside (0), the box is
    // partly in the region.
    return 2;
}

int KtDbGroup::IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view)
{
    for (KtDbEntity* e : m_members->Entities())
        if (e->IsOnFence(transform, points, count, view))
            return 1;
    return 0;
}

KtStatus KtDbGroup::Render(KtDC* dc, unsigned flags)
{
    // The group's own highlight is passed down in the flags, so members draw highlighted without
    // their own modes being changed.
    if (Mode() & 0x2)
        flags |= kRenderHighlighted;
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    for (KtDbEntity* e : m_members->Entities())
        if (!e->IsMasked())
            e->Render(dc, flags);
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

// Adds up the members' own counts, so nested groups are counted through. A limit of -1 means none;
// otherwise each member gets what is left: with limit 10 and 7 counted, the next gets 3. Counting
// stops once the limit is passed, so a larger result means only "more than the limit". As the loop
// ends before the remainder turns negative, it cannot be mistaken for -1.
int KtDbGroup::GetEntCount(int limit)
{
    int count = 0;
    for (KtDbEntity* e : m_members->Entities()) {
        count += e->GetEntCount(limit == -1 ? -1 : limit - count);
        if (limit != -1 && count > limit)
            break;
    }
    return count;
}

// Returns a new set that the caller owns, or null when no copy was made. The group and its members
// stay as they are.
KtSet* KtDbGroup::Explode(std::uint32_t)
{
    auto set = std::make_unique<KtSet>(GetDwg());
    set->InitEntArray(m_members->GetCount());
    for (KtDbEntity* e : m_members->Entities()) {
        if (e->IsDisplayed())
            continue;
        // The copy gets a unique id of its own when it is added: undo finds
        // entities by id, and the member keeps its own.
        std::unique_ptr<KtDbEntity> copy = e->Copy();
        copy->SetProperty(e->Property());
        // The mask clears bits 0x20000000 and 0x04000000 and keeps the member's other flags.
        copy->SetFlags(e->Flags() & static_cast<std::int32_t>(0xDBFFFFFFu));
        set->Add(copy.release());
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

KtSet* KtDbGroup::ConvertForTransform(int how)
{
    return KtSetConvertForTransform(Explode(0), GetDwg(), how);
}

// The list keeps a drawing of its own, null after construction, so it has to be told as well.
void KtDbGroup::SetDwg(KtDbDrawing* dwg)
{
    KtDbEntity::SetDwg(dwg);
    m_members->SetDwg(dwg);
}

// A member that fails does not stop the others and nothing is rolled back, so 0 means that some
// members may already have moved.
int KtDbGroup::TransformBy(const KtGeMatrix3d& m)
{
    bool all = true;
    for (KtDbEntity* e : m_members->Entities())
        if (!e->TransformBy(m))
            all = false;
    // The members moved without the list's knowledge, so its stored extent has to be worked out
    // again.
    m_members->SetExtentDirty();
    KtDbEntity::TransformBy(m);
    return all ? 1 : 0;
}

// Collects what each member's stretch yields and changes the list only after the loop. In copy
// mode the new entities go to result and the members stay. Otherwise a member that yields parts is
// replaced by them, and one that yields none but reports success stays in place. Of four members,
// one stretched in place and one turned into two parts leave five.
int KtDbGroup::StretchMembers(KtView* view, const KtStretch& stretch, KtSet& result, bool in3D)
{
    KtDbDrawing* dwg = GetDwg();
    KtSet parts(dwg), replaced(dwg);
    bool any = false;
    const std::vector<KtDbEntity*> members(m_members->begin(), m_members->end());
    for (KtDbEntity* e : members) {
        KtSet temporary(dwg);
        const int done = in3D ? e->Stretch3D(view, stretch, temporary) : e->Stretch2D(stretch, temporary);
        if (!done)
            continue;
        any = true;
        if (stretch.mode == KtStretch::kModeCopy) {
            result.Add(&temporary, false);
        } else if (temporary.IsAny()) {
            parts.Add(&temporary, false);
            replaced.Add(e);
        }
    }
    if (parts.IsAny() || replaced.IsAny()) {
        // Opened before the member list is touched; the parts are then added without undo entries
        // of their own.
        KtEntityChange change(*this);
        for (KtDbEntity* e : parts.Entities())
            e->AddToDwg(dwg, m_members.get(), kAddNoUndo);
        parts.Render(0, nullptr, nullptr);
        for (KtDbEntity* e : replaced.Entities())
            delete e; // its destructor takes it out of the member list
    }
    // The 3D form reports whether any member was stretched; the 2D form returns 1 even when none
    // was.
    if (in3D)
        return any ? 1 : 0;
    return 1;
}

int KtDbGroup::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchMembers(nullptr, stretch, set, false); }

int KtDbGroup::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    return StretchMembers(view, stretch, set, true);
}

// Sets the group's own value, then overwrites that of each member, whatever it was; a nested group
// does the same for its members. The property setters below follow the same two steps.
void KtDbGroup::SetMaterial(const KtGeMaterial* material)
{
    KtDbEntity::SetMaterial(material);
    ForMembers([&](KtDbEntity* e) { e->SetMaterial(material); });
}

int KtDbGroup::HasMaterial() const
{
    for (KtDbEntity* e : m_members->Entities())
        if (e->HasMaterial())
            return 1;
    return 0;
}

void KtDbGroup::SetLayer(std::int32_t layer)
{
    KtDbEntity::SetLayer(layer);
    ForMembers([&](KtDbEntity* e) { e->SetLayer(layer); });
}

void KtDbGroup::SetPenColor(std::int32_t colour)
{
    KtDbEntity::SetPenColor(colour);
    ForMembers([&](KtDbEntity* e) { e->SetPenColor(colour); });
}

void KtDbGroup::SetPenWidth(std::int32_t width)
{
    KtDbEntity::SetPenWidth(width);
    ForMembers([&](KtDbEntity* e) { e->SetPenWidth(width); });
}

void KtDbGroup::SetPenStyle(std::int32_t style)
{
    KtDbEntity::SetPenStyle(style);
    ForMembers([&](KtDbEntity* e) { e->SetPenStyle(style); });
}

void KtDbGroup::SetPattern(std::int32_t method, std::int32_t index)
{
    KtDbEntity::SetPattern(method, index);
    ForMembers([&](KtDbEntity* e) { e->SetPattern(method, index); });
}

void KtDbGroup::SetStyleScale(double scale)
{
    KtDbEntity::SetStyleScale(scale);
    ForMembers([&](KtDbEntity* e) { e->SetStyleScale(scale); });
}

void KtDbGroup::SetHatchScale(double scale)
{
    KtDbEntity::SetHatchScale(scale);
    ForMembers([&](KtDbEntity* e) { e->SetHatchScale(scale); });
}

void KtDbGroup::SetHatchAngle(const KtGeAngle& angle)
{
    KtDbEntity::SetHatchAngle(angle);
    ForMembers([&](KtDbEntity* e) { e->SetHatchAngle(angle); });
}

void KtDbGroup::SetGradientType(std::int32_t type)
{
    KtDbEntity::SetGradientType(type);
    ForMembers([&](KtDbEntity* e) { e->SetGradientType(type); });
}

bool KtDbGroup::GetExtent(KtGeExtent& extent)
{
    // Members none of which has an extent (inserts left unbound) give the
    // group none: its empty box added to another would make a point there,
    // and an insert of a definition holding it would be refused as
    // degenerate when read.
    if (!m_members->GetExtent(extent) || extent.IsEmpty()) {
        extent.SetToEmpty();
        return false;
    }
    return true;
}

// Gives the centre of the members' joint extent: a box from (0,0,0) to (10,4,2) gives (5,2,1). On
// a 0 return the point is left untouched.
int KtDbGroup::GetAbout(KtGePoint3d& point) const
{
    KtGeExtent extent;
    if (!m_members->GetExtent(extent))
        return 0;
    point = extent.Center();
    return 1;
}

// Gathers the flattened forms of all members in one new group and returns it as the single entity
// of a new set, which the caller owns. Members without a flat form are left out; if none has one,
// the result is null.
KtSet* KtDbGroup::Flatten(const AcGePlane& plane) const
{
    auto group = std::make_unique<KtDbGroup>();
    for (KtDbEntity* e : m_members->Entities()) {
        std::unique_ptr<KtSet> flat(e->Flatten(plane));
        if (!flat)
            continue;
        for (KtDbEntity* f : flat->Entities())
            group->m_members->Add(f, true);
        // The new group has taken these entities over, so the set lets go of them before it is
        // destroyed.
        flat->ClearArray();
    }
    if (group->m_members->IsEmpty())
        return nullptr;
    group->SetProperty(Property());
    auto* set = new KtSet;
    set->Add(group.release());
    return set;
}

bool KtDbGroup::Is3D() const
{
    for (KtDbEntity* e : m_members->Entities())
        if (e->Is3D())
            return true;
    return false;
}

void KtDbGroup::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    // The members are written whole, also when only the selection is saved.
    const std::uint32_t flags = ctx.GetSaveFlags();
    ctx.SetSaveFlags(flags & ~KtSaveContext::kSaveSelectionOnly);
    m_members->Save_CAD3D(ctx);
    // The context goes on to serve whatever is saved next, so the caller's flags are put back.
    ctx.SetSaveFlags(flags);
    // A long and a string close the record. Load_CAD3D reads and drops both, so leaving them out
    // would shift everything read afterwards.
    ctx.WriteLong(0);
    ctx.WriteString(std::string());
}

void KtDbGroup::Load_CAD3D(KtLoad& load)
{
    // Taken before anything is read, so a group nested too deep is refused before its members can
    // recurse further.
    ReadDepth depth(load);
    KtDbEntity::Load_CAD3D(load);
    // Loading into a group already in use replaces its members instead of adding to them.
    m_members->Clear();
    m_members->Load_CAD3D(load);
    std::int32_t reserved = 0;
    load.ReadLong(reserved);
    (void)load.ReadString();
}

void KtDbGroup::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    // Counts direct members only, unlike GetEntCount: two lines and a nested group of five show as
    // 3.
    int row = d->AddIntegerRow(kMsgTotalEntities, static_cast<std::int32_t>(m_members->GetCount()), 0);
    d->AddPropertyRows(this, row, 143);
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbGroup::isHit(KtHit& hit)
{
    if (!m_members)
        return 0;
    // The first member hit in list order wins, even if a later one would be hit too.
    for (KtDbEntity* member : m_members->Entities()) {
        if (!member->IsSelectable(hit.CommandId(), hit.Nested()) && !member->GetHedron())
            continue;
        if (!member->isHit(hit))
            continue;
        // With nested groups the inner isHit returns first and the outer one then overwrites
        // subEntity, while the pick record keeps its first entry. For a line in a group inside
        // this one, subEntity ends as the inner group and the record holds the line.
        hit.CurrentResult().subEntity = member;
        KtDbDrawing* drawing = hit.Drawing() ? hit.Drawing() : GetDwg();
        if (KtPickRecord* record = drawing ? drawing->PickRecord() : nullptr) {
            if (!record->stored) {
                record->stored = true;
                record->entity = member;
                record->type = CAD_EntGetType(member);
            }
        }
        return 1;
    }
    return 0;
}
