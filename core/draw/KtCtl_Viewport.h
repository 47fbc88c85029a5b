#pragma once
// The viewport command's edit-bar controls, which also serve the edit bar
// of a selected viewport: the draw method, the scene, the page and world
// lengths of the scale, the drawing's scale as a message, and the
// transparent and fixed-scale boxes. A change of the bar's viewport is
// bracketed by the bar's transaction; without one the controls act on the
// active command when it is the viewport command.
#include "core/app/KtControlIds.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"


// The classes by name, as the control-id table names them.
inline constexpr const char* kViewportControlClasses[] = {"KtCtl_VportDraw", "KtCtl_Scene",
    "KtCtl_ViewportPageScale", "KtCtl_ViewportWorldScale", "KtCtl_DrawingScaleMessage", "KtCtl_ViewportTransparent",
    "KtCtl_ViewportFixedScale"};
// The control of id; null for another id.
KtCtl* KtViewportControlObject(int id);

// The draw methods of table 106; a row restarts the viewport command.
class KtCtl_VportDraw : public KtCtlTable {
public:
    KtCtl_VportDraw() : KtCtlTable(kCtl_VportDraw) {}
    bool Init() override;
    void ApplyRow(int row) override;
};

// The scenes of table 4.
class KtCtl_Scene : public KtCtlTable {
public:
    KtCtl_Scene() : KtCtlTable(kCtl_Scene) {}
    bool Init() override;
    void ApplyRow(int row) override;
    void UpdateOnChange() override;
    // The first row of the drawing's scene table whose flags do not hold 4,
    // else its first row.
    static int StartingRow(KtTbl& scenes);
};

// The page (paper) or the world length of the scale.
class KtCtl_ViewportScale : public KtCtlData {
public:
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
    void UpdateOnChange() override;

protected:
    KtCtl_ViewportScale(int id, bool page) : KtCtlData(id), m_page(page) {}

private:
    bool m_page;
};

class KtCtl_ViewportPageScale : public KtCtl_ViewportScale {
public:
    KtCtl_ViewportPageScale() : KtCtl_ViewportScale(kCtl_ViewportPageScale, true) {}
};

class KtCtl_ViewportWorldScale : public KtCtl_ViewportScale {
public:
    KtCtl_ViewportWorldScale() : KtCtl_ViewportScale(kCtl_ViewportWorldScale, false) {}
};

// "<table 37's name>: <paper> = <world>".
class KtCtl_DrawingScaleMessage : public KtCtlMessage {
public:
    KtCtl_DrawingScaleMessage() : KtCtlMessage(kCtl_DrawingScaleMessage) {}
    bool Init() override;
    // The text Init showed.
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// A flag of the viewport: transparent, or its scale fixed.
class KtCtl_ViewportFlag : public KtCtlCheckBox {
public:
    bool Init() override;
    void UpdateState() override;
    void ApplyState(int state) override;

protected:
    KtCtl_ViewportFlag(int id, bool fixedScale) : KtCtlCheckBox(id), m_fixedScale(fixedScale) {}

private:
    // The fixed-scale box enables the page and world fields exactly while on.
    void EnableScaleFields(bool on);
    bool m_fixedScale;
};

class KtCtl_ViewportTransparent : public KtCtl_ViewportFlag {
public:
    KtCtl_ViewportTransparent() : KtCtl_ViewportFlag(kCtl_ViewportTransparent, false) {}
};

class KtCtl_ViewportFixedScale : public KtCtl_ViewportFlag {
public:
    KtCtl_ViewportFixedScale() : KtCtl_ViewportFlag(kCtl_ViewportFixedScale, true) {}
};
