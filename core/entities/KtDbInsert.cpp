/*
 * Implements a placed reference to a symbol definition: an insert keeps a placement, a name and a
 * counted pointer, and draws, measures and hit-tests the definition's content through that
 * placement. SetDefinition does the counting, refuses a binding that would make a definition
 * contain itself, and drops the cached 2D and 3D extents. The name outlives the pointer, so an
 * insert that is unbound can be bound again by name in SetDwg or after a load. Drawing and hit
 * testing go down into nested inserts recursively, with depth guards and thread-local state that
 * must be restored on the way out.
 */
#include "core/entities/KtDbInsert.h"

#include <cstring>
#include <vector>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/KtWalkDrawing.h"
#include "geometry/primitives/KtTransform.h"
#include "base/lexifile/Lexifile.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"

using namespace kt_curves;

const KtDbClass KtDbInsert::classKtDbInsert{"KtDbInsert", KtDbInsert::kType, &KtDbInsert::CreateObject};

namespace {

const KtDbClassRegistration registration(KtDbInsert::classKtDbInsert);

// Is3D uses the same limit for the elevation below which an insert counts as lying at z = 0.
constexpr double kZeroScale = 1e-6;
constexpr unsigned kRenderOutline = 0x10;
constexpr std::uint32_t kModeHighlight = 0x2;

// The insert whose entities are being drawn on this thread, or null when there is none.
// KtRenderingInsert sets it and puts it back.
thread_local KtDbInsert* g_renderingInsert = nullptr;

bool SameName(const std::string& a, const std::string& b)
{
    return CAD_StrCompare(a.c_str(), kStrCmpEq, b.c_str());
}

// One vanishing factor is enough, because it flattens the symbol. Mirroring is allowed, as only
// the magnitude counts: -1 passes, 0.0000005 does not.
bool HasZeroScale(const KtGeInstance& placement)
{
    const AcGeScale3d& s = placement.ScaleFactors();
    // NaN compares false everywhere: it counts as zero.
    auto zero = [](double f) { return !(std::abs(f) >= kZeroScale); };
    return zero(s.sx) || zero(s.sy) || zero(s.sz);
}

// The definition that owns the list an entity stands in, through groups.
KtDbSymbol* OwningDefinition(const KtDbEntity* e)
{
    // The depth limit ends the climb even if the owners form a loop. Null means that no definition
    // was met, as for an insert that stands in no list.
    for (int depth = 0; e && depth <= kMaxNesting; ++depth) {
        KtDbList* list = e->GetList();
        KtDbEntity* owner = list ? list->GetOwner() : nullptr;
        if (auto* symbol = dynamic_cast<KtDbSymbol*>(owner))
            return symbol;
        e = owner;
    }
    return nullptr;
}

// The one edit table of all inserts: name, position, scale factors, rotation.
char g_name[64];
double g_values[7];
constexpr std::int32_t kRowCombo = 4;
constexpr std::int32_t kTableSymbols = 31;
constexpr std::int32_t kFmtScale = 0x10103;
// Row 0 is the name, so row n takes its number from g_values[n - 1]: row 4 edits g_values[3], the
// x scale factor. EditDlgSetData and EditDlgApply both depend on this order.
EDITDLGDATA g_rows[KtDbInsert::kEditRows] = {
    {3463, kRowCombo, kTableSymbols, 32, g_name, sizeof(g_name), 0},
    {3464, kRowNumber, kRowReserved, 0, &g_values[0], sizeof(double), kFmtLength},
    {3465, kRowNumber, kRowReserved, 0, &g_values[1], sizeof(double), kFmtLength},
    {3466, kRowNumber, kRowReserved, 0, &g_values[2], sizeof(double), kFmtLength},
    {3467, kRowNumber, kRowReserved, 16, &g_values[3], sizeof(double), kFmtScale},
    {3468, kRowNumber, kRowReserved, 16, &g_values[4], sizeof(double), kFmtScale},
    {3469, kRowNumber, kRowReserved, 16, &g_values[5], sizeof(double), kFmtScale},
    {3470, kRowNumber, kRowReserved, 0, &g_values[6], sizeof(double), kFmtAngle},
};

KtDbLibrarySymbolReader g_librarySymbolReader = nullptr;

} // namespace

KtDbInsert* CAD_EntGetRenderingInsert() { return g_renderingInsert; }

// Returns the reader that was set before, so a caller can put it back. A null reader is allowed:
// EditDlgApply then reads nothing from the library.
KtDbLibrarySymbolReader KtDbSetLibrarySymbolReader(KtDbLibrarySymbolReader reader)
{
    KtDbLibrarySymbolReader before = g_librarySymbolReader;
    g_librarySymbolReader = reader;
    return before;
}

// Remembers the insert published before, so that a nested insert gives the outer one back when it
// has finished. Objects of this type must end in the reverse order of their creation, as scoped
// locals do.
KtRenderingInsert::KtRenderingInsert(KtDbInsert* insert) : m_previous(g_renderingInsert)
{
    g_renderingInsert = insert;
}

KtRenderingInsert::~KtRenderingInsert() { g_renderingInsert = m_previous; }

KtDbInsert::KtDbInsert()
{
    // Dirty from the start, so the first extent asked for is computed instead of an empty box
    // being taken as known.
    m_extent2D.SetDirty(true);
    m_extent3D.SetDirty(true);
}

KtDbInsert::KtDbInsert(const KtDbInsert& other) : KtDbEntity(other)
{
    // Copied separately because SetDefinition takes the name from the definition only when there
    // is one; an unbound insert would otherwise lose its name in the copy.
    m_name = other.m_name;
    CopyData(other);
}

KtDbInsert& KtDbInsert::operator=(const KtDbInsert& other)
{
    if (this != &other) {
        // Gives back the count on the old definition, because CopyData overwrites the pointer
        // without doing so.
        SetDefinition(nullptr);
        m_name = other.m_name;
        CopyData(other);
    }
    return *this;
}

KtDbInsert::~KtDbInsert() { SetDefinition(nullptr); }

void KtDbInsert::CopyData(const KtDbInsert& other)
{
    KtDbEntity::CopyData(other);
    m_placement = other.m_placement;
    // Cleared directly so that SetDefinition does not decrement a count this object does not hold.
    // Callers must have released their definition already, as the assignment does, or be new, as
    // in the copy constructor.
    m_definition = nullptr;
    SetDefinition(other.m_definition);
}

KtGeMatrix3d KtDbInsert::blockTransform() const { return KtGeMatrix3d::instance(m_placement); }

// Binds the insert, or unbinds it when given null, which always succeeds. A false result leaves
// everything as it was: an insert inside definition A may not take B if B reaches A, since drawing
// either would then never end by itself.
bool KtDbInsert::SetDefinition(KtDbSymbol* definition)
{
    if (definition && definition != m_definition) {
        KtDbSymbol* home = OwningDefinition(this);
        if (home && definition->Reaches(home))
            return false;
    }
    if (m_definition)
        m_definition->DecrementRefCount();
    m_definition = definition;
    if (m_definition) {
        // The name follows the definition, but it is kept when the insert is unbound, so that a
        // later lookup can find the definition again.
        m_name = m_definition->Name();
        m_definition->IncrementRefCount();
    }
    // Both cached boxes were computed from the old definition.
    ClearCache();
    return true;
}

void KtDbInsert::setBlockTableRecord(const KtDbSymbol* definition)
{
    KtEntityChange change(*this);
    // The cast is needed because counting the reference writes to the definition.
    SetDefinition(const_cast<KtDbSymbol*>(definition));
}

void KtDbInsert::setName(const std::string& name)
{
    KtDbDrawing* dwg = GetDwg();
    auto* found = dwg ? dynamic_cast<KtDbSymbol*>(dwg->FindSymbolDefinition(name)) : nullptr;
    // An unknown name, or an insert without a drawing, is ignored before any change is recorded.
    if (!found)
        return;
    KtEntityChange change(*this);
    SetDefinition(found);
}

void KtDbInsert::setPosition(const KtGePoint3d& p)
{
    KtEntityChange change(*this);
    m_placement.SetPosition(p);
}

void KtDbInsert::setRotation(const KtGeAngle& a)
{
    KtEntityChange change(*this);
    m_placement.SetRotation(a);
}

void KtDbInsert::setNormal(const AcGeVector3d& n)
{
    KtEntityChange change(*this);
    m_placement.SetNormal(n);
}

void KtDbInsert::setScaleFactors(const AcGeScale3d& s)
{
    // The factors are tried on a separate instance first, so refused ones leave neither a changed
    // placement nor an undo record.
    KtGeInstance probe;
    probe.SetScaleFactors(s);
    if (HasZeroScale(probe))
        return;
    KtEntityChange change(*this);
    m_placement.SetScaleFactors(s);
}

// The counterpart of SetOBJ: callers fetch the record, alter it and set it back, as Stretch2D and
// EditDlgApply do.
void KtDbInsert::GetOBJ(KtGeInsert& record) const
{
    static_cast<KtGeInstance&>(record) = m_placement;
    record.m_name = m_name;
}

// Looks a definition up by name and, if make is set, adds an empty one as a placeholder, so that
// an insert can be bound before the symbol has content. dwg must not be null.
KtDbSymbol* KtDbInsert::FindOrMakeDefinition(KtDbDrawing* dwg, const std::string& name, bool make)
{
    if (auto* found = dynamic_cast<KtDbSymbol*>(dwg->FindSymbolDefinition(name)))
        return found;
    if (!make)
        return nullptr;
    auto symbol = std::make_unique<KtDbSymbol>();
    symbol->SetName(name.c_str());
    // The counter holds the last identifier in use, so it is raised first: after 41 the new symbol
    // gets 42.
    dwg->SetDBLastUID(dwg->DBLastUID() + 1);
    symbol->SetUID(dwg->DBLastUID());
    // When the drawing refuses the symbol, the unique_ptr destroys it here; otherwise release
    // below leaves it to the drawing.
    if (symbol->AddToDwg(dwg, nullptr, 0) < 0)
        return nullptr; // no symbol table: the insert stays unbound
    return symbol.release();
}

// Applies placement and name together. An insert without a name is bound for the first time, a
// different name rebinds it, and the same name changes the placement only. The refusals come
// before BeginChange, so a failing status leaves no undo record.
KtStatus KtDbInsert::SetOBJ(const KtGeInsert& record)
{
    KtDbDrawing* dwg = GetDwg();
    if (HasZeroScale(record))
        return kStatusSymbolZeroScale;
    const KtGeInstance& placement = record;
    if (!dwg) {
        m_name = record.m_name;
        m_placement = placement;
        // Without a drawing there is nothing to look the name up in. The insert keeps the name
        // just stored, and SetDwg resolves it later.
        SetDefinition(nullptr);
        return KT_STATUS_OK;
    }
    if (m_name.empty()) {
        // A missing definition is created only while the drawing is building a symbol; at other
        // times the unknown name is refused.
        KtDbSymbol* definition = FindOrMakeDefinition(dwg, record.m_name, dwg->IsBuildingSymbol());
        if (!definition)
            return kStatusSymbolInvalid;
        KtDbSymbol* before = m_definition;
        BeginChange(nullptr);
        m_placement = placement;
        if (!SetDefinition(definition))
            SetDefinition(before);
    } else if (!SameName(record.m_name, m_name)) {
        auto* found = dynamic_cast<KtDbSymbol*>(dwg->FindSymbolDefinition(record.m_name));
        // Unlike the first binding, a rename does not accept an empty placeholder, which would
        // make the insert's content vanish.
        if (!found || found->GetEntList(kSymListCurrent)->IsEmpty())
            return kStatusSymbolInvalid;
        // SetDefinition makes the same test, but only after the change would have been opened.
        KtDbSymbol* home = OwningDefinition(this);
        if (home && found->Reaches(home))
            return kStatusSymbolInvalid;
        BeginChange(nullptr);
        m_placement = placement;
        SetDefinition(found);
    } else {
        BeginChange(nullptr);
        m_placement = placement;
    }
    EndChange();
    return KT_STATUS_OK;
}

void KtDbInsert::RecalcExtent(eSymList kind)
{
    KtGeExtent& cache = Cache(kind);
    // Both the flag and the old box are saved before the cache is overwritten, for the comparison
    // at the end.
    const bool wasKnown = !cache.IsDirty();
    const KtGeExtent before = cache;
    cache.SetToEmpty();
    // Marked as known before the definition is asked, so an empty result is remembered too and not
    // worked out again on every call.
    cache.SetDirty(false);
    KtGeExtent box;
    // A definition whose entities have no extent gives the insert none; its
    // empty box placed would make a point, and a point-sized insert is
    // refused as degenerate when the drawing is read again.
    if (m_definition && m_definition->GetExtent(box, kind) && !box.IsEmpty()) {
        KtGeMatrix3d m;
        m.setToInstance(m_placement);
        const KtGePoint3d& a = box.Min();
        const KtGePoint3d& b = box.Max();
        // The three bits of i choose low or high for x, y and z, so i = 5 is (b.x, a.y, b.z). All
        // eight corners are needed because a rotation can make any of them extreme: a box of 2 by
        // 1 from the origin, turned 90 degrees, spans x from -1 to 0 and y from 0 to 2.
        for (int i = 0; i < 8; ++i) {
            AcGePoint3d corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            corner.transformBy(m);
            cache += corner;
        }
        cache.SetDirty(false);
    }
    // A known box that moved (the definition was redrawn under the insert)
    // changes the list's extents: an index of the list must hear of it.
    const bool same = before.IsEmpty() ? cache.IsEmpty()
                                       : !cache.IsEmpty() && before.Min() == cache.Min() && before.Max() == cache.Max();
    // GetExtent calls this only for a dirty cache, so this branch serves callers that recompute a
    // box still marked as known.
    if (wasKnown && !same)
        if (KtDbList* list = GetList())
            list->SetExtentDirty();
}

// Answers from the box of the asked kind, recomputed if dirty, and falls back to the other kind
// when that one is empty. When the result is false, extent is left empty.
bool KtDbInsert::GetExtent(KtGeExtent& extent, eSymList kind)
{
    extent.SetToEmpty();
    if (!m_definition)
        return false;
    KtGeExtent* cache = &Cache(kind);
    if (cache->IsDirty())
        RecalcExtent(kind);
    if (cache->IsEmpty()) {
        // The other list's box: computed for its own kind when stale, rather
        // than reading a cache nobody refreshed.
        const eSymList other = kind == kSymList3D ? kSymList2D : kSymList3D;
        if (OtherCache(kind).IsDirty())
            RecalcExtent(other);
        cache = &OtherCache(kind);
        if (cache->IsEmpty())
            return false;
    }
    extent.set(cache->Min(), cache->Max());
    return true;
}

void KtDbInsert::SetExtentDirty()
{
    if (KtDbList* list = GetList())
        list->SetExtentDirty(this);
    // Both boxes go together, since each was computed through the same placement and definition.
    m_extent2D.SetDirty(true);
    m_extent3D.SetDirty(true);
}

void KtDbInsert::ClearCache()
{
    KtDbEntity::ClearCache();
    m_extent2D.SetDirty(true);
    m_extent3D.SetDirty(true);
}

bool KtDbInsert::IsGeometryValid()
{
    if (!m_placement.IsValid())
        return false;
    return KtDbEntity::IsGeometryValid();
}

void KtDbInsert::Delete(std::uint32_t flags)
{
    // A deleted insert must no longer count as a user of the definition. Its name stays.
    SetDefinition(nullptr);
    KtDbEntity::Delete(flags);
}

int KtDbInsert::IsSelectable(std::int32_t commandId, int flag)
{
    static constexpr std::int32_t ids[] = {20, 21, 188, 189, 221, 418, 419, 420, 422, 423,
                                           424, 425, 426, 430, 468, 1609};
    if (commandId >= 256 && commandId <= 263)
        return 1;
    for (std::int32_t id : ids)
        if (id == commandId)
            return 1;
    return KtDbEntity::IsSelectable(commandId, flag);
}

// Judges the insert by its extent rectangle, not by the entities inside, so a region that touches
// only an empty corner of the rectangle still counts. Without an extent the answer is -1.
int KtDbInsert::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return -1;
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    if (mode != 0)
        return box.IsInOut(rect);
    return KtGetCurveServices().BoxRegionTest(rect, poly);
}

int KtDbInsert::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return -1;
    const double x0 = extent.Min().x, y0 = extent.Min().y, z0 = extent.Min().z;
    const double x1 = extent.Max().x, y1 = extent.Max().y, z1 = extent.Max().z;
    // The first four corners go round the bottom and the next four round the top in the same
    // order, so corner i + 4 stands above corner i.
    const std::vector<KtGePoint3d> ring{{x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0},
                                        {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}};
    return CAD_GeoRegionTestPoly(ring, mode, box, poly, view);
}

int KtDbInsert::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return 0;
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    return rect.IsOverlapWithFence(points, count) ? 1 : 0;
}

KtStatus KtDbInsert::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    KtView* view = dc->GetView();
    KtDbDrawing* dwg = GetDwg();
    const bool highlighted = (Mode() & kModeHighlight) != 0;
    const int style = (highlighted || (flags & kRenderHighlighted)) ? 1 : 0;
    // The outline replaces the symbol's content and returns before anything is pushed, so no pop
    // is owed. Printing always draws the full symbol.
    if (!dc->IsPrinting() && ((flags & kRenderOutline) || KtIni::GetBool(kFastSymbol))) {
        dc->SetPen(dwg ? dwg->Merge(0, 0, 0) : 0, style, 0);
        KtGeExtent extent;
        if (GetExtent(extent))
            dc->DrawBox(KtGeBox3d(extent.Min(), extent.Max()), flags);
        return KT_STATUS_OK;
    }
    if (!dc->IsPrinting() && KtIni::GetBool(kShowSymbolPoint)) {
        dc->SetPen(dwg ? dwg->Merge(0, 0, 0) : 0, style, 0);
        dc->DrawMarker(m_placement.Position(), flags);
    }
    bool pushedMatrix = false;
    // The dragged placement is worked out as TransformBy would store it, then multiplied by the
    // inverse of the current transformation. Combined with that transformation the two cancel, and
    // the preview shows the placement the insert will really get. If that placement would have a
    // zero scale, the plain one is pushed below.
    if ((flags & kRenderRubberband) && !(flags & kRenderIgnoreLayers)) {
        const KtGeMatrix3d c = dc->getTransformation();
        KtGeInstance copy = m_placement;
        copy.TransformBy(c);
        if (!HasZeroScale(copy)) {
            const KtGeMatrix3d inverse = c.isSingular() ? c : KtGeMatrix3d(c.inverse());
            dc->push(KtGeMatrix3d(inverse * KtGeMatrix3d::instance(copy)));
            pushedMatrix = true;
        }
    }
    if (!pushedMatrix)
        dc->push(m_placement);
    // From here to popParent and pop there must be no early return, or the context would keep this
    // insert's placement for whatever is drawn next.
    dc->pushParent(this);
    if (highlighted)
        flags |= kRenderHighlighted;
    if (m_definition) {
        KtEntityAidsHost& host = KtGetEntityAidsHost();
        // The host may draw the symbol itself. The entities are walked only if it did not, or for
        // a highlighted insert while the host reports a mouse button down.
        const bool drawn = host.RenderSymbol(dc, dwg, this);
        // Counts this level until the block ends. In a definition that reaches itself the count
        // runs out, Entered fails and no further entities are walked.
        KtSymbolDepth depth;
        if (depth.Entered() && (!drawn || (highlighted && host.ViewMouseButtonDown(dc)))) {
            KtDbList* list = m_definition->GetEntList(kSymList2D);
            // The 2D list is the normal choice. A 3D view or an empty 2D list switches to the 3D
            // list, and an empty 3D list switches back.
            if (list->IsEmpty() || (view && view->Is3D())) {
                list = m_definition->GetEntList(kSymList3D);
                if (list->IsEmpty())
                    list = m_definition->GetEntList(kSymList2D);
            }
            KtRenderingInsert published(this);
            // Ignoring layers also keeps nested inserts out of the rubber-band branch above; the
            // outermost insert has already corrected the transformation for them.
            for (KtDbEntity* e : list->Entities())
                e->Render(dc, flags | kRenderIgnoreLayers);
        }
    }
    dc->popParent();
    dc->pop();
    // Comes after the pop, so it is drawn outside the insert's own placement.
    if (m_definition)
        RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

KtSet* KtDbInsert::Explode(std::uint32_t) { return Convert(159, 2); }

KtSet* KtDbInsert::ConvertForTransform(int how)
{
    return KtSetConvertForTransform(Explode(0), GetDwg(), how);
}

// Binds again by name in the new drawing, because the old pointer belongs to the drawing being
// left. If the name is unknown, the binding is refused or dwg is null, the insert ends up unbound
// but keeps its name.
void KtDbInsert::SetDwg(KtDbDrawing* dwg)
{
    KtDbSymbol* found = dwg ? dynamic_cast<KtDbSymbol*>(dwg->FindSymbolDefinition(m_name)) : nullptr;
    if (!SetDefinition(found))
        SetDefinition(nullptr);
    KtDbEntity::SetDwg(dwg);
}

int KtDbInsert::TransformBy(const KtGeMatrix3d& m)
{
    // Tried on a copy, so a transform that would flatten the symbol is refused before anything is
    // recorded or changed.
    KtGeInstance copy = m_placement;
    copy.TransformBy(m);
    if (HasZeroScale(copy))
        return 0;
    // Must come before the placement is written, since it records the state to go back to.
    if (KtDbDrawing* dwg = GetDwg())
        dwg->UndoRecordChange(this);
    m_placement = copy;
    KtDbEntity::TransformBy(m);
    ClearCache();
    return 1;
}

// An insert has no parts that could stretch separately, so it moves as a whole by the
// displacement.
int KtDbInsert::Stretch2D(const KtStretch& stretch, KtSet& set)
{
    return KtStretchApply(*this, stretch, set, [&](KtDbInsert& insert) {
        KtGeInsert record;
        insert.GetOBJ(record);
        record.TranslateBy(stretch.displacement);
        // This insert goes through SetOBJ, which records the change. The copy is written directly
        // without an undo step of its own, so its caches have to be dropped by hand.
        if (&insert == this) {
            insert.SetOBJ(record);
        } else {
            static_cast<KtGeInstance&>(insert.m_placement) = record;
            insert.ClearCache();
        }
    });
}

int KtDbInsert::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    if (!CAD_EntityInRegion3D(this, stretch.regionKind, stretch.box3d, stretch.polygon, 0x21, view))
        return 0;
    return Stretch2D(stretch, set);
}

void KtDbInsert::AddControls(KtControlBarFace* bar, int how)
{
    bar->AddControl(2401, 0, false);
    bar->AddControl(2399, 0, false);
    if (!KtGetCurveServices().InLandscape())
        bar->AddControl(2400, 0, false);
    bar->AddControl(2396, 0, false);
    KtDbEntity::AddControls(bar, how);
}

std::int32_t KtDbInsert::ObjectID() const { return m_definition ? m_definition->ObjectID() : -1; }

// The identifier lives in the definition, so setting it through one insert changes it for every
// insert of that symbol. On an unbound insert it does nothing, and ObjectID answers -1.
void KtDbInsert::SetObjectID(std::int32_t id)
{
    if (m_definition)
        m_definition->SetObjectID(id);
}

std::string KtDbInsert::GetHyperlink() const
{
    std::string own = KtDbEntity::GetHyperlink();
    if (!own.empty())
        return own;
    return m_definition ? m_definition->GetHyperlink() : std::string();
}

int KtDbInsert::GetAbout(KtGePoint3d& point) const
{
    point = m_placement.Position();
    return 1;
}

// A tilted insert, or one whose definition is 3D, is exploded and its pieces are flattened one by
// one. Any other insert stays an insert and only moves onto the plane. The caller owns the
// returned set, which is null when nothing is left.
KtSet* KtDbInsert::Flatten(const AcGePlane& plane) const
{
    auto result = std::make_unique<KtSet>();
    const bool tilted = !m_placement.Normal().isEqualTo(AcGeVector3d::kZAxis, AcGeContext::gTol);
    if (tilted || (m_definition && m_definition->Is3D())) {
        std::unique_ptr<KtSet> exploded(const_cast<KtDbInsert*>(this)->Explode(0));
        if (exploded) {
            for (KtDbEntity* e : exploded->Entities()) {
                if (e->Is3D()) {
                    std::unique_ptr<KtSet> flat(e->Flatten(plane));
                    if (flat) {
                        for (KtDbEntity* f : flat->Entities())
                            result->Add(f);
                        // The entities now belong to result; emptying the array keeps flat from
                        // taking them along when it is destroyed.
                        flat->ClearArray();
                    }
                    // The flat pieces replace the 3D original. One that flattens to nothing simply
                    // drops out of the result.
                    delete e;
                } else {
                    result->Add(e);
                }
            }
            // Its entities have either moved to result or been deleted, so none of these pointers
            // may be used or freed again.
            exploded->ClearArray();
        }
        // Several pieces are bound into one group that carries the insert's property, while a
        // single piece is returned as it is.
        if (result->GetEntityCount() > 1) {
            auto group = std::make_unique<KtDbGroup>();
            for (KtDbEntity* e : result->Entities())
                group->GetEntList()->Add(e, true);
            result->ClearArray();
            group->SetProperty(Property());
            result->Add(group.release());
        }
    } else {
        auto copy = std::make_unique<KtDbInsert>(*this);
        copy->m_placement.SetPosition(plane.closestPointTo(m_placement.Position()));
        const AcGeScale3d& s = m_placement.ScaleFactors();
        copy->m_placement.SetScaleFactors(s.sx, s.sy, 1.0);
        result->Add(copy.release());
    }
    if (!result->IsAny())
        return nullptr;
    return result.release();
}

bool KtDbInsert::Is3D() const
{
    // Written as a negated comparison so that a NaN elevation counts as 3D.
    if (!(std::abs(m_placement.Position().z) < kZeroScale))
        return true;
    if (!m_placement.Normal().isEqualTo(AcGeVector3d::kZAxis, AcGeContext::gTol))
        return true;
    return m_definition && m_definition->Is3D();
}

int KtDbInsert::EntityCount(int limit, eSymList kind)
{
    return m_definition ? m_definition->EntityCount(limit, kind) : 0;
}

// Only the placement and the name are written, not the definition. The order must stay the one
// Load_CAD3D reads.
void KtDbInsert::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    ctx.WriteInstance(m_placement);
    ctx.WriteString(m_name);
}

void KtDbInsert::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    load.ReadInstance(m_placement);
    m_name = load.ReadString();
    if (KtDbDrawing* dwg = load.GetDrawing()) {
        // A name the drawing does not know yet gets an empty placeholder, so the insert is bound
        // even if the symbol's content arrives later.
        KtDbSymbol* definition = FindOrMakeDefinition(dwg, m_name, true);
        if (!SetDefinition(definition))
            SetDefinition(nullptr);
    }
    // Applied last, because the transform acts on the placement just read.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
}

void KtDbInsert::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    row = d->AddPointRow(8913, m_placement.Position(), kFmtLength, row);
    const AcGeScale3d& s = m_placement.ScaleFactors();
    row = d->AddPointRow(8936, KtGePoint3d(s.sx, s.sy, s.sz), kFmtScale, row);
    row = d->AddNumberRow(8868, s.sx / s.sy, kFmtScale, row);
    row = d->AddNumberRow(8856, double(m_placement.Rotation()), kFmtAngle, row);
    d->AddPropertyRows(this, row, 223);
}

int KtDbInsert::EditDlgID() { return KtGetEntityAidsHost().Is3D() ? kEditDlg3D : kEditDlg2D; }

EDITDLGDATA* KtDbInsert::EditDlgDataPtr() { return g_rows; }

// Called for one insert after another on the same table. The first fills the name in; a later one
// with another name marks the row as differing and leaves the text alone.
void KtDbInsert::EditDlgSetData()
{
    const bool first = (g_rows[0].state & kRowFilled) == 0;
    if (first) {
        CAD_StrCopy(g_name, m_name.c_str(), sizeof(g_name));
    } else if (std::strcmp(g_name, m_name.c_str()) != 0) {
        g_rows[0].state |= kRowDiffers;
    }
    const AcGeScale3d& s = m_placement.ScaleFactors();
    const KtGePoint3d& p = m_placement.Position();
    // The name row's filled bit is the table's first-insert mark: set it
    // after the numbers have read theirs.
    EditRowsSetData(g_rows + 1, g_values, {p.x, p.y, p.z, s.sx, s.sy, s.sz, double(m_placement.Rotation())});
    g_rows[0].state |= kRowFilled;
}

// Takes over only the rows that were changed, so when several inserts are edited together each
// keeps its own values in the other rows.
void KtDbInsert::EditDlgApply()
{
    KtGeInsert record;
    GetOBJ(record);
    if (RowChanged(g_rows, 0)) {
        // A name whose definition the drawing lacks (or holds only as a
        // placeholder) is read from the default library first.
        KtDbDrawing* dwg = GetDwg();
        auto* found = dwg ? dynamic_cast<KtDbSymbol*>(dwg->FindSymbolDefinition(g_name)) : nullptr;
        if (!found || found->GetEntList(kSymListCurrent)->IsEmpty()) {
            // The reader is expected to bring the symbol into the drawing, where SetOBJ below
            // looks the name up and refuses an empty definition.
            if (g_librarySymbolReader)
                g_librarySymbolReader(dwg, KtIni::GetString(kDefaultSymbolLibrary), g_name);
        }
        record.m_name = g_name;
    }
    KtGePoint3d p = record.Position();
    double* coords[3] = {&p.x, &p.y, &p.z};
    for (int i = 0; i < 3; ++i)
        if (RowChanged(g_rows, i + 1))
            *coords[i] = g_values[i];
    record.SetPosition(p);
    AcGeScale3d s = record.ScaleFactors();
    double* factors[3] = {&s.sx, &s.sy, &s.sz};
    for (int i = 0; i < 3; ++i)
        if (RowChanged(g_rows, i + 4))
            *factors[i] = g_values[i + 3];
    record.SetScaleFactors(s);
    // Name, position and scale go in as one change; the rotation follows as a change of its own.
    SetOBJ(record);
    if (RowChanged(g_rows, 7))
        setRotation(KtGeAngle(g_values[6]));
}

KtGeMatrix3d KtDbInsert::ECSMatrix() const
{
    const AcGeVector3d z = m_placement.Normal();
    AcGeVector3d x, y;
    // The normal alone fixes the unturned axes, and the rotation then turns them about it. For a
    // normal of +z the x axis starts as (1,0,0), and a rotation of 90 degrees makes it (0,1,0) and
    // y (-1,0,0). The scale factors do not enter the frame.
    KtGe::ArbitraryAxes(z, x, y);
    const double turn = m_placement.Rotation();
    if (turn != 0.0) {
        const AcGeMatrix3d r = AcGeMatrix3d::rotation(turn, z.normal());
        x.transformBy(r);
        y.transformBy(r);
    }
    return ECSFrame(m_placement.Position(), x, y, z);
}

// ---- Hit test ------------------------------------------------------------------------------------

namespace {

// Whether the pick line of a perspective view passes the insert's 3D
// extent closely enough to look inside it.
bool PickLinePasses(KtHit& hit, const KtGeExtent& extent)
{
    KtView* view = hit.GetView();
    if (!view || extent.IsEmpty())
        return false;
    KtGePoint3d through;
    view->MapXYZ_NCtoWC(hit.HitPoint(), through);
    const KtGePoint3d direction = view->ViewMatrixSet() * through;
    const AcGeVector3d d(direction.x, direction.y, direction.z);
    // Also turns away a NaN length, and keeps the division below from dividing by zero.
    if (!(d.length() > 0))
        return false;
    const KtGePoint3d centre = hit.EyeMatrix() * extent.Center();
    const KtGePoint3d lo = hit.EyeMatrix() * extent.Min(), hi = hit.EyeMatrix() * extent.Max();
    const AcGeVector3d c(centre.x, centre.y, centre.z);
    // Compares the distance of the box centre from a line through the eye with half the box
    // diagonal, a sphere around the box. With c = (3,0,-10) and d = (0,0,-1) the cross product has
    // length 3, so the line passes if the diagonal is at least 6.
    return c.crossProduct(d).length() / d.length() <= lo.distanceTo(hi) / 2;
}

// The descents one outermost insert test may make: a definition that
// holds several inserts of itself would otherwise double its work at every
// level down to the nesting limit.
constexpr std::uint32_t kMostDescents = 1u << 16;
thread_local int g_hitDepth = 0;
thread_local std::uint32_t g_descents = 0;

// Lives as long as one isHit call. Only the outermost call resets the descent count, so all
// inserts nested below it share one allowance.
class HitDepth {
public:
    HitDepth()
    {
        if (g_hitDepth++ == 0)
            g_descents = 0;
    }
    ~HitDepth() { --g_hitDepth; }
    // A copy would lower the depth twice for one increase.
    HitDepth(const HitDepth&) = delete;
    HitDepth& operator=(const HitDepth&) = delete;
};

} // namespace

// Looks for a hit among the definition's entities first and falls back to the insertion point. The
// extent serves only as a quick way to skip the walk; the insertion point may lie outside the box,
// so it is tested even when the extent is missed.
int KtDbInsert::isHit(KtHit& hit)
{
    const HitDepth hitDepth;
    KtDbSymbol* symbol = m_definition;
    if (!symbol)
        return 0;
    const bool normalised = (hit.Flags() & KtHit::kNormalised) != 0;
    eSymList kind = kSymList2D;
    if (normalised) {
        const KtDbList* list3D = symbol->GetEntList(kSymList3D);
        kind = list3D && list3D->Head() ? kSymList3D : kSymList2D;
    }
    KtDbDrawing* drawing = hit.Drawing() ? hit.Drawing() : GetDwg();
    KtPickRecord* record = drawing ? drawing->PickRecord() : nullptr;

    bool passes = true;
    KtGeExtent extent;
    if (!normalised) {
        if (!GetExtent(extent, kind) || extent.IsEmpty()) {
            passes = false;
        } else {
            KtGeBox2d box(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
            CAD_HitMapBox(hit, box);
            const double a = hit.WorldAperture();
            const AcGePoint2d& at = hit.WorldPoint();
            // The box is widened by the aperture on each side: with a box from 0 to 10 and an
            // aperture of 0.5, a pick at 10.4 still looks inside.
            passes = at.x >= box.Min().x - a && at.x <= box.Max().x + a && at.y >= box.Min().y - a &&
                     at.y <= box.Max().y + a;
        }
    } else if (hit.GetView() && hit.GetView()->IsPerspective()) {
        // Normalised hits in a view without perspective get no such early test and always go on to
        // the walk.
        passes = GetExtent(extent, kind) && PickLinePasses(hit, extent);
    }

    int inside = 0;
    KtWalkDrawing* walks = drawing ? drawing->Walks() : nullptr;
    KtGet* walker = walks ? walks->GetContext(0) : nullptr;
    if (passes && walker && g_descents < kMostDescents) {
        ++g_descents;
        // A definition that reaches itself through a file's data ends the
        // descent, as its drawing does.
        KtSymbolDepth depth;
        const std::uint32_t walkerFlags = walker->m_flags;
        // The flag chooses the list that the walker opens, so it must be set before
        // CAD_EntGetSubList.
        if (kind == kSymList3D)
            walker->m_flags |= KtGet::kSymbolList1;
        else
            walker->m_flags &= ~KtGet::kSymbolList1;
        if (depth.Entered() && CAD_EntGetSubList(walks, 0, this) == KT_STATUS_OK) {
            KtDbDrawing* before = hit.Drawing();
            hit.SetDrawing(drawing);
            // The pushed placement, the nested mark, the cleared highlight flag and the drawing
            // hold only during the walk; each is put back after CAD_EntEndSubList, hit or not.
            hit.push(m_placement);
            const int nested = hit.Nested();
            const unsigned flags = hit.Flags();
            hit.SetNested(1);
            hit.SetFlags(flags & ~KtHit::kHighlight);
            // A group inside the symbol stores its member but not the
            // transform: the transform is the innermost insert's that the
            // first hit of this search went through.
            const bool storedBefore = record && record->stored;
            KtDbEntity* const insertBefore = record ? record->insert : nullptr;
            KtDbEntity* found = nullptr;
            inside = CAD_HitWalk(&hit, &found);
            if (inside) {
                hit.CurrentResult().subEntity = found;
                if (record) {
                    // If a nested insert took the hit, it has already set record->insert and
                    // stored its own matrix. An unchanged field therefore means that this insert
                    // is the innermost one. The matrix has to be read before hit.pop removes this
                    // placement.
                    if (!storedBefore && record->insert == insertBefore)
                        record->matrix = hit.Transform() ? hit.Transform()->matrix3d() : KtGeMatrix3d();
                    // The first hit that stores wins, so the record keeps the innermost entity
                    // while the levels above leave it alone.
                    if (!record->stored) {
                        record->stored = true;
                        record->entity = found;
                        record->type = CAD_EntGetType(found);
                    }
                    // Each level writes itself on the way out, so for an insert A inside an insert
                    // B the record ends with B, the outermost, next to the matrix that A stored.
                    record->insert = this;
                }
            }
            CAD_EntEndSubList(walks, 0);
            hit.pop();
            hit.SetNested(nested);
            hit.SetFlags(flags);
            hit.SetDrawing(before);
        }
        // Puts back only the list bit; other flags the walk may have changed stay as they are.
        walker->m_flags = (walker->m_flags & ~KtGet::kSymbolList1) | (walkerFlags & KtGet::kSymbolList1);
    }
    if (inside)
        return 1;
    if (hit.Flags() & KtHit::kNoInsertionPoint)
        return 0;
    const KtGePoint3d at = m_placement.Position();
    if (normalised)
        return hit.isOn(at);
    const KtGePoint3d p = CAD_HitMapPoint(hit, at);
    // Negated, so that a NaN distance is a miss.
    if (!(std::hypot(p.x - hit.WorldPoint().x, p.y - hit.WorldPoint().y) < hit.WorldAperture()))
        return 0;
    if (record) {
        // A hit on the insertion point belongs to the insert itself, so the record names no entity
        // inside it.
        record->entity = nullptr;
        record->type = KtPickRecord::kNoType;
    }
    return 1;
}
