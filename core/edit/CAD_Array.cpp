/*
 * Copies the selected entities once for each pair of offsets, x by y for the rectangular command
 * and radius by angle for the circular one. The Init functions fill a dialog, and the Ok functions
 * turn its two rows into offset lists and store them in the one settings object behind
 * CAD_ArraySettings. After OK, CAD_ArrayCommand starts the copying from those settings, for a
 * circular array perhaps after a command that asks for points. Both arrays meet in Build, which
 * opens the undo step, walks the offset pairs and hands each transform to CAD_ArrayCopySelection.
 * KtInstallArrayCommands has to supply the dialog procedures first, since a command without one
 * ends before any dialog opens.
 */
#include "core/edit/CAD_Array.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCmd_Simple.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtCmd_CircleArray.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtSet.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/KtAppContext.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtDlgRunner.h"
#include "core/util/KtGrammar.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The copies are added as KtDbEntities::Transform does for the arrays: a
// copy, only its highlight state set, drawn at the end with the others.
constexpr unsigned kArrayCopyFlags = KtDbEntities::kTransformCopy | KtDbEntities::kTransformHighlight
    | KtDbEntities::kTransformRender;
// The refusals of a count field: an error box echoed to the macro output.
constexpr unsigned kArrayCountBox = 0x9820;
// A status that counts as an error when a group cannot be started.
constexpr uint32_t kStatusErrorMask = 32;
// The point commands end after their points, whatever OnInputDone answers:
// snapped, locked, once.
constexpr uint32_t kArrayPointRequest = kGetSnap | kGetLock | kGetOnce;
// One tolerance for lengths and for angles in radians: IsZero tests both kinds of offset with it,
// and KtArrayAngularDefaults takes an angle no larger than this as unset.
constexpr double kZero = 1e-6;
constexpr double kTwoPi = 6.283185307179586476925286766559;
// The largest count that CAD_ArrayRegularOffsets still accepts, as it refuses kArrayMaxCount
// itself. A default above this would open the dialog on a value that OK turns down.
constexpr int kMaxAngularOpening = kArrayMaxCount - 1;

// Rows 1-4 of drawing table 67.
const char* const kBaseRows[] = {"Lower Left Corner", "Center", "Select After OK", "Entity Basepoint"};

// Empty until KtInstallArrayCommands fills it and again after KtRemoveArrayCommands;
// CAD_ArrayCommand tests the entry it needs before running the dialog.
KtArrayDialogProcs g_procs;

bool IsZero(double v) { return std::fabs(v) < kZero; }

// Null for a null drawing, for a drawing without sets and for an empty user slot, so callers test
// one pointer and need no drawing check of their own.
KtSet* SelectionOf(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    return sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
}

int SelectedCount(KtDwg* drawing)
{
    KtSet* selection = SelectionOf(drawing);
    return selection ? selection->GetEntityCount() : 0;
}

// The box of the selection's grips, or of the selected entities' extents
// while the grips have none.
bool SelectionBox(KtDwg* drawing, KtGeBox2d& box)
{
    // Grips not yet measured answer an empty box at the origin.
    if (KtGrips* grips = drawing ? KtDwgGrips(drawing) : nullptr)
        if (grips->GetExtent(box) && (box.Max().x > box.Min().x || box.Max().y > box.Min().y))
            return true;
    // Reached when the grips are missing or their box has neither width nor height. A box that is
    // flat in one direction, such as that of a horizontal line, has already been accepted above.
    KtSet* selection = SelectionOf(drawing);
    KtGeExtent extent;
    if (!selection || !selection->GetExtent(extent) || extent.IsEmpty())
        return false;
    box = KtGeBox2d(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
    return true;
}

// Prints a count held as a double without fraction or exponent, so a product too large for an int
// still reads as a plain number in the message: 2500000000.0 gives "2500000000".
std::string Decimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void FocusItem(PfWindow* dialog, int item)
{
    PfUi& ui = PfGetUi();
    if (PfWindow* w = ui.GetDlgItem(dialog, item)) {
        ui.SetFocus(w);
        ui.SelectAllText(w);
    }
}

bool Checked(PfWindow* dialog, int item)
{
    PfUi& ui = PfGetUi();
    PfWindow* w = ui.GetDlgItem(dialog, item);
    return w && ui.GetCheck(w);
}

void Check(PfWindow* dialog, int item, bool on)
{
    PfUi& ui = PfGetUi();
    if (PfWindow* w = ui.GetDlgItem(dialog, item))
        ui.SetCheck(w, on);
}

std::string TextOf(PfWindow* dialog, int item)
{
    PfUi& ui = PfGetUi();
    PfWindow* w = ui.GetDlgItem(dialog, item);
    return w ? ui.GetWindowText(w) : std::string();
}

void SetCount(PfWindow* dialog, int item, int count)
{
    CAD_DlgSetText(dialog, item, std::to_string(count).c_str(), 0, 0);
}

// Writes the list 0 to last by step into the field; when the range can't be formatted, the field
// keeps the text it had.
void SetRange(PfWindow* dialog, int item, uint32_t kind, double last, double step)
{
    char text[256] = {};
    // Bare numbers in display units: the list grammar reads no unit marks.
    if (CAD_FmtRange(kind, kFmtNoLabel, 0.0, last, step, text, sizeof text))
        CAD_DlgSetText(dialog, item, text, 0, 0);
}

// One row of a dialog: Regular by count and spacing, or Irregular as a list.
struct Row {
    // Dialog item ids, not values: the two radio buttons, the two fields used by Regular and the
    // one used by Irregular. The same helpers can thus serve both rows of both dialogs.
    int regular, irregular, count, spacing, list;
};
constexpr Row kFirstRow{kArrayFirstRegular, kArrayFirstIrregular, kArrayFirstCount, kArrayFirstSpacing,
    kArrayFirstList};
constexpr Row kSecondRow{kArraySecondRegular, kArraySecondIrregular, kArraySecondCount, kArraySecondSpacing,
    kArraySecondList};

// A row opens on Regular with count, spacing and the list 0 to last by step.
void OpenRow(PfWindow* dialog, const Row& row, uint32_t kind, int count, double spacing, double last)
{
    Check(dialog, row.regular, true);
    Check(dialog, row.irregular, false);
    SetCount(dialog, row.count, count);
    CAD_DlgFmtNumber(dialog, row.spacing, kind, 0, spacing);
    SetRange(dialog, row.list, kind, last, spacing);
}

// The fields of the choice not taken are disabled, which matches ReadRow: it reads either count
// and spacing or the list, never both.
void EnableRow(PfWindow* dialog, const Row& row)
{
    const bool regular = Checked(dialog, row.regular);
    CAD_DlgEnableItem(dialog, row.count, regular);
    CAD_DlgEnableItem(dialog, row.spacing, regular);
    CAD_DlgEnableItem(dialog, row.list, !regular);
}

// The row's values: false after telling the user, the offending field focused.
bool ReadRow(PfWindow* dialog, const Row& row, uint32_t kind, int minimum, std::vector<double>& out)
{
    // The buffer size is also passed as the capacity to both parsers below, so the two must stay
    // the same constant.
    double values[kArrayMaxOffsets];
    int count = 0;
    if (Checked(dialog, row.regular)) {
        if (!CAD_ArrayRegularOffsets(dialog, kind, row.count, row.spacing, minimum, values, &count, kArrayMaxOffsets))
            return false;
    } else {
        const std::string text = TextOf(dialog, row.list);
        if (!CAD_ParNumberList(kind, nullptr, kGramReportErrors, text.c_str(), values, &count, kArrayMaxOffsets)) {
            FocusItem(dialog, row.list);
            return false;
        }
        // A list that gives no value (a step of 0, an empty field) would
        // make no copies at all.
        if (count == 0) {
            CAD_MsgBox(dialog, 0, kArrayCountBox, int(kIdsCountMustBeGreaterOrEqualTo), 1);
            FocusItem(dialog, row.list);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!std::isfinite(values[i])) {
                CAD_MsgBox(dialog, 0, kArrayCountBox, int(kIdsNotANumberText), text.c_str());
                FocusItem(dialog, row.list);
                return false;
            }
        }
    }
    // Reached only when every value has passed, so a refused row leaves the caller's vector as it
    // was.
    out.assign(values, values + count);
    return true;
}

void ShowExtent(PfWindow* dialog, KtDwg* drawing)
{
    KtGeBox2d box;
    if (!SelectionBox(drawing, box))
        return;
    const KtGeExtent extent(KtGePoint3d(box.Min().x, box.Min().y, 0), KtGePoint3d(box.Max().x, box.Max().y, 0));
    CAD_DlgSetExtentText(dialog, kArrayExtentMin, kTypeLength, 0, &extent);
}

// The common part of both arrays: the copies of each pair of offsets that
// transformOf turns into a transform, in one undo step.
template <class TransformOf>
int Build(KtDwg* drawing, int commandId, const KtArraySettings& s, TransformOf transformOf)
{
    // These refusals come before UndoOpen, so an array that is turned down leaves no undo step
    // behind. The copy count is tested here as well as in the Ok functions because the selection
    // is counted afresh when the copying starts, which for picked points is some time after the
    // dialog closed.
    if (!drawing || !drawing->Entities())
        return 0;
    if (!KtArrayCheckCopyCount(s, SelectedCount(drawing)))
        return 0;
    drawing->UndoOpen(commandId);
    KtDwgAddDrawing add(*drawing);
    KtDbGroup* group = nullptr;
    if (s.createGroup) {
        const KtStatus status = CAD_EntBeginGroup(&add, &group);
        if (CAD_MsgIsErr(kStatusErrorMask, status) || !group)
            return 0;
        group->SetProperty(add.CurrentProperty());
    }
    // The grips are cleared before the copying and updated once after the loops, not for each
    // copy.
    KtGrips* grips = KtDwgGrips(drawing);
    if (grips)
        grips->Clear();
    PfWaitCursor wait;
    // The collecting set grows as the copies come: its size is never taken
    // from the counts.
    std::unique_ptr<KtSet> collect;
    // Stays null for a grouped array, whose copies are drawn through the group at the end;
    // CAD_ArrayCopySelection accepts a null set.
    if (!s.createGroup)
        collect = std::make_unique<KtSet>(drawing->EntityHost());
    bool cancelled = false;
    for (double x : s.first) {
        for (double y : s.second) {
            // The pair (0, 0) would lay a copy exactly on the original, so an ungrouped array
            // skips it. With first {0, 10} and second {0, 5} that makes three copies of the
            // selection beside the original; a grouped array makes all four, so the group holds
            // the full grid.
            if (!s.createGroup && IsZero(x) && IsZero(y))
                continue;
            // An escape ends both loops but not the function: the copies made so far stay, are
            // drawn, and the group is still closed. The result is then 1, as for a full run.
            CAD_ArrayCopySelection(drawing, transformOf(x, y), collect.get(), &cancelled);
            if (cancelled)
                break;
        }
        if (cancelled)
            break;
    }
    if (collect)
        collect->Render(0, drawing->EntityHost(), nullptr);
    if (grips)
        grips->Update(0, 0);
    if (group) {
        CAD_EntEndGroup(&add);
        drawing->Entities()->Render(group);
    }
    return 1;
}

// Serves both commands; the id tells CAD_ArrayCommand which dialog and which array to use. Without
// an active drawing it only beeps.
long PerformArray(int id, int /*code*/, long /*value*/)
{
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* drawing = host.DrawingOf(host.ActiveView());
    if (!drawing) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return 0;
    }
    return CAD_ArrayCommand(nullptr, drawing, id);
}

} // namespace

// One object for the whole process, not one per drawing. Options such as the group flag and the
// base choice therefore carry over to the next dialog, and changes made through the reference take
// effect at once.
KtArraySettings& CAD_ArraySettings()
{
    static KtArraySettings settings;
    return settings;
}

void KtInstallArrayCommands(const KtArrayDialogProcs& procs)
{
    g_procs = procs;
    KtRegisterCommandPerformer(kCmdCommand168, &PerformArray);
    KtRegisterCommandPerformer(kCmdCommand169, &PerformArray);
}

void KtRemoveArrayCommands()
{
    // A performer is taken out only while it is still PerformArray, so a handler registered later
    // for the same id survives the removal.
    for (int id : {int(kCmdCommand168), int(kCmdCommand169)})
        if (KtFindCommandPerformer(id) == &PerformArray)
            KtRegisterCommandPerformer(id, nullptr);
    g_procs = {};
}

// Multiplies as doubles because the three factors together can exceed an int. The pair (0, 0) is
// counted too: 3 by 4 offsets with 2 entities give 24, though an ungrouped array that skips that
// pair makes 22.
double KtArrayCopyCount(const KtArraySettings& settings, int count)
{
    return double(settings.first.size()) * double(settings.second.size()) * double(count < 0 ? 0 : count);
}

// Tells the user itself when it refuses, so callers just stop or move the focus. Exactly
// kArrayMaxCopies is still accepted.
bool KtArrayCheckCopyCount(const KtArraySettings& settings, int count)
{
    const double copies = KtArrayCopyCount(settings, count);
    if (copies <= kArrayMaxCopies)
        return true;
    const std::string format = Kt_LoadString(Kt2_Module(), kKt2IdsArrayTooManyCopies);
    CAD_MsgBox(nullptr, 0, kArrayCountBox, kMsgIdFormat, format.c_str(), Decimal(double(settings.first.size())).c_str(),
        Decimal(double(settings.second.size())).c_str(), Decimal(double(count)).c_str(), Decimal(copies).c_str(),
        Decimal(kArrayMaxCopies).c_str());
    return false;
}

// Proposes as many turns as fit in a circle without landing on the original again. For an angle of
// pi/2 the quotient is 4, so count is 3 and the copies stand at 90, 180 and 270 degrees.
void KtArrayAngularDefaults(double plusMinusAngle, int& count, double& spacing)
{
    // The negated comparison also sends zero and negative angles here; the fallback is one copy a
    // quarter turn away.
    if (!std::isfinite(plusMinusAngle) || !(plusMinusAngle > kZero)) {
        count = 1;
        spacing = kTwoPi / 4.0;
        return;
    }
    const double turns = std::trunc(kTwoPi / plusMinusAngle) - 1.0;
    // The limits are applied while the value is still a double, since a very small angle gives a
    // quotient far above the permitted count. An angle of more than half a circle gives 0 or less
    // and is raised to 1.
    count = turns < 1.0 ? 1 : turns > kMaxAngularOpening ? kMaxAngularOpening : int(turns);
    spacing = plusMinusAngle;
}

// The count is the number of copies beyond the original, so one more offset than the count is
// written, starting with 0. Count 3 and spacing 10 give 0, 10, 20, 30 and *count = 4. On any
// refusal the function returns 0 with *count at 0.
int CAD_ArrayRegularOffsets(PfWindow* dialog, std::uint32_t kind, int countItem, int spacingItem, int minimum,
    double* values, int* count, int capacity)
{
    if (count)
        *count = 0;
    double n = 0.0;
    double s = 0.0;
    if (!CAD_DlgParNumber(dialog, countItem, kTypeNumber, &n) || !CAD_DlgParNumber(dialog, spacingItem, kind, &s))
        return 0;
    // Written as a negated comparison so that a NaN count is refused too. The upper limit has to
    // be tested before the conversion to int below, which is undefined for values out of range.
    if (!(n < double(kArrayMaxCount)) || !std::isfinite(s)) {
        CAD_MsgBox(dialog, 0, kArrayCountBox, int(kIdsMaximumNumberOfItemsInListExceeded), unsigned(kArrayMaxCount));
        FocusItem(dialog, countItem);
        return 0;
    }
    // Fractions are cut towards zero before the minimum is tested: 2.9 counts as 2, and -0.5
    // becomes 0 and passes when the minimum is 0.
    const double whole = std::trunc(n);
    if (whole < double(minimum) || whole < 0.0) {
        CAD_MsgBox(dialog, 0, kArrayCountBox, int(kIdsCountMustBeGreaterOrEqualTo), minimum);
        FocusItem(dialog, countItem);
        return 0;
    }
    const int copies = int(whole);
    // The extra place is for the offset 0 that comes before the copies.
    if (!values || copies + 1 > capacity) {
        CAD_MsgBox(dialog, 0, kArrayCountBox, int(kIdsMaximumNumberOfItemsInListExceeded), unsigned(kArrayMaxCount));
        FocusItem(dialog, countItem);
        return 0;
    }
    for (int i = 0; i <= copies; ++i)
        values[i] = double(i) * s;
    if (count)
        *count = copies + 1;
    return 1;
}

// Makes one copy of the whole selection under a single transform. The result is 1 on every path,
// also with nothing selected, so *cancelled is the one sign that the user broke off; it is set but
// never reset here, and the caller must start it at false.
int CAD_ArrayCopySelection(KtDwg* drawing, const KtGeMatrix3d& transform, KtSet* collect, bool* cancelled)
{
    KtSet* selection = SelectionOf(drawing);
    if (!selection || !drawing->Entities())
        return 1;
    KtDbEntities& entities = *drawing->Entities();
    for (KtDbEntity* e : selection->Entities()) {
        // Asked before each entity, so a long selection can be stopped partway and the last copy
        // of it may be incomplete.
        if (CAD_CheckEscapeAbort()) {
            if (cancelled)
                *cancelled = true;
            break;
        }
        KtDbEntity* copy = entities.Transform(e, transform, kArrayCopyFlags);
        // A failed copy ends this pass over the selection but does not count as a cancel, so Build
        // goes on with the next pair of offsets.
        if (!copy)
            break;
        if (collect)
            collect->Add(copy);
    }
    return 1;
}

// The first list holds the x offsets and the second the y offsets, each measured from the original
// and not from the previous copy.
int CAD_ArrayRectangular(KtDwg* drawing)
{
    return Build(drawing, kCmdCommand168, CAD_ArraySettings(), [](double x, double y) {
        return KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(x, y, 0)));
    });
}

int CAD_ArrayCircular(KtDwg* drawing)
{
    const KtArraySettings& s = CAD_ArraySettings();
    // A local copy, so aligning below does not alter the centre kept in the settings.
    KtGePoint3d centre = s.centre;
    const KtGePoint3d base = s.basePoint;
    // With the centre at the height of the base point, the line between them is horizontal and the
    // radial offsets start out along x.
    if (s.alignHorizontally)
        centre.y = base.y;
    const double a0 = KtGeAngle::Angle(base.y - centre.y, base.x - centre.x);
    const AcGeVector3d z(0, 0, 1);
    const bool upright = s.keepUpright;
    // The last factor multiplied on acts first. A point is moved so that the centre is the origin,
    // turned by -a0 so that the base point lies on the +x axis, pushed out by r, turned by a0 + a
    // and moved back. With centre (0, 0), base (10, 0), r = 5 and a = 90 degrees, the base point
    // goes from (10, 0) to (15, 0) and then to (0, 15).
    const int result = Build(drawing, kCmdCommand169, s, [&](double r, double a) {
        AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(centre.x, centre.y, centre.z));
        m.postMultBy(AcGeMatrix3d::rotation(a0 + a, z));
        m.postMultBy(AcGeMatrix3d::translation(AcGeVector3d(r, 0, 0)));
        m.postMultBy(AcGeMatrix3d::rotation(-a0, z));
        m.postMultBy(AcGeMatrix3d::translation(AcGeVector3d(-centre.x, -centre.y, -centre.z)));
        // Being multiplied on last, this turn by -a about the base point acts before the rest. It
        // cancels the a of the main rotation, so the copy keeps its original direction, while the
        // base point itself does not move and still lands in the same place.
        if (upright) {
            m.postMultBy(AcGeMatrix3d::translation(AcGeVector3d(base.x, base.y, base.z)));
            m.postMultBy(AcGeMatrix3d::rotation(-a, z));
            m.postMultBy(AcGeMatrix3d::translation(AcGeVector3d(-base.x, -base.y, -base.z)));
        }
        return KtGeMatrix3d(m);
    });
    if (result)
        PfGetUi().ClearStatusText();
    return result;
}

// Settles the base point from the base choice and then builds. With "Select After OK" it only
// starts a one-point command and returns before any copy exists.
int CAD_ArrayCircularFromBase(KtView* view)
{
    KtDwg* drawing = KtGetCmdHost().DrawingOf(view);
    KtArraySettings& s = CAD_ArraySettings();
    if (s.baseChoice == kArrayBaseSelectAfterOk) {
        CAD_UserGetXYZ(kCmdCommand169, view, new KtCmd_CircleArrayBaseGetXYZ, kIdsEnterBasepoint, nullptr, 1,
            kArrayPointRequest);
        return 1;
    }
    // An entity base point needs no work here, as KtArrayCircInit has already stored it. When the
    // selection has no box, the base point from before is used.
    if (s.baseChoice == kArrayBaseLowerLeft || s.baseChoice == kArrayBaseCentre) {
        KtGeBox2d box;
        if (SelectionBox(drawing, box)) {
            if (s.baseChoice == kArrayBaseLowerLeft)
                s.basePoint = KtGePoint3d(box.Min().x, box.Min().y, 0);
            else
                s.basePoint = KtGePoint3d((box.Min().x + box.Max().x) / 2, (box.Min().y + box.Max().y) / 2, 0);
        }
    }
    CAD_ArrayCircular(drawing);
    return 1;
}

// Returns 1 once the dialog was accepted, whatever the array itself answers, and 0 for a wrong id,
// a null drawing, no installed procedure or a dialog closed without OK.
int CAD_ArrayCommand(PfWindow* mainWindow, KtDwg* drawing, int commandId)
{
    if (!drawing || (commandId != kCmdCommand168 && commandId != kCmdCommand169))
        return 0;
    const bool rectangular = commandId == kCmdCommand168;
    KtDialog request;
    request.idTemplate = rectangular ? kDlgRectangularArray : kDlgCircularArray;
    request.dlgProc = rectangular ? g_procs.rectangular : g_procs.circular;
    request.hwndOwner = mainWindow;
    request.dwg = drawing;
    request.commandId = commandId;
    request.userData = reinterpret_cast<intptr_t>(drawing);
    // The dialog must end with OK before the settings are read below, because the Ok functions
    // store the new offsets there.
    if (!request.dlgProc || KtDlgRun(request) != kDlgIdOk)
        return 0;
    if (rectangular) {
        CAD_ArrayRectangular(drawing);
        return 1;
    }
    const KtArraySettings& s = CAD_ArraySettings();
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    // A typed centre leaves at most the base point open. Otherwise the centre is picked: together
    // with the base point in a two-point command when that too is chosen after OK, or else alone
    // in a one-point command.
    if (s.centreMode == kArrayCentreTyped) {
        CAD_ArrayCircularFromBase(view);
    } else if (s.baseChoice == kArrayBaseSelectAfterOk) {
        CAD_UserGetXYZ(kCmdCommand169, view, new KtCmd_CircleArrayOriginBaseGetXYZ, kIdsEnterBasepoint, nullptr, 2,
            kArrayPointRequest);
    } else {
        CAD_UserGetXYZ(kCmdCommand169, view, new KtCmd_CircleArrayOriginGetXYZ, kIdsEnterOriginPoint, nullptr, 1,
            kArrayPointRequest);
    }
    return 1;
}

// ---- The dialogs' logic ----------------------------------------------------------

void KtArrayRectInit(PfWindow* dialog, KtDwg* drawing)
{
    // The selection's own size becomes the proposed spacing, so one copy would stand edge to edge
    // with the original: a box 30 wide opens with count 1, spacing 30 and the list 0 to 30.
    // Without a box the spacing is 0. The offsets of the previous run are not brought back.
    KtGeBox2d box;
    double w = 0.0, h = 0.0;
    if (SelectionBox(drawing, box)) {
        w = box.Max().x - box.Min().x;
        h = box.Max().y - box.Min().y;
    }
    OpenRow(dialog, kFirstRow, kTypeLength, 1, w, w);
    OpenRow(dialog, kSecondRow, kTypeLength, 1, h, h);
    Check(dialog, kArrayCreateGroup, CAD_ArraySettings().createGroup);
    ShowExtent(dialog, drawing);
    KtArrayEnableRows(dialog, false);
}

void KtArrayCircInit(PfWindow* dialog, KtDwg* drawing)
{
    KtArraySettings& s = CAD_ArraySettings();
    bool entityBase = false;
    KtSet* selection = SelectionOf(drawing);
    // Just a single selected entity can offer its own base point. A non-null selection also
    // implies a non-null drawing, which makes the call on it valid.
    if (selection && selection->GetEntityCount() == 1 && drawing->Entities()) {
        KtGePoint3d about;
        if (drawing->Entities()->GetAbout(selection->Entities().front(), &about)) {
            s.basePoint = about;
            s.baseChoice = kArrayBaseEntity;
            entityBase = true;
        }
    }
    // The settings outlive the dialog, so a choice of the entity's base point may remain from an
    // earlier selection; its row isn't listed this time, and the choice falls back to the centre.
    if (!entityBase && s.baseChoice == kArrayBaseEntity)
        s.baseChoice = kArrayBaseCentre;
    // The choice less one is used as the list index below, so it must lie within the known rows.
    if (s.baseChoice < kArrayBaseLowerLeft || s.baseChoice > kArrayBaseEntity)
        s.baseChoice = kArrayBaseCentre;

    KtGeBox2d box;
    const double w = SelectionBox(drawing, box) ? box.Max().x - box.Min().x : 0.0;
    // Count 0 gives the single radial offset 0, so by default the copies go round at the base
    // point's own distance from the centre.
    OpenRow(dialog, kFirstRow, kTypeLength, 0, w, w);
    int count = 1;
    double spacing = 0.0;
    KtArrayAngularDefaults(drawing ? double(drawing->PlusMinusAngle()) : 0.0, count, spacing);
    // The list stops one step short of the full circle, where a copy would fall on the original
    // again: a spacing of 90 degrees lists 0 to 270.
    OpenRow(dialog, kSecondRow, kTypeAngle, count, spacing, kTwoPi - spacing);

    // The dialog always opens on the picked centre, even if the last one was typed, which is why
    // both coordinate fields are written disabled.
    Check(dialog, kArrayCentreTyped, false);
    Check(dialog, kArrayCentrePicked, true);
    CAD_DlgFmtNumber(dialog, kArrayCentreX, kTypeLength, kDlgDisable, s.centre.x);
    CAD_DlgFmtNumber(dialog, kArrayCentreY, kTypeLength, kDlgDisable, s.centre.y);
    Check(dialog, kArrayAlign, s.alignHorizontally);
    Check(dialog, kArrayKeepUpright, s.keepUpright);
    Check(dialog, kArrayCreateGroup, s.createGroup);

    PfUi& ui = PfGetUi();
    if (PfWindow* combo = ui.GetDlgItem(dialog, kArrayBaseChoice)) {
        ui.ClearList(combo);
        // The entity row comes last, so leaving it out does not shift the others and row less one
        // stays the right index.
        for (int row = kArrayBaseLowerLeft; row <= (entityBase ? kArrayBaseEntity : kArrayBaseSelectAfterOk); ++row)
            ui.AddListEntry(combo, kBaseRows[row - 1]);
        ui.SetListIndex(combo, s.baseChoice - 1);
    }
    ShowExtent(dialog, drawing);
    KtArrayEnableRows(dialog, true);
}

// Brings the enabled state in line with the radio buttons, so it has to run again after one of
// them changes. The centre fields are touched for the circular dialog alone.
void KtArrayEnableRows(PfWindow* dialog, bool circular)
{
    EnableRow(dialog, kFirstRow);
    EnableRow(dialog, kSecondRow);
    if (circular) {
        const bool typed = Checked(dialog, kArrayCentreTyped);
        CAD_DlgEnableItem(dialog, kArrayCentreX, typed);
        CAD_DlgEnableItem(dialog, kArrayCentreY, typed);
    }
}

// Everything is read into a copy of the settings and stored at the very end. A false result means
// the dialog should stay open, and the settings are then still those of the last accepted run.
bool KtArrayRectOk(PfWindow* dialog, KtDwg* drawing)
{
    KtArraySettings next = CAD_ArraySettings();
    next.createGroup = Checked(dialog, kArrayCreateGroup);
    if (!ReadRow(dialog, kFirstRow, kTypeLength, 0, next.first)
        || !ReadRow(dialog, kSecondRow, kTypeLength, 0, next.second))
        return false;
    // Tested while the dialog is still up, so the user can lower a count instead of losing the
    // entries.
    if (!KtArrayCheckCopyCount(next, SelectedCount(drawing))) {
        FocusItem(dialog, kArrayFirstCount);
        return false;
    }
    CAD_ArraySettings() = next;
    return true;
}

bool KtArrayCircOk(PfWindow* dialog, KtDwg* drawing)
{
    KtArraySettings next = CAD_ArraySettings();
    next.createGroup = Checked(dialog, kArrayCreateGroup);
    next.keepUpright = Checked(dialog, kArrayKeepUpright);
    next.alignHorizontally = Checked(dialog, kArrayAlign);
    // The radial row may have count 0, but the angular row needs at least one turn. This minimum
    // applies to Regular; an irregular list merely has to give one value.
    if (!ReadRow(dialog, kFirstRow, kTypeLength, 0, next.first)
        || !ReadRow(dialog, kSecondRow, kTypeAngle, 1, next.second))
        return false;
    // For a picked centre the coordinate fields are not read, and the stored centre stays as it is
    // until a point is given.
    next.centreMode = Checked(dialog, kArrayCentreTyped) ? kArrayCentreTyped : kArrayCentrePicked;
    if (next.centreMode == kArrayCentreTyped) {
        double x = 0.0, y = 0.0;
        if (!CAD_DlgParNumber(dialog, kArrayCentreX, kTypeLength, &x) || !std::isfinite(x)) {
            FocusItem(dialog, kArrayCentreX);
            return false;
        }
        if (!CAD_DlgParNumber(dialog, kArrayCentreY, kTypeLength, &y) || !std::isfinite(y)) {
            FocusItem(dialog, kArrayCentreY);
            return false;
        }
        next.centre = KtGePoint3d(x, y, 0);
    }
    PfUi& ui = PfGetUi();
    if (PfWindow* combo = ui.GetDlgItem(dialog, kArrayBaseChoice)) {
        // List entries count from 0 and the base choices from 1. A row outside the known choices
        // leaves the earlier choice in place.
        const int row = ui.GetListIndex(combo) + 1;
        if (row >= kArrayBaseLowerLeft && row <= kArrayBaseEntity)
            next.baseChoice = row;
    }
    if (!KtArrayCheckCopyCount(next, SelectedCount(drawing))) {
        FocusItem(dialog, kArrayFirstCount);
        return false;
    }
    CAD_ArraySettings() = next;
    return true;
}
