#pragma once
// The application's part of the drawing context for the drawing windows:
// settings by their value names, the sheet colour, the cursor record, the
// command stack's rubber band, the active command's last point and the
// held space bar. The command host of the drawing windows installs it for
// its lifetime.
#include "core/render/KtDCHosts.h"

class KtViewsDCApp : public KtDCApp {
public:
    KtViewsDCApp();
    ~KtViewsDCApp() override;
    KtViewsDCApp(const KtViewsDCApp&) = delete;
    KtViewsDCApp& operator=(const KtViewsDCApp&) = delete;

    COLORREF SheetColor() override;
    int Setting(const char* name, int dflt) override;
    bool Is3D() override;
    KtView* CurrentView() override;
    int ProcessAborted() override;
    bool SpaceHeld() override;
    KtDCCursor Cursor() override;
    bool CommandRubberband(KtView* view, unsigned flags) override;
    bool HasActiveCommand() override;
    bool LastPoint(KtGePoint3d& out) override;

private:
    KtDCApp* m_before = nullptr;
};
