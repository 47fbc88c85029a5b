/*
 * Builds a leader from points clicked as a polyline and a text asked for once the picking is done.
 * LBUp keeps the device position of the first click; AddEntity later searches there for a symbol
 * whose name becomes the proposed text, then runs the input box and, on request, the text editor.
 * The points are copied, extended by a landing where the drawing asks for one, and checked before
 * the undo step opens, so a refused shape leaves the drawing alone. The group goes in first and
 * the text second, and both stay owned here until a list has taken them.
 */
#include "core/draw/KtCmd_DimensionLeader.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtControlIds.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/PolylineNormal.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/text/KtTextEditor.h"
#include "core/text/KtTextFragmentArray.h"
#include "geometry/primitives/KtGeSize.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The text buffer: 255 characters and the terminator.
constexpr int kTextSize = 256;
// What the editor gives back: the plain text, at most 256 characters.
constexpr std::size_t kLeaderEditorChars = 256;
// The search for the symbol under the first click: as the pick of command
// 419, a hit request of its own kind, over every layer kind.
constexpr int kFindCommand = 419;
constexpr unsigned kFindHitFlags = 0x2000;
constexpr unsigned kFindPasses = 16;
// The text alignments: left and right of the base line's middle.
constexpr int kAlignLeft = 3;
constexpr int kAlignRight = 5;
constexpr int kPaintDraw = 1;

const KtCmdClassRegistrar kRegistration(
    "KtCmd_DimensionLeader", [] { return static_cast<KtCmd*>(new KtCmd_DimensionLeader); });

std::string Message(unsigned id)
{
    char text[kTextSize] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

// The direction from a to b in the XY plane, from 0 to 2π.
double Direction(const KtGePoint3d& a, const KtGePoint3d& b)
{
    // atan2 answers from -π to π, so a negative angle gets a full turn added: straight down, from
    // (0,0) to (0,-1), gives -π/2 and comes back as 3π/2. PointsLeft compares against this range
    // and would miss the lower left quarter without it.
    const double q = std::atan2(b.y - a.y, b.x - a.x);
    return q < 0 ? q + 2 * std::numbers::pi : q;
}

// The leader points left: its text ends at its last point.
bool PointsLeft(double q) { return q > std::numbers::pi / 2 && q < 3 * std::numbers::pi / 2; }

} // namespace

KtCmd_DimensionLeader::KtCmd_DimensionLeader() = default;
KtCmd_DimensionLeader::~KtCmd_DimensionLeader() = default;

int KtCmd_DimensionLeader::Init(unsigned wParam, long lParam)
{
    CAD_SetLastDimensionMethod(m_commandId);
    // The dimensions' draw-method menu comes with the draw-method menus; the
    // bar shows the divider and the format button.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(m_commandId)) {
        bar->AddControl(kCtl_Divider, 0, false);
        bar->AddControl(kCtl_DimFormat, 0, false);
        bar->EndControlSet();
    }
    m_polyOptions = kPolyOptWidthsQuiet;
    // The call goes straight to KtCmd::Init, past KtCmd_RubberbandPoly, so set-up placed in that
    // class's Init does not run for a leader.
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_DimensionLeader::Start()
{
    SetRubberband(kRbPoly, kRbMovingPoint);
    SetMsgPrompt(kIdsEnterPoint);
    KtCmd_RubberbandPoly::Start();
}

void KtCmd_DimensionLeader::Move(KtEvent* event)
{
    SetMsgPrompt(kIdsEnterPoint);
    KtCmd_RubberbandPoly::Move(event);
}

void KtCmd_DimensionLeader::LBUp(KtEvent* event)
{
    // The base class goes first because it stores the clicked point: only afterwards does a count
    // of 1 mean that this click was the first. Later clicks leave m_startPoint as it is.
    KtCmd_RubberbandPoly::LBUp(event);
    if (event && m_rubber.poly.m_count == 1)
        m_startPoint = CPoint(event->GetMouseX(), event->GetMouseY());
}

std::string KtCmd_DimensionLeader::InitialTextFromStartPoint(KtEvent* event)
{
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    if (!view)
        return {};
    // The search runs at the first click, not at the event's position, which by now is that of the
    // last point. Anything but a symbol insert, a group included, proposes no text.
    KtDbEntity* entity = nullptr;
    const int type = CAD_FindEntity(view, &m_startPoint, &entity, kFindCommand, kFindHitFlags, kFindPasses, nullptr, 1);
    if (type != KtDbInsert::kType || !entity)
        return {};
    const auto* insert = dynamic_cast<const KtDbInsert*>(entity);
    return insert ? insert->Name() : std::string();
}

int KtCmd_DimensionLeader::EditLeaderText(PfWindow* window, const char* caption, unsigned flags, const char* prompt,
    char* buffer, int bufferSize)
{
    // Being virtual, the question can be answered by a derived command without a box; AddEntity
    // looks only at the answer and at what is left in buffer.
    return CAD_MsgInput(window, caption, flags, prompt, buffer, bufferSize);
}

int KtCmd_DimensionLeader::EditInTextEditor(const std::string& caption, char* text, int size)
{
    if (!KtTextEditorInstalled()) {
        // A program without the editor's window: the leader goes as on
        // Cancel.
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, static_cast<int>(kIdsCantExecuteTheCommandBecause), "Text Editor",
            "it is not built yet");
        return KT_IDCANCEL;
    }
    // The typed text goes in as one run with the pen colour, leader height and dimension font, so
    // the editor starts with the look the label will get. The same run serves as the editor's
    // default. The request holds pointers to run and runs, so both must outlive the editor call.
    KtTextFragment run;
    run.SetColor(m_dwg->PenColor());
    run.SetHeight(m_dwg->LeaderTextHeight());
    run.SetFont(static_cast<std::uint32_t>(m_dwg->DimTextFont()));
    run.SetText(text);
    KtTextFragmentArray runs;
    runs.Add(run);
    KtTextEditorRequest request;
    request.drawing = m_dwg;
    request.runs = &runs;
    request.title = caption;
    request.defaultRun = &run;
    request.tabWidth = m_dwg->TabWidth();
    request.flags = kTextEditorNoInplace;
    // Without a confirmed edit, text and the drawing's tab width stay as they were.
    if (KtRunTextEditor(request) != 1)
        return 0;
    // The label takes the plain text; its tab width is the editor's.
    m_dwg->SetTabWidth(request.tabWidth);
    std::string plain = runs.GetText();
    // The limit counts characters while resize counts bytes, so it is converted first; the copy
    // below then also keeps to the size of the caller's buffer.
    plain.resize(PfTextCodec::CharsToBytes(plain, kLeaderEditorChars));
    CAD_StrCopy(text, plain.c_str(), static_cast<std::size_t>(size));
    return 1;
}

KtDbEntity* KtCmd_DimensionLeader::AddEntity(KtEvent* event, unsigned)
{
    KtGePoly& picked = m_rubber.poly;
    if (!m_dwg || !picked.m_points || picked.m_count < 2)
        return nullptr;
    char text[kTextSize] = {};
    CAD_StrCopy(text, InitialTextFromStartPoint(event).c_str(), sizeof text);
    // The mouse handlers are switched off before the box opens, so that clicks and moves meanwhile
    // do not alter the points being turned into a leader.
    EnableMove(0);
    EnableLBUp(0);
    EnableLBDown(0);

    const std::string caption = Message(kIdsLeaderDimensionText);
    const std::string prompt = Message(kIdsEnterTextAltEForEditor);
    int result = EditLeaderText(nullptr, caption.c_str(), kMsgInputEditorOff, prompt.c_str(), text, sizeof text);
    if (result == kMsgInputEditorId)
        result = EditInTextEditor(caption, text, sizeof text);
    // Answer 8 keeps the leader even with an empty text, which ends further down with the group
    // alone. With other answers the leader needs some text and must not have been cancelled.
    const bool keep = result == 8 || (result != KT_IDCANCEL && text[0] != '\0');
    if (!keep) {
        // Both counts go back to zero together, so the dropped points are not continued by the
        // next click.
        picked.m_count = 0;
        m_savedCount = 0;
        return nullptr;
    }

    // The polyline first: an invalid one leaves the drawing as it was.
    const unsigned count = picked.m_count;
    std::vector<KtGePoint3d> points(picked.m_points, picked.m_points + count);
    std::vector<KtGeVertex> vertices(count);
    if (picked.m_vertices)
        vertices.assign(picked.m_vertices, picked.m_vertices + count);
    // The direction is taken from the last picked segment before the landing is added; it decides
    // the side of the landing as well as the alignment and rotation of the text.
    const double q = Direction(points[count - 2], points[count - 1]);
    const bool horizontal = m_dwg->DimTextDirection() == 1;
    if (horizontal) {
        // The landing runs on level from the last point, to the side the leader points to. With a
        // leader length of 5 and a last point (10,4) reached from the right, it ends at (5,4).
        KtGePoint3d landing = points.back();
        landing.x += PointsLeft(q) ? -m_dwg->DimLeaderLength() : m_dwg->DimLeaderLength();
        points.push_back(landing);
        // Points and vertices must stay equal in number, so the landing's end repeats the last
        // vertex record.
        vertices.push_back(vertices.back());
    }
    // Only the header comes from the picked polyline; the arrays are the local vectors, so the
    // landing never gets into the command's own points. The vectors must live until SetPOLY has
    // read them.
    KtGePoly line = picked;
    // A closed flag would draw an edge from the text end back to the arrowhead.
    line.m_flags &= ~KtGePoly::kClosed;
    line.m_points = points.data();
    line.m_vertices = vertices.data();
    line.m_count = static_cast<uint32_t>(points.size());
    // A point that is no number (a damaged length) makes no polyline either.
    bool finite = true;
    for (const KtGePoint3d& p : points)
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!finite || !line.isValid())
        return nullptr;

    KtDwgAddDrawing add(*m_dwg);
    const KtProperty property = add.CurrentProperty();
    auto poly = std::make_unique<KtDbPoly>();
    if (poly->SetPOLY(line) != KT_STATUS_OK)
        return nullptr;
    poly->SetProperty(property);
    poly->setNormal(PolylineNormal(event && event->GetView() ? event->GetView() : m_view, line));

    auto group = std::make_unique<KtDbGroup>();
    group->SetProperty(property);
    if (KtIni::GetBool(kLeaderDimArrowhead)) {
        auto arrow = std::make_unique<KtDbMarker>();
        arrow->SetProperty(property);
        arrow->setMarkerType(m_dwg->LeaderMarker());
        arrow->setPosition(points[0]);
        // The arrowhead sits on the first point and is turned along the first segment, whatever
        // the later segments do.
        arrow->setRotation(KtGeAngle(Direction(points[0], points[1])));
        const double size = m_dwg->DimTerminatorSize();
        arrow->setSize(KtGeSize2d(size, size));
        // The list takes over the marker, hence the release. The arrowhead precedes the polyline
        // in the group.
        group->GetEntList()->Add(arrow.release(), true);
    }
    group->GetEntList()->Add(poly.release(), true);

    // Group and text are one undo step, whichever way the leader ends.
    m_dwg->UndoOpen(m_commandId);
    KtDbDrawing* host = m_dwg->EntityHost();
    // The plain pointer stays usable after the release below, for painting and as the return
    // value.
    KtDbGroup* placed = group.get();
    if (!host)
        return nullptr;
    group->AddToDwg(host, nullptr, 0);
    // A group that has no list was not taken by the drawing. It is still owned by the unique_ptr
    // and is deleted on return; releasing it before this test would leak it.
    if (!placed->GetList())
        return nullptr;
    group.release();
    KtDbEntities* entities = m_dwg->Entities();
    if (entities)
        entities->Paint(placed, nullptr, kPaintDraw);
    KtDwgGetHost().SetModified(*m_dwg, true);
    if (text[0] == '\0')
        return placed;

    auto label = std::make_unique<KtDbText>();
    label->SetProperty(property);
    label->setWidthFactor(m_dwg->TextAspect());
    label->SetTabWidth(m_dwg->TabWidth());
    KtGePoint3d position = points.back();
    // A break length that is no number counts as 0, so the text then starts right at the line's
    // end instead of at an unusable position.
    const double gap = std::isfinite(m_dwg->DimBreakLength()) ? m_dwg->DimBreakLength() : 0.0;
    if (horizontal) {
        label->setAlignment(PointsLeft(q) ? kAlignRight : kAlignLeft);
        position.x += PointsLeft(q) ? -gap : gap;
    } else {
        // The gap is measured along the last segment, so the text stays in line with the leader.
        position.x += gap * std::cos(q);
        position.y += gap * std::sin(q);
        label->setAlignment(PointsLeft(q) ? kAlignRight : kAlignLeft);
        // A text on a leader pointing left is turned by half a turn so that it does not stand on
        // its head. At 135 degrees it is rotated to -45 and aligned right, so it ends at the
        // leader and extends away from it. A vertical leader counts as pointing right and keeps
        // its own angle.
        label->setRotation(KtGeAngle(PointsLeft(q) ? q - std::numbers::pi : q));
    }
    label->setPosition(position);
    KtTextFragment run;
    run.SetHeight(m_dwg->LeaderTextHeight());
    run.SetFont(static_cast<std::uint32_t>(m_dwg->DimTextFont()));
    run.SetColor(m_dwg->PenColor());
    run.SetText(text);
    label->SetFragments(run);
    KtDbText* written = label.get();
    label->AddToDwg(host, nullptr, 0);
    // If the text is not taken, the leader stands without it and the group is the result; the
    // label is deleted with its unique_ptr.
    if (!written->GetList())
        return placed;
    label.release();
    if (entities)
        entities->Paint(written, nullptr, kPaintDraw);
    KtPolyEntityAdded(*m_dwg, add, written);
    return written;
}
