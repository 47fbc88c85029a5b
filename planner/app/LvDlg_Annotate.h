#pragma once
// The call-out dialogs: "Annotate" (196) for plants and "Annotate Poly"
// (185) for areas. Each edits the run's call-out options (LvCallouts), the
// drawing's leader text height and dimension text font; its layout is the
// program's (resources/vozuruz/callout-dialogs.xrc).
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"
#include "planner/app/Dlg_Defaults.h"

class LvPlannerDwg;

class LvDlg_AnnotateSymbol : public KtDlg {
public:
    static constexpr int kDialogId = 196;
    enum eControl : int {
        kIncludeName = 4107,
        kNameCombo = 4100,
        kNameList = 4101,
        kFont = 4104,
        kHeight = 4105,
        kIncludeSize = 4169,
        kIncludeImage = 4102,
        kImageSize = 4103,
        kFontLabel = 4155,
        kHeightLabel = 4156,
    };
    // names: the object's names in the name forms in symbol mode, else the
    // name forms of table 118.
    LvDlg_AnnotateSymbol(LvPlannerDwg& drawing, bool symbolMode, const std::vector<std::string>& names, int command);
    // The edited name of the symbol mode.
    const std::string& Text() const { return m_text; }
    const LvComboFont& Fonts() const { return m_fonts; }

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void EnableName(bool on);

    LvPlannerDwg& m_drawing;
    bool m_symbolMode;
    const std::vector<std::string>& m_names;
    int m_command;
    std::string m_text;
    LvComboFont m_fonts;
};

class LvDlg_AnnotatePoly : public KtDlg {
public:
    static constexpr int kDialogId = 185;
    enum eControl : int {
        kIncludeGroupType = 4107,
        kIncludeValues = 4169,
        kFont = 4104,
        kHeight = 4105,
        kFontLabel = 4155,
        kHeightLabel = 4156,
    };
    LvDlg_AnnotatePoly(LvPlannerDwg& drawing, int command);
    const LvComboFont& Fonts() const { return m_fonts; }

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void EnableText();

    LvPlannerDwg& m_drawing;
    int m_command;
    LvComboFont m_fonts;
};

// The rows' names of a drawing table, in row order, and its first row.
std::vector<std::string> LvTableRowNames(LvPlannerDwg& drawing, int table, int* first = nullptr);
