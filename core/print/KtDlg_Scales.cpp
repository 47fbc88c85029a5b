/*
 * Runs the Scales page: the page procedure looks up the state kept for its window and hands it to
 * helpers that fill, read and store the fields. That state lives in a map from InitDialog to
 * Destroy. Choosing a scale writes the two length fields, and editing those moves the list
 * selection, so a flag keeps the page from reacting to its own writes. Custom scales are added and
 * deleted at once, while the scale, origin and annotation choice reach the drawing when an apply
 * notification passes validation. A wish to pick the origin is left in a file-wide flag for a
 * caller to take later.
 */
#include "core/print/KtDlg_Scales.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Dlg.h"
#include "core/document/KtDwg.h"
#include "core/print/CAD_Scale.h"
#include "core/print/CAD_Sheet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblOptions.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/entities/KtDbDrawing.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kQuestionYesNo = 0x8704;
constexpr int kAnswerYes = 6;
constexpr int kOriginRows = 4; // the basepoint choices without "Entity Basepoint"

// What the page keeps while it is open.
struct Page {
    // Borrowed from the active drawing at InitDialog; erasing the Page does not delete it. Later
    // handlers keep using this drawing, even if another one becomes active.
    KtDwg* drawing = nullptr;
    // Filled in the same order as the list window, so a list position is also an index here.
    std::vector<std::string> names; // the list, in the combined order
    // Changing a field's text can bring a Command message back to this page, and the handlers of
    // the lengths and the origin coordinates test this flag.
    bool writing = false;            // the page itself is filling fields
};

std::map<PfWindow*, std::unique_ptr<Page>>& pages()
{
    static std::map<PfWindow*, std::unique_ptr<Page>> open;
    return open;
}

// Kept outside Page because it has to outlive the page: apply sets it, and
// KtDlg_ScalesTakeSelectAfterOk reads and clears it.
bool g_selectAfterOk = false;

// Null before InitDialog has stored the state and after Destroy has erased it; the procedure then
// answers 0 to notifications and commands.
Page* pageOf(PfWindow* page)
{
    auto it = pages().find(page);
    return it == pages().end() ? nullptr : it->second.get();
}

PfWindow* item(PfWindow* page, int id)
{
    return PfGetUi().GetDlgItem(page, id);
}

std::string text(PfWindow* page, int id)
{
    PfWindow* w = item(page, id);
    return w ? PfGetUi().GetWindowText(w) : std::string();
}

bool checked(PfWindow* page, int id)
{
    PfWindow* w = item(page, id);
    return w && PfGetUi().GetCheck(w);
}

void check(PfWindow* page, int id, bool on)
{
    if (PfWindow* w = item(page, id))
        PfGetUi().SetCheck(w, on);
}

int customCount()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->CustomScales() : 0;
}

// The list as the scale table numbers its rows: "Custom Scale", the custom
// scales (1 to N), the standard rows (N + 1 on).
void fill(PfWindow* page, Page& p, int select)
{
    // The names are rebuilt even when the page has no list window, so the positions used by the
    // other helpers stay current.
    p.names.clear();
    KtTables* tables = KtTables::Active();
    auto* scales = dynamic_cast<KtTbl_SCALE*>(tables ? tables->GetTablePtr(kTblIdDrawingScale, p.drawing) : nullptr);
    const int rows = scales ? scales->ScaleRowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        char name[kTblTextBuffer] = {};
        scales->GetRowName(row, name, sizeof name);
        p.names.push_back(name);
    }
    PfWindow* list = item(page, kScalesList);
    if (!list)
        return;
    PfGetUi().ClearList(list);
    for (const std::string& n : p.names)
        PfGetUi().AddListEntry(list, n);
    // A select of -1 skips this step, which lets add choose the entry itself once it has found the
    // new name.
    if (select >= 0 && select < int(p.names.size()))
        PfGetUi().SetListIndex(list, select);
}

int selected(PfWindow* page)
{
    PfWindow* list = item(page, kScalesList);
    return list ? PfGetUi().GetListIndex(list) : -1;
}

// With 3 custom scales, positions 1 to 3 are custom, 0 is the leading entry and 4 is the first
// standard row. No selection (-1) is not custom either.
bool isCustom(int position)
{
    return position >= 1 && position <= customCount();
}

void writeLength(PfWindow* page, Page& p, int id, double value)
{
    // Without the flag, writing the paper length would run lengthsChanged against the old world
    // length and move the list selection halfway through the update.
    p.writing = true;
    CAD_DlgFmtNumber(page, id, kTypeLength, 0, value);
    p.writing = false;
}

void clearField(PfWindow* page, Page& p, int id)
{
    p.writing = true;
    if (PfWindow* w = item(page, id))
        PfGetUi().SetWindowText(w, "");
    p.writing = false;
}

// A list entry chosen: one unit of paper and its world length.
void showEntry(PfWindow* page, Page& p, int position)
{
    // Done before the range check, so that Delete is also disabled when nothing is selected.
    CAD_DlgEnableItem(page, kScalesDelete, isCustom(position) ? 1 : 0);
    if (position < 0 || position >= int(p.names.size()))
        return;
    KtScaleRecord record;
    Scale_FromName(&record, nullptr, p.names[size_t(position)].c_str());
    const double paper = CAD_ScalePaperUnit();
    // The factor is a divisor below, so zero, negative and non-finite values are shown as 1. A
    // factor of 1/48 with a paper unit of 1 gives a world length of 48.
    const double factor = std::isfinite(record.factor) && record.factor > 0 ? record.factor : 1.0;
    writeLength(page, p, kScalesPaper, paper);
    writeLength(page, p, kScalesWorld, paper / factor);
}

// Moves the selection without going through showEntry, so the lengths the user is typing are not
// overwritten.
void selectPosition(PfWindow* page, int position)
{
    if (PfWindow* list = item(page, kScalesList))
        PfGetUi().SetListIndex(list, position);
    CAD_DlgEnableItem(page, kScalesDelete, isCustom(position) ? 1 : 0);
}

// A length field read and checked: a length, not zero, not negative.
bool readLength(PfWindow* page, int id, double& value)
{
    value = 0;
    // The checks stop at the first one that fails, so a field that does not parse is not tested
    // for its sign as well.
    return CAD_DlgParNumber(page, id, kTypeLength, &value) && !CAD_DlgIsZero(page, id, value, nullptr) &&
        !CAD_DlgIsNegative(page, id, value, nullptr);
}

void lengthsChanged(PfWindow* page, Page& p)
{
    if (p.writing)
        return;
    double paper = 0;
    double world = 0;
    // Quietly: a field being typed is not yet a mistake.
    if (!CAD_ParNumber(kTypeLength, 0, 0, text(page, kScalesPaper).c_str(), &paper) ||
        !CAD_ParNumber(kTypeLength, 0, 0, text(page, kScalesWorld).c_str(), &world) || world == 0)
        return;
    // Paper 1 and world 48 look up 1/48. A ratio that no row has yields 0, which selects the
    // leading "Custom Scale" entry.
    selectPosition(page, CAD_FindCustomScale(paper / world));
}

std::string nameTyped(PfWindow* page)
{
    const std::string typed = text(page, kScalesName);
    // The limit counts characters but substr counts bytes, so it is converted first; a plain byte
    // count could cut a multi-byte character in two.
    return typed.substr(0, PfTextCodec::CharsToBytes(typed, kScalesNameChars));
}

void add(PfWindow* page, Page& p)
{
    double paper = 0;
    double world = 0;
    if (!readLength(page, kScalesPaper, paper) || !readLength(page, kScalesWorld, world))
        return;
    const std::string name = nameTyped(page);
    if (name.empty())
        return;
    bool known = false;
    for (const std::string& n : p.names)
        known = known || n == name;
    if (known && CAD_MsgDispatch(kQuestionYesNo, int(kIdsDoYouWantToOverwriteExistingCustom)) != kAnswerYes)
        return;
    // Overwriting a custom scale replaces its key instead of adding a
    // second one of the same name.
    KtRegKeyArray keys(KtCustomScales::kKey, KtCustomScales::kCapacity);
    // The count goes down just when a key was really deleted, so that it stays in step with the
    // stored keys. Overwriting one of 3 scales takes it to 2 here and back to 3 after the add.
    if (known && keys.Find(name.c_str(), kStrCmpEq | kStrCmpCase) != KtRegKeyArray::kNone && keys.Delete(name.c_str()))
        CAD_AdjustCustomScaleCount(-1);
    // No list box is passed because fill rebuilds the whole list below. On failure the typed name
    // and lengths stay in their fields.
    if (!CAD_AddCustomScale(nullptr, name.c_str(), paper / world))
        return;
    // The count has to change before the refill, since the table lists its custom rows by it.
    CAD_AdjustCustomScaleCount(+1);
    fill(page, p, -1);
    int at = -1;
    // The search covers the custom rows alone, so a standard row of the same name is not selected.
    // If the name is not found, at stays -1 and Delete is disabled.
    for (int i = 1; i <= customCount() && i < int(p.names.size()); ++i)
        if (p.names[size_t(i)] == name) {
            at = i;
            break;
        }
    selectPosition(page, at);
    p.writing = true;
    if (PfWindow* w = item(page, kScalesName))
        PfGetUi().SetWindowText(w, "");
    p.writing = false;
    CAD_DlgEnableItem(page, kScalesAdd, 0);
}

void remove(PfWindow* page, Page& p)
{
    const int position = selected(page);
    if (!isCustom(position) || position >= int(p.names.size()))
        return;
    const std::string name = p.names[size_t(position)];
    if (CAD_MsgDispatch(kQuestionYesNo, int(kIdsDoYouReallyWantToDelete), name.c_str()) != kAnswerYes)
        return;
    KtRegKeyArray keys(KtCustomScales::kKey, KtCustomScales::kCapacity);
    // A key that cannot be deleted leaves the count, the list and the fields as they were.
    if (!keys.Delete(name.c_str()))
        return;
    CAD_AdjustCustomScaleCount(-1);
    // Entry 0 is selected because the deleted position now belongs to another scale, or to the
    // first standard row.
    fill(page, p, 0);
    clearField(page, p, kScalesPaper);
    clearField(page, p, kScalesWorld);
    selectPosition(page, 0);
    // The first entry is shown as if clicked when it is a custom scale.
    if (isCustom(0))
        showEntry(page, p, 0);
}

int originChoice(PfWindow* page)
{
    PfWindow* combo = item(page, kScalesOrigin);
    // A page without the combo counts as a custom origin, so validate and apply then read the
    // coordinate fields.
    return combo ? PfGetUi().GetListIndex(combo) : kScalesOriginCustom;
}

void setOriginChoice(PfWindow* page, int row)
{
    if (PfWindow* combo = item(page, kScalesOrigin))
        PfGetUi().SetListIndex(combo, row);
}

void init(PfWindow* page, Page& p)
{
    const KtVar& v = p.drawing->Variables();
    // A drawing scale that matches no row gives 0, so the list opens on its leading entry while
    // the length fields show the real ratio.
    fill(page, p, CAD_FindCustomScale(v.DrawingScale));
    CAD_DlgEnableItem(page, kScalesDelete, isCustom(selected(page)) ? 1 : 0);
    double paper = 0;
    double world = 0;
    CAD_ScaleSplit(*p.drawing, v.DrawingScale, &paper, &world);
    writeLength(page, p, kScalesPaper, paper);
    writeLength(page, p, kScalesWorld, world);
    CAD_DlgEnableItem(page, kScalesAdd, 0);
    if (PfWindow* name = item(page, kScalesName))
        PfGetUi().SetTextLimit(name, kScalesNameChars);

    if (PfWindow* combo = item(page, kScalesOrigin)) {
        PfGetUi().ClearList(combo);
        KtTables* tables = KtTables::Active();
        KtTbl* basepoints = tables ? tables->GetTablePtr(kTblIdBasepoint, p.drawing) : nullptr;
        // Four rows are added even without the basepoint table, as empty texts, so that the list
        // index keeps its meaning for the kScalesOrigin choices.
        for (int row = 0; row < kOriginRows; ++row)
            PfGetUi().AddListEntry(combo, basepoints ? basepoints->GetRowName(row) : std::string());
    }
    writeLength(page, p, kScalesOriginX, v.SheetOrigin.x);
    writeLength(page, p, kScalesOriginY, v.SheetOrigin.y);
    // The comparisons are exact: apply stores the centre by the same expression, so it is
    // recognised on reopening. A 17 x 11 sheet at scale 0.5 has its centre at (17, 11); a typed
    // value that is slightly off shows as custom.
    const double s = v.DrawingScale;
    int origin = kScalesOriginCustom;
    if (v.SheetOrigin.x == 0 && v.SheetOrigin.y == 0)
        origin = kScalesOriginLowerLeft;
    else if (s != 0 && v.SheetOrigin.x == v.SheetSize.x / 2 / s && v.SheetOrigin.y == v.SheetSize.y / 2 / s)
        origin = kScalesOriginCenter;
    // Chosen after the coordinates are written, so the choice found from the drawing is the one
    // that stays.
    setOriginChoice(page, origin);

    const bool threeD = KtGetAppCommands() && KtGetAppCommands()->Is3D();
    check(page, kScalesApplyChange, KtIni::GetIndex(kApplyScaleChange) != 0);
    CAD_DlgEnableItem(page, kScalesApplyChange, threeD ? 0 : 1);
    check(page, kScalesAnnotation, v.AutoScaleAnnotation != 0);
    check(page, kScalesNoAnnotation, v.AutoScaleAnnotation == 0);
    CAD_DlgEnableItem(page, kScalesAutoFit, threeD ? 0 : 1);
    CAD_DlgEnableItem(page, kScalesAutoScale, threeD ? 0 : 1);
    check(page, kScalesShowOrigin, KtIni::GetIndex(kDisplayTriad) != 0);
}

void autoScale(PfWindow* page, Page& p, int mode)
{
    // Both lengths are written under the flag, and one lengthsChanged at the end then matches the
    // finished pair with the list. The drawing keeps its scale until the page is applied.
    p.writing = true;
    CAD_AutoScaleDrawing(p.drawing, page, nullptr, nullptr, mode);
    p.writing = false;
    check(page, kScalesApplyChange, true);
    lengthsChanged(page, p);
}

// Leaving the page: the lengths and, for a custom origin, its coordinates.
bool validate(PfWindow* page)
{
    // Changes nothing in the drawing, so it can run both when the page is left and again before
    // apply.
    double value = 0;
    if (!readLength(page, kScalesPaper, value) || !readLength(page, kScalesWorld, value))
        return false;
    // The coordinates may be zero or negative, so they are parsed without readLength's checks. For
    // the other choices the fields are not used and may hold anything.
    if (originChoice(page) == kScalesOriginCustom) {
        double x = 0;
        double y = 0;
        if (!CAD_DlgParNumber(page, kScalesOriginX, kTypeLength, &x) ||
            !CAD_DlgParNumber(page, kScalesOriginY, kTypeLength, &y))
            return false;
    }
    return true;
}

void apply(PfWindow* page, Page& p)
{
    // Expects validate to have passed: the parse results below are not tested, and the division
    // relies on a world length above zero.
    KtDwg& dwg = *p.drawing;
    KtVar& v = dwg.Variables();
    const bool applyChange = checked(page, kScalesApplyChange);
    KtIni::SetIndex(kApplyScaleChange, applyChange ? 1 : 0, true);

    v.DrawingScaleType = 0; // the page has no scale-type tabs
    v.AutoScaleAnnotation = checked(page, kScalesAnnotation) ? 1 : 0;

    // The scale first: a change of scale moves the sheet origin with it, and
    // the origin the page shows (typed, or centred by Auto Fit for the new
    // scale) is the one kept.
    double paper = 0;
    double world = 0;
    CAD_DlgParNumber(page, kScalesPaper, kTypeLength, &paper);
    CAD_DlgParNumber(page, kScalesWorld, kTypeLength, &world);
    const double s = paper / world;
    const double before = v.DrawingScale;
    if (applyChange) {
        CAD_CmdScaleData(&dwg, s, 1, v.AutoScaleAnnotation);
    } else if (s != before) {
        // Without the apply choice just the scale and the sheet box change; the scale-dependent
        // variables, texts and markers keep their values.
        v.DrawingScale = s;
        CAD_UpdateSheetView(dwg);
    }
    // The stored scale is compared, not s, because CAD_CmdScaleData leaves a scale within 1e-12
    // alone and then nothing needs redrawing.
    bool redraw = v.DrawingScale != before;

    const int origin = originChoice(page);
    if (origin == kScalesOriginSelect) {
        // The origin is left as it stands, and the coordinate fields are ignored, until points are
        // picked.
        g_selectAfterOk = true;
    } else {
        if (origin == kScalesOriginCustom) {
            double x = 0;
            double y = 0;
            CAD_DlgParNumber(page, kScalesOriginX, kTypeLength, &x);
            CAD_DlgParNumber(page, kScalesOriginY, kTypeLength, &y);
            v.SheetOrigin = KtGePoint2d(x, y);
            redraw = true;
        } else if (origin == kScalesOriginLowerLeft) {
            v.SheetOrigin = KtGePoint2d(0, 0);
        } else if (origin == kScalesOriginCenter && v.DrawingScale != 0) {
            // Half the sheet in world units at the scale just stored: 17 x 11 at 1/48 gives (408,
            // 264), so the sheet box reaches equally far on both sides of the world origin.
            v.SheetOrigin = KtGePoint2d(v.SheetSize.x / 2 / v.DrawingScale, v.SheetSize.y / 2 / v.DrawingScale);
        }
        // Needed even when the scale did not change, because the box also depends on the origin
        // set above.
        CAD_UpdateSheetView(dwg);
        if (KtDbDrawing* host = dwg.EntityHost())
            host->SetDrawingModifiedFlag(true);
    }
    const bool show = checked(page, kScalesShowOrigin);
    // Any non-zero setting counts as shown, so both sides are compared as yes or no, and the
    // setting is written just when the answer differs.
    if (show != (KtIni::GetIndex(kDisplayTriad) != 0)) {
        KtIni::SetIndex(kDisplayTriad, show ? 1 : 0, true);
        redraw = true;
    }
    if (redraw)
        CAD_DlgSetInfo(page, kDlgInfoFollowUpCommand, kDlgNoFollowUp);
}

} // namespace

bool KtDlg_ScalesTakeSelectAfterOk()
{
    // Reading clears the flag, so one apply starts the picking once; a second call answers false
    // until the page sets it again.
    const bool was = g_selectAfterOk;
    g_selectAfterOk = false;
    return was;
}

intptr_t KtDlg_ScalesProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // Messages other than these four go to the property sheet's common handling, and its non-zero
    // answer is passed on.
    if (message != KtDlgMsg::InitDialog && message != KtDlgMsg::Notify && message != KtDlgMsg::Command &&
        message != KtDlgMsg::Destroy) {
        if (intptr_t handled = CAD_PropSheetSubclass(page, nullptr, message, wParam, lParam))
            return handled;
        return 0;
    }
    switch (message) {
    case KtDlgMsg::InitDialog: {
        // Without an active KtDwg no state is stored, so later commands and notifications for this
        // window do nothing.
        auto* drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
        if (!drawing)
            return 0;
        auto p = std::make_unique<Page>();
        p->drawing = drawing;
        // Taken before the move, which leaves p empty. The Page itself stays at the same address,
        // so the reference remains valid.
        Page& ref = *p;
        pages()[page] = std::move(p);
        init(page, ref);
        return 1;
    }
    case KtDlgMsg::Destroy:
        pages().erase(page);
        return 0;
    case KtDlgMsg::Notify: {
        Page* p = pageOf(page);
        if (!p)
            return 0;
        // The answer is the reverse of validate's: 0 lets the user leave the page, 1 keeps it in
        // front.
        if (lParam == kDlgNotifyKillActive)
            return validate(page) ? 0 : 1;
        if (lParam == kDlgNotifyApply) {
            if (!validate(page))
                return 1; // the sheet stays on the page
            apply(page, *p);
            return 0;
        }
        return 0;
    }
    case KtDlgMsg::Command: {
        Page* p = pageOf(page);
        if (!p)
            return 0;
        // The low 16 bits hold the control's id and the rest is dropped: 0x03000065 gives 0x65, or
        // 101.
        const int id = int(wParam & 0xFFFF);
        switch (id) {
        case kScalesList: showEntry(page, *p, selected(page)); return 1;
        case kScalesName:
            CAD_DlgEnableItem(page, kScalesAdd, nameTyped(page).empty() ? 0 : 1);
            return 1;
        case kScalesPaper:
        case kScalesWorld: lengthsChanged(page, *p); return 1;
        case kScalesOriginX:
        case kScalesOriginY:
            // Typing a coordinate turns the choice to custom. Writes made by the page itself must
            // not, or filling the fields would replace a lower-left or centre choice.
            if (!p->writing)
                setOriginChoice(page, kScalesOriginCustom);
            return 1;
        case kScalesAdd: add(page, *p); return 1;
        case kScalesDelete: remove(page, *p); return 1;
        case kScalesAutoFit: autoScale(page, *p, kAutoScaleFit); return 1;
        case kScalesAutoScale: autoScale(page, *p, kAutoScaleStandard); return 1;
        case kScalesAnnotation:
        case kScalesNoAnnotation:
            // One of the two is pressed at a time.
            check(page, id == kScalesAnnotation ? kScalesNoAnnotation : kScalesAnnotation, !checked(page, id));
            return 1;
        default: return 0;
        }
    }
    default: return 0;
    }
}
