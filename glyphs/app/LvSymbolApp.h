#pragma once
// The symbol editor's application object. It is the landscape layer's
// application with the editor's own framework options, command line and
// hand-over to an editor that already runs, its menus, bars, accelerators
// and menu flags from its resources, and the operations that make the
// drawing program a symbol editor: a new symbol, a library symbol opened
// as editable entities, and the drawing saved back into a library as a
// symbol definition with its catalogue object.
#include <cstdint>
#include <functional>
#include <string>

#include "core/landscape/LvApp.h"

class KtDwg;
class LvSymbolDwg;

// The editor's executable name, which names its lock and its socket.
inline constexpr const char* kLvSymbolProgram = "Glyphor";

class LvSymbolApp : public LvApp {
public:
    // The commands the editor routes itself, and those it sends.
    enum eCommand : int {
        kCmdExplode = 96,
        kCmdSelectAll = 104,
        kCmdNewSymbol = 111,
        kCmdOpenSymbol = 112,
        kCmdSaveSymbol = 114,
        kCmdSaveSymbolAs = 115,
        kCmdExit = 119,
        kCmdCloseSymbol = 121,
        kCmdSaveAsAlias = 27,
        kCmdZoomDrawing = 318,
        kCmdZoomSheet = 325,
        kCmdPaste = 352,
        kCmdAbout = 402,
        kCmdNewSymbolDone = 758,
    };

    LvSymbolApp();
    ~LvSymbolApp() override;

    // What the start-up asks of the program around it: validate checks the
    // catalogue and the libraries (the landscape layer's check when not
    // given); handOver gives the start command to the running editor and
    // answers whether it was heard.
    struct StartHooks {
        std::function<bool()> validate;
        std::function<bool(const std::string& request)> handOver;
    };
    void SetStartHooks(StartHooks hooks) { m_hooks = std::move(hooks); }

    // The whole command line after the program's name.
    void SetCommandLine(std::string line) { m_commandLine = std::move(line); }
    int StartCommand() const { return m_startCommand; }
    bool SingleSymbolStart() const { return m_singleSymbol; }

    // ---- Overrides of the landscape layer's application ----
    bool InitInstance(const KtStartInfo& info) override;
    bool LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override;
    using LvApp::LoadStringA;
    void InitFinal() override;
    void InitShell() override;
    long CommandExec(int id, int code, long value, unsigned int param) override;
    uint32_t GetMenuFlags(int id) override;
    KtCtl* GetControlObject(int id) override;
    KtBar* GetBarObject(int id, const char* name) override;
    const KtToolBarDef* GetDefaultBar(int number) override;
    const KtToolBarDef* GetStandardBar() override;
    const KtToolBarDef* GetSnapBar() override;
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override;
    int GetFullMenu(const KtMenuItem** definition) override;
    int GetBaseMenu(const KtMenuItem** definition) override;
    const char* LoadViewAccelerator() override { return kLvSymbolProgram; }
    std::string_view AcceleratorResources() const override;
    bool EditThisSymbol(int library, int objectId, const char* name, bool ask) override;
    bool EditThisSymbol(int objectId, bool ask) override;

    // A new symbol drawing of the editor, owned by the caller.
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags);

    // ---- The editor's own operations (LvSymbolAppCommands.cpp) ----
    // Closes the current symbol (asking first when it changed) and opens a
    // new one; false when the user cancelled or no drawing could be made.
    virtual bool NewSymbol();
    // Saves the current symbol through the save dialog; true when the
    // definition was written into the library.
    virtual bool SaveSymbol(bool saveAs);

    // The symbol drawing of the active document, null when none.
    LvSymbolDwg* SymbolDwg() const;

private:
    // A second start: hands the start command over, then the program ends.
    void HandOver();

    StartHooks m_hooks;
    std::string m_commandLine;
    // The command line's start command (0 none) and its single symbol.
    int m_startCommand = 0;
    bool m_singleSymbol = false;
    int m_startLibrary = -1;
    int m_startObjectId = -1;
    std::string m_startName;
    uint16_t m_clipboardFormat = 0;
};
