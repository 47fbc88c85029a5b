/*
 * Implements a text entity whose content is an array of formatted runs, laid out from an insertion
 * point, a rotation, an alignment row and optional wrap sizes. Setters that refuse a value do so
 * before opening a KtEntityChange; after writing, they rebuild the wrap or mark the extent stale
 * as the new value requires. Alignment data, font and colour names and formula values come from a
 * replaceable host object whose defaults are defined here. The edit dialog works through one
 * static table and its value buffers, which EditDlgSetData fills or compares and EditDlgApply
 * reads back. Hit testing uses the stored corners for a quick rejection and only then asks for a
 * fresh bounding box.
 */
#include "core/entities/KtDbText.h"

#include <algorithm>
#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtFieldAnswers.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/text/KtTextFragment.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtNumberSettings.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtHit.h"
#include "core/render/KtView.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeSize.h"
#include "platform/PfTextCodec.h"

using namespace kt_curves;

const KtDbClass KtDbText::classKtDbText{"KtDbText", KtDbText::kType, &KtDbText::CreateObject};

namespace {

// Must stay below classKtDbText: objects in one source file are constructed in the order of their
// definitions, so the class record exists by the time the registration receives it.
const KtDbClassRegistration registration(KtDbText::classKtDbText);

using F = KtTextFragment;

// Lengths below this count as zero: a wrap width under it means no wrap, and an insertion point
// with z under it lies in the drawing plane.
constexpr double kZero = 1e-6;
// Tab stops of a metric program: 20 mm in inches.
constexpr double kMetricTabWidth = 20.0 / 25.4;
constexpr double kInchTabWidth = 0.5;

// The nine rows of the alignment table: horizontal part in bits 0-2,
// vertical part in bits 3-5.
constexpr std::uint32_t kAlignmentRows[9] = {33, 34, 36, 17, 18, 20, 9, 10, 12};
constexpr std::uint32_t kHorizontalBits = 0x7;
constexpr std::uint32_t kVerticalBits = 0x38;

KtTextEntityHost g_defaultHost;
// Null means that g_defaultHost answers. The pointer is not owned, so an installed host has to
// outlive its use here.
KtTextEntityHost* g_host = nullptr;

// Where the insertion point sits across the frame for an alignment part: 0
// at the left or bottom, 1/2 in the middle, 1 at the right or top.
double HorizontalFraction(std::uint32_t h) { return h == 2 ? 0.5 : h == 4 ? 1.0 : 0.0; }
double VerticalFraction(std::uint32_t v) { return v == 16 ? 0.5 : v == 8 ? 1.0 : 0.0; }

// Edit table: font, justification, X, Y, Z, height, aspect, wrap width, tab
// width, angle, the four effects and the border.
constexpr std::int32_t kRowCombo = 4;
constexpr std::int32_t kRowCheck = 14;
constexpr std::int32_t kTableFonts = 12;
constexpr std::int32_t kTableAlignments = 32;
constexpr std::int32_t kFmtIndex = 0x000C0101;
constexpr std::int32_t kFmtSize = 0x24020103;
constexpr std::int32_t kFmtRatio = 0x00010103;
constexpr std::uint32_t kPositive = EDITDLGDATA::kNotZero | EDITDLGDATA::kNotNegative;

// These buffers are shared by every text that goes through the dialog. g_rows points into them, so
// they must keep their addresses and element types.
std::int32_t g_ints[2];      // font row, alignment row
double g_doubles[8];         // x, y, z, height, aspect, wrap, tab, angle
std::int32_t g_checks[5];    // bold, italic, underline, strike-out, border
// The order of the rows is fixed: EditDlgSetData and EditDlgApply address them by number. Rows 0-1
// map to g_ints, rows 2-9 to g_doubles[row - 2] and rows 10-14 to g_checks[row - 10]; the height
// in g_doubles[3], for example, is row 5. A row inserted in the middle shifts the numbers in both
// methods.
EDITDLGDATA g_rows[KtDbText::kEditRows] = {
    {3471, kRowCombo, kTableFonts, 0x40, &g_ints[0], 4, kFmtIndex},
    {3472, kRowCombo, kTableAlignments, 0x40, &g_ints[1], 4, kFmtIndex},
    {3473, kRowNumber, kRowReserved, 0, &g_doubles[0], 8, kFmtLength},
    {3474, kRowNumber, kRowReserved, 0, &g_doubles[1], 8, kFmtLength},
    {3475, kRowNumber, kRowReserved, 0, &g_doubles[2], 8, kFmtLength},
    {3477, kRowNumber, kRowReserved, kPositive, &g_doubles[3], 8, kFmtSize},
    {3478, kRowNumber, kRowReserved, kPositive, &g_doubles[4], 8, kFmtRatio},
    {3543, kRowNumber, kRowReserved, EDITDLGDATA::kNotNegative, &g_doubles[5], 8, kFmtSize},
    {3544, kRowNumber, kRowReserved, kPositive, &g_doubles[6], 8, kFmtSize},
    {3479, kRowNumber, kRowReserved, 0, &g_doubles[7], 8, kFmtAngle},
    {3480, kRowCheck, kRowReserved, 0, &g_checks[0], 4, kFmtIndex},
    {3481, kRowCheck, kRowReserved, 0, &g_checks[1], 4, kFmtIndex},
    {3482, kRowCheck, kRowReserved, 0, &g_checks[2], 4, kFmtIndex},
    {3483, kRowCheck, kRowReserved, 0, &g_checks[3], 4, kFmtIndex},
    {3429, kRowCheck, kRowReserved, 0, &g_checks[4], 4, kFmtIndex},
};
// Same order as g_checks[0] to g_checks[3] and table rows 10 to 13, so one index k serves the bit,
// the buffer and the row.
constexpr std::uint32_t kEffectBits[4] = {F::kBold, F::kItalic, F::kUnderline, F::kStrikeOut};

// Inquiry labels.
constexpr int kIdsBasepoint = 8913, kIdsText = 8944, kIdsCharacters = 8919, kIdsHeight = 8902, kIdsAspect = 8868,
              kIdsAngle = 8856, kIdsFont = 8898, kIdsJustification = 8903, kIdsWrapWidth = 9121,
              kIdsTabWidth = 9122, kIdsColor = 8873, kIdsMixed = 9120, kIdsNone = 8917;
// Characters the inquiry shows of a font name and of an alignment name.
constexpr std::size_t kFontNameCharacters = 31;
constexpr std::size_t kRowNameCharacters = 63;
// Characters of the one-line preview of the text.
constexpr std::size_t kPreviewCharacters = 6;

// A string of the string library; the English text where the library lacks it.
std::string IdsText(unsigned id, const char* english)
{
    char text[256] = "";
    // A string that loads but is empty falls back to the English text too, so an inquiry row does
    // not lose its label.
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK || !text[0])
        return english;
    return text;
}

// The limit counts characters while substr counts bytes, hence the conversion; a cut by n bytes
// could split a multi-byte character. A string shorter than the limit comes back whole.
std::string FirstCharacters(const std::string& s, std::size_t n) { return s.substr(0, PfTextCodec::CharsToBytes(s, n)); }

// Run formats the font group compares: font, height and flags without the
// line breaks and the formula bit.
constexpr std::uint32_t kIgnoredFontFlags = F::kLineEnd | F::kFormula | F::kWrapEnd;
bool SameFontGroup(const F& a, const F& b)
{
    return a.Font() == b.Font() && a.Height() == b.Height() &&
           (a.Flags() & ~kIgnoredFontFlags) == (b.Flags() & ~kIgnoredFontFlags);
}

} // namespace

// ---- The host's default answers -------------------------------------------------------------

bool KtTextEntityHost::AlignmentData(std::int32_t row, std::uint32_t& data)
{
    // A row outside 0 to 8 leaves data untouched. Callers must test the result before using the
    // value, as setAlignment does for both of its rows.
    if (row < 0 || row >= 9)
        return false;
    data = kAlignmentRows[row];
    return true;
}

bool KtTextEntityHost::FindAlignmentRow(std::uint32_t data, std::int32_t& row)
{
    // Searches through AlignmentData instead of reading the table directly, and stops at the first
    // match. When no row has this combination of bits, row keeps the caller's value. For data 18
    // the loop ends at r = 4.
    for (std::int32_t r = 0; r < 9; ++r) {
        std::uint32_t d = 0;
        if (AlignmentData(r, d) && d == data) {
            row = r;
            return true;
        }
    }
    return false;
}

std::string KtTextEntityHost::AlignmentName(std::int32_t) { return std::string(); }

std::string KtTextEntityHost::FontName(std::int32_t row)
{
    KtTextServices* s = KtTextGetServices();
    // The negative test comes before the cast: -1 turned into an unsigned row would be a huge
    // index.
    return s && row >= 0 ? s->FontName(static_cast<std::uint32_t>(row)) : std::string();
}

bool KtTextEntityHost::IsTrueTypeFont(std::int32_t) { return false; }

std::int32_t KtTextEntityHost::MapVectorFonts(KtDbDrawing*, const char*, std::int32_t, const char*, int&, double&)
{
    return -1;
}

double KtTextEntityHost::DrawingTabWidth(KtDbDrawing*)
{
    return KtNumberSetting(kMeasurementSystem) != 0 ? kInchTabWidth : kMetricTabWidth;
}

bool KtTextEntityHost::ChangeFont(KtDbDrawing*) { return false; }

std::size_t KtTextEntityHost::FormulaSize(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula)
{
    KtFieldAnswers* answers = KtGetFieldAnswers();
    // A size of 0 tells KtDbText::fragments that there is nothing to expand, so without a field
    // answerer the formula text stays as typed.
    return answers ? answers->FormulaSize(drawing, context, formula) : 0;
}

std::string KtTextEntityHost::FormulaValue(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula)
{
    KtFieldAnswers* answers = KtGetFieldAnswers();
    // Without an answerer the formula stands for its own value.
    return answers ? answers->FormulaValue(drawing, context, formula) : formula;
}

int KtTextEntityHost::FormulaCheck(KtDbDrawing* drawing, const std::string& text)
{
    KtFieldAnswers* answers = KtGetFieldAnswers();
    return answers ? answers->FormulaCheck(drawing, text) : -1;
}

std::string KtTextEntityHost::ColorName(KtDbDrawing* drawing, std::int32_t color)
{
    return drawing ? drawing->PaletteRowName(color) : std::string();
}

bool KtTextEntityHost::IsACADPalette(KtDbDrawing*) { return false; }

int KtTextEntityHost::AcadColorIndex(std::int32_t color) { return color; }

KtTextEntityHost* KtSetTextEntityHost(KtTextEntityHost* host)
{
    // Handing back the previous pointer lets a caller install a host for a while and restore the
    // old one afterwards. The result is null if the default was in use, and passing null returns
    // to the default.
    KtTextEntityHost* before = g_host;
    g_host = host;
    return before;
}

KtTextEntityHost& KtGetTextEntityHost() { return g_host ? *g_host : g_defaultHost; }

// ---- Construction -----------------------------------------------------------------------------

KtDbText::KtDbText()
{
    m_tabWidth = KtNumberSetting(kMeasurementSystem) != 0 ? kInchTabWidth : kMetricTabWidth;
    // The runs need their owning text before anything is laid out, so the parent is set here and
    // again after each assignment to m_runs in the methods below.
    m_runs.SetParent(this);
}

KtDbText::KtDbText(const KtDbText& other) : KtDbEntity(other), KtTextOwner(other)
{
    CopyData(other);
}

KtDbText& KtDbText::operator=(const KtDbText& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

void KtDbText::CopyData(const KtDbText& other)
{
    // The base part goes first, then the fields of the text. Both the copy constructor and the
    // assignment come through here, so a new data member must be added to this list or copies will
    // lose it.
    KtDbEntity::CopyData(other);
    m_position = other.m_position;
    m_rotation = other.m_rotation;
    m_widthFactor = other.m_widthFactor;
    m_wrapWidth = other.m_wrapWidth;
    m_wrapHeight = other.m_wrapHeight;
    m_tabWidth = other.m_tabWidth;
    m_runs = other.m_runs;
    // The copied runs must refer to this text and not to the one they came from, so the parent is
    // set after the assignment.
    m_runs.SetParent(this);
    m_alignment = other.m_alignment;
    m_extentStale = other.m_extentStale;
    std::copy(std::begin(other.m_corners), std::end(other.m_corners), std::begin(m_corners));
    // Editing state belongs to the entity being edited and is not carried over: a copy starts
    // outside in-place editing and without a selection, even if the source was being edited.
    m_inplace = 0;
    m_selAnchor = m_selEnd = kNoSelection;
}

void KtDbText::SetExtentDirty()
{
    // Marks the stored corners as out of date. isHit reads this flag and skips its quick rejection
    // while it is set, so a change that moves or resizes the text must come through here or clicks
    // are tested against the old place.
    m_extentStale = 1;
    KtDbEntity::SetExtentDirty();
}

void KtDbText::ClearRunWidths()
{
    // Needed when something outside the runs changes their measured width, such as the width
    // factor or the tab width. The cached widths must be dropped before RecalcWrap, which would
    // otherwise break lines by the old measures.
    for (int i = 0; i < m_runs.GetSize(); ++i)
        m_runs[i].ClearWidthCache();
    SetExtentDirty();
}

void KtDbText::AfterRunsChanged()
{
    // Formulas are marked before the wrap is rebuilt, so that the layout works on the final runs.
    // Methods that replace the whole run array end with this call.
    if (IsFormula())
        m_runs.CheckFormulas();
    RecalcWrap();
    SetExtentDirty();
}

// ---- Readers ----------------------------------------------------------------------------------

int KtDbText::horizontalMode() const
{
    // Depends on the row order of three columns per group: rows 1, 4 and 7 form the centre column.
    // An unknown row reads as left here and as top in verticalMode().
    switch (m_alignment) {
    case 1: case 4: case 7: return kCentre;
    case 2: case 5: case 8: return kRight;
    default: return kLeft;
    }
}

int KtDbText::verticalMode() const
{
    if (m_alignment >= 0 && m_alignment <= 2)
        return kBottom;
    if (m_alignment >= 3 && m_alignment <= 5)
        return kMiddle;
    return kTop;
}

std::optional<std::string> KtDbText::RTFString() const { return m_runs.RTFString(GetDwg(), Layer()); }

int KtDbText::GetLineSize(int run, KtGeSize2d& size) { return m_runs.GetLineSize(run, size); }

int KtDbText::ValidateFormula() const { return KtGetTextEntityHost().FormulaCheck(GetDwg(), textString()); }

int KtDbText::SetSelection(std::uint32_t anchor, std::uint32_t end)
{
    m_selAnchor = anchor;
    // An end of kNoSelection collapses the selection to a caret at the anchor. The two ends are
    // stored as given, so the anchor may lie after the end; SetSelectionRTFString sorts them
    // itself.
    m_selEnd = end == kNoSelection ? anchor : end;
    return 1;
}

int KtDbText::GetSelection(std::uint32_t& anchor, std::uint32_t& end) const
{
    anchor = m_selAnchor;
    end = m_selEnd;
    return 1;
}

void KtDbText::fragments(KtTextFragmentArray& out, int evaluate, KtDbEntity* context) const
{
    // Works on the caller's array from here on, so expanding the formulas does not alter the
    // entity's own runs. The plain copy is the answer when evaluation is not asked for, the text
    // is no formula or it is in no drawing.
    out = m_runs;
    KtDbDrawing* dwg = GetDwg();
    if (!evaluate || !IsFormula() || !dwg)
        return;
    KtTextEntityHost& host = KtGetTextEntityHost();
    // The first pass finds the largest size any formula run asks for, and that one limit then
    // serves all of them. With sizes 8 and 20, both values may take up to 20 bytes.
    std::size_t most = 0;
    for (int i = 0; i < out.GetSize(); ++i)
        if (out[i].Flags() & F::kFormula)
            most = std::max(most, host.FormulaSize(dwg, context, out[i].TextString()));
    if (most == 0)
        return;
    bool expanded = false;
    for (int i = 0; i < out.GetSize(); ++i) {
        F& run = out[i];
        if (!(run.Flags() & F::kFormula))
            continue;
        std::string value = host.FormulaValue(dwg, context, run.TextString());
        // The value never takes more than the buffer the sizes asked for.
        value.resize(PfTextCodec::CutToBytes(value, most).size());
        run.SetText(value.c_str());
        // Clearing the bit marks the run as ordinary text. It also lets the run join its
        // neighbours below, should the format comparison take this bit into account.
        run.SetFlags(run.Flags() & ~F::kFormula);
        expanded = true;
    }
    if (!expanded)
        return;
    // Joins neighbouring runs of equal format now that the formulas are plain text. The index
    // stays put after a join, so a chain collapses into one run: "A", "B", "C" of one format
    // become "AB" and then "ABC". A run that ends a line is not joined with the next, because the
    // break between them would be lost.
    for (int i = 0; i + 1 < out.GetSize();) {
        F& run = out[i];
        const F& next = out[i + 1];
        if ((run.Flags() & F::kLineBreaks) || !run.IsSameFormat(next)) {
            ++i;
            continue;
        }
        run.SetText((run.TextString() + next.TextString()).c_str());
        // The joined run ends where the second one ended, so it takes over that run's line break.
        run.SetFlags((run.Flags() & ~F::kLineBreaks) | (next.Flags() & F::kLineBreaks));
        out.RemoveAt(i + 1);
    }
}

// ---- Setters ----------------------------------------------------------------------------------

void KtDbText::setPosition(const KtGePoint3d& p)
{
    // Refused before the change is opened, so a bad coordinate leaves neither a new position nor a
    // change behind.
    if (!IsFinite(p))
        return;
    KtEntityChange change(*this);
    m_position = p;
    SetExtentDirty();
}

void KtDbText::setRotation(const KtGeAngle& a)
{
    if (!std::isfinite(double(a)))
        return;
    KtEntityChange change(*this);
    m_rotation = a;
    SetExtentDirty();
}

void KtDbText::setWidthFactor(double f)
{
    // A factor that is no positive number would make the characters vanish
    // or turn round; it is refused.
    if (!(f > 0.0))
        return;
    KtEntityChange change(*this);
    m_widthFactor = std::min(f, kMaxWidthFactor);
    ClearRunWidths();
    RecalcWrap();
}

void KtDbText::setAlignment(std::int32_t row)
{
    KtTextEntityHost& host = KtGetTextEntityHost();
    std::uint32_t to = 0, from = 0;
    // A row the alignment table does not have would leave the box nowhere.
    if (!host.AlignmentData(row, to))
        return;
    if (!host.AlignmentData(m_alignment, from))
        from = to;
    KtEntityChange change(*this);
    // The insertion point moves so that the wrap box stays where it is on the drawing. Going from
    // row 0 (bottom left) to row 8 (top right) with a wrap width of 4 and a wrap height of 2 moves
    // the point 4 along the rotated baseline and 2 perpendicular to it. Without a wrap width the
    // point stays and the text shifts around it; the height alone does not cause a move.
    if (std::abs(m_wrapWidth) >= kZero) {
        const double r = double(m_rotation);
        const AcGeVector3d along(std::cos(r), std::sin(r), 0.0);
        const AcGeVector3d up(-std::sin(r), std::cos(r), 0.0);
        const double dx = (HorizontalFraction(to & kHorizontalBits) - HorizontalFraction(from & kHorizontalBits)) *
                          m_wrapWidth;
        m_position += along * dx;
        if (std::abs(m_wrapHeight) >= kZero) {
            const double dy =
                (VerticalFraction(to & kVerticalBits) - VerticalFraction(from & kVerticalBits)) * m_wrapHeight;
            m_position += up * dy;
        }
    }
    m_alignment = row;
    SetExtentDirty();
}

void KtDbText::setHorizontalMode(int h)
{
    KtTextEntityHost& host = KtGetTextEntityHost();
    std::uint32_t data = 0;
    std::int32_t row = 0;
    if (!host.AlignmentData(m_alignment, data))
        return;
    // Swaps the horizontal bits and keeps the vertical ones. From row 4, data 18, h = 4 gives 16 |
    // 4 = 20, which is row 5. An h such as 3 matches no row of the default table and changes
    // nothing. Unlike setAlignment, this leaves the insertion point alone.
    data = (data & ~kHorizontalBits) | (static_cast<std::uint32_t>(h) & kHorizontalBits);
    if (!host.FindAlignmentRow(data, row))
        return;
    KtEntityChange change(*this);
    m_alignment = row;
    SetExtentDirty();
}

void KtDbText::setVerticalMode(int v)
{
    KtTextEntityHost& host = KtGetTextEntityHost();
    std::uint32_t data = 0;
    std::int32_t row = 0;
    if (!host.AlignmentData(m_alignment, data))
        return;
    // Here v is one of the vertical bits 8, 16 or 32, already in place and not a number from 0 to
    // 2. From row 4, data 18, v = 8 gives 2 | 8 = 10, which is row 7.
    data = (data & ~kVerticalBits) | (static_cast<std::uint32_t>(v) & kVerticalBits);
    if (!host.FindAlignmentRow(data, row))
        return;
    KtEntityChange change(*this);
    m_alignment = row;
    SetExtentDirty();
}

void KtDbText::SetWrapWidth(double w)
{
    // Not a number, like a negative width, means no wrap.
    if (!(w > 0.0) || !std::isfinite(w))
        w = 0.0;
    KtEntityChange change(*this);
    m_wrapWidth = w;
    if (std::abs(w) < kZero) {
        ClearWordWrap();
    } else {
        // Wrapping and formulas exclude each other: a real wrap width takes the formula flag away,
        // and FormulaTransition resets the wrap width to zero when the flag is switched on.
        m_property.SetFlags(m_property.Flags() & ~kFlagFormula);
        RecalcWrap();
    }
    SetExtentDirty();
}

void KtDbText::SetWrapHeight(double h)
{
    if (!(h > 0.0) || !std::isfinite(h))
        h = 0.0;
    KtEntityChange change(*this);
    m_wrapHeight = h;
}

void KtDbText::SetTabWidth(double t)
{
    // Tab stops closer than the zero tolerance would not survive the file.
    if (!std::isfinite(t) || t < kZero || KtGe::IsEqualTo(t, m_tabWidth))
        return;
    KtEntityChange change(*this);
    m_tabWidth = t;
    ClearRunWidths();
    RecalcWrap();
}

void KtDbText::SetHeight(double h)
{
    if (!std::isfinite(h))
        return;
    KtEntityChange change(*this);
    for (int i = 0; i < m_runs.GetSize(); ++i)
        m_runs[i].SetHeight(h);
    RecalcWrap();
    SetExtentDirty();
}

void KtDbText::SetFaceRow(std::int32_t font)
{
    KtEntityChange change(*this);
    for (int i = 0; i < m_runs.GetSize(); ++i)
        m_runs[i].SetFont(static_cast<std::uint32_t>(font));
    RecalcWrap();
    SetExtentDirty();
}

void KtDbText::SetFontEffects(unsigned long effects)
{
    KtEntityChange change(*this);
    for (int i = 0; i < m_runs.GetSize(); ++i) {
        F& run = m_runs[i];
        // Only the effect bits are replaced. The line breaks and the formula mark share the same
        // word and must survive, or the text would lose its lines.
        run.SetFlags((run.Flags() & ~F::kEffects) | (static_cast<std::uint32_t>(effects) & F::kEffects));
    }
    RecalcWrap();
    SetExtentDirty();
}

void KtDbText::SetTextString(const char* text, const KtTextFragment& format)
{
    KtEntityChange change(*this);
    m_runs.SetToText(text, format);
    AfterRunsChanged();
}

void KtDbText::SetFragments(const KtTextFragmentArray& runs)
{
    KtEntityChange change(*this);
    // The copy is made before m_runs is written, so the argument may refer to this text's own
    // runs.
    KtTextFragmentArray copy(runs);
    m_runs = copy;
    m_runs.SetParent(this);
    AfterRunsChanged();
}

void KtDbText::SetFragments(const KtTextFragment& run)
{
    KtEntityChange change(*this);
    // Held in a string of its own so that the character pointer stays valid while SetToText
    // rewrites the runs.
    const std::string text = run.TextString();
    m_runs.SetToText(text.c_str(), run);
    AfterRunsChanged();
}

bool KtDbText::SetRTFString(const char* rtf, const KtTextFragment& format)
{
    // Converted first and taken only when it gave runs: a text that cannot
    // be read keeps what the entity held.
    KtTextFragmentArray converted;
    converted.SetParent(this);
    if (rtf)
        converted.SetRTFString(GetDwg(), rtf, format);
    if (converted.GetSize() == 0)
        return false;
    KtEntityChange change(*this);
    m_runs = converted;
    m_runs.SetParent(this);
    AfterRunsChanged();
    return true;
}

bool KtDbText::SetSelectionRTFString(const char* rtf, const KtTextFragment& format)
{
    // Meaningful only during in-place editing, between BeginInplaceEdit and EndInplaceEdit. The
    // result is built aside, and the entity is touched only after all the checks have passed, so a
    // false return leaves text and selection as they were.
    if (!m_inplace || !rtf)
        return false;
    KtTextFragmentArray converted;
    converted.SetParent(this);
    converted.SetRTFString(GetDwg(), rtf, format);
    if (converted.GetSize() == 0)
        return false;
    // The user may have selected backwards. A position holds the run number in the upper 16 bits
    // and the character in the lower 16, so comparing the plain numbers orders them correctly:
    // 0x00010004 comes before 0x00020001.
    std::uint32_t first = m_selAnchor, second = m_selEnd;
    if (first > second)
        std::swap(first, second);
    const int r1 = static_cast<int>(first >> 16), r2 = static_cast<int>(second >> 16);
    const unsigned c1 = first & 0xFFFFu, c2 = second & 0xFFFFu;
    // A selection can be out of date against the present runs. Since the ends are sorted, checking
    // r2 covers r1 as well. A character index equal to the run's length is allowed and means the
    // place after its last character.
    if (r2 >= m_runs.GetSize() || c1 > m_runs[r1].NumCharacters() || c2 > m_runs[r2].NumCharacters())
        return false;
    // The runs outside the selection keep their formats: the run of the
    // first end keeps its head, the run of the second end its tail.
    KtTextFragmentArray result;
    result.SetParent(this);
    for (int i = 0; i < r1; ++i)
        result.Add(m_runs[i]);
    // With "Hello" selected from character 2 to 4 and "XY" inserted, the head is "He" and the tail
    // is "o", giving "HeXYo". A selection that starts at character 0 needs no head, which avoids
    // an empty run.
    if (c1 > 0) {
        F head(m_runs[r1]);
        const std::string& text = m_runs[r1].TextString();
        head.SetText(text.substr(0, PfTextCodec::CharsToBytes(text, c1)).c_str());
        // The head now continues into the inserted text, so a break it carried would split the
        // line in the wrong place.
        head.SetFlags(head.Flags() & ~F::kLineBreaks);
        result.Add(head);
    }
    for (int i = 0; i < converted.GetSize(); ++i)
        result.Add(converted[i]);
    // Noted before the tail is added, so it points just behind the last inserted character. The
    // converted runs are not empty, so the index is at least 0.
    const int cursorRun = result.GetSize() - 1;
    const unsigned cursorChar = result[cursorRun].NumCharacters();
    F tail(m_runs[r2]);
    const std::string& text = m_runs[r2].TextString();
    tail.SetText(text.substr(PfTextCodec::CharsToBytes(text, c2)).c_str());
    // Added even when its text is empty, because its flags still carry the line break of the run
    // where the selection ended.
    result.Add(tail);
    for (int i = r2 + 1; i < m_runs.GetSize(); ++i)
        result.Add(m_runs[i]);
    KtEntityChange change(*this);
    // The cursor is turned into a plain character count here and back into a run position after
    // AfterRunsChanged. Rebuilding the wrap may change where runs begin, so a run number taken now
    // could point elsewhere afterwards.
    const unsigned cursor = result.TextPosToCharacter(KtTextPos(static_cast<unsigned>(cursorRun), cursorChar));
    m_runs = result;
    m_runs.SetParent(this);
    AfterRunsChanged();
    m_selAnchor = m_selEnd = m_runs.CharacterToTextPos(cursor);
    return true;
}

void KtDbText::setMirroredX(int) { KtEntityChange change(*this); }
void KtDbText::setMirroredY(int) { KtEntityChange change(*this); }
void KtDbText::setNormal(const AcGeVector3d&) { KtEntityChange change(*this); }

void KtDbText::BeginInplaceEdit()
{
    m_inplace = 1;
    // Editing starts with a caret at position 0, the first character of the first run, which is
    // different from kNoSelection.
    m_selAnchor = m_selEnd = 0;
}

void KtDbText::EndInplaceEdit()
{
    m_inplace = 0;
    m_selAnchor = m_selEnd = kNoSelection;
}

// ---- Properties -----------------------------------------------------------------------------------

void KtDbText::FormulaTransition(std::int32_t oldFlags, std::int32_t newFlags)
{
    // Acts only when the formula bit changes. It must run before the new flags are stored, because
    // the callers pass Flags() as the old state; after the store both would be equal and nothing
    // would happen.
    const bool was = (oldFlags & kFlagFormula) != 0, now = (newFlags & kFlagFormula) != 0;
    if (!was && now) {
        // A formula text does not wrap, so the wrap is removed before the runs are searched for
        // formulas.
        SetWrapWidth(0.0);
        m_runs.CheckFormulas();
        SetExtentDirty();
    } else if (was && !now) {
        m_runs.ClearFormulas();
        SetExtentDirty();
    }
}

void KtDbText::SetProperty(const KtProperty& property)
{
    FormulaTransition(Flags(), property.Flags());
    if (KtDbDrawing* dwg = GetDwg()) {
        std::int32_t colour = 0;
        // Each run has its own colour, so a new pen reaches the characters only by being written
        // into the runs. If the pen gives no colour, the runs keep theirs.
        if (dwg->GetActuals(property.Pen(), &colour, nullptr, nullptr))
            for (int i = 0; i < m_runs.GetSize(); ++i)
                m_runs[i].SetColor(colour);
    }
    KtDbEntity::SetProperty(property);
}

void KtDbText::SetFlags(std::int32_t flags)
{
    FormulaTransition(Flags(), flags);
    KtDbEntity::SetFlags(flags);
}

void KtDbText::SetPen(std::int32_t pen, bool record)
{
    if (KtDbDrawing* dwg = GetDwg()) {
        std::int32_t now = 0, then = 0;
        const bool hasNew = dwg->GetActuals(pen, &now, nullptr, nullptr);
        const bool hasOld = dwg->GetActuals(Pen(), &then, nullptr, nullptr);
        // The runs are recoloured only when the colour really changes or the old one cannot be
        // found. Switching between two pens of the same colour therefore keeps runs that were
        // coloured one by one. Both colours are read before the base class stores the new pen.
        if (hasNew && (!hasOld || now != then))
            for (int i = 0; i < m_runs.GetSize(); ++i)
                m_runs[i].SetColor(now);
    }
    KtDbEntity::SetPen(pen, record);
}

void KtDbText::SetPenColor(std::int32_t colour)
{
    for (int i = 0; i < m_runs.GetSize(); ++i)
        m_runs[i].SetColor(colour);
    KtDbEntity::SetPenColor(colour);
}

std::uint32_t KtDbText::MPF()
{
    // Tells which properties the text can give without ambiguity. The layer is offered in each
    // case, the colour and the font only if every run agrees with the first. Two runs in one font
    // but with different heights still offer the colour if they share it.
    std::uint32_t which = KtMatchProperty::kLayer;
    // An empty text has no run to give a colour or a font.
    if (m_runs.GetSize() == 0)
        return which;
    const F& first = m_runs[0];
    bool sameColour = true, sameFont = true;
    for (int i = 1; i < m_runs.GetSize(); ++i) {
        sameColour = sameColour && m_runs[i].Color() == first.Color();
        sameFont = sameFont && SameFontGroup(m_runs[i], first);
    }
    if (sameColour)
        which |= KtMatchProperty::kColor;
    if (sameFont)
        which |= KtMatchProperty::kFont;
    return which;
}

void KtDbText::GetMatchProperty(KtMatchProperty& match)
{
    KtDbEntity::GetMatchProperty(match);
    if (m_runs.GetSize() == 0)
        return;
    // The first run speaks for the whole text, whereas the width factor is taken from the entity,
    // since runs do not carry one of their own here.
    const F& first = m_runs[0];
    if (match.which & KtMatchProperty::kFont) {
        match.textFont.SetFaceRow(static_cast<std::int32_t>(first.Font()));
        match.textFont.SetFlags(first.Flags());
        match.textFont.SetHeight(first.Height());
        match.textFont.SetWidthFactor(m_widthFactor);
    }
    if (match.which & KtMatchProperty::kColor)
        match.colour = first.Color();
}

void KtDbText::MatchProperty(KtMatchProperty& match)
{
    KtDbEntity::MatchProperty(match);
    // The host has to agree to a font change. The default host answers no, so without an installed
    // host only the base properties are matched.
    if (!(match.which & KtMatchProperty::kFont) || !KtGetTextEntityHost().ChangeFont(GetDwg()))
        return;
    const KtGeFont& f = match.textFont;
    SetFaceRow(f.FaceRow());
    SetFontEffects(f.Flags());
    SetHeight(f.Height());
    setWidthFactor(f.WidthFactor());
}

// ---- Inquiry ------------------------------------------------------------------------------------------

void KtDbText::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    KtTextEntityHost& host = KtGetTextEntityHost();
    KtDbDrawing* dwg = GetDwg();
    const std::string plain = textString();
    // An empty text answers as a text of one empty run would.
    const F first = m_runs.GetSize() > 0 ? m_runs[0] : F();
    // Compares font rows only, so a text that is partly bold still shows its font name and not
    // "Mixed"; SameFontGroup is stricter and looks at the flags and the height too.
    bool sameHeight = true, sameFont = true, sameColour = true;
    for (int i = 1; i < m_runs.GetSize(); ++i) {
        sameHeight = sameHeight && m_runs[i].Height() == first.Height();
        sameFont = sameFont && m_runs[i].Font() == first.Font();
        sameColour = sameColour && m_runs[i].Color() == first.Color();
    }
    int row = 0;
    row = d->AddPointRow(kIdsBasepoint, m_position, kFmtLength, row);
    {
        char preview[64];
        const std::size_t bytes = PfTextCodec::CharsToBytes(plain, kPreviewCharacters);
        // The preview's size leaves room for the three dots and the terminator.
        CAD_StrFlattenLines(plain.c_str(), preview, std::min(bytes + 5, sizeof preview));
        row = d->AddLabelRow(kIdsText, preview, row);
    }
    row = d->AddIntegerRow(kIdsCharacters, static_cast<std::int32_t>(PfTextCodec::CodePointCount(plain)), row);
    if (sameHeight)
        row = d->AddNumberRow(kIdsHeight, first.Height(), kFmtSize, row);
    else
        row = d->AddLabelRow(kIdsHeight, IdsText(kIdsMixed, "Mixed"), row);
    row = d->AddNumberRow(kIdsAspect, m_widthFactor, kFmtRatio, row);
    row = d->AddNumberRow(kIdsAngle, double(m_rotation), kFmtAngle, row);
    const std::string fontName =
        sameFont ? FirstCharacters(host.FontName(static_cast<std::int32_t>(first.Font())), kFontNameCharacters)
                 : IdsText(kIdsMixed, "Mixed");
    row = d->AddLabelRow(kIdsFont, fontName, row);
    row = d->AddLabelRow(kIdsJustification, FirstCharacters(host.AlignmentName(m_alignment), kRowNameCharacters),
                         row);
    if (std::abs(m_wrapWidth) < kZero)
        row = d->AddLabelRow(kIdsWrapWidth, IdsText(kIdsNone, "None"), row);
    else
        row = d->AddNumberRow(kIdsWrapWidth, m_wrapWidth, kFmtSize, row);
    row = d->AddNumberRow(kIdsTabWidth, m_tabWidth, kFmtSize, row);
    row = d->AddPropertyRows(this, row, 128);
    const bool bordered = (Flags() & kFlagBorder) != 0;
    // The border is drawn in the pen colour, so a bordered text whose runs all agree still counts
    // as mixed when the pen has another colour.
    if (bordered && sameColour && PenColor() != first.Color())
        sameColour = false;
    if (sameColour) {
        const std::int32_t c = first.Color();
        std::string name;
        // These two values stand for a colour defined elsewhere, so the row shows the colour the
        // pen resolves to, followed by the name of the setting in brackets. If nothing can be
        // resolved, palette row 0 is named.
        if (c == -1 || c == -2) {
            std::int32_t resolved = 0;
            if (!dwg || !dwg->GetActuals(Pen(), &resolved, nullptr, nullptr))
                resolved = 0;
            name = host.ColorName(dwg, resolved) + " (" + host.ColorName(dwg, c) + ")";
        } else {
            name = host.ColorName(dwg, c);
        }
        // Palette rows count from 0 but are shown from 1, so row 6 appears as "7: " and its name.
        // With an ACAD palette the host supplies the number, and negative values show as 0.
        const int number = host.IsACADPalette(dwg) ? (c < 0 ? 0 : host.AcadColorIndex(c)) : c + 1;
        row = d->AddLabelRow(kIdsColor, std::to_string(number) + ": " + name, row);
    } else {
        row = d->AddLabelRow(kIdsColor, IdsText(kIdsMixed, "Mixed"), row);
    }
    d->AddPropertyRows(this, row, (bordered ? 93u : 81u) + 0x100u);
}

// ---- Edit dialog -------------------------------------------------------------------------------------------

int KtDbText::EditDlgID() { return KtGetEntityAidsHost().Is3D() ? kEditDlg3D : kEditDlg2D; }

EDITDLGDATA* KtDbText::EditDlgDataPtr() { return g_rows; }

void KtDbText::EditDlgSetData()
{
    // The first text fills the buffers; each later one is only compared with them and marks the
    // rows where it differs. The state is read once at the start because kRowFilled is set at the
    // end of this same call.
    const bool first = (g_rows[0].state & kRowFilled) == 0;
    const F run0 = m_runs.GetSize() > 0 ? m_runs[0] : F();
    auto effect = [](const F& r, int k) { return (r.Flags() & kEffectBits[k]) ? 1 : 0; };
    const std::int32_t ints[2] = {static_cast<std::int32_t>(run0.Font()), m_alignment};
    const double doubles[8] = {m_position.x, m_position.y, m_position.z, run0.Height(),
                               m_widthFactor, m_wrapWidth, m_tabWidth, double(m_rotation)};
    std::int32_t checks[5];
    for (int k = 0; k < 4; ++k)
        checks[k] = effect(run0, k);
    checks[4] = (Flags() & kFlagBorder) ? 1 : 0;
    if (first) {
        std::copy(ints, ints + 2, g_ints);
        std::copy(doubles, doubles + 8, g_doubles);
        std::copy(checks, checks + 5, g_checks);
    } else {
        for (int k = 0; k < 2; ++k)
            if (g_ints[k] != ints[k])
                g_rows[k].state |= kRowDiffers;
        for (int k = 0; k < 8; ++k)
            if (!KtGe::IsEqualTo(g_doubles[k], doubles[k]))
                g_rows[2 + k].state |= kRowDiffers;
        for (int k = 0; k < 5; ++k)
            if (g_checks[k] != checks[k])
                g_rows[10 + k].state |= kRowDiffers;
    }
    // The per-run items against every run of this text.
    for (int i = first ? 1 : 0; i < m_runs.GetSize(); ++i) {
        const F& r = m_runs[i];
        if (static_cast<std::int32_t>(r.Font()) != g_ints[0])
            g_rows[0].state |= kRowDiffers;
        if (!KtGe::IsEqualTo(r.Height(), g_doubles[3]))
            g_rows[5].state |= kRowDiffers;
        for (int k = 0; k < 4; ++k)
            if (effect(r, k) != g_checks[k])
                g_rows[10 + k].state |= kRowDiffers;
    }
    g_rows[0].state |= kRowFilled;
}

void KtDbText::EditDlgApply()
{
    // Only rows the user changed are written, so several texts can be edited together and keep
    // their other values. The alignment goes before the position because setAlignment may move the
    // insertion point: a coordinate typed by the user then wins, and an untouched one keeps the
    // moved value. It also goes before the wrap width and the angle, so the move is worked out
    // with the old box.
    if (RowChanged(g_rows, 0))
        SetFaceRow(g_ints[0]);
    if (RowChanged(g_rows, 1))
        setAlignment(g_ints[1]);
    if (RowChanged(g_rows, 2) || RowChanged(g_rows, 3) || RowChanged(g_rows, 4)) {
        KtGePoint3d p = m_position;
        if (RowChanged(g_rows, 2))
            p.x = g_doubles[0];
        if (RowChanged(g_rows, 3))
            p.y = g_doubles[1];
        if (RowChanged(g_rows, 4))
            p.z = g_doubles[2];
        setPosition(p);
    }
    if (RowChanged(g_rows, 5))
        SetHeight(g_doubles[3]);
    if (RowChanged(g_rows, 6))
        setWidthFactor(g_doubles[4]);
    if (RowChanged(g_rows, 7))
        SetWrapWidth(g_doubles[5]);
    if (RowChanged(g_rows, 8))
        SetTabWidth(g_doubles[6]);
    if (RowChanged(g_rows, 9))
        setRotation(KtGeAngle(g_doubles[7]));
    if (RowChanged(g_rows, 14))
        SetFlags(g_checks[4] ? (Flags() | kFlagBorder) : (Flags() & ~kFlagBorder));
    bool effects = false;
    for (int k = 0; k < 4; ++k)
        effects = effects || RowChanged(g_rows, 10 + k);
    // Effects are set bit by bit instead of through SetFontEffects, which would replace them all.
    // If only bold was changed, a run that is underlined stays underlined.
    if (effects) {
        KtEntityChange change(*this);
        for (int i = 0; i < m_runs.GetSize(); ++i) {
            F& r = m_runs[i];
            std::uint32_t f = r.Flags();
            for (int k = 0; k < 4; ++k)
                if (RowChanged(g_rows, 10 + k))
                    f = g_checks[k] ? (f | kEffectBits[k]) : (f & ~kEffectBits[k]);
            r.SetFlags(f);
        }
    }
    // The effects loop writes the runs directly, so the layout is rebuilt once at the end. This
    // also runs when no row has changed.
    RecalcWrap();
    SetExtentDirty();
}

// ---- Selection, bars, menus, editing aids ------------------------------------------------------------------

int KtDbText::IsSelectable(std::int32_t commandId, int flag)
{
    // These commands accept a text without asking the base class.
    if (commandId == 20 || commandId == 21 || (commandId >= 256 && commandId <= 259) || commandId == 419)
        return 1;
    return KtDbEntity::IsSelectable(commandId, flag);
}

void KtDbText::AppendContextMenu_Edit(int, KtCmd* cmd) { CAD_MnuAppend(cmd, kCmdEditText, 0); }

void KtDbText::AddControls(KtControlBarFace* bar, int how)
{
    if (!bar)
        return;
    for (int id : {2413, 2414, 2410, 2409, 2415, 2611, 2389})
        bar->AddControl(id, 0, false);
    bar->AddCommand(kCmdEditText, 128, false);
    KtDbEntity::AddControls(bar, how);
    bar->AddCommand(kCmdToPolylines, 0, false);
}

int KtDbText::Stretch2D(const KtStretch& stretch, KtSet& set)
{
    // The text is moved as a whole by the displacement and not deformed: the function handed over
    // changes the insertion point and nothing else.
    return KtStretchApply(*this, stretch, set,
                          [&](KtDbText& text) { text.setPosition(text.position() + stretch.displacement); });
}

int KtDbText::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // The region is tested in the given view first; a text that fails is not moved and 0 is
    // returned.
    if (!CAD_EntityInRegion3D(this, stretch.regionKind, stretch.box3d, stretch.polygon, 0x21, view))
        return 0;
    return Stretch2D(stretch, set);
}

int KtDbText::GetAbout(KtGePoint3d& point) const
{
    point = m_position;
    return 1;
}

KtSet* KtDbText::Flatten(const AcGePlane& plane) const
{
    auto set = std::make_unique<KtSet>();
    // The copy is what gets moved onto the plane; this text stays unchanged. Only the insertion
    // point is projected, while rotation and sizes are kept. The caller takes over the returned
    // set.
    auto copy = std::make_unique<KtDbText>(*this);
    copy->m_position = plane.closestPointTo(m_position);
    copy->SetExtentDirty();
    set->Add(copy.release());
    if (set->GetEntityCount() == 0)
        return nullptr;
    return set.release();
}

bool KtDbText::Is3D() const { return !(std::abs(m_position.z) < kZero); }

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbText::isHit(KtHit& hit)
{
    const bool normalised = (hit.Flags() & KtHit::kNormalised) != 0;
    const double aperture = hit.WorldAperture();
    const AcGePoint2d& at = hit.WorldPoint();
    // The stored corners reject a click far from the text before any
    // layout work, for as long as they describe the text.
    if (!normalised && !m_extentStale) {
        KtGeBox2d box;
        for (int i = 0; i < 4; ++i) {
            const KtGePoint2d c(m_corners[i].x, m_corners[i].y);
            if (i == 0)
                box.set(c, c);
            else
                box.set(KtGePoint2d(std::min(box.Min().x, c.x), std::min(box.Min().y, c.y)),
                        KtGePoint2d(std::max(box.Max().x, c.x), std::max(box.Max().y, c.y)));
        }
        CAD_HitMapBox(hit, box);
        if (!(at.x >= box.Min().x - aperture && at.x <= box.Max().x + aperture && at.y >= box.Min().y - aperture &&
              at.y <= box.Max().y + aperture))
            return 0;
    }
    KtGePoint3d corners[4];
    if (normalised) {
        // A click on the insertion point counts as a hit even where the characters lie elsewhere,
        // and it avoids the layout work of GetBoundingBox.
        if (hit.isOn(m_position))
            return 1;
        GetBoundingBox(corners, GetDwg());
        KtGePoint3d eye[4];
        double depth = 0;
        for (int i = 0; i < 4; ++i) {
            eye[i] = hit.EyeMatrix() * corners[i];
            // Keeps the largest eye-space z of the four corners, which is reported as the depth of
            // the hit.
            depth = i == 0 ? eye[i].z : std::max(depth, eye[i].z);
        }
        KtGePoint2dArray clipped;
        KtView* view = hit.GetView();
        // Fewer than three points left after clipping form no area, so nothing of the text can be
        // hit in this view. A hit without a view ends here too.
        if (!view || view->ClipPolygonECtoNC(eye, 4, clipped) < 3)
            return 0;
        const KtGePolygon outline(clipped, static_cast<unsigned>(clipped.GetSize()));
        if (outline.IsPointIn(hit.HitPoint())) {
            hit.CurrentResult().depth = depth;
            return 1;
        }
        // Covers clicks just outside the outline but within reach of an edge. The remainder closes
        // the outline: for i = 3 the edge runs from corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i)
            if (hit.isOn(corners[i], corners[(i + 1) % 4])) {
                hit.CurrentResult().onArc = 1;
                return 1;
            }
        return 0;
    }
    const KtGePoint3d anchor = CAD_HitMapPoint(hit, m_position);
    if (std::hypot(anchor.x - at.x, anchor.y - at.y) < aperture)
        return 1;
    GetBoundingBox(corners, GetDwg());
    for (KtGePoint3d& c : corners) {
        // The corners are mapped in the same way as the insertion point above and flattened to z =
        // 0, because the test against the world point is two-dimensional.
        c = CAD_HitMapPoint(hit, c);
        c.z = 0;
    }
    // The boundary counts as inside.
    const KtGePolygon quad(corners[0], corners[1], corners[2], corners[3]);
    if (quad.IsPointIn(at))
        return 1;
    for (int i = 0; i < 4; ++i)
        if (hit.isOn(corners[i], corners[(i + 1) % 4], 1, 1))
            return 1;
    return 0;
}
