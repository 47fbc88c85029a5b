#pragma once
// The application's side of the dialog toolkit: the main window, help, the
// monitors, the focus after a dialog, command texts and posted commands come
// from the application object and its wx front.
#include "core/dialogs/CAD_Dlg.h"

class KtApp;
class KtWxFront;

class KtAppDlgHost : public KtDlgHost {
public:
    KtAppDlgHost(KtApp& app, KtWxFront& front) : m_app(app), m_front(front) {}

    PfWindow* MainWindow() override;
    uint32_t AppFlags() override;
    void HelpShow(int id, int isContextId, int popup) override;
    void RestoreFocus() override;
    void FitRectToMonitor(const int in[4], int out[4]) override;
    void PostCommand(int commandId) override;
    bool GetCommandString(int id, int kind, char* buffer, unsigned size) override;

private:
    KtApp& m_app;
    KtWxFront& m_front;
};
