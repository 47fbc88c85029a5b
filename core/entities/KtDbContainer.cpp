/*
 * Shows another program's object as a frame on the drawing while carrying its bytes through load
 * and save unchanged. The item holds bytes, descriptor and natural size and lives in a store; the
 * entity reaches it by a handle and a pointer to that store, and the item points back at its
 * entity. Both links have to be kept in step when an item is attached, moved to another document
 * or deleted. Position, item size and scale feed UpdateExtent, whose box then serves drawing,
 * selection and hit tests.
 */
#include "core/entities/KtDbContainer.h"

#include <cmath>
#include <cstring>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtHit.h"
#include "base/lexifile/Lexifile.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfFile.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

using namespace kt_curves;

const KtDbClass KtDbContainer::classKtDbContainer{"KtDbContainer", KtDbContainer::kType,
                                                  &KtDbContainer::CreateObject};

namespace {

// Registers the class during static initialisation. The definition above has to come first, as
// objects of one source file are initialised in order and Register reads the name and type at once
// for its index.
const KtDbClassRegistration registration(KtDbContainer::classKtDbContainer);

constexpr int kCmdRedrawAll = 328;
constexpr std::int32_t kFmtBasepoint = 0x4020103;
constexpr std::int32_t kFmtScale = 0x10103;
constexpr std::uint32_t kInquireSelection = 209;
constexpr std::int32_t kStyleLinkFrame = 5;

std::string CommandName(int commandId)
{
    // text starts empty, so a command without a string, or a program without a command table, is
    // named by its number: 459 gives "459".
    char text[256] = "";
    if (KtAppCommands* commands = KtGetAppCommands())
        commands->GetCommandString(commandId, 0, text, sizeof text, nullptr, 0);
    return text[0] ? std::string(text) : std::to_string(commandId);
}

KtStatus Refuse(int commandId)
{
    const std::string command = CommandName(commandId);
    const std::string reason = Kt_LoadString(Kt2_Module(), kKt2IdsNoEmbeddedObjects);
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), command.c_str(), reason.c_str());
    return kStatusNoEmbeddedObjects;
}

} // namespace

// ---- The item ------------------------------------------------------------------------------

bool KtCntrItem::ParseDescriptor(const std::vector<std::uint8_t>& bytes, Descriptor& out)
{
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file);
    Descriptor d;
    try {
        d.type = load.ReadUShort();
        d.aspect = load.ReadUShort();
        d.cx = load.ReadInt();
        d.cy = load.ReadInt();
        // The string's length is checked against the bytes left first: a
        // claim of 2^32 bytes names nothing.
        d.userType = load.ReadString();
    } catch (const PfArchiveError&) {
        return false;
    }
    // Kinds 1 to 3 pass; 0, 4 or a negative extent means there is no descriptor. Since d is a
    // local, out is left as it was on each failure.
    if (d.type < kTypeLink || d.type > kTypeStatic || d.cx < 0 || d.cy < 0)
        return false;
    out = std::move(d);
    return true;
}

std::vector<std::uint8_t> KtCntrItem::Describe(const Descriptor& d)
{
    PfMemFile file;
    {
        KtSaveContext save(nullptr, &file);
        save.WriteUShort(static_cast<std::uint16_t>(d.type));
        save.WriteUShort(static_cast<std::uint16_t>(d.aspect));
        save.WriteInt(d.cx);
        save.WriteInt(d.cy);
        save.WriteString(d.userType);
        save.Flush();
    }
    return file.TakeData();
}

// A failed parse leaves the defaults set here (kind 0, extent 0 by 0), while the bytes stay for
// saving. m_size is not touched: UpdateSizeFromExtent has to follow before the size is used.
void KtCntrItem::SetBytes(std::vector<std::uint8_t> bytes)
{
    m_bytes = std::move(bytes);
    m_descriptor = Descriptor();
    m_described = ParseDescriptor(m_bytes, m_descriptor);
}

// The size is set before the entity is called, because UpdateExtent reads it back through Size().
// A cx of 5080 and a cy of 1270 give 2.0 by 0.5 inches. A size given through SetSize is
// overwritten.
void KtCntrItem::UpdateSizeFromExtent()
{
    m_size = KtGeSize2d(m_descriptor.cx / kHimetricPerInch, m_descriptor.cy / kHimetricPerInch);
    if (m_entity)
        m_entity->UpdateExtent();
}

// The copy has no entity until it is attached. The descriptor is copied, not parsed again, so an
// aspect changed by SetDrawAspect carries over although the bytes do not hold it.
std::unique_ptr<KtCntrItem> KtCntrItem::CreateCloneFrom() const
{
    auto clone = std::make_unique<KtCntrItem>();
    clone->m_bytes = m_bytes;
    clone->m_descriptor = m_descriptor;
    clone->m_described = m_described;
    clone->m_size = m_size;
    return clone;
}

KtCntrItems::Handle KtCntrItems::Add(std::unique_ptr<KtCntrItem> item)
{
    if (!item)
        return kNoItem;
    const Handle handle = m_next++;
    m_items.emplace(handle, std::move(item));
    return handle;
}

KtCntrItem* KtCntrItems::Find(Handle handle) const
{
    auto it = m_items.find(handle);
    return it == m_items.end() ? nullptr : it->second.get();
}

std::unique_ptr<KtCntrItem> KtCntrItems::Take(Handle handle)
{
    auto it = m_items.find(handle);
    if (it == m_items.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the item. Delete drops the
    // returned pointer, and the item dies there.
    std::unique_ptr<KtCntrItem> item = std::move(it->second);
    m_items.erase(it);
    return item;
}

KtCntrItems& KtFreeCntrItems()
{
    static KtCntrItems items;
    return items;
}

// ---- The entity --------------------------------------------------------------------------

KtDbContainer::KtDbContainer(std::unique_ptr<KtCntrItem> item) { Attach(std::move(item)); }

KtDbContainer::KtDbContainer(const KtDbContainer& other) : KtDbEntity(other) { CopyData(other); }

KtDbContainer& KtDbContainer::operator=(const KtDbContainer& other)
{
    // Copying onto itself would delete the item before it could be cloned.
    if (this != &other)
        CopyData(other);
    return *this;
}

// m_store is a plain pointer, so the store has to outlive the entities whose items it holds.
KtDbContainer::~KtDbContainer() { DeleteItem(); }

void KtDbContainer::CopyData(const KtDbContainer& other)
{
    KtDbEntity::CopyData(other);
    m_position = other.m_position;
    m_scale = other.m_scale;
    m_box = other.m_box;
    // The old item goes before the clone is attached: Attach overwrites handle and store, and the
    // old item could then no longer be reached from here. A source without an item leaves this
    // entity without one.
    DeleteItem();
    if (KtCntrItem* source = other.OleObject()) {
        std::unique_ptr<KtCntrItem> clone = source->CreateCloneFrom();
        clone->SetDrawAspect(source->GetDrawAspect());
        clone->SetSize(source->Size());
        Attach(std::move(clone));
    }
}

// Answers for the drawing the entity belongs to at this moment. An item already stored may live
// elsewhere, which is why m_store remembers its place.
KtCntrItems& KtDbContainer::Store() const
{
    KtDbDrawing* dwg = GetDwg();
    KtCntrItems* items = dwg ? dwg->ContainerItems() : nullptr;
    return items ? *items : KtFreeCntrItems();
}

void KtDbContainer::Attach(std::unique_ptr<KtCntrItem> item)
{
    if (!item)
        return;
    // The back pointer is set while item is still owned here; Add takes it away. An item held
    // before must already be deleted or released.
    item->SetEntity(this);
    m_store = &Store();
    m_item = m_store->Add(std::move(item));
}

void KtDbContainer::DeleteItem()
{
    if (!m_store)
        return;
    if (KtCntrItem* item = m_store->Find(m_item))
        item->SetEntity(nullptr);
    m_store->Delete(m_item);
    m_item = KtCntrItems::kNoItem;
    m_store = nullptr;
}

KtCntrItem* KtDbContainer::OleObject() const { return m_store ? m_store->Find(m_item) : nullptr; }

void KtDbContainer::SetDwg(KtDbDrawing* dwg)
{
    // The base call comes first so that Store() answers for the new drawing.
    KtDbEntity::SetDwg(dwg);
    // The item moves to the store of the entity's new document.
    KtCntrItems& target = Store();
    if (!m_store || m_store == &target)
        return;
    // Only the owner changes: the item keeps its address and its entity but gets a new handle, so
    // handles noted for the old store no longer find it. If the old store had no such item, Add
    // receives null and the entity ends without a store.
    std::unique_ptr<KtCntrItem> item = m_store->Take(m_item);
    m_store = &target;
    m_item = target.Add(std::move(item));
    if (m_item == KtCntrItems::kNoItem)
        m_store = nullptr;
}

// The box follows at once: an extent left behind until the next drawing
// would select, save and zoom to where the object was.
void KtDbContainer::SetPosition(const KtGePoint2d& position)
{
    KtEntityChange change(*this);
    m_position = position;
    UpdateExtent();
}

void KtDbContainer::SetScale(const AcGeScale2d& scale)
{
    KtEntityChange change(*this);
    m_scale = scale;
    UpdateExtent();
}

std::int32_t KtDbContainer::ContainerType() const
{
    KtCntrItem* item = OleObject();
    return item ? item->GetType() : KtCntrItem::kTypeUnknown;
}

void KtDbContainer::UserType(std::string& text) const
{
    KtCntrItem* item = OleObject();
    text = item ? item->GetUserType() : std::string();
}

void KtDbContainer::UserType(char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    std::string text;
    UserType(text);
    CAD_StrCopy(buffer, text.c_str(), static_cast<std::size_t>(size));
}

// Unlike in Attach, the new item's back pointer is left to the caller, and m_box keeps its old
// value until UpdateExtent runs.
void KtDbContainer::SetOleObject(std::unique_ptr<KtCntrItem> item, bool deleteOld)
{
    if (deleteOld) {
        DeleteItem();
    } else if (m_store) {
        // Not deleted: the old item stays in its document, without entity.
        if (KtCntrItem* old = m_store->Find(m_item))
            old->SetEntity(nullptr);
        // From here the destructor no longer deletes the old item; its store alone owns it.
        m_item = KtCntrItems::kNoItem;
        m_store = nullptr;
    }
    if (!item)
        return;
    m_store = &Store();
    m_item = m_store->Add(std::move(item));
}

int KtDbContainer::GetCorners(KtGePoint3d* corners) const
{
    const double x0 = m_box.Min().x, y0 = m_box.Min().y, x1 = m_box.Max().x, y1 = m_box.Max().y;
    corners[0] = KtGePoint3d(x0, y0, 0);
    corners[1] = KtGePoint3d(x0, y1, 0);
    corners[2] = KtGePoint3d(x1, y1, 0);
    corners[3] = KtGePoint3d(x1, y0, 0);
    return 1;
}

void KtDbContainer::UpdateExtent()
{
    KtGeSize2d size(0.0, 0.0);
    if (KtCntrItem* item = OleObject())
        size = item->Size();
    // The box grows from the position: at (1, 2), a size of 2 by 1 and a scale of (1.5, 2) give
    // (1, 2) to (4, 4). Without an item the size is 0 by 0 and the box shrinks to the position.
    m_box = KtGeBox2d(m_position.x, m_position.y, m_position.x + size.width * m_scale.sx,
                      m_position.y + size.height * m_scale.sy);
    ClearCache();
}

KtStatus KtDbContainer::DoVerb(int commandId) { return Refuse(commandId); }

KtStatus KtDbContainer::RunPropertiesDialog() { return Refuse(kCmdInfo); }

KtStatus KtDbContainer::UpdateLinks() { return Refuse(kCmdFirstVerb); }

int KtDbContainer::IsSelectable(std::int32_t commandId, int flag)
{
    if (commandId == 418 || commandId == 419 || commandId == 420 || commandId == 423 || commandId == 468)
        return 1;
    return KtDbEntity::IsSelectable(commandId, flag);
}

int KtDbContainer::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    // poly counts only in mode 0, box only in other modes. Both are tested against the stored
    // m_box, so it must be current.
    if (mode != 0)
        return box.IsInOut(m_box);
    return KtGetCurveServices().BoxRegionTest(m_box, poly);
}

int KtDbContainer::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return 0;
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    return rect.IsOverlapWithFence(points, count) ? 1 : 0;
}

bool KtDbContainer::GetExtent(KtGeExtent& extent)
{
    extent.SetToEmpty();
    extent += AcGePoint3d(m_box.Min().x, m_box.Min().y, 0);
    extent += AcGePoint3d(m_box.Max().x, m_box.Max().y, 0);
    return true;
}

KtStatus KtDbContainer::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    KtCntrItem* item = OleObject();
    // Both ways refresh m_box before it is drawn: the item's update calls UpdateExtent on the
    // entity it points at; without an item it is called directly.
    if (item)
        item->UpdateSizeFromExtent();
    else
        UpdateExtent();
    KtView* view = dc->GetView();
    const double pixel = view ? view->onePixel() : 0.0;
    KtGeBox3d box(KtGePoint3d(m_box.Min().x, m_box.Min().y, 0), KtGePoint3d(m_box.Max().x, m_box.Max().y, 0));
    box.Inflate(2 * pixel, 2 * pixel, 0);
    // The rectangle is drawn axis-aligned in the view, whatever the current
    // transformation turns it by (half turns apart).
    const KtGeMatrix3d c = dc->getTransformation();
    const KtGePoint2d centre = m_box.Center();
    // The inverse cancels c, and the next push puts c back without its rotation. A singular c has
    // no inverse; it is pushed itself so that the two pops below still match two pushes.
    dc->push(c.isSingular() ? c : KtGeMatrix3d(c.inverse()));
    dc->push(KtGeMatrix3d::withoutRotation(c, KtGePoint3d(centre.x, centre.y, 0), KtGeAngle(KtGeAngle::kPi)));
    const int highlight = (IsHighlighted() || (flags & kRenderHighlighted)) ? 1 : 0;
    KtDbDrawing* dwg = GetDwg();
    const std::int32_t plain = dwg ? dwg->Merge(0, 0, 0) : 0;
    dc->SetPen(plain, highlight, dc->IsPrinting());
    dc->SetLineScaleFactor(1.0);
    dc->RealizePen(flags);
    if (flags & kRenderErase) {
        const unsigned long sheet = KtGetEntityAidsHost().SheetColor();
        const KtGePoint3d& lo = box.Min();
        const KtGePoint3d& hi = box.Max();
        dc->DrawSolid(KtGePoint3d(lo.x, lo.y, 0), KtGePoint3d(hi.x, lo.y, 0), KtGePoint3d(hi.x, hi.y, 0),
                      KtGePoint3d(lo.x, hi.y, 0), sheet, flags);
    } else if (!dc->IsPrinting() && !dc->IsMetafile()) {
        // The object itself has no program here to draw it: its frame
        // stands where it would be.
        const std::int32_t style = ContainerType() == KtCntrItem::kTypeLink ? kStyleLinkFrame : 0;
        const std::int32_t pen = dwg ? dwg->Merge(0, 0, style) : 0;
        dc->SetPen(pen, highlight, 0);
        dc->DrawBox(box, flags);
        // No tracker: an item is never open nor active here.
    }
    // Undone before RenderDBA, which draws under the caller's transformation again.
    dc->pop();
    dc->pop();
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

void KtDbContainer::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    // The verbs offered are the refusing ones; the conversion entry too.
    for (int id = kCmdFirstVerb; id <= kCmdLastVerb; ++id)
        CAD_MnuAppend(cmd, id, 0);
    CAD_MnuAppend(cmd, kCmdConvert, 0);
}

void KtDbContainer::AppendContextMenu_Property(int, KtCmd* cmd)
{
    // The item is named by the object's own kind, as its server calls it.
    std::string type;
    UserType(type);
    AppendInfoItem(cmd, type);
}

int KtDbContainer::TransformBy(const KtGeMatrix3d& m)
{
    KtEntityChange change(*this);
    const KtGePoint2d centre = m_box.Center();
    // The base point moves by m stripped of its rotation about the box centre, so the rectangle
    // stays upright.
    const KtGeMatrix3d flat = KtGeMatrix3d::withoutRotation(m, KtGePoint3d(centre.x, centre.y, 0), KtGeAngle(0.0));
    KtGePoint3d p(m_position.x, m_position.y, 0);
    p.transformBy(flat);
    m_position = KtGePoint2d(p.x, p.y);
    const AcGeScale3d s = m.getScales();
    m_scale.sx *= std::abs(s.sx);
    m_scale.sy *= std::abs(s.sy);
    UpdateExtent();
    // A mirror keeps the rectangle spanned by the mirrored corners; the
    // object itself is never drawn mirrored.
    const KtGeSize2d size = m_box.Size();
    // After a mirror the base point is the far corner, so it steps back by the size just computed
    // with the new scale. With flat mirroring x at 0, a box from 1 to 3 puts the base at -1; less
    // the width 2 that is -3, and the box runs from -3 to -1.
    if (flat(0, 0) < 0)
        m_position.x -= size.width;
    if (flat(1, 1) < 0)
        m_position.y -= size.height;
    UpdateExtent();
    return 1;
}

void KtDbContainer::AddControls(KtControlBarFace* bar, int how)
{
    bar->AddCommand(kCmdConvert, 0, false);
    bar->AddControl(2382, 0, false);
    bar->AddControl(2383, 0, false);
    bar->AddControl(2384, 0, false);
    KtDbEntity::AddControls(bar, how);
}

void KtDbContainer::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    ctx.WritePoint2d(AcGePoint2d(m_position.x, m_position.y));
    ctx.WriteScale2d(m_scale);
    // The item as it came: its byte count, then its bytes.
    KtCntrItem* item = OleObject();
    // An entity without an item writes a count of 0. The empty vector gives the reference
    // something lasting to bind to, so the bytes are not copied.
    static const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t>& bytes = item ? item->Bytes() : none;
    ctx.WriteULong(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty())
        ctx.WriteBytes(bytes.data(), bytes.size());
}

void KtDbContainer::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    AcGePoint2d position;
    load.ReadPoint2d(position);
    AcGeScale2d scale;
    load.ReadScale2d(scale);
    double values[4] = {position.x, position.y, scale.sx, scale.sy};
    if (!(std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]) &&
          std::isfinite(values[3])))
        throw PfArchiveError(PfArchiveCause::BadSchema, "The embedded object's placement is not a number.");
    std::uint32_t count = 0;
    load.ReadULong(count);
    // Checked before the vector is allocated, so that a false count does not decide how much
    // memory is asked for.
    load.CheckCount(count, 1, "embedded object");
    std::vector<std::uint8_t> bytes(count);
    if (count && load.ReadBytes(bytes.data(), count) != count)
        throw PfArchiveError(PfArchiveCause::EndOfFile, "The embedded object is cut short.");
    // Placement and item change only now that the reads have succeeded; an exception above leaves
    // the old ones in place.
    m_position = KtGePoint2d(position.x, position.y);
    m_scale = scale;
    DeleteItem();
    // An item is attached even for 0 bytes, so OleObject() below is not null.
    Attach(std::make_unique<KtCntrItem>(std::move(bytes)));
    KtCntrItem* item = OleObject();
    // Parsing alone sets no size; this derives it and, through the back pointer Attach set, the
    // box that a merge then transforms.
    item->UpdateSizeFromExtent();
    if (item->GetType() == KtCntrItem::kTypeLink)
        if (KtDbDrawing* dwg = load.GetDrawing())
            dwg->SetPendingLinkUpdate(true);
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
}

void KtDbContainer::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    row = d->AddPointRow(8913, KtGePoint3d(m_position.x, m_position.y, 0), kFmtBasepoint, row);
    row = d->AddPointRow(9884, KtGePoint3d(m_scale.sx, m_scale.sy, 0), kFmtScale, row);
    std::string type;
    UserType(type);
    row = d->AddLabelRow(8948, type, row);
    d->AddPropertyRows(this, row, kInquireSelection);
    (void)kCmdRedrawAll; // the properties button refuses: nothing to redraw
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbContainer::isHit(KtHit& hit)
{
    if (hit.Flags() & KtHit::kNormalised)
        return 0;
    KtGeExtent extent;
    if (!GetExtent(extent) || extent.IsEmpty())
        return 0;
    KtGePoint3d lo = extent.Min(), hi = extent.Max();
    if (!CAD_HitIsIdentity(hit)) {
        lo = CAD_HitMapPoint(hit, lo);
        hi = CAD_HitMapPoint(hit, hi);
    }
    KtGeBox2d box(lo.x, lo.y, hi.x, hi.y);
    // Mapping can swap the corners, for instance under a mirror, so the box is put in order before
    // the comparisons. Points on its edge count as hits.
    box.Normalize(1e-6);
    // The object's own frame is what the user clicks: no aperture around it.
    const AcGePoint2d& at = hit.WorldPoint();
    return at.x >= box.Min().x && at.x <= box.Max().x && at.y >= box.Min().y && at.y <= box.Max().y ? 1 : 0;
}
