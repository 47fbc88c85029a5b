#pragma once
// The command tests' application: KtApp over the utility layer's test
// application, with fake drawing, view, command-stack and host sources the
// tests set, and a switch that treats every command as built.
#include <map>
#include <optional>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtCommandSources.h"
#include "tests/support/kt2/KtTestApp.h"

// The interactive command base stands in here until the command framework
// brings its own: the factory only creates and hands over objects.
class KtCmd {
public:
    virtual ~KtCmd() = default;
    virtual const char* ClassName() const = 0;
};

struct KtFakeDrawing : KtCmdDrawingSource {
    bool HasDrawing() override { return drawing; }
    bool HasVisibleFrame() override { return frame; }
    bool HasSelection() override { return selected > 0; }
    bool HasMarquee() override { return marquee; }
    int SelectionCount() override { return selected; }
    uint32_t SingleSelectedType() override { return selected == 1 ? selectedType : 0x80000000u; }
    bool IsEmpty() override { return empty; }
    bool HasLandscapeLayerData() override { return layerData; }
    bool HasVisibleSavedView() override { return savedView; }
    bool HasSymbolDefinition() override { return symbol; }
    bool HasAnyField() override { return anyField; }
    bool HasTableField() override { return tableField; }
    bool SelectionSuits(int) override { return suits; }
    bool IsEmbedded() override { return embedded; }
    bool HasHyperlink() override { return hyperlink; }
    uint32_t VariableFlags() override { return variableFlags; }
    bool UndoIsValid() override { return !undo.empty(); }
    bool RedoIsValid() override { return !redo.empty(); }
    std::string UndoDescription() override { return undo; }
    std::string RedoDescription() override { return redo; }
    std::string SheetSizeText() override { return sheet; }
    std::string ScaleText() override { return scale; }

    bool drawing = true;
    bool frame = true;
    int selected = 0;
    uint32_t selectedType = 1;
    bool marquee = false;
    bool empty = false;
    bool layerData = false;
    bool savedView = false;
    bool symbol = false;
    bool anyField = false;
    bool tableField = false;
    bool suits = false;
    bool embedded = false;
    bool hyperlink = false;
    uint32_t variableFlags = 0;
    std::string undo, redo, sheet, scale;
};

struct KtFakeView : KtCmdViewSource {
    bool HasActiveView() override { return view; }
    uint32_t WindowFlags() override { return windowFlags; }
    bool HasLinkItem() override { return link; }
    bool view = true;
    uint32_t windowFlags = 4;
    bool link = false;
};

struct KtFakeStack : KtCmdStackSource {
    int ActiveCommandId() override { return active; }
    uint32_t ActiveCommandFlags() override { return activeFlags; }
    int LastDrawCommand() override { return lastDraw; }
    int LastEditCommand() override { return lastEdit; }
    int active = 0;
    uint32_t activeFlags = 0;
    int lastDraw = 0;
    int lastEdit = 0;
};

struct KtFakeHost : KtCmdHostSource {
    bool IsClipboardAvailable() override { return clipboard; }
    bool IsMacroRunning() override { return macroRunning; }
    std::optional<std::string> RecentMacroName(int n) override
    {
        auto it = recentMacros.find(n);
        return it == recentMacros.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> UserButtonTip(int n) override
    {
        auto it = buttonTips.find(n);
        return it == buttonTips.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string LibrarianFileName(int n) override { return n == 37 ? titleBlockFile : std::string(); }
    bool clipboard = false;
    bool macroRunning = false;
    std::map<int, std::string> recentMacros;
    std::map<int, std::string> buttonTips;
    std::string titleBlockFile;
};

class KtCommandTestApp : public KtApp {
public:
    bool IsCommandBuilt(int id) override { return allBuilt || KtApp::IsCommandBuilt(id); }
    void Install() { SetCommandSources(&drawing, &view, &stack, &host); }

    bool allBuilt = true;
    KtFakeDrawing drawing;
    KtFakeView view;
    KtFakeStack stack;
    KtFakeHost host;
};

// The utility layer's test application (settings in a private folder), and
// a command application with its sources installed.
class KtAppCommandTest : public KtUtilTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Text kind of id through the application (256 bytes).
    std::string text(int id, int kind, int context = 5);
    // Writes a text value below "Commands\subkey".
    void setUserValue(const char* subkey, const std::string& name, const std::string& value);
    std::string reason() const { return app.m_reason; }

    KtCommandTestApp app;
};
