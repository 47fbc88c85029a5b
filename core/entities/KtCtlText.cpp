/*
 * Carries values between the bar's text controls and three holders: the in-place editor, the bar's
 * entity and the defaults behind KtTextEditHost. Init seeds font, alignment, height and angle from
 * the defaults, UpdateOnChange reads the bar's text, and UpdateState reads the running editor's
 * selection. The Apply methods go the other way: font, height and alignment try the editor first
 * and stop there when one runs, while the other controls go straight to the entity or the
 * defaults. Entity edits pass through KtCtl_TextBase::Change, which brackets them in the bar's
 * transaction.
 */
#include "core/entities/KtCtlText.h"

#include <cmath>

#include "core/entities/KtDbText.h"
#include "core/entities/KtTextEditHost.h"

namespace {

// Wrap widths smaller than this in size count as no wrapping.
constexpr double kZero = 1e-6;
// The font dialog the font control answers for.
constexpr int kFontDialogCommand = 219;
constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::uint32_t kFontStyle = 0x2001400;
constexpr std::uint32_t kAlignStyle = 0x2400;
constexpr std::uint32_t kWrapFieldStyle = 0x202800;
constexpr std::int32_t kFmtSize = 0x24020103;
constexpr std::int32_t kFmtAngle = 0x30103;
constexpr std::int32_t kIconHeight = 3215;
constexpr std::int32_t kIconAngle = 3207;
constexpr std::int32_t kIconWrap = 3269;

// A change of the editor's selection to one attribute of format, between
// hiding and showing the caret; false when no editor runs.
bool ChangeEditorSelection(const KtTextFragment& format, unsigned long mask, bool nested)
{
    KtTextEditHost& host = KtGetTextEditHost();
    KtDbText* editing = host.EditorText(nested);
    // Leaves before the caret is touched, so the caller can go on to the entity and the defaults
    // with hide and show still balanced.
    if (!editing)
        return false;
    host.HideCaret();
    // The callers set a single attribute in format, so mask must name that same attribute; the
    // others hold only their initial values.
    editing->SetSelectionFormat(format, mask);
    host.ShowCaret(1);
    return true;
}

// The format of the editor's selection; false when no editor runs or the
// selection names no run.
bool EditorSelectionFormat(KtTextFragment& format, unsigned long mask)
{
    KtDbText* editing = KtGetTextEditHost().EditorText(false);
    // On false, format holds nothing to show, and the callers leave their control as it was.
    return editing && editing->GetSelectionFormat(format, mask);
}

} // namespace

KtDbText* KtCtl_TextBase::Text() const
{
    KtDbEntity* e = m_control.GetBar() ? m_control.GetBar()->GetEntity() : nullptr;
    // The type tag is compared before the cast, so no bar, no entity and an entity of another type
    // all give null.
    return e && e->GetTYPE() == KtDbText::kType ? static_cast<KtDbText*>(e) : nullptr;
}

// The template's body is in this source file, so only code here can instantiate it with a new
// callable.
template <typename F> bool KtCtl_TextBase::Change(F change) const
{
    KtDbText* t = Text();
    if (!t)
        return false;
    // A text was found, so the bar exists and needs no second null test.
    m_control.GetBar()->BeginTransaction(t, nullptr);
    change(*t);
    m_control.GetBar()->EndTransaction(t, nullptr);
    return true;
}

// ---- Font and alignment --------------------------------------------------------------------------

void KtCtl_TextFont::UpdateOnChange()
{
    // The first fragment speaks for the whole text, even when later ones use other fonts; a text
    // without fragments leaves the shown row alone.
    KtDbText* t = KtCtl_TextBase(*this).Text();
    if (t && t->fragments().GetSize() > 0)
        SetRow(static_cast<int>(t->fragments()[0].Font()));
}

void KtCtl_TextFont::UpdateState()
{
    KtTextFragment format;
    if (EditorSelectionFormat(format, KtTextFragment::kFormatFont))
        SetRow(static_cast<int>(format.Font()));
}

bool KtCtl_TextFont::Init()
{
    // Row -1 stands when the host has no font to give; it is set again after a failure so that
    // nothing half written to row gets through.
    std::int32_t row = -1;
    if (!KtGetTextEditHost().TextFont(row))
        row = -1;
    // Options 24: the label names the current row, the tip the table and the row.
    return CreateTable(kFontStyle, 24, kTable, row, 0);
}

void KtCtl_TextFont::ApplyRow(int row)
{
    // Set before the branch, so the control shows the row whether the editor, the entity or only
    // the default takes it.
    SetRow(row);
    // While the editor runs the font goes to the selected characters only.
    KtTextFragment format;
    format.SetFont(static_cast<std::uint32_t>(row));
    if (ChangeEditorSelection(format, KtTextFragment::kFormatFont, false))
        return;
    // Reached only when no editor runs. The default changes whether or not the bar holds a text,
    // so the result of Change is not needed.
    KtGetTextEditHost().SetTextFont(row);
    KtCtl_TextBase(*this).Change([&](KtDbText& t) { t.SetFaceRow(row); });
}

int KtCtl_TextFont::IsControlCommand(int id) { return id == kFontDialogCommand ? 1 : 0; }

void KtCtl_TextAlign::UpdateOnChange()
{
    if (KtDbText* t = KtCtl_TextBase(*this).Text())
        SetRow(t->alignment());
}

bool KtCtl_TextAlign::Init()
{
    std::int32_t row = -1;
    if (!KtGetTextEditHost().TextAlign(row))
        row = -1;
    // Options 40: the icon shows the current row's image, the tip the table and the row.
    return CreateTable(kAlignStyle, 40, kTable, row, 0);
}

void KtCtl_TextAlign::ApplyRow(int row)
{
    SetRow(row);
    KtTextEditHost& host = KtGetTextEditHost();
    // The editor's text takes the alignment; the default for new texts stays.
    if (KtDbText* editing = host.EditorText(false)) {
        host.HideCaret();
        // Alignment belongs to the whole text, so no selection mask is involved. This path
        // bypasses Change, opens no bar transaction and asks for the redraw itself.
        editing->setAlignment(row);
        host.ShowCaret(1);
        host.InvalidateViews();
        return;
    }
    KtCtl_TextBase(*this).Change([&](KtDbText& t) { t.setAlignment(row); });
    host.SetTextAlign(row);
}

// ---- Height and angle ------------------------------------------------------------------------------

bool KtCtl_TextHeight::Init()
{
    double height = 0.0;
    if (!KtGetTextEditHost().TextHeight(height))
        height = 0.0;
    return CreateNumber(kFieldStyle, 0x20, kFmtSize, kIconHeight, height, 0, 0, false);
}

void KtCtl_TextHeight::UpdateOnChange()
{
    KtDbText* t = KtCtl_TextBase(*this).Text();
    if (t && t->fragments().GetSize() > 0)
        SetNumber(t->fragments()[0].Height(), 0, 0, true);
}

void KtCtl_TextHeight::UpdateState()
{
    KtTextFragment format;
    if (EditorSelectionFormat(format, KtTextFragment::kFormatHeight))
        SetNumber(format.Height(), 0, 0, true);
}

void KtCtl_TextHeight::ApplyNumber(std::uint32_t, double value)
{
    KtTextFragment format;
    format.SetHeight(value);
    // An editor nested in the active command takes the height too.
    if (ChangeEditorSelection(format, KtTextFragment::kFormatHeight, true)) {
        SetNumber(value, 0, 0, true);
        return;
    }
    KtGetTextEditHost().SetTextHeight(value);
    // Change answers false without a text, and only then is the field set here; with a text,
    // UpdateOnChange is what reads the height back from the first fragment.
    if (!KtCtl_TextBase(*this).Change([&](KtDbText& t) { t.SetHeight(value); }))
        SetNumber(value, 0, 0, true);
}

bool KtCtl_TextAngleZ::Init()
{
    double angle = 0.0;
    if (!KtGetTextEditHost().TextAngle(angle))
        angle = 0.0;
    return CreateNumber(kFieldStyle, 0x20, kFmtAngle, kIconAngle, angle, 0, 0, false);
}

void KtCtl_TextAngleZ::UpdateOnChange()
{
    if (KtDbText* t = KtCtl_TextBase(*this).Text())
        SetNumber(double(t->rotation()), 0, 0, true);
}

void KtCtl_TextAngleZ::ApplyNumber(std::uint32_t, double value)
{
    KtTextEditHost& host = KtGetTextEditHost();
    // The default angle is stored first, whether or not the bar holds a text; a running editor is
    // not consulted.
    host.SetTextAngle(value);
    if (KtCtl_TextBase(*this).Change([&](KtDbText& t) { t.setRotation(KtGeAngle(value)); }))
        return;
    // Without a text the field shows the angle the host reports after storing it, which need not
    // equal the input; the input is shown if the host reports none.
    double shown = value;
    if (!host.TextAngle(shown))
        shown = value;
    SetNumber(shown, 0, 0, true);
}

// ---- Wrap width ------------------------------------------------------------------------------------

bool KtCtl_TextWrapWidth::Init()
{
    return CreateNumber(kWrapFieldStyle, 0x20, kFmtSize, kIconWrap, 0, 0, 0, false);
}

void KtCtl_TextWrapWidth::UpdateOnChange()
{
    KtDbText* t = KtCtl_TextBase(*this).Text();
    if (!t)
        return;
    const double w = t->WrapWidth();
    // The size decides, not the sign: a width of 0 clears the box, while -3 ticks it and is shown.
    // When the box is cleared the number is not overwritten, so the field keeps its last width.
    m_check = std::abs(w) >= kZero;
    if (m_check)
        SetNumber(w, 0, 0, true);
}

void KtCtl_TextWrapWidth::ApplyNumber(std::uint32_t, double value)
{
    if (!KtCtl_TextBase(*this).Change([&](KtDbText& t) { t.SetWrapWidth(value); }))
        SetNumber(value, 0, 0, true);
}

void KtCtl_TextWrapWidth::ApplyCheck(int state)
{
    const bool on = state != 0;
    // The width comes from the field: with 5 there, ticking writes 5 to the text and clearing
    // writes 0.
    const double value = GetField().values[0];
    // Change runs for both states, but the box becomes ticked only when a text took the width;
    // clearing works without a text too.
    if (KtCtl_TextBase(*this).Change([&](KtDbText& t) { t.SetWrapWidth(on ? value : 0.0); }) && on)
        m_check = true;
    if (!on)
        m_check = false;
}

// ---- Formula and border --------------------------------------------------------------------------

void KtCtl_TextIsFormula::UpdateOnChange()
{
    if (KtDbText* t = KtCtl_TextBase(*this).Text())
        SetCheck((t->Flags() & KtDbText::kFlagFormula) != 0);
}

void KtCtl_TextIsFormula::ApplyCheck(bool on)
{
    SetCheck(on);
    KtGetTextEditHost().SetTextIsFormula(on);
    KtCtl_TextBase(*this).Change([&](KtDbText& t) {
        // Validation runs only when the flag is being switched on, and before it is set. Flags are
        // read afterwards, so any flag changed by the validation is kept.
        if (on)
            t.ValidateFormula();
        t.SetFlags(on ? (t.Flags() | KtDbText::kFlagFormula) : (t.Flags() & ~KtDbText::kFlagFormula));
    });
}

void KtCtl_TextBorder::UpdateOnChange()
{
    if (KtDbText* t = KtCtl_TextBase(*this).Text())
        SetCheck((t->Flags() & KtDbText::kFlagBorder) != 0);
}

void KtCtl_TextBorder::ApplyCheck(bool on)
{
    SetCheck(on);
    KtGetTextEditHost().SetTextBorder(on);
    KtCtl_TextBase(*this).Change([&](KtDbText& t) {
        // Only the border bit changes; the formula bit and the other flags pass through as they
        // were.
        t.SetFlags(on ? (t.Flags() | KtDbText::kFlagBorder) : (t.Flags() & ~KtDbText::kFlagBorder));
    });
}
