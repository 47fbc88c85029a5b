#pragma once
// What inserting pictures asks of the image editor, answered by the image
// editor itself: the catalogue's records and sizes, the application log,
// the editing window's screen mapping, its waiting events and the cut-out
// menu as a popup at the pointer. The application installs it at start-up.
#include "photo/commands/CInsertServices.h"

namespace pictavo {

class CLumoraEngineApp;

class CInsertServicesWx : public CInsertServices {
public:
    explicit CInsertServicesWx(CLumoraEngineApp& app) : m_app(app) {}

    std::string GetObjectData(int objectId, CObjectData& record, int pictureIndex) override;
    int GetPlantSizes(int objectId, std::vector<std::string>& sizes, std::string& defaultSize) override;
    void LogError(int code, const char* detail) override;
    tagPOINT ScreenToClient(CDocView& view, tagPOINT point) override;
    void HandlePendingEvents() override;
    int ChooseCutOut(CDocView& view, bool withPatterns) override;
    PfWindow* DialogParent(CDocView& view) override;

private:
    CLumoraEngineApp& m_app;
};

} // namespace pictavo
