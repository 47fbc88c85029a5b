#pragma once
// The planner's application object: the construction values it hands to
// the drawing core, its command-line switches and their hand-over to a
// planner that already runs, the first-run climate-zone question, and the
// core's catalogues it fills with its own (command words, menus, tool
// lists, texts, accelerators).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/landscape/LvApp.h"
#include "planner/app/LvObjectNames.h"

// The application flags (single instance, no initial document among them)
// and the feature flags of the planner.
inline constexpr uint32_t kLvPlannerAppFlags = 0x061081EB;
inline constexpr uint32_t kLvPlannerAppFlags2 = 0x02000400;
// The planner's executable name, which names its lock and its socket.
inline constexpr const char* kLvPlannerProgram = "Vozuruz";
// The name of the planner's clipboard format (the drawings' type id).
inline constexpr const char* kLvPlannerClipboardFormat = "Tessary.Landscape.1";

class LvPlannerApp : public LvApp {
public:
    LvPlannerApp();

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
    long CommandExec(int id, int code, long value, unsigned int param) override;
    uint32_t GetCommandFlags(int id) override;
    uint32_t GetCommandStyle(int id) override;
    uint32_t GetMenuFlags(int id) override;
    bool LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override;
    using LvApp::LoadStringA;
    int GetFullMenu(const KtMenuItem** definition) override;
    int GetBaseMenu(const KtMenuItem** definition) override;
    const char* LoadViewAccelerator() override { return kLvPlannerProgram; }
    int GetCommandHelpFile(int id, char* buffer, unsigned size) override;
    // Direct selection for 101; every other id as the core makes it.
    KtCmd* GetCommandObject(int id) override;
    // The planner's entity operations for a drawing.
    std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDbDrawing* drawing) override;

    // The notices of the start that need the shown main window as their
    // owner (Beginner mode, which InitFinal found on); each is shown once.
    void ShowStartNotices();

    // The catalogue's names of an object, which the annotation dialogs and
    // the call-out list in their forms (none until the catalogue is given).
    void SetObjectNames(LvObjectNameSource names) { m_names = std::move(names); }
    int ObjectNameForms(int objectId, std::vector<std::string>& list);
    std::string ObjectNameForm(int objectId, int form);

    // The texts the planner keeps in its own resources.
    static bool IsPlannerString(unsigned id);
    // The clipboard format's name (the drawings' type id), kept once
    // InitFinal registered it.
    const std::string& ClipboardFormat() const { return m_clipboardFormat; }

private:
    // A second start: hands the switch over, or says that one planner runs.
    void HandOver();

    StartHooks m_hooks;
    std::string m_commandLine;
    int m_startCommand = -1;
    std::string m_clipboardFormat;
    bool m_beginnerNotice = false;
    LvObjectNameSource m_names;
};
