#pragma once
// The planner's application object: the construction values it hands to
// the drawing core, its command-line switches and their hand-over to a
// planner that already runs, the first-run climate-zone question, and the
// core's catalogues it fills with its own (command words, menus, tool
// lists, texts, accelerators).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/landscape/LvApp.h"
#include "core/landscape/LvBmp.h"
#include "planner/app/LvObjectNames.h"
#include "planner/app/LvPlannerTables.h"
#include "planner/app/LvRenderMap.h"

class CDlgChooseCustomer;
class KtBar_Tool;
struct KtDialog;
class KtDwg;
class LvDwg;
class LvEditBar;
long LvRenderStyleTarget(LvDwg* drawing, int id, long value);

// The application flags (single instance, no initial document among them)
// and the feature flags of the planner.
inline constexpr uint32_t kLvPlannerAppFlags = 0x061081EB;
inline constexpr uint32_t kLvPlannerAppFlags2 = 0x02000400;
// The planner's executable name, which names its lock and its socket.
inline constexpr const char* kLvPlannerProgram = "Vozuruz";
// The name of the planner's clipboard format (the drawings' type id).
inline constexpr const char* kLvPlannerClipboardFormat = "Tessary.Landscape.1";
// The dimension type of the planner's call-out.
inline constexpr int kLvCalloutDimensionType = 10;

// One of the planner's own tool bars of the main frame, in the order they
// are made.
struct LvPlannerUserBar {
    enum class Kind { Plotwise, Tool };
    Kind kind;
    const char* name;     // the bar's name, and its tool list's
    int32_t id;           // the bar id (0x80000000: none)
    int x;                // the second default point's x
    int xBeginner;        // the same in Beginner mode
    int dockBar;          // the dock bar it starts on
    enum class Shown { Beginner, NotBeginner, Yes, No } shown;
    bool customisable;    // customisable, with an exposed pop-up
    unsigned caption;     // string id
    bool advanced;
};
std::span<const LvPlannerUserBar> LvPlannerUserBars();

class LvPlannerApp : public LvApp {
public:
    LvPlannerApp();
    ~LvPlannerApp() override;

    // What the start-up asks of the program around it. validate checks the
    // catalogue and the symbol libraries before anything else (false ends
    // the start; the landscape layer's check when not given); importSymbols
    // brings new symbols in (the landscape layer's import when not given);
    // isFirstRun, zonePicker and firstRunDone carry the first
    // run's climate-zone question; handOver sends one line to the running
    // planner (false when none listens).
    struct StartHooks {
        std::function<bool()> validate;
        std::function<void()> importSymbols;
        std::function<bool()> isFirstRun;
        std::function<void()> zonePicker;
        std::function<void()> firstRunDone;
        std::function<bool(const std::string&)> handOver;
        // Makes the program's document templates, before its main window.
        std::function<void()> initTemplates = {};
        // The climate-zone picker of command 1851: true when it ended with
        // OK (the zones are then the settings').
        std::function<bool()> chooseZones = {};
        // Runs the instant proposal's customer chooser in its window (the
        // chooser's own run through the installed views when not given).
        std::function<int(CDlgChooseCustomer&)> runCustomerChooser = {};
    };
    void SetStartHooks(StartHooks hooks) { m_hooks = std::move(hooks); }

    // The whole command line after the program's name.
    void SetCommandLine(std::string line) { m_commandLine = std::move(line); }
    int StartCommand() const { return m_startCommand; }

    // ---- LvApp ----
    bool InitInstance(const KtStartInfo& info) override;
    void InitShell() override;
    void InitTemplates() override;
    void InitFinal() override;
    // The first stage of every command id: the annotation commands of the
    // core on the Annotation layer, the about box, pictures, the explode
    // aliases, symbol fills, Beginner mode and two core aliases; every other
    // id goes to the executor.
    long CommandExec(int id, int code, long value, unsigned int param) override;
    // The executor (LvPlannerExecutor.cpp): the planner ids of its rows;
    // every other id goes to the landscape layer.
    long Execute(int id, int code, long value, unsigned int param);
    // A planner row is built when its target is there.
    bool IsCommandBuilt(int id) override;
    // A planner row whose target is missing is greyed, "it is not built yet".
    int IsCommandDisabled(int id, int context) override;
    // Start the symbol editor for one symbol and wait for it to end.
    bool EditThisSymbol(int library, int index, const char* name, bool add) override;
    bool EditThisSymbol(int objectId, bool add) override;
    // Commands 1766 and 1767: the favourites dialogs, then the current
    // favourites folder read again.
    void AddToFavorites(int objectId) override;
    bool OrganizeFavorites() override;
    // The tutorials folder of the shared settings (empty: none set).
    virtual std::string TutorialFolder() const;
    uint32_t GetCommandFlags(int id) override;
    uint32_t GetCommandStyle(int id) override;
    uint32_t GetMenuFlags(int id) override;
    bool LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override;
    using LvApp::LoadStringA;
    int GetFullMenu(const KtMenuItem** definition) override;
    int GetBaseMenu(const KtMenuItem** definition) override;
    const char* LoadViewAccelerator() override { return kLvPlannerProgram; }
    std::string_view AcceleratorResources() const override;
    // The planner's own ids and popups from its command texts, others as
    // the core gives them.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override;
    int GetCommandHelpFile(int id, char* buffer, unsigned size) override;
    // Direct selection for 101; every other id as the core makes it.
    KtCmd* GetCommandObject(int id) override;
    // The planner's entity operations for a drawing.
    std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDbDrawing* drawing) override;
    // The planner's edit bar's control of id first, else the core's.
    KtCtl* GetControlObject(int id) override;
    // The planner's five tool bars, then the core's user bars; the first bar
    // that cannot be made is removed and ends the making of bars.
    void InitUserBars() override;
    // The project timer bar (10) and the render-style bar (16), else the
    // core's; null when the bar cannot be made.
    KtBar* GetBarObject(int id, const char* name) override;
    // The planner's standard bar (each button a set of its own unless it
    // continues the set before it); it has no default bar.
    const KtToolBarDef* GetStandardBar() override;
    const KtToolBarDef* GetDefaultBar(int /*number*/) override { return nullptr; }
    // A new drawing of the planner, owned by the caller.
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags);
    // The dimension type of a dimension command: the call-out's is the
    // planner's own (a leader), every other the core's.
    int DimCmdToDMT(int id) const override;
    // The dialog commands: the set-up wizards are the planner's, every
    // other id the core's. 1 when the dialog ran.
    int DialogCommandExec(int id, KtDialog& request, uint32_t param);
    // The planner's three methods of the new-drawing wizard; 1.
    int WizardInitialize(KtTbl* table) override;
    // A symbol of a library changed: the planner's object index and
    // librarian follow before the core hears of it.
    int OnSymbolChanged(int change, int objectId, int library, const char* name) override;
    // The project defaults of the catalogue.
    virtual void LoadDefaults();
    // The edit bar rebuilt for a kind of command, or for a poly group's
    // command; the edit bar's answer.
    bool SetCommandControls(int kind);
    bool SetPolyControls(int group, int command);
    LvEditBar* EditBar() const { return m_editBar.get(); }
    // The planner's own bars made by InitUserBars, in their order (the
    // application's collection owns them).
    size_t UserBarCount() const { return m_userBars.size(); }
    LvRenderMapArray& RenderCache() { return m_renderCache; }

    // ---- Rendered symbol styles (LvPlannerAppRender.cpp) ----
    // A symbol insert drawn as its style's picture over the rectangle of its
    // unrotated extent; false (the symbol draws itself) without a picture.
    bool RenderSymbol(KtDC* dc, KtDwg* drawing, KtDbInsert* insert) override;
    // An unrotated raster picture drawn with its transparency and flips.
    bool RenderPicture(KtDC* dc, KtDbPicture* picture, const CRect& rect) override;
    // The legend label of an insert, or of a plant cluster's or symbol
    // fill's insert, shown when its database flags have bit 0x1: its legend
    // key's text, else its legend string; false for any other entity.
    bool RenderDBA(KtDC* dc, unsigned flags, KtDbEntity* entity) override;
    void RenderBitmapWithOpacity(PfDrawTarget* target, const CRect& rect, const PfBitmap* bitmap, int opacity,
        int dpi) override;
    // With Shift held, a picture of the drawing (the selection when there
    // is one) as PNG beside the copy's own formats.
    int CopyToClipboard(KtClipboardOffer& data, KtDwg* drawing, KtView* view, bool shiftDown) override;
    // The style buttons show the active drawing's style.
    bool IsToolPressed(int id) override;
    // The picture of an insert's object in a style, loaded on first use; a
    // missing file is looked for again at the next call. Null for style 0,
    // an object outside the cache and while no picture could be loaded.
    LvBmp* StyleImage(KtDwg* drawing, KtDbInsert* insert);
    // The picture file of an object in a style: the render folder (setting
    // 357), the style's folder and the catalogue's Render text; empty for
    // none or a name that is refused.
    virtual std::string StylePictureFile(int objectId, int style);
    // The style command: the drawing's style set, the Legend layer current,
    // every view redrawn.
    bool SetRenderStyle(LvDwg* drawing, int id);
    LvBmp& WorkingImage() { return m_workingImage; }

    // The notices of the start that need the shown main window as their
    // owner (Beginner mode, which InitFinal found on); each is shown once.
    void ShowStartNotices();

    // The catalogue's names of an object, which the annotation dialogs and
    // the call-out list in their forms: the application's own catalogue's
    // unless another source is given.
    void SetObjectNames(LvObjectNameSource names) { m_names = std::move(names); }
    int ObjectNameForms(int objectId, std::vector<std::string>& list);
    std::string ObjectNameForm(int objectId, int form);

    // The texts the planner keeps in its own resources.
    static bool IsPlannerString(unsigned id);
    // The caption (kind 1) or tip (kinds 2 and 3) of a planner control from
    // its string; empty for any other id or kind.
    static std::string ControlText(int id, int kind);
    // The number of the clipboard format named by the drawings' type id,
    // kept once InitFinal registered it (0 before).
    uint16_t ClipboardFormat() const override { return m_clipboardFormat; }

protected:
    // A new tool bar of the planner's own (the quick-design bar, or a plain
    // tool box), and a new project timer bar; the bar layer's bars.
    virtual KtBar_Tool* NewToolBar(bool plotwise, const std::string& name, int32_t id);
    virtual KtBar* NewTimerBar();
    // The core's user bars, made after the planner's.
    virtual void InitCoreUserBars() { LvApp::InitUserBars(); }

private:
    // A second start: hands the switch over, or says that one planner runs.
    void HandOver();
    // The executor's parts: the answer to a row whose target is missing,
    // the instant proposal and the sibling program of an id.
    long NotBuiltYet(int id);
    bool InstantProposal(LvDwg* drawing);
    // The existing-object flag (700) and the plant size of a size command
    // (1740-1756) of the selection, each one undo step.
    void ExistingObject(LvDwg* drawing, int id);
    void SetPlantSize(LvDwg* drawing, int id);
    // Selects every insert of the selected one's catalogue object (by
    // symbol name for an insert without one); false without one insert.
    bool SelectAllLike(LvDwg* drawing);
    // The symbol fills of the selection broken up into their inserts, as
    // one undo step.
    bool BreakUpSymbolFills(LvDwg* drawing);
    // The coverage of the irrigation heads: the arcs and circles of each
    // plant's symbol on the Irrigation layer, as filled areas on the
    // coverage layer, in place of the old ones, as one undo step.
    bool ShowCoverage(LvDwg* drawing);
    bool StartProgramOf(int id);
    // The names the name forms are made of.
    LvObjectNameSource NameSource() const;
    // Creates bar in the main frame and gives it its tool list; false when
    // either fails (the bar is then removed, which deletes it).
    bool CreateToolBar(KtBar_Tool* bar, const char* toolList);

    // The planner whose style commands the executor's rows run.
    static LvPlannerApp* s_renderPlanner;
    friend long LvRenderStyleTarget(LvDwg* drawing, int id, long value);

    StartHooks m_hooks;
    std::string m_commandLine;
    int m_startCommand = -1;
    uint16_t m_clipboardFormat = 0;
    bool m_beginnerNotice = false;
    LvObjectNameSource m_names;
    std::unique_ptr<LvEditBar> m_editBar;
    LvRenderMapArray m_renderCache;
    LvBmp m_workingImage;
    // The planner's own bars that were made, in their order.
    std::vector<KtBar_Tool*> m_userBars;
};
