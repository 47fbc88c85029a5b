#pragma once
// What the image views ask of the application, answered by the image
// editor itself: its options and pattern state, its undo manager, its panes,
// the status pane and the auto-save progress of the main window, and the
// commands a view posts to itself. The application installs it at start-up.
#include <map>
#include <string>

#include "photo/view/CLumoraViewApp.h"

namespace pictavo {

class CLumoraEngineApp;

class CViewServices : public CLumoraViewApp {
public:
    explicit CViewServices(CLumoraEngineApp& app) : m_app(app) {}

    // The application's cached preferences and start-up state into the
    // options the views read.
    void TakeOptions();

    CUndoManager* GetUndoManager() override;
    std::unique_ptr<CProjectTimerWindow> CreateProjectTimer() override;
    CLumoraViewPreferences ReadPreferences() override;
    void RefreshPanes(int flag) override;
    bool IsCategoryShown(const std::string& category) override;
    void SetStatusText(const std::string& text) override;
    void BeginAutoSaveProgress() override;
    void EndAutoSaveProgress() override;
    void SetBarText(CLumoraBarControl control, const std::string& text) override;
    std::string GetBarText(CLumoraBarControl control) override;
    // Posted commands that nothing answers yet (the first update's import,
    // background and Object Builder) are dropped.
    void PostCommand(::CDocView* view, int commandId) override;
    tagSIZE MainFrameClientSize() override;
    tagSIZE ScreenClientSize() override;
    // The background image dialog over the view, run modally.
    void ShowBackgroundDialog(::CDocView* view) override;

private:
    CLumoraEngineApp& m_app;
    // The format bar's and dialog bar's field texts, kept while the bars
    // have no fields of their own.
    std::map<CLumoraBarControl, std::string> m_barTexts;
    bool m_refreshPending = false;
    bool m_refreshAll = false;
};

} // namespace pictavo
