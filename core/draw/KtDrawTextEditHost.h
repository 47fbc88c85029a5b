#pragma once
// The drawing programs' answer to what the text controls ask: the in-place
// editor running as the active command (its working copy, its caret, its
// views) and the text variables of the active view's drawing. The programs
// install it at start-up with their other services.
#include "core/entities/KtTextEditHost.h"

class KtDwg;

class KtDrawTextEditHost : public KtTextEditHost {
public:
    KtDbText* EditorText(bool nested) override;
    void HideCaret() override;
    void ShowCaret(int full) override;
    void InvalidateViews() override;

    bool TextFont(std::int32_t& row) override;
    void SetTextFont(std::int32_t row) override;
    bool TextHeight(double& height) override;
    void SetTextHeight(double height) override;
    bool TextAngle(double& angle) override;
    void SetTextAngle(double angle) override;
    bool TextAlign(std::int32_t& row) override;
    void SetTextAlign(std::int32_t row) override;
    bool TextStyle(std::uint32_t& style) override;
    void SetTextStyle(std::uint32_t style) override;
    bool TextIsFormula(bool& on) override;
    void SetTextIsFormula(bool on) override;
    bool TextBorder(bool& on) override;
    void SetTextBorder(bool on) override;

private:
    // The active view's drawing; null without one.
    static KtDwg* Drawing();
};

// The one host of the program.
KtDrawTextEditHost& KtTheDrawTextEditHost();
