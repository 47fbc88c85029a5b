#pragma once
// The modal "Properties" dialog of one page component (picture, light or
// polygon): a tab control with the object page, the database page and the
// lighting page. The object page writes every change into the component at
// once and the views repaint; the run becomes one undo step through the
// component's edit-properties operation.
#include <functional>
#include <memory>
#include <string>

#include <wx/clrpicker.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/shell/CTextDlg.h"
#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"

class CDocView;
class CLumoraComponent;
class CObjectData;
class CLumoraPoly;
class wxCommandEvent;
class wxScrollEvent;
class wxSlider;
class wxSpinButton;
class wxStaticBox;
class wxTextCtrl;

namespace pictavo {

class CMyTabCtrl;
class CPropertiesDlg;

// The dialog's and pages' resource numbers and control ids.
enum PropertiesDlgIds : int {
    kIddProperties = 246,
    kIddObjectPage = 247,
    kIddDatabasePage = 248,
    kIddLightingPage = 354,
    kIdcPropertiesTab = 1125,
    kIdcCommonName = 1123,
    kIdcBotanicalName = 1098,
    kIdcCategoryText = 1088,
    kIdcPlantSize = 1089,
    kIdcReplaceObject = 1076,
    kIdcShadowGroup = 1220,
    kIdcViewShadow = 1052,
    kIdcDepthShadow = 1160,
    kIdcShadowSizeLabel = 1221,
    kIdcShadowYSlider = 1113,
    kIdcShadowYEdit = 1100,
    kIdcShadowYSpin = 1012,
    kIdcShadowAngleLabel = 1222,
    kIdcShadowXSlider = 1112,
    kIdcShadowXEdit = 1144,
    kIdcShadowXSpin = 1011,
    kIdcPatternGroup = 1223,
    kIdcStretch = 1095,
    kIdcTile = 1096,
    kIdcMask = 1061,
    kIdcScaleLabel = 1224,
    kIdcScaleSlider = 1114,
    kIdcScaleEdit = 1101,
    kIdcScaleSpin = 1014,
    kIdcColorize = 1059,
    kIdcColorButton = 1077,
    kIdcLevelLabel = 1229,
    kIdcLevelSlider = 1120,
    kIdcLevelEdit = 1145,
    kIdcLevelSpin = 1016,
    kIdcBrushGroup = 1225,
    kIdcBrushSizeLabel = 1226,
    kIdcBrushSizeSlider = 1115,
    kIdcBrushSizeEdit = 1102,
    kIdcBrushSizeSpin = 1015,
    kIdcTransparencySlider = 1111,
    kIdcTransparencyEdit = 1094,
    kIdcTransparencySpin = 1013,
    kIdcIncludeInProposal = 1064,
    kIdcLockMovement = 1060,
};

// A plain colour button: shows a colour, lets the user pick another and
// tells its parent through a colour-changed event.
class CLumoraColorButton : public wxColourPickerCtrl {
public:
    CLumoraColorButton(wxWindow* parent, wxWindowID id);
    PfColorRef GetColor() const;
    void SetColor(PfColorRef colour);
};

// The database and lighting pages belong to the catalogue explorer and the
// lighting designer; here they are empty pages.
class CObjectDatabaseDlg : public wxPanel {
public:
    explicit CObjectDatabaseDlg(wxWindow* parent);
    // Runs the page's initialisation again (the record changed).
    void OnInitDialog() {}
};

class CObjectLightingDlg : public wxPanel {
public:
    explicit CObjectLightingDlg(wxWindow* parent);
};

// The object page: every change ends in StoreValues and the sheet's
// ApplyAndRedraw.
class CObjectPropertiesDlg : public wxPanel {
public:
    CObjectPropertiesDlg(CPropertiesDlg& sheet, wxWindow* parent);
    // Fills the controls from the sheet's values and the component.
    void OnInitDialog();
    // The page's values into the sheet and the component.
    void StoreValues();

    // The page's values ("not set" is kLumoraUnset).
    int m_nTransparency = 100;
    int m_nPatternValue = -32767;
    int m_nBrushSize = -32767;
    int m_bViewShadow = 0;
    int m_bDepthShadow = 0;
    int m_bColorize = 0;
    int m_nColorLevel = 50;
    int m_bInProposal = 1;
    int m_bLockMovement = 0;
    int m_bPictureReplaced = 0;
    std::string m_strNewPicture;
    // The replacing picture, loaded when the object was chosen.
    std::unique_ptr<PfBitmap> m_pNewPicture;

    // The handlers of the controls, also for whoever drives the page.
    void OnSliderScroll(wxScrollEvent& event);
    void OnEditChanged(int editId);
    void OnViewShadow();
    void OnFlag(int checkId);
    void OnColorize();
    void OnReplaceObject();
    void Commit();

private:
    void Build();
    wxWindow* Item(int id) const { return FindWindow(id); }
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    void SetText(int id, const std::string& text);
    void EnableShadowControls(bool enable);
    void SliderValueChanged(int sliderId, int value);
    int SliderOfEdit(int editId) const;
    static int SpinOfEdit(int editId);
    // Puts the up-down button beside an edit at the edit's number.
    void SyncSpin(int editId);

    CPropertiesDlg& m_sheet;
    bool m_bFilling = false; // the page is putting values into its edits
};

class CPropertiesDlg : public wxDialog {
public:
    explicit CPropertiesDlg(wxWindow* parent);
    ~CPropertiesDlg() override;

    // The shared values from the component, before DoModal.
    void LoadFromComponent(CLumoraComponent* component);
    // The shared values into the component; called for each change and
    // once more after OK.
    void ApplyToComponent(CLumoraComponent* component);
    // Transparency, ApplyToComponent and a repaint of the component.
    void ApplyAndRedraw();
    void RefreshDatabasePage();
    // Creates the window with its pages (OnInitDialog) without showing it.
    bool CreateWindow();
    // Creates and runs the dialog: wxID_OK or another result.
    int DoModal();
    // Whether the dialog wrote into the component since LoadFromComponent.
    bool HasChanged() const { return m_bChanged; }
    void MarkChanged();

    CLumoraComponent* GetComponent() const { return m_pComponent; }
    CMyTabCtrl* GetTabControl() const { return m_pTab; }
    CObjectPropertiesDlg* GetObjectPage() const { return m_pObjectPage; }
    CObjectDatabaseDlg* GetDatabasePage() const { return m_pDatabasePage; }
    CObjectLightingDlg* GetLightingPage() const { return m_pLightingPage; }

    // The pattern scale value a polygon shows for its anchor (the anchor is
    // given its starting value when unset), and the anchor a value stores.
    static int PatternValueOf(CLumoraPoly& polygon);
    static void StorePatternValue(CLumoraPoly& polygon, int value);
    // Kinds 13, 15, 16 (pictures laid along a line) and 6 (deformed picture).
    static bool IsLinePictureKind(int kind);
    // The point-list kinds, which have no object page.
    static bool IsPointListKind(int kind);

    int m_bPictureReplaced = 0;
    std::string m_strNewPicture;
    std::unique_ptr<PfBitmap> m_pNewPicture;
    int m_nTransparency = 100;
    int m_nPatternValue = -32767;
    int m_nBrushSize = -32767;
    // The polygon's scale anchor was unset when the dialog was filled.
    bool m_bAnchorWasUnset = false;
    // The editing view whose picture cache a replacing picture is offered
    // to; null: the application's active view.
    ::CDocView* m_pView = nullptr;
    // The object chooser Replace Object runs (the picture path, the record
    // filled and the picture index set; empty when cancelled); empty: the
    // application's.
    std::function<std::string(CObjectData& record, int* pictureIndex)> m_chooseObject;

private:
    void OnInitDialog();

    CMyTabCtrl* m_pTab = nullptr;
    CObjectPropertiesDlg* m_pObjectPage = nullptr;
    CObjectDatabaseDlg* m_pDatabasePage = nullptr;
    CObjectLightingDlg* m_pLightingPage = nullptr;
    CLumoraComponent* m_pComponent = nullptr;
    wxWindow* m_pParent;
    bool m_bChanged = false;
};

// The dialog as the components' edit-properties operation runs it; the
// application installs one at start-up.
class CPropertiesHost : public CLumoraPropertiesHost {
public:
    CLumoraViewBase* ActionView(CDocView* view) override;
    bool SetLastAction(CDocView* view, CLumoraAction* action) override;
    CLumoraPropertiesResult RunPropertiesDialog(CDocView* view, CLumoraComponent& component) override;
    // The text dialog (188 "Text") over the text.
    bool RunTextDialog(CDocView* view, std::string& text) override;
    // One host for the program's life, installed.
    static void InstallForProgram();

protected:
    // Runs the filled dialog modally; wxID_OK on OK.
    virtual int RunModal(CPropertiesDlg& dialog) { return dialog.DoModal(); }
    virtual int RunTextModal(CTextDlg& dialog) { return dialog.DoModal(); }
};

} // namespace pictavo
