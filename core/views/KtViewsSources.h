#pragma once
// What the application's command operations and its command road read of
// the drawing windows: the active drawing and its frame, the active view
// window, the running command of the stack, the recent macros, and the
// frame the road posts commands to.
#include <optional>
#include <string>

#include "core/app/KtCommandSources.h"
#include "core/appwx/KtAppWx.h"

class KtViewsDrawingSource : public KtCmdDrawingSource {
public:
    bool HasDrawing() override;
    bool HasVisibleFrame() override;
    bool IsEmpty() override;
};

class KtViewsViewSource : public KtCmdViewSource {
public:
    bool HasActiveView() override;
    uint32_t WindowFlags() override;
};

class KtViewsStackSource : public KtCmdStackSource {
public:
    int ActiveCommandId() override;
    uint32_t ActiveCommandFlags() override;
};

class KtViewsHostSource : public KtCmdHostSource {
public:
    std::optional<std::string> RecentMacroName(int n) override;
};

// The road's host: the frame's queue of posted commands, the active drawing
// and view window, and the recent-macro menu.
class KtViewsRoadHost : public KtWxFrameHost {
public:
    bool HasDrawing() override;
    void* ActiveDrawing() override;
    bool HasActiveView() override;
    uint32_t ActiveViewFlags() override;
    PfWindow* ActiveViewWindow() override;
    bool RunRecentMacro(int n) override;
    // The documents through the program's document manager.
    bool OpenDocument(const std::string& path, bool readOnly) override;
    bool DocumentCommand(const std::string& text) override;
    bool OpenDocAsTemplate(const std::string& path) override;
    void CloseAllDocuments() override;
    bool SaveAllModified() override;
};
