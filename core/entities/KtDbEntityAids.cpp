// What every entity shares for picking, snapping, grips, its coordinate
// system, the edit bar, match properties and edit-dialog numbers; and the
// installed host and snap finders with their do-nothing defaults.
#include "core/entities/KtDbEntityAids.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtFieldAnswers.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Dlg.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfUi.h"

namespace {

// Command ids of the command catalogue that the command filter and the bars
// name.
constexpr std::int32_t kCmdSelectArea = 93;
constexpr std::int32_t kCmdExplode = 96;
constexpr std::int32_t kCmdSelect = 101;
constexpr std::int32_t kCmdSelectAreaMessage = 107;
constexpr std::int32_t kCmdPropertyPainter = 118;
constexpr std::int32_t kCmdTrimCorner = 178;
constexpr std::int32_t kCmdTrimBoolLast = 187;
constexpr std::int32_t kCmdDatabaseBrowse = 192;
constexpr std::int32_t kCmdTrimJoin = 195;
constexpr std::int32_t kCmdTrimSubdivide = 197;
constexpr std::int32_t kCmdMarkerAlignEntity = 213;
constexpr std::int32_t kCmdMarkerAlignEnd = 214;
constexpr std::int32_t kCmdLineTangent = 221;
constexpr std::int32_t kCmdLineAngle = 223;
constexpr std::int32_t kCmdCircleTangent2 = 237;
constexpr std::int32_t kCmdCircleTangent3 = 238;
constexpr std::int32_t kCmdPlaceSymbol = 253;
constexpr std::int32_t kCmdDimensionAngular = 260;
constexpr std::int32_t kCmdHyperlink = 285;
constexpr std::int32_t kCmdInfo = 341;
constexpr std::int32_t kCmdEditDatabaseGetEntity = 373;
constexpr std::int32_t kCmdMacroGetEntity = 379;
constexpr std::int32_t kCmdPlaceSymbolPick = 421;
constexpr std::int32_t kCmdHyperlinkBrowse = 466;
constexpr std::int32_t kCmdPolylinePerpendicular = 598;
constexpr std::int32_t kCmdUcsEntity = 1609;

// Control ids of the control factory.
constexpr int kCtlDivider = 2345;
constexpr int kCtlSetXYZSystem = 3149;
constexpr int kCtlChangeLayer = 2990;
constexpr int kCtlChangeColor = 2991;
constexpr int kCtlChangeWidth = 2992;
constexpr int kCtlChangeStyle = 2993;
constexpr int kCtlChangePattern = 2994;
constexpr int kCtlChangeFont = 2995;
constexpr int kCtlChangeSelSet = 2997;

// Bar control style: the control starts a new row.
constexpr unsigned kBarStyleNewRow = 128;

// The type code of an insert.
constexpr std::int32_t kTypeInsert = 14;

// Edit-dialog items: a number field, and the number type whose text is
// taken as it stands.
constexpr std::int32_t kDlgItemNumber = 17;
constexpr std::int32_t kDlgNumberUnchecked = 516;

// An entity picked inside a symbol insert (the flag) stands for the insert:
// these commands need an entity's own geometry and never take it.
bool refusedWithFlag(std::int32_t id)
{
    // Both ends of a range count, and the gaps between ranges are deliberate: 187 is refused, but
    // 192, which lies between 178-187 and 195-197, is not and reaches the filter's own switch.
    return (id >= kCmdTrimCorner && id <= kCmdTrimBoolLast) || (id >= kCmdTrimJoin && id <= kCmdTrimSubdivide) ||
           id == kCmdMarkerAlignEntity || id == kCmdMarkerAlignEnd ||
           (id >= kCmdLineTangent && id <= kCmdLineAngle) || id == kCmdCircleTangent2 ||
           id == kCmdCircleTangent3 || id == kCmdDimensionAngular || id == kCmdPolylinePerpendicular ||
           id == kCmdUcsEntity;
}

// Neither pointer is owned. Null means nothing is installed, and the getters below then answer a
// do-nothing default, so callers need no null test.
KtEntityAidsHost* g_host = nullptr;
KtSnapFinders* g_finders = nullptr;

} // namespace

// ---- Host and finders ----------------------------------------------------------------

KtDbaVariables KtEntityAidsHost::DbaVariables(KtDbDrawing* drawing)
{
    // The default host passes field questions on to the installed field answers. With none
    // installed the result is a value-initialised KtDbaVariables.
    KtFieldAnswers* answers = KtGetFieldAnswers();
    return answers ? answers->DbaVariables(drawing) : KtDbaVariables{};
}

void KtEntityAidsHost::CompleteEntityFields(KtDbDrawing* drawing, KtDbEntity* entity,
                                            std::vector<KtDbFieldExchangeItem>& items)
{
    // Without installed answers the items stay exactly as the caller passed them.
    if (KtFieldAnswers* answers = KtGetFieldAnswers())
        answers->CompleteEntityFields(drawing, entity, items);
}

std::string KtEntityAidsHost::FormatFieldValue(KtDbDrawing* drawing, const KtDbFieldExchangeItem& item,
                                               KtDbEntity* entity)
{
    if (KtFieldAnswers* answers = KtGetFieldAnswers())
        return answers->FormatFieldValue(drawing, item, entity);
    // The fallback is the item's own text. The length is bounded by the array, so a text that
    // fills it without a terminator is not read past its end.
    return std::string(item.text, strnlen(item.text, sizeof item.text));
}

namespace {
KtFieldAnswers* g_fieldAnswers = nullptr;
} // namespace

KtFieldAnswers* KtSetFieldAnswers(KtFieldAnswers* answers)
{
    // The previous pointer goes back to the caller, who can install it again later; passing null
    // uninstalls. The two setters below work the same way.
    return std::exchange(g_fieldAnswers, answers);
}

KtFieldAnswers* KtGetFieldAnswers()
{
    return g_fieldAnswers;
}

KtEntityAidsHost* KtSetEntityAidsHost(KtEntityAidsHost* host)
{
    return std::exchange(g_host, host);
}

KtEntityAidsHost& KtGetEntityAidsHost()
{
    // Built at the first call and kept until the program ends, so the reference is valid even with
    // no host installed. A reference taken earlier does not follow a later KtSetEntityAidsHost.
    static KtEntityAidsHost none;
    return g_host ? *g_host : none;
}

KtSnapFinders* KtSetSnapFinders(KtSnapFinders* finders)
{
    return std::exchange(g_finders, finders);
}

KtSnapFinders& KtGetSnapFinders()
{
    static KtSnapFinders none;
    return g_finders ? *g_finders : none;
}

// ---- Command filter -------------------------------------------------------------------

int KtDbEntity::IsSelectable(std::int32_t commandId, int flag)
{
    if (flag && refusedWithFlag(commandId))
        return 0;
    // A command not listed here is refused by default, so an entity kind that can serve another
    // command has to override this method.
    switch (commandId) {
    case kCmdSelectArea:
    case kCmdSelect:
    case kCmdSelectAreaMessage:
    case kCmdDatabaseBrowse:
    case kCmdInfo:
    case kCmdHyperlinkBrowse:
        return 1;
    case kCmdPlaceSymbol:
    case kCmdPlaceSymbolPick:
        // The condition groups as (flag or insert) ? 1 : 0. A pick inside an insert qualifies
        // whatever the type of the entity that was hit.
        return flag || GetTYPE() == kTypeInsert ? 1 : 0;
    case kCmdEditDatabaseGetEntity:
        // The cast yields null when GetDwg answers null or a drawing that is not a KtWalkDrawing,
        // so the lookup has to cope with a null drawing.
        return CAD_EntTypeFlag(dynamic_cast<const KtWalkDrawing*>(GetDwg()), GetTYPE()) ? 1 : 0;
    case kCmdMacroGetEntity: {
        KtEntityAidsHost& host = KtGetEntityAidsHost();
        if (!host.MacroRunning())
            return 0;
        // With the flag set the insert's type, 14, is tested in place of the entity's own, because
        // the pick stands for the insert.
        return host.IsEntityBit(flag ? kTypeInsert : GetTYPE()) ? 1 : 0;
    }
    default:
        return 0;
    }
}

// ---- Object snap ------------------------------------------------------------------------

int KtDbEntity::SnapPoint(KtView* view, KtSnap& snap, std::uint32_t modes, unsigned long flags)
{
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    KtSnapFinders& finders = KtGetSnapFinders();
    // A starting value above zero, so the loop's early exit does not fire before a candidate
    // exists. Whether there is one is told by kind, not by best: the first candidate is taken at
    // whatever distance it lies.
    constexpr std::int64_t kNone = 0x7FFFFFFF;
    std::int64_t best = kNone;
    int kind = -1;
    KtGePoint3d world;

    // Position, distance, world point and kind must change together, since later steps compare
    // against best and the end of the method reports world and kind. The snap record is first
    // written here, so a search without candidates leaves it untouched.
    auto take = [&](const PfPoint& device, const KtGePoint3d& point, int found) {
        snap.device = device;
        snap.snapped = point;
        best = snap.DistanceSquared(device);
        world = point;
        kind = found;
    };

    // In this order; a later kind wins only when strictly closer.
    static constexpr int kOrder[] = {KtSnap::kEndpoint, KtSnap::kJump, KtSnap::kMidpoint, KtSnap::kPerpendicular,
                                     KtSnap::kCenter, KtSnap::kTangent, KtSnap::kQuadrant};
    for (int k : kOrder) {
        // A candidate at distance zero cannot be beaten by a strict comparison, so the remaining
        // finders are not run.
        if (best <= 0)
            break;
        if (!(modes & KtSnap::ModeBit(k)))
            continue;
        // Each finder starts from the cursor again, not from the point an earlier finder wrote.
        PfPoint device = snap.cursor;
        KtGePoint3d point;
        if (!finders.Find(k, view, device, point, this, flags))
            continue;
        // Ties keep the earlier kind. With an endpoint at squared distance 9, a midpoint at 9 is
        // dropped and one at 4 replaces it.
        if (kind < 0 || snap.DistanceSquared(device) < best)
            take(device, point, k);
    }

    // No candidate within the aperture (a negative radius is none): with no
    // candidate at all that holds for a radius however large.
    const std::int64_t aperture = std::max<std::int64_t>(0, KtIni::GetIndex(kPickRadius));
    // Squared in 64 bits to match the squared distances without overflow. For a radius of 10 the
    // limit is 100: a candidate at exactly 100 is still within, one at 101 is not.
    const std::int64_t aperture2 = aperture * aperture;
    const auto noneWithin = [&] { return kind < 0 || best > aperture2; };
    // The nearest point lies on the entity almost anywhere, so it would beat the named points if
    // it competed with them. It is tried when they gave nothing within the aperture, and must
    // still be closer than a candidate outside it.
    if ((modes & KtSnap::ModeBit(KtSnap::kNearest)) && noneWithin()) {
        // The finder works on a record of its own, so a result that loses the comparison leaves
        // the caller's snap unchanged.
        KtSnap fresh(snap.cursor);
        const bool in3d = host.Is3D();
        const bool found = in3d ? finders.SnapToEntity3D(view, fresh, this, flags)
                                 : finders.SnapToEntity(view, fresh, this, flags);
        if (found && (kind < 0 || snap.DistanceSquared(fresh.device) < best)) {
            // In 3D the position fields are copied and the flags replaced, while the rest of the
            // caller's record stays. In 2D the finder's whole record takes its place. The kind is
            // set afterwards in both cases, because the assignment would overwrite it.
            if (in3d) {
                snap.flags = KtSnap::kSnapped;
                snap.device = fresh.device;
                snap.snapped = fresh.snapped;
                snap.current = fresh.snapped;
            } else {
                snap = fresh;
            }
            snap.kind = KtSnap::kNearest;
            return 1;
        }
    }

    // Reached when the nearest search was not asked for, was not needed, or did not win. A centre
    // can come from here as well as from the loop, so either mode bit opens this step.
    if ((modes & (KtSnap::ModeBit(KtSnap::kFace) | KtSnap::ModeBit(KtSnap::kCenter))) && noneWithin()) {
        PfPoint device = snap.cursor;
        KtGePoint3d point;
        // The answer is a snap kind, not just a yes: zero is no hit, kFace a face, and other
        // values are reported as a centre.
        const int found = finders.FindFace(view, device, point, this, flags, modes);
        if (found && (kind < 0 || snap.DistanceSquared(device) < best))
            take(device, point, found == KtSnap::kFace ? KtSnap::kFace : KtSnap::kCenter);
    }

    // The aperture decides whether the fallbacks run, not whether a candidate is reported. With
    // radius 10 an endpoint 15 away (225 against 100) is still the result if no fallback comes
    // closer.
    if (kind < 0)
        return 0;
    // Added to the flags, so bits the caller had set survive on this path.
    snap.flags |= KtSnap::kSnapped;
    snap.current = world;
    snap.kind = kind;
    return 1;
}

// ---- Grips ---------------------------------------------------------------------------------

int KtDbEntity::gripMove(KtView* view, KtGripArray& grips, KtEvent& event)
{
    const int count = grips.GetCount();
    if (count == 0)
        return 1;
    if (count == 1)
        return gripMove(view, grips[0], event);
    // Several grips move together only as points, all by the first one's offset.
    if (grips[0].type() != KtGrip::kPoint)
        return 1;
    // Taken before the loop, which overwrites the event's world point and may move the first grip.
    // Computed inside the loop it would change from grip to grip.
    const AcGeVector3d offset = event.WorldPoint() - grips[0].point();
    int result = 1;
    for (int i = 0; i < count; ++i) {
        // With the first grip at (2,0,0) and the cursor at (5,1,0) the offset is (3,1,0), so a
        // grip at (4,4,0) goes to (7,5,0). A failing grip does not stop the others or take their
        // moves back, and the event is left holding the last target.
        event.SetWorldPoint(KtGePoint3d(grips[i].point() + offset));
        if (!gripMove(view, grips[i], event))
            result = 0;
    }
    return result;
}

void KtDbEntity::gripCommand(KtView* view, KtGripArray& grips, unsigned command)
{
    // Counting down keeps the indexes still to be visited valid if a command removes the grip it
    // was given.
    for (int i = grips.GetCount() - 1; i >= 0; --i)
        gripCommand(view, grips[i], command);
}

// ---- Coordinate system -----------------------------------------------------------------------

KtGeMatrix3d KtDbEntity::ECSMatrix() const
{
    // The normal and the origin come from virtual calls, so a kind that overrides normal and
    // GetAbout gets a fitting matrix without overriding this method. The x and y axes are derived
    // from z alone and carry no rotation of the entity within its plane.
    const AcGeVector3d z = normal();
    AcGeVector3d x, y;
    KtGe::ArbitraryAxes(z, x, y);
    KtGePoint3d origin;
    GetAbout(origin);
    return ECSFrame(origin, x, y, z);
}

KtGeMatrix3d KtDbEntity::ECSFrame(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
    const AcGeVector3d& z)
{
    // Without the unit lengths the matrix would scale as well as move and turn. With origin
    // (10,0,0), x (0,2,0), y (-1,0,0) and z (0,0,1), the world point (1,0,0) maps to (10,1,0), not
    // (10,2,0).
    return KtGeMatrix3d(AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, origin, x.normal(), y.normal(), z.normal()));
}

// ---- Edit bar ----------------------------------------------------------------------------------

void KtDbEntity::EditBarCreate(int how)
{
    // EndControlSet must follow a BeginControlSet that succeeded, and is skipped otherwise.
    // AddControls is virtual, so a kind changes the bar's content there and leaves this bracket
    // alone.
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(how))
        return;
    AddControls(bar, how);
    bar->EndControlSet();
}

void KtDbEntity::AddControls(KtControlBarFace* bar, int /*how*/)
{
    if (!bar)
        return;
    bar->AddCommand(kCmdInfo, 0, true);
    bar->AddControl(kCtlDivider, 0, true);
    bar->AddControl(kCtlSetXYZSystem, 0, true);
    // Asked through the virtual call: a kind that answers nonzero gets the command without
    // overriding AddControls.
    if (CanExplode())
        bar->AddCommand(kCmdExplode, 0, true);
    if (!GetHyperlink().empty())
        bar->AddCommand(kCmdHyperlink, kBarStyleNewRow, true);
}

// ---- Match properties ------------------------------------------------------------------------

void KtDbEntity::GetMatchProperty(KtMatchProperty& m)
{
    // Property and layer are copied whatever the request says. The other values are filled in when
    // their bit in which is set, and otherwise keep what the caller had in them.
    m.property = m_property;
    m.layer = Layer();
    if (m.which & KtMatchProperty::kPen) {
        // A pen number has meaning through a drawing, which resolves it to colour, width and
        // style. The host's active drawing goes first, then the entity's own; with neither, the
        // three values stay as they were.
        KtDbDrawing* dwg = KtGetEntityAidsHost().ActiveDrawing();
        if (!dwg)
            dwg = GetDwg();
        if (dwg)
            dwg->GetActuals(Pen(), &m.colour, &m.width, &m.style);
    }
    if (m.which & KtMatchProperty::kStyle)
        m.styleScale = m_property.StyleScale();
    if (m.which & KtMatchProperty::kPolyWidth) {
        // The width may come from another entity than the rest of the values. A source that is not
        // a KtDbPolyWidth leaves polyWidth unchanged.
        KtDbEntity* source = m.source ? m.source : this;
        if (auto* poly = dynamic_cast<KtDbPolyWidth*>(source)) {
            KtGePoly record;
            if (source->GetPOLY(record) && (record.m_flags & KtDbPolyWidth::kConstantWidth))
                m.polyWidth = record.m_width;
            else
                m.polyWidth = poly->GetWidth();
        }
    }
    if (m.which & KtMatchProperty::kPattern) {
        m.patternMethod = m_property.PatternMethod();
        m.patternIndex = m_property.PatternIndex();
        // Scale and angle are filled for a hatch alone. MatchProperty makes the same test before
        // it uses them, so stale values are not applied with another pattern.
        if (m.patternMethod == KtMatchProperty::kPatternHatch) {
            m.hatchScale = m_property.HatchScale();
            m.hatchAngle = m_property.HatchAngle();
        }
    }
    if (m.which & KtMatchProperty::kFlags)
        m.flags = Flags();
}

void KtDbEntity::MatchProperty(KtMatchProperty& m)
{
    // A free entity takes no properties: the switches and the pen lookup both need its drawing.
    KtDbDrawing* dwg = GetDwg();
    if (!dwg)
        return;
    const std::uint32_t groups = MPF();
    const KtMatchSwitches on = KtGetEntityAidsHost().MatchSwitches(dwg);
    // Three parties must agree: the entity's kind through MPF, the request through which, and the
    // drawing's switch.
    auto applies = [&](std::uint32_t bit, bool drawingSwitch) {
        return (groups & bit) && (m.which & bit) && drawingSwitch;
    };

    if (applies(KtMatchProperty::kLayer, on.ChangeLayer))
        SetLayer(m.layer);

    // The pen's parts are gathered and the pen set once.
    std::int32_t colour = 0, width = 0, style = 0;
    // The current values are the starting point, so parts that are not matched keep their own. If
    // the pen cannot be resolved, the style scale is skipped too.
    if (dwg->GetActuals(Pen(), &colour, &width, &style)) {
        bool changed = false;
        if (applies(KtMatchProperty::kColor, on.ChangeColor) && m.colour != colour)
            colour = m.colour, changed = true;
        if (applies(KtMatchProperty::kWidth, on.ChangeWidth) && m.width != width)
            width = m.width, changed = true;
        if (applies(KtMatchProperty::kStyle, on.ChangeStyle)) {
            if (m.style != style)
                style = m.style, changed = true;
            // Set even when the style is equal, because the scale is held apart from the pen and
            // two entities with one style can differ in it.
            SetStyleScale(m.styleScale);
        }
        if (changed) {
            // The whole triple is merged: if colour goes from 1 to 3 while width 25 and style 0
            // stay, the pen for (3, 25, 0) is asked for. Without a row the entity keeps its pen.
            const std::int32_t pen = dwg->Merge(colour, width, style);
            if (pen != KtDbDrawing::kNoRow)
                SetPen(pen, true);
        }
    }

    // A polyline takes the width whatever its groups say.
    if ((m.which & KtMatchProperty::kPolyWidth) && on.ChangeWidth) {
        if (auto* poly = dynamic_cast<KtDbPolyWidth*>(this)) {
            KtGePoly record;
            if (GetPOLY(record)) {
                // The record borrows the polyline's arrays: change copies.
                std::vector<KtGePoint3d> points(record.m_points, record.m_points + (record.m_points ? record.m_count : 0));
                // Sized by the point count even when the polyline has no vertex records, so that
                // the widths below have somewhere to go.
                std::vector<KtGeVertex> vertices(record.m_count);
                if (record.m_vertices)
                    std::copy(record.m_vertices, record.m_vertices + record.m_count, vertices.begin());
                record.m_points = points.empty() ? nullptr : points.data();
                // A null vertex array stays null here, which the constant-width branch relies on
                // to add no vertex records. The other branch points the record at the copies in
                // either case.
                record.m_vertices = record.m_vertices ? vertices.data() : nullptr;
                if (record.m_flags & KtDbPolyWidth::kConstantWidth) {
                    record.m_width = m.polyWidth;
                } else {
                    // Start and end get the same width, so tapers are lost: with polyWidth 0.5 a
                    // segment running from 0 to 2 becomes 0.5 throughout.
                    for (KtGeVertex& v : vertices)
                        v.startWidth = v.endWidth = m.polyWidth;
                    record.m_vertices = vertices.empty() ? nullptr : vertices.data();
                    record.m_flags |= KtDbPolyWidth::kVertexWidths;
                }
                // The record now points into the local vectors, which die with this block, so
                // SetPOLY must copy whatever it keeps.
                poly->SetPOLY(record);
            }
        }
    }

    if (applies(KtMatchProperty::kPattern, on.ChangePattern)) {
        SetPattern(m.patternMethod, m.patternIndex);
        // Recorded changes, so that undo takes the hatch back with the pattern.
        if (m.patternMethod == KtMatchProperty::kPatternHatch) {
            SetHatchScale(m.hatchScale);
            SetHatchAngle(m.hatchAngle);
        }
    }
}

void KtDbEntity::CreateMatchPropEbar()
{
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(kCmdPropertyPainter))
        return;
    const std::uint32_t groups = MPF();
    bar->AddControl(kCtlChangeLayer, 0, true);
    // A program in 3D matches no pen parts.
    if (!host.Is3D()) {
        if (groups & KtMatchProperty::kColor)
            bar->AddControl(kCtlChangeColor, 0, true);
        if (groups & KtMatchProperty::kStyle)
            bar->AddControl(kCtlChangeStyle, 0, true);
        // One control serves both widths, so a kind that matches just the polyline width still
        // gets it.
        if (groups & (KtMatchProperty::kWidth | KtMatchProperty::kPolyWidth))
            bar->AddControl(kCtlChangeWidth, 0, true);
    }
    if (groups & KtMatchProperty::kPattern)
        bar->AddControl(kCtlChangePattern, 0, true);
    if (groups & KtMatchProperty::kFont)
        bar->AddControl(kCtlChangeFont, 0, true);
    if (host.HasSelection(host.ActiveDrawing()))
        bar->AddControl(kCtlChangeSelSet, kBarStyleNewRow, true);
    bar->EndControlSet();
}

// ---- Edit-dialog numbers ---------------------------------------------------------------------

int KtDbEntity::EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item)
{
    // 1 accepts the item and 0 rejects it. Items that are not number fields are passed without a
    // look at their text.
    if (!item || item->kind != kDlgItemNumber)
        return 1;
    PfUi& ui = PfGetUi();
    PfWindow* control = ui.GetDlgItem(dialog, item->controlId);
    // An empty field is accepted and leaves the stored value as it was.
    if (!control || item->numberType == kDlgNumberUnchecked || ui.GetWindowText(control).empty())
        return 1;
    double value = 0.0;
    if (!CAD_DlgParNumber(dialog, item->controlId, static_cast<std::uint32_t>(item->numberType), &value))
        return 0;
    // With state 0x18 both tests apply: 0 is rejected here, -2 by the next test, and 3.5 passes.
    // The value is stored after both, so a rejected entry leaves the old one in place.
    if ((item->state & EDITDLGDATA::kNotZero) && CAD_DlgIsZero(dialog, item->controlId, value, 0))
        return 0;
    if ((item->state & EDITDLGDATA::kNotNegative) && CAD_DlgIsNegative(dialog, item->controlId, value, 0))
        return 0;
    // A value buffer too small for a double is never written past its end.
    if (item->value && (item->valueSize == 0 || item->valueSize >= sizeof(double)))
        std::memcpy(item->value, &value, sizeof value);
    return 1;
}
