/*
 * Gives text editing code the text settings of the drawing in the active view, together with the
 * in-place editor's caret and working copy. Nothing is cached: each call finds the drawing or the
 * editor again, so a change of the active view counts from the next call on. Without a drawing the
 * getters return false and leave their argument as it was, and the setters do nothing.
 */
#include "core/draw/KtDrawTextEditHost.h"

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeAngle.h"

KtDrawTextEditHost& KtTheDrawTextEditHost()
{
    // Built on the first call and kept until the program ends; all callers share this one object.
    static KtDrawTextEditHost host;
    return host;
}

// The result can be null, and every caller here tests it.
KtDwg* KtDrawTextEditHost::Drawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Hands out the editor's own working copy, not a duplicate, and null when no editor is active.
KtDbText* KtDrawTextEditHost::EditorText(bool nested)
{
    KtCmd_EditTextInplace* editor = KtCmd_EditTextInplace::Active(nested);
    return editor ? editor->WorkingCopy() : nullptr;
}

void KtDrawTextEditHost::HideCaret()
{
    if (KtCmd_EditTextInplace* editor = KtCmd_EditTextInplace::Active(true))
        editor->HideCaret();
}

void KtDrawTextEditHost::ShowCaret(int full)
{
    if (KtCmd_EditTextInplace* editor = KtCmd_EditTextInplace::Active(true))
        editor->ShowCaret(full);
}

// Redraws every view of the drawing, not just the active one, since each of them shows the text.
void KtDrawTextEditHost::InvalidateViews()
{
    KtDwg* dwg = Drawing();
    if (!dwg)
        return;
    for (KtView* view : KtGetCmdHost().DrawingViews(dwg))
        if (view)
            view->InvalidateView(nullptr, false, false);
}

bool KtDrawTextEditHost::TextFont(std::int32_t& row)
{
    KtDwg* dwg = Drawing();
    if (dwg)
        row = dwg->TextFont();
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextFont(std::int32_t row)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextFont(row);
}

bool KtDrawTextEditHost::TextHeight(double& height)
{
    KtDwg* dwg = Drawing();
    if (dwg)
        height = dwg->TextHeight();
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextHeight(double height)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextHeight(height);
}

bool KtDrawTextEditHost::TextAngle(double& angle)
{
    KtDwg* dwg = Drawing();
    // The drawing keeps a KtGeAngle; this conversion and the one in SetTextAngle mirror each
    // other.
    if (dwg)
        angle = double(dwg->TextAngle());
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextAngle(double angle)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextAngle(KtGeAngle(angle));
}

bool KtDrawTextEditHost::TextAlign(std::int32_t& row)
{
    KtDwg* dwg = Drawing();
    if (dwg)
        row = dwg->TextAlign();
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextAlign(std::int32_t row)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextAlign(row);
}

bool KtDrawTextEditHost::TextStyle(std::uint32_t& style)
{
    KtDwg* dwg = Drawing();
    if (dwg)
        style = dwg->TextStyle();
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextStyle(std::uint32_t style)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextStyle(style);
}

bool KtDrawTextEditHost::TextIsFormula(bool& on)
{
    KtDwg* dwg = Drawing();
    // The drawing keeps a number here: any nonzero value reads as on, and the setter writes only 1
    // or 0. TextBorder follows the same rule.
    if (dwg)
        on = dwg->TextIsFormula() != 0;
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextIsFormula(bool on)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextIsFormula(on ? 1 : 0);
}

bool KtDrawTextEditHost::TextBorder(bool& on)
{
    KtDwg* dwg = Drawing();
    if (dwg)
        on = dwg->TextBorder() != 0;
    return dwg != nullptr;
}

void KtDrawTextEditHost::SetTextBorder(bool on)
{
    if (KtDwg* dwg = Drawing())
        dwg->SetTextBorder(on ? 1 : 0);
}
