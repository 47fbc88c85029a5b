/*
 * A text entity is edited in the view through a working copy that lives in a temporary child
 * drawing. Init makes the copy, Start opens the session, and the pointer, key and command handlers
 * change that copy while its own drawing records the undo steps. An edit sits between HideCaret,
 * which measures the old text, and ShowCaret, which measures the new one and repaints. End writes
 * the copy back, deletes the edited text or drops the changes, and Finish then destroys the child
 * drawing together with the copy. Handlers call Alive before they use the copy, because the edited
 * text can vanish from the drawing during the session.
 */
#include "core/draw/KtCmd_EditTextInplace.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/CAD_Grips.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtTextClipboard.h"
#include "core/polys/CAD_Find.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/text/KtTextEditor.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kXor = 0x80;
// Snap requests: the plain cursor point, a hover that erases the rubber
// band, and the release of a wrap-edge drag.
constexpr unsigned long kSnapPlain = 0;
constexpr unsigned long kSnapHoverErase = 0x8200000;
constexpr unsigned long kSnapEdgeRelease = 0x30002;
// The cursors of the cursor library.
constexpr int kCursorOutside = 2;
constexpr int kCursorDragging = 5;
// CursorByAngle picks from these by angle in 45° steps, beginning with the cursor for 0°.
constexpr int kCursorsEdge[4] = {17, 18, 19, 16};
constexpr int kCursorsInside[4] = {50, 51, 52, 53};
// Results of End.
constexpr long kEndDecide = 0;
constexpr long kEndCommit = 1;
constexpr long kEndCancel = 2;
// Keys (virtual-key codes) and characters the editor reads.
constexpr unsigned kVkPageUp = 0x21, kVkPageDown = 0x22, kVkEnd = 0x23, kVkHome = 0x24;
constexpr unsigned kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkDelete = 0x2E;
constexpr unsigned kChCtrlA = 1, kChCtrlB = 2, kChCtrlE = 5, kChBackspace = 8, kChTab = 9, kChLineFeed = 10,
                   kChReturn = 13, kChCtrlU = 21, kChEscape = 27;
// The keys the editor claims from the accelerators.
constexpr uint32_t kPreviewKeys[] = {'A', 'B', 'E', 'I', 'U', 0x3F};
// The wrap ring's inner loop lies this many pixels inside the frame.
constexpr double kRingPixels = 5.6;
// Lengths up to this count as zero, so that Unit falls back on an angle and does not divide by
// them.
constexpr double kNoLength = 1e-12;
// A pointer offset below this counts as a press without a drag, and LBUp then leaves the wrap as
// it was.
constexpr double kDragTolerance = 1e-6;
// The smallest wrap width or height an edge drag may leave, which keeps the size from reaching
// zero or turning negative.
constexpr double kMinWrap = 0.0001;
// A wrap width above this gives the frame its inner ring, and with it the edges that can be
// dragged.
constexpr double kWrapTolerance = 1e-6;
constexpr double kZoomTolerance = 5e-8;
constexpr double kPi = 3.14159265358979323846;
constexpr int kSet2dCommand = 326;
// A caret that leaves the view moves it by at least this share of the
// window, so that typing on does not scroll at every character.
constexpr double kScrollShare = 0.25;
// The context menu gives up without the undo step of the application.
constexpr uint32_t kAppFlagNoExtraMenu = 0x4000000;
// The command texts' short name of a command, as the program shows it to
// the user (its tip), asked for a menu.
constexpr int kCommandShortName = 3;
constexpr int kMenuContext = 0;

// The working copy's drawing: a child that takes its parent's pens and
// palette. It keeps layers of its own, so that its undo records always name
// a layer it has.
constexpr uint32_t kTempDrawingFlags = kDwgChild | kDwgParentPens | kDwgParentPalette;

// The editors running, innermost last: one at a time as a rule.
std::vector<KtCmd_EditTextInplace*>& Editors()
{
    // The local static is built on the first call, so the list exists by the time a constructor
    // enters itself in it.
    static std::vector<KtCmd_EditTextInplace*> editors;
    return editors;
}

std::string Text(unsigned id)
{
    // The buffer starts as an empty string, so a load that writes nothing yields an empty text.
    char buffer[256] = "";
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// Measured in the XY plane; z plays no part.
double Length(const KtGePoint3d& a, const KtGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The direction from a to b as a unit vector in the plane. Points that coincide, or whose distance
// is not finite, give the direction of fallbackAngle, so callers get a usable direction for a text
// without extent too.
AcGeVector3d Unit(const KtGePoint3d& a, const KtGePoint3d& b, double fallbackAngle)
{
    const double l = Length(a, b);
    // Written as a negated comparison so that a NaN length takes the fallback as well.
    if (!(l > kNoLength) || !std::isfinite(l))
        return AcGeVector3d(std::cos(fallbackAngle), std::sin(fallbackAngle), 0);
    return AcGeVector3d((b.x - a.x) / l, (b.y - a.y) / l, 0);
}

// Turns counter-clockwise and drops z: (1, 0) turned by kPi / 2 becomes (0, 1).
AcGeVector3d Turn(const AcGeVector3d& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return AcGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, 0);
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Whether p lies inside the closed polygon (even-odd).
bool Inside(const KtGePoint3d* ring, std::size_t count, const KtGePoint3d& p)
{
    bool in = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const KtGePoint3d& a = ring[i];
        const KtGePoint3d& b = ring[j];
        // The two y tests must differ, which skips horizontal edges and so keeps the divisor from
        // being zero. As one side of each test is strict, a vertex shared by two edges is not
        // counted twice when the scan line passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

double SegmentDistance(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    // The position of the foot point along the segment, from 0 at a to 1 at b. Clamping it
    // measures to the nearer end when the foot falls outside, and a segment of no length measures
    // to a.
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The rotation folded into [0°, 180°) and its cursor among four.
int CursorByAngle(const int (&cursors)[4], double radians)
{
    // std::fmod keeps the sign, so a negative rest is lifted by 180: -30° becomes 150° and takes
    // the fourth cursor. From 157.5° upwards the first cursor serves again, since 180° is the same
    // line as 0°.
    double r = std::fmod(radians * 180.0 / kPi, 180.0);
    if (r < 0)
        r += 180.0;
    if (r < 22.5)
        return cursors[0];
    if (r < 67.5)
        return cursors[1];
    if (r < 112.5)
        return cursors[2];
    if (r < 157.5)
        return cursors[3];
    return cursors[0];
}

} // namespace

// Registers the factory under the class name during static initialisation, so the command can be
// created by that name.
const KtCmdClassRegistrar kEditTextInplace(
    "KtCmd_EditTextInplace", [] { return static_cast<KtCmd*>(new KtCmd_EditTextInplace); });

KtCmd_EditTextInplace::KtCmd_EditTextInplace() { Editors().push_back(this); }

KtCmd_EditTextInplace::~KtCmd_EditTextInplace()
{
    // An editor must leave the list before it is gone, as Active follows the pointers it finds
    // there.
    std::vector<KtCmd_EditTextInplace*>& editors = Editors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
    // An editor destroyed without passing through Finish may still have its caret timer running;
    // m_temp shows that Init got as far as the child drawing.
    if (!m_ended && m_temp)
        KtGetCmdHost().KillViewTimer(m_view, kTextCaretTimer);
}

// Finds the editor that is the active command or, with nested, the one directly beneath the active
// command.
KtCmd_EditTextInplace* KtCmd_EditTextInplace::Active(bool nested)
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    for (KtCmd_EditTextInplace* editor : Editors()) {
        // Editors that have ended, or whose Init failed before a copy was made, are passed over.
        if (editor->m_ended || !editor->m_copy)
            continue;
        if (editor == active || (nested && active && active->GetPreviousCommand() == editor))
            return editor;
    }
    return nullptr;
}

// The edited text is looked up by its UID at each use and not held as a pointer, because an undo
// or a deletion may remove the object. Null means that it is gone or is not a text.
KtDbText* KtCmd_EditTextInplace::EditedText() const
{
    if (!m_dwg || !m_editedUid)
        return nullptr;
    KtDbDrawing* entities = m_dwg->EntityHost();
    return entities ? dynamic_cast<KtDbText*>(entities->FindEntityByUID(m_editedUid)) : nullptr;
}

// ---- Init and Start ---------------------------------------------------------------------------

int KtCmd_EditTextInplace::Init(unsigned flags, long text)
{
    // This stays null on the early returns below, and Start and Active take a null copy as an
    // editor that did not come up.
    m_copy = nullptr;
    m_formula = flags ? 1 : 0;
    m_edge = -1;
    if (!m_dwg)
        return 0;
    // FollowSelectionColour changes the drawing's pen during the session; Finish sets it back from
    // here.
    m_savedPen = m_dwg->PenColor();
    m_editedUid = static_cast<std::uint32_t>(text);
    // A zero argument means the text is taken from the user set, which must hold exactly one
    // entity. The formula state then comes from that entity's flags and not from the flags
    // argument.
    if (text == 0) {
        KtSets* sets = KtDwgGetSets(m_dwg);
        KtSet* user = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
        if (!user || sets->GetEntityCount(KtSets::kUserSlot) != 1 || !user->GetReset())
            return 0;
        KtDbEntity* only = user->GetNext();
        if (!only)
            return 0;
        m_editedUid = only->GetUID();
        m_formula = (only->Flags() & KtDbText::kFlagFormula) ? 1 : 0;
    }
    KtDbText* edited = EditedText();
    if (!edited)
        return 0;
    // This command id works on a text whose image must first be taken off the views. Start or
    // EditInDialog does so and clears the flag, so that it happens once.
    m_erase = m_commandId == kCmdEditTextInplace;
    if (m_erase)
        KtGripsClear(m_dwg);
    SetMsgPrompt(kIdsEditText);
    // The edit bar refuses sets until the bars take them; the editor goes on
    // without its buttons then.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(m_commandId)) {
        const struct {
            int id;
            unsigned flags;
        } controls[] = {{2413, 0}, {2414, 0}, {2345, 0}, {3820, 128}, {3821, 0}, {3822, 0}, {3823, 0},
            {2345, 0}, {2409, 128}, {2345, 0}, {3824, 128}};
        for (const auto& c : controls)
            bar->AddControl(c.id, c.flags, false);
        bar->EndControlSet();
    }
    // A child of the drawing, without a document of its own.
    m_temp = std::make_unique<KtDwg>(m_dwg, kTempDrawingFlags);
    // On a failure from here on the child drawing is dropped at once, which leaves no half-made
    // session behind.
    if (!m_temp->Create()) {
        m_temp.reset();
        return 0;
    }
    auto copy = std::make_unique<KtDbText>(*edited);
    KtProperty property = edited->Property();
    KtDbDrawing* source = m_dwg->EntityHost();
    KtDbDrawing* temp = m_temp->EntityHost();
    if (!source || !temp) {
        m_temp.reset();
        return 0;
    }
    // A layer number has a meaning only within its own drawing, so the layer is carried over by
    // name. If the child has no layer of that name, its current layer is used, set again because
    // the failed search may have written to the variable.
    std::int32_t layer = temp->CurrentLayer();
    if (!temp->FindLayer(source->LayerName(property.Layer()), layer))
        layer = temp->CurrentLayer();
    property.SetLayer(layer);
    copy->SetProperty(property);
    // Adding the copy leaves no undo record, so that an undo while typing cannot take the copy
    // itself away.
    copy->AddToDwg(temp, nullptr, KtDbEntity::kAddNoUndo);
    // A copy without a list was not taken in by the drawing; the unique_ptr still owns it then and
    // frees it on return.
    if (!copy->GetList()) {
        m_temp.reset();
        return 0;
    }
    // Ownership passes to the child drawing. From here m_copy is a borrowed pointer that becomes
    // invalid when m_temp is reset.
    m_copy = copy.release();
    return KtCmd::Init(flags, text);
}

void KtCmd_EditTextInplace::Start()
{
    // Covers a failed Init and a command that has already ended.
    if (!m_copy || m_ended)
        return;
    KtDbText* edited = EditedText();
    if (!edited) {
        Finish(kEndCancel);
        return;
    }
    // With in-place editing switched off the dialog comes first. If it answers false, End has
    // already run and nothing more may be set up here.
    if (!KtIni::GetBool(kEditInplace) && !EditInDialog())
        return;
    // The flag is already down when EditInDialog has erased the text.
    if (m_erase) {
        edited->Erase();
        m_erase = false;
    }
    edited->BeginInplaceEdit();
    // The copy is edited without its formula flag; End puts the flag back from m_formula before
    // the text is written.
    m_copy->SetFlags(m_copy->Flags() & ~KtDbText::kFlagFormula);
    m_copy->BeginInplaceEdit();
    // Both lists are emptied after the set-up and before the first step is opened, so an undo
    // cannot go back past the start of the session. When Start runs again after the dialog, the
    // earlier steps go too.
    m_temp->UndoClear();
    m_temp->RedoClear();
    m_temp->UndoOpen(Text(kIdsTyping).c_str());
    // Drags stay off until LBDown has decided whether a selection or a wrap edge is being dragged.
    EnableLBDrag(0);
    EnableMove(1);
    EnableLBDown(1);
    EnableLBUp(1);
    EnableLBDoubleClick(1);
    EnableTimer(1);
    EnableApplicationSubclass(1);
    EnableKeyMsgPreview(1);
    InitSave(0);
    InitKeyFlags();
    SetMaxSave(2);
    SetMsgPrompt(kIdsEditText);
    // The user rubber band is the one drawn by DrawRubberbandUser.
    SetRubberband(kRbUser, 0);
    m_caretShown = true;
    CaretFromSelection();
    KtGetCmdHost().StartViewTimer(m_view, kTextCaretTimer, kTextCaretMilliseconds);
    Rubberband(m_view, 0);
    UpdateBars();
    FollowSelectionColour();
    KtCmd::Start();
}

// The dialog branch: true when editing goes on in place (the user asked
// for it from the dialog), false when the command has ended.
bool KtCmd_EditTextInplace::EditInDialog()
{
    KtDbText* edited = EditedText();
    if (!KtTextEditorInstalled() || !edited) {
        // No editor window in this program: the command says so and ends as
        // a cancel, leaving the text as it was.
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, static_cast<int>(kIdsCantExecuteTheCommandBecause), "Text Editor",
            "it is not built yet");
        End(0, kEndCancel);
        return false;
    }
    // The preview that claims letter keys is off while the dialog runs; Start turns it on again if
    // editing continues in place.
    EnableKeyMsgPreview(0);
    m_copy->EndInplaceEdit();
    Rubberband(m_view, 0);
    m_copy->RenderAllPanes(0);
    // The dialog works on this local array, so a cancelled dialog leaves the fragments of the copy
    // as they were.
    KtTextFragmentArray runs = m_copy->fragments();
    // A text without fragments gets one empty run carrying the drawing's height, colour and font.
    // The editor thus has a format to start from, and runs[0] below exists.
    if (runs.GetSize() == 0) {
        KtTextFragment empty;
        empty.SetHeight(m_dwg->TextHeight());
        empty.SetColor(m_dwg->PenColor());
        empty.SetFont(std::uint32_t(m_dwg->TextFont()));
        runs.Add(empty);
    }
    // Held by value, because the request points to it while the dialog may rebuild the runs array.
    const KtTextFragment first = runs[0];
    KtTextEditorRequest request;
    request.drawing = m_dwg;
    request.runs = &runs;
    request.title = Text(m_formula ? kIdsFormulaEditor : kIdsTextEditor);
    request.defaultRun = &first;
    request.tabWidth = m_copy->TabWidth();
    request.flags = std::fabs(m_copy->WrapWidth()) > 1e-6 ? kTextEditorWrap : 0;
    request.layer = m_copy->Layer();
    const int result = KtRunTextEditor(request);
    // Erased only after the dialog has closed, so the text stays visible behind it.
    if (m_erase) {
        edited->Erase();
        m_erase = false;
    }
    edited->BeginInplaceEdit();
    // The setting is switched on before returning, so that a following Start goes straight on in
    // the view and does not open the dialog again.
    if (result == kTextEditorInplaceEdit) {
        KtIni::SetBool(kEditInplace, true, true);
        TakeEditedRuns(runs, request.tabWidth);
        return true;
    }
    // Apart from the in-place answer, only a result of 1 takes over the runs; other results
    // cancel.
    if (result != 1) {
        End(0, kEndCancel);
        return false;
    }
    TakeEditedRuns(runs, request.tabWidth);
    if (runs.GetSize() == 0) {
        const unsigned id = m_commandId == kCmdEditTextInplace2 ? kIdsYouHaveDeletedAllTheTextA : kIdsNoTextDefined;
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, static_cast<int>(id));
    }
    // End settles the outcome by the copy: an empty one ends as a cancel, and for
    // kCmdEditTextInplace the edited text is deleted as well.
    End(0, kEndDecide);
    return false;
}

// Puts the dialog's runs into the copy. When none are left, the first run of the old text stays
// with its format but without characters or line breaks, so that the copy still has a run.
void KtCmd_EditTextInplace::TakeEditedRuns(const KtTextFragmentArray& runs, double tabWidth)
{
    if (runs.GetSize() > 0) {
        m_copy->SetFragments(runs);
    } else {
        // An emptied editor: all the text goes.
        KtTextFragment empty = m_copy->fragments().GetSize() > 0 ? m_copy->fragments()[0] : KtTextFragment();
        empty.SetText("");
        empty.SetFlags(empty.Flags() & ~KtTextFragment::kLineBreaks);
        m_copy->SetFragments(empty);
    }
    // A tab width that is zero, negative or not finite is ignored and the copy keeps its own.
    if (std::isfinite(tabWidth) && tabWidth > 0.0)
        m_copy->SetTabWidth(tabWidth);
}

// ---- Ending ----------------------------------------------------------------------------------

void KtCmd_EditTextInplace::End(unsigned, long result)
{
    if (m_ended || IsReleased())
        return;
    KtDbText* edited = EditedText();
    // Taken before result is rewritten below. Deleting all of an existing text and pressing
    // Ctrl+Enter arrives as kEndDecide: commit is true, result turns into kEndCancel because the
    // copy is empty, and the deletion branch still runs.
    const bool commit = result != kEndCancel;
    const bool empty = !m_copy || m_copy->textString().empty();
    if (result == kEndDecide)
        result = empty ? kEndCancel : kEndCommit;
    if (empty && result == kEndCommit)
        result = kEndCancel;
    // Must come while m_copy and m_temp exist, as it measures the copy and redraws the figure.
    HideCaret();
    KtGetCmdHost().KillViewTimer(m_view, kTextCaretTimer);
    if (m_copy)
        m_copy->EndInplaceEdit();
    if (edited)
        edited->EndInplaceEdit();
    // The flag has to be back before the assignment below, which carries the copy's flags into the
    // edited text.
    if (m_copy && m_formula)
        m_copy->SetFlags(m_copy->Flags() | KtDbText::kFlagFormula);
    InvalidateAll();
    const bool existing = m_commandId == kCmdEditTextInplace;
    if (edited && existing && empty && commit) {
        // Every character deleted and the editing committed: the text goes,
        // as one undo step.
        if (KtDbEntities* entities = m_dwg->Entities())
            entities->EditBarClear();
        // The user set and the grips let go of the text before it is deleted, so that neither is
        // left pointing at it.
        if (KtSets* sets = KtDwgGetSets(m_dwg))
            sets->UserClear(true, false);
        KtGripsClear(m_dwg);
        CAD_DrawDelete(m_dwg, edited);
        edited = nullptr;
    } else if (edited && result == kEndCommit) {
        // Only an existing text gets an undo step of its own here.
        if (existing)
            m_dwg->UndoOpen(kCmdEditTextInplace);
        // The assignment brings the copy's property along, and its layer number belongs to the
        // child drawing. The text's own property is therefore kept and set again afterwards.
        const KtProperty property = edited->Property();
        // The whole replacement lies between BeginChange and EndChange, so it counts as one change
        // of the entity.
        edited->BeginChange(nullptr);
        *edited = *m_copy;
        edited->SetProperty(property);
        edited->SetHighlight(0);
        if (edited->Flags() & KtDbText::kFlagFormula)
            edited->ValidateFormula();
        edited->EndChange();
    }
    // A cancel with characters left in the copy comes here too: the image was erased when editing
    // began and has to be drawn again, with its grips.
    if (edited && existing && !empty) {
        edited->RenderAllPanes(0);
        CAD_GripsRecenter(m_dwg, edited, m_view);
        if (KtGrips* grips = KtDwgGrips(m_dwg))
            grips->SetDirty(1);
        CAD_AppRestoreFocus();
    }
    Finish(result);
}

// Ends the session without writing anything back; End calls it last, and it is called directly
// where there is nothing to write.
void KtCmd_EditTextInplace::Finish(long result)
{
    // Set first, so that a call that comes back into End or a handler during the steps below
    // returns at once.
    m_ended = true;
    KtGetCmdHost().KillViewTimer(m_view, kTextCaretTimer);
    // Cleared before the child drawing goes, because that drawing owns the copy.
    m_copy = nullptr;
    m_temp.reset();
    if (m_dwg)
        m_dwg->SetPenColor(m_savedPen);
    // Comes last; no member is used after it.
    KtCmd::End(kCmdEditTextInplace, result);
}

// When the edited text is gone this ends the command itself, after which m_copy is null. A caller
// that gets false must return without using the copy or the child drawing.
bool KtCmd_EditTextInplace::Alive()
{
    if (m_ended || !m_copy)
        return false;
    if (EditedText())
        return true;
    // The text went (undone, deleted elsewhere): nothing is left to write.
    Unrubberband(m_view, 0);
    Finish(kEndCancel);
    return false;
}

// ---- The caret --------------------------------------------------------------------------------

void KtCmd_EditTextInplace::CaretFromSelection()
{
    if (!m_copy)
        return;
    // The caret stands at the moving end of the selection, not at its anchor. If the text gives no
    // caret line for that position, both ends fall on the text's position and the caret has no
    // length.
    std::uint32_t anchor = 0, end = 0;
    m_copy->GetSelection(anchor, end);
    if (!m_copy->GetCursor(end, m_caret[0], m_caret[1]))
        m_caret[0] = m_caret[1] = m_copy->position();
}

void KtCmd_EditTextInplace::HideCaret()
{
    if (!m_copy)
        return;
    // The box of the text before the edit, which ShowCaret compares with the new one. HideCaret
    // must therefore run before the copy changes.
    m_copy->GetBoundingBox(m_oldBox, m_temp->EntityHost());
    // The figure is wiped while m_caretShown still has the value it was drawn with, and only then
    // drawn again without the caret.
    Unrubberband(m_view, 0);
    m_caretShown = false;
    Rubberband(m_view, 0);
}

// Closes an edit that HideCaret opened. A non-zero full repaints the views even if the text has
// not shrunk; callers pass it where a highlight appears or disappears or the characters change.
void KtCmd_EditTextInplace::ShowCaret(int full)
{
    if (!m_copy)
        return;
    Unrubberband(m_view, 0);
    // The timer is started again and the caret switched on, so the caret shows right after an edit
    // in whichever phase its blinking was.
    KtGetCmdHost().StartViewTimer(m_view, kTextCaretTimer, kTextCaretMilliseconds);
    CaretFromSelection();
    m_caretShown = true;
    Rubberband(m_view, 0);
    m_copy->GetBoundingBox(m_newBox, m_temp->EntityHost());
    // A text that shrank leaves its old image behind: the views paint anew.
    if (Length(m_oldBox[0], m_oldBox[1]) > Length(m_newBox[0], m_newBox[1]) + kNoLength ||
        Length(m_oldBox[1], m_oldBox[2]) > Length(m_newBox[1], m_newBox[2]) + kNoLength || full)
        InvalidateAll();
    UpdateBars();
    FollowSelectionColour();
    KeepCaretVisible();
}

// The visible window of a plan view is its world box as fitted to the
// window's shape; the frustum is in eye coordinates and says nothing of
// where the caret stands on the sheet.
void KtCmd_EditTextInplace::KeepCaretVisible()
{
    if (!m_view || m_view->Is3D() || !(m_view->MapState() & KtView::kMapped2d))
        return;
    for (const KtGePoint3d& p : m_caret)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
    const KtGeBox2d& shown = m_view->GetBox2WC();
    const double left = shown.Min().x, right = shown.Max().x, bottom = shown.Min().y, top = shown.Max().y;
    const double width = right - left, height = top - bottom;
    // An empty window, or one that is not finite, gives no measure for a scroll.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    // Caret coordinate minus the edge it passed, of the first caret end
    // outside; 0 while both ends are inside.
    auto shift = [](double low, double high, double a, double b) {
        for (double c : {a, b}) {
            if (c < low)
                return c - low;
            if (c > high)
                return c - high;
        }
        return 0.0;
    };
    double dx = shift(left, right, m_caret[0].x, m_caret[1].x);
    double dy = shift(bottom, top, m_caret[0].y, m_caret[1].y);
    if (dx == 0 && dy == 0)
        return;
    // With a window from 0 to 100 and a caret at 103 the shift of 3 is raised to 25, and the
    // window becomes 25 to 125. A caret at -40 keeps its shift of -40 and ends up on the left
    // edge.
    if (dx != 0 && std::fabs(dx) < kScrollShare * width)
        dx = std::copysign(kScrollShare * width, dx);
    if (dy != 0 && std::fabs(dy) < kScrollShare * height)
        dy = std::copysign(kScrollShare * height, dy);
    // Both corners move by the same amount, so the scale of the view stays as it is.
    const KtGeBox2d window(KtGePoint2d(left + dx, bottom + dy), KtGePoint2d(right + dx, top + dy));
    m_view->Set2d(&window, kSet2dCommand, true);
}

// The drawing's pen takes the colour at the selection, and stays as it is when the text reports no
// colour for it.
void KtCmd_EditTextInplace::FollowSelectionColour()
{
    if (!m_copy || !m_dwg)
        return;
    KtTextFragment format;
    if (m_copy->GetSelectionFormat(format, KtTextFragment::kFormatColor) && format.Color() != m_dwg->PenColor())
        m_dwg->SetPenColor(format.Color());
}

void KtCmd_EditTextInplace::UpdateBars()
{
    KtGetCmdHost().BarsUpdateState();
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->NotifyOfChange();
}

void KtCmd_EditTextInplace::InvalidateAll()
{
    if (!m_dwg)
        return;
    for (KtView* view : KtGetCmdHost().DrawingViews(m_dwg))
        if (view)
            view->InvalidateView(nullptr, false, false);
}

// Opens a new undo step for the characters that follow. Edits by command and caret moves call this
// when they are done, while plain typing does not, so a run of typed characters is undone together
// and apart from what came before.
void KtCmd_EditTextInplace::OpenTyping()
{
    if (m_temp)
        m_temp->UndoOpen(Text(kIdsTyping).c_str());
}

int KtCmd_EditTextInplace::TimerEvent(KtEvent* event)
{
    if (!event || event->GetTimerId() != kTextCaretTimer)
        return 0;
    if (!Alive())
        return 1;
    // During an edge drag the figure is the drag's outline, so the blinking pauses.
    if (m_edge >= 0)
        return 1;
    // Wiped before the flag changes, for the same reason as in HideCaret.
    Unrubberband(m_view, 0);
    m_caretShown = !m_caretShown;
    Rubberband(m_view, 0);
    return 1;
}

// ---- The frame ----------------------------------------------------------------------------------

bool KtCmd_EditTextInplace::CalcBoxes(std::vector<KtGePoint3d>& frame, std::vector<KtGePoint3d>* edges, KtView* view)
{
    // The corners run from top left to top right, bottom right and bottom left as seen along the
    // text. Edge i joins corner i to the next, so 0 is the top, 1 the right, 2 the bottom and 3
    // the left. HitTest, the drag and the clamping rely on this order.
    frame.clear();
    if (edges)
        edges->clear();
    if (!m_copy)
        return false;
    KtGePoint3d c[4];
    m_copy->GetBoundingBox(c, m_temp->EntityHost());
    const double rotation = double(m_copy->rotation());
    const double w = m_copy->WrapWidth();
    const double h = m_copy->WrapHeight();
    // A wrap wider than the text widens the box by the difference, shared out by justification.
    // For a wrap of 10 and a text of 6 the extra is 4: left gives 0 before and 4 after, centred 2
    // and 2, right 4 and 0.
    if (std::isfinite(w) && w > Length(c[0], c[1])) {
        const AcGeVector3d u = Unit(c[0], c[1], rotation);
        const double extra = w - Length(c[0], c[1]);
        const int mode = m_copy->horizontalMode();
        const double before = mode == KtDbText::kLeft ? 0.0 : mode == KtDbText::kCentre ? extra / 2 : extra;
        const double after = extra - before;
        c[0] = c[0] - u * before;
        c[3] = c[3] - u * before;
        c[1] = c[1] + u * after;
        c[2] = c[2] + u * after;
    }
    // The same for the height, measured downwards from the top edge.
    if (std::isfinite(h) && h > Length(c[1], c[2])) {
        const AcGeVector3d u = Unit(c[1], c[2], rotation - kPi / 2);
        const double extra = h - Length(c[1], c[2]);
        const int mode = m_copy->verticalMode();
        const double before = mode == KtDbText::kTop ? 0.0 : mode == KtDbText::kMiddle ? extra / 2 : extra;
        const double after = extra - before;
        c[0] = c[0] - u * before;
        c[1] = c[1] - u * before;
        c[2] = c[2] + u * after;
        c[3] = c[3] + u * after;
    }
    // A box without width has no direction and no frame; HitTest then answers that the point is
    // outside.
    if (!(Length(c[0], c[1]) > kNoLength))
        return false;
    double m = 0;
    for (int run = 0; run < m_copy->fragments().GetSize(); ++run) {
        KtGeSize2d size;
        if (m_copy->GetLineSize(run, size))
            m = std::max(m, size.height);
    }
    m *= 0.75;
    const AcGeVector3d along = Unit(c[0], c[1], rotation);
    // d1 points up and to the right for the second corner; each further quarter turn gives the
    // direction for the top left, the bottom left and the bottom right.
    const AcGeVector3d d1 = Turn(along, kPi / 4) * m;
    const AcGeVector3d d0 = Turn(d1, kPi / 2);
    const AcGeVector3d d3 = Turn(d0, kPi / 2);
    const AcGeVector3d d2 = Turn(d3, kPi / 2);
    frame = {c[0] + d0, c[1] + d1, c[2] + d2, c[3] + d3};
    for (const KtGePoint3d& p : frame)
        if (!Finite(p))
            return false;
    if (edges) {
        *edges = frame;
        // A wrapped text gets four more points, numbered 4 to 7, drawn in from the frame's corners
        // along the same diagonals. The inset is counted in pixels of the view, so the band for
        // grabbing an edge does not depend on the zoom; without a view it is zero.
        if (std::isfinite(w) && w > kWrapTolerance) {
            const double inset = kRingPixels * (view ? view->onePixel() : 0.0);
            const AcGeVector3d in[4] = {d0, d1, d2, d3};
            for (int i = 0; i < 4; ++i) {
                const double l = std::hypot(in[i].x, in[i].y);
                const AcGeVector3d unit = l > kNoLength ? in[i] / l : AcGeVector3d(0, 0, 0);
                edges->push_back(frame[static_cast<std::size_t>(i)] - unit * inset);
            }
        }
    }
    return true;
}

// Answers -1 outside the frame, 0 to 3 for an edge and 4 for the text itself.
int KtCmd_EditTextInplace::HitTest(const KtGePoint3d& point, KtView* view)
{
    std::vector<KtGePoint3d> frame, ring;
    if (!CalcBoxes(frame, &ring, view) || !Inside(frame.data(), frame.size(), point))
        return -1;
    // Without a wrap width there is no ring, so the whole frame counts as text and no edge can be
    // grabbed. Between frame and ring the nearest side wins, the lower number on a tie.
    if (ring.size() == 8 && !Inside(ring.data() + 4, 4, point)) {
        int best = 0;
        double nearest = SegmentDistance(point, frame[0], frame[1]);
        for (int i = 1; i < 4; ++i) {
            const double d = SegmentDistance(point, frame[static_cast<std::size_t>(i)],
                frame[static_cast<std::size_t>((i + 1) % 4)]);
            if (d < nearest) {
                nearest = d;
                best = i;
            }
        }
        return best;
    }
    return 4;
}

// Limits an offset given along the text's own axes, x to the right and y upwards. Moving the top
// edge up adds height and moving the bottom edge up takes it away, hence the opposite bounds. With
// a height of 5, a top-edge offset of -8 is held at -4.9999 and leaves 0.0001.
double KtCmd_EditTextInplace::ClampEdgeDrag(int edge, double d, double wrapWidth, double wrapHeight)
{
    if (!std::isfinite(d))
        return 0.0;
    switch (edge) {
    case 0: return std::max(d, kMinWrap - wrapHeight);
    case 1: return std::max(d, kMinWrap - wrapWidth);
    case 2: return std::min(d, wrapHeight - kMinWrap);
    case 3: return std::min(d, wrapWidth - kMinWrap);
    default: return 0.0;
    }
}

double KtCmd_EditTextInplace::EdgeOffset(const KtGePoint3d& point) const
{
    if (!m_copy || m_edge < 0)
        return 0.0;
    const double r = double(m_copy->rotation());
    // Turned back by the rotation, so that the offset is read along the text's own axes. Only the
    // part across the dragged edge counts.
    const AcGeVector3d local = Turn(AcGeVector3d(point.x - m_press.x, point.y - m_press.y, 0), -r);
    const double d = (m_edge == 0 || m_edge == 2) ? local.y : local.x;
    if (std::fabs(d) < kDragTolerance)
        return 0.0;
    return ClampEdgeDrag(m_edge, d, m_copy->WrapWidth(), m_copy->WrapHeight());
}

// Wiping and drawing both depend on m_edge, m_outline, m_caretShown and the copy, so these change
// only between an Unrubberband and the next Rubberband wherever the figure has to match.
int KtCmd_EditTextInplace::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc || !m_copy)
        return 0;
    std::vector<KtGePoint3d> frame, ring;
    KtDCContext saved;
    dc->SaveContext(saved);
    // During an edge drag the outline stands in for the frame and its ring.
    if (m_edge >= 0 && m_outline.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i)
            dc->DrawLine(m_outline[i], m_outline[(i + 1) % 4], kXor);
    } else if (CalcBoxes(frame, &ring, m_view)) {
        for (std::size_t i = 0; i < 4; ++i)
            dc->DrawLine(frame[i], frame[(i + 1) % 4], kXor);
        if (ring.size() == 8) {
            dc->SetXORColor(static_cast<COLORREF>(PfGetUi().ActiveBorderColor()));
            // The index closes the ring: 4 goes to 5, 5 to 6, 6 to 7, and 7 back to 4.
            for (std::size_t i = 4; i < 8; ++i)
                dc->DrawLine(ring[i], ring[4 + (i - 3) % 4], kXor);
        }
    }
    // The working copy in its own colours over the figure, wiped with it.
    dc->DisableRubberband();
    m_copy->Render(dc, KtDbText::kRenderInplace);
    dc->RestoreRubberband();
    dc->RestoreContext(saved);
    // Drawn after the context is restored, so it does not depend on the settings made for the
    // ring; a caret that is not finite is left out.
    if (m_caretShown && Finite(m_caret[0]) && Finite(m_caret[1]))
        dc->DrawLine(m_caret[0], m_caret[1], kXor);
    return 1;
}

// ---- Pointer --------------------------------------------------------------------------------------

void KtCmd_EditTextInplace::Move(KtEvent* event)
{
    if (!event || !Alive() || m_edge >= 0)
        return;
    if (!SnapXYZ(event, kSnapPlain, 0))
        return;
    const int hit = HitTest(event->WorldPoint(), event->GetView());
    // The left and right edges stand across the text and get 90° added. For an unrotated text the
    // top edge shows cursor 17 and the right edge cursor 19.
    const double r = double(m_copy->rotation());
    if (hit < 0)
        SetCursor(kCursorOutside, 0);
    else if (hit == 4)
        SetCursor(CursorByAngle(kCursorsInside, r), 0);
    else
        SetCursor(CursorByAngle(kCursorsEdge, r + ((hit == 1 || hit == 3) ? kPi / 2 : 0.0)), 0);
}

void KtCmd_EditTextInplace::LBDown(KtEvent* event)
{
    if (!event || !Alive())
        return;
    if (!SnapXYZ(event, kSnapPlain, 0))
        return;
    const KtGePoint3d p = event->WorldPoint();
    const int hit = HitTest(p, event->GetView());
    if (hit == 4) {
        std::uint32_t pos = 0;
        if (!m_copy->Hit(p, pos, 1))
            return;
        std::uint32_t anchor = 0, end = 0;
        // The old selection supplies the anchor for a Shift click, and tells ShowCaret whether a
        // highlight has to be wiped.
        m_copy->GetSelection(anchor, end);
        HideCaret();
        OpenTyping();
        const bool shift = (event->GetMouseFlags() & kEvtKeyShift) || KtGetCmdHost().IsShiftDown();
        if (shift)
            m_copy->SetSelection(anchor, pos);
        else
            m_copy->SetSelection(pos, pos);
        ShowCaret(shift || anchor != end);
        EnableLBDrag(1);
    } else if (hit >= 0) {
        HideCaret();
        if (m_temp)
            m_temp->UndoOpen(Text(kIdsSizeTextWrap).c_str());
        m_edge = hit;
        // LBDrag and LBUp measure from this point, so each offset is the whole way since the
        // press.
        m_press = p;
        SaveLastXYZ(p, 0);
        // m_outline is still empty here, so the wipe draws the frame as before. The outline is
        // filled only after that.
        Unrubberband(m_view, 0);
        std::vector<KtGePoint3d> frame;
        CalcBoxes(frame, nullptr, event->GetView());
        m_outline = frame;
        Rubberband(m_view, 0);
        EnableLBDrag(1);
        SetCursor(kCursorDragging, 0);
        EnableSnap(1);
    }
}

void KtCmd_EditTextInplace::LBDrag(KtEvent* event)
{
    if (!event || !Alive())
        return;
    if (m_edge < 0) {
        if (!SnapXYZ(event, kSnapPlain, 0))
            return;
        std::uint32_t pos = 0, anchor = 0, end = 0;
        if (!m_copy->Hit(event->WorldPoint(), pos, 1))
            return;
        m_copy->GetSelection(anchor, end);
        // Acts only when the pointer has reached another position, which avoids a redraw for each
        // small movement.
        if (pos != end) {
            HideCaret();
            m_copy->SetSelection(anchor, pos);
            ShowCaret(0);
        }
        return;
    }
    if (!SnapXYZ(event, kSnapHoverErase, 0))
        return;
    Unrubberband(m_view, 0);
    std::vector<KtGePoint3d> frame;
    // The outline starts again from the untouched frame plus the whole offset, so rounding does
    // not add up. The copy itself changes only in LBUp.
    CalcBoxes(frame, nullptr, event->GetView());
    const double d = EdgeOffset(event->WorldPoint());
    if (d != 0.0 && frame.size() == 4) {
        const double r = double(m_copy->rotation());
        const AcGeVector3d shift = (m_edge == 0 || m_edge == 2) ? Turn(AcGeVector3d(0, d, 0), r)
                                                                 : Turn(AcGeVector3d(d, 0, 0), r);
        // An edge moves its two corners: edge 1 takes corners 1 and 2, edge 3 takes corners 3 and
        // 0.
        const std::size_t a = static_cast<std::size_t>(m_edge), b = static_cast<std::size_t>((m_edge + 1) % 4);
        frame[a] = frame[a] + shift;
        frame[b] = frame[b] + shift;
    }
    m_outline = frame;
    Rubberband(m_view, 0);
}

void KtCmd_EditTextInplace::LBUp(KtEvent* event)
{
    if (!event || !Alive())
        return;
    if (m_edge >= 0) {
        // Stays zero when the snap fails, and the drag is then dropped without a change to the
        // text.
        double d = 0.0;
        if (SnapXYZ(event, kSnapEdgeRelease, 0))
            d = EdgeOffset(event->WorldPoint());
        if (d != 0.0) {
            HideCaret();
            Unrubberband(m_view, 0);
            std::uint32_t anchor = 0, end = 0;
            m_copy->GetSelection(anchor, end);
            // The selection is kept as character numbers, because a new wrap may divide the
            // fragments differently. It is turned back into text positions after the change.
            const unsigned a = m_copy->fragments().TextPosToCharacter(anchor);
            const unsigned e = m_copy->fragments().TextPosToCharacter(end);
            const double w = m_copy->WrapWidth(), h = m_copy->WrapHeight();
            const int hm = m_copy->horizontalMode(), vm = m_copy->verticalMode();
            double sx = 0.0, sy = 0.0;
            {
                // Size and shift form one change, which is closed at the end of this block, before
                // the selection is set again.
                KtEntityChange change(*m_copy);
                // The insertion point follows the justification so that the opposite edge stays in
                // place. Moving the left edge of a left-justified text by 3 to the right with a
                // width of 10 leaves a width of 7 and shifts the text by 3; centred text shifts by
                // 1.5 and right-justified text not at all.
                switch (m_edge) {
                case 0:
                    m_copy->SetWrapHeight(h + d);
                    sy = vm == KtDbText::kTop ? d : vm == KtDbText::kMiddle ? d / 2 : 0.0;
                    break;
                case 2:
                    m_copy->SetWrapHeight(h - d);
                    sy = vm == KtDbText::kMiddle ? d / 2 : vm == KtDbText::kBottom ? d : 0.0;
                    break;
                case 1:
                    m_copy->SetWrapWidth(w + d);
                    sx = hm == KtDbText::kCentre ? d / 2 : hm == KtDbText::kRight ? d : 0.0;
                    break;
                case 3:
                    m_copy->SetWrapWidth(w - d);
                    sx = hm == KtDbText::kLeft ? d : hm == KtDbText::kCentre ? d / 2 : 0.0;
                    break;
                default: break;
                }
                if (sx != 0.0 || sy != 0.0) {
                    // The shift was worked out along the text's axes and is turned into the
                    // drawing's axes here.
                    const AcGeVector3d shift = Turn(AcGeVector3d(sx, sy, 0), double(m_copy->rotation()));
                    KtGeMatrix3d move;
                    move.setToTranslation(shift);
                    m_copy->TransformBy(move);
                }
            }
            m_copy->SetSelection(m_copy->fragments().CharacterToTextPos(a), m_copy->fragments().CharacterToTextPos(e));
            EnableSnap(0);
            // Cleared before the redraw, so that the figure becomes the frame again.
            m_edge = -1;
            m_outline.clear();
            Rubberband(m_view, 0);
            ShowCaret(a != e);
            InvalidateAll();
        } else {
            Unrubberband(m_view, 0);
            m_edge = -1;
            m_outline.clear();
            Rubberband(m_view, 0);
        }
        m_edge = -1;
        SetRubberband(kRbUser, 0);
        // Closes the undo step for the wrap size that LBDown opened.
        OpenTyping();
    }
    EnableLBDrag(0);
}

void KtCmd_EditTextInplace::LBDoubleClick(KtEvent* event)
{
    if (!event || !Alive())
        return;
    if (!SnapXYZ(event, kSnapPlain, 0))
        return;
    std::uint32_t pos = 0;
    if (HitTest(event->WorldPoint(), event->GetView()) == 4 && m_copy->Hit(event->WorldPoint(), pos, 1)) {
        OpenTyping();
        HideCaret();
        m_copy->SetSelection(pos, pos);
        // Moving to the start of the word and then extending over it selects the word whose
        // characters were hit.
        m_copy->MoveCursor(KtDbText::kMoveWordLeft);
        m_copy->MoveCursor(KtDbText::kMoveExtend | KtDbText::kMoveWordRight);
        ShowCaret(1);
        return;
    }
    // Only the command for existing texts lets a double click elsewhere go over to another entity.
    if (m_commandId != kCmdEditTextInplace)
        return;
    KtDbEntity* found = nullptr;
    const CPoint at = event->GetMousePoint();
    if (CAD_FindEntity(event->GetView(), &at, &found, 101, 0, 24, nullptr, 1) == kFindNoEntity || !found)
        return;
    if (found == EditedText() || found == m_copy)
        return;
    const int id = found->DoubleClick();
    if (id <= 0)
        return;
    // UID and drawing are taken into locals because End finishes this command and may delete an
    // entity. After it no member is used, and the entity is looked up afresh.
    const std::uint32_t uid = found->GetUID();
    KtDwg* dwg = m_dwg;
    End(0, kEndDecide);
    KtSets* sets = dwg ? KtDwgGetSets(dwg) : nullptr;
    KtDbEntity* again = dwg && dwg->EntityHost() ? dwg->EntityHost()->FindEntityByUID(uid) : nullptr;
    if (!sets || !again)
        return;
    // The entity becomes the only one selected before its command is sent, so a command that reads
    // the user set, as Init does here, finds just that one.
    sets->UserClear(true, true);
    if (sets->UserAdd(again, true))
        KtGetCmdHost().CommandSend(id, 5, 0, 0);
}

void KtCmd_EditTextInplace::RBUp(KtEvent* event) { ContextMenu(event, 0); }

void KtCmd_EditTextInplace::ContextMenu(KtEvent* event, unsigned)
{
    if (!Alive())
        return;
    KtGeExtent extent;
    // The test uses the text's upright extent and not the frame, so a click in the margin counts
    // as outside. A click outside, or a call without an event, ends the editing and keeps the
    // changes.
    bool inside = false;
    if (event && m_copy->GetExtent(extent) && !extent.IsEmpty() && SnapXYZ(event, kSnapPlain, 0)) {
        const KtGePoint3d p = event->WorldPoint();
        inside = p.x >= extent.Min().x && p.x <= extent.Max().x && p.y >= extent.Min().y && p.y <= extent.Max().y;
    }
    if (!inside) {
        End(0, kEndDecide);
        return;
    }
    std::string selected;
    m_copy->GetSelectionText(selected);
    const bool none = selected.empty();
    std::vector<KtCmdMenuItem> items;
    KtAppCommands* commands = KtGetAppCommands();
    // The items read as the commands are named in the program's command
    // texts; the English name stands in where no text is known.
    auto add = [&](int id, const char* fallback, bool grayed) {
        KtCmdMenuItem item;
        item.id = id;
        item.text = fallback;
        char name[256] = "";
        // Entries with id 0 have no name to look up.
        if (id && commands
            && commands->GetCommandString(id, kCommandShortName, name, sizeof name, nullptr, kMenuContext) > 0
            && name[0])
            item.text = name;
        item.grayed = grayed;
        items.push_back(item);
    };
    add(kCmdUndo, "Undo", m_temp->UndoIsValid() == 0);
    add(0, "", false);
    add(kCmdEditCut, "Cut", none);
    add(kCmdEditCopy, "Copy", none);
    add(kCmdCommand146, "Paste", !PfGetUi().HasClipboardText());
    add(kCmdTextDelete, "Delete", none);
    add(0, "", false);
    add(kCmdTextSelectAll, "Select All", false);
    if (!(commands && (commands->AppFlags() & kAppFlagNoExtraMenu))) {
        add(0, "", false);
        add(kCmdTextContextExtra, "Properties", false);
    }
    int x = 0, y = 0;
    if (event) {
        x = event->GetMouseX();
        y = event->GetMouseY();
    }
    const int chosen = KtGetCmdHost().TrackContextMenu(m_view ? m_view->Window() : nullptr, items, x, y);
    if (chosen == 0)
        return;
    // The editor's own commands go through SubclassAppCommand, which checks Alive again, since the
    // menu may have been open for some time. Others are sent to the host.
    switch (chosen) {
    case kCmdEditCut:
    case kCmdEditCopy:
    case kCmdCommand146:
    case kCmdUndo:
    case kCmdTextSelectAll:
    case kCmdTextDelete:
    case kCmdTextContextExtra: SubclassAppCommand(chosen, 5, 0); break;
    default: KtGetCmdHost().CommandSend(chosen, 5, 0, 0); break;
    }
}

// ---- Keys -----------------------------------------------------------------------------------------

int KtCmd_EditTextInplace::PreviewKeyMsg(KtKeyMessage* message)
{
    if (!message)
        return 0;
    // Compares the key alone and takes no notice of Ctrl or Shift.
    for (uint32_t key : kPreviewKeys)
        if (message->key == key)
            return 1;
    return 0;
}

int KtCmd_EditTextInplace::KeyDown(KtEvent* event)
{
    if (!event || !Alive())
        return 0;
    const unsigned key = event->GetKey();
    KtCmdHost& host = KtGetCmdHost();
    if (key == kVkDelete) {
        // Sent as a command, so the key takes the same way as a Delete from elsewhere and gets its
        // own undo step.
        SubclassAppCommand(kCmdCommand150, 5, 0);
        return 1;
    }
    unsigned code = 0;
    const bool ctrl = host.IsCtrlDown();
    switch (key) {
    case kVkHome: code = ctrl ? KtDbText::kMoveTextStart : KtDbText::kMoveLineStart; break;
    case kVkEnd: code = ctrl ? KtDbText::kMoveTextEnd : KtDbText::kMoveLineEnd; break;
    case kVkLeft: code = ctrl ? KtDbText::kMoveWordLeft : KtDbText::kMoveLeft; break;
    case kVkRight: code = ctrl ? KtDbText::kMoveWordRight : KtDbText::kMoveRight; break;
    case kVkUp:
    case kVkPageUp: code = KtDbText::kMoveLineUp; break;
    case kVkDown:
    case kVkPageDown: code = KtDbText::kMoveLineDown; break;
    default: return KtCmd::KeyDown(event);
    }
    std::uint32_t anchor = 0, end = 0;
    m_copy->GetSelection(anchor, end);
    // A plain move drops the selection, so its highlight has to be repainted too.
    const bool had = anchor != end;
    const bool shift = host.IsShiftDown();
    HideCaret();
    if (shift)
        code |= KtDbText::kMoveExtend;
    if (key == kVkPageUp || key == kVkPageDown) {
        // Line by line until the caret stops: the first or the last line.
        std::uint32_t before = end;
        for (;;) {
            m_copy->MoveCursor(code);
            std::uint32_t a = 0, now = 0;
            m_copy->GetSelection(a, now);
            if (now == before)
                break;
            before = now;
        }
    } else {
        m_copy->MoveCursor(code);
    }
    ShowCaret(had || shift);
    // Characters typed after a caret move begin a new undo step.
    OpenTyping();
    return 1;
}

int KtCmd_EditTextInplace::Character(KtEvent* event)
{
    if (!event)
        return 0;
    if (m_edge >= 0)
        return KtCmd::Character(event);
    if (!Alive())
        return 1;
    const bool ctrl = KtGetCmdHost().IsCtrlDown();
    // Masking with 0x1F turns both 'B' (66) and 'b' (98) into 2, the code of Ctrl+B, so that the
    // cases below see one form.
    unsigned ch = event->GetKey();
    // The window layer may hand a Ctrl+letter over as the letter.
    if (ctrl && ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
        ch &= 0x1F;
    switch (ch) {
    // Without Ctrl the control code is swallowed and never inserted.
    case kChCtrlA:
        if (ctrl)
            SubclassAppCommand(kCmdTextSelectAll, 5, 0);
        return 1;
    case kChCtrlB:
        if (ctrl)
            SubclassAppCommand(kCmdTextBold, 5, 0);
        return 1;
    case kChCtrlE:
        if (ctrl)
            SubclassAppCommand(kCmdTextEditDialog, 5, 0);
        return 1;
    case kChCtrlU:
        if (ctrl)
            SubclassAppCommand(kCmdTextUnderline, 5, 0);
        return 1;
    case kChBackspace: {
        std::uint32_t anchor = 0, end = 0;
        m_copy->GetSelection(anchor, end);
        // With nothing selected the character to the left is selected first, and the deletion then
        // works the same way in both cases.
        if (anchor == end)
            m_copy->MoveCursor(KtDbText::kMoveExtend | KtDbText::kMoveLeft);
        HideCaret();
        m_temp->UndoOpen(kCmdCommand150);
        m_copy->DeleteSelection();
        ShowCaret(1);
        OpenTyping();
        return 1;
    }
    case kChTab:
        if (ctrl) {
            SubclassAppCommand(kCmdTextItalic, 5, 0);
            return 1;
        }
        break;
    case kChLineFeed:
    case kChReturn:
        // Ctrl+J and Ctrl+M share the codes 10 and 13 with these keys, so they end the editing
        // like Ctrl+Enter.
        if (ctrl) {
            End(0, kEndDecide);
            return 1;
        }
        ch = kChReturn;
        break;
    case kChEscape: End(0, kEndCancel); return 1;
    default: break;
    }
    // A character that yields no text is taken but changes nothing.
    const std::string text = KtTextTypedCharacter(static_cast<char32_t>(ch));
    if (text.empty())
        return 1;
    HideCaret();
    if (m_temp->UndoIsValid() == 0 || m_temp->RedoIsValid())
        KtGetCmdHost().BarsUpdateState();
    // No undo step is opened here, so the character joins the typing step that is already open.
    m_copy->InsertText(text.c_str());
    ShowCaret(1);
    return 1;
}

// ---- Commands ---------------------------------------------------------------------------------------

void KtCmd_EditTextInplace::Toggle(int command, std::uint32_t bit)
{
    KtTextFragment format;
    m_copy->GetSelectionFormat(format, bit);
    KtTextFragment change;
    // The change carries the single bit, and the mask in SetSelectionFormat leaves the other flags
    // alone. If bold is on, the change holds 0 under the bold mask and switches it off.
    change.SetFlags((format.Flags() & bit) ? 0 : bit);
    HideCaret();
    m_temp->UndoOpen(command);
    m_copy->SetSelectionFormat(change, bit);
    OpenTyping();
    ShowCaret(1);
}

void KtCmd_EditTextInplace::DeleteForward(int command)
{
    HideCaret();
    m_temp->UndoOpen(command);
    std::uint32_t anchor = 0, end = 0;
    m_copy->GetSelection(anchor, end);
    // With no selection the character to the right is selected and then deleted.
    if (anchor == end)
        m_copy->MoveCursor(KtDbText::kMoveExtend | KtDbText::kMoveRight);
    m_copy->DeleteSelection();
    OpenTyping();
    ShowCaret(1);
}

long KtCmd_EditTextInplace::SubclassAppCommand(int id, int, long)
{
    // Commands outside this list get 0 and are left to the application, before Alive can end the
    // editor. For those in the list the answer is 1, even when there was nothing to do.
    switch (id) {
    case kCmdEditCut:
    case kCmdEditCopy:
    case kCmdCommand146:
    case kCmdCommand150:
    case kCmdTextDelete:
    case kCmdRedo:
    case kCmdUndo:
    case kCmdViewSelection:
    case kCmdTextBold:
    case kCmdTextItalic:
    case kCmdTextUnderline:
    case kCmdTextStrikeout:
    case kCmdTextEditDialog:
    case kCmdTextSelectAll:
    case kCmdTextContextExtra: break;
    default: return 0;
    }
    if (!Alive())
        return 1;
    KtCmdHost& host = KtGetCmdHost();
    switch (id) {
    case kCmdEditCut:
    case kCmdEditCopy: {
        std::string text;
        m_copy->GetSelectionText(text);
        // If the clipboard does not take the text, a cut deletes nothing and the characters stay.
        if (text.empty() || !PfGetUi().SetClipboardText(text))
            break;
        if (id == kCmdEditCut) {
            HideCaret();
            m_temp->UndoOpen(kCmdEditCut);
            m_copy->DeleteSelection();
            OpenTyping();
            ShowCaret(1);
        }
        break;
    }
    case kCmdCommand146: {
        std::string bytes, text;
        if (!PfGetUi().GetClipboardText(bytes) || !KtTextFromClipboard(bytes, text) || text.empty())
            break;
        HideCaret();
        m_temp->UndoOpen(kCmdCommand146);
        m_copy->InsertText(text.c_str());
        OpenTyping();
        ShowCaret(1);
        break;
    }
    case kCmdCommand150:
    case kCmdTextDelete: DeleteForward(id); break;
    case kCmdRedo:
    case kCmdUndo: {
        // Read before the undo, because the pointer to the copy is no longer valid after it.
        const std::uint32_t uid = m_copy->GetUID();
        if (!(id == kCmdUndo ? m_temp->UndoIsValid() : m_temp->RedoIsValid()))
            break;
        HideCaret();
        // The figure draws m_copy, so it must be off the view before the object is replaced.
        Unrubberband(m_view, 0);
        if (id == kCmdUndo)
            m_temp->Undo(true);
        else
            m_temp->Redo(true);
        // The journal brings the text back as a new object.
        KtDbDrawing* entities = m_temp->EntityHost();
        m_copy = entities ? dynamic_cast<KtDbText*>(entities->FindEntityByUID(uid)) : nullptr;
        // If the step has left no copy to edit, the session ends without touching the edited
        // text's contents.
        if (!m_copy) {
            Finish(kEndCancel);
            return 1;
        }
        if (!m_copy->IsInplaceEditing())
            m_copy->BeginInplaceEdit();
        OpenTyping();
        ShowCaret(1);
        host.BarsUpdateState();
        InvalidateAll();
        break;
    }
    case kCmdViewSelection: {
        KtGeExtent extent;
        if (!m_view || !m_copy->GetExtent(extent) || extent.IsEmpty())
            break;
        // The percentage is spread over both sides: at 20 an extent 10 wide grows by 1 on each
        // side to 12. Negative settings count as 0.
        const double grow = std::max(0.0, double(KtIni::GetIndex(kEnlargePercentage))) / 100.0;
        double x0 = extent.Min().x, y0 = extent.Min().y, x1 = extent.Max().x, y1 = extent.Max().y;
        const double w = std::max(x1 - x0, kZoomTolerance), h = std::max(y1 - y0, kZoomTolerance);
        x0 -= w * grow / 2;
        x1 += w * grow / 2;
        y0 -= h * grow / 2;
        y1 += h * grow / 2;
        const KtGeBox2d window(KtGePoint2d(x0, y0), KtGePoint2d(x1, y1));
        m_view->Set2d(&window, kSet2dCommand, true);
        break;
    }
    case kCmdTextBold: Toggle(id, KtTextFragment::kBold); break;
    case kCmdTextItalic: Toggle(id, KtTextFragment::kItalic); break;
    case kCmdTextUnderline: Toggle(id, KtTextFragment::kUnderline); break;
    case kCmdTextStrikeout: Toggle(id, KtTextFragment::kStrikeOut); break;
    case kCmdTextEditDialog:
        if (!KtTextEditorInstalled()) {
            // No editor window in this program: EditInplace stays as it is.
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, static_cast<int>(kIdsCantExecuteTheCommandBecause), "Text Editor",
                "it is not built yet");
            break;
        }
        // Editing goes on in the dialog from here, and in later runs too.
        KtIni::SetBool(kEditInplace, false, true);
        HideCaret();
        // Timer and in-place state are switched off for the time of the dialog. EditInDialog puts
        // the edited text back into that state, and Start runs the timer again.
        KtGetCmdHost().KillViewTimer(m_view, kTextCaretTimer);
        if (KtDbText* edited = EditedText())
            edited->EndInplaceEdit();
        // A true answer means the setting is on again, so Start does not open the dialog a second
        // time. After a false one the command has ended.
        if (EditInDialog())
            Start();
        break;
    case kCmdTextSelectAll:
        HideCaret();
        // The anchor goes to the start and the caret to the end of the text.
        m_copy->MoveCursor(KtDbText::kMoveTextStart);
        m_copy->MoveCursor(KtDbText::kMoveExtend | KtDbText::kMoveTextEnd);
        OpenTyping();
        ShowCaret(1);
        break;
    default: break;
    }
    return 1;
}
