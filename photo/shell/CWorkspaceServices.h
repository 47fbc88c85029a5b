#pragma once
// What the workspace pane asks of the image editor, answered by the image
// editor itself: its active editing view and that view's commands, the
// catalogue's categories and the settings the object list reads. The
// application installs it at start-up.
#include "photo/shell/CWorkspaceShell.h"

namespace pictavo {

class CLumoraEngineApp;

class CWorkspaceServices : public CWorkspaceShell {
public:
    explicit CWorkspaceServices(CLumoraEngineApp& app) : m_app(app) {}

    ::CDocView* GetActiveView() override;
    bool RunViewCommand(int command) override;
    int GetCategoryNames(PfArray<std::string>& names) override;
    int ReadShowCommonNames() override;
    int ReadShowSpanishNames() override;
    int ReadShowSymbolNameAs() override;
    bool ReadXPStyleUI() override;

private:
    CLumoraEngineApp& m_app;
};

} // namespace pictavo
