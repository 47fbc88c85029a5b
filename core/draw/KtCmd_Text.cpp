/*
 * Places an empty text in the drawing and hands it to the in-place editor. One command takes a
 * point, or with Ctrl two points that give the direction; the other takes two box corners, or with
 * Ctrl a base line and a third point for the height. Both end in PlaceText, which opens an undo
 * step, adds the text, notes its id and sends the editor command. The editor's result comes back
 * through Pop, which keeps the text or rolls the step back, then restarts the command for the next
 * one. The id is nonzero while a text is being edited.
 */
#include "core/draw/KtCmd_Text.h"

#include <cmath>
#include <memory>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtProperty.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kXor = 0x80;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapClick = 0x8a0002;
// A box side must be longer than this to count, in drawing units.
constexpr double kNormalise = 1e-6;
constexpr double kSideTolerance = 1e-6;
// The alignment glyph's unit: 16 pixels of the view.
constexpr double kGlyphPixels = 16;
constexpr long kEditorCode = 5;
constexpr int kResultCommitted = 1;
constexpr int kResultCancelled = 2;

double Length(const KtGePoint3d& a, const KtGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

// Either source is enough: the flags that came with the event, or the key's state now.
bool CtrlIn(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kEvtKeyCtrl)) || KtGetCmdHost().IsCtrlDown();
}

} // namespace

const KtCmdClassRegistrar kTextPoint("KtCmd_TextPoint", [] { return static_cast<KtCmd*>(new KtCmd_TextPoint); });
const KtCmdClassRegistrar kTextRectangle(
    "KtCmd_TextRectangle", [] { return static_cast<KtCmd*>(new KtCmd_TextRectangle); });

// ---- KtCmd_TextBase ----------------------------------------------------------------------------

int KtCmd_TextBase::Init(unsigned wParam, long lParam)
{
    m_textUid = 0;
    KtRememberDrawMethod(m_commandId);
    // Two of the controls below are for the point command alone.
    const bool point = m_commandId == kCmdTextPoint;
    // The bar refuses sets until the bars take them: the command starts
    // without its controls then.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(m_commandId)) {
        bar->AddControl(3692, 0, false);
        bar->AddControl(2345, 0, false);
        bar->AddControl(2413, 128, false);
        bar->AddControl(2414, 0, false);
        if (point)
            bar->AddControl(2410, 0, false);
        bar->AddControl(2409, 0, false);
        if (point)
            bar->AddControl(2415, 0, false);
        bar->AddControl(2611, 0, false);
        bar->EndControlSet();
    }
    return KtCmd::Init(wParam, lParam);
}

// The text under edit, looked up by id because it may be gone by now; null then, and when no text
// is being edited.
KtDbText* KtCmd_TextBase::NewText() const
{
    if (!m_dwg || !m_textUid || !m_dwg->EntityHost())
        return nullptr;
    return dynamic_cast<KtDbText*>(m_dwg->EntityHost()->FindEntityByUID(m_textUid));
}

// Returns false when there is no drawing or the drawing does not take the text, and no editor has
// been started then. Once the text is in, the result is true even if the editor fails, since Pop
// has then cleaned up and restarted. corners is read for a box text alone and may be null for a
// point text.
bool KtCmd_TextBase::PlaceText(const KtGePoint3d& position, double rotation, const KtGePoint3d* corners, bool pointText)
{
    if (!m_dwg)
        return false;
    auto text = std::make_unique<KtDbText>();
    KtProperty property;
    property.SetToDefault(m_dwg);
    text->SetProperty(property);
    text->SetTabWidth(m_dwg->TabWidth());
    KtTextFragment run;
    run.SetHeight(m_dwg->TextHeight());
    run.SetFont(static_cast<std::uint32_t>(m_dwg->TextFont()));
    run.SetColor(m_dwg->PenColor());
    run.SetFlags(m_dwg->TextStyle());
    // The blank gives the run a character to carry height, font, colour and style until it is
    // deleted below.
    run.SetText(" ");
    const bool border = m_dwg->TextBorder() != 0;
    // Each placed text is an undo step of its own, rolled back whole when
    // the editor gives it back cancelled.
    m_dwg->UndoOpen(m_commandId);
    // Noted before the text is added, so that going back to this state takes the addition with it.
    m_dwg->UndoGetState(m_undo);
    KtDbText* placed = text.get();
    if (pointText) {
        text->SetFragments(KtTextFragmentArray());
        text->setRotation(KtGeAngle(rotation));
        text->setPosition(position);
        text->setWidthFactor(m_dwg->TextAspect());
        text->setAlignment(m_dwg->TextAlign());
        if (border)
            text->SetFlags(text->Flags() | KtDbText::kFlagBorder);
        text->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
        // The text counts as taken when it has a list. Until then the unique_ptr owns it and frees
        // it on the early return; afterwards the drawing does, and release() prevents a second
        // delete.
        if (!text->GetList())
            return false;
        text.release();
        placed->SetFragments(run);
    } else {
        text->setAlignment(m_dwg->TextAlign());
        text->setPosition(position);
        text->setRotation(KtGeAngle(rotation));
        text->setWidthFactor(m_dwg->TextAspect());
        // The sides are measured between corners, so a turned box works as well: (0,0), (10,0),
        // (10,4), (0,4) gives a width of 10 and a height of 4.
        text->SetWrapWidth(Length(corners[0], corners[1]));
        text->SetWrapHeight(Length(corners[0], corners[3]));
        if (border)
            text->SetFlags(text->Flags() | KtDbText::kFlagBorder);
        text->SetFragments(run);
        text->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
        if (!text->GetList())
            return false;
        text.release();
    }
    // The default format stays with the empty text.
    placed->SetSelection(0, 1);
    placed->DeleteSelection();
    m_textUid = placed->GetUID();
    // The editor may finish inside CommandSend, and Pop then clears m_textUid. The copy tells that
    // case from an editor that did not start, so Pop is not run twice for one text.
    const std::uint32_t uid = m_textUid;
    if (KtGetCmdHost().CommandSend(kCmdEditTextInplace2, kEditorCode, static_cast<long>(m_textUid),
            static_cast<unsigned>(m_dwg->TextIsFormula()))
            == 0
        && m_textUid == uid)
        // The editor did not start: the empty text would stay in the
        // drawing unseen, so it goes as a cancelled one does.
        Pop(kCmdEditTextInplace, kResultCancelled);
    return true;
}

// Handles the end of the in-place editor; other commands' ends leave the waiting text alone. Any
// result but the committed one cancels.
int KtCmd_TextBase::Pop(unsigned id, long result)
{
    if (id != static_cast<unsigned>(kCmdEditTextInplace))
        return 1;
    KtDbText* text = NewText();
    // A text found here also proves m_dwg and its entity host, as NewText checks both.
    if (text && result == kResultCommitted) {
        if (SetsFormula() && m_dwg->TextIsFormula()) {
            text->SetFlags(text->Flags() | KtDbText::kFlagFormula);
            text->ValidateFormula();
        }
        KtDwgGetHost().SetModified(*m_dwg, true);
        if (KtDbEntities* entities = m_dwg->Entities())
            if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
                autoSelect->AddOne(text);
        if (KtDbDrawing* host = m_dwg->EntityHost())
            host->SetLastAdded(text);
    } else if (text) {
        // Rolling the step back takes the text away with every record it
        // left; a text of a step already closed goes by itself.
        text->Erase();
        // If the rollback fails and the text can still be found, it is deleted without adding an
        // undo record.
        if (!m_dwg->UndoBackup(m_undo))
            if (KtDbText* still = NewText())
                still->Delete(KtDbEntity::kAddNoUndo);
    }
    // Done even when the text had vanished, so the command is ready for the next one in every
    // case.
    m_textUid = 0;
    Restart();
    return 1;
}

// ---- KtCmd_TextPoint ---------------------------------------------------------------------------

void KtCmd_TextPoint::Start()
{
    m_ctrl = false;
    m_textUid = 0;
    EnableLBDrag(0);
    EnableMove(1);
    EnableLBDown(1);
    EnableLBUp(1);
    SetMsgPrompt(kIdsEnterStartpointCTRL2PointAlign);
    InitSave(0);
    InitKeyFlags();
    // Two places: the start point and, with Ctrl, the point that gives the direction.
    SetMaxSave(2);
    KtCmd::Start();
}

void KtCmd_TextPoint::LBDown(KtEvent* event)
{
    if (!event)
        return;
    // Ctrl at the press is remembered until the text is placed, so the key may be let go before
    // the second point.
    if (CtrlIn(event))
        m_ctrl = true;
    if (m_savedCount == 0)
        SetRubberband(kRbLine, 0);
    KtCmd::LBDown(event);
}

void KtCmd_TextPoint::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    if (m_ctrl && m_savedCount > 0) {
        // The old line has to be taken off before its ends change, then the new one drawn.
        Unrubberband(event->GetView(), 0);
        m_rubber.line.set(m_saves[0].world, event->WorldPoint());
        SetMsgPrompt(kIdsEnterAlignedAngle);
        Rubberband(event->GetView(), 0);
    }
}

void KtCmd_TextPoint::LBUp(KtEvent* event)
{
    // The click's snap saves the point.
    if (!event || !SnapXYZ(event, kSnapClick, 0) || m_savedCount == 0)
        return;
    if (m_ctrl)
        Unrubberband(event->GetView(), 0);
    KtGePoint3d position;
    double rotation = 0;
    // One saved point without Ctrl places the text at once, at the drawing's text angle. With Ctrl
    // the first click just waits for another, and the second sets the angle.
    if (CtrlIn(event) || m_savedCount == 2 || m_ctrl) {
        if (m_savedCount < 2) {
            SetMsgPrompt(kIdsEnterAlignedAngle);
            return;
        }
        const KtGePoint3d& a = m_saves[0].world;
        const KtGePoint3d& b = m_saves[1].world;
        // A second point on the first gives no direction; it is taken back and the command waits
        // for another.
        if (a.x == b.x && a.y == b.y) {
            UnsaveXYZ(0);
            return;
        }
        // Radians, in plan: from (0,0) to (1,1) is a quarter of pi.
        rotation = std::atan2(b.y - a.y, b.x - a.x);
        position = a;
    } else {
        rotation = double(m_dwg ? m_dwg->TextAngle() : KtGeAngle());
        position = m_saves[0].world;
    }
    m_ctrl = false;
    // On failure no editor runs, so no Pop will come to restart the command.
    if (!PlaceText(position, rotation, nullptr, true))
        Restart();
}

// Plus and minus turn the drawing's text angle by its step; other keys go to the base class.
int KtCmd_TextPoint::Character(KtEvent* event)
{
    if (!event || !m_dwg)
        return 0;
    const unsigned ch = event->GetKey();
    if (ch != '+' && ch != '-')
        return KtCmd::Character(event);
    double step = double(m_dwg->PlusMinusAngle());
    // Compass angles grow clockwise, against the stored angle, so the step changes sign.
    if (m_dwg->UnitAnglesCompass())
        step = -step;
    if (ch == '-')
        step = -step;
    // Brings the sum back into one turn from zero: 350 + 15 degrees gives 5, and 10 - 15 gives -5
    // and then 355.
    double angle = std::remainder(double(m_dwg->TextAngle()) + step, 2 * KtGeAngle::kPi);
    if (angle < 0)
        angle += 2 * KtGeAngle::kPi;
    m_dwg->SetTextAngle(KtGeAngle(angle));
    ForceMove(m_view);
    return 1;
}

// ---- KtCmd_TextRectangle -----------------------------------------------------------------------

void KtCmd_TextRectangle::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    // Moves are of no use until a first corner is saved; LBUp switches them on then.
    EnableMove(0);
    SetMsgPrompt(kIdsEnterFirstPoint);
    SetRubberband(kRbUser, 0);
    InitSave(0);
    InitKeyFlags();
    // LBUp raises this to three for a turned box, so each start has to set it back.
    SetMaxSave(2);
    m_textUid = 0;
    m_ctrl = false;
    KtCmd::Start();
}

// Orders two opposite corners counter-clockwise from the least x and y: (10,4) and (0,0) give
// (0,0), (10,0), (10,4), (0,4). The height is that of a. On false, corners is untouched.
bool KtCmd_TextRectangle::BoxCorners(const KtGePoint3d& a, const KtGePoint3d& b, KtGePoint3d* corners)
{
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Written as a negated "greater than" so that a NaN fails the test too.
    if (!(x1 - x0 > kNormalise) || !(y1 - y0 > kNormalise) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        return false;
    corners[0] = KtGePoint3d(x0, y0, a.z);
    corners[1] = KtGePoint3d(x1, y0, a.z);
    corners[2] = KtGePoint3d(x1, y1, a.z);
    corners[3] = KtGePoint3d(x0, y1, a.z);
    return true;
}

// A box on the base p0-p1, as deep as p2 is far from the base line; where p2 lies along the base
// does not matter. False for a base of no length or a p2 on its line.
bool KtCmd_TextRectangle::RotatedCorners(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtGePoint3d& p2,
    KtGePoint3d* corners)
{
    const double bx = p1.x - p0.x, by = p1.y - p0.y;
    const double length = std::hypot(bx, by);
    if (!(length > 0) || !std::isfinite(length) || (p2.x == p0.x && p2.y == p0.y) || (p2.x == p1.x && p2.y == p1.y))
        return false;
    // The cross product over the base length is the signed distance of p2, positive to the left of
    // p0-p1. For (0,0), (10,0) and (3,4) it is 40/10 = 4.
    const double side = (bx * (p2.y - p0.y) - by * (p2.x - p0.x)) / length;
    const double distance = std::fabs(side);
    if (!std::isfinite(side) || distance < kSideTolerance)
        return false;
    const double sign = side > 0 ? 1.0 : -1.0;
    const AcGeVector3d v(-by / length * distance * sign, bx / length * distance * sign, 0);
    corners[0] = p0;
    corners[1] = p1;
    corners[2] = p1 + v;
    corners[3] = p0 + v;
    // With p2 to the right, the pairs are swapped so that corners[0] to [1] still runs along the
    // base and the order stays counter-clockwise. For (3,-4) the result is (0,-4), (10,-4),
    // (10,0), (0,0), and the base's angle still fits the text.
    if (side < 0) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    return true;
}

// Picks one of nine points by alignment: 0 to 2 along the edge c[0]-c[1], 3 to 5 halfway across, 6
// to 8 along c[3]-c[2]. For a box of 10 by 4 at the origin, 7 gives (5,4). Other values fall back
// to c[0].
KtGePoint3d KtCmd_TextRectangle::Anchor(int row, const KtGePoint3d* c)
{
    switch (row) {
    case 1: return Mid(c[0], c[1]);
    case 2: return c[1];
    case 3: return Mid(c[0], c[3]);
    case 4: return Mid(c[0], c[2]);
    case 5: return Mid(c[1], c[2]);
    case 6: return c[3];
    case 7: return Mid(c[2], c[3]);
    case 8: return c[2];
    default: return c[0];
    }
}

// Needs at least two saved points, which LBUp sees to. Null is returned even on success: PlaceText
// has already put the text in the drawing.
KtDbEntity* KtCmd_TextRectangle::AddEntity(KtEvent*, unsigned)
{
    if (!m_dwg)
        return nullptr;
    KtGePoint3d c[4];
    double rotation = 0;
    if (m_savedCount >= 3) {
        if (!RotatedCorners(m_saves[0].world, m_saves[1].world, m_saves[2].world, c))
            return nullptr;
        rotation = std::atan2(m_saves[1].world.y - m_saves[0].world.y, m_saves[1].world.x - m_saves[0].world.x);
    } else if (!BoxCorners(m_saves[0].world, m_saves[1].world, c)) {
        return nullptr;
    }
    PlaceText(Anchor(m_dwg->TextAlign(), c), rotation, c, false);
    return nullptr;
}

void KtCmd_TextRectangle::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    Unrubberband(event->GetView(), 0);
    m_cursor = event->WorldPoint();
    // Ctrl is followed live while the second point is awaited, so the band switches between box
    // and base line with the key.
    if (m_savedCount == 1)
        m_ctrl = CtrlIn(event);
    Rubberband(event->GetView(), 0);
}

void KtCmd_TextRectangle::LBUp(KtEvent* event)
{
    if (!event)
        return;
    // Taken off before the snap, because saving a point changes m_savedCount, which decides the
    // band's shape.
    Unrubberband(event->GetView(), 0);
    if (!SnapXYZ(event, kSnapClick, 0) || m_savedCount == 0)
        return;
    if (m_savedCount == 1) {
        EnableMove(1);
        SetMsgPrompt(kIdsEnterSecondPointCTRLRotate);
        return;
    }
    if (m_savedCount == 2) {
        const KtGePoint3d& a = m_saves[0].world;
        const KtGePoint3d& b = m_saves[1].world;
        if (a.x == b.x && a.y == b.y) {
            UnsaveXYZ(0);
            return;
        }
        // With Ctrl the two points become the base line, and room is made for a third.
        if (CtrlIn(event)) {
            SetMsgPrompt(kIdsEnterThirdPoint);
            SetMaxSave(3);
            return;
        }
        KtGePoint3d c[4];
        // Tested here, ahead of AddEntity, so that a flat box such as (0,0) to (10,0) just loses
        // its second corner and the user can pick again.
        if (!BoxCorners(a, b, c)) {
            UnsaveXYZ(0);
            return;
        }
        AddEntity(event, 0);
        return;
    }
    KtGePoint3d c[4];
    // A third point on the base line is taken back in the same way.
    if (!RotatedCorners(m_saves[0].world, m_saves[1].world, m_saves[2].world, c)) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
}

int KtCmd_TextRectangle::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    // No band while a text is being edited, though the corners are still saved.
    if (!dc || m_savedCount == 0 || m_textUid)
        return 0;
    KtGePoint3d c[4];
    double rotation = 0;
    if (m_savedCount == 1 && m_ctrl) {
        dc->DrawLine(m_saves[0].world, m_cursor, kXor);
        return 1;
    }
    if (m_savedCount == 1) {
        if (!BoxCorners(m_saves[0].world, m_cursor, c))
            return 0;
    } else {
        if (!RotatedCorners(m_saves[0].world, m_saves[1].world, m_cursor, c))
            return 0;
        rotation = std::atan2(c[1].y - c[0].y, c[1].x - c[0].x);
    }
    for (int i = 0; i < 4; ++i)
        dc->DrawLine(c[i], c[(i + 1) % 4], kXor);
    // The alignment glyph: an arrow to the edge the text keeps, or a
    // double arrow for the middle.
    const double u = kGlyphPixels * (m_view ? m_view->onePixel() : 0.0);
    // The glyph needs room for 2 by 3 units. At 0.5 drawing units per pixel, u is 8 and the box
    // must be at least 16 by 24; a smaller one is drawn without it.
    if (!(u > 0) || Length(c[0], c[1]) < 2 * u || Length(c[0], c[3]) < 3 * u || !m_dwg)
        return 1;
    std::uint32_t code = 0;
    KtGetTextEntityHost().AlignmentData(m_dwg->TextAlign(), code);
    // Each pair is a step from the point before, in glyph units, and the steps return to their
    // start. The tip is at the anchor and the body reaches 2 units along positive y.
    static const double arrow[][2] = {{0, 0}, {1, 1}, {-0.25, 0.25}, {-0.5, -0.5}, {0, 1.25}, {-0.5, 0},
        {0, -1.25}, {-0.5, 0.5}, {-0.25, -0.25}, {1, -1}};
    // The first step moves from the anchor to the lower tip at -1.5; the other tip is at 1.5, so
    // the figure is centred on the anchor.
    static const double both[][2] = {{0, -1.5}, {1, 1}, {-0.25, 0.25}, {-0.5, -0.5}, {0, 1.5}, {0.5, -0.5},
        {0.25, 0.25}, {-1, 1}, {-1, -1}, {0.25, -0.25}, {0.5, 0.5}, {0, -1.5}, {-0.5, 0.5}, {-0.25, -0.25},
        {1, -1}};
    KtGePoint3d anchor;
    double direction = rotation;
    const double (*steps)[2] = arrow;
    std::size_t count = std::size(arrow);
    if (code & KtDbText::kTop) {
        anchor = Mid(c[0], c[1]);
    } else if (code & KtDbText::kBottom) {
        anchor = Mid(c[2], c[3]);
        // Half a turn makes the arrow point at the opposite edge with its body still inside the
        // box.
        direction = rotation + KtGeAngle::kPi;
    } else {
        anchor = Mid(c[0], c[2]);
        steps = both;
        count = std::size(both);
    }
    (void)direction;
    const double cs = std::cos(direction), sn = std::sin(direction);
    KtGePoint3d at = anchor;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = steps[i][0] * u, y = steps[i][1] * u;
        // Turns the step with the box: at a quarter turn, (1,1) becomes (-1,1).
        const KtGePoint3d next(at.x + x * cs - y * sn, at.y + x * sn + y * cs, at.z);
        // The first step just positions the pen.
        if (i > 0)
            dc->DrawLine(at, next, kXor);
        at = next;
    }
    return 1;
}
