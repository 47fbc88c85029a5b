// The document manager without windows: the desktop's commands as texts,
// which files they may open, the drop effects of dragged files and what a
// drop opens, and the template's documents as the manager closes them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/util/KtAppCommands.h"
#include "core/views/KtBars.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/document/KtDwg.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDdeCommand.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtDropTarget.h"
#include "core/views/KtViewsState.h"
#include "platform/PfUi.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

using Kind = KtDdeCommand::Kind;

// One command text with what the parse must make of it. A text the command does not carry, and
// every text of a refused command, is expected empty. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits.
struct DdeCase {
    const char* name;
    std::string text;
    Kind kind;
    std::string path;
    std::string printer, driver, port;
};

// Joins the piece to itself the given number of times; zero times gives an empty text. The long
// print-to case uses it: 9999 pieces of 4 characters add 39996 characters to the command.
std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The slash and 1023 letters make exactly 1024 characters. The constant has to stand above the
// table: the objects of one file are constructed in order, and a table placed first would read a
// text not yet constructed.
const std::string kLongPath = "/" + std::string(1023, 'g');

// Prefix, quotes and separators have to match exactly, white space included, while what follows
// the closing quote of an open is not looked at. A print-to needs four texts and takes the first
// four: the long case holds 10000, its path and 9999 times x, and still gives the path and three
// x. Bytes that are not UTF-8 pass through unchanged.
const DdeCase kDdeCases[] = {
    {"Open", "[open(\"/home/ann/Garden.vdn\")]", Kind::Open, "/home/ann/Garden.vdn", "", "", ""},
    {"OpenWithoutQuotes", "[open(/home/ann/Garden.vdn)]", Kind::None, "", "", "", ""},
    {"OpenWithoutClosingQuote", "[open(\"/home/ann/Garden.vdn)]", Kind::None, "", "", "", ""},
    {"OpenWithWhiteSpace", "[ open(\"/g.vdn\")]", Kind::None, "", "", "", ""},
    {"OtherPrefix", "[openfile(\"/g.vdn\")]", Kind::None, "", "", "", ""},
    {"Run2IsNotTheManagers", "[run2(\"Macro\")]", Kind::None, "", "", "", ""},
    {"ClosingNotExamined", "[open(\"/g.vdn\"garbage", Kind::Open, "/g.vdn", "", "", ""},
    {"OpenOf1024Characters", "[open(\"" + kLongPath + "\")]", Kind::Open, kLongPath, "", "", ""},
    {"NotUtf8", "[open(\"/g\xff\xfe.vdn\")]", Kind::Open, "/g\xff\xfe.vdn", "", "", ""},
    {"Print", "[print(\"/p.vdn\")]", Kind::Print, "/p.vdn", "", "", ""},
    {"PrintTo", "[printto(\"/p.vdn\",\"Office\",\"PS\",\"lp0\")]", Kind::PrintTo, "/p.vdn", "Office", "PS", "lp0"},
    {"PrintToWithThreeTexts", "[printto(\"/p.vdn\",\"Office\",\"PS\")]", Kind::None, "", "", "", ""},
    {"PrintToWithoutSeparator", "[printto(\"/p.vdn\"\"Office\",\"PS\",\"lp0\")]", Kind::None, "", "", "", ""},
    {"PrintToOf10000Texts", "[printto(\"/p.vdn\"" + Repeat(",\"x\"", 9999) + ")]", Kind::PrintTo, "/p.vdn", "x",
        "x", "x"},
    {"Empty", "", Kind::None, "", "", "", ""},
};

class KtDdeParseTest : public ::testing::TestWithParam<DdeCase> {};

// All five results are compared for refused commands too, so a print-to that breaks off after its
// third text must not leave the path or printer it had already read.
TEST_P(KtDdeParseTest, TheCommandAndItsTextsAreRead)
{
    const DdeCase& c = GetParam();
    const KtDdeCommand command = KtParseDdeCommand(c.text);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(command.printer, c.printer);
    EXPECT_EQ(command.driver, c.driver);
    EXPECT_EQ(command.port, c.port);
}

// The case names stand in the test names in place of index numbers, so a failure tells which text
// was misread.
INSTANTIATE_TEST_SUITE_P(Texts, KtDdeParseTest, ::testing::ValuesIn(kDdeCases),
    [](const ::testing::TestParamInfo<DdeCase>& info) { return std::string(info.param.name); });

// A manager that keeps what it was asked to open instead of opening it.
class RecordingManager : public KtDocManager {
public:
    // Answers null since no document comes about. The tests still expect the command to count as
    // handled, so the manager's answer to the desktop must not hang on the document it got back.
    KtDoc* OpenDocumentFile(const char* path) override
    {
        opened.push_back(path);
        return nullptr;
    }
    // The paths in the order they were asked for. Tests that share one manager among several cases
    // clear it before each case.
    std::vector<std::string> opened;
};

class KtDocManagerTest : public KtDwgFileFixture {
protected:
    // Writes a file of one byte and answers its full path. The content is no drawing, so tests
    // using it show that a file is judged by its name and its kind, not by what it holds.
    std::string Touch(const std::string& name)
    {
        const std::string path = m_folder + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
};

TEST_F(KtDocManagerTest, OnlyARegularFileOfADrawingTypeIsOpenedForTheDesktop)
{
    // A pipe with a drawing's name. Opening a pipe for reading waits until somebody writes to it,
    // so a check that opened the file to look at it could hang here.
    const std::string fifo = m_folder + "/pipe.vdn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(m_folder + "/folder.vdn");
    // The files are made while the table is being filled, so they all exist before the first case
    // runs. The folder and the pipe carry the right extension and fail by their kind; the last
    // path has the right name and no file.
    const struct {
        std::string path;
        bool openable;
    } cases[] = {
        {Touch("Garden.vdn"), true},
        {Touch("notes.txt"), false},
        {Touch("noextension"), false},
        {fifo, false},
        {m_folder + "/folder.vdn", false},
        {m_folder + "/missing.vdn", false},
    };
    RecordingManager manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(KtDocManager::IsOpenableDrawing(c.path), c.openable);
        manager.opened.clear();
        // The command is the manager's either way; only a drawing is opened.
        EXPECT_TRUE(manager.OnDDECommand(("[open(\"" + c.path + "\")]").c_str()));
        EXPECT_EQ(manager.opened.size(), c.openable ? 1u : 0u);
    }
    // The system would see the name only up to the NUL: a file that is no
    // drawing.
    EXPECT_FALSE(KtDocManager::IsOpenableDrawing(Touch("notes") + std::string("\0.vdn", 5)));
    manager.opened.clear();
    // The same file was openable in the loop above, so the refusal here comes from the missing
    // quotes alone. False means the command is not the manager's, unlike a well-formed open of an
    // unsuitable file, which is answered true and opens nothing.
    EXPECT_FALSE(manager.OnDDECommand(("[open(" + cases[0].path + ")]").c_str()));
    EXPECT_FALSE(manager.OnDDECommand("[run2(\"Macro\")]"));
    EXPECT_TRUE(manager.opened.empty());
}

// The two commands differ in the fourth text alone. The whole list is compared at the end, so a
// path opened twice would fail as well.
TEST_F(KtDocManagerTest, ThePrintToCommandWithoutItsPortOpensAndPrintsNothing)
{
    const std::string path = Touch("Garden.vdn");
    RecordingManager manager;
    EXPECT_FALSE(manager.OnDDECommand(("[printto(\"" + path + "\",\"Office\",\"PS\")]").c_str()));
    EXPECT_TRUE(manager.opened.empty());
    EXPECT_TRUE(manager.OnDDECommand(("[printto(\"" + path + "\",\"Office\",\"PS\",\"lp0\")]").c_str()));
    EXPECT_EQ(manager.opened, std::vector<std::string>{path});
}

struct DropCase {
    const char* name;
    std::vector<std::string> files;
    unsigned effect;
};

// The fixture already derives from the test base class, so the parameter comes in through the
// interface class. TestWithParam would bring that base in a second time.
class KtDropEffectTest : public KtDocManagerTest, public ::testing::WithParamInterface<DropCase> {};

// A single file is judged by its extension in either case of letters; the dot in the folder name
// ann.b does not count as one. Two or more files are accepted whatever they are. The paths need
// not exist, for the effect is told from the names and their number.
const DropCase kDropCases[] = {
    {"Nothing", {}, kDropEffectNone},
    {"OneDrawing", {"/home/ann/Garden.vdn"}, kDropEffectAll},
    {"OneDrawingUpperCase", {"/home/ann/GARDEN.VDN"}, kDropEffectAll},
    {"OneOtherFile", {"/home/ann/notes.txt"}, kDropEffectNone},
    {"OneWithoutExtension", {"/home/ann.b/Garden"}, kDropEffectNone},
    {"TwoOfAnyKind", {"/home/ann/notes.txt", "/home/ann/photo.jpg"}, kDropEffectAll},
};

// The calls follow the order of a real drag: enter, over, drop. The target is not handed the
// manager, yet the dropped files must arrive in it, so the manager has to exist before the drop.
TEST_P(KtDropEffectTest, TheEffectIsKeptForTheDragAndOnlyAnAcceptedDropOpens)
{
    const DropCase& c = GetParam();
    RecordingManager manager;
    KtDropTarget target;
    EXPECT_EQ(target.OnDragEnter(c.files), c.effect);
    // Moving over the window passes no files, so the answer can only come from what the enter
    // stored.
    EXPECT_EQ(target.OnDragOver(), c.effect);
    EXPECT_EQ(target.OnDropEx(c.files), c.effect == kDropEffectAll ? 1u : 0u);
    // An accepted drop passes on the full list in its order. With two files both are handed over,
    // even a text and a photo; sorting them out is left to the opening.
    EXPECT_EQ(manager.opened, c.effect == kDropEffectAll ? c.files : std::vector<std::string>{});
    // The drop ends the drag: the stored effect is back to none, so the next drag does not inherit
    // it.
    EXPECT_EQ(target.OnDragOver(), kDropEffectNone);
}

INSTANTIATE_TEST_SUITE_P(Drags, KtDropEffectTest, ::testing::ValuesIn(kDropCases),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A template whose documents can be handed to it directly.
class OpenTemplate : public KtDocTemplate {
public:
    // Made without a tool box, so creating the view type's bar needs no frame bars. Adopt is made
    // public below so that a test can hand over a document it built itself.
    OpenTemplate() : KtDocTemplate(129, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0) {}
    using KtDocTemplate::Adopt;
};

// A document that opens another one of its template while it closes.
class SpawningDoc : public KtDoc {
public:
    // The number says how many generations may still follow: a document made with 2 brings one
    // with 1, which brings one with 0, which brings none. The template is held by reference and
    // has to outlive its documents.
    SpawningDoc(OpenTemplate& owner, int more) : KtDoc(&owner, nullptr, 0), m_owner(owner), m_more(more) {}
    // The new document is adopted before the base class closes this one, so the template's list
    // grows in the middle of its own closing. Nothing of this object is used after the base call.
    void OnCloseDocument() override
    {
        if (m_more > 0)
            m_owner.Adopt(std::make_unique<SpawningDoc>(m_owner, m_more - 1), "");
        KtDoc::OnCloseDocument();
    }

private:
    OpenTemplate& m_owner;
    int m_more;
};

// Two documents stand at the start and four are closed in all, as the first brings two more one
// after the other. A closing that went once over the two it found at the start would leave
// documents behind.
TEST_F(KtDocManagerTest, ClosingAllDocumentsAlsoClosesThoseOpenedWhileOthersClosed)
{
    OpenTemplate docs;
    docs.Adopt(std::make_unique<SpawningDoc>(docs, 2), "");
    docs.Adopt(std::make_unique<SpawningDoc>(docs, 0), "");
    ASSERT_EQ(docs.GetDocCount(), 2);
    docs.CloseAllDocuments(false);
    EXPECT_EQ(docs.GetDocCount(), 0);
}

TEST_F(KtDocManagerTest, TheTemplateHasOneViewTypeAndKnowsItsOpenFiles)
{
    OpenTemplate docs;
    // The position is read and moved on by the next call: 0 is the first view type and -1 says
    // that there are no more, which here comes after one step.
    int pos = docs.GetFirstVWTPosition();
    ASSERT_EQ(pos, 0);
    KtViewTemplate* kind = docs.GetNextVWT(pos);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(kind, docs.GetCreationVWT());
    EXPECT_EQ(docs.FindVWT(static_cast<const KtViewClassInfo*>(nullptr)), kind);
    EXPECT_EQ(kind->m_name, "Plan");
    EXPECT_FALSE(kind->m_bToolbarMade);
    docs.ToolbarCreate(kind); // no tool box: the type keeps none
    EXPECT_TRUE(kind->m_bToolbarMade);
    EXPECT_EQ(kind->m_bar, kNoBar);

    // A file already open is matched to its document, which is marked so.
    const std::string path = m_folder + "/Garden.vdn";
    {
        auto dwg = NewDrawing();
        const Bytes bytes = Save(*dwg);
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the document opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    auto doc = std::make_unique<KtDoc>(&docs, nullptr, 0);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    // The template takes the document over and the local pointer is empty from here on. The plain
    // pointer it answers is good for as long as the template keeps the document.
    KtDoc* open = docs.Adopt(std::move(doc), path);
    // The path is spelled differently on purpose: the match has to go by the file it leads to, not
    // by comparing texts.
    EXPECT_EQ(docs.MatchDocType(m_folder + "/./Garden.vdn"), open);
    EXPECT_TRUE(open->GetDwg()->FileInfo().flags & kFileAlreadyOpen);
    EXPECT_EQ(docs.MatchDocType(m_folder + "/Other.vdn"), nullptr);
}

// The application of a test: it holds the program's state for the time of
// the test and opens nothing, and its front counts the closes of the main
// window.
class CountingFront : public KtAppFront {
public:
    void CloseMainWindow() override { ++closes; }
    bool IsMainWindowVisible() override { return visible; }
    // Records the request and leaves the visible flag alone, so the window stays as the test's
    // case has set it.
    void ShowMainWindow(int show) override { shown.push_back(show); }
    int closes = 0;
    bool visible = false;
    std::vector<int> shown;
};

class OpeningApp : public KtApp {
public:
    // Registers this application as the program's and keeps the one before. That member is
    // declared last, so the front and the list are already constructed when the program can first
    // reach them. The destructor puts the former one back, so applications have to end in the
    // reverse order of their making.
    OpeningApp() : m_before(KtSetAppCommands(this)) { SetFront(&front); }
    ~OpeningApp() override { KtSetAppCommands(m_before); }
    // Answers success without a document, so a print command goes on past its opening to the steps
    // the tests look at.
    bool OpenDocumentFile(const char* path) override
    {
        opened.push_back(path);
        return true;
    }
    CountingFront front;
    std::vector<std::string> opened;

private:
    KtAppCommands* m_before;
};

TEST_F(KtDocManagerTest, APrintForAProgramTheUserDoesNotControlClosesItsMainWindow)
{
    const std::string path = Touch("Garden.vdn");
    const struct {
        const char* name;
        std::string command;
        bool userControl;
        int closes;
        bool userControlAfter;
    } cases[] = {
        {"print, started for another program", "[print(\"" + path + "\")]", false, 1, false},
        {"print, the user's program", "[print(\"" + path + "\")]", true, 0, true},
        {"print to, started for another program", "[printto(\"" + path + "\",\"Office\",\"PS\",\"lp0\")]", false, 1,
            false},
        // Opening for the desktop hands the program to the user.
        {"open, started for another program", "[open(\"" + path + "\")]", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain manager, whose opening goes on to the application and is recorded there. Both
        // are new for each case, so the count of closes starts from zero.
        KtDocManager manager;
        OpeningApp app;
        app.m_userControl = c.userControl;
        EXPECT_TRUE(manager.OnDDECommand(c.command.c_str()));
        EXPECT_EQ(app.opened, std::vector<std::string>{path});
        EXPECT_EQ(app.front.closes, c.closes);
        EXPECT_EQ(app.m_userControl, c.userControlAfter);
    }
}

// The printer each box of the print names, as the print finds it stored.
class PrintWatch : public PfTestUi {
public:
    explicit PrintWatch(const KtApp& app) : m_app(app) {}
    // The box comes up while the print is running, which makes it the moment to look at the stored
    // printer. The answer is left to the base class.
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        seen.push_back(m_app.m_printTo.printer + "|" + m_app.m_printTo.driver + "|" + m_app.m_printTo.port);
        return PfTestUi::MessageBox(request);
    }
    std::vector<std::string> seen;

private:
    const KtApp& m_app;
};

TEST_F(KtDocManagerTest, APrintToHoldsItsPrinterDriverAndPortWhileItsPrintRuns)
{
    const std::string path = Touch("Garden.vdn");
    const struct {
        const char* name;
        std::string command;
        std::string during;
    } cases[] = {
        {"print to", "[printto(\"" + path + "\",\"Office Laser\",\"PostScript\",\"lp0\")]", "Office Laser|PostScript|lp0"},
        {"plain print", "[print(\"" + path + "\")]", "||"},
    };
    // The application starts with a printer of its own, so one put back can be told from one
    // merely emptied. A plain print is expected to run with all three texts empty, which gives the
    // two bare bars.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtDocManager manager;
        OpeningApp app;
        app.m_printTo = {"Kept", "KeptDriver", "KeptPort"};
        PrintWatch watch(app);
        PfUi* before = PfSetUi(&watch);
        const bool handled = manager.OnDDECommand(c.command.c_str());
        // The former interface is put back before the checks, because a failed assertion leaves
        // the test at once and the program would keep a pointer to the ended watch.
        PfSetUi(before);
        EXPECT_TRUE(handled);
        // The print stand-in says it cannot print, with the request's printer
        // current; afterwards the program's own is back.
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0], c.during);
        EXPECT_EQ(app.m_printTo.printer, "Kept");
        EXPECT_EQ(app.m_printTo.driver, "KeptDriver");
        EXPECT_EQ(app.m_printTo.port, "KeptPort");
    }
}

TEST_F(KtDocManagerTest, TheDesktopsOpenShowsTheMainWindowAsTheUserKeepsIt)
{
    const std::string path = Touch("Garden.vdn");
    // A pending request for minimised is kept as it is. Without a request, or with a normal one, a
    // hidden window comes up maximised if the setting says so. A window already visible is shown
    // normally even then.
    const struct {
        const char* name;
        int pending; // the show state of a pending request (-1: none)
        bool visible;
        bool maximized; // the AppMaximized setting
        int shown;
    } cases[] = {
        {"hidden, kept maximised", -1, false, true, kShowMaximized},
        {"hidden", -1, false, false, kShowNormal},
        {"visible, kept maximised", -1, true, true, kShowNormal},
        {"a normal request, hidden, kept maximised", kShowNormal, false, true, kShowMaximized},
        {"a minimised request", kShowMinimized, false, true, kShowMinimized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtIni::SetBool(kAppMaximized, c.maximized);
        KtDocManager manager;
        OpeningApp app;
        app.front.visible = c.visible;
        app.m_pendingShow = c.pending;
        EXPECT_TRUE(manager.OnDDECommand(("[open(\"" + path + "\")]").c_str()));
        EXPECT_EQ(app.front.shown, std::vector<int>{c.shown});
        // A pending request serves one opening and is then used up; left in place, it would decide
        // the next one too.
        EXPECT_EQ(app.m_pendingShow, -1);
    }
    // The setting belongs to the whole program, not to this test, so it is reset for the tests
    // that follow.
    KtIni::ResetToDefaults();
}

// The document is opened and adopted under its local path. Asked for the remote name, the template
// has to go through the application's mapping to that path, and a remote name without a mapping
// finds nothing.
TEST_F(KtDocManagerTest, ARemoteFileIsMatchedToTheDocumentOfItsLocalCopy)
{
    const std::string path = m_folder + "/Garden.vdn";
    {
        auto dwg = NewDrawing();
        const Bytes bytes = Save(*dwg);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    OpeningApp app;
    const std::string remote = "https://plans.example/ann/Garden.vdn";
    app.MapRemoteToLocalFile(remote.c_str(), path.c_str());
    OpenTemplate docs;
    auto doc = std::make_unique<KtDoc>(&docs, nullptr, 0);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    KtDoc* open = docs.Adopt(std::move(doc), path);
    EXPECT_EQ(docs.MatchDocType(remote), open);
    EXPECT_TRUE(open->GetDwg()->FileInfo().flags & kFileAlreadyOpen);
    EXPECT_EQ(docs.MatchDocType("https://plans.example/ann/Other.vdn"), nullptr);
    docs.CloseAllDocuments(false);
    // The copy stands for the remote file only while its document is open.
    std::string left;
    EXPECT_FALSE(app.GetRemoteNameFromLocalName(path.c_str(), left)) << left;
}

// The first call relies on a new application not working on remote files. The same call after the
// switch maps the chosen path to the current remote name, while a path mapped earlier keeps its
// own.
TEST_F(KtDocManagerTest, AChosenNameStandsForTheRemoteFileBeingWorkedOn)
{
    OpeningApp app;
    const std::string chosen = m_folder + "/Copy.vdn";
    const std::string mapped = m_folder + "/Mapped.vdn";
    app.MapRemoteToLocalFile("https://plans.example/Mapped.vdn", mapped.c_str());
    app.m_currentRemoteName = "https://plans.example/Current.vdn";
    std::string remote;
    // Not working on remote files: nothing is mapped.
    KtDocManager::MapToCurrentRemote(chosen);
    EXPECT_FALSE(app.GetRemoteNameFromLocalName(chosen.c_str(), remote));
    app.m_remoteWork = true;
    KtDocManager::MapToCurrentRemote(chosen);
    ASSERT_TRUE(app.GetRemoteNameFromLocalName(chosen.c_str(), remote));
    EXPECT_EQ(remote, "https://plans.example/Current.vdn");
    // A path that stands for a remote file already keeps it.
    KtDocManager::MapToCurrentRemote(mapped);
    ASSERT_TRUE(app.GetRemoteNameFromLocalName(mapped.c_str(), remote));
    EXPECT_EQ(remote, "https://plans.example/Mapped.vdn");
}

// The frame's bars of the test: they record the view kinds' tool boxes they
// are asked to make.
class ToolBoxBars : public KtFrameBars {
public:
    // The request is recorded before the answer is given, so a refused tool box counts as asked
    // for too.
    bool CreateViewToolBox(wxWindow*, const char* name, const KtToolBarDef* definition) override
    {
        asked.emplace_back(name, definition);
        return makes;
    }
    std::vector<std::pair<std::string, const KtToolBarDef*>> asked;
    bool makes = true;
};

class ToolBoxTemplate : public KtDocTemplate {
public:
    ToolBoxTemplate() : KtDocTemplate(129, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, 7, "Plan tools", 0) {}
    // Knows the one tool box number given to the constructor. For another number it answers 0 and
    // leaves the definition untouched.
    int GetToolbox(int id, const KtToolBarDef** definition) override
    {
        if (id != 7)
            return 0;
        *definition = Box();
        return 1;
    }
    // The definition stands for itself: the bar only hands it on.
    const KtToolBarDef* Box() const { return reinterpret_cast<const KtToolBarDef*>(&m_box); }

private:
    // Its address is the definition the template hands out; the tests compare the pointer and do
    // not read through it.
    int m_box = 0;
};

// Runs once with bars that make the tool box and once with bars that refuse. In both runs the type
// counts as made after the first call, so a refusal is not tried again and the second call asks
// for nothing.
TEST_F(KtDocManagerTest, AViewTypesToolBoxIsABarTheProgramMakesOnce)
{
    for (bool makes : { true, false }) {
        SCOPED_TRACE(makes);
        ToolBoxBars bars;
        bars.makes = makes;
        KtFrameBars* before = KtSetFrameBars(&bars);
        ToolBoxTemplate docs;
        KtViewTemplate* kind = docs.GetCreationVWT();
        docs.ToolbarCreate(kind);
        ASSERT_EQ(bars.asked.size(), 1u);
        EXPECT_EQ(bars.asked[0].first, "Plan tools");
        EXPECT_EQ(bars.asked[0].second, docs.Box());
        EXPECT_TRUE(kind->m_bToolbarMade);
        // A tool box the bars could not make leaves the kind without one.
        EXPECT_EQ(kind->m_bar != kNoBar, makes);
        // Once made, the type is not made again.
        docs.ToolbarCreate(kind);
        EXPECT_EQ(bars.asked.size(), 1u);
        KtSetFrameBars(before);
    }
}

} // namespace
