#pragma once
// What the command tests share: a host that records what the commands ask
// of the application, a command table of flags, styles and names by id, a
// command that logs every handler it reaches, and the fixture that installs
// them over the stand-in application and the recording window bridge.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/render/KtView.h"
#include "core/util/KtAppCommands.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestEditBarSlot.h"

class KtCmdTestHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return activeView; }
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    void SetActiveCommand(KtCmd* command) override { activeCommand = command; }
    void SetCommandName(const std::string& name) override { commandName = name; }
    long CommandSend(int id, int, long, unsigned) override
    {
        sent.push_back(id);
        return 0;
    }
    void BarsUpdateState() override { ++barUpdates; }
    void BarsSelectTool(int id) override { tools.push_back(id); }
    void ClearPrompt() override { ++promptClears; }
    bool IsCtrlDown() override { return ctrl; }
    bool IsShiftDown() override { return shift; }
    bool IsPrimaryButtonDown() override { return primaryDown; }
    bool CursorPosition(KtView*, int& x, int& y) override
    {
        x = cursorX;
        y = cursorY;
        return true;
    }
    bool IsMacroRunning() override { return macroRunning; }
    void AbortMacro() override { ++macroAborts; }
    std::string MacroLine() override { return macroLine; }
    int RunShortCutCommand(KtEvent* event) override
    {
        shortcuts.push_back(event->GetKey());
        return shortcutResult;
    }
    int DeleteSelection(KtView*) override
    {
        ++deletions;
        return 1;
    }

    KtView* activeView = nullptr;
    KtCmd* activeCommand = nullptr;
    std::string commandName;
    std::vector<int> sent;
    std::vector<int> tools;
    std::vector<unsigned> shortcuts;
    int shortcutResult = 0;
    int deletions = 0;
    int barUpdates = 0;
    int promptClears = 0;
    bool ctrl = false;
    bool shift = false;
    bool primaryDown = false;
    int cursorX = 0;
    int cursorY = 0;
    bool macroRunning = false;
    int macroAborts = 0;
    std::string macroLine;
    KtTestEditBarSlot editBar; // installs the bar a test gives it
    KtDwg* drawing = nullptr; // the drawing of every view
};

// An edit bar with nothing on it: tests derive their recording bars from it
// and override only the calls they look at.
class KtQuietEditBar : public KtControlBarFace {};

// A bar that records how a command fills it: "begin <set>", "<id> <flags>"
// for each control, "end"; open and ends are what the set's start and end answer.
template <class Bar = KtQuietEditBar>
class KtRecordingEditBar : public Bar {
public:
    bool BeginControlSet(int id) override
    {
        calls.push_back("begin " + std::to_string(id));
        return open;
    }
    bool AddControl(int id, unsigned flags, bool) override
    {
        calls.push_back(std::to_string(id) + " " + std::to_string(flags));
        return true;
    }
    bool EndControlSet() override
    {
        calls.push_back("end");
        return ends;
    }
    bool open = true;
    bool ends = true;
    std::vector<std::string> calls;
};

// Flags, styles and names of command ids as a test sets them.
class KtCmdTestCommands : public KtAppCommands {
public:
    struct Row {
        uint32_t flags = 0;
        uint32_t style = 0;
        std::string name;
    };
    uint32_t GetCommandFlags(int id) override { return rows.count(id) ? rows[id].flags : 0; }
    uint32_t GetCommandStyle(int id) override { return rows.count(id) ? rows[id].style : 0; }
    uint32_t GetMenuFlags(int) override { return 0; }
    int GetCommandString(int id, int, char* buffer, unsigned size, PfInstance, int) override
    {
        if (!rows.count(id) || rows[id].name.empty() || size == 0)
            return 0;
        snprintf(buffer, size, "%s", rows[id].name.c_str());
        return 1;
    }
    int IsCommandDisabled(int, int) override { return 0; }
    const char* DisabledReason() const override { return ""; }
    uint32_t GetHelpContext(int) override { return 0; }
    uint32_t AppFlags() const override { return appFlags; }
    uint32_t AppFlags2() const override { return 0; }

    std::map<int, Row> rows;
    uint32_t appFlags = 0;
};

// A command that logs the handlers it reaches; it tells a flag when it is
// deleted.
class KtLogCmd : public KtCmd {
public:
    explicit KtLogCmd(std::vector<std::string>* log = nullptr, bool* deleted = nullptr) : m_log(log), m_deleted(deleted)
    {
    }
    ~KtLogCmd() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    int Init(unsigned w, long l) override
    {
        Log("Init");
        return refuseInit ? 0 : KtCmd::Init(w, l);
    }
    void Start() override
    {
        Log("Start");
        KtCmd::Start();
    }
    int Push() override
    {
        Log("Push");
        return 1;
    }
    int Pop(unsigned w, long l) override
    {
        Log("Pop " + std::to_string(w) + " " + std::to_string(l));
        return 7;
    }
    void Move(KtEvent*) override { Log("Move"); }
    void PreMove(KtEvent* e) override
    {
        Log("PreMove");
        KtCmd::PreMove(e);
    }
    void LBDoubleClick(KtEvent*) override { Log("LBDoubleClick"); }
    void LBDown(KtEvent* e) override
    {
        Log("LBDown");
        KtCmd::LBDown(e);
    }
    void LBDrag(KtEvent* e) override
    {
        Log("LBDrag");
        KtCmd::LBDrag(e);
    }
    void LBUp(KtEvent* e) override { Log("LBUp " + std::to_string(e->GetMouseX()) + "," + std::to_string(e->GetMouseY())); }
    void MBDoubleClick(KtEvent*) override { Log("MBDoubleClick"); }
    void MBDown(KtEvent*) override { Log("MBDown"); }
    void MBDrag(KtEvent*) override { Log("MBDrag"); }
    void MBUp(KtEvent*) override { Log("MBUp"); }
    void MBWheelRotate(KtEvent*) override { Log("MBWheelRotate"); }
    void RBDown(KtEvent*) override { Log("RBDown"); }
    void RBDrag(KtEvent* e) override
    {
        Log("RBDrag");
        KtCmd::RBDrag(e);
    }
    void RBUp(KtEvent* e) override
    {
        Log("RBUp");
        KtCmd::RBUp(e);
    }
    int TimerEvent(KtEvent*) override
    {
        Log("TimerEvent");
        return 5;
    }
    void End(unsigned w, long l) override
    {
        Log("End");
        KtCmd::End(w, l);
    }
    int SnapXYZ(KtEvent* e, unsigned long mode, unsigned long rubberFlags) override
    {
        snapModes.push_back(static_cast<uint32_t>(mode));
        return KtCmd::SnapXYZ(e, mode, rubberFlags);
    }

    // Exposes the protected state the tests read.
    int PressX() const { return m_pressX; }
    int PressY() const { return m_pressY; }
    int LockMode() const { return m_lockMode; }
    void SetMask(uint32_t mask) { m_eventMask = mask; }
    void SetSnapEnabled(int on) { m_snapEnabled = on; }

    bool refuseInit = false;
    std::vector<uint32_t> snapModes;

private:
    void Log(const std::string& line)
    {
        if (m_log)
            m_log->push_back(line);
    }
    std::vector<std::string>* m_log;
    bool* m_deleted;
};

class KtCmdTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_beforeHost = KtSetCmdHost(&host);
        m_beforeCommands = KtSetAppCommands(&commands);
        view = KtView::CreateObject();
        host.activeView = view.get();
    }
    void TearDown() override
    {
        KtSetAppCommands(m_beforeCommands);
        KtSetCmdHost(m_beforeHost);
        KtUtilTest::TearDown();
    }
    PfTestUi& Ui() { return m_out; }

    KtEvent At(int x, int y, uint32_t flags = 0)
    {
        KtEvent event(view.get(), flags);
        event.SetMouse(x, y, 0);
        return event;
    }

    KtCmdTestHost host;
    KtCmdTestCommands commands;
    std::unique_ptr<KtView> view;

private:
    KtCmdHost* m_beforeHost = nullptr;
    KtAppCommands* m_beforeCommands = nullptr;
};
