// The symbol commands of the editor on real library files and a real
// catalogue: a new symbol over a changed one, a library symbol opened as
// entities, and the drawing saved back as a definition that the library's
// own reader gives back entity for entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/app/KtAppRoad.h"
#include "core/app/KtDlgCommandRegistry.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "core/landscape/LvSymbols.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewsState.h"
#include "geometry/records/KtGeInsert.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "platform/PfSettings.h"
#include "tests/support/kt2/KtTestApp.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace fs = std::filesystem;

namespace {

// The documents of the editor without windows.
class SymbolTemplate : public KtDocTemplate {
public:
    // The fixture opens its documents through this one template, so the template's own list is
    // where Doc() and the close command look up the document of the active drawing.
    SymbolTemplate() : KtDocTemplate(129, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Symbol", 0) {}
};

// The editor as the tests drive it: the save dialog answered by the test,
// the framework commands it sends recorded (closing and exiting done as
// the program would), and the changes it announces recorded.
class TestSymbolApp : public LvSymbolApp {
public:
    explicit TestSymbolApp(SymbolTemplate& docs) : m_docs(docs) {}

    // The call is recorded before the answer is looked at, so a cancelled dialog counts too. The
    // answer stays set between calls: a second save gets the same one unless the test changes or
    // resets it.
    bool RunSaveDialog(LvSymbolDwg& drawing, bool saveAs, SaveChoice& choice) override
    {
        dialogs.push_back(saveAs);
        dialogDrawing = &drawing;
        // No answer plays the user's Cancel; choice is left untouched.
        if (!answer)
            return false;
        choice = *answer;
        return true;
    }
    // Ids other than the close command are recorded but not carried out. An exit therefore leaves
    // the editor running, and a test can save several times and count the exits afterwards.
    long SendCommand(int id) override
    {
        sent.push_back(id);
        if (id == kCmdCloseSymbol)
            if (LvSymbolDwg* drawing = SymbolDwg())
                for (KtDoc* doc : m_docs.GetDocuments())
                    if (doc->GetDwg() == drawing) {
                        // The active drawing is cleared first, so that the view state does not
                        // keep pointing at a drawing that is about to go with its document. The
                        // loop ends right after the close, since the drawing it was looking for is
                        // gone and the template's documents have changed.
                        KtViewsSetActiveDrawing(nullptr);
                        doc->OnCloseDocument();
                        break;
                    }
        return 1;
    }
    // Each announcement becomes one line of change, param, number and text. The param is turned
    // into a signed number so that "no object" reads -1 rather than 4294967295: saving Fence
    // without an object gives "2 -1 <library> Fence". A null text is written as nothing after the
    // last blank.
    int SendSymbolChanged(int change, uint32_t param, int number, const char* text) override
    {
        announced.push_back(std::to_string(change) + " " + std::to_string(int(param)) + " " + std::to_string(number) +
            " " + (text ? text : ""));
        return 1;
    }
    // The single-symbol start of "/edit:".
    void StartForOneSymbol()
    {
        // The flag is set by the editor's own reading of the command line, not by the test. The 42
        // belongs to no object the tests create; they depend on the start mode alone.
        SetCommandLine("/edit:42");
        ReadCommandLine();
    }

    // Empty means the next save dialog is cancelled.
    std::optional<SaveChoice> answer;
    // One entry per dialog shown: false for a plain save, true for a save as.
    std::vector<bool> dialogs;
    LvSymbolDwg* dialogDrawing = nullptr;
    std::vector<int> sent;
    std::vector<std::string> announced;

private:
    SymbolTemplate& m_docs;
};

class TestDwgHost : public KtDwgHost {
public:
    explicit TestDwgHost(LvSymbolApp& app) : m_app(app) {}
    // A new document gets its drawing from the host, so this hands the work to the editor under
    // test. It has to be installed before the first CreateNewDocument of SetUp.
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override
    {
        return m_app.GetDrawingObject(parent, flags);
    }
    bool InLandscape() override { return true; }

private:
    LvSymbolApp& m_app;
};

// The new drawing of a template run: a new document of the editor's template.
class TemplateRoad : public KtAppRoadHost {
public:
    explicit TemplateRoad(SymbolTemplate& docs) : m_docs(docs) {}
    bool NewDocAsTemplate() override
    {
        // Counted before the document is made, so the number tells how often a plain new drawing
        // was asked for, whether or not it came about.
        ++newDrawings;
        return m_docs.CreateNewDocument() != nullptr;
    }
    // The path is recorded first, so a refused template shows in opened as well. With
    // templatesOpen false the && stops before CreateNewDocument and no document is left behind by
    // the refusal.
    bool OpenDocAsTemplate(const std::string& path) override
    {
        opened.push_back(path);
        return templatesOpen && m_docs.CreateNewDocument() != nullptr;
    }
    // Whether a template file opens as a new drawing.
    bool templatesOpen = false;
    int newDrawings = 0;
    std::vector<std::string> opened;

private:
    SymbolTemplate& m_docs;
};

// A catalogue editor that makes the objects the test names.
class FakeObjectMaker : public LvSymbolObjectMaker {
public:
    // Records the name and subcategory, as in "Bench Two 0", and returns the number the test
    // chose. No catalogue row is written here: a test that wants a valid object puts it in with
    // CatalogueObject beforehand.
    int CreateNewObjectFromSymbol(const char* name, int subcategoryId, const char*, const char*) override
    {
        made.push_back(std::string(name) + " " + std::to_string(subcategoryId));
        return nextObject;
    }
    void EditObject(int objectId) override { edited.push_back(objectId); }
    // The object number handed out next; -1 means that none could be made.
    int nextObject = -1;
    std::vector<std::string> made;
    std::vector<int> edited;
};

// Read in binary so that two results compare byte for byte. A file that cannot be opened gives an
// empty string, so a caller that depends on real content checks for it, as the full-disk test
// does.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a whole editor with one empty drawing, a catalogue without objects and a user
// library on disk. Several parts are installed as global pointers to members of this class, so
// SetUp keeps the former value where there is one, and TearDown puts it back before the member is
// freed.
class LvSymbolCommandsTest : public KtUtilTest {
protected:
    // The order matters: settings and folders first, because the editor reads them; then tables,
    // selection factory, editor and drawing host, because making a document uses them; the first
    // document comes last.
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // Settings live below the test's own folder, so neither the user's nor the machine's real
        // settings are read or written.
        m_store = std::make_unique<PfSettings>(m_folder + "/config", m_folder + "/machine");
        CRegistry::UseStore(m_store.get());
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt and not as an empty text, because TearDown has
            // to unset the one and set the other.
            m_env.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // The data folder is found through these variables. XDG_DATA_HOME would take precedence
        // over HOME, so it is removed; the catalogue and libraries then land below the test's
        // folder.
        setenv("HOME", (fs::path(m_folder) / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        m_tables = KtTablesInitTables();
        m_selectionBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        app = std::make_unique<TestSymbolApp>(docs);
        m_host = std::make_unique<TestDwgHost>(*app);
        m_hostBefore = KtDwgSetHost(m_host.get());
        // The views state holds a plain pointer to the member docs, which TearDown has to take out
        // again.
        KtViews().templates.push_back(&docs);
        app->SetRoad(nullptr, &road);
        // The first start: the catalogue and the standard libraries, empty,
        // in the user's data folder.
        ASSERT_TRUE(app->ValidateDatabaseAndLibraries());
        ASSERT_NE(app->ObjectDatabase(), nullptr);
        ASSERT_NE(app->Librarian(), nullptr);
        // The librarian's number of the user library. Tests pass it in their save choices and find
        // it again in the announcements.
        user = app->Librarian()->UserLibrary();
        ASSERT_GE(user, 0);
        // The librarian keeps the file in its own notation; the file functions and streams of the
        // tests need the system's path.
        userPath = HvFile::ToSystemPath(app->Librarian()->File(user).Text());
        ASSERT_TRUE(fs::is_regular_file(userPath)) << userPath << " library " << user;
        // Starts from empty tables, so that a lookup by name or number can find just what the test
        // itself inserted.
        for (const char* table : {"Objects", "Symbols", "Prices"})
            Sql(std::string("delete from ") + table);
        // Tests that need a default template set this key themselves. Left like this, NewSymbol
        // goes through NewDocAsTemplate, which road.newDrawings counts.
        KtIni::SetString(kDefaultTemplate, "", false);
        // The editor's first drawing.
        ASSERT_NE(docs.CreateNewDocument(), nullptr);
        // Proves that the new document's drawing became the editor's active one, which Doc(),
        // AddLine and the other helpers depend on.
        ASSERT_NE(Drawing(), nullptr);
    }
    // Undoes SetUp from the documents down. Documents close while the editor, the host and the
    // tables still exist, since the drawings were made with them.
    void TearDown() override
    {
        KtViewsSetActiveDrawing(nullptr);
        docs.CloseAllDocuments(false);
        app->SetRoad(nullptr, nullptr);
        auto& templates = KtViews().templates;
        // Removes the pointer to docs wherever it stands in the list, before docs itself is
        // destroyed with the fixture.
        templates.erase(std::remove(templates.begin(), templates.end(), &docs), templates.end());
        // The global host goes back to its former value before the test's host is freed; the other
        // way round it would point at freed memory for a moment.
        KtDwgSetHost(m_hostBefore);
        m_host.reset();
        app.reset();
        KtDwgSetSelectionFactory(m_selectionBefore);
        m_tables.reset();
        // The registry lets go of the store before the store is destroyed.
        CRegistry::UseStore(nullptr);
        m_store.reset();
        // The environment belongs to the whole process, so later tests would otherwise see the
        // folders of this one.
        for (const auto& [name, value] : m_env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        KtUtilTest::TearDown();
    }

    // Works directly on the catalogue's connection. The object index does not learn of such a
    // change until its Update() runs.
    void Sql(const std::string& text)
    {
        CSqlCommand command(text, app->ObjectDatabase()->Connection());
        command.ExecuteNonQuery();
    }
    // A catalogue object the index knows, in a subcategory of the library.
    void CatalogueObject(int id, const std::string& name)
    {
        // The name is placed between single quotes in the statement, so pass one without a quote.
        // Subcategory 0 is also the category that Choice() gives to a linked symbol.
        Sql("insert into Objects (ObjectID, SubcategoryID, CommonName) values (" + std::to_string(id) + ", 0, '" +
            name + "')");
        // Without this the row would be in the database while the index still answers from before
        // the insert.
        ASSERT_TRUE(app->Objects()->Update());
    }
    LvSymbolDwg* Drawing() const { return app->SymbolDwg(); }
    // Gives null when no document holds the active drawing; the tests use the result directly, so
    // they call it while a drawing is open.
    KtDoc* Doc() const
    {
        for (KtDoc* doc : docs.GetDocuments())
            if (doc->GetDwg() == Drawing())
                return doc;
        return nullptr;
    }
    // A definition in the drawing, made of lines from the origin, and
    // holding inserts of the named definitions.
    KtDbSymbol* Define(const char* name, int lines, std::vector<KtDbSymbol*> inner = {}, int objectId = -1)
    {
        // The definition is handed to the drawing by AddToDwg and is not deleted by the tests.
        // Definitions passed in inner have to exist already, so nested symbols are built from the
        // innermost outwards.
        auto* symbol = new KtDbSymbol;
        symbol->SetName(name);
        EXPECT_GE(symbol->AddToDwg(Drawing()->EntityHost(), nullptr, 0), 0);
        // Each line has an end point of its own: with lines = 2 they run from the origin to (1, 2)
        // and (2, 2).
        for (int i = 0; i < lines; ++i)
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(i + 1, 2, 0)), true);
        for (KtDbSymbol* held : inner)
            symbol->GetEntList(kSymList2D)->Add(MakeInsert(held), true);
        symbol->SetObjectID(objectId);
        return symbol;
    }
    // The insert first takes its name and scale from a record and is then tied to the definition
    // itself. The caller puts the result into an entity list, either a definition's or the
    // drawing's.
    static KtDbInsert* MakeInsert(KtDbSymbol* definition)
    {
        KtGeInsert record;
        record.m_name = definition->Name();
        // Scale 1 on all axes leaves the definition's entities at their own size.
        record.SetScaleFactors(1, 1, 1);
        auto* insert = new KtDbInsert;
        EXPECT_EQ(insert->SetOBJ(record), KT_STATUS_OK);
        EXPECT_TRUE(insert->SetDefinition(definition));
        return insert;
    }
    // An upright line of length 5 at x. Tests that need a changed document set the modified flag
    // themselves.
    void AddLine(double x)
    {
        Drawing()->GetListMain()->Add(new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x, 5, 0)), true);
    }
    void AddInsert(KtDbSymbol* definition) { Drawing()->GetListMain()->Add(MakeInsert(definition), true); }
    // The defaults describe a plain save: no object, no link, no replacing. Choice("Fence", user)
    // therefore yields objectId -1 and categoryId -1.
    LvSymbolApp::SaveChoice Choice(const char* name, int library, int objectId = -1, bool link = false,
        bool replace = false)
    {
        LvSymbolApp::SaveChoice choice;
        choice.name = name;
        choice.library = library;
        choice.objectId = objectId;
        choice.link = link;
        choice.replace = replace;
        // A linked symbol needs a category for its new object. This 0 is the one that returns in
        // "Bench Two 0" and in the "(Swing 0)" of the error message.
        choice.categoryId = link ? 0 : -1;
        return choice;
    }
    // What the library holds under name, read back by the library's reader:
    // its object and the kinds of its entities; none when it holds no such
    // symbol.
    struct Stored {
        int objectId = -1;
        int lines = 0;
        int inserts = 0;
        int others = 0;
    };
    // ReadStored sets up a second drawing, which may take over as the active one. The former one
    // is put back after that drawing is destroyed, so the test goes on with the editor's own.
    std::optional<Stored> ReadBack(const std::string& path, const std::string& name)
    {
        KtTblDrawing* active = KtTblDrawing::Active();
        const std::optional<Stored> stored = ReadStored(path, name);
        KtTblDrawing::SetActive(active);
        return stored;
    }
    // Opens the file afresh instead of asking the librarian, so the result shows what reached the
    // disk and not what the editor holds in memory.
    std::optional<Stored> ReadStored(const std::string& path, const std::string& name)
    {
        KtSlbRO library;
        // A library that cannot be opened gives the same empty result as a library without the
        // symbol.
        if (!library.Open(HvFile(path)))
            return std::nullopt;
        // The definition is loaded into a drawing of its own, so that it does not turn up among
        // the symbols of the drawing under test.
        LvSymbolDwg reader(app.get(), nullptr, 0);
        EXPECT_TRUE(reader.Create());
        for (int i = 0; i < library.GetCount(); ++i) {
            // The comparison is exact, case included, unlike the editor's lookup, which finds
            // "Tree Oak" under "tree oak".
            if (library.Name(i) != name)
                continue;
            Stored stored;
            stored.objectId = library.ObjectID(i);
            // The loaded symbol belongs with reader, which ends with this function; that is why
            // the entities are counted into Stored and no pointer is returned.
            KtDbSymbol* symbol = library.LoadSymbol(&reader, i, KtSlbRO::eOpNone);
            EXPECT_NE(symbol, nullptr);
            if (!symbol)
                return std::nullopt;
            // Counts the top level of the 2D list and does not look inside inserts. A nested
            // symbol that was not broken up would thus show as an insert.
            for (const KtDbEntity* entity : *symbol->GetEntList(kSymList2D)) {
                if (entity->Type() == KtDbInsert::kType)
                    ++stored.inserts;
                else if (dynamic_cast<const KtDbLine*>(entity))
                    ++stored.lines;
                else
                    ++stored.others;
            }
            return stored;
        }
        return std::nullopt;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const PfMessageRequest& box : m_out.boxes)
            texts.push_back(box.text);
        return texts;
    }
    // Searches all boxes recorded since the test began, not just the latest.
    bool Shown(const std::string& part) const
    {
        for (const std::string& text : BoxTexts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Writes a symbol into a library through the library writer itself.
    void PutInLibrary(const std::string& path, const char* name, int objectId, int lines)
    {
        KtTblDrawing* active = KtTblDrawing::Active();
        Write(path, name, objectId, lines);
        KtTblDrawing::SetActive(active);
    }
    // Kept apart from PutInLibrary because a failed ASSERT returns at once from the function it
    // stands in. The caller still gets to restore the active drawing.
    void Write(const std::string& path, const char* name, int objectId, int lines)
    {
        LvSymbolDwg source(app.get(), nullptr, 0);
        ASSERT_TRUE(source.Create());
        auto* symbol = new KtDbSymbol;
        symbol->SetName(name);
        ASSERT_GE(symbol->AddToDwg(source.EntityHost(), nullptr, 0), 0);
        for (int i = 0; i < lines; ++i)
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(i + 1, 1, 0)), true);
        // Set before AddSymbol, so that the object number is written along with the symbol.
        symbol->SetObjectID(objectId);
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_EQ(library.AddSymbol(&source, symbol, false), KT_STATUS_OK);
        // Closed here so that the test and the editor can open the finished file.
        library.Close();
    }
    // Type 0 counts all entities of the drawing; another value counts those of that type.
    int MainCount(int type) const
    {
        int count = 0;
        for (const KtDbEntity* entity : *Drawing()->GetListMain())
            if (type == 0 || entity->Type() == type)
                ++count;
        return count;
    }

    // Declared ahead of app and road, which keep references to it: members are built in this order
    // and destroyed in reverse, so docs outlives both.
    SymbolTemplate docs;
    std::unique_ptr<TestSymbolApp> app;
    TemplateRoad road{docs};
    int user = -1;
    std::string userPath;

private:
    std::unique_ptr<PfSettings> m_store;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_env;
    std::unique_ptr<KtTables> m_tables;
    KtDwgSelectionFactory m_selectionBefore = nullptr;
    std::unique_ptr<TestDwgHost> m_host;
    KtDwgHost* m_hostBefore = nullptr;
};

// ---- CommandExec and the exit rule ------------------------------------------------

TEST_F(LvSymbolCommandsTest, ASuccessfulSaveOfASingleSymbolStartExits)
{
    app->StartForOneSymbol();
    ASSERT_TRUE(app->SingleSymbolStart());
    AddLine(1);
    app->answer = Choice("Bench", user);
    // The command answers 1 after a cancelled save as well, so the result does not tell whether
    // anything was saved. The exit command in sent does.
    EXPECT_EQ(app->CommandExec(LvSymbolApp::kCmdSaveSymbol, 0, 0, 0), 1);
    EXPECT_EQ(app->dialogs, (std::vector<bool>{false}));
    EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 1);

    // Save as (115 and its alias 27) asks in save-as mode, with the same
    // rule; the user agreed to replace the Bench saved before.
    app->answer->replace = true;
    // Both ids must behave alike, so each round starts with cleared records and expects one dialog
    // and one exit of its own.
    for (int id : {int(LvSymbolApp::kCmdSaveSymbolAs), int(LvSymbolApp::kCmdSaveAsAlias)}) {
        app->sent.clear();
        app->dialogs.clear();
        EXPECT_EQ(app->CommandExec(id, 0, 0, 0), 1);
        EXPECT_EQ(app->dialogs, (std::vector<bool>{true})) << id;
        EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 1) << id;
    }
    // A cancelled save does not end the editor.
    app->sent.clear();
    // From here on the dialog is cancelled.
    app->answer.reset();
    EXPECT_EQ(app->CommandExec(LvSymbolApp::kCmdSaveSymbol, 0, 0, 0), 1);
    EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 0);
}

TEST_F(LvSymbolCommandsTest, AnEditorStartedForNoSymbolKeepsRunningAfterASave)
{
    ASSERT_FALSE(app->SingleSymbolStart());
    AddLine(1);
    app->answer = Choice("Bench", user);
    EXPECT_EQ(app->CommandExec(LvSymbolApp::kCmdSaveSymbol, 0, 0, 0), 1);
    // Shows that the save really took place; without this check a failed save would also explain
    // the missing exit.
    EXPECT_TRUE(ReadBack(userPath, "Bench").has_value());
    EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 0);
}

TEST_F(LvSymbolCommandsTest, TheAboutBoxIsGreyedUntilItIsBuilt)
{
    EXPECT_NE(app->IsCommandDisabled(LvSymbolApp::kCmdAbout, 0), 0);
    // As the menus and the bars ask for their items.
    EXPECT_NE(app->IsCommandDisabled(LvSymbolApp::kCmdAbout, kCmdCodeProgram), 0);
    // Nothing is shown for it.
    EXPECT_EQ(app->CommandExec(LvSymbolApp::kCmdAbout, 0, 0, 0), 0);
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_NE(std::string(app->DisabledReason()), "");
    // The qualified call asks the base class past the override. The save command has to get the
    // same answer from both, whatever that answer is; != 0 reduces the two to yes or no before
    // comparing.
    EXPECT_EQ(app->IsCommandDisabled(LvSymbolApp::kCmdSaveSymbol, 0) != 0,
        app->LvApp::IsCommandDisabled(LvSymbolApp::kCmdSaveSymbol, 0) != 0);
}

// A global, because a dialog command is registered as a plain function, which has no place for a
// reference to the test.
std::vector<int> g_summaries;
int RecordSummary(int id, KtDialog&, uint32_t)
{
    g_summaries.push_back(id);
    return 1;
}

TEST_F(LvSymbolCommandsTest, TheDrawingAndSelectionInquiriesOpenTheCoresSummaries)
{
    // The drawing core registers its summaries as the dialog commands of the ids.
    for (int id : {91, 348})
        KtRegisterDialogCommand(id, &RecordSummary);
    // Starts empty even when the test is repeated within one process.
    g_summaries.clear();
    // Called in the opposite order to the registration, so the recorded 348, 91 shows that each id
    // reached its own command.
    EXPECT_EQ(app->CommandExec(348, 0, 0, 0), 1);
    EXPECT_EQ(app->CommandExec(91, 0, 0, 0), 1);
    // The registry is shared by the process, so the recording functions are removed before the
    // results are checked.
    for (int id : {91, 348})
        KtRegisterDialogCommand(id, nullptr);
    EXPECT_EQ(g_summaries, (std::vector<int>{348, 91}));
    // Not the planner's drawing inquiry, which is not built.
    EXPECT_TRUE(m_out.boxes.empty());
}

// ---- NewSymbol ------------------------------------------------------------------------

TEST_F(LvSymbolCommandsTest, CancelToTheQuestionChangesNothing)
{
    LvSymbolDwg* before = Drawing();
    Doc()->SetModifiedFlag(true);
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_FALSE(app->NewSymbol());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    // The title of a new document is "Untitled".
    EXPECT_EQ(m_out.boxes[0].text, "Untitled has been changed. Save file before closing?");
    EXPECT_EQ(Drawing(), before);
    EXPECT_TRUE(Doc()->IsModified());
    // Not even the close was sent, so the question comes before the first step that changes
    // something.
    EXPECT_TRUE(app->sent.empty());
    EXPECT_EQ(road.newDrawings, 0);
}

TEST_F(LvSymbolCommandsTest, NoClosesTheChangedSymbolUnsavedAndOpensANewOne)
{
    LvSymbolDwg* before = Drawing();
    AddLine(1);
    Doc()->SetTitle("Bench 1");
    Doc()->SetModifiedFlag(true);
    m_out.answer = PfMessageAnswer::No;
    EXPECT_TRUE(app->NewSymbol());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Bench 1 has been changed. Save file before closing?");
    EXPECT_TRUE(app->dialogs.empty()) << "nothing is saved";
    // The order counts: the old document closes before the new one is announced as done, and the
    // zoom to the sheet follows when the new drawing is there.
    EXPECT_EQ(app->sent, (std::vector<int>{LvSymbolApp::kCmdCloseSymbol, LvSymbolApp::kCmdNewSymbolDone,
                             LvSymbolApp::kCmdZoomSheet}));
    EXPECT_EQ(road.newDrawings, 1);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_NE(Drawing(), before);
    EXPECT_EQ(docs.GetDocCount(), 1);
    EXPECT_EQ(MainCount(0), 0);
}

TEST_F(LvSymbolCommandsTest, YesSavesTheChangedSymbolFirst)
{
    AddLine(1);
    AddLine(2);
    Doc()->SetModifiedFlag(true);
    m_out.answer = PfMessageAnswer::Yes;
    app->answer = Choice("Gate", user);
    EXPECT_TRUE(app->NewSymbol());
    EXPECT_EQ(app->dialogs, (std::vector<bool>{false}));
    // The lines are read from the file because the drawing they came from is already closed.
    const std::optional<Stored> gate = ReadBack(userPath, "Gate");
    ASSERT_TRUE(gate.has_value());
    EXPECT_EQ(gate->lines, 2);
    EXPECT_EQ(road.newDrawings, 1);
    EXPECT_EQ(docs.GetDocCount(), 1);
    EXPECT_EQ(MainCount(0), 0);

    // A save cancelled in its dialog keeps the changed symbol open.
    AddLine(3);
    Doc()->SetModifiedFlag(true);
    LvSymbolDwg* changed = Drawing();
    // The question is still answered with Yes here; it is the dialog after it that is cancelled.
    // NewSymbol has to treat this like a refusal, and newDrawings stays at the 1 from the first
    // half.
    app->answer.reset();
    EXPECT_FALSE(app->NewSymbol());
    EXPECT_EQ(Drawing(), changed);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(road.newDrawings, 1);
}

TEST_F(LvSymbolCommandsTest, YesSavesClosesAndOpensTheDefaultTemplate)
{
    // A template the user registered, its file in the templates folder.
    const std::string folder = m_folder + "/templates";
    fs::create_directories(folder);
    // A template is registered under a number, with its file name and type stored below that
    // number. The default template names it by its title, so NewSymbol has to go from title to
    // number to file.
    KtRegKeyArray templates("Templates\\Custom", 1000);
    const int32_t number = templates.Add("Garden Sheet");
    ASSERT_NE(number, KtRegKeyArray::kNone);
    const std::string key = std::to_string(number);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 5, "Templates", "Custom", key.c_str(), "File", "garden.cad"), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 5, "Templates", "Custom", key.c_str(), "Type", "2"), 1);
    // The registry holds the bare "garden.cad"; joined to this folder it becomes the path expected
    // in road.opened.
    KtIni::SetString(kPathTemplate, folder.c_str(), false);
    KtIni::SetString(kDefaultTemplate, "Garden Sheet", false);
    // Lets the road make a document for the template. The file itself is not needed, as the road
    // just records its path.
    road.templatesOpen = true;

    LvSymbolDwg* before = Drawing();
    AddLine(1);
    Doc()->SetModifiedFlag(true);
    m_out.answer = PfMessageAnswer::Yes;
    app->answer = Choice("Trellis", user);
    EXPECT_TRUE(app->NewSymbol());
    const std::optional<Stored> trellis = ReadBack(userPath, "Trellis");
    ASSERT_TRUE(trellis.has_value());
    EXPECT_EQ(trellis->lines, 1);
    // Closed, and the new symbol is a drawing of that template.
    EXPECT_EQ(app->sent, (std::vector<int>{LvSymbolApp::kCmdCloseSymbol, LvSymbolApp::kCmdNewSymbolDone,
                             LvSymbolApp::kCmdZoomSheet}));
    EXPECT_EQ(road.opened, (std::vector<std::string>{folder + "/garden.cad"}));
    // The template took the place of the plain new drawing; both together would leave two
    // documents.
    EXPECT_EQ(road.newDrawings, 0);
    EXPECT_EQ(docs.GetDocCount(), 1);
    EXPECT_NE(Drawing(), before);
    EXPECT_FALSE(Shown("cannot be opened")) << testing::PrintToString(BoxTexts());
}

TEST_F(LvSymbolCommandsTest, AnUnchangedSymbolClosesWithoutAQuestion)
{
    EXPECT_TRUE(app->NewSymbol());
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(app->sent.front(), int(LvSymbolApp::kCmdCloseSymbol));
    EXPECT_EQ(docs.GetDocCount(), 1);
}

TEST_F(LvSymbolCommandsTest, ADefaultTemplateThatDoesNotOpenIsNamedAndANewDrawingMade)
{
    const std::string folder = m_folder + "/a-folder";
    fs::create_directories(folder);
    // The path exists but is a folder, so it cannot be opened as a template although something is
    // found there.
    KtIni::SetString(kDefaultTemplate, folder.c_str(), false);
    EXPECT_TRUE(app->NewSymbol());
    EXPECT_TRUE(Shown("The template \"" + folder + "\" of a new symbol cannot be opened")) <<
        testing::PrintToString(BoxTexts());
    // The failure is reported, yet NewSymbol still succeeds: it falls back to a plain drawing so
    // that the editor is not left without one.
    EXPECT_EQ(road.newDrawings, 1);
    EXPECT_NE(Drawing(), nullptr);
    EXPECT_EQ(docs.GetDocCount(), 1);
}

// ---- EditThisSymbol --------------------------------------------------------------------

TEST_F(LvSymbolCommandsTest, ALibrarySymbolOpensAsItsEntities)
{
    PutInLibrary(userPath, "Tree Oak", 501, 3);
    // The symbol was written past the librarian, so the librarian is told to load the file now.
    ASSERT_TRUE(app->Librarian()->LoadLibraryA(user, true));
    // Asked for in lower case; the title checked below has the library's spelling. The object 501
    // is not passed in either and has to come from the library.
    EXPECT_TRUE(app->EditThisSymbol(user, -1, "tree oak", false));
    LvSymbolDwg* drawing = Drawing();
    ASSERT_NE(drawing, nullptr);
    // The library's own name, its object, the flag.
    EXPECT_EQ(Doc()->GetTitle(), "Tree Oak");
    EXPECT_TRUE(drawing->HoldsLibrarySymbol());
    EXPECT_EQ(drawing->SymbolLibrary(), user);
    EXPECT_EQ(drawing->SymbolObjectId(), 501);
    EXPECT_EQ(drawing->SymbolName(), "Tree Oak");
    // Three lines, no insert, and nothing to save yet.
    EXPECT_EQ(MainCount(0), 3);
    EXPECT_EQ(MainCount(KtDbInsert::kType), 0);
    EXPECT_FALSE(Doc()->IsModified());
    // The zoom is the sole command: without the question the symbol opens in the present drawing,
    // and nothing is closed or made anew.
    EXPECT_EQ(app->sent, (std::vector<int>{LvSymbolApp::kCmdZoomDrawing}));
}

TEST_F(LvSymbolCommandsTest, ASymbolTheLibraryLacksLeavesAnEmptyDrawingUnderItsName)
{
    // Counts as a success although the library has no such symbol. The missing zoom command tells
    // this case from a symbol that was found.
    EXPECT_TRUE(app->EditThisSymbol(user, -1, "Nowhere", false));
    EXPECT_EQ(Doc()->GetTitle(), "Nowhere");
    EXPECT_TRUE(Drawing()->HoldsLibrarySymbol());
    EXPECT_EQ(Drawing()->SymbolName(), "Nowhere");
    EXPECT_EQ(MainCount(0), 0);
    EXPECT_TRUE(app->sent.empty());
}

TEST_F(LvSymbolCommandsTest, AskingFirstRunsNewSymbolWhoseRefusalEndsTheEdit)
{
    PutInLibrary(userPath, "Tree Oak", 501, 3);
    // The flag makes NewSymbol ask; an unchanged drawing would be closed without the Cancel below
    // being used.
    Doc()->SetModifiedFlag(true);
    LvSymbolDwg* before = Drawing();
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_FALSE(app->EditThisSymbol(user, -1, "Tree Oak", true));
    EXPECT_EQ(Drawing(), before);
    EXPECT_FALSE(before->HoldsLibrarySymbol());
}

TEST_F(LvSymbolCommandsTest, AnObjectOpensTheSymbolOfTheLibraryThatHoldsIt)
{
    CatalogueObject(777, "Bench Teak");
    PutInLibrary(userPath, "Bench Teak", 777, 2);
    // Joins the two halves: the catalogue knows object 777 and the library holds its symbol, and
    // this entry in the index leads from the one to the other.
    app->Objects()->SetSymbol(777, user, 0);
    EXPECT_TRUE(app->EditThisSymbol(777, false));
    EXPECT_EQ(Doc()->GetTitle(), "Bench Teak");
    EXPECT_EQ(Drawing()->SymbolLibrary(), user);
    EXPECT_EQ(Drawing()->SymbolObjectId(), 777);
    EXPECT_EQ(MainCount(0), 2);
}

TEST_F(LvSymbolCommandsTest, AnObjectInNoLibraryOpensNothing)
{
    CatalogueObject(778, "Lost Bench");
    EXPECT_FALSE(app->EditThisSymbol(778, false));
    EXPECT_FALSE(Drawing()->HoldsLibrarySymbol());
    EXPECT_FALSE(app->EditThisSymbol(-1, false));
    // With the question: NewSymbol ran, and its new empty symbol stays open.
    LvSymbolDwg* before = Drawing();
    // The question comes before the object is looked up, so the old drawing is already replaced
    // when the edit fails.
    EXPECT_FALSE(app->EditThisSymbol(778, true));
    EXPECT_NE(Drawing(), before);
    EXPECT_EQ(road.newDrawings, 1);
    EXPECT_FALSE(Drawing()->HoldsLibrarySymbol());
}

// ---- SaveSymbol ---------------------------------------------------------------------------

TEST_F(LvSymbolCommandsTest, NestedInsertsAreStoredAsTheirEntities)
{
    // Post holds two lines; Rail holds one line and a Post; the drawing has a
    // line, a Rail and a Post: 1 + (1 + 2) + 2 lines.
    KtDbSymbol* post = Define("Post", 2);
    KtDbSymbol* rail = Define("Rail", 1, {post});
    AddLine(9);
    AddInsert(rail);
    AddInsert(post);
    Doc()->SetModifiedFlag(true);
    app->answer = Choice("Fence", user);
    EXPECT_TRUE(app->SaveSymbol(false));
    const std::optional<Stored> fence = ReadBack(userPath, "Fence");
    ASSERT_TRUE(fence.has_value());
    EXPECT_EQ(fence->lines, 6);
    EXPECT_EQ(fence->inserts, 0);
    EXPECT_EQ(fence->others, 0);
    EXPECT_EQ(fence->objectId, -1);
    EXPECT_FALSE(Doc()->IsModified());
    // The -1 is the missing object, as the choice asked for no link.
    EXPECT_EQ(app->announced, (std::vector<std::string>{"2 -1 " + std::to_string(user) + " Fence"}));
}

TEST_F(LvSymbolCommandsTest, ASymbolHoldingItselfStopsTheSaveWithItsName)
{
    KtDbSymbol* a = Define("Loop A", 1);
    KtDbSymbol* b = Define("Loop B", 1, {a});
    // Closes the ring. Loop B did not exist yet when Loop A was defined, so its insert has to be
    // added afterwards: A holds B and B holds A.
    a->GetEntList(kSymList2D)->Add(MakeInsert(b), true);
    AddInsert(a);
    Doc()->SetModifiedFlag(true);
    const std::string before = FileBytes(userPath);
    app->answer = Choice("Loop", user);
    EXPECT_FALSE(app->SaveSymbol(false));
    EXPECT_TRUE(app->dialogs.empty()) << "stopped before the dialog";
    EXPECT_TRUE(Shown("cannot be broken into their entities")) << testing::PrintToString(BoxTexts());
    EXPECT_TRUE(Shown("Loop A")) << testing::PrintToString(BoxTexts());
    // Unchanged bytes show that the save stopped before the library was written, not merely that
    // it reported an error.
    EXPECT_EQ(FileBytes(userPath), before);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(app->announced.empty());
}

TEST_F(LvSymbolCommandsTest, ASymbolNestedBeyondTheLimitStopsTheSaveQuickly)
{
    // 100,000 definitions, each holding the next.
    KtDbSymbol* inner = Define("Level 100000", 1);
    // Built from the inside out, because each definition needs the one it holds. The last one made
    // is Level 1, and it is the one the drawing inserts.
    for (int level = 99999; level >= 1; --level)
        inner = Define(("Level " + std::to_string(level)).c_str(), 0, {inner});
    AddInsert(inner);
    const std::string before = FileBytes(userPath);
    app->answer = Choice("Deep", user);
    EXPECT_FALSE(app->SaveSymbol(false));
    EXPECT_TRUE(Shown("Level 1")) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(FileBytes(userPath), before);
    EXPECT_EQ(MainCount(KtDbInsert::kType), 1) << "nothing was broken up";
}

TEST_F(LvSymbolCommandsTest, ALinkWithAnObjectAndReplaceYesKeepsTheObject)
{
    PutInLibrary(userPath, "Bench", 501, 1);
    FakeObjectMaker maker;
    // The setter returns the maker in use before. It is put back after the save, since maker is a
    // local and the global pointer must not outlive it.
    LvSymbolObjectMaker* before = LvSetSymbolObjectMaker(&maker);
    AddLine(1);
    AddLine(2);
    // With an object given, the link is kept as it is. The maker is there to prove that it is not
    // asked for a second one.
    app->answer = Choice("Bench", user, 501, true, true);
    EXPECT_TRUE(app->SaveSymbol(false));
    LvSetSymbolObjectMaker(before);
    EXPECT_TRUE(maker.made.empty());
    const std::optional<Stored> bench = ReadBack(userPath, "Bench");
    ASSERT_TRUE(bench.has_value());
    EXPECT_EQ(bench->objectId, 501);
    EXPECT_EQ(bench->lines, 2);
    KtSlbRO library;
    ASSERT_TRUE(library.Open(HvFile(userPath)));
    EXPECT_EQ(library.GetCount(), 1) << "replaced in its place";
}

TEST_F(LvSymbolCommandsTest, ANewNameGetsANewCatalogueObject)
{
    // The fake maker just returns 900, so the row has to be in the catalogue for the object to be
    // valid.
    CatalogueObject(900, "Bench Two");
    FakeObjectMaker maker;
    maker.nextObject = 900;
    LvSymbolObjectMaker* before = LvSetSymbolObjectMaker(&maker);
    AddLine(1);
    app->answer = Choice("Bench Two", user, -1, true, false);
    EXPECT_TRUE(app->SaveSymbol(false)) << testing::PrintToString(BoxTexts());
    LvSetSymbolObjectMaker(before);
    EXPECT_EQ(maker.made, (std::vector<std::string>{"Bench Two 0"}));
    // The new object is also opened for editing, once.
    EXPECT_EQ(maker.edited, (std::vector<int>{900}));
    const std::optional<Stored> bench = ReadBack(userPath, "Bench Two");
    ASSERT_TRUE(bench.has_value());
    EXPECT_EQ(bench->objectId, 900);
    // The catalogue keeps the new object.
    EXPECT_TRUE(app->ObjectDatabase()->IsValid(900));
    // The announcement carries the new object's number, not the -1 the choice came with.
    EXPECT_EQ(app->announced, (std::vector<std::string>{"2 900 " + std::to_string(user) + " Bench Two"}));
}

TEST_F(LvSymbolCommandsTest, ALinkWithoutAnObjectWhileTheCatalogueEditorMakesNoneSavesNothing)
{
    // The editor's own catalogue editor: it makes no object yet.
    AddLine(1);
    Doc()->SetModifiedFlag(true);
    const std::string before = FileBytes(userPath);
    // No maker is installed by this test, so the request for a new object goes to the editor's own
    // and fails.
    app->answer = Choice("Swing", user, -1, true, false);
    EXPECT_FALSE(app->SaveSymbol(false));
    EXPECT_TRUE(Shown("Unable to create new object in the database (Swing 0)")) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(FileBytes(userPath), before);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(app->announced.empty());
    // The definition made for it is gone from the drawing again.
    EXPECT_EQ(Drawing()->FindSymbol("Swing"), nullptr);
}

struct FailedWrite {
    // Becomes the end of the test's name, so it has to consist of letters, digits or underscores.
    const char* name;
    int how; // 0 read-only, 1 locked by another program, 2 missing
};

class LvSymbolFailedWriteTest : public LvSymbolCommandsTest, public testing::WithParamInterface<FailedWrite> {};

// Makes the library unwritable in one of three ways, after an object for the symbol is ready. It
// then checks that the failed save takes back what it had prepared: the definition in the drawing,
// and the object in index and catalogue.
TEST_P(LvSymbolFailedWriteTest, AFailedWriteSaysWhichLibraryAndKeepsEverything)
{
    app->StartForOneSymbol();
    CatalogueObject(901, "Arbor");
    FakeObjectMaker maker;
    maker.nextObject = 901;
    LvSymbolObjectMaker* makerBefore = LvSetSymbolObjectMaker(&maker);
    AddLine(1);
    Doc()->SetModifiedFlag(true);
    const std::string before = FileBytes(userPath);
    int lock = -1;
    const std::string moved = userPath + ".away";
    switch (GetParam().how) {
    case 0: fs::permissions(userPath, fs::perms::owner_read, fs::perm_options::replace); break;
    case 1:
        // A flock belongs to the opened file, not to the process. This second opening therefore
        // shuts out the editor's own, just as another program's would. LOCK_NB makes a lock that
        // cannot be had fail the test instead of hanging it.
        lock = ::open(userPath.c_str(), O_RDWR);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        break;
    default: fs::rename(userPath, moved); break;
    }
    // A library marked read-only is not written even by a user whose rights
    // would let it (root): the mode bits say no.
    // Were the catalogue to ask before its object goes, No would keep it.
    m_out.answer = PfMessageAnswer::No;
    app->answer = Choice("Arbor", user, -1, true, false);
    EXPECT_EQ(app->CommandExec(LvSymbolApp::kCmdSaveSymbol, 0, 0, 0), 1);
    LvSetSymbolObjectMaker(makerBefore);
    if (lock >= 0) {
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }
    // The library is made usable again before the checks, which read its bytes.
    if (GetParam().how == 0)
        fs::permissions(userPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    if (GetParam().how == 2)
        fs::rename(moved, userPath);

    EXPECT_TRUE(Shown("Unable to write symbol 'Arbor' to library '" + userPath + "'.")) <<
        testing::PrintToString(BoxTexts());
    EXPECT_EQ(FileBytes(userPath), before);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(app->announced.empty());
    EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 0);
    // The object made for it is gone from the index and the catalogue,
    // without a question (the library may have told of its own failure).
    for (const PfMessageRequest& box : m_out.boxes)
        EXPECT_NE(box.kind, PfMessageKind::Question) << box.text;
    // The definition made for the save is gone from the drawing again.
    EXPECT_EQ(Drawing()->FindSymbol("Arbor"), nullptr);
    // The index gives an empty name for an object it no longer knows; the next line asks the
    // database itself, since the two are kept separately.
    EXPECT_EQ(app->Objects()->CommonName(901), "");
    EXPECT_FALSE(app->ObjectDatabase()->IsValid(901));
    // A save tried again under that name finds no object of it.
    EXPECT_EQ(app->Objects()->LookupObjectID("Arbor", user), -1);
}

// A full disk: no file may grow past the library's present size while the
// symbol is written, as when the disk has no room for one more byte of it.
TEST_F(LvSymbolCommandsTest, AFullDiskLeavesTheLibraryAsItWasAndTheSymbolChanged)
{
    app->StartForOneSymbol();
    PutInLibrary(userPath, "Post", 502, 2);
    AddLine(1);
    AddLine(2);
    Doc()->SetModifiedFlag(true);
    const std::string before = FileBytes(userPath);
    // The file's size becomes the limit below, and an empty text would also mean that the file
    // could not be read.
    ASSERT_FALSE(before.empty());
    app->answer = Choice("Arbor", user);

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Just the soft limit is lowered; the hard one stays, because an ordinary process could not
    // raise it again. With a library of 4096 bytes, for example, a write may reach byte 4096 and
    // no further.
    const struct rlimit full { rlim_t(before.size()), limit.rlim_max };
    // A write past the limit fails with EFBIG instead of ending the process.
    void (*signalBefore)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // The limit holds for the whole process, so it covers this one call. The result is checked
    // after the limit is lifted, when a failing check can no longer leave it in force.
    const long result = app->CommandExec(LvSymbolApp::kCmdSaveSymbol, 0, 0, 0);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signalBefore);

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Shown("Unable to write symbol 'Arbor' to library '" + userPath + "'.")) <<
        testing::PrintToString(BoxTexts());
    EXPECT_EQ(FileBytes(userPath), before);
    // No temporary file of the failed write is left beside the library.
    for (const auto& entry : fs::directory_iterator(fs::path(userPath).parent_path())) {
        const std::string name = entry.path().filename().string();
        // Matches names that begin with a dot and contain ".tmp"; the library and other files in
        // the folder pass.
        EXPECT_FALSE(name.rfind(".", 0) == 0 && name.find(".tmp") != std::string::npos) << entry.path();
    }
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(app->announced.empty());
    EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 0);
    // The symbol stored earlier is still readable by the library's own reader, beyond the bytes
    // being equal.
    const std::optional<Stored> post = ReadBack(userPath, "Post");
    ASSERT_TRUE(post.has_value());
    EXPECT_EQ(post->lines, 2);
    EXPECT_FALSE(ReadBack(userPath, "Arbor").has_value());
    EXPECT_EQ(Drawing()->FindSymbol("Arbor"), nullptr);

    // With room again the same save goes through, and the editor ends.
    EXPECT_EQ(app->CommandExec(LvSymbolApp::kCmdSaveSymbol, 0, 0, 0), 1);
    const std::optional<Stored> arbor = ReadBack(userPath, "Arbor");
    ASSERT_TRUE(arbor.has_value()) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(arbor->lines, 2);
    EXPECT_FALSE(Doc()->IsModified());
    // The record was not cleared in between, so this 1 covers both attempts and belongs to the
    // second.
    EXPECT_EQ(std::count(app->sent.begin(), app->sent.end(), int(LvSymbolApp::kCmdExit)), 1);
}

// The last argument names each run after its case, so a failure reads "ReadOnly" and not an index.
INSTANTIATE_TEST_SUITE_P(Libraries, LvSymbolFailedWriteTest,
    testing::Values(FailedWrite{"ReadOnly", 0}, FailedWrite{"LockedByAnotherProgram", 1}, FailedWrite{"Missing", 2}),
    [](const testing::TestParamInfo<FailedWrite>& info) { return std::string(info.param.name); });

} // namespace
