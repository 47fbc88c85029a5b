/*
 * Runs the property sheet for a dimension's format and carries its values into a format record
 * and, if wanted, into the drawing's default variables. CAD_DlgDimFormat chooses the pages for the
 * dimension type, keeps the state in a Sheet on its stack and lets g_sheet point to it while the
 * sheet runs. The page procedure fills each page from the record when it is created and hands
 * later notifications to notify. Fields are first checked into Sheet::parsed and written on apply,
 * to a working copy that reaches the caller only after confirmation.
 */
#include "core/controls/CAD_DlgDimFormat.h"

#include <cstring>
#include <map>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/CAD_Dim.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "geometry/records/KtGeDimension.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Number types of the fields.
constexpr std::uint32_t kFmtScaledLength = 0x24020103;
// Differs from the scaled type only in the bit 0x20000000. Linear tolerances use this one; sizes,
// gaps and text height use the scaled one.
constexpr std::uint32_t kFmtLength = 0x04020103;
constexpr std::uint32_t kFmtAngle = 0x00030103;
constexpr std::uint32_t kFmtScalar = 0x00010103;
// The label's refusal is an error box.
constexpr unsigned kLabelMessageFlags = 0x9820;
// Characters of the caption and of the label text.
constexpr int kCaptionChars = 32;
// Counted in characters, so it must be turned into a byte length before a string is cut.
constexpr int kLabelChars = 256;
// The first fractional unit type.
constexpr int kFirstFractionalUnits = 6;
// Format flags the pages show and set.
constexpr std::uint32_t kAlignmentBits = 0x80E0;
// The two bits give three methods: 0x600 is stacked, 0x200 alone is limits, and with 0x200 clear
// there is no tolerance.
constexpr std::uint32_t kToleranceBits = 0x600;
constexpr std::uint32_t kStacked = 0x600;
constexpr std::uint32_t kLimits = 0x200;

// Replacement calls for the sheet; a member left empty falls back to the real toolkit function.
KtDimFormatToolkit g_toolkit;

// The result is passed on, but CAD_DlgDimFormat decides by Sheet::confirmed instead.
int runSheet(KtDialog* request, KtPropSheetHeader* header)
{
    return g_toolkit.runSheet ? g_toolkit.runSheet(request, header, 0) : CAD_DlgRunPropSheet(request, header, 0);
}

intptr_t subclass(PfWindow* page, KtPropSheetPage* record, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    return g_toolkit.subclass ? g_toolkit.subclass(page, record, message, wParam, lParam)
                              : CAD_PropSheetSubclass(page, record, message, wParam, lParam);
}

// What a page read from its fields when it was checked, written on OK.
struct Parsed {
    // The zeros are placeholders. Only pages that were opened get applied, and those are checked
    // first, so a placeholder does not overwrite a value in the record.
    double terminatorSize = 0, leaderLength = 0;
    double breakLength = 0, overrun = 0;
    double height = 0, aspect = 0;
    double plus = 0, minus = 0, toleranceHeight = 0;
};

// The one open sheet.
struct Sheet {
    KtGeDMF* record = nullptr; // the caller's, or temporary
    // The working copy: the caller's format, or defaults built from the drawing's variables.
    KtGeDMF temporary;
    unsigned type = 0;
    bool saveDefault = false;
    // Set by the first apply that passes all checks; it decides the return value and whether the
    // caller's record is written.
    bool confirmed = false;
    KtTblDrawing* drawing = nullptr;
    std::map<PfWindow*, int> pages;       // page window -> template id
    // Only these pages are checked and applied; a page never opened leaves its part of the record
    // as it was.
    std::map<PfWindow*, bool> activated;  // pages the user opened
    // Each page's record from its creation, handed back to the toolkit with every later message.
    std::map<PfWindow*, KtPropSheetPage*> records;
    Parsed parsed;
};
// Null except while a sheet runs. It also serves as the guard against opening a second one.
Sheet* g_sheet = nullptr;

// ---- Controls through the bridge ----

PfWindow* item(PfWindow* page, int id) { return PfGetUi().GetDlgItem(page, id); }

// A control the page does not have is skipped. The readers below follow the same rule and give
// false, -1 or an empty string for it.
void check(PfWindow* page, int id, bool on)
{
    if (PfWindow* w = item(page, id))
        PfGetUi().SetCheck(w, on);
}

bool checked(PfWindow* page, int id)
{
    PfWindow* w = item(page, id);
    return w && PfGetUi().GetCheck(w);
}

int selection(PfWindow* page, int id)
{
    PfWindow* w = item(page, id);
    return w ? PfGetUi().GetListIndex(w) : -1;
}

std::string text(PfWindow* page, int id)
{
    PfWindow* w = item(page, id);
    return w ? PfGetUi().GetWindowText(w) : std::string();
}

// Null when no tables are active, so callers must test the result.
KtTbl* table(int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, g_sheet ? g_sheet->drawing : nullptr) : nullptr;
}

// Fills a list with the rows of a table (from its first row) and selects
// the entry at index.
void fillRows(PfWindow* page, int id, int tableId, int index)
{
    PfWindow* list = item(page, id);
    if (!list)
        return;
    PfUi& ui = PfGetUi();
    ui.ClearList(list);
    if (KtTbl* t = table(tableId)) {
        int first = 0;
        unsigned count = 0;
        // The first row need not be 0: entry k of the list is row first + k. In a table starting
        // at -1, entry 0 is row -1.
        t->GetRange(&first, &count);
        for (unsigned k = 0; k < count; ++k)
            ui.AddListEntry(list, t->GetRowName(first + int(k)));
    }
    // Set last, because clearing and refilling the list would lose a selection made earlier.
    ui.SetListIndex(list, index);
}

// Parses a number field: false (after the toolkit's message, the field
// focused) when it does not parse, or is zero or negative where refused.
bool readNumber(PfWindow* page, int id, std::uint32_t type, bool refuseZero, double& out)
{
    double value = 0;
    if (!CAD_DlgParNumber(page, id, type, &value))
        return false;
    // Zero is refused only where the caller asks for it; negative values are refused for every
    // field read here.
    if (refuseZero && CAD_DlgIsZero(page, id, value, nullptr))
        return false;
    if (CAD_DlgIsNegative(page, id, value, nullptr))
        return false;
    // Written only after every test has passed, so a refused entry leaves the earlier value in
    // place.
    out = value;
    return true;
}

std::uint32_t withBit(std::uint32_t flags, std::uint32_t bit, bool on) { return on ? flags | bit : flags & ~bit; }

// This and the next two tests read g_sheet unguarded and may be called only while a sheet is open.
bool isLeader() { return g_sheet->type == kDmtLeader; }
bool isAngular() { return g_sheet->type == kDmtAngular; }
bool isCenterMark() { return g_sheet->type == kDmtCenterMark; }

// The precision rows that go with a unit type.
int precisionTable(int units)
{
    // Angles have decimal precision whatever their unit. For other types, unit 5 still gives the
    // decimal rows and unit 6 the fractional ones.
    return isAngular() || units < kFirstFractionalUnits ? kTblIdDecimalPrecision : kTblIdFractionalPrecision;
}

// ---- Page 2101: terminators ----

void showTerminators(PfWindow* page, const KtGeDMF& f)
{
    fillRows(page, kDimTerminatorType, kTblIdMarkerTypes, f.TerminatorType());
    CAD_DlgFmtNumber(page, kDimLeaderLength, kFmtScaledLength, 0, f.m_leaderLength);
    CAD_DlgFmtNumber(page, kDimTerminatorSize, kFmtScaledLength, 0, f.m_terminatorSize);
    // The field is disabled but stays filled, since the check and apply steps read it for every
    // type.
    if (isCenterMark())
        CAD_DlgEnableItem(page, kDimLeaderLength, 0);
}

bool checkTerminators(PfWindow* page, Parsed& p)
{
    // The first refusal ends the chain, so the user gets one message and the focus stays on the
    // field it concerns.
    return readNumber(page, kDimLeaderLength, kFmtScaledLength, true, p.leaderLength) &&
        readNumber(page, kDimTerminatorSize, kFmtScaledLength, true, p.terminatorSize);
}

void applyTerminators(PfWindow* page, const Parsed& p, KtGeDMF& f, KtVar* v)
{
    const int terminator = selection(page, kDimTerminatorType);
    f.m_leaderLength = p.leaderLength;
    f.m_terminatorSize = p.terminatorSize;
    // With nothing selected (-1), the record and the variables keep their present terminator.
    if (terminator >= 0)
        f.SetTerminatorType(terminator);
    // No variables are passed when the defaults are not to be saved; the record has been updated
    // by then in either case.
    if (!v)
        return;
    v->DimLeaderLength = p.leaderLength;
    v->DimTerminatorSize = p.terminatorSize;
    if (terminator < 0)
        return;
    // Centre marks, leaders and all other dimensions each keep their default marker in a variable
    // of their own.
    if (isCenterMark())
        v->DimCenterMarker = terminator;
    else if (isLeader())
        v->LeaderMarker = terminator;
    else
        v->DimLineTerminator = terminator;
}

// ---- Page 2102: extension lines ----

void showExtension(PfWindow* page, const KtGeDMF& f)
{
    CAD_DlgFmtNumber(page, kDimBreakLength, kFmtScaledLength, 0, f.m_breakLength);
    CAD_DlgFmtNumber(page, kDimOverrun, kFmtScaledLength, 0, f.m_overrun);
    check(page, kDimSuppress1, f.m_flags & KtGeDMF::kSuppressExtension1);
    check(page, kDimSuppress2, f.m_flags & KtGeDMF::kSuppressExtension2);
    // Disabled boxes keep the state shown from the record, so applying the page writes the same
    // two flags back.
    if (isCenterMark()) {
        CAD_DlgEnableItem(page, kDimSuppress1, 0);
        CAD_DlgEnableItem(page, kDimSuppress2, 0);
    }
}

bool checkExtension(PfWindow* page, Parsed& p)
{
    // Zero is accepted for both distances, unlike the leader length and terminator size.
    return readNumber(page, kDimBreakLength, kFmtScaledLength, false, p.breakLength) &&
        readNumber(page, kDimOverrun, kFmtScaledLength, false, p.overrun);
}

void applyExtension(PfWindow* page, const Parsed& p, KtGeDMF& f, KtVar* v)
{
    const bool no1 = checked(page, kDimSuppress1), no2 = checked(page, kDimSuppress2);
    f.m_breakLength = p.breakLength;
    f.m_overrun = p.overrun;
    // Each bit is set or cleared to match its box; all other flags in the word pass through
    // unchanged.
    f.m_flags = withBit(withBit(f.m_flags, KtGeDMF::kSuppressExtension1, no1), KtGeDMF::kSuppressExtension2, no2);
    if (!v)
        return;
    v->DimBreakLength = p.breakLength;
    v->DimExtentOverrun = p.overrun;
    v->DimNoExt1 = no1 ? 1 : 0;
    v->DimNoExt2 = no2 ? 1 : 0;
}

// ---- Page 2103: text ----

std::string faceName(int row)
{
    KtTbl* fonts = table(kTblIdFont);
    return fonts ? fonts->GetRowName(row) : std::string();
}

void showText(PfWindow* page, const KtGeDMF& f)
{
    PfUi& ui = PfGetUi();
    if (PfWindow* list = item(page, kDimTextFont)) {
        ui.ClearList(list);
        const std::string face = faceName(f.m_font.FaceRow());
        int chosen = -1;
        if (KtTbl* fonts = table(kTblIdFont)) {
            int first = 0;
            unsigned count = 0;
            fonts->GetRange(&first, &count);
            for (unsigned k = 0; k < count; ++k) {
                const std::string name = fonts->GetRowName(first + int(k));
                const int at = ui.AddListEntry(list, name);
                // The first row with the face's name wins if names repeat. When none matches, -1
                // leaves the list without a selection, and applyText then stores row 0.
                if (chosen < 0 && name == face)
                    chosen = at;
            }
        }
        ui.SetListIndex(list, chosen);
    }
    CAD_DlgFmtNumber(page, kDimTextHeight, kFmtScaledLength, 0, f.m_font.Height());
    CAD_DlgFmtNumber(page, kDimTextAspect, kFmtScalar, 0, f.m_font.WidthFactor());
    // The alignment: horizontal, above, centred, below; a leader has the
    // first two only.
    if (PfWindow* list = item(page, kDimAlignment)) {
        ui.ClearList(list);
        KtTbl* rows = table(kTblIdDimensionTextLocation);
        // A leader is offered rows -1 and 1, skipping row 0, so the entry's place is not the row's
        // offset here. Its second entry is stored as 0x80, the value other types store for their
        // entry 2.
        if (isLeader()) {
            ui.AddListEntry(list, rows ? rows->GetRowName(-1) : std::string());
            ui.AddListEntry(list, rows ? rows->GetRowName(1) : std::string());
            ui.SetListIndex(list, (f.m_flags & KtGeDMF::kAlignmentOn) ? 1 : 0);
        } else {
            if (rows) {
                int first = 0;
                unsigned count = 0;
                rows->GetRange(&first, &count);
                for (unsigned k = 0; k < count; ++k)
                    ui.AddListEntry(list, rows->GetRowName(first + int(k)));
            }
            ui.SetListIndex(list, f.Alignment());
        }
    }
    check(page, kDimDisplayUnits, f.m_flags & KtGeDMF::kShowUnits);
    CAD_DlgSetText(page, kDimLabel, f.m_label.c_str(), kLabelChars + 1, 0);
    // Units and precision are shown one place further down than their stored value, and applyText
    // subtracts the one again: a unit of -1 selects entry 0 and is read back as -1.
    fillRows(page, kDimUnits, isAngular() ? kTblIdAngularUnitType : kTblIdLinearUnitType, f.m_units + 1);
    fillRows(page, kDimPrecision, precisionTable(f.m_units), f.m_precision + 1);
    // These fields stay filled but cannot be edited. checkText skips the disabled label, and
    // applyText leaves all four of their values alone for a leader, apart from the units flag.
    if (isLeader())
        for (int id : {kDimUnits, kDimPrecision, kDimDisplayUnits, kDimLabel})
            CAD_DlgEnableItem(page, id, 0);
}

void unitsChanged(PfWindow* page, const KtGeDMF& f)
{
    // The list position less one is the unit: entry 7 is unit 6 and brings up the fractional rows.
    // The selection goes back to the record's precision, not to one picked since the page was
    // filled.
    fillRows(page, kDimPrecision, precisionTable(selection(page, kDimUnits) - 1), f.m_precision + 1);
}

bool checkText(PfWindow* page, Parsed& p)
{
    if (!readNumber(page, kDimTextHeight, kFmtScaledLength, true, p.height) ||
        !readNumber(page, kDimTextAspect, kFmtScalar, true, p.aspect))
        return false;
    PfUi& ui = PfGetUi();
    PfWindow* label = item(page, kDimLabel);
    // Only an enabled label can be refused as blank, so a leader's empty label passes. After the
    // message the field holds kMeasuredValue, selected, so that typing replaces it.
    if (label && ui.IsWindowEnabled(label) && ui.GetWindowText(label).empty()) {
        CAD_MsgDispatch(kLabelMessageFlags, int(kIdsLabelTextCannotBeBlankUseFor));
        ui.SetWindowText(label, KtGeDMF::kMeasuredValue);
        ui.SetFocus(label);
        ui.SelectAllText(label);
        return false;
    }
    return true;
}

void applyText(PfWindow* page, const Parsed& p, KtGeDMF& f, KtVar* v)
{
    const int alignment = selection(page, kDimAlignment);
    const bool units = checked(page, kDimDisplayUnits);
    std::string label = text(page, kDimLabel);
    // CharsToBytes turns the limit of 256 characters into a byte length, as one character may take
    // several bytes.
    label.resize(PfTextCodec::CharsToBytes(label, kLabelChars));
    const int unitType = selection(page, kDimUnits) - 1;
    const int precision = selection(page, kDimPrecision) - 1;
    // The old alignment must be cleared first. Going from below (0xC0) to above (0xA0) without
    // this would leave 0xE0, a mixture of both.
    std::uint32_t flags = f.m_flags & ~kAlignmentBits;
    switch (alignment) {
    case 1: flags |= isLeader() ? 0x80u : 0xA0u; break;
    case 2: flags |= 0x80; break;
    case 3: flags |= 0xC0; break;
    default: break;
    }
    flags = withBit(flags, KtGeDMF::kShowUnits, units);
    f.m_flags = flags;
    // A leader's label, units and precision keep the record's values, because their controls were
    // disabled.
    if (!isLeader()) {
        f.m_label = label;
        f.m_units = unitType;
        f.m_precision = precision;
    }
    if (v) {
        // Direction is 1 for horizontal text and 0 otherwise. The location is the list position
        // less one, so above, centred and below give 0, 1 and 2. Horizontal text leaves the stored
        // location alone, and a leader changes the direction only.
        switch (alignment) {
        case 0: v->DimTextDirection = 1; break;
        case 1:
            v->DimTextDirection = 0;
            if (!isLeader())
                v->DimTextLocation = 0;
            break;
        case 2:
            v->DimTextDirection = 0;
            v->DimTextLocation = 1;
            break;
        case 3:
            v->DimTextDirection = 0;
            v->DimTextLocation = 2;
            break;
        default: break;
        }
        if (!isLeader()) {
            v->DimDisplayUnits = units ? 1 : 0;
            // The default label is kept per kind of dimension; the four linear kinds share one
            // variable.
            switch (g_sheet->type) {
            case kDmtHorizontal:
            case kDmtVertical:
            case kDmtRotated:
            case kDmtAligned: KtVarSetText(v->DimFormatLinear, label.c_str()); break;
            case kDmtAngular: KtVarSetText(v->DimFormatAngular, label.c_str()); break;
            case kDmtRadius: KtVarSetText(v->DimFormatRadial, label.c_str()); break;
            case kDmtDiameter: KtVarSetText(v->DimFormatDiameter, label.c_str()); break;
            case kDmtOrdinate: KtVarSetText(v->DimFormatOrdinate, label.c_str()); break;
            default: break;
            }
            // Angular dimensions have their own unit and precision defaults, so saving them leaves
            // the linear ones untouched.
            if (isAngular()) {
                v->DimAngularUnitType = unitType;
                v->DimAngularUnitPrec = precision;
            } else {
                v->DimLinearUnitType = unitType;
                v->DimLinearUnitPrec = precision;
            }
        }
    }
    // The font, always: a face the font table does not know is row 0.
    int row = 0;
    const int face = selection(page, kDimTextFont);
    if (KtTbl* fonts = table(kTblIdFont); fonts && face >= 0) {
        int first = 0;
        unsigned count = 0;
        fonts->GetRange(&first, &count);
        // The list position becomes a table row, and its name is then parsed to get the row number
        // that is stored.
        const std::string name = fonts->GetRowName(first + face);
        // Reset explicitly, so that a failed parse cannot leave anything but 0 in row.
        if (!fonts->ParseName(name.c_str(), &row))
            row = 0;
    }
    f.m_font.SetFaceRow(row).SetHeight(p.height).SetWidthFactor(p.aspect);
    if (v) {
        // Font and aspect defaults are shared by all types, while a leader has its own text height
        // variable.
        v->DimTextFont = row;
        (isLeader() ? v->LeaderTextHeight : v->DimTextHeight) = p.height;
        v->TextAspect = p.aspect;
    }
}

// ---- Page 2104: tolerance ----

std::uint32_t toleranceType() { return isAngular() ? kFmtAngle : kFmtLength; }

void showTolerance(PfWindow* page, const KtGeDMF& f)
{
    CAD_DlgFmtNumber(page, kDimTolerancePlus, toleranceType(), 0, f.m_tolerancePlus);
    CAD_DlgFmtNumber(page, kDimToleranceMinus, toleranceType(), 0, f.m_toleranceMinus);
    // Reads the bits back as a list position: 0x600 gives 1, 0x200 gives 2, and 0x400 without
    // 0x200 counts as 0, no tolerance.
    const int method = !(f.m_flags & kLimits) ? 0 : ((f.m_flags & 0x400) ? 1 : 2);
    fillRows(page, kDimToleranceMethod, kTblIdTolerancingMethod, method);
    CAD_DlgFmtNumber(page, kDimToleranceHeight, kFmtScalar, 0, f.m_toleranceHeight);
}

bool checkTolerance(PfWindow* page, Parsed& p)
{
    // Both tolerances may be 0 but not negative, so the minus value is entered without a sign. The
    // height is a plain factor and may not be 0.
    return readNumber(page, kDimTolerancePlus, toleranceType(), false, p.plus) &&
        readNumber(page, kDimToleranceMinus, toleranceType(), false, p.minus) &&
        readNumber(page, kDimToleranceHeight, kFmtScalar, true, p.toleranceHeight);
}

void applyTolerance(PfWindow* page, const Parsed& p, KtGeDMF& f, KtVar* v)
{
    const int method = selection(page, kDimToleranceMethod);
    f.m_tolerancePlus = p.plus;
    f.m_toleranceMinus = p.minus;
    // Cleared before the choice is applied, so method 0 and an empty selection both end as no
    // tolerance.
    f.m_flags &= ~kToleranceBits;
    if (method == 1)
        f.m_flags |= kStacked;
    else if (method == 2)
        f.m_flags |= kLimits;
    f.m_toleranceHeight = p.toleranceHeight;
    if (!v)
        return;
    (isAngular() ? v->AngleTolerancePlus : v->TolerancePlus) = p.plus;
    (isAngular() ? v->AngleToleranceMinus : v->ToleranceMinus) = p.minus;
    // The list's 1 and 2 are stored as methods 0 and 1. When tolerances are switched off only the
    // display variable changes, and the method saved before remains for later use.
    if (method == 1 || method == 2) {
        v->ToleranceDisplay = 1;
        v->ToleranceMethod = method == 1 ? 0 : 1;
    } else {
        v->ToleranceDisplay = 0;
    }
    v->DimToleranceTextHeight = p.toleranceHeight;
}

// ---- The sheet ----

bool checkPage(PfWindow* page, int id, Parsed& p)
{
    // A page with an unknown id has nothing to check and must not hold up the sheet.
    switch (id) {
    case kDimPageTerminators: return checkTerminators(page, p);
    case kDimPageExtension: return checkExtension(page, p);
    case kDimPageText: return checkText(page, p);
    case kDimPageTolerance: return checkTolerance(page, p);
    default: return true;
    }
}

// Every page the user opened is checked before any writes, so that a
// refusal on one page leaves the record and the defaults untouched.
bool checkOpenedPages()
{
    // The map is ordered by window pointer, not by tab, so when several pages hold bad values, the
    // one reported first is not fixed.
    for (const auto& [page, id] : g_sheet->pages)
        if (g_sheet->activated[page] && !checkPage(page, id, g_sheet->parsed))
            return false;
    return true;
}

void applyPage(PfWindow* page, int id)
{
    KtGeDMF& f = *g_sheet->record;
    // Variables are passed only if the defaults are to be saved. For a leader that is always the
    // case, since the flag starts as true and both places that change it leave leaders out.
    KtVar* v = g_sheet->saveDefault && g_sheet->drawing ? &g_sheet->drawing->Variables() : nullptr;
    const Parsed& p = g_sheet->parsed;
    switch (id) {
    case kDimPageTerminators: applyTerminators(page, p, f, v); break;
    case kDimPageExtension: applyExtension(page, p, f, v); break;
    case kDimPageText: applyText(page, p, f, v); break;
    case kDimPageTolerance: applyTolerance(page, p, f, v); break;
    default: break;
    }
}

void showPage(PfWindow* page, int id)
{
    const KtGeDMF& f = *g_sheet->record;
    switch (id) {
    case kDimPageTerminators: showTerminators(page, f); break;
    case kDimPageExtension: showExtension(page, f); break;
    case kDimPageText: showText(page, f); break;
    case kDimPageTolerance: showTolerance(page, f); break;
    default: break;
    }
}

intptr_t notify(PfWindow* page, intptr_t code)
{
    // A window that is not registered, because it has not been initialised or is already
    // destroyed, is ignored.
    auto it = g_sheet->pages.find(page);
    if (it == g_sheet->pages.end())
        return 0;
    switch (code) {
    case kDlgNotifySetActive:
        g_sheet->activated[page] = true;
        // Each page has its own box for one shared choice, so the box is refreshed whenever its
        // page comes to the front.
        check(page, kDimSaveDefault, g_sheet->saveDefault);
        if (isLeader())
            if (PfWindow* box = item(page, kDimSaveDefault))
                PfGetUi().ShowWindow(box, false);
        return 0;
    case kDlgNotifyKillActive:
        // A failed check answers 1, the refusal, and the shared flag is not updated from this
        // page's box.
        if (!checkPage(page, it->second, g_sheet->parsed))
            return 1;
        if (!isLeader())
            g_sheet->saveDefault = checked(page, kDimSaveDefault);
        return 0;
    case kDlgNotifyApply:
        // The notification arrives page by page, but all opened pages are checked each time, so
        // the first one is refused before anything has been written.
        if (!checkOpenedPages())
            return 1; // the sheet stays
        // Confirmed is still false only at the first successful apply, so the setting is stored
        // once per run. For a leader it is not stored, because its forced true is not the user's
        // choice.
        if (!g_sheet->confirmed && !isLeader())
            KtIni::SetBoolean(kSaveDimensionDefault, g_sheet->saveDefault ? 1 : 0, true);
        g_sheet->confirmed = true;
        if (g_sheet->activated[page])
            applyPage(page, it->second);
        return 0;
    default: return 0;
    }
}

} // namespace

// The pages a type uses, in tab order. An unknown type gives an empty list, which makes
// CAD_DlgDimFormat return 0 without opening anything.
std::vector<int> KtDimFormatPages(unsigned type)
{
    switch (type) {
    case kDmtHorizontal:
    case kDmtVertical:
    case kDmtRotated:
    case kDmtAligned:
    case kDmtAngular: return {kDimPageTerminators, kDimPageExtension, kDimPageText, kDimPageTolerance};
    case kDmtRadius:
    case kDmtDiameter: return {kDimPageTerminators, kDimPageText, kDimPageTolerance};
    case kDmtCenterMark: return {kDimPageTerminators, kDimPageExtension};
    case kDmtOrdinate: return {kDimPageText, kDimPageTolerance};
    case kDmtLeader: return {kDimPageTerminators, kDimPageText};
    default: return {};
    }
}

// Handles the same types as KtDimFormatPages; the 0 for others is not reached from
// CAD_DlgDimFormat, which has turned those types away before.
int KtDimFormatCaptionId(unsigned type)
{
    switch (type) {
    case kDmtHorizontal:
    case kDmtVertical:
    case kDmtRotated:
    case kDmtAligned: return int(kIdsLinearDimensionFormat);
    case kDmtAngular: return int(kIdsAngularDimensionFormat);
    case kDmtRadius: return int(kIdsRadiusDimensionFormat);
    case kDmtDiameter: return int(kIdsDiameterDimensionFormat);
    case kDmtCenterMark: return int(kIdsCenterlineDimensionFormat);
    case kDmtOrdinate: return int(kIdsOrdinateDimensionFormat);
    case kDmtLeader: return int(kIdsLeaderDimensionFormat);
    default: return 0;
    }
}

bool KtDimFormatIsOpen() { return g_sheet != nullptr; }

// Returns the previous calls so that the caller can put them back afterwards.
KtDimFormatToolkit KtDimFormatSetToolkit(KtDimFormatToolkit calls)
{
    const KtDimFormatToolkit before = g_toolkit;
    g_toolkit = calls;
    return before;
}

// Returns 1 only when the sheet was confirmed, and 0 for a cancel, an unknown type, no active
// drawing or a sheet already open. The format may be null: the pages then start from the drawing's
// defaults, and the result can go only to its variables.
extern "C" int CAD_DlgDimFormat(KtGeDMF* format, unsigned type)
{
    const std::vector<int> ids = KtDimFormatPages(type);
    if (ids.empty() || g_sheet)
        return 0;
    KtTblDrawing* drawing = KtTblDrawing::Active();
    if (!drawing)
        return 0;
    Sheet sheet;
    sheet.type = type;
    sheet.drawing = drawing;
    if (format) {
        sheet.temporary = *format;
    } else {
        CAD_DimInitDMF(drawing->Variables(), sheet.temporary, type);
    }
    // The pages work on a copy: the caller's record changes only on OK.
    sheet.record = &sheet.temporary;
    // A leader saves its defaults whatever the setting says; its pages hide the box.
    sheet.saveDefault = type == kDmtLeader || KtIni::GetBoolean(kSaveDimensionDefault) != 0;

    // Room for 32 characters of up to four bytes each and the terminating zero, 129 bytes in all.
    char caption[4 * kCaptionChars + 1] = {};
    CAD_MsgLoadString(nullptr, unsigned(KtDimFormatCaptionId(type)), caption, sizeof caption);
    const std::string title = std::string(caption).substr(0, PfTextCodec::CharsToBytes(caption, kCaptionChars));
    std::vector<KtPropSheetPage> pages(ids.size());
    // Sized in full before the loop, as each page keeps a pointer into its title; a vector that
    // grew later could move the strings and leave those pointers dangling.
    std::vector<std::string> titles(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        // The drawing core's own title, unless the program's command texts
        // give the page one.
        titles[i] = Kt_LoadString(Kt2_Module(), unsigned(ids[i]));
        pages[i].title = titles[i].c_str();
        pages[i].idTemplate = ids[i];
        pages[i].dlgProc = &KtDimFormatPageProc;
        pages[i].lParam = ids[i];
    }
    KtPropSheetHeader header;
    header.caption = title.c_str();
    header.pages = pages.data();
    header.pageCount = int(pages.size());
    KtDialog request;
    request.commandId = kCmdDimensionFormat;
    // The pointer refers to a local variable, so it is set just before the run and must be cleared
    // before this function returns.
    g_sheet = &sheet;
    runSheet(&request, &header);
    g_sheet = nullptr;
    if (!sheet.confirmed)
        return 0;
    // The single place where the caller's record is written; after a cancel it is returned
    // unchanged.
    if (format)
        *format = sheet.temporary;
    return 1;
}

intptr_t KtDimFormatPageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // Messages that arrive when no sheet is running have no state to work on and are left
    // unhandled.
    if (!g_sheet)
        return 0;
    // The toolkit sees every message first, and a nonzero answer ends the handling here. Until
    // InitDialog has registered the page there is no record to give it.
    auto record = g_sheet->records.find(page);
    if (intptr_t handled =
            subclass(page, record == g_sheet->records.end() ? nullptr : record->second, message, wParam, lParam))
        return handled;
    switch (message) {
    case KtDlgMsg::InitDialog: {
        auto* r = reinterpret_cast<KtPropSheetPage*>(lParam);
        if (!r)
            return 0;
        g_sheet->pages[page] = r->idTemplate;
        g_sheet->records[page] = r;
        // Creation does not count as opening: the page takes part in checks and writes only once
        // it has been made active.
        g_sheet->activated[page] = false;
        showPage(page, r->idTemplate);
        return 1;
    }
    case KtDlgMsg::Notify: return notify(page, lParam);
    case KtDlgMsg::Command: {
        // The low word is the control's id and the high word the notification code.
        const int id = int(wParam & 0xFFFF);
        if (id == kDimSaveDefault && !isLeader()) {
            // Taken over at once, so a page opened next shows the new choice.
            g_sheet->saveDefault = checked(page, kDimSaveDefault);
            return 1;
        }
        if (id == kDimUnits && (int(wParam >> 16) == kDlgCodeListSelChange)) {
            unitsChanged(page, *g_sheet->record);
            return 1;
        }
        return 0;
    }
    case KtDlgMsg::Destroy:
        // Once removed, the window is no longer found by notify or visited by checkOpenedPages, so
        // its controls are not read after it is gone.
        g_sheet->pages.erase(page);
        g_sheet->records.erase(page);
        return 0;
    default: return 0;
    }
}
