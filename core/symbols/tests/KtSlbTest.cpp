// The read-only and the writable library: reading definitions back, the
// packed references, the lock, and each change whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/hv/HvArray.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbHooks.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextFragment.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfCompoundFileWriter.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfOleDump.h"

namespace {

class KtSlbAccess : public KtSlbFixture {
protected:

    // A library of the named symbols, object ids 100, 101, ... in order.
    std::string Library(const std::string& file, const std::vector<std::string>& names)
    {
        const std::string path = Path(file);
        EXPECT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        EXPECT_TRUE(library.Open(HvFile(path), false));
        EXPECT_TRUE(library.Lock());
        int id = 100;
        for (const std::string& name : names)
            EXPECT_EQ(library.AddSymbol(m_dwg.get(), Define(name, id++), false), KT_STATUS_OK) << name;
        EXPECT_TRUE(library.Unlock());
        return path;
    }
    static std::vector<std::string> Names(const KtSlbRO& library)
    {
        std::vector<std::string> names;
        for (int i = 0; i < library.GetCount(); ++i)
            names.push_back(library.Name(i));
        return names;
    }
};

TEST_F(KtSlbAccess, PackedReferencesCarryIndexLibraryAndThreeFlags)
{
    EXPECT_EQ(KtSlbRO::Pack(3, 0), 0x00030001);
    EXPECT_EQ(KtSlbRO::Pack(4095, 65534), int32_t(0x0FFFFFFF));
    // Values that would run into the flag bits or wrap are refused.
    EXPECT_EQ(KtSlbRO::Pack(4096, 0), 0);
    EXPECT_EQ(KtSlbRO::Pack(1, 65535), 0);
    EXPECT_EQ(KtSlbRO::Pack(-1, 0), 0);
    int library = -7;
    bool b31 = true, b30 = true, b29 = false;
    EXPECT_EQ(KtSlbRO::Unpack(0x20030001, &library, &b31, &b30, &b29), 0);
    EXPECT_EQ(library, 3);
    EXPECT_TRUE(b29);
    EXPECT_FALSE(b30);
    EXPECT_FALSE(b31);
    EXPECT_EQ(KtSlbRO::Unpack(0, &library, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(library, 0);
    EXPECT_EQ(KtSlbRO::Unpack(int32_t(0xC0050003), &library, &b31, &b30, &b29), 2);
    EXPECT_EQ(library, 5);
    EXPECT_TRUE(b31 && b30 && !b29);
}

TEST_F(KtSlbAccess, AMissingFileGivesAClosedLibraryAndNoMessage)
{
    KtSlbRO library(Path("none.slb"));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(library.Name(0), "");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(library.Open(HvFile(Path("none.slb"))));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can't open library " + Path("none.slb")}));
    // Open on another file, a failed open leaves it closed.
    ASSERT_TRUE(library.Open(HvFile(Library("Was.slb", {"Oak"}))));
    ASSERT_EQ(library.GetCount(), 1);
    EXPECT_FALSE(library.Open(HvFile(Path("none.slb"))));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(library.Name(0), "");
    // Opened again on its own path, it reads its file anew.
    ASSERT_TRUE(library.Open(HvFile(Path("Was.slb"))));
    ASSERT_TRUE(library.Open(library.FileName()));
    EXPECT_EQ(library.GetCount(), 1);
}

TEST_F(KtSlbAccess, SymbolsReadBackIntoAnotherDrawingWithTheirEntitiesAndIds)
{
    const std::string path = Library("Read.slb", {"Oak", "Fir"});
    KtSlbRO library(path);
    ASSERT_EQ(library.GetCount(), 2);
    int index = -1;
    EXPECT_TRUE(library.IsSymbol("FIR", &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(library.IsSymbol("Elm", &index));
    HvStringArray names;
    EXPECT_EQ(library.Names(names, true), 2);
    EXPECT_EQ(names[0], "Fir");
    EXPECT_EQ(library.Names(names, false), 2);
    EXPECT_EQ(names[0], "Oak");

    auto other = NewDrawing();
    KtDbSymbol* fir = library.LoadSymbol(other.get(), 1, KtSlbRO::eOpNone);
    ASSERT_NE(fir, nullptr);
    EXPECT_EQ(fir->Name(), "Fir");
    EXPECT_EQ(fir->ObjectID(), 101);
    EXPECT_EQ(fir->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(other->FindSymbol("Fir"), fir);
    KtGeExtent extent;
    EXPECT_TRUE(library.GetExtent(other.get(), 0, extent, KtSlbRO::eOpNone));
    // Outside the directory: the not-found status, nothing shown.
    KtDbSymbol* out = nullptr;
    EXPECT_EQ(library.ReadSymbol(other.get(), -1, KtSlbRO::eOpNone, nullptr, &out), 0x21E31610u);
    EXPECT_EQ(library.ReadSymbol(other.get(), 2, KtSlbRO::eOpNone, nullptr, &out), 0x21E31610u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(KtSlbAccess, ADefinitionWithoutAnIdTakesTheEntrysId)
{
    const std::string path = Library("Ids.slb", {});
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Maple", -1), false), KT_STATUS_OK);
        ASSERT_TRUE(library.SetObjectID(0, 1234));
        EXPECT_EQ(library.ObjectID(0), 1234);
        // The same id again writes nothing.
        const PfFileStatus before = PfFileStatus::Of(path);
        EXPECT_TRUE(library.SetObjectID(0, 1234));
        EXPECT_EQ(PfFileStatus::Of(path), before);
    }
    // A definition stored with -1 under an entry of 1234.
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_EQ(library.DeleteSymbol(0, false), KT_STATUS_OK);
        ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Linden", -1), false), KT_STATUS_OK);
        ASSERT_TRUE(library.Lock());
        library.Unlock();
    }
    Bytes directory;
    ASSERT_TRUE(ReadRaw(path, {"Directory"}, directory));
    ASSERT_EQ(directory.size(), 200u);
    Le32(directory, 196, 1234);
    ASSERT_TRUE(WriteRaw(Path("Ids2.slb"), {{"Version", VersionRecord(514)},
                                            {"Directory", directory},
                                            {"Linden/", {}},
                                            {"Linden/Halvern2D", [&] {
                                                 Bytes d;
                                                 EXPECT_TRUE(ReadRaw(path, {"Linden", "Halvern2D"}, d));
                                                 return d;
                                             }()}}));
    KtSlbRO library(Path("Ids2.slb"));
    auto other = NewDrawing();
    KtDbSymbol* linden = library.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone);
    ASSERT_NE(linden, nullptr);
    EXPECT_EQ(linden->ObjectID(), 1234);
}

namespace {

// A drawing whose version update changes every definition read into it.
class UpdatingDrawing : public KtDwg {
public:
    bool UpdateVersion(KtDbEntity* symbol, uint16_t version) override
    {
        seen = version;
        return symbol != nullptr;
    }
    using KtDwg::UpdateVersion;
    uint16_t seen = 0;
};

} // namespace

TEST_F(KtSlbAccess, TheReaderTellsWhetherTheDrawingsVersionUpdateChangedTheSymbol)
{
    const std::string path = Library("Updated.slb", {"Oak"});
    KtSlbRO library(path);
    ASSERT_EQ(library.GetCount(), 1);
    auto plain = NewDrawing();
    ASSERT_NE(library.LoadSymbol(plain.get(), 0, KtSlbRO::eOpNone), nullptr);
    EXPECT_FALSE(library.SymbolUpdated());
    UpdatingDrawing updating;
    ASSERT_TRUE(updating.Create());
    ASSERT_NE(library.LoadSymbol(&updating, 0, KtSlbRO::eOpNone), nullptr);
    EXPECT_TRUE(library.SymbolUpdated());
    // The record set's version as this program writes it.
    EXPECT_EQ(updating.seen, 415);
    // A read that gives nothing leaves no mark.
    KtDbSymbol* none = nullptr;
    EXPECT_EQ(library.ReadSymbol(&updating, 1, KtSlbRO::eOpNone, nullptr, &none), 0x21E31610u);
    EXPECT_FALSE(library.SymbolUpdated());
}

TEST_F(KtSlbAccess, NestedLocksWriteTheFileOnceAtTheLastUnlock)
{
    const std::string path = Library("Nested.slb", {"Oak"});
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    const PfFileStatus before = PfFileStatus::Of(path);
    ASSERT_TRUE(library.Lock());
    ASSERT_TRUE(library.Lock());
    EXPECT_EQ(library.LockCount(), 2);
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Fir"), false), KT_STATUS_OK);
    ASSERT_TRUE(library.Unlock());
    // Still held: the file is as it was, and no reader gets in.
    EXPECT_EQ(PfFileStatus::Of(path), before);
    KtSlbRO reader;
    EXPECT_FALSE(reader.Open(HvFile(path)));
    Boxes();
    ASSERT_TRUE(library.Unlock());
    EXPECT_EQ(library.LockCount(), 0);
    EXPECT_FALSE(library.Unlock());
    EXPECT_FALSE(PfFileStatus::Of(path) == before);
    KtSlbRO after(path);
    EXPECT_EQ(Names(after), (std::vector<std::string>{"Oak", "Fir"}));
    std::string tree;
    EXPECT_TRUE(PfOleDump(path, tree)) << tree;
}

TEST_F(KtSlbAccess, AReadOnlyLibraryRefusesEveryChange)
{
    const std::string path = Library("ReadOnly.slb", {"Oak"});
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const Bytes before = FileBytes(path);
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    EXPECT_TRUE(library.IsReadOnly());
    // It can still be read through the lock.
    ASSERT_TRUE(library.Lock());
    auto other = NewDrawing();
    EXPECT_NE(library.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone), nullptr);
    ASSERT_TRUE(library.Unlock());
    EXPECT_EQ(library.AddSymbol(m_dwg.get(), Define("Fir"), false), 0x26039820u);
    EXPECT_EQ(library.DeleteSymbol(0, false), 0x26039820u);
    // The flags already stored: true; others: false.
    EXPECT_TRUE(library.SetFlags(0, library.Flags(0)));
    EXPECT_FALSE(library.SetFlags(0, 3));
    EXPECT_FALSE(library.SetObjectID(0, 5));
    EXPECT_FALSE(library.ReplaceSymbol(m_dwg.get(), 0, Define("Oak")));
    library.Close();
    EXPECT_EQ(FileBytes(path), before);
    ::chmod(path.c_str(), 0644);
}

TEST_F(KtSlbAccess, ChangesFailWhileAnotherProgramHoldsTheLibrary)
{
    const std::string path = Library("Held.slb", {"Oak"});
    const Bytes before = FileBytes(path);
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    PfCompoundFileWriter other;
    ASSERT_EQ(other.Lock(path), PfStorageStatus::Ok);
    EXPECT_FALSE(library.Lock());
    EXPECT_EQ(library.LockCount(), 0);
    EXPECT_NE(library.AddSymbol(m_dwg.get(), Define("Fir"), false), KT_STATUS_OK);
    EXPECT_NE(library.DeleteSymbol(0, false), KT_STATUS_OK);
    EXPECT_FALSE(library.SetFlags(0, 1));
    EXPECT_EQ(library.GetCount(), 1);
    ASSERT_EQ(other.Unlock(), PfStorageStatus::Ok);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(KtSlbAccess, AReplacedSymbolKeepsItsIndexStorageAndUserFlags)
{
    const std::string path = Library("Replace.slb", {"Oak", "Fir", "Elm"});
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    ASSERT_TRUE(library.SetFlags(1, 0xFFFFFFFF));
    EXPECT_EQ(library.Flags(1), 0x0C00000Fu);
    // A definition with 3D entities and an empty 2D list.
    ASSERT_TRUE(library.ReplaceSymbol(m_dwg.get(), 1, Define("Fir", 101, true, true, 3)));
    EXPECT_EQ(library.Flags(1), 0x0C00000Fu);
    // And back to one with 2D entities only: bits 26 and 27 clear, the user's stay.
    ASSERT_TRUE(library.ReplaceSymbol(m_dwg.get(), 1, Define("Fir", 101, false, false, 5)));
    EXPECT_EQ(library.Flags(1), 0x0000000Fu);
    EXPECT_EQ(Names(library), (std::vector<std::string>{"Oak", "Fir", "Elm"}));
    EXPECT_EQ(library.Storage(1), "Fir");
    // Adding a symbol of an existing name, answered Yes, takes its place too.
    m_out.answer = PfMessageAnswer::Yes;
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("OAK", -1, false, false, 7), true), KT_STATUS_OK);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Symbol OAK already exists in library " + path +
                                                 ", do you want to replace the old one?"}));
    EXPECT_EQ(Names(library), (std::vector<std::string>{"OAK", "Fir", "Elm"}));
    // No leaves the library as it was.
    m_out.answer = PfMessageAnswer::No;
    const Bytes before = FileBytes(path);
    EXPECT_EQ(library.AddSymbol(m_dwg.get(), Define("elm"), true), 0x25F59820u);
    EXPECT_EQ(FileBytes(path), before);
    library.Close();

    KtSlbRO reader(path);
    auto other = NewDrawing();
    KtDbSymbol* fir = reader.LoadSymbol(other.get(), 1, KtSlbRO::eOpNone);
    ASSERT_NE(fir, nullptr);
    KtGeExtent extent;
    ASSERT_TRUE(fir->GetExtent(extent, kSymList2D));
    EXPECT_DOUBLE_EQ(extent.Max().y, 10.0); // the last definition's line, to (5, 10)
    std::string tree;
    ASSERT_TRUE(PfOleDump(path, tree)) << tree;
    // No storage is left over from the replacements.
    EXPECT_EQ(tree.find(".new"), std::string::npos) << tree;
}

TEST_F(KtSlbAccess, DeletingTwoOfFiveMovesTheLaterEntriesUp)
{
    const std::string path = Library("Delete.slb", {"S0", "S1", "S2", "S3", "S4"});
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_EQ(library.DeleteSymbol(2, true), KT_STATUS_OK);
        EXPECT_EQ(Names(library), (std::vector<std::string>{"S0", "S1", "S3", "S4"}));
        EXPECT_EQ(library.DeleteSymbol(4, false), 0x21E31610u);
    }
    KtSlbRO after(path);
    EXPECT_EQ(Names(after), (std::vector<std::string>{"S0", "S1", "S3", "S4"}));
    EXPECT_EQ(after.ObjectID(2), 103);
    Bytes data;
    EXPECT_FALSE(ReadRaw(path, {"S2"}, data));
    EXPECT_TRUE(ReadRaw(path, {"S3", "Halvern2D"}, data));
    // The backup holds the library as it was before.
    KtSlbRO backup(Path("Delete.BAK"));
    EXPECT_EQ(Names(backup), (std::vector<std::string>{"S0", "S1", "S2", "S3", "S4"}));
    // A backup library deletes nothing of itself.
    KtSlb bak;
    ASSERT_TRUE(bak.Open(HvFile(Path("Delete.BAK")), false));
    EXPECT_NE(bak.DeleteSymbol(0, true), KT_STATUS_OK);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Cannot delete from a .BAK file"}));
    EXPECT_EQ(bak.GetCount(), 5);
}

TEST_F(KtSlbAccess, AStorageTwoEntriesNameGoesOnlyWithTheLastOfThem)
{
    const std::string path = Path("Shared.slb");
    const std::string source = Library("Source.slb", {"Oak"});
    Bytes definition;
    ASSERT_TRUE(ReadRaw(source, {"Oak", "Halvern2D"}, definition));
    Bytes directory;
    Append(directory, Entry514("Oak", "Tree", "", "Oak", 0, 1));
    Append(directory, Entry514("Oak copy", "Tree", "", "Oak", 0, 2));
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(514)},
                                {"Directory", directory},
                                {"Oak/", {}},
                                {"Oak/Halvern2D", definition}}));
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    ASSERT_EQ(library.DeleteSymbol(0, false), KT_STATUS_OK);
    Bytes read;
    EXPECT_TRUE(ReadRaw(path, {"Oak", "Halvern2D"}, read));
    auto other = NewDrawing();
    EXPECT_NE(library.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone), nullptr);
    ASSERT_EQ(library.DeleteSymbol(0, false), KT_STATUS_OK);
    EXPECT_FALSE(ReadRaw(path, {"Oak"}, read));
}

TEST_F(KtSlbAccess, RenamingKeepsTheStorageAndAsksAboutATakenName)
{
    const std::string path = Library("Rename.slb", {"Oak", "Fir"});
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    ASSERT_TRUE(library.SetName(0, "Red Oak", true));
    EXPECT_EQ(library.Name(0), "Red Oak");
    EXPECT_EQ(library.Storage(0), "Oak");
    m_out.answer = PfMessageAnswer::No;
    EXPECT_FALSE(library.SetName(0, "fir", true));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "A symbol already exists in this library with the same name (fir).\nDo you wish to continue?"}));
    library.Close();
    KtSlbRO reader(path);
    auto other = NewDrawing();
    KtDbSymbol* red = reader.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Name(), "Red Oak");
}

TEST_F(KtSlbAccess, ALockSeesWhatAnotherProgramWroteMeanwhile)
{
    const std::string path = Library("Shared2.slb", {"Oak"});
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    ASSERT_EQ(library.GetCount(), 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KtSlb writer;
        const bool ok = writer.Open(HvFile(path), false) &&
                        writer.AddSymbol(m_dwg.get(), Define("Fir", 77), false) == KT_STATUS_OK;
        writer.Close();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(library.FindSymbol(77), -1);
    ASSERT_TRUE(library.Lock());
    EXPECT_EQ(library.FindSymbol(77), 1);
    ASSERT_TRUE(library.Unlock());
    // Adding now keeps the other program's symbol.
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Elm"), false), KT_STATUS_OK);
    KtSlbRO after(path);
    EXPECT_EQ(Names(after), (std::vector<std::string>{"Oak", "Fir", "Elm"}));
}

TEST_F(KtSlbAccess, CopySymbolSkipsWhatTheTargetHasByIdOrName)
{
    const std::string source = Library("From.slb", {"Oak", "Fir"});
    const std::string target = Library("To.slb", {"Other"});
    KtSlbRO from(source);
    KtSlb to;
    ASSERT_TRUE(to.Open(HvFile(target), false));
    ASSERT_TRUE(to.SetObjectID(0, 101)); // Fir's id, another name
    const KtStatus duplicate = from.CopySymbol(1, to, true);
    EXPECT_NE(duplicate, KT_STATUS_OK);
    EXPECT_NE(duplicate & CADMSG_SHOWN, 0u);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Duplicate symbol name (Fir) found, i.e. already exists in library and will not be overwritten."}));
    EXPECT_EQ(from.CopySymbol(1, to, false), KT_STATUS_OK);
    EXPECT_EQ(to.GetCount(), 1);
    EXPECT_EQ(from.CopySymbol(0, to, true), KT_STATUS_OK);
    EXPECT_EQ(Names(to), (std::vector<std::string>{"Other", "Oak"}));
}

} // namespace

// ---- The drawing core reads from the libraries --------------------------------------------------


namespace {

class KtSlbHooksTest : public KtSlbAccess {
protected:
    void SetUp() override
    {
        KtSlbAccess::SetUp();
        KtSlbInstallHooks();
    }
    void TearDown() override
    {
        KtSlbRemoveHooks();
        KtSlbAccess::TearDown();
    }
};

TEST_F(KtSlbHooksTest, ADrawingLoadsASymbolItLacksFromTheCurrentLibrary)
{
    const std::string path = Library("Current.slb", {"Oak", "Fir", "Elm"});
    KtIni::SetString(kDefaultSymbolLibrary, path.c_str(), false);
    auto dwg = NewDrawing();
    ASSERT_EQ(dwg->FindSymbol("Fir"), nullptr);
    // By object id first, then by name.
    auto* fir = dynamic_cast<KtDbSymbol*>(dwg->FindOrLoadSymbol(101, "nothing"));
    ASSERT_NE(fir, nullptr);
    EXPECT_EQ(fir->Name(), "Fir");
    EXPECT_EQ(dwg->FindSymbol("Fir"), fir);
    // Found in the drawing now: not read again.
    EXPECT_EQ(dwg->FindOrLoadSymbol(101, "Fir"), fir);
    auto* elm = dynamic_cast<KtDbSymbol*>(dwg->FindOrLoadSymbol(-1, "ELM"));
    ASSERT_NE(elm, nullptr);
    EXPECT_EQ(elm->ObjectID(), 102);
    // Without a library that opens: nothing, and nothing shown.
    KtIni::SetString(kDefaultSymbolLibrary, Path("none.slb").c_str(), false);
    EXPECT_EQ(dwg->FindOrLoadSymbol(100, "Oak"), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(KtSlbHooksTest, TheNamedReaderOfTheInsertsEditTableReadsByName)
{
    const std::string path = Library("Named.slb", {"Oak", "Fir"});
    auto dwg = NewDrawing();
    KtDbSymbol* oak = KtSlbReadNamedSymbol(dwg->EntityHost(), path, "oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->Name(), "Oak");
    EXPECT_EQ(KtSlbReadNamedSymbol(dwg->EntityHost(), path, "Elm"), nullptr);
    EXPECT_EQ(KtSlbReadNamedSymbol(dwg->EntityHost(), "", "Oak"), nullptr);
}

} // namespace

// ---- Previews stored with each symbol ------------------------------------------------------------


namespace {

TEST_F(KtSlbAccess, EachStoredSymbolCarriesItsTwoPreviewsAndAMissingOneIsMadeAgain)
{
    const std::string path = Library("Previews.slb", {"Oak"});
    Bytes small, colour;
    ASSERT_TRUE(ReadRaw(path, {"Oak", "Bitmaps", "Small"}, small));
    ASSERT_TRUE(ReadRaw(path, {"Oak", "Bitmaps", "Color"}, colour));
    // Bitmap files of 4 bits a pixel: 14 + 40 + 64 header bytes, rows of 12 and 20 bytes.
    EXPECT_EQ(small.size(), 394u);
    EXPECT_EQ(colour.size(), 818u);
    ASSERT_GE(small.size(), 2u);
    EXPECT_EQ(small[0], 'B');
    EXPECT_EQ(small[1], 'M');

    // The colour preview goes; asking for it makes it again, in the file.
    {
        PfCompoundFileWriter tree;
        ASSERT_EQ(tree.Lock(path), PfStorageStatus::Ok);
        ASSERT_EQ(tree.Remove({"Oak", "Bitmaps", "Color"}), PfStorageStatus::Ok);
        ASSERT_EQ(tree.Unlock(), PfStorageStatus::Ok);
    }
    Bytes gone;
    ASSERT_FALSE(ReadRaw(path, {"Oak", "Bitmaps", "Color"}, gone));
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    PfImage image;
    ASSERT_TRUE(library.Image(HvSlb::eImageColor, 0, image));
    EXPECT_EQ(image.Width(), 35);
    EXPECT_EQ(image.Height(), 35);
    Bytes again;
    ASSERT_TRUE(ReadRaw(path, {"Oak", "Bitmaps", "Color"}, again));
    EXPECT_EQ(again, colour);
    // A symbol with nothing to draw: empty streams, and the stock picture.
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Nothing", -1, true), false), KT_STATUS_OK);
    ASSERT_TRUE(ReadRaw(path, {"Nothing", "Bitmaps", "Small"}, gone));
    EXPECT_TRUE(gone.empty());
    ASSERT_TRUE(library.Image(HvSlb::eImageSmall, 1, image));
    EXPECT_EQ(image.Width(), 23);
    // An unknown size gives nothing.
    EXPECT_FALSE(library.Image(HvSlb::eImageSize(40), 0, image));
}

} // namespace

// ---- A write that fails ---------------------------------------------------------------------------

namespace {

class FailingWrite : public KtSlb {
public:
    void FailTheWrite() { HeldTree()->FailNextWriteForTest(); }
};

TEST_F(KtSlbAccess, AWriteThatFailsLeavesTheOldLibraryAndSaysSo)
{
    const std::string path = Library("Failing.slb", {"Oak", "Fir"});
    const Bytes before = FileBytes(path);
    FailingWrite library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    // Added under one lock whose write then fails.
    ASSERT_TRUE(library.Lock());
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Elm"), false), KT_STATUS_OK);
    ASSERT_EQ(library.DeleteSymbol(0, false), KT_STATUS_OK);
    library.FailTheWrite();
    EXPECT_FALSE(library.Unlock());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(Names(library), (std::vector<std::string>{"Oak", "Fir"})) << "the directory is the file's again";
    // The next change goes through.
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Elm"), false), KT_STATUS_OK);
    KtSlbRO after(path);
    EXPECT_EQ(Names(after), (std::vector<std::string>{"Oak", "Fir", "Elm"}));
}

} // namespace

// ---- A replacement that cannot be completed ---------------------------------------------------------

namespace {

// The new definition is built beside the old one and put in its place only
// when whole: when no room for it can be made, the old one stays as it was.
TEST_F(KtSlbAccess, AReplacementThatCannotBeBuiltKeepsTheOldDefinition)
{
    const std::string source = Library("Swap.slb", {"Oak"});
    Bytes definition, directory;
    ASSERT_TRUE(ReadRaw(source, {"Oak", "Halvern2D"}, definition));
    ASSERT_TRUE(ReadRaw(source, {"Directory"}, directory));
    // A hostile file whose root is full of the names a new storage is built
    // under.
    std::vector<std::pair<std::string, Bytes>> nodes{{"Version", VersionRecord(514)},
                                                     {"Directory", directory},
                                                     {"Oak/", {}},
                                                     {"Oak/Halvern2D", definition}};
    for (int n = 0; n < 1000; ++n)
        nodes.push_back({".new" + std::to_string(n), {uint8_t(n)}});
    const std::string path = Path("Hostile2.slb");
    ASSERT_TRUE(WriteRaw(path, nodes));
    const Bytes before = FileBytes(path);
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    EXPECT_FALSE(library.ReplaceSymbol(m_dwg.get(), 0, Define("Oak", 100, false, false, 9)));
    EXPECT_NE(library.AddSymbol(m_dwg.get(), Define("Fir"), false), KT_STATUS_OK);
    EXPECT_EQ(library.GetCount(), 1);
    EXPECT_EQ(library.Storage(0), "Oak");
    library.Close();
    EXPECT_EQ(FileBytes(path), before);
    KtSlbRO reader(path);
    auto other = NewDrawing();
    KtDbSymbol* oak = reader.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone);
    ASSERT_NE(oak, nullptr);
    KtGeExtent extent;
    ASSERT_TRUE(oak->GetExtent(extent, kSymList2D));
    EXPECT_DOUBLE_EQ(extent.Max().y, 2.0) << "the first definition's line, to (1, 2)";
}

} // namespace

// ---- A reader and a writer of one file in one program -----------------------------------------------

namespace {

// A reader keeps its file open for its reads; a writer of this program
// takes it over, and the reader opens the file again for its next read.
TEST_F(KtSlbAccess, AReaderLetsThisProgramsWriterHaveTheFile)
{
    const std::string path = Library("Both.slb", {"Oak", "Fir"});
    KtSlbRO reader(path);
    ASSERT_EQ(reader.GetCount(), 2);
    KtSlb writer;
    ASSERT_TRUE(writer.Open(HvFile(path), false));
    ASSERT_EQ(writer.AddSymbol(m_dwg.get(), Define("Elm"), false), KT_STATUS_OK);
    EXPECT_EQ(reader.GetCount(), 2) << "its directory as it read it";
    auto other = NewDrawing();
    KtDbSymbol* fir = reader.LoadSymbol(other.get(), 1, KtSlbRO::eOpNone);
    ASSERT_NE(fir, nullptr);
    EXPECT_EQ(fir->Name(), "Fir");
    EXPECT_TRUE(Boxes().empty());
    // While the writer holds its lock, the reader's next read cannot open the file.
    ASSERT_TRUE(writer.Lock());
    EXPECT_EQ(reader.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone), nullptr);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can't open library " + path}));
    ASSERT_TRUE(writer.Unlock());
}

} // namespace

namespace {

// A text of the given height at (x, y) with the given string.
KtDbText* TextOfHeight(double height, double x, double y, const char* string)
{
    auto* text = new KtDbText();
    KtTextFragment format;
    format.SetHeight(height);
    text->SetTextString(string, format);
    text->setPosition(KtGePoint3d(x, y, 0));
    return text;
}

} // namespace

// A text of height 0 is kept by the drawing's own file; a symbol holding one
// reads back from a library whole, the text with its string, place and
// height.
TEST_F(KtSlbAccess, ATextOfHeightZeroReadsBackFromTheLibrary)
{
    auto* s = new KtDbSymbol;
    s->SetName("Label");
    ASSERT_GE(s->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0);
    s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 2, 0)), true);
    s->GetEntList(kSymList2D)->Add(TextOfHeight(0.0, 1.0, 1.5, "Zero"), true);
    s->GetEntList(kSymList2D)->Add(TextOfHeight(0.5, 2.0, 0.5, "Half"), true);
    const std::string path = Path("Zero.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_EQ(library.AddSymbol(m_dwg.get(), s, false), KT_STATUS_OK);
    }
    KtSlbRO library(path);
    ASSERT_EQ(library.GetCount(), 1);
    auto other = NewDrawing();
    KtDbSymbol* read = library.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone);
    ASSERT_NE(read, nullptr);
    std::vector<std::string> texts;
    int lines = 0;
    for (KtDbEntity* entity : *read->GetEntList(kSymList2D)) {
        if (dynamic_cast<KtDbLine*>(entity))
            ++lines;
        if (auto* text = dynamic_cast<KtDbText*>(entity))
            texts.push_back(text->textString() + " " + std::to_string(text->position().x) + " " +
                            std::to_string(text->position().y));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"Half 2.000000 0.500000", "Zero 1.000000 1.500000"}));
}

// The drawing's own file keeps a text of height 0 (the comparison for the
// library: what a drawing keeps, a symbol keeps).
TEST_F(KtSlbAccess, TheDrawingsFileKeepsATextOfHeightZero)
{
    m_dwg->GetListMain()->Add(TextOfHeight(0.0, 1.0, 1.5, "Zero"), true);
    m_dwg->GetListMain()->Add(TextOfHeight(0.5, 2.0, 0.5, "Half"), true);
    const Bytes bytes = Save(*m_dwg);
    auto other = NewDrawing();
    ASSERT_TRUE(Load(*other, bytes));
    std::vector<std::string> texts;
    for (KtDbEntity* entity : *other->GetListMain())
        if (auto* text = dynamic_cast<KtDbText*>(entity))
            texts.push_back(text->textString());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Half", "Zero"}));
}

// Names and storages are found as the case-blind comparison finds them:
// accented capitals, the Windows-1252 letters outside Latin-1, a name cut
// at its field, and a name that holds a stray byte.
TEST_F(KtSlbAccess, NamesAreFoundRegardlessOfCaseAsTheComparisonFindsThem)
{
    const std::string path = Library("Names.slb", {"\xC3\x89rable", "\xC5\x92illet", "Oak", "\xC3\x9F" "aum"});
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    struct Case {
        const char* asked;
        int found;
    } const cases[] = {
        {"\xC3\xA9RABLE", 0}, // é for É
        {"\xC5\x93ILLET", 1}, // œ for Œ
        {"oAK", 2},
        {"\xC3\x9F" "AUM", 3},
        {"Oa", -1},
        {"Oak ", -1},
        {"O\xFFk", -1}, // a stray byte is no letter
        {"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library.FindName(c.asked), c.found) << c.asked;
        // The reader's own search over the converted names agrees.
        EXPECT_EQ(library.FindSymbol(c.asked), c.found) << c.asked;
    }
    // After a rename the old name is gone and the new one found.
    ASSERT_TRUE(library.SetName(2, "Red Oak", false));
    EXPECT_EQ(library.FindName("OAK"), -1);
    EXPECT_EQ(library.FindName("red oak"), 2);
    // Storage names: taken regardless of case.
    const std::string storage = library.Storage(2);
    EXPECT_TRUE(library.IsStorageName(storage.c_str()));
    std::string upper = storage;
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(library.IsStorageName(upper.c_str()));
    EXPECT_FALSE(library.IsStorageName((storage + "x").c_str()));
}

// A library this program wrote and another program then replaced is read
// anew when it is opened: what was written here is not taken for it.
TEST_F(KtSlbAccess, AnOpenAfterAnotherProgramsReplacementReadsTheNewFile)
{
    const std::string path = Library("Replaced.slb", {"Oak", "Fir"});
    const std::string other = Library("Other.slb", {"Elm", "Ash", "Yew"});
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_EQ(library.GetCount(), 2);
        ASSERT_TRUE(library.SetFlags(0, 1));
    }
    // Another program's save: written beside, renamed over.
    ASSERT_EQ(std::system(("cp '" + other + "' '" + path + ".new' && mv '" + path + ".new' '" + path + "'").c_str()),
              0);
    KtSlb library;
    uint16_t version = 0;
    ASSERT_TRUE(library.Open(HvFile(path), false, &version));
    EXPECT_EQ(version, 514);
    ASSERT_EQ(library.GetCount(), 3);
    EXPECT_EQ(library.Name(0), "Elm");
    EXPECT_EQ(library.Flags(0), 0u);
    // And what this program wrote last is what the next open gives.
    ASSERT_TRUE(library.SetFlags(2, 3));
    library.Close();
    KtSlb again;
    ASSERT_TRUE(again.Open(HvFile(path), false));
    ASSERT_EQ(again.GetCount(), 3);
    EXPECT_EQ(again.Flags(2), 3u);
    KtSlbRO reader(path);
    EXPECT_EQ(reader.Flags(2), 3u);
}
