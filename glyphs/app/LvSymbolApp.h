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
#include <memory>
#include <optional>
#include <string>

#include "core/landscape/LvApp.h"
#include "glyphs/app/LvSymbolSwitches.h"

class KtDwg;
class LvSymbolDwg;
struct KtIpcRequest;

// The framework options the editor sets in InitShell: its application flag
// word (single instance 0x40, no OLE self-registration 0x20, drawing windows
// filling the main window 0x01000000; 0x80 clear), its product flags (both
// landscape bits and the symbol-editor bit), its program kind, the further
// option word and the native file filter, the planner's drawings.
inline constexpr uint32_t kLvSymbolAppFlags = 0x0734817B;
inline constexpr uint32_t kLvSymbolAppFlags2 = 0x06000400;
inline constexpr int kLvSymbolProgramKind = 4;
inline constexpr uint32_t kLvSymbolOptionWord = 0x1200;
inline constexpr int32_t kLvSymbolNativeFilter = 29;
// The help the editor opens: the planner's manual.
inline constexpr const char* kLvSymbolHelpName = "Vozuruz";
// The editor's settings key, built from its texts 30768, 30766 and 30767.
std::string LvSymbolProgramKey();
// The editor's title (its text 128).
std::string LvSymbolTitle();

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
        // Asks the running editor and waits for its answer line (false
        // when it gave none).
        std::function<bool(const std::string& request, std::string& answer)> ask = {};
        // Makes the program's document templates, before its main window.
        std::function<void()> initTemplates = {};
    };
    void SetStartHooks(StartHooks hooks) { m_hooks = std::move(hooks); }

    // The whole command line after the program's name.
    void SetCommandLine(std::string line) { m_commandLine = std::move(line); }
    int StartCommand() const { return m_startCommand; }
    bool SingleSymbolStart() const { return m_singleSymbol; }
    // What the command line asked, once InitInstance read it.
    const LvSymbolSwitch& StartSwitch() const { return m_switch; }
    // The framework options of InitShell that have no place in the core.
    int ProgramKind() const { return m_programKind; }
    uint32_t OptionWord() const { return m_optionWord; }
    // The number of the clipboard format named by GetTypeID (0 before the
    // start-up registered it).
    uint16_t ClipboardFormat() const override { return m_clipboardFormat; }
    bool IsSymbolEditor() const override { return true; }

    // Reads the command line (the libraries known, so that an "/open:" of a
    // library that is none is refused); InitInstance's step 2.
    void ReadCommandLine();
    // InitInstance's step 4, once the framework started: the clipboard
    // format, the start command and the run's "AlwaysBackup"; false ends
    // the program (a new symbol could not be started).
    bool StartChosenCommand();
    // Tells the user why the command line's switch is not followed (its
    // message of the editor's texts); nothing for a switch without fault.
    void ShowSwitchFault() const;
    // A request from the socket of a second start: later runs what needs the
    // main loop (questions the user answers) outside the socket's turn.
    void TakeRequest(const KtIpcRequest& request, const std::function<void(std::function<void()>)>& later);
    // Opens a symbol a second start handed over on a new symbol. The
    // second start asked for that new symbol first, so the user is asked
    // about the current symbol again only when it changed since (or when a
    // request came without the asked one); false when it was refused or the
    // library is none.
    bool OpenHandedSymbol(const KtIpcRequest& request);

    // The menu flags of the editor's own table; nullopt for the framework's.
    static std::optional<uint32_t> OwnMenuFlags(int id);

    // ---- Overrides of the landscape layer's application ----
    bool InitInstance(const KtStartInfo& info) override;
    bool LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override;
    using LvApp::LoadStringA;
    void InitFinal() override;
    void InitShell() override;
    void InitTemplates() override;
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

    // The About box comes with a later piece of work: 402 stays greyed.
    int IsCommandDisabled(int id, int context) override;

    // What the save dialog answered.
    struct SaveChoice {
        int library = -1;
        int objectId = -1;
        std::string name;
        int categoryId = -1;
        bool link = false;
        std::string description;
        bool replace = false;
    };
    // The deepest nesting of symbols a save breaks up; deeper ones (and a
    // symbol that holds itself) stop the save.
    static constexpr int kMaxSymbolNesting = 1000;

protected:
    // Runs the save dialog (190) for the drawing; false when it was
    // cancelled. The tests answer it themselves.
    virtual bool RunSaveDialog(LvSymbolDwg& drawing, bool saveAs, SaveChoice& choice);
    // Sends a framework command the symbol commands rely on; one that
    // cannot run now is left out without a message.
    virtual long SendCommand(int id);

private:
    // A second start: hands the start command over, then the program ends.
    void HandOver();
    // Every entity selected, with the inserts broken into their entities
    // until none is left; false (the symbols left named) when some cannot be.
    bool BreakNestedSymbols(LvSymbolDwg& drawing);
    // The library of "/open:" reported changed and its symbol opened.
    bool OpenLibrarySymbol(int library, const std::string& name, bool ask);

    StartHooks m_hooks;
    std::string m_commandLine;
    // The command line's start command (0 none) and its single symbol.
    int m_startCommand = 0;
    bool m_singleSymbol = false;
    int m_startLibrary = -1;
    int m_startObjectId = -1;
    std::string m_startName;
    uint16_t m_clipboardFormat = 0;
    LvSymbolSwitch m_switch;
    int m_programKind = 0;
    uint32_t m_optionWord = 0;
};
