#pragma once
// What the content explorer asks of the image editor, answered by the image
// editor itself: its active editing view and document, the main frame's
// modal state and choosers, the catalogue object and the preferences the
// views read. The application installs it at start-up.
#include "photo/cataloguewx/CContentShell.h"

namespace pictavo {

class CLumoraEngineApp;

class CContentServices : public CContentShell {
public:
    explicit CContentServices(CLumoraEngineApp& app) : m_app(app) {}

    bool HasActiveView() override;
    bool HasActiveDocument() override;
    void EndModalState() override;
    void HideObjectChooser() override;
    void HideQuickDesignPane() override;
    wxWindow* GetMainWindow() override;
    CDbLandscape_ex* GetCatalogue() override;
    bool HasCategoryDisplayNames() override;
    bool ReadXPStyleUI() override;
    int ReadThumbnailSize() override;
    bool WriteThumbnailSize(int size) override;
    int ClimateZoneMask() override;
    void LogError(int code, const char* detail) override;
    std::string PlaceholderPath() override;
    ::CDocView* GetActiveView() override;
    int ReadPreferenceNumber(const std::string& valueName) override;
    void RefreshWorkspacePane() override;

private:
    CLumoraEngineApp& m_app;
};

} // namespace pictavo
