// The explorer's operations on selected symbols: copies between libraries
// that ask before replacing and replace in place, deletions with one backup,
// imports into the selected library, and field edits written back with the
// entries' indexes, flags and object ids kept, each library then read by an
// independent reader.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtField.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymExpOps.h"
#include "core/symbols/tests/KtSlbDirectoryDump.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGeExtent.h"
#include "tests/support/kt2/KtDrawingBytes.h"
#include "tests/support/platform/PfTestFileSizeLimit.h"

namespace {

class KtSymExpOps : public KtSlbFixture {
protected:
    void SetUp() override
    {
        KtSlbFixture::SetUp();
        // With no default library set, an operation cannot succeed by falling back on one. A test
        // that needs a default sets it itself.
        KtIni::SetString(kDefaultSymbolLibrary, "", false);
    }

    // A library of the symbols, each a line of its own size; object ids
    // from firstId up.
    std::string Library(const std::string& file, const std::vector<std::string>& names, double size = 1,
        int firstId = 100)
    {
        const std::string path = Path(file);
        EXPECT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        // The library is filled and then goes out of scope, so callers get the path of a finished
        // file that nothing here holds open.
        EXPECT_TRUE(library.Open(HvFile(path), false));
        EXPECT_TRUE(library.Lock());
        int id = firstId;
        for (const std::string& name : names)
            EXPECT_EQ(library.AddSymbol(m_dwg.get(), Define(name, id++, false, false, size), false), KT_STATUS_OK)
                << name;
        EXPECT_TRUE(library.Unlock());
        return path;
    }
    static std::vector<std::string> Names(const std::string& path)
    {
        // The names come in index order, so comparing the list also checks where each symbol sits
        // in the library.
        KtSlbRO library(path);
        std::vector<std::string> names;
        for (int i = 0; i < library.GetCount(); ++i)
            names.push_back(library.Name(i));
        return names;
    }
    // The height of symbol index's line, read back into a drawing of its own.
    double Height(const std::string& path, int index)
    {
        KtSlbRO library(path);
        // A fresh drawing is used because m_dwg already holds definitions of the same names from
        // building the libraries, and one of those could be mistaken for the symbol read back.
        auto drawing = NewDrawing();
        KtDbSymbol* symbol = library.LoadSymbol(drawing.get(), index, KtSlbRO::eOpNone);
        KtGeExtent extent;
        // A symbol that cannot be loaded or has no 2D extent gives -1, which no real height in
        // these tests equals.
        if (!symbol || !symbol->GetExtent(extent, kSymList2D))
            return -1;
        return extent.Max().y;
    }
    static std::string Dump(const std::string& path)
    {
        // The columns are index, name, type, description, flags and object id. The flags are
        // written in hexadecimal.
        std::string out;
        EXPECT_TRUE(KtSlbDirectoryDump(path, out)) << out;
        return out;
    }
    KtSymExpSource Selection(const std::string& library, std::vector<std::string> names)
    {
        // The tab stays at its default, which means the names are looked up in the library. For
        // symbols of a drawing the tests set tab to 1 and name the drawing as well.
        KtSymExpSource source;
        source.library = library;
        source.names = std::move(names);
        return source;
    }
};

TEST_F(KtSymExpOps, ACopyOfThreeWithOneAnsweredNoCopiesTheOtherTwoAndKeepsTheDestinationsOwn)
{
    const std::string from = Library("Trees.slb", {"Oak", "Fir", "Elm"}, 1);
    // Both libraries have a Fir, but this one's is 5 by 10 with id 501 and the source's is 1 by 2
    // with id 101, so a wrong replacement shows in the height as well as in the id.
    const std::string to = Library("User.slb", {"Gate", "Fir"}, 5, 500);
    m_out.answer = PfMessageAnswer::No;
    KtSymExpOutcome outcome;
    // No skips just the symbol asked about. The copy goes on with Elm and still counts as done.
    ASSERT_TRUE(CopySelSymsToLibrary(Selection(from, {"Oak", "Fir", "Elm"}), to, outcome));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Symbol Fir already exists in library " + to
                           + ", do you want to replace the old one?"}));
    // New symbols go to the end in the order they were selected, behind what the library already
    // had.
    EXPECT_EQ(Names(to), (std::vector<std::string>{"Gate", "Fir", "Oak", "Elm"}));
    EXPECT_DOUBLE_EQ(Height(to, 1), 10.0); // the destination's own Fir, 5 by 10
    EXPECT_DOUBLE_EQ(Height(to, 2), 2.0);
    // Copies never move: the source keeps its symbols.
    EXPECT_EQ(Names(from), (std::vector<std::string>{"Oak", "Fir", "Elm"}));
    // The copies bring their ids from the source, so 101 is absent because the source's Fir was
    // skipped.
    EXPECT_EQ(Dump(to),
        "0\tGate\tTree\tAbout Gate\t0\t500\n"
        "1\tFir\tTree\tAbout Fir\t0\t501\n"
        "2\tOak\tTree\tAbout Oak\t0\t100\n"
        "3\tElm\tTree\tAbout Elm\t0\t102\n");
    // Adding symbols does not make a backup, neither while the library was built nor by this copy.
    EXPECT_FALSE(std::filesystem::exists(Path("User.BAK")));
}

TEST_F(KtSymExpOps, ACopyAnsweredYesReplacesInPlaceKeepingIndexFlagsAndObjectId)
{
    const std::string from = Library("Trees.slb", {"Oak", "Fir"}, 1);
    const std::string to = Library("User.slb", {"Fir", "Gate"}, 5, 500);
    {
        // The inner scope closes the library before its bytes are read below, so they include the
        // flags and nothing holds the file open during the copy.
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(to), false));
        ASSERT_TRUE(library.SetFlags(0, SLBF_DRAWINSERT | SLBF_EDITDB));
    }
    // The bytes are taken after the flags are set, as the backup has to match the state right
    // before the replacement.
    const Bytes before = FileBytes(to);
    m_out.answer = PfMessageAnswer::Yes;
    KtSymExpOutcome outcome;
    ASSERT_TRUE(CopySelSymsToLibrary(Selection(from, {"Fir"}), to, outcome));
    EXPECT_EQ(Names(to), (std::vector<std::string>{"Fir", "Gate"}));
    EXPECT_DOUBLE_EQ(Height(to, 0), 2.0); // the source's Fir, 1 by 2
    // Just the content comes from the source: the entry keeps index 0, its flags and id 500,
    // although the source's Fir has id 101. The flags read "a", hexadecimal for 10, because
    // SLBF_DRAWINSERT is 2 and SLBF_EDITDB is 8.
    EXPECT_EQ(Dump(to),
        "0\tFir\tTree\tAbout Fir\ta\t500\n"
        "1\tGate\tTree\tAbout Gate\t0\t501\n");
    // The backup holds the library as it was before.
    EXPECT_EQ(FileBytes(Path("User.BAK")), before);
}

// A first-format library: header record, then one symbol record.
std::vector<uint8_t> FirstFormatLibrary(const std::string& name)
{
    using Bytes = std::vector<uint8_t>;
    // A record is a tag, a length of four bytes with the lowest first, and the body. The length
    // counts the tag and itself, hence the 5: the header's body of 3 bytes gives 0A 08 00 00 00 01
    // 02 03.
    auto record = [](uint8_t tag, const Bytes& body) {
        Bytes r{tag};
        const uint32_t n = uint32_t(body.size() + 5);
        for (int k = 0; k < 4; ++k)
            r.push_back(uint8_t(n >> (8 * k)));
        r.insert(r.end(), body.begin(), body.end());
        return r;
    };
    Bytes body;
    // Each text is preceded by its length in one byte, so none may be longer than 255. For "Ash"
    // the three texts take 4, 4 and 5 bytes, which with the closing byte makes a body of 14 and a
    // record length of 19.
    for (const std::string& t : {name, std::string("old"), std::string("Tree")}) {
        body.push_back(uint8_t(t.size()));
        body.insert(body.end(), t.begin(), t.end());
    }
    body.push_back(0x99);
    Bytes file = record(0x0A, {1, 2, 3});
    const Bytes symbol = record(0x52, body);
    file.insert(file.end(), symbol.begin(), symbol.end());
    return file;
}

TEST_F(KtSymExpOps, CopyingIntoALibraryOfTheOldFormatStopsAtTheFirstCopyWith9716)
{
    const std::string from = Library("Trees.slb", {"Oak", "Fir"});
    const std::string to = Path("Old.slb");
    WriteFile(to, FirstFormatLibrary("Ash"));
    const Bytes before = FileBytes(to);
    m_out.answer = PfMessageAnswer::Cancel; // not converted
    KtSymExpOutcome outcome;
    // The call returns true even though nothing is copied, so the messages and the unchanged bytes
    // have to show what happened.
    ASSERT_TRUE(CopySelSymsToLibrary(Selection(from, {"Oak", "Fir"}), to, outcome));
    const std::vector<std::string> boxes = Boxes();
    // One message is the answered question and the other the refusal. Two symbols are selected, so
    // going on to Fir after the refusal would have added more.
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[1], "Cannot complete operation on old symbol library");
    EXPECT_EQ(FileBytes(to), before);
}

TEST_F(KtSymExpOps, ACopyWithoutDestinationOrSourceSays9645AndAReadOnlyOne9743)
{
    const std::string from = Library("Trees.slb", {"Oak"});
    KtSymExpOutcome outcome;
    EXPECT_FALSE(CopySelSymsToLibrary(Selection(from, {"Oak"}), Path("none.slb"), outcome));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to locate the Current Symbol Library."}));
    // On the Drawings tab too.
    KtSymExpSource drawings = Selection("", {"Oak"});
    // Symbols from a drawing have no source library at all, so the message here can only be about
    // the destination.
    drawings.tab = 1;
    drawings.drawing = m_dwg.get();
    EXPECT_FALSE(CopySelSymsToLibrary(drawings, Path("none.slb"), outcome));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to locate the Current Symbol Library."}));
    // The library has to be filled before it is made read-only, as Library writes to the file.
    const std::string locked = Library("Locked.slb", {"Fir"});
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    if (!HvFile::IsReadOnly(locked.c_str()))
        GTEST_SKIP() << "the file system does not keep the file read-only";
    EXPECT_FALSE(CopySelSymsToLibrary(Selection(from, {"Oak"}), locked, outcome));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to modify '" + locked + "', it is marked as readonly."}));
    // The refusal comes before anything is written, so Oak is not added.
    EXPECT_EQ(Names(locked), (std::vector<std::string>{"Fir"}));
}

TEST_F(KtSymExpOps, DeletingSeveralSymbolsMakesOneBackupOfTheLibraryAsItWasBefore)
{
    const std::string path = Library("Trees.slb", {"Oak", "Fir", "Elm", "Ash"});
    const Bytes before = FileBytes(path);
    m_out.answer = PfMessageAnswer::Yes;
    KtSymExpOutcome outcome;
    // Several symbols are confirmed by one question that gives their number, not by one question
    // each.
    ASSERT_TRUE(DeleteSelSyms(Selection(path, {"Fir", "Elm", "Ash"}), outcome));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you really want to delete the 3 selected contents?"}));
    EXPECT_EQ(Names(path), (std::vector<std::string>{"Oak"}));
    // The backup must still hold all four symbols. If each deletion made its own, the last one
    // would overwrite it with a library already lacking Fir and Elm.
    EXPECT_EQ(FileBytes(Path("Trees.BAK")), before);
    // Oak stands before the deleted entries, so its index stays 0, and its id is untouched.
    EXPECT_EQ(Dump(path), "0\tOak\tTree\tAbout Oak\t0\t100\n");
    EXPECT_TRUE(outcome.libraryChanged);
    EXPECT_TRUE(outcome.refreshList);
}

TEST_F(KtSymExpOps, DeletingOneAnsweredNoChangesNothing)
{
    const std::string path = Library("Trees.slb", {"Oak", "Fir"});
    const Bytes before = FileBytes(path);
    m_out.answer = PfMessageAnswer::No;
    KtSymExpOutcome outcome;
    EXPECT_FALSE(DeleteSelSyms(Selection(path, {"Fir"}), outcome));
    // A single symbol is named in the question, where several are counted.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you really want to delete the content 'Fir'?"}));
    EXPECT_EQ(FileBytes(path), before);
    // The backup is not made until the deletion is confirmed, so No leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("Trees.BAK")));
    // An empty selection returns false before the question is asked.
    EXPECT_FALSE(DeleteSelSyms(Selection(path, {}), outcome));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(KtSymExpOps, DeletingFromADrawingRemovesTheInsertsAndTheDefinition)
{
    KtDbSymbol* oak = Define("Oak");
    Define("Fir");
    KtDbList* main = m_dwg->GetListMain();
    // Two inserts make sure that deletion goes through the whole list and does not stop at the
    // first match.
    for (int i = 0; i < 2; ++i) {
        auto* insert = new KtDbInsert;
        insert->SetDefinition(oak);
        insert->AddToDwg(m_dwg->EntityHost(), main, KtDbEntity::kAddNoUndo);
    }
    ASSERT_EQ(main->GetCount(), 2);
    KtSymExpSource source = Selection("", {"Oak"});
    source.tab = 1;
    source.drawing = m_dwg.get();
    m_out.answer = PfMessageAnswer::Yes;
    KtSymExpOutcome outcome;
    ASSERT_TRUE(DeleteSelSyms(source, outcome));
    EXPECT_EQ(main->GetCount(), 0);
    // Both have to go together: an insert left behind would refer to a definition that no longer
    // exists. Fir shows that other definitions stay.
    EXPECT_EQ(m_dwg->FindSymbol("Oak"), nullptr);
    EXPECT_NE(m_dwg->FindSymbol("Fir"), nullptr);
    // For a drawing the outcome reports changed data, where deleting from a library reports a
    // changed library.
    EXPECT_TRUE(outcome.dataChanged);
}

TEST_F(KtSymExpOps, ADrawingFileIsImportedIntoTheSelectedLibraryUnderItsTitle)
{
    const std::string current = Library("Current.slb", {"Oak"});
    const std::string selected = Library("Selected.slb", {"Fir"});
    // The default is set to a library other than the selected one, so an import that went to the
    // default would show up as a second name in it.
    KtIni::SetString(kDefaultSymbolLibrary, current.c_str(), false);
    auto drawing = NewDrawing();
    // The line is 3 wide and 4 high, which is the height expected of the imported symbol.
    drawing->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0)), true);
    const std::string file = Path("Bench seat.dwg");
    WriteFile(file, KtDrawingBytes(*drawing));
    KtSymExpOutcome outcome;
    ASSERT_TRUE(ImportSymbolFile(selected, file, outcome)) << ::testing::PrintToString(Boxes());
    // The symbol is named after the file without folder and extension, and a blank inside the name
    // is kept.
    EXPECT_EQ(Names(selected), (std::vector<std::string>{"Fir", "Bench seat"}));
    EXPECT_DOUBLE_EQ(Height(selected, 1), 4.0);
    EXPECT_EQ(Names(current), (std::vector<std::string>{"Oak"}));
    EXPECT_TRUE(outcome.refreshList);
    // A damaged file writes nothing.
    WriteFile(Path("Broken.dwg"), Bytes{1, 2, 3});
    // A file that cannot be read as a drawing makes the import return false before the library is
    // touched, so the earlier import is still its last entry.
    EXPECT_FALSE(ImportSymbolFile(selected, Path("Broken.dwg"), outcome));
    EXPECT_EQ(Names(selected), (std::vector<std::string>{"Fir", "Bench seat"}));
    // So does an empty one.
    WriteFile(Path("Empty.dwg"), Bytes{});
    EXPECT_FALSE(ImportSymbolFile(selected, Path("Empty.dwg"), outcome));
    EXPECT_EQ(Names(selected).size(), 2u);
}

TEST_F(KtSymExpOps, AFlagIsSetOnAllUnlessAllCarryItThenClearedAndAnOldLibraryTakesNone)
{
    const std::string path = Library("Trees.slb", {"Oak", "Fir", "Elm"});
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    ASSERT_TRUE(library.SetFlags(0, SLBF_AUTOEXPLODE));
    // At this point only Oak carries the flag. The state is true just when every selected symbol
    // has it, so Oak and Fir together give false.
    KtSymExpFlagStates states = KtSymExpReadFlags(library, {"Oak", "Fir"});
    EXPECT_FALSE(states.autoExplode);
    // The last argument is the state just read and decides the direction: false sets the flag on
    // both symbols, and true, as in the second call, clears it on both. Oak having it already does
    // not matter.
    ASSERT_TRUE(KtSymExpChangeFlag(library, {"Oak", "Fir"}, SLBF_AUTOEXPLODE, states.autoExplode));
    states = KtSymExpReadFlags(library, {"Oak", "Fir"});
    EXPECT_TRUE(states.autoExplode);
    EXPECT_FALSE(states.drawInsert);
    ASSERT_TRUE(KtSymExpChangeFlag(library, {"Oak", "Fir"}, SLBF_AUTOEXPLODE, states.autoExplode));
    // The library is closed before the independent reader opens the same file.
    library.Close();
    // All flags are back to 0, and Elm, which was never selected, has not changed.
    EXPECT_EQ(Dump(path),
        "0\tOak\tTree\tAbout Oak\t0\t100\n"
        "1\tFir\tTree\tAbout Fir\t0\t101\n"
        "2\tElm\tTree\tAbout Elm\t0\t102\n");
    WriteFile(Path("Old.slb"), FirstFormatLibrary("Ash"));
    KtSlb old(Path("Old.slb"));
    ASSERT_TRUE(old.IsOpen());
    // The old library can be opened, but it accepts no flags, so the change is reported as failed.
    EXPECT_FALSE(KtSymExpChangeFlag(old, {"Ash"}, SLBF_EDITDB, false));
}

TEST_F(KtSymExpOps, LoadingIntoADrawingAsksForEachItHasAndNoKeepsTheDrawingsOwn)
{
    const std::string path = Library("Trees.slb", {"Oak", "Fir"}, 3);
    auto target = NewDrawing();
    {
        auto* own = new KtDbSymbol;
        own->SetName("Oak");
        // The type tells this Oak from the library's, whose type is Tree.
        own->SetType("Mine");
        ASSERT_GE(own->AddToDwg(target->EntityHost(), nullptr, 0), 0);
    }
    m_out.answer = PfMessageAnswer::No;
    KtSymExpOutcome outcome;
    // No counts as an answer and not as a failure: the drawing's Oak stays, Fir is loaded, and the
    // result is true.
    EXPECT_TRUE(LoadSelSymsToDrawing(Selection(path, {"Oak", "Fir"}), *target, outcome));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Symbol Oak already exists in current drawing. OK to update?"}));
    auto* oak = dynamic_cast<KtDbSymbol*>(target->FindSymbol("Oak"));
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->SymbolType(), "Mine");
    auto* fir = dynamic_cast<KtDbSymbol*>(target->FindSymbol("Fir"));
    ASSERT_NE(fir, nullptr);
    KtGeExtent extent;
    ASSERT_TRUE(fir->GetExtent(extent, kSymList2D));
    // The library was built with size 3, so Fir's line is 3 by 6.
    EXPECT_DOUBLE_EQ(extent.Max().y, 6.0);
    // Cancel stops at once; a drawing loading from itself asks nothing.
    m_out.answer = PfMessageAnswer::Cancel;
    // Fir came in with the first load, so both names now exist in the drawing. Cancel at the
    // question for Fir ends the call with false, and Oak is never asked about.
    EXPECT_FALSE(LoadSelSymsToDrawing(Selection(path, {"Fir", "Oak"}), *target, outcome));
    EXPECT_EQ(Boxes().size(), 1u);
    KtSymExpSource itself = Selection("", {"Fir"});
    itself.tab = 1;
    itself.drawing = target.get();
    // Every name exists in the target here by definition, so asking would make no sense. The call
    // returns true without a question.
    EXPECT_TRUE(LoadSelSymsToDrawing(itself, *target, outcome));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(KtSymExpOps, ADrawingsSymbolIsLoadedIntoAnotherDrawing)
{
    auto source = NewDrawing();
    auto* bench = new KtDbSymbol;
    bench->SetName("Bench");
    ASSERT_GE(bench->AddToDwg(source->EntityHost(), nullptr, 0), 0);
    bench->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 1, 0)), true);
    // The source drawing has no symbol "Missing". It is passed over, and the call still succeeds
    // with Bench alone.
    KtSymExpSource from = Selection("", {"Bench", "Missing"});
    from.tab = 1;
    from.drawing = source.get();
    KtSymExpOutcome outcome;
    ASSERT_TRUE(LoadSelSymsToDrawing(from, *m_dwg, outcome));
    auto* loaded = dynamic_cast<KtDbSymbol*>(m_dwg->FindSymbol("Bench"));
    ASSERT_NE(loaded, nullptr);
    KtGeExtent extent;
    ASSERT_TRUE(loaded->GetExtent(extent, kSymList2D));
    EXPECT_DOUBLE_EQ(extent.Max().x, 4.0);
    EXPECT_TRUE(outcome.dataChanged);
}

// ---- Field editing ------------------------------------------------------------------------

class KtSymExpFields : public KtSymExpOps {
protected:
    void SetUp() override
    {
        KtSymExpOps::SetUp();
        KtField text;
        text.type[0] = KtTbl_FIELD::kString;
        text.type[1] = 40;
        auto* fields = static_cast<KtTbl_FIELD*>(m_dwg->GetFieldPtr());
        // AddFLD returns the id under which a symbol refers to the field. Height is added before
        // Spread, and this order of the table decides the order of the rows in the dialog.
        height = fields->AddFLD("Height", &text);
        spread = fields->AddFLD("Spread", &text);
    }
    // Three symbols of types Tree, Tree and Shrub with fields.
    std::string Library3()
    {
        const std::string path = Path("Mixed.slb");
        EXPECT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        EXPECT_TRUE(library.Open(HvFile(path), false));
        // The rows differ on purpose. Fir stores its fields in the reverse of the table's order,
        // the heights all differ, and Box has no Spread at all and another type.
        const struct {
            const char* name;
            const char* type;
            std::vector<KtSymField> fields;
        } rows[] = {{"Oak", "Tree", {{height, "30"}, {spread, "20"}}},
            {"Fir", "Tree", {{spread, "20"}, {height, "40"}}},
            {"Box", "Shrub", {{height, "3"}}}};
        int id = 100;
        for (const auto& row : rows) {
            KtDbSymbol* s = Define(row.name, id++);
            s->SetType(row.type);
            KtSymSetFields(*s, row.fields, "");
            EXPECT_EQ(library.AddSymbol(m_dwg.get(), s, false), KT_STATUS_OK);
        }
        // One flag on index 1 lets the tests see that rewriting an entry keeps its flags. It shows
        // as 2 in the dumps.
        EXPECT_TRUE(library.SetFlags(1, SLBF_DRAWINSERT));
        return path;
    }
    using Named = std::vector<std::pair<std::string, std::string>>;
    // A field list by field names of the drawing.
    static Named ByName(KtDwg& drawing, const KtSymFieldList& fields)
    {
        // A field id belongs to the drawing whose table issued it, so ids are turned into names
        // before fields read in different drawings are compared.
        Named named;
        for (const KtSymField& f : fields) {
            char name[256] = {};
            drawing.GetFieldPtr()->GetHandleName(f.id, name, sizeof name);
            named.emplace_back(name, f.text);
        }
        return named;
    }
    Named FieldsOf(const std::string& path, int index)
    {
        KtSlbRO library(path);
        // The symbol is loaded into a new drawing, so the field names must come from the library
        // file and not from the table set up in m_dwg.
        auto drawing = NewDrawing();
        KtDbSymbol* symbol = library.LoadSymbol(drawing.get(), index, KtSlbRO::eOpNone);
        // The marker entry keeps a symbol that cannot be read apart from one that has no fields,
        // which gives an empty list.
        if (!symbol)
            return {{"unreadable", ""}};
        return ByName(*drawing, KtSymFieldsOf(symbol->Fields()));
    }
    int height = -1;
    int spread = -1;
};

TEST_F(KtSymExpFields, ThreeSymbolsShowWhatTheyShareAndAMarkedEmptyFieldGoesFromEveryOne)
{
    const std::string path = Library3();
    KtSymExpFieldEdit edit;
    ASSERT_TRUE(edit.Begin(Selection(path, {"Oak", "Fir", "Box"})));
    EXPECT_FALSE(edit.Single());
    // This is a reference into the edit. The dialog's Ok writes its result there and Apply reads
    // it from there, so a copy would lose the changes.
    KtSymRecord& record = edit.Record();
    // With several symbols the record shows a value only where all agree, so type and description
    // are empty. An empty value therefore means "not the same" and must not be written back unless
    // the row is marked.
    EXPECT_EQ(record.name, "Multiple items selected");
    EXPECT_EQ(record.type, ""); // Tree, Tree, Shrub
    EXPECT_EQ(record.description, "");
    KtSymFieldsDlgModel dialog(edit.Target(), record, false);
    // Four fixed rows come first, followed by one for each of the two fields, which puts Height in
    // row 4 and Spread in row 5.
    ASSERT_EQ(dialog.RowCount(), 6);
    EXPECT_EQ(dialog.Rows()[4].label, "Height");
    EXPECT_EQ(dialog.Rows()[4].value, ""); // 30, 40, 3
    // The first row cannot be edited while several symbols are selected.
    EXPECT_FALSE(dialog.IsEditable(0, 1));
    // Height marked with an empty value; Spread left alone; the type unmarked.
    dialog.ToggleMark(4);
    EXPECT_EQ(dialog.UpdateText(4), "1");
    ASSERT_TRUE(dialog.Ok(record).ok);
    EXPECT_TRUE(record.fieldsChanged);
    // The type is empty in the record because the three differ. If it counted as changed, Apply
    // would blank the type of every symbol.
    EXPECT_FALSE(record.typeChanged);
    KtSymExpOutcome outcome;
    edit.Apply(outcome);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(FieldsOf(path, 0), (Named{{"Spread", "20"}}));
    EXPECT_EQ(FieldsOf(path, 1), (Named{{"Spread", "20"}}));
    // Box had just a height, so nothing is left. An emptied field is removed from the symbol and
    // not kept with an empty text.
    EXPECT_EQ(FieldsOf(path, 2), Named{});
    // Each keeps its type, its index, its flags and its object id.
    EXPECT_EQ(Dump(path),
        "0\tOak\tTree\tAbout Oak\t0\t100\n"
        "1\tFir\tTree\tAbout Fir\t2\t101\n"
        "2\tBox\tShrub\tAbout Box\t0\t102\n");
}

TEST_F(KtSymExpFields, OneSymbolsDescriptionEditedIsWrittenAtItsIndexWithItsFlags)
{
    const std::string path = Library3();
    KtSymExpFieldEdit edit;
    ASSERT_TRUE(edit.Begin(Selection(path, {"Fir"})));
    ASSERT_TRUE(edit.Single());
    KtSymRecord& record = edit.Record();
    EXPECT_EQ(record.name, "Fir");
    // The record lists the fields in the order the symbol stores them, Spread first, and not in
    // the order of the table.
    EXPECT_EQ(ByName(*edit.Target(), record.fields), (Named{{"Spread", "20"}, {"Height", "40"}}));
    KtSymFieldsDlgModel dialog(edit.Target(), record, true);
    // This sets just the description, but Ok rebuilds the field list from the rows as well, which
    // is why the order of the stored fields changes below.
    dialog.SetValue(kSymFieldsRowDescription, "A tall fir");
    ASSERT_TRUE(dialog.Ok(record).ok);
    EXPECT_TRUE(record.descriptionChanged);
    KtSymExpOutcome outcome;
    edit.Apply(outcome);
    EXPECT_TRUE(outcome.libraryChanged);
    EXPECT_EQ(Dump(path),
        "0\tOak\tTree\tAbout Oak\t0\t100\n"
        "1\tFir\tTree\tA tall fir\t2\t101\n"
        "2\tBox\tShrub\tAbout Box\t0\t102\n");
    // The fields as the rows list them, in the field table's order.
    EXPECT_EQ(FieldsOf(path, 1), (Named{{"Height", "40"}, {"Spread", "20"}}));
}

TEST_F(KtSymExpFields, RenamingToANameTheLibraryHasAnsweredNoLeavesBothAndYesReplacesTheOther)
{
    const std::string path = Library3();
    // Both answers run against the same library. After No the file must be whole, or the second
    // pass could not begin with Box again. Each pass starts a new edit, because Ok has already put
    // the new name into the record of the first.
    for (const auto answer : {PfMessageAnswer::No, PfMessageAnswer::Yes}) {
        m_out.answer = answer;
        KtSymExpFieldEdit edit;
        ASSERT_TRUE(edit.Begin(Selection(path, {"Box"})));
        KtSymFieldsDlgModel dialog(edit.Target(), edit.Record(), true);
        dialog.SetValue(kSymFieldsRowName, "  Oak ");
        ASSERT_TRUE(dialog.Ok(edit.Record()).ok);
        // The blanks around the typed name are cut before it is compared with the names in the
        // library, so it does meet the existing Oak.
        EXPECT_EQ(edit.Record().name, "Oak");
        KtSymExpOutcome outcome;
        edit.Apply(outcome);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Symbol Oak already exists in library " + path
                               + ", do you want to replace the old one?"}));
    }
    // After Yes the old Oak at index 0 is gone and the others move up: Fir to 0 and the former Box
    // to 1. The renamed entry keeps its own type, description and id 102, and takes nothing from
    // the symbol it replaced.
    EXPECT_EQ(Dump(path),
        "0\tFir\tTree\tAbout Fir\t2\t101\n"
        "1\tOak\tShrub\tAbout Box\t0\t102\n");
}

TEST_F(KtSymExpFields, AnEditThatCannotBeWrittenOnAFullDiskLeavesTheLibraryAsItWas)
{
    const std::string path = Library3();
    const Bytes before = FileBytes(path);
    KtSymExpFieldEdit edit;
    ASSERT_TRUE(edit.Begin(Selection(path, {"Fir"})));
    KtSymFieldsDlgModel dialog(edit.Target(), edit.Record(), true);
    dialog.SetValue(kSymFieldsRowDescription, "A tall fir");
    ASSERT_TRUE(dialog.Ok(edit.Record()).ok);
    KtSymExpOutcome outcome;
    {
        // The limit is a quarter of the library's size, so writing a new version fails part of the
        // way. The inner scope lifts the limit before the checks.
        PfTestFileSizeLimit full(before.size() / 4);
        edit.Apply(outcome);
    }
    EXPECT_EQ(FileBytes(path), before);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    // Other messages may come before it, so only the last one is compared.
    EXPECT_EQ(boxes.back(), "Cannot write symbol to library");
    // A failed write must not leave its temporary files beside the library, so the whole folder is
    // searched for them.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        EXPECT_TRUE(entry.path().extension() != ".tmp" && entry.path().filename().string().find(".new") == std::string::npos)
            << entry.path();
}

TEST_F(KtSymExpOps, ACopyThatCannotBeWrittenOnAFullDiskLeavesTheDestinationAsItWas)
{
    const std::string from = Library("Trees.slb", {"Oak", "Fir"});
    const std::string to = Library("User.slb", {"Fir"}, 5, 500);
    const Bytes before = FileBytes(to);
    // With Yes the copy goes past the question for Fir and reaches the replacement, where the
    // write fails.
    m_out.answer = PfMessageAnswer::Yes;
    KtSymExpOutcome outcome;
    {
        PfTestFileSizeLimit full(before.size() / 4);
        CopySelSymsToLibrary(Selection(from, {"Fir", "Oak"}), to, outcome);
    }
    EXPECT_EQ(FileBytes(to), before);
    // Oak would have been a plain addition, but it is not in the library either.
    EXPECT_EQ(Names(to), (std::vector<std::string>{"Fir"}));
}

} // namespace
