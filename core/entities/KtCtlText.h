#pragma once
// The bar controls of a text on the entity edit bar: font, height, angle,
// alignment, formula flag, border and wrap width. Each changes, first that
// found: the characters selected in a running in-place editor (font and
// height; the alignment goes to the editor's text), the bar's entity when
// it is a text, inside the bar's transaction, and the drawing's text
// variable that new texts take. Editor and variables are reached through
// KtTextEditHost.
#include "core/entities/KtCtlData.h"

class KtDbText;

// The part the text controls share: the bar's entity when it is a text.
class KtCtl_TextBase {
public:
    explicit KtCtl_TextBase(KtCtl& control) : m_control(control) {}
    KtDbText* Text() const;
    // Runs change on the text inside the bar's transaction; false without a
    // text.
    template <typename F> bool Change(F change) const;

private:
    KtCtl& m_control;
};

// A check box: the state shown and the state the user set.
class KtCtlCheck : public KtCtl {
public:
    using KtCtl::KtCtl;
    virtual void UpdateOnChange() {}
    virtual void ApplyCheck(bool on) = 0;
    bool GetCheck() const { return m_check; }
    void SetCheck(bool on) { m_check = on; }

private:
    bool m_check = false;
};

class KtCtl_TextFont : public KtCtlTable {
public:
    static constexpr int kId = 2413;
    static constexpr int kTable = 12;
    KtCtl_TextFont() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // While the editor runs: the font of its selection.
    void UpdateState() override;
    void ApplyRow(int row) override;
    // Command 219, the font dialog, is the control's: 1 for it (the dialog
    // is not built yet and ends as a cancel, so nothing changes), 0 for any
    // other command.
    using KtCtl::IsControlCommand;
    int IsControlCommand(int id);
};

class KtCtl_TextAlign : public KtCtlTable {
public:
    static constexpr int kId = 2409;
    static constexpr int kTable = 32;
    KtCtl_TextAlign() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
};

class KtCtl_TextHeight : public KtCtlData {
public:
    static constexpr int kId = 2414;
    KtCtl_TextHeight() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // While the editor runs: the height of its selection.
    void UpdateState() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_TextAngleZ : public KtCtlData {
public:
    static constexpr int kId = 2410;
    KtCtl_TextAngleZ() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// A number field with a check box: ticked while the text wraps.
class KtCtl_TextWrapWidth : public KtCtlData {
public:
    static constexpr int kId = 2389;
    KtCtl_TextWrapWidth() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
    // The check box's new state (the control's own box calls it).
    void ApplyCheck(int state) override;
    bool GetCheck() const { return m_check; }
    // The number field takes input only while the box is ticked.
    bool IsFieldEnabled() const { return m_check; }

private:
    bool m_check = false;
};

class KtCtl_TextIsFormula : public KtCtlCheck {
public:
    static constexpr int kId = 2415;
    KtCtl_TextIsFormula() : KtCtlCheck(kId) {}
    void UpdateOnChange() override;
    void ApplyCheck(bool on) override;
};

class KtCtl_TextBorder : public KtCtlCheck {
public:
    static constexpr int kId = 2611;
    KtCtl_TextBorder() : KtCtlCheck(kId) {}
    void UpdateOnChange() override;
    void ApplyCheck(bool on) override;
};
