#pragma once
// The scene controls of the edit bar: the projection of the current view,
// the ground and sky colours with their switches, the ground's height and
// the background picture with its switch, and the bars' divider. While the
// background picture is on it stands behind the scene in place of the
// ground and the sky, so their fields are off.
#include <string>

#include "core/entities/KtCtlColor.h"
#include "core/entities/KtCtlData.h"

struct KtFileDlgRequest;

// The PROJ table's rows; choosing one runs its command.
class KtCtl_ViewProjection : public KtCtlTable {
public:
    static constexpr int kId = 3008;
    KtCtl_ViewProjection() : KtCtlTable(kId) {}
    bool Init() override;
    // The list's choice: its row.
    // Runs the standard view of the row; a row of none does nothing.
    void ApplyRow(int row) override;
};

// The ground's or the sky's colour and its switch, in the current drawing.
class KtCtl_SceneColor : public KtCtlColor {
public:
    bool Init() override;
    void UpdateOnChange() override;
    // Stores the colour shown, then redraws every view.
    void Apply() override;
    // Stores the switch, then redraws every view.
    void ApplyState(int state) override;

protected:
    KtCtl_SceneColor(int id, bool ground) : KtCtlColor(id), m_ground(ground) {}

private:
    bool m_ground;
};

class KtCtl_ColorGround : public KtCtl_SceneColor {
public:
    static constexpr int kId = 3009;
    KtCtl_ColorGround() : KtCtl_SceneColor(kId, true) {}
};

class KtCtl_ColorSky : public KtCtl_SceneColor {
public:
    static constexpr int kId = 3010;
    KtCtl_ColorSky() : KtCtl_SceneColor(kId, false) {}
};

// The ground plane's height in the current drawing.
class KtCtl_GroundZ : public KtCtlData {
public:
    static constexpr int kId = 2999;
    KtCtl_GroundZ() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // A height that is no number leaves the drawing's and shows it again.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The background picture's file name and its switch, shared by every
// drawing of the program.
class KtCtl_BackgroundFile : public KtCtlData {
public:
    static constexpr int kId = 2395;
    KtCtl_BackgroundFile() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // Stores the name whole; the views are redrawn while the picture is on.
    void ApplyString(const char* text) override;
    // Switching on without a file name first asks for a picture file; a
    // cancelled choice leaves the picture off. The ground and sky fields
    // on the bar are on exactly while the picture is off.
    void ApplyCheck(int on) override;

    // How the picture file is asked for (null: the program's open dialog);
    // answers the one used before.
    using Chooser = int (*)(KtFileDlgRequest* request, const char* initialName);
    static Chooser SetChooser(Chooser chooser);
};

// The scene controls by id; null for another id.
KtCtl* KtSceneControlObject(int id);
