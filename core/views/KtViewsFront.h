#pragma once
// The wx front of a drawing program with drawing windows: its main frame is
// the MDI frame with the base menu, and while it lives the application's
// menus, the command-name table, the views' command host, the command stack
// the windows hand their events to, the entities' services that know the
// windows and the program's document manager are in place, and the command operations and the command road read the
// windows' state.
#include <memory>
#include <string>

#include "core/appwx/KtAppWx.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtProcessWx.h"
#include "core/views/KtViewsAidsHost.h"
#include "core/views/KtViewsCmdHost.h"
#include "core/views/KtViewsSources.h"

class KtCmdHost;
class KtCmdStack;
class KtEntityAidsHost;
class KtMenuBuilder;

class KtViewsFront : public KtWxFront {
public:
    // stack: the command stack of the program; null makes one the front owns.
    KtViewsFront(KtApp& app, std::string program, KtCmdStack* stack = nullptr);
    ~KtViewsFront() override;

    KtCmdStack& Stack() const { return *m_stack; }
    KtDocManager& DocManager() { return m_docManager; }
    // The idle work's state update of the bars, handed to the frame's bars.
    void UpdateBarsState(int phase) override;
    // Recovery copies go to the program's recovery folder of the state area.
    void StartRecovery() override;
    bool OfferRecovery() override;
    int RunFatalErrorDialog() override;

protected:
    wxFrame* MakeMainFrame() override;

private:
    std::unique_ptr<KtCmdStack> m_ownStack;
    KtCmdStack* m_stack = nullptr;
    KtViewsCmdHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
    KtCmdStack* m_stackBefore = nullptr;
    KtViewsDrawingSource m_drawingSource;
    KtViewsViewSource m_viewSource;
    KtViewsStackSource m_stackSource;
    KtViewsHostSource m_hostSource;
    KtViewsRoadHost m_road;
    KtViewsRoadStack m_roadStack;
    KtCmdStackOps* m_roadStackBefore = nullptr;
    KtViewsCommandsHost m_commandsHost;
    KtViewsPaintViews m_paintViews;
    KtViewsViewApp m_viewApp;
    KtViewApp* m_viewAppBefore = nullptr;
    KtPaintViews* m_paintViewsBefore = nullptr;
    KtViewCommandsHost* m_commandsHostBefore = nullptr;
    KtDocManager m_docManager;
    KtAppRoadHost* m_roadBefore = nullptr;
    KtViewsAidsHost m_aids;
    KtEntityAidsHost* m_aidsBefore = nullptr;
    // Long work shows its progress in the main frame's status bar.
    KtProcessRows m_processRows{[this] { return Frame(); }};
};
