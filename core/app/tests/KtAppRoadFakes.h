/*
 * Drives the application's command handling without windows or documents. The fixture hands the
 * stack and the host to KtRoadApp through SetRoad and installs that object as the process's
 * application, so that a command id sent to it ends in calls on the two fakes. Both write to one
 * shared log, which therefore also shows the order of calls between them, while posted messages
 * and selected tools go to lists of their own. Answers come from public fields that a test sets
 * before it sends the command.
 */
#pragma once
// Fakes of the layers above the application for the road's tests: a command
// stack of plain records, and a host that records which branch each id
// reached as one line of text per call.
#include <cstdio>
#include <map>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtAppRoad.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtCmd_Simple.h"
#include "core/app/tests/KtAppCommandTestApp.h"

// The least that can be handed to Create: tests look at the log and the frames, never at this
// object.
struct KtFakeCmd : KtCmd {
    const char* ClassName() const override { return "KtFakeCmd"; }
};

struct KtFakeFrame {
    int id = 0;
    // Equal to id after Push; only Create and CreateSimple can give it another value.
    int id2 = 0;
    uint32_t flags = 0;
    bool waiting = false;
    bool forced = false;
    // Set only for frames made by CreateSimple. ActiveCommand passes the command on to it when it
    // is there.
    std::unique_ptr<KtCmd_Simple> simple;
};

// The last frame is the active command and the first one the bottom. Queries on an empty stack
// answer 0 or false, except that ActiveIsBottom is true for it.
class KtFakeRoadStack : public KtCmdStackOps {
public:
    // Keeps a reference, so the log must outlive the stack.
    explicit KtFakeRoadStack(std::vector<std::string>& log) : m_log(log) {}

    // Sets up a state for a test and leaves no line in the log, unlike Create.
    void Push(int id, uint32_t flags, bool waiting = false)
    {
        KtFakeFrame frame;
        frame.id = id;
        frame.id2 = id;
        frame.flags = flags;
        frame.waiting = waiting;
        frames.push_back(std::move(frame));
    }

    bool HasActive() override { return !frames.empty(); }
    int ActiveId() override { return frames.empty() ? 0 : frames.back().id; }
    int ActiveId2() override { return frames.empty() ? 0 : frames.back().id2; }
    uint32_t ActiveFlags() override { return frames.empty() ? 0 : frames.back().flags; }
    bool ActiveWaiting() override { return !frames.empty() && frames.back().waiting; }
    bool ActiveIsBottom() override { return frames.size() <= 1; }
    // One field serves as switch and answer: zero turns subclassing off, and any other value turns
    // it on and is what ActiveSubclassAppCommand returns.
    bool ActiveSubclassingEnabled() override { return subclassAnswer != 0; }
    long ActiveSubclassAppCommand(int id, int, long) override
    {
        m_log.push_back("subclass " + std::to_string(id));
        return subclassAnswer;
    }
    // Only marks the frame; it stays on the stack until EndActive.
    void ActiveSetForcedEnd() override
    {
        if (!frames.empty())
            frames.back().forced = true;
    }
    void EndActive(uint32_t code, long) override
    {
        if (frames.empty())
            return;
        char line[64];
        std::snprintf(line, sizeof line, "end %d 0x%x", frames.back().id, code);
        m_log.push_back(line);
        // Counts the bottom command's ends as well, though it stays. With 2 and 1900 on the stack,
        // two calls log the end of 1900 and then of 2, ends is 2, and frame 2 is still there.
        ++ends;
        // The bottom command is never popped.
        if (frames.size() > 1)
            frames.pop_back();
    }
    void ActiveCommand(int id, unsigned code, long value) override
    {
        if (!frames.empty() && frames.back().simple) {
            // Logged before the call, so that whatever the command itself causes comes after this
            // line.
            m_log.push_back("simple " + std::to_string(id));
            frames.back().simple->Command(id, code, value);
            return;
        }
        m_log.push_back("command " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(value));
    }
    bool Create(int id, int id2, KtCmd* object, int, int, long b) override
    {
        // Takes ownership at once, so the object is freed when this call returns, whether it
        // succeeds or not. The frame keeps only the ids.
        std::unique_ptr<KtCmd> owned(object);
        m_log.push_back("create " + std::to_string(id) + " " + std::to_string(b));
        // A refused creation is already in the log, but the stack is unchanged.
        if (!createSucceeds)
            return false;
        Push(id, 0);
        frames.back().id2 = id2;
        return true;
    }
    bool CreateSimple(int id, int id2, std::unique_ptr<KtCmd_Simple> simple) override
    {
        m_log.push_back("push-simple " + std::to_string(id) + " " + std::to_string(id2));
        if (!createSucceeds)
            return false;
        Push(id, 0);
        frames.back().id2 = id2;
        // The frame owns the command from here on and destroys it when it is popped.
        frames.back().simple = std::move(simple);
        return true;
    }
    int LastDrawCommand() override { return lastDraw; }
    int LastEditCommand() override { return lastEdit; }
    void SetLastDrawCommand(int id) override { lastDraw = id; }
    void SetLastEditCommand(int id) override { lastEdit = id; }
    void SetSnap(int mode) override { m_log.push_back("snap " + std::to_string(mode)); }
    void SetLock(int kind, int id) override
    {
        m_log.push_back("lock " + std::to_string(kind) + " " + std::to_string(id));
    }
    // A fixed answer that SetSnap does not change.
    uint32_t UserSnap() override { return 0x55; }
    void ActiveShowMsg() override { m_log.push_back("show-msg " + std::to_string(ActiveId())); }
    bool SendToCoordinateEntry(int id) override
    {
        m_log.push_back("coordinate-entry " + std::to_string(id));
        return true;
    }

    std::vector<KtFakeFrame> frames;
    long subclassAnswer = 0;
    bool createSucceeds = true;
    int lastDraw = 0;
    int lastEdit = 0;
    int ends = 0;

private:
    std::vector<std::string>& m_log;
};

// The road's host, and the macro host the application reaches while it lives.
class KtFakeRoadHost : public KtAppRoadHost, public KtAppMacroHost {
public:
    // Puts itself in as macro host and remembers the one before, which the destructor brings back.
    // Hosts that overlap must therefore go in the reverse order of their making.
    explicit KtFakeRoadHost(std::vector<std::string>& log) : m_log(log), m_previousMacros(KtSetAppMacroHost(this)) {}
    ~KtFakeRoadHost() override { KtSetAppMacroHost(m_previousMacros); }

    std::vector<int> ProvidedActions() override { return provided; }
    bool HasDrawing() override { return drawing; }
    bool HasActiveView() override { return view; }
    void PostFrameMessage(uint32_t packed) override { posted.push_back(packed); }
    // Recorded in both lists, so a test that looks only at posted sees these messages too.
    void PostFrameMessageWithKeys(uint32_t packed, uint32_t keys) override
    {
        posted.push_back(packed);
        postedKeys.emplace_back(packed, keys);
    }
    void SendFrameCommand(KtFrameCommand command) override
    {
        m_log.push_back("frame-send " + std::to_string(static_cast<int>(command)));
    }
    void PostFrameCommand(KtFrameCommand command) override
    {
        m_log.push_back("frame-post " + std::to_string(static_cast<int>(command)));
    }
    long MdiChildCommand(int command) override
    {
        m_log.push_back("mdi " + std::to_string(command));
        // Fixed like the 42 of ViewCommandExec, so a test can tell that the answer was passed back
        // to the caller.
        return 3;
    }
    int DialogCommandExec(int id, KtDialog& request, uint32_t param) override
    {
        m_log.push_back("dialog " + std::to_string(id) + " " + std::to_string(request.userData) + " "
            + std::to_string(param));
        // The request is in the log even when the host claims not to have the dialog.
        return hasDialogs ? dialogAnswer : kDialogNotBuilt;
    }
    long ViewCommandExec(int id, long value) override
    {
        m_log.push_back("view " + std::to_string(id) + " " + std::to_string(value));
        return 42;
    }
    void BarsSelectTool(int id) override { tools.push_back(id); }
    void BarsUpdateToolState(int id) override { m_log.push_back("tool-state " + std::to_string(id)); }
    void BarSetCommandState(int id) override { m_log.push_back("command-state " + std::to_string(id)); }
    void ShowPopupMenu(const std::string& definition) override { m_log.push_back("popup " + definition); }
    bool RunRecentMacro(int n) override
    {
        m_log.push_back("recent-macro " + std::to_string(n));
        return true;
    }
    // The text must not be null, as it is appended to a string; the file is ignored.
    int SetPending(uint32_t flags, const char* text, const char* /*file*/) override
    {
        m_log.push_back("pending " + std::to_string(flags) + " " + text);
        return 1;
    }
    void RunPending() override { m_log.push_back("run-pending"); }
    int AutoMacro(uint32_t flags, int settingId) override
    {
        m_log.push_back("auto-macro " + std::to_string(flags) + " " + std::to_string(settingId));
        return 1;
    }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return false; }
    std::string MacroLine() override { return {}; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }
    void ClearSelection() override { m_log.push_back("clear-selection"); }
    void GripsDisable() override { m_log.push_back("grips-disable"); }
    bool GetGrid(KtGridState& state) override
    {
        // The state is filled in even without a drawing; only the return value tells the caller
        // not to use it.
        state = grid;
        return drawing;
    }
    // Writes the field that GetGrid reads, so a change made by one command is seen by the next.
    // Nothing is logged; tests read grid.
    void SetGrid(const KtGridState& state) override { grid = state; }
    void SetUcsToGrid() override { m_log.push_back("ucs-to-grid"); }
    void SetUserSnap(uint32_t snap) override { m_log.push_back("user-snap " + std::to_string(snap)); }
    void SendTableChange(int table, int) override { m_log.push_back("table-change " + std::to_string(table)); }
    void SetCoordinateSystem(int value, bool relative) override
    {
        m_log.push_back(std::string(relative ? "relative-cs " : "cs ") + std::to_string(value));
    }
    void SetSelectionCoordinateSystem(int value) override { m_log.push_back("selection-cs " + std::to_string(value)); }
    bool SelectionRefusesCoordinateSystem() override { return refusesCs; }
    bool IsDocumentSaved() override { return saved; }
    void Undo(bool redo) override { m_log.push_back(redo ? "redo" : "undo"); }
    // Leaves no line in the log, so only its effect on the calls that follow can be seen.
    bool SaveAllModified() override { return saveAll; }
    void CloseAllDocuments() override { m_log.push_back("close-all"); }
    bool NewDocAsTemplate() override
    {
        m_log.push_back("new-doc");
        return newDoc;
    }
    bool OpenDocAsTemplate(const std::string& path) override
    {
        m_log.push_back("open-template " + path);
        return openTemplate;
    }
    bool OpenDocument(const std::string& path, bool readOnly) override
    {
        m_log.push_back("open " + path + (readOnly ? " read-only" : ""));
        return true;
    }
    void MarkNotModified() override { m_log.push_back("not-modified"); }
    bool RouterAction(int id, int, long, uint32_t, long& result) override
    {
        m_log.push_back("router-action " + std::to_string(id));
        // Set in either case, so the caller has a defined result even when the action is refused.
        result = 0;
        return routerActions;
    }
    bool SimpleAction(int id, unsigned code, long) override
    {
        m_log.push_back("simple-action " + std::to_string(id) + " " + std::to_string(code));
        return true;
    }
    bool ShellOpen(const std::string& target) override
    {
        m_log.push_back("shell " + target);
        return true;
    }
    void ShowStatus(const std::string& text) override { m_log.push_back("status " + text); }
    void SetHelpCursor() override { m_log.push_back("help-cursor"); }
    bool IsShiftDown() override { return shift; }
    bool IsEscapeDown() override { return escape; }

    std::vector<int> provided;
    // The defaults describe a host that has a drawing and a view and succeeds at what it is asked,
    // so a test changes only the condition it is about.
    bool drawing = true;
    bool view = true;
    int dialogAnswer = 1;
    // Whether the host has the dialogs and the router actions it is asked for.
    bool hasDialogs = true;
    bool routerActions = true;
    bool refusesCs = false;
    bool saved = false;
    bool saveAll = true;
    bool newDoc = true;
    bool openTemplate = true;
    bool shift = false;
    bool escape = false;
    KtGridState grid;
    std::vector<uint32_t> posted;
    std::vector<std::pair<uint32_t, uint32_t>> postedKeys; // (packed, keys) of those posted with keys
    std::vector<int> tools;

private:
    std::vector<std::string>& m_log;
    KtAppMacroHost* m_previousMacros;
};

// Ids of the command range that the command table leaves free, given flag
// words by the tests.
constexpr int kTestId = 1900;

// Lets a test define commands of its own beside the real table: ids in flags, disabled or objects
// get the answers given here, and the others go to the base class, or have no command object.
class KtRoadApp : public KtCommandTestApp {
public:
    uint32_t GetCommandFlags(int id) override
    {
        auto it = flags.find(id);
        return it != flags.end() ? it->second : KtCommandTestApp::GetCommandFlags(id);
    }
    int IsCommandDisabled(int id, int context) override
    {
        // Asked first, so an id that has flags and is also switched off counts as disabled. The
        // reason is written along with the answer.
        if (disabled.count(id)) {
            std::snprintf(m_reason, sizeof m_reason, "%s", "it is switched off");
            return 1;
        }
        // An id with test flags is enabled without asking the base, whose table has no entry for
        // the free ids.
        if (flags.count(id))
            return 0;
        return KtCommandTestApp::IsCommandDisabled(id, context);
    }
    KtCmd* GetCommandObject(int id) override
    {
        if (!objects.count(id))
            return nullptr;
        // A bare pointer whose owner is the receiver; the fake stack's Create takes it over.
        return new KtFakeCmd;
    }

    std::map<int, uint32_t> flags;
    std::set<int> disabled;
    std::set<int> objects;
};

// The road application with its fakes installed as the process's application.
class KtAppRoadTest : public KtAppCommandTest {
protected:
    void SetUp() override
    {
        KtAppCommandTest::SetUp();
        road.Install();
        road.m_appName = "Verdigo";
        road.SetRoad(&stack, &host);
        // Returns the former application, kept so that TearDown can put it back.
        m_previous = KtSetAppCommands(&road);
        // EndActive never pops the last frame, so this command stays below whatever a test starts.
        stack.Push(2, CMF_BASE); // the default command at the bottom
    }
    void TearDown() override
    {
        // The process lets go of this application first, and only then does the application lose
        // its stack and host.
        KtSetAppCommands(m_previous);
        road.SetRoad(nullptr, nullptr);
        KtAppCommandTest::TearDown();
    }

    // Declared before the stack and the host, which hold references to it. Members go in reverse
    // order, so the road is destroyed first and the log after both fakes.
    std::vector<std::string> log;
    KtFakeRoadStack stack{ log };
    KtFakeRoadHost host{ log };
    KtRoadApp road;
    KtAppCommands* m_previous = nullptr;
};

