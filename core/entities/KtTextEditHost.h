#pragma once
// What the text controls of the edit bar ask above the entity database: the
// in-place text editor while it is the active command (its working text,
// its caret, the views it draws in) and the drawing's text variables, the
// defaults of new texts. The drawing commands install the program's host
// at start-up; until then no editor runs and the variables are not there:
// reading one answers false and writing one does nothing, so the controls
// change only the bar's entity.
#include <cstdint>

class KtDbText;

class KtTextEditHost {
public:
    virtual ~KtTextEditHost() = default;

    // The text the running in-place editor edits (its working copy), or
    // null when no editor is the active command. nested: also an editor
    // that the active command runs nested inside itself.
    virtual KtDbText* EditorText(bool nested);
    // Brackets a change of the editor's text: the caret is hidden before,
    // shown again after (full: the whole text is redrawn).
    virtual void HideCaret() {}
    virtual void ShowCaret(int full);
    // Every view of the editor's drawing is painted afresh.
    virtual void InvalidateViews() {}

    // The drawing's text variables (TextFont, TextHeight, TextAngle,
    // TextAlign, TextStyle, TextIsFormula, TextBorder); false, with the
    // value untouched, where there is no drawing.
    virtual bool TextFont(std::int32_t& row);
    virtual void SetTextFont(std::int32_t row);
    virtual bool TextHeight(double& height);
    virtual void SetTextHeight(double height);
    virtual bool TextAngle(double& angle);
    virtual void SetTextAngle(double angle);
    virtual bool TextAlign(std::int32_t& row);
    virtual void SetTextAlign(std::int32_t row);
    virtual bool TextStyle(std::uint32_t& style);
    virtual void SetTextStyle(std::uint32_t style);
    virtual bool TextIsFormula(bool& on);
    virtual void SetTextIsFormula(bool on);
    virtual bool TextBorder(bool& on);
    virtual void SetTextBorder(bool on);
};

// Installs the host (null: none) and answers the one installed before.
KtTextEditHost* KtSetTextEditHost(KtTextEditHost* host);
KtTextEditHost& KtGetTextEditHost();
