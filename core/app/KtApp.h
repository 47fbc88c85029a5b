#pragma once
// The application object of every drawing program. This header holds its
// process members: finding running programs, starting others by argument
// vector (never through a shell), waiting for them and closing them at exit.
// Its command operations answer what the drawing core knows of every
// command id: flags, menu requirements, style, help, texts, the interactive
// command object and whether the command can run now. An application class
// answers its own ids and passes every other id to these versions. The
// start-up, idle work and shut-down (KtAppStartup.cpp), the services of
// menus, texts, notices and modes (KtAppMenus.cpp), the resources
// (KtAppResources.cpp), the command routing (KtAppRoad.cpp) and the built-in
// commands (KtCmd_Simple.cpp) are in files of their own.
#include <sys/types.h>

#include <climits>
#include <exception>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtStatus.h"
#include "platform/PfMessage.h"
#include "platform/PfShellRegistration.h"

class KtCmd;
class KtCmdDrawingSource;
class KtCmdHostSource;
class KtCmdStackSource;
class KtCmdViewSource;
class KtDbDrawing;
class KtDwg;
class KtView;
class KtTblDrawing;
class KtDbEntities;
class KtDbEntity;
class KtDbInsert;
class PfBitmap;
class PfDrawTarget;
struct KtClipboardOffer;
class KtDbPicture;
class KtDC;
struct CRect;
class KtFilterObject;
class KtTbl;
class KtCmdStackOps;
class KtRemoteFileMap;
class PfProgress;
class KtAppRoadHost;
class KtAppMacroHost;
class KtBar;
class KtBars;
struct KtToolBarDef;
class KtCtl;
class PfWindow;
class KtAppFront;
class LvApp;
class KtSymbolExPage;
class KtHatchExPage;
class KtMenuBuilder;
class KtFrameMgr;
class PfMenu;
struct KtMenuItem;
class PfCursor;
class HvFile;
struct KtStartInfo;
struct KtKeyMessage;
enum class KtKeyRoute;

// Spawn flags of KtApp::SpawnProcess.
inline constexpr uint32_t kSpawnWait = 0x01;        // wait until the program ends; the main window is disabled
inline constexpr uint32_t kSpawnReuse = 0x02;       // reuse a running instance
inline constexpr uint32_t kSpawnWaitReady = 0x04;   // wait until it is ready for input (here: until it runs)
inline constexpr uint32_t kSpawnCloseAtExit = 0x08; // ended by CloseSpawnedProcesses
inline constexpr uint32_t kSpawn16Bit = 0x10;       // a 16-bit program (none exist here: its window is never found)
inline constexpr uint32_t kSpawnNoFront = 0x20;     // while waiting, do not bring it to the front

// Application state bits.
inline constexpr uint32_t kAppStatePalette = 0x0001;     // an 8-bit palette display (never here)
inline constexpr uint32_t kAppStateSizing = 0x0010;      // the main frame is being moved or sized
inline constexpr uint32_t kAppStateMessageBox = 0x0020;  // an application message box is open
inline constexpr uint32_t kAppStateSpawnWait = 0x0040;   // waiting for a started program
inline constexpr uint32_t kAppStateBarsPending = 0x0080; // the bars' first state update is due
inline constexpr uint32_t kAppStateStatusProgress = 0x0100; // a progress row shows in the status bar
inline constexpr uint32_t kAppStateQuiet = 0x0200;       // no splash, no start-up command
inline constexpr uint32_t kAppStateRecovering = 0x0800;  // crash-recovery load or write
inline constexpr uint32_t kAppStateOwnCommandLine = 0x1000; // the application parses its command line

// The second style word's default: a landscape application.
inline constexpr uint32_t kAppFlags2Landscape = 0x400;
inline constexpr uint32_t kAppFlags2Default = 0x2000400;

// Origin codes of a command call.
inline constexpr int kCmdCodeMenu = 0;
inline constexpr int kCmdCodeAccelerator = 1;
inline constexpr int kCmdCodeStartup = 3;   // the new drawing made at start-up
inline constexpr int kCmdCodeUserPopup = 4; // chosen by name from a user pop-up menu
inline constexpr int kCmdCodeProgram = 5;   // issued by the program itself

// PostCommand's destination: the main frame's queue.
inline constexpr int kPostToMainFrame = -1;

// The result the router gives for an id handed to the active command.
inline constexpr long kCmdResultToActive = 0x0FFFFF0F;

// End codes passed to the active command.
inline constexpr uint32_t kCmdEndReplace = 0x800;
inline constexpr uint32_t kCmdEndDraw = 0x1000;
inline constexpr uint32_t kCmdEndNotify = 0x10000;

// Queue flags of the macro host.
inline constexpr uint32_t kMacroQueueAutoExec = 0x42;
inline constexpr uint32_t kMacroQueueTemplate = 17;
inline constexpr uint32_t kMacroQueueUser = 37;

// One program started or reused by SpawnProcess.
struct KtSpawnedProgram {
    pid_t pid = 0;
    uint32_t flags = 0;
    std::string command;
    PfWindow* window = nullptr; // its main window; never known for another process here
    bool ended = false;         // reaped already
};

// Sizes of the application's texts, in bytes with the terminator.
inline constexpr size_t kAppHelpFileSize = 260;
inline constexpr size_t kAppReasonSize = 256;

class KtApp : public KtAppCommands {
public:
    // The first application made installs itself as the lower folders'
    // KtAppCommands; it uninstalls itself when destroyed.
    KtApp();
    ~KtApp() override;
    KtApp(const KtApp&) = delete;
    KtApp& operator=(const KtApp&) = delete;

    // ---- Command operations (KtAppCommandFlags.cpp, KtAppCommandObject.cpp,
    //      KtAppCommandStrings.cpp) ----

    // A new interactive command object for id, owned by the caller; null
    // for an id without a class or a class no command folder has built.
    virtual KtCmd* GetCommandObject(int id);
    // The command flag word; 0 for an unknown id.
    uint32_t GetCommandFlags(int id) override;
    // The command style word; 0 for an id without entry.
    uint32_t GetCommandStyle(int id) override;
    // The menu flag word; 0 for an id without entry.
    uint32_t GetMenuFlags(int id) override;
    // Text kind 0-3 of id into buffer (at most size bytes, terminated when
    // size > 0, cut at a character boundary): 1 when a text was produced, 0
    // for id 0 or a missing fixed text; a kind above 3 answers 1 and writes
    // nothing. context is 5 in ordinary calls; 3 changes ids 111 and 117.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override;
    // Nonzero when id cannot run now; the reason is left in m_reason.
    int IsCommandDisabled(int id, int context) override;
    // A packed device-independent bitmap (32 bits a pixel, clear pixels all
    // zero) of the built-in image of id's tool button for size code 0 (16
    // pixels), 2 (24), 3 (32) or 5 (48); null for another code and for an id
    // without an image of its own (command 100's stands for those).
    virtual std::unique_ptr<std::vector<uint8_t>> GetButtonBitmap(int id, int size);
    uint32_t GetHelpContext(int id) override;
    // The full path of the help file into buffer; 1 (also when the path did
    // not fit: it then ends in '?' and message 8702 was shown).
    virtual int GetCommandHelpFile(int id, char* buffer, unsigned size);
    // True when what runs id exists in this program: the class of an
    // interactive command, or the action of a one-shot command. Ids of
    // other kinds are always built here.
    virtual bool IsCommandBuilt(int id);
    // The dimension type (DMT) a dimension command draws: 256 horizontal 1,
    // 257 vertical 2, 258 aligned 9, 259 rotated 3, 260 angular 4, 261
    // radius 5, 262 diameter 6, 263 centre mark 7, 264 ordinate 8, 265
    // leader 10; 0 for any other id. Programs add their own commands.
    virtual int DimCmdToDMT(int id) const { return CoreDimCmdToDMT(id); }
    // The core's table of those, also where no application runs.
    static int CoreDimCmdToDMT(int id);
    // Tells the user that the command id is not built yet, in a box:
    // "Can't execute the '<name>' command because it is not built yet".
    void ReportNotBuilt(int id);
    // Whether the printed manual, the help there is, lies in the program's
    // folder.
    bool HelpManualInstalled() const;
    // The Clipboard holds data the application can paste.
    virtual bool IsClipboardAvailable();

    const char* DisabledReason() const override { return m_reason; }
    uint32_t AppFlags() const override { return m_appFlags; }
    uint32_t AppFlags2() const override { return m_appFlags2; }

    // ---- Start-up, main loop and shut-down (KtAppStartup.cpp) ----

    // The window front the start-up and the idle work call (null: none).
    void SetFront(KtAppFront* front) { m_front = front; }
    KtAppFront* Front() const { return m_front; }
    // The start-up in its fixed order; false ends the program.
    virtual bool InitInstance(const KtStartInfo& info);
    // Closes started programs and frees what the start-up made; 0.
    virtual int ExitInstance();
    // After a fatal error that reached the main loop: dialog 130, whose
    // Continue writes fresh recovery copies of the modified drawings. 1, or 0
    // when the dialog could not be shown; 1 at once without recovery.
    virtual int WriteCrashRecoveryFiles();
    // The derived application's early hook.
    virtual void InitShell() {}
    virtual bool InitDatabaseAndLibraries() { return true; }
    // Pushes the default command (101) on the installed command stack.
    virtual void InitCommands();
    // Makes the program's macro host through the installed factory and
    // installs it; nothing when the program has no macros.
    virtual void InitMacros();
    // The macro host: the program's, or one that runs nothing.
    KtAppMacroHost& MacroHost() const;
    // Whether a macro procedure may run the command: "DrawEntity" allows
    // only the drawing commands of its list, every other procedure any.
    virtual bool IsCommandValidInMacro(int command, int procedure) const;
    // The tables come with their layer, which the services make before the
    // program's settings are read: the base runs the table layer's start-up
    // work that needs them (KtSetAppTablesInit).
    virtual void InitTables();
    // The application-wide font table of the running table registry; null
    // while there is none.
    virtual KtTbl* GetFontPtr();
    // The document templates and the desktop's registration of the file
    // types come with the application's KtAppTemplates; a program registers
    // its templates' types here, with or without the compatibility entries
    // as the start-up asks. True when they were registered.
    virtual void InitTemplates() {}
    // What the desktop is to learn of the program: its entry, with its icon,
    // and the types of file it opens. Given before the start-up.
    void SetShellRegistration(PfShellProgram program, std::vector<PfShellFileType> types);
    // Registers what the program gave, once: when its desktop entry exists
    // already nothing is written, so that a user's own changes stay. The
    // desktop has no counterpart of the compatibility entries (print and
    // DDE commands); the flag is kept for the callers. True when there is
    // nothing to register or it was registered.
    virtual bool RegisterShellFileTypes(bool compatibility);
    // The application's own bars, made after the frame's (none here).
    virtual void InitAppBars() {}
    // The user tool boxes: for each "Bars\Custom_1" ... "Custom_127" with a
    // "File", a tool box of that section read from the file; a bar that
    // cannot be made or read is removed.
    virtual void InitUserBars();
    // A tool box (a free slot from 21) named name, captioned displayName,
    // filled from definition; null (the bar removed) when it cannot be made.
    KtBar* CreateToolbar(const char* name, const char* displayName, const KtToolBarDef* definition);
    // The built-in tool lists of the application's tool boxes (lists ending
    // with id 0); none in the core.
    virtual const KtToolBarDef* GetDefaultBar(int /*number*/) { return nullptr; }
    virtual const KtToolBarDef* GetStandardBar() { return nullptr; }
    virtual const KtToolBarDef* GetSnapBar() { return nullptr; }
    virtual const KtToolBarDef* GetSnapLockStateBar() { return nullptr; }
    // The application's collection of bars, made by the bar layer on first
    // use; null while no bar layer is installed.
    KtBars* GetBars();
    virtual void InitFinal();
    // One turn of idle work; true when more idle time is wanted.
    virtual bool OnIdle(long count);
    // The idle turn's first step: the bars' state brought up to date when
    // their update is due and the main window shows.
    void UpdateBarsIfDue();
    // A key message before the accelerators see it.
    virtual KtKeyRoute PreTranslateMessage(const KtKeyMessage& message);
    // A "[run2("name"[, kind])]" request of another program of the user;
    // false for a text that does not begin so.
    virtual bool OnDDECommand(const char* text);
    // Echoes the "run2" request and queues the macro; the main window
    // comes forward.
    void AcceptRun2(const std::string& name, int kind);
    // Queues the named macro with kind 17; 0.
    int RunMacro(const char* name);
    // ending: the desktop session ends (the closing flag is set first).
    virtual void CloseAllDocuments(bool ending);
    // Opens a drawing through the document layer; a URL through its
    // recorded local copy or a new download. False when it is not opened.
    virtual bool OpenDocumentFile(const char* path);
    // A box of the application, with the box state bit set while it is open.
    PfMessageAnswer DoMessageBox(const PfMessageRequest& request);
    // The two start-up routines of the resources (KtAppResources.cpp).
    bool InitApplication();
    void InitApplication2();

    bool Is3D() const { return (m_appFlags & CAF_3D) != 0; }
    bool Is2D() const { return !Is3D(); }
    bool isSDI() const { return (m_appFlags & CAF_SDI) != 0; }
    bool IsLandscape() const
    {
        return (m_appFlags2 & kAppFlags2Planner) && (m_appFlags2 & kAppFlags2Landscape);
    }
    // The symbol editor, whose selection shows its size on the edit bar.
    virtual bool IsSymbolEditor() const { return false; }
    // The number of the program's own clipboard format, which a drag of the
    // selection out of the main window offers (0: none).
    virtual uint16_t ClipboardFormat() const { return 0; }
    bool IsLimitedUser() const { return m_limitedUser; }

    bool m_startFinished = false;
    bool m_otherInstanceActivated = false;
    bool m_limitedUser = false;
    std::string m_profileName = "HALVERN.INI";
    std::string m_readmeHelp = "README.HLP";
    std::string m_company = "Halvern";
    // The filter of the next file open (0x80000000: none) and the native one.
    int32_t m_filterIndex = INT32_MIN;
    int32_t m_nativeFilter = 0;
    // The degree sign (U+00B0 in UTF-8).
    std::string m_degreeSign;
    // The show command a "run2" request brings the window forward with
    // (-1: none pending).
    int m_pendingShow = -1;
    // The user controls the program; false while it runs only for another
    // program's request (an embedded start), so that a desktop print then
    // closes it when done. Opening a drawing hands control to the user.
    bool m_userControl = true;
    // The printer a desktop "print to" request names, held while the print
    // of that request runs (all empty otherwise): the print reads it in
    // place of the current printer.
    struct PrintTarget {
        std::string printer;
        std::string driver;
        std::string port;
    } m_printTo;
    // The drawing of the command line, made absolute.
    std::string m_startFile;

    // ---- Menus, texts, boxes, notices and modes (KtAppMenus.cpp) ----

    // The menu builder of the frame layer (null: none yet, no menus).
    void SetMenuBuilder(KtMenuBuilder* builder) { m_menuBuilder = builder; }
    KtMenuBuilder* MenuBuilder() const { return m_menuBuilder; }
    // The menus of kind 2 (base), 8 (in-place server), 9 (in-place
    // container), 7 (embedded) and 3 (2D); null without a menu builder.
    virtual PfMenu* LoadBaseMenu();
    virtual PfMenu* LoadOleInPlaceMenu();
    virtual PfMenu* LoadOleIPCntrMenu();
    virtual PfMenu* LoadOleEmbeddedMenu();
    virtual PfMenu* LoadCad2DMenu();
    // The full menu definition (a drawing window) and the base one (no
    // document); the length counts the level-0 entry that ends it. The
    // core's own definitions unless an application has its own.
    virtual int GetFullMenu(const KtMenuItem** definition);
    virtual int GetBaseMenu(const KtMenuItem** definition);
    // The id of a popup the menu builder made; 0 for null or any other menu.
    virtual int GetPopupID(PfMenu* menu);
    // The names of the accelerator tables the front loads.
    virtual const char* LoadMainFrameAccelerator() { return "CadMainFrame"; }
    virtual const char* LoadOleInPlaceAccelerator() { return "CadSrvrIP"; }
    virtual const char* LoadOleIPCntrAccelerator() { return "CadCntrIP"; }
    virtual const char* LoadOleEmbeddedAccelerator() { return "CadSrvrEmb"; }
    virtual const char* LoadViewAccelerator() { return "CadView"; }
    // The program's own accelerator texts ("table<TAB>key<TAB>id" rows), in
    // which the tables above are looked up before the core's; none here.
    virtual std::string_view AcceleratorResources() const { return {}; }
    // Text id of module into buffer; on failure message 9232 and false.
    virtual bool LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module);
    // Text id (up to 1024 characters); on failure message 9232 and empty.
    static std::string LoadStringA(unsigned id, PfInstance module);
    // The prompt of the command whose pop-up menu is menu; empty when the
    // menu builder did not record it.
    virtual std::string LoadStringA(PfMenu* menu, PfInstance module);
    // A box with text id of the string library, or with text; style holds
    // the button set in its low four bits and the icon in the next four.
    static int MessageBoxA(unsigned id, unsigned style, unsigned flag);
    static int MessageBoxA(const char* text, unsigned style, unsigned flag);
    // text shown literally by the flags of status.
    static void Message(KtStatus status, const char* text);
    // The cursor id of the core's cursor library, made on first ask and held
    // until the application ends; null for an id the library does not hold
    // or while the window layer makes no cursors.
    virtual PfCursor* GetCursor(int id);
    // The core's own cursor (21), taken while the application starts.
    PfCursor* GlobalCursor() const { return m_globalCursor; }
    // Lets go of every cursor held (before the window layer goes).
    void ReleaseCursors();

    // Sends a symbol-change notice to the running planner over its socket;
    // 0 when none runs or the notice cannot be made.
    virtual int SendSymbolChanged(int change, uint32_t param, int number, const char* text);
    // The symbol pages hear that the library of path (in the symbol folder)
    // changed; false for none.
    virtual bool SymbolLibraryChanged(const char* path);
    virtual bool UpdateSymbolPages(int kind, const char* path);
    virtual void SendTableChange(int a, int b, void* drawing);

    // Draws (true) or erases the rubber band of every view.
    virtual void SetRubberbandMode(bool draw);
    // The full-screen cross hair, when setting 99 or 246 is on.
    virtual void EnableFullScreenCursor(bool on);
    bool m_fullScreenCursor = false;
    // Import bit 0x1 and export bit 0x2 of a filter's row, as asked and as
    // the filter supports them.
    void EnableFileFilter(int filter, bool import, bool exportOn);
    void SetFileFilterFlags(int filter, uint32_t flags);
    // A new descriptor for a filter id (the caller owns it), or null for an
    // id without one; the document layer's catalogue once it is installed.
    virtual KtFilterObject* GetFilterObject(int id);
    // The capabilities the application allows for a filter id: import and
    // export (0x3) for every id.
    virtual uint32_t GetFilterFlags(int id, uint32_t fileClasses);
    // Called after the wizard table's own rows are added; may add rows. 1.
    virtual int WizardInitialize(KtTbl* table);
    // The maker of the filter descriptors (null: none); answers the one before.
    using FilterFactory = KtFilterObject* (*)(int id);
    static FilterFactory SetFilterFactory(FilterFactory factory);
    // The installed maker's descriptor for id, or null.
    static KtFilterObject* MakeFilterObject(int id);
    // The native filter's row of the filter table as the start-up found it
    // from the NativeFilter setting; 0x80000000 when there is none.
    int32_t NativeFilterIndex() const { return m_nativeFilter; }
    // The start-up's look-up of the native filter (null: none; the document
    // layer installs the filter catalogue's); answers the one before.
    using NativeFilterStep = int32_t (*)();
    static NativeFilterStep SetNativeFilterStep(NativeFilterStep step);
    // The drawing database library's start, which runs once the macros
    // have started (a failed start shows initFailed's message and ends the
    // program's start), and its end in ExitInstance; the drawing exchange
    // installs them. Answers the steps before.
    struct LibrarySteps {
        bool (*init)() = nullptr;
        int (*initFailed)() = nullptr;
        void (*cleanUp)() = nullptr;
    };
    static LibrarySteps SetDrawingLibrarySteps(LibrarySteps steps);
    // Runs the installed look-up into m_nativeFilter (InitApplication, once
    // the tables exist).
    void FindNativeFilter();
    // The program's folder, with or without the trailing separator.
    virtual HvFile AppPath(bool trailingSeparator);
    // The frame manager of the main or in-place frame; none for others.
    virtual KtFrameMgr* GetFrameMgr();
    // A new frame manager for frame, owned by the caller.
    virtual KtFrameMgr* CreateFrameMgr(PfWindow* frame);
    void PropertyChanged();
    void SetPropertyGroup(int group);

    // The window hover tracking reports the mouse leaving (one at a time).
    virtual void HoverRegister(PfWindow* window);
    // Cancels the tracking and tells the window, when it is window or
    // window is null.
    virtual void HoverClear(PfWindow* window);
    PfWindow* m_hoverWindow = nullptr;
    // The PNG bytes of a picture of the application's resources
    // ("CadLogo"); empty when there is none.
    virtual std::string_view FindBitmap(const char* name);

    // The command id named name (kind-0 text, case ignored); 0 for none.
    int FindCommandByName(const char* name);
    // The clipboard format a drag could drop here; 0: nothing can be dropped
    // (until the clipboard layer lands, nothing can).
    virtual uint16_t IsPasteValid() { return 0; }

    // The main frame's window (no in-place frame here); null before the start.
    virtual PfWindow* GetFrame() { return m_pMainWnd; }
    // The entity's type name.
    virtual std::string GetEntityName(const KtDbEntity* entity);
    // The error text of an exception (at most 255 characters) in the status
    // pane, literally.
    static void ReportException(const std::exception& exception, const char* text);

    // ---- Current properties (core/app/KtAppCurrentProperties.cpp): into
    //      the active drawing's variables, shown on the property bar;
    //      0x80000000, a row its table does not hold and a hatch scale
    //      within 1e-6 of 0 (or no finite number) change nothing; a gradient
    //      type is always taken. The forms with a drawing write that
    //      drawing; the bar follows only when it is the active one ----
    // The colour, width and style rows of pen in dwg's pen table.
    void SetPen(KtTblDrawing* dwg, int pen);
    void SetPenColor(int row);
    void SetPenWidth(int row);
    void SetPenStyle(int row);
    void SetPattern(int method);
    // The method, then its value: 1 the solid colour, 2 the hatch (and the
    // hatch scale shows dwg's), 6 the gradient colour; other methods none.
    void SetPattern(KtTblDrawing* dwg, int method, int value);
    void SetPatternColor(int row);
    void SetPatternHatch(int row);
    void SetPatternHatchScale(double scale);
    void SetPatternGradient(int row);
    void SetPatternGradientType(int row);
    void SetPatternBitmap(int row);
    // The property bar shows layer of dwg (CAD_PropBarSetLayer).
    void SetLayer(KtTblDrawing* dwg, int layer);

    // ---- Catalogue operations whose base answer is fixed; the layers and
    //      applications above override them ----
    virtual int AllowByLayer() { return 1; }
    // A new control bar of id (not yet made as a window), named name for
    // the tool boxes (ids 21 and 22); null for an id the program does not
    // know, and for the bars whose classes are not built yet.
    virtual KtBar* GetBarObject(int id, const char* name);
    // A new bar control of a control id, owned by the caller; null for an
    // id no folder of controls makes.
    virtual KtCtl* GetControlObject(int id);
    // Whether id is a bar control that waits for its class (the zoom level)
    // and no folder of this program makes it yet: a bar that names it shows
    // a button of its picture instead, greyed, whose tip says the control is
    // not built yet.
    static bool IsControlNotBuilt(int id);
    // A dialog object for id (none in the base) and running one.
    virtual void* GetDialogObject(int /*id*/) { return nullptr; }
    virtual void* GetRowDataObject(int /*table*/) { return nullptr; }
    // The landscape layer of the planner and the symbol editor; none here.
    virtual LvApp* GetLvApp() { return nullptr; }
    // The content bar's symbol and hatch pages of a page kind, with the
    // page's tab bitmap written; none here, so the bar adds no page.
    virtual KtSymbolExPage* GetSymbolExPage(int /*kind*/, int* /*tabBitmap*/) { return nullptr; }
    virtual KtHatchExPage* GetHatchExPage(int /*kind*/, int* /*tabBitmap*/) { return nullptr; }
    // The tooltip of a content bar tab; empty here.
    virtual std::string GetPageTabTooltip(int /*tab*/) { return {}; }
    virtual void GetProductIdentification(std::string& /*identification*/) {}
    // A picture the application draws itself into dc over the device
    // rectangle (left, top: the origin corner's x and the far corner's y);
    // true when it has, false (the core's answer): the picture draws itself.
    virtual bool RenderPicture(KtDC* /*dc*/, KtDbPicture* /*picture*/, const CRect& /*rect*/) { return false; }
    // What the application draws of an entity beyond the entity itself;
    // true when it drew, false here: nothing extra.
    virtual bool RenderDBA(KtDC* /*dc*/, unsigned /*flags*/, KtDbEntity* /*entity*/) { return false; }
    // An insert the application draws itself; false here: the insert draws
    // its symbol.
    virtual bool RenderSymbol(KtDC* /*dc*/, KtDwg* /*drawing*/, KtDbInsert* /*insert*/) { return false; }
    // Draws bitmap over rect of the target with an opacity (0-100) at an
    // output resolution (0: device pixels); nothing here.
    virtual void RenderBitmapWithOpacity(PfDrawTarget* /*target*/, const CRect& /*rect*/, const PfBitmap* /*bitmap*/,
        int /*opacity*/, int /*dpi*/)
    {
    }
    // Adds what the application offers beside the drawing's own formats to
    // a copy's clipboard data; shiftDown is the key state of the copy's own
    // event. Nonzero when it added something; nothing here.
    virtual int CopyToClipboard(KtClipboardOffer& /*data*/, KtDwg* /*drawing*/, KtView* /*view*/, bool /*shiftDown*/)
    {
        return 0;
    }
    // Whether the button of a command the application defines shows
    // pressed; CAD_ToolPressedState asks it for every command it does not
    // answer itself. None in the drawing core.
    virtual bool IsToolPressed(int /*id*/) { return false; }
    // The platform's help calls do nothing: help goes through MFCHelp.
    virtual void WinHelp(uint32_t /*data*/, unsigned /*command*/) {}
    virtual void HtmlHelp(uint32_t /*data*/, unsigned /*command*/) {}
    virtual void WinHelpInternal(uint32_t /*data*/, unsigned /*command*/) {}
    // Opens the program's manual (the help file) with the desktop's opener.
    virtual bool MFCHelp(uint32_t data, unsigned command);

    // ---- The road of a command id (KtAppRoad.cpp) ----

    // The gate: makes room for id by ending or keeping the active command,
    // then routes it. The router's result, 0 when the id was refused, 1
    // when it was handled without the router.
    virtual long CommandSend(int id, int code, long value, unsigned int param);
    // The router: sends id where its flag word says. Overrides handle their
    // own ids and call this for the rest.
    virtual long CommandExec(int id, int code, long value, unsigned int param);
    // Queues id for the main frame; any where but kPostToMainFrame does nothing.
    virtual void PostCommand(int id, int code, int where);
    // The same for a command the user asked for with modifier keys held
    // (kCommandKeyCtrl, kCommandKeyShift): routed later, it sees them as
    // its CommandKeyState. Without keys it is PostCommand.
    virtual void PostCommandWithKeys(int id, int code, int where, uint32_t keys);

    // The modifier keys held in the user's event that sent the command now
    // being routed (kCommandKeyCtrl, kCommandKeyShift); 0 for a posted or
    // programmed command. Set by the window layer around the command.
    static constexpr uint32_t kCommandKeyShift = 0x1;
    static constexpr uint32_t kCommandKeyCtrl = 0x2;
    uint32_t CommandKeyState() const { return m_commandKeyState; }
    void SetCommandKeyState(uint32_t keys) { m_commandKeyState = keys; }

    // The layers above the application (null: not there).
    void SetRoad(KtCmdStackOps* stack, KtAppRoadHost* host);
    KtCmdStackOps* RoadStack() const { return m_roadStack; }
    KtAppRoadHost* RoadHost() const { return m_roadHost; }

    // ---- Application services (KtAppServiceMembers.cpp) ----
    // The page kind of a symbol page tab (0x80000000: none).
    virtual int GetPageID(int kind);
    int GetTipCount(PfInstance module);
    bool GetTipString(int n, char* buffer, size_t size, PfInstance module);
    virtual bool CopyFiles(const char* from, const char* to);
    void MapRemoteToLocalFile(const char* remote, const char* local);
    void UnmapRemoteFile(const char* remote, const char* local);
    // The recorded name; false when there is none.
    bool GetRemoteNameFromLocalName(const char* local, std::string& remote) const;
    bool GetLocalNameFromRemoteName(const char* remote, std::string& local) const;
    // The program works on remote files: a drawing saved under a new name
    // stands for the remote file being worked on (its name here).
    bool m_remoteWork = false;
    std::string m_currentRemoteName;
    virtual bool SymbolChanged() { return true; }
    // The catalogue object a symbol name stands for; -1: none.
    virtual int LookupObjectID(const char* /*name*/, int /*library*/) { return -1; }
    // Entry index (0-11) of the current-symbol array.
    void SetCurrentSymbol(int index, int32_t value);
    int32_t m_currentSymbols[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4 };
    void EnableBackgroundPaint(bool on) { m_backgroundPaint = on; }
    bool IsBackgroundPaintEnabled() const { return m_backgroundPaint; }
    bool m_backgroundPaint = true;
    // The progress of one long job through the window bridge, which the
    // drawing programs show as their progress row: a running one ends
    // first; total stands for 100 percent, and SetProcess shows n of it (0
    // while the total is not positive).
    void InitProcess(const char* title, int64_t total);
    void SetProcess(int64_t n);
    void DeleteProcess();
    // The notice text for the running planner, or empty when change is out
    // of range; the planner's socket carries it once the planner listens.
    std::string SymbolNotice(int change, int number, const char* text);

    // ---- Services of the built-in commands (KtCmd_Simple.cpp) ----
    virtual void SetActiveAxis(int axis) { m_activeAxis = axis; }
    int GetActiveAxis() const { return m_activeAxis; }
    // A symbol of a library changed; the base accepts every change.
    virtual int OnSymbolChanged(int kind, int a, int b, const char* name);
    // Shows a document or address with the desktop's opener (xdg-open by
    // argument vector, through the host when one is installed).
    virtual bool ShellOpen(const std::string& target);
    // The folder of the program's plug-in libraries (absolute; empty: none).
    std::string m_pluginFolder;
    int m_activeAxis = 2;
    bool m_helpMode = false;
    // Cleared by the command stack on every push and pop.
    uint32_t m_helpState = 0;
    // The command id under the pointer, for context help.
    int m_helpCommand = 0;
    // The web-publishing library once loaded (stays loaded).
    void* m_webcastle = nullptr;
    bool m_webcastleTried = false;
    // The flags of the user commands and pop-ups, as their settings held them
    // at the settings' change stamp; worked out again when it moves on.
    struct UserFlagsCache {
        const void* context = nullptr;
        const void* settings = nullptr;
        std::uint64_t stamp = 0;
        std::vector<uint32_t> flags; // by id from the first user command; 0 not known yet
    } m_userFlags;

    // What the command operations read of the program (null: none yet).
    void SetCommandSources(KtCmdDrawingSource* drawing, KtCmdViewSource* views, KtCmdStackSource* stack,
        KtCmdHostSource* host);
    // The drawing source of the four, which are installed together.
    KtCmdDrawingSource* DrawingSource() const { return m_drawingSource; }

    uint32_t m_appFlags = 0;
    uint32_t m_appFlags2 = 0;
    // The host InitMacros made (installed while it lives).
    std::unique_ptr<KtAppMacroHost> m_macroHost;
    // The collection of bars the bar layer made (its own deleter).
    std::shared_ptr<KtBars> m_bars;
    char m_helpFile[kAppHelpFileSize] = {};
    // Why IsCommandDisabled refused the last command it was asked about.
    char m_reason[kAppReasonSize] = {};
    std::string m_appName;
    // The cursors handed out by GetCursor, by id.
    std::map<int, std::unique_ptr<PfCursor>> m_cursors;
    PfCursor* m_globalCursor = nullptr;
    // The current printer: driver and device names.
    std::string m_printerDriver;
    std::string m_printerDevice;

    // The id of a running process whose program has the base name name
    // (case ignored, with or without ".exe"); the caller's own process is
    // skipped when exclude is set. 0 when there is none.
    static uint32_t FindProcessByExeName(const char* name, bool exclude);
    // The main window of another process: other programs' windows cannot be
    // looked up here, so there is none.
    static PfWindow* GetProcessMainWindow(uint32_t pid);

    // Starts program with its arguments split by the Windows quoting rules
    // (or reuses a running instance with kSpawnReuse); 1 when the program
    // runs, 0 when it could not start (errno-based code in LastSpawnError).
    // show, x, y, width and height are -1 when not given; a desktop here
    // places its own windows, so they are kept only for the record.
    int SpawnProcess(const char* program, const char* arguments, uint32_t flags, int show = -1, int x = -1,
        int y = -1, int width = -1, int height = -1, int pause = 0);
    // Ends the programs started with kSpawnCloseAtExit (SIGTERM), reaps what
    // has ended and forgets every record.
    void CloseSpawnedProcesses();
    // Reaps the started programs that have ended (their records stay until
    // CloseSpawnedProcesses), so that none lingers as a zombie; idle work.
    void ReapSpawnedPrograms();

    // Windows 10.0: 10 * 256 + 0 (a fixed answer).
    static int WindowsVersion();
    // Entry index (0 to 15) of the standard colours, the values of rows 0 to
    // 15 of the colour table.
    static uint32_t GetColor(int index);

    // The entity operations object of a drawing (made once per drawing); an
    // application answers its own class derived from KtDbEntities.
    virtual std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDbDrawing* drawing);

    // The main window the waits disable; set by the window layer.
    PfWindow* m_pMainWnd = nullptr;
    // Set when the desktop session ends and every document is being closed:
    // the focus is no longer given back to the main window.
    bool m_closingAll = false;
    uint32_t m_state = 0;
    int m_spawnWaits = 0; // nested waits
    std::vector<KtSpawnedProgram> m_spawned;
    // The exec error code (CAD_ExecErrorReport's numbering) of the last failed start.
    int m_lastSpawnError = 0;

private:
    void WaitForProgram(pid_t pid, uint32_t flags);
    int CommandStringName(int id, char* buffer, unsigned size, PfInstance module);
    int CommandStringMenu(int id, char* buffer, unsigned size, PfInstance module, int context);
    int CommandStringPrompt(int id, char* buffer, unsigned size, PfInstance module, int context);
    int CommandStringTip(int id, char* buffer, unsigned size, PfInstance module, int context);
    uint32_t UserCommandFlags(int id);
    uint32_t ReadUserCommandFlags(int id);
    int DisabledByState(int id, uint32_t menuFlags, int context);
    int DisabledById(int id, int context);
    void SetReason(unsigned messageId);

    std::optional<PfShellProgram> m_shellProgram;
    std::vector<PfShellFileType> m_shellTypes;
    KtCmdDrawingSource* m_drawingSource = nullptr;
    KtCmdViewSource* m_viewSource = nullptr;
    KtCmdStackSource* m_stackSource = nullptr;
    KtCmdHostSource* m_hostSource = nullptr;
    KtCmdStackOps* m_roadStack = nullptr;
    KtAppRoadHost* m_roadHost = nullptr;
    KtAppFront* m_front = nullptr;
    KtMenuBuilder* m_menuBuilder = nullptr;
    uint32_t m_commandKeyState = 0;
    std::unique_ptr<KtRemoteFileMap> m_remoteFiles;
    std::unique_ptr<PfProgress> m_progress;
    int64_t m_progressTotal = 0;

    long EndForGate(uint32_t flags, bool& stop);
    long RouterAction(int id, int code, long value, unsigned int param);
    void ReportInvalidCommand(int id, int code);
};

// The application object: the one installed as the lower folders'
// KtAppCommands; null while there is none.
KtApp* KtGetApp();

// The content bar's answer to KtApp::UpdateSymbolPages (flags, library
// path), installed with the bars; null: no content bar answers.
using KtSymbolPagesCall = bool (*)(int flags, const char* path);
KtSymbolPagesCall KtSetSymbolPagesCall(KtSymbolPagesCall call);

// The table layer's start-up work that waits for the program's settings
// (the rows of the files in the folders they name), run by the base
// KtApp::InitTables; null: none. Answers the work it replaces.
using KtAppTablesInit = void (*)();
KtAppTablesInit KtSetAppTablesInit(KtAppTablesInit init);
// The table layer's look-up of the application-wide font table in the
// running registry, installed by that layer when it loads; null: none.
// Answers the look-up it replaces.
using KtAppFontTable = KtTbl* (*)();
KtAppFontTable KtSetAppFontTable(KtAppFontTable lookup);

// The Ctrl+Shift shortcut of key: bound (1) or not (0); and running its
// command (1 when one was sent; a name that is no command shows 9226).
int CAD_IsShortCutKey(uint32_t key);
int CAD_RunShortCutCommand(uint32_t key);
// The name lookup CAD_RunShortCutCommand uses (id, 0 for no command); the
// drawing windows install the command-name table's. Null restores
// KtApp::FindCommandByName. Answers the lookup it replaces.
using KtCommandNameLookup = int (*)(const char* name);
KtCommandNameLookup KtSetCommandNameLookup(KtCommandNameLookup lookup);

// 1 while the application is in context-help mode (the window under the
// pointer shows the help cursor then); 0 otherwise or without an application.
int CAD_HelpModeCursor();

// The process search and the command-line splitting are the platform's
// (platform/PfProcess.h).

// The exec error code of an errno from starting a program: ENOENT 2,
// ENOTDIR 3, EACCES 5, ENOEXEC 11, ENOMEM 0, others 31 (a general failure).
int KtSpawnErrorCode(int error);
