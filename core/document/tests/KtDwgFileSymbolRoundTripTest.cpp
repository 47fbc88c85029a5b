// Symbol definitions, inserts nested one level, markers and an embedded
// object in a real drawing: inserts bind through the drawing's symbol table,
// count their uses, follow a renamed definition and go with a deleted one;
// the drawing saves and reopens equal, the object's bytes unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgHost.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbGroup.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblSymbol.h"
#include "core/tables/KtVar.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

class KtDwgSymbolFile : public KtDwgFileFixture {
protected:
    static KtDbSymbol* Define(KtDwg& dwg, const std::string& name)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name.c_str());
        EXPECT_GE(s->AddToDwg(dwg.EntityHost(), nullptr, 0), 0) << name;
        return s;
    }
    static KtDbInsert* Place(KtDwg& dwg, const std::string& name, double x, double y, double scale = 1,
                             double angle = 0)
    {
        auto* i = new KtDbInsert;
        i->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtGeInsert record;
        record.SetPosition(x, y, 0);
        record.SetScaleFactors(scale, scale, 1);
        record.SetRotation(KtGeAngle(angle));
        record.m_name = name;
        EXPECT_EQ(i->SetOBJ(record), KT_STATUS_OK) << name;
        return i;
    }
    static KtDbSymbol* Symbol(KtDwg& dwg, const char* name)
    {
        return dynamic_cast<KtDbSymbol*>(dwg.FindSymbol(name));
    }
    // The item bytes of a linked worksheet of 2 by 1 inches, and more the
    // layer cannot read.
    static Bytes LinkedItem()
    {
        Bytes b{1, 0, 1, 0};
        for (std::int32_t v : {5080, 2540})
            for (int i = 0; i < 4; ++i)
                b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        const std::string name = "Worksheet";
        b.push_back(uint8_t(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        for (uint8_t x : {0x00, 0xFF, 0x10, 0x20, 0x7F})
            b.push_back(x);
        return b;
    }

    // A garden of trees: "Tree" (a trunk line and an insert of "Leaf") and
    // "Leaf" (a circle), defined leaf first or tree first; two trees and a
    // leaf placed, a marker and a linked worksheet.
    std::unique_ptr<KtDwg> Orchard(bool treeFirst = false)
    {
        auto dwg = NewDrawing();
        KtDbSymbol* tree = treeFirst ? Define(*dwg, "Tree") : nullptr;
        KtDbSymbol* leaf = Define(*dwg, "Leaf");
        if (!tree)
            tree = Define(*dwg, "Tree");
        leaf->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
        tree->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0)), true);
        auto* inner = new KtDbInsert;
        tree->GetEntList(kSymList2D)->Add(inner, true);
        KtGeInsert record;
        record.SetPosition(0, 2, 0);
        record.m_name = "Leaf";
        EXPECT_EQ(inner->SetOBJ(record), KT_STATUS_OK);
        Place(*dwg, "Tree", 10, 10);
        Place(*dwg, "Tree", 20, 10, 2, 0.5);
        Place(*dwg, "Leaf", 5, 5);
        auto* marker = new KtDbMarker;
        marker->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtGeMarker m;
        m.SetPosition(1, 2, 0);
        m.SetScaleFactors(0.5, 0.25, 1);
        m.m_type = 3;
        marker->SetMKR(m);
        auto* sheet = new KtDbContainer(std::make_unique<KtCntrItem>(LinkedItem()));
        sheet->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        sheet->OleObject()->UpdateSizeFromExtent();
        sheet->SetPosition(KtGePoint2d(30, 5));
        sheet->SetScale(AcGeScale2d(1.5, 2));
        return dwg;
    }
};

TEST_F(KtDwgSymbolFile, ADamagedDefinitionIsToldOnceAndTheDrawingIsReadOnly)
{
    // The first definition's 2D list announces more entities than the file
    // holds: the symbol table passes over the rest of its record, which the
    // file's reader tells, once.
    auto dwg = Orchard();
    const Bytes file = Save(*dwg);
    const std::string cls = "\x12Symbol Definitions";
    const auto at = std::search(file.begin(), file.end(), cls.begin(), cls.end());
    ASSERT_NE(at, file.end());
    size_t p = size_t(at - file.begin()) + cls.size();
    p += 1 + file[p]; // the definition's name
    p += 4;           // its body length
    uint32_t flags = 0;
    std::memcpy(&flags, &file[p], 4);
    ASSERT_EQ(flags, 0u) << "a base record without optional fields";
    p += 4;
    p += 1 + file[p]; // the layer name
    p += 4;           // the UID
    uint32_t count = 0;
    std::memcpy(&count, &file[p], 4);
    ASSERT_EQ(count, 1u) << "the leaf's circle";
    Bytes damaged = file;
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(&damaged[p], &huge, 4);

    auto again = NewDrawing();
    m_out.Clear();
    ASSERT_TRUE(Load(*again, damaged));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("The record \"Symbol Definitions\" is read only in part."), std::string::npos)
        << m_out.boxes[0].text;
    EXPECT_TRUE(again->ReadIncomplete());
}

TEST_F(KtDwgSymbolFile, InsertsBindInTheDrawingAndCountTheirUses)
{
    auto dwg = Orchard();
    KtDbSymbol* tree = Symbol(*dwg, "tree");
    KtDbSymbol* leaf = Symbol(*dwg, "LEAF");
    ASSERT_NE(tree, nullptr) << "found in any letter case";
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(tree->RefCount(), 2) << "two inserts";
    EXPECT_EQ(leaf->RefCount(), 2) << "one placed, one inside the tree";
    auto* first = static_cast<KtDbInsert*>(*dwg->GetListMain()->Entities().begin());
    EXPECT_EQ(first->GetDefinition(), tree);
    auto* copy = static_cast<KtDbInsert*>(first->Copy().release());
    copy->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_EQ(tree->RefCount(), 3) << "a copy";
    copy->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_EQ(tree->RefCount(), 2) << "a delete";
    // A name no definition carries is refused.
    auto* stray = new KtDbInsert;
    stray->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtGeInsert record;
    record.m_name = "Birch";
    EXPECT_EQ(stray->SetOBJ(record), kStatusSymbolInvalid);
    EXPECT_EQ(stray->GetDefinition(), nullptr);
}

TEST_F(KtDwgSymbolFile, RenamingReachesTheRowAndTheInsertsInsideOtherDefinitions)
{
    auto dwg = Orchard();
    KtDbSymbol* leaf = Symbol(*dwg, "Leaf");
    KtGeSymbol record;
    leaf->GetSYM(record, nullptr, kSymList2D);
    record.m_name = "Petal";
    EXPECT_EQ(leaf->SetSYM(record), KT_STATUS_OK);
    EXPECT_EQ(Symbol(*dwg, "PETAL"), leaf);
    EXPECT_EQ(Symbol(*dwg, "Leaf"), nullptr);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->GetRowName(symbols->FindSymbolPtr(leaf)), "Petal");
    KtDbSymbol* tree = Symbol(*dwg, "Tree");
    int inner = 0;
    for (KtDbEntity* e : tree->GetEntList(kSymList2D)->Entities()) {
        if (e->GetTYPE() == KtDbInsert::kType) {
            EXPECT_EQ(static_cast<KtDbInsert*>(e)->Name(), "Petal");
            ++inner;
        }
    }
    EXPECT_EQ(inner, 1);
    // To the name of another definition: refused, nothing changes.
    record.m_name = "TREE";
    EXPECT_EQ(leaf->SetSYM(record), kStatusSymbolNameTaken);
    EXPECT_EQ(leaf->Name(), "Petal");
}

TEST_F(KtDwgSymbolFile, DeletingADefinitionTakesItsInsertsEverywhere)
{
    auto dwg = Orchard();
    KtDbSymbol* leaf = Symbol(*dwg, "Leaf");
    KtDbSymbol* tree = Symbol(*dwg, "Tree");
    const std::size_t before = dwg->GetListMain()->GetCount();
    dwg->DeleteSymbol(leaf);
    EXPECT_EQ(Symbol(*dwg, "Leaf"), nullptr);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), before - 1) << "the placed leaf";
    EXPECT_EQ(tree->GetEntList(kSymList2D)->GetCount(), 1u) << "the tree keeps its trunk only";
    EXPECT_EQ(tree->RefCount(), 2);
}

TEST_F(KtDwgSymbolFile, DeletingADefinitionTakesAnInsertOnALayerWithoutARow)
{
    auto dwg = Orchard();
    KtDbSymbol* leaf = Symbol(*dwg, "Leaf");
    KtDbInsert* stray = Place(*dwg, "Leaf", 7, 7);
    stray->SetLayer(Hv::kidNotInTable); // the walk of the main list passes over it
    const std::size_t before = dwg->GetListMain()->GetCount();
    dwg->DeleteSymbol(leaf);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), before - 2) << "the placed leaf and the stray one";
    for (KtDbEntity* e : dwg->GetListMain()->Entities()) {
        if (e->GetTYPE() == KtDbInsert::kType) {
            EXPECT_NE(static_cast<KtDbInsert*>(e)->Name(), "Leaf");
        }
    }
}

TEST_F(KtDwgSymbolFile, SymbolReferencesGoWhereWalkerZeroWalks)
{
    auto dwg = Orchard();
    KtDbSymbol* leaf = Symbol(*dwg, "Leaf");
    KtDbSymbol* tree = Symbol(*dwg, "Tree");
    auto* group = new KtDbGroup;
    group->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    auto* grouped = new KtDbInsert;
    group->GetEntList()->Add(grouped, true);
    grouped->setBlockTableRecord(leaf);
    group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), true);
    ASSERT_EQ(leaf->RefCount(), 3);
    const std::size_t before = dwg->GetListMain()->GetCount();
    KtWalkDrawing* walks = dwg->EntityHost()->Walks();

    // From the start of the main list: the placed leaf and the grouped one.
    walks->GetReset(0, 0);
    dwg->DeleteSymbolReferences(leaf);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), before - 1);
    EXPECT_EQ(group->GetEntList()->GetCount(), 1u) << "the group keeps its line";
    EXPECT_EQ(tree->GetEntList(kSymList2D)->GetCount(), 2u) << "the tree's list is not walked";
    EXPECT_EQ(leaf->RefCount(), 1);

    // Placed inside the tree's list: only the leaf there.
    walks->GetReset(0, 0);
    ASSERT_EQ(CAD_EntGetSubList(walks, 0, tree), KT_STATUS_OK);
    dwg->DeleteSymbolReferences(leaf);
    EXPECT_EQ(tree->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(leaf->RefCount(), 0);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), before - 1);
    EXPECT_NE(Symbol(*dwg, "Leaf"), nullptr) << "the definition stays";
}

TEST_F(KtDwgSymbolFile, RemovingThreeDDataDeletesThe3DDefinitions)
{
    // In a plan program a definition is 3D when its plan list holds a 3D
    // entity; one with 3D entities only in its 3D list is not.
    auto dwg = NewDrawing();
    KtDbSymbol* flat = Define(*dwg, "Flat");
    flat->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), true);
    KtDbSymbol* solid = Define(*dwg, "Solid");
    solid->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 2), KtGePoint3d(1, 0, 2)), true);
    KtDbSymbol* tall = Define(*dwg, "Tall");
    tall->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)), true);
    tall->GetEntList(kSymList3D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 5)), true);
    KtDbInsert* placedFlat = Place(*dwg, "Flat", 1, 1);
    Place(*dwg, "Solid", 2, 2);
    ASSERT_TRUE(solid->Is3D());
    ASSERT_FALSE(flat->Is3D());
    ASSERT_FALSE(tall->Is3D());

    EXPECT_EQ(dwg->Remove3dData(false), 1);
    EXPECT_EQ(Symbol(*dwg, "Solid"), nullptr);
    EXPECT_EQ(Symbol(*dwg, "Flat"), flat);
    EXPECT_EQ(Symbol(*dwg, "Tall"), tall);
    ASSERT_EQ(dwg->GetListMain()->GetCount(), 1u) << "the insert of the 3D definition goes with it";
    EXPECT_EQ(*dwg->GetListMain()->Entities().begin(), placedFlat);
    EXPECT_EQ(tall->GetEntList(kSymList3D)->GetCount(), 1u);
}

TEST_F(KtDwgSymbolFile, FlatteningPutsTheProjectionOnTheGround)
{
    // The drawing's own host: the entity's projection onto z = 0.
    auto dwg = NewDrawing();
    auto* raised = new KtDbLine(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 6, 8));
    raised->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_EQ(dwg->Remove3dData(true), 1);
    ASSERT_EQ(dwg->GetListMain()->GetCount(), 1u);
    auto* ground = dynamic_cast<KtDbLine*>(*dwg->GetListMain()->Entities().begin());
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->startPoint(), KtGePoint3d(1, 2, 0));
    EXPECT_EQ(ground->endPoint(), KtGePoint3d(4, 6, 0));
    EXPECT_EQ(dwg->Left3D(), 0);
}

TEST_F(KtDwgSymbolFile, TheHostDeletesARowAndItsDefinition)
{
    auto dwg = NewDrawing();
    KtDbSymbol* unused = Define(*dwg, "Unused");
    KtDbDrawing* host = dwg->EntityHost();
    EXPECT_EQ(host->SymbolDefinitions(), std::vector<KtDbEntity*>{unused});
    EXPECT_TRUE(host->DeleteSymbolRow(unused));
    EXPECT_EQ(host->FindSymbolDefinition("Unused"), nullptr);
    EXPECT_TRUE(host->SymbolDefinitions().empty());
    KtDbSymbol loose;
    EXPECT_FALSE(host->DeleteSymbolRow(&loose)) << "no row holds it";
}

TEST_F(KtDwgSymbolFile, TheOrchardSavesAndReopensEqual)
{
    auto dwg = Orchard();
    const Bytes file = Save(*dwg);
    // The definitions are written in row order, the leaf first.
    const Bytes leafFirst{'S', 'y', 'm', 'b', 'o', 'l', ' ', 'D', 'e', 'f', 'i', 'n', 'i', 't', 'i', 'o', 'n', 's',
                          4, 'L', 'e', 'a', 'f'};
    EXPECT_NE(std::search(file.begin(), file.end(), leafFirst.begin(), leafFirst.end()), file.end());

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    KtDbSymbol* tree = Symbol(*again, "Tree");
    KtDbSymbol* leaf = Symbol(*again, "Leaf");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(leaf, nullptr);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(again->GetSymbolPtr());
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->GetCount(), 2);
    EXPECT_EQ(tree->GetEntList(kSymList2D)->GetCount(), 2u);
    EXPECT_EQ(leaf->GetEntList(kSymList2D)->GetCount(), 1u) << "the placeholder the tree made is filled";
    EXPECT_EQ(tree->RefCount(), 2);
    EXPECT_EQ(leaf->RefCount(), 2);

    std::vector<std::string> kinds;
    for (KtDbEntity* e : again->GetListMain()->Entities())
        kinds.push_back(e->GetRuntimeClass().name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"KtDbInsert", "KtDbInsert", "KtDbInsert", "KtDbMarker",
                                               "KtDbContainer"}));
    auto it = again->GetListMain()->Entities().begin();
    auto* second = static_cast<KtDbInsert*>(*std::next(it));
    EXPECT_EQ(second->GetDefinition(), tree);
    EXPECT_EQ(second->position(), KtGePoint3d(20, 10, 0));
    EXPECT_EQ(second->scaleFactors().sx, 2.0);
    EXPECT_EQ(double(second->rotation()), 0.5);
    auto* marker = static_cast<KtDbMarker*>(*std::next(it, 3));
    EXPECT_EQ(marker->MarkerType(), 3);
    EXPECT_EQ(marker->size().height, 0.25);
    auto* sheet = static_cast<KtDbContainer*>(*std::next(it, 4));
    ASSERT_NE(sheet->OleObject(), nullptr);
    EXPECT_EQ(sheet->OleObject()->Bytes(), LinkedItem()) << "the object's bytes come back unchanged";
    EXPECT_EQ(sheet->Position(), KtGePoint2d(30, 5));
    EXPECT_EQ(sheet->Box().Max(), KtGePoint2d(33, 7)) << "2 by 1 inches at scale (1.5, 2)";
    auto* host = dynamic_cast<KtDwgEntityHost*>(again->EntityHost());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->ContainerItems()->Find(sheet->ItemHandle()), sheet->OleObject()) << "the document's item";
    EXPECT_TRUE(host->PendingLinkUpdate()) << "a linked object was read";
    EXPECT_TRUE(host->UpdatePendingLinks());
    EXPECT_FALSE(host->PendingLinkUpdate()) << "shown once";
    EXPECT_FALSE(host->UpdatePendingLinks());

    EXPECT_EQ(Save(*again), file) << "saved again byte for byte";
}

TEST_F(KtDwgSymbolFile, DefinitionsAreSavedWithoutAMessage)
{
    // A definition carries no pen of its own; its record holds no colour,
    // width or style, and asking the pen table about it is no error.
    auto dwg = Orchard();
    m_out.Clear();
    const Bytes file = Save(*dwg);
    std::string seen;
    for (const PfMessageRequest& box : m_out.boxes)
        seen += box.text + "\n";
    EXPECT_TRUE(m_out.boxes.empty()) << seen;
    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    m_out.Clear();
    EXPECT_EQ(Save(*again), file);
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtDwgSymbolFile, ADefinitionReadBeforeTheOneItInsertsFillsThePlaceholder)
{
    // The tree's row comes first: reading its body meets an insert of the
    // leaf before the leaf's record, which then fills the placeholder.
    auto dwg = Orchard(true);
    const Bytes file = Save(*dwg);
    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    KtDbSymbol* tree = Symbol(*again, "Tree");
    KtDbSymbol* leaf = Symbol(*again, "Leaf");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(leaf->RefCount(), 2);
    EXPECT_EQ(tree->RefCount(), 2);
    KtDbInsert* inner = nullptr;
    for (KtDbEntity* e : tree->GetEntList(kSymList2D)->Entities())
        if (e->GetTYPE() == KtDbInsert::kType)
            inner = static_cast<KtDbInsert*>(e);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetDefinition(), leaf);
    // The reopened drawing keeps its rows (the leaf's placeholder first):
    // from then on it saves and reopens to the same bytes.
    const Bytes second = Save(*again);
    auto third = NewDrawing();
    ASSERT_TRUE(Load(*third, second));
    EXPECT_EQ(Save(*third), second);
}

TEST_F(KtDwgSymbolFile, OneDefinitionIsWrittenAfterTheOnesItInsertsEachOnce)
{
    auto dwg = Orchard(true);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    ASSERT_NE(symbols, nullptr);
    PfMemFile file;
    {
        KtSaveContext save(dwg->EntityHost(), &file, 0);
        symbols->MarkAllSymbols(false);
        symbols->SaveOneSymbol(save, Symbol(*dwg, "Tree"));
        // The leaf is inserted directly too: it is not written again.
        symbols->SaveOneSymbol(save, Symbol(*dwg, "Leaf"));
        save.Flush();
    }
    // Walk the records: name, length, body.
    const Bytes& b = file.GetData();
    std::vector<std::string> names;
    for (std::size_t at = 0; at < b.size();) {
        const std::size_t n = b[at];
        names.emplace_back(b.begin() + long(at + 1), b.begin() + long(at + 1 + n));
        at += 1 + n;
        ASSERT_LE(at + 4, b.size());
        const uint32_t length = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                uint32_t(b[at + 3]) << 24;
        at += 4 + length;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Leaf", "Tree"}));
    EXPECT_TRUE(symbols->IsSymbolMarked(Symbol(*dwg, "Tree")));
    symbols->MarkAllSymbols(false);
    EXPECT_FALSE(symbols->IsSymbolMarked(Symbol(*dwg, "Tree")));
}

TEST_F(KtDwgSymbolFile, MergingADrawingOfTheSameDefinitionsSkipsTheDuplicates)
{
    auto dwg = Orchard();
    const Bytes file = Save(*dwg);
    m_out.Clear();
    {
        KtMemFile in(file);
        KtLoad load(dwg->EntityHost(), &in, KtLoad::kLoadMerge);
        ASSERT_TRUE(dwg->Load_CAD3D(load));
    }
    KtDbSymbol* tree = Symbol(*dwg, "Tree");
    KtDbSymbol* leaf = Symbol(*dwg, "Leaf");
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->GetCount(), 2) << "no second row of a name";
    EXPECT_EQ(tree->GetEntList(kSymList2D)->GetCount(), 2u) << "the existing definitions are kept as they were";
    EXPECT_EQ(leaf->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 10u) << "the records after the skipped bodies are read";
    EXPECT_EQ(tree->RefCount(), 4) << "the merged inserts bind to the drawing's definitions";
    std::string seen;
    for (const std::string& s : m_out.status)
        seen += s + "\n";
    seen += m_out.macro;
    for (const PfMessageRequest& box : m_out.boxes)
        seen += box.text + "\n";
    EXPECT_NE(seen.find("Duplicate symbol (Leaf) ignored."), std::string::npos) << seen;
    EXPECT_NE(seen.find("Duplicate symbol (Tree) ignored."), std::string::npos) << seen;
}

TEST_F(KtDwgSymbolFile, UnusedDefinitionsAreNotWritten)
{
    auto dwg = NewDrawing();
    Define(*dwg, "Unused")->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)),
                                                        true);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    ASSERT_NE(symbols, nullptr);
    PfMemFile file;
    {
        KtSaveContext save(dwg->EntityHost(), &file, 0);
        symbols->Save_CAD3D(save);
        save.Flush();
    }
    EXPECT_TRUE(file.GetData().empty()) << "no record when no definition is in use";
    Place(*dwg, "Unused", 0, 0);
    PfMemFile used;
    {
        KtSaveContext save(dwg->EntityHost(), &used, 0);
        symbols->Save_CAD3D(save);
        save.Flush();
    }
    // The name, the body's length, the body, the empty name.
    const Bytes& b = used.GetData();
    ASSERT_GT(b.size(), 12u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 7), (Bytes{6, 'U', 'n', 'u', 's', 'e', 'd'}));
    const uint32_t length = uint32_t(b[7]) | uint32_t(b[8]) << 8 | uint32_t(b[9]) << 16 | uint32_t(b[10]) << 24;
    EXPECT_EQ(b.size(), 7u + 4u + length + 1u);
    EXPECT_EQ(b.back(), 0);
}

} // namespace

namespace {

// A bench symbol drawn as one closed polyline: its inserts come back with
// it, bound to the definition.
TEST_F(KtDwgSymbolFile, InsertsOfADefinitionHoldingAPolylineReopen)
{
    auto dwg = NewDrawing();
    KtDbSymbol* seat = Define(*dwg, "Seat");
    std::vector<KtGePoint3d> points{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    KtGePoly header;
    header.m_flags = 0x1;
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    auto* outline = new KtDbPoly;
    ASSERT_EQ(outline->SetPOLY(header), KT_STATUS_OK);
    seat->GetEntList(kSymList2D)->Add(outline, true);
    Place(*dwg, "Seat", 3, 4);
    Place(*dwg, "Seat", 8, 4, 2, 0.25);
    const Bytes file = Save(*dwg);

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    KtDbSymbol* back = Symbol(*again, "Seat");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_NE(dynamic_cast<KtDbPoly*>(back->GetEntList(kSymList2D)->Head()), nullptr);
    ASSERT_EQ(again->GetListMain()->GetCount(), 2u) << "both inserts";
    for (KtDbEntity* e : again->GetListMain()->Entities()) {
        auto* insert = dynamic_cast<KtDbInsert*>(e);
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->GetDefinition(), back);
    }
    EXPECT_EQ(back->RefCount(), 2);
    EXPECT_EQ(Save(*again), file);
}

} // namespace

// ---- A symbol's own stream, as libraries store each symbol ---------------------------

namespace {

Bytes SymbolStream(KtDwg& dwg, KtDbSymbol* symbol)
{
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg.GetSymbolPtr());
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        symbols->SaveSymbol_CAD3D(save, symbol);
        save.Flush();
    }
    return file.GetData();
}

// The stream's head as its layout gives it, with the version text.
Bytes StreamHead(const std::string& version)
{
    return KtTestBytes().u8(0x0A).u32(0).u8(0x0B).str(version).data;
}

} // namespace

TEST_F(KtDwgSymbolFile, ASymbolsStreamIsItsHeadTheDefinitionsItInsertsItselfAndAnEmptyName)
{
    auto dwg = Orchard(true);
    const Bytes stream = SymbolStream(*dwg, Symbol(*dwg, "Tree"));
    const Bytes head = StreamHead("415");
    ASSERT_GT(stream.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), stream.begin()));
    // Name, length, body: the leaf first, then the tree; the empty name.
    std::vector<std::string> names;
    size_t at = head.size();
    while (at < stream.size() && stream[at] != 0) {
        const size_t n = stream[at];
        names.emplace_back(stream.begin() + long(at + 1), stream.begin() + long(at + 1 + n));
        at += 1 + n;
        uint32_t length = 0;
        std::memcpy(&length, &stream[at], 4);
        at += 4 + length;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Leaf", "Tree"}));
    EXPECT_EQ(at + 1, stream.size());

    // Read into another drawing: the tree comes back with what it inserts.
    auto other = NewDrawing();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(other->GetSymbolPtr());
    PfMemFile in(stream);
    KtLoad load(other->EntityHost(), &in, 0);
    KtDbSymbol* tree = symbols->LoadSymbol_CAD3D(load);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name(), "Tree");
    EXPECT_EQ(tree->GetEntList(kSymList2D)->GetCount(), 2u);
    ASSERT_NE(Symbol(*other, "Leaf"), nullptr);
    EXPECT_EQ(Symbol(*other, "Leaf")->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(load.BytesLeft(), 0u);
    // Written again from there, the same bytes.
    EXPECT_EQ(SymbolStream(*other, tree), stream);
}

// Names are C strings: what follows a NUL was never part of one. A record
// name that begins with a NUL ends the list; a body whose own name is cut to
// nothing, or is another definition's, takes its record's name. Every
// definition read has a name of its own, so the stream written from it
// reads back.
TEST_F(KtDwgSymbolFile, NamesAreCutAtTheirFirstNul)
{
    auto dwg = Orchard();
    const Bytes whole = SymbolStream(*dwg, Symbol(*dwg, "Leaf"));
    // The leaf's body: after the head, its name and its length; it ends
    // with its name, description and type.
    const Bytes head = StreamHead("415");
    const size_t at = head.size() + 1 + 4;
    uint32_t length = 0;
    std::memcpy(&length, &whole[at], 4);
    ASSERT_EQ(at + 4 + length + 1, whole.size());
    const Bytes tail = KtTestBytes().str("Leaf").str("").str("").data;
    const Bytes body(whole.begin() + long(at + 4), whole.end() - 1);
    ASSERT_TRUE(std::equal(tail.rbegin(), tail.rend(), body.rbegin()));
    // The body with another own name.
    const auto named = [&](const std::string& own) {
        Bytes b(body.begin(), body.end() - long(tail.size()));
        const Bytes t = KtTestBytes().str(own).str("").str("").data;
        b.insert(b.end(), t.begin(), t.end());
        return b;
    };
    const auto record = [](const std::string& name, const Bytes& b) {
        KtTestBytes r;
        r.str(name).u32(uint32_t(b.size()));
        r.data.insert(r.data.end(), b.begin(), b.end());
        return r.data;
    };
    const struct {
        const char* what;
        std::vector<Bytes> records;
        const char* answered;
        int count;
    } cases[] = {
        {"a record name cut", {record(std::string("Ab\0cd", 5), named(""))}, "Ab", 1},
        {"a record name beginning with NUL", {record("Leaf", body), record(std::string("\0X", 2), named(""))}, "Leaf", 1},
        {"a body's name beginning with NUL", {record("Ab", named(std::string("\0Z", 2)))}, "Ab", 1},
        {"a body's name cut", {record("Ab", named(std::string("Cd\0e", 4)))}, "Cd", 1},
        {"a body's name of another definition", {record("Leaf", body), record("Ab", named("Leaf"))}, "Ab", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream = head;
        for (const Bytes& r : c.records)
            stream.insert(stream.end(), r.begin(), r.end());
        stream.push_back(0);
        auto other = NewDrawing();
        auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(other->GetSymbolPtr());
        PfMemFile in(stream);
        KtLoad load(other->EntityHost(), &in, 0);
        KtDbSymbol* read = symbols->LoadSymbol_CAD3D(load);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Name(), c.answered);
        EXPECT_EQ(symbols->GetCount(), c.count);
        const Bytes again = SymbolStream(*other, read);
        auto third = NewDrawing();
        PfMemFile in2(again);
        KtLoad load2(third->EntityHost(), &in2, 0);
        KtDbSymbol* back = dynamic_cast<KtTbl_SYMBOL*>(third->GetSymbolPtr())->LoadSymbol_CAD3D(load2);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Name(), c.answered);
    }
}

TEST_F(KtDwgSymbolFile, AStreamOfAnotherVersionReadsNothing)
{
    const struct {
        std::string version;
        bool told;
    } cases[] = {{"", false}, {"abc", false}, {"4150000000000", false}, {"400", false}, {"-415", false},
        {"416", true}};
    for (const auto& c : cases) {
        auto dwg = NewDrawing();
        auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
        Bytes stream = StreamHead(c.version);
        const Bytes rest = KtTestBytes().str("Leaf").u32(0).str("").data;
        stream.insert(stream.end(), rest.begin(), rest.end());
        m_out.Clear();
        PfMemFile in(stream);
        KtLoad load(dwg->EntityHost(), &in, 0);
        EXPECT_EQ(symbols->LoadSymbol_CAD3D(load), nullptr) << c.version;
        EXPECT_EQ(load.GetPosition(), 0u) << c.version;
        EXPECT_EQ(symbols->GetCount(), 0) << c.version;
        EXPECT_EQ(m_out.boxes.size(), c.told ? 1u : 0u) << c.version;
    }
}

TEST_F(KtDwgSymbolFile, AVersion401StreamGivesItsTableRevisionItself)
{
    // An empty list: a reader that took a 16-bit revision first would
    // stand two bytes further on.
    auto dwg = NewDrawing();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    Bytes stream = StreamHead("401");
    stream.push_back(0);
    const size_t end = stream.size();
    stream.insert(stream.end(), {0x77, 0x77, 0x77});
    PfMemFile in(stream);
    KtLoad load(dwg->EntityHost(), &in, 0);
    EXPECT_EQ(symbols->LoadSymbol_CAD3D(load), nullptr);
    EXPECT_EQ(load.GetPosition(), end);
    EXPECT_EQ(load.TableRevision(), 4);
}

TEST_F(KtDwgSymbolFile, AStreamOfASymbolKnownOnlyAsAPlaceholderFillsIt)
{
    auto garden = Orchard();
    const Bytes stream = SymbolStream(*garden, Symbol(*garden, "Leaf"));
    auto dwg = NewDrawing();
    KtDbSymbol* placeholder = Define(*dwg, "Leaf");
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    PfMemFile in(stream);
    KtLoad load(dwg->EntityHost(), &in, 0);
    EXPECT_EQ(symbols->LoadSymbol_CAD3D(load), placeholder);
    EXPECT_EQ(placeholder->GetEntList(kSymList2D)->GetCount(), 1u);
    EXPECT_EQ(symbols->GetCount(), 1);
}

TEST_F(KtDwgSymbolFile, AStreamWhoseBodyReachesPastItsEndReadsNothing)
{
    for (const uint32_t length : {0x7FFFFFFFu, 0xFFFFFFFFu, 40u}) {
        auto dwg = NewDrawing();
        auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
        Bytes stream = StreamHead("415");
        const Bytes rest = KtTestBytes().str("Leaf").u32(length).u8(1).u8(2).data;
        stream.insert(stream.end(), rest.begin(), rest.end());
        PfMemFile in(stream);
        KtLoad load(dwg->EntityHost(), &in, 0);
        load.SetVersion(412);
        KtDbSymbol* read = reinterpret_cast<KtDbSymbol*>(1);
        EXPECT_NO_THROW(read = symbols->LoadSymbol_CAD3D(load)) << length;
        EXPECT_EQ(read, nullptr) << length;
        EXPECT_EQ(load.Version(), 412u) << "the reader's version is given back";
    }
}

// ---- The symbol drop-down -------------------------------------------------------------

namespace {

struct ListRecorder : KtTblListSink {
    void ResetContent() override { items.clear(); }
    int AddItem(const std::string& text) override
    {
        items.push_back(text);
        return int(items.size()) - 1;
    }
    void SetItemData(int, intptr_t) override {}
    void SetCurSel(int index) override { selected = index; }
    void SetRedraw(bool on) override { redraw = on; }
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int) override {}
    std::vector<std::string> items;
    int selected = -2;
    bool redraw = false;
};

std::vector<KtTblLibrarySymbol> GardenLibrary(KtTblDrawing*)
{
    return {{"Rose", 12}, {"leaf", 3}, {"Ash", -1}};
}

} // namespace

TEST_F(KtDwgSymbolFile, TheSymbolListShowsTheDrawingsSymbolsThenTheLibrarysNewOnes)
{
    auto dwg = Orchard(true);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    ListRecorder list;
    // Without a library: the drawing's symbols, sorted, and no separator.
    ASSERT_TRUE(symbols->FillCombo(&list, 1));
    EXPECT_EQ(list.items, (std::vector<std::string>{"Leaf", "Tree"}));
    EXPECT_EQ(list.selected, 1);
    EXPECT_TRUE(list.redraw);
    // With one: its symbols that are not rows ("leaf" is one) after the
    // separator; the current symbol found by its first letters.
    const KtTblSymbolLibrary before = KtTblSetSymbolLibrary(&GardenLibrary);
    KtVarSetText(dwg->Variables().SymbolName, "tr");
    ASSERT_TRUE(symbols->FillCombo(&list, -1));
    EXPECT_EQ(list.items, (std::vector<std::string>{"Leaf", "Tree", "@-@-@-@-@-@", "Ash", "Rose"}));
    EXPECT_EQ(list.selected, 1);
    KtVarSetText(dwg->Variables().SymbolName, "Oak");
    symbols->FillCombo(&list, int(0x80000000u));
    EXPECT_EQ(list.selected, 0);
    KtTblSetSymbolLibrary(before);
    EXPECT_EQ(symbols->GetComboStyle(), 0x200050u);
}

// ---- A stream of definitions nested deeply ---------------------------------------------

namespace {

// The name of the n-th definition of a chain: all of one length, so that a
// body written for two of them serves every pair.
std::string ChainName(int n)
{
    std::string digits = std::to_string(n);
    return "C" + std::string(6 - digits.size(), '0') + digits;
}

void ReplaceAll(Bytes& bytes, const std::string& from, const std::string& to)
{
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search(at + long(to.size()), bytes.end(), from.begin(), from.end()))
        std::copy(to.begin(), to.end(), at);
}

} // namespace

TEST_F(KtDwgSymbolFile, AStreamOfDefinitionsNestedAHundredThousandDeepReadsWhole)
{
    // Each definition inserts the one before it: name, length and body of
    // the first two as written, repeated with the names of each pair.
    const int depth = 100000;
    auto garden = NewDrawing();
    KtDbSymbol* first = Define(*garden, ChainName(0));
    KtDbSymbol* second = Define(*garden, ChainName(1));
    first->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    auto* inner = new KtDbInsert;
    second->GetEntList(kSymList2D)->Add(inner, true);
    KtGeInsert record;
    record.SetPosition(1, 0, 0);
    record.m_name = ChainName(0);
    ASSERT_EQ(inner->SetOBJ(record), KT_STATUS_OK);
    const Bytes pair = SymbolStream(*garden, second);
    const Bytes head = StreamHead("415");
    // The first record ends where the second name begins.
    const size_t firstLength = 1 + 7 + 4 + (size_t(pair[head.size() + 8]) | size_t(pair[head.size() + 9]) << 8 |
                                            size_t(pair[head.size() + 10]) << 16);
    const Bytes leaf(pair.begin() + long(head.size()), pair.begin() + long(head.size() + firstLength));
    const Bytes link(pair.begin() + long(head.size() + firstLength), pair.end() - 1);
    ASSERT_EQ(link[0], 7);
    ASSERT_TRUE(std::equal(link.begin() + 1, link.begin() + 8, ChainName(1).begin()));

    Bytes stream = head;
    stream.insert(stream.end(), leaf.begin(), leaf.end());
    for (int n = 1; n < depth; ++n) {
        Bytes next = link;
        ReplaceAll(next, ChainName(0), "\x01\x01\x01\x01\x01\x01\x01");
        ReplaceAll(next, ChainName(1), ChainName(n));
        ReplaceAll(next, "\x01\x01\x01\x01\x01\x01\x01", ChainName(n - 1));
        stream.insert(stream.end(), next.begin(), next.end());
    }
    stream.push_back(0);

    auto dwg = NewDrawing();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    PfMemFile in(stream);
    KtLoad load(dwg->EntityHost(), &in, 0);
    KtDbSymbol* top = symbols->LoadSymbol_CAD3D(load);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Name(), ChainName(depth - 1));
    EXPECT_EQ(symbols->GetCount(), depth);
    EXPECT_EQ(load.BytesLeft(), 0u);
    // Each definition places the one before it, found by name.
    for (int n : {1, 2, depth / 2, depth - 1}) {
        KtDbSymbol* s = Symbol(*dwg, ChainName(n).c_str());
        ASSERT_NE(s, nullptr) << n;
        auto* placed = dynamic_cast<KtDbInsert*>(s->GetEntList(kSymList2D)->Entities().front());
        ASSERT_NE(placed, nullptr) << n;
        EXPECT_EQ(placed->GetDefinition(), Symbol(*dwg, ChainName(n - 1).c_str())) << n;
    }
}

// ---- Reading over the drawing's own definitions, progress and the version hook -------

namespace {

void ReplaceThroughTheDrawing(KtTblDrawing* drawing, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol)
{
    if (auto* dwg = dynamic_cast<KtDwg*>(drawing)) {
        KtDwgAddDrawing add(*dwg);
        CAD_EntReplaceSymbol(&add, nullptr, newSymbol, oldSymbol);
    }
}

// The planner's drawing brings older symbols up to date; this one tells
// which it was asked about.
class UpdatingDwg : public KtDwg {
public:
    using KtDwg::UpdateVersion;
    bool UpdateVersion(KtDbEntity* symbol, uint16_t version) override
    {
        asked.emplace_back(symbol, version);
        return true;
    }
    std::vector<std::pair<KtDbEntity*, uint16_t>> asked;
};

} // namespace

TEST_F(KtDwgSymbolFile, AStoredSymbolReplacesTheDrawingsOneWhenTheReaderReadsExistingNames)
{
    // The stored leaf holds two circles, the drawing's one.
    auto garden = Orchard();
    Symbol(*garden, "Leaf")->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(1, 0, 0), 0.25), true);
    const Bytes stream = SymbolStream(*garden, Symbol(*garden, "Leaf"));
    const KtTblSymbolReplace before = KtTblSetSymbolReplace(&ReplaceThroughTheDrawing);
    for (const bool replace : {false, true}) {
        auto dwg = Orchard();
        auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
        KtDbSymbol* old = Symbol(*dwg, "Leaf");
        m_out.Clear();
        PfMemFile in(stream);
        KtLoad load(dwg->EntityHost(), &in, replace ? KtLoad::kLoadReadSymbols : 0);
        KtDbSymbol* read = symbols->LoadSymbol_CAD3D(load);
        ASSERT_NE(read, nullptr) << replace;
        EXPECT_EQ(load.BytesLeft(), 0u) << replace;
        EXPECT_EQ(symbols->GetCount(), 2) << replace;
        EXPECT_EQ(Symbol(*dwg, "Leaf"), read) << replace;
        EXPECT_EQ(read->GetEntList(kSymList2D)->GetCount(), replace ? 2u : 1u) << replace;
        EXPECT_EQ(read == old, !replace) << replace;
        std::string seen;
        for (const std::string& line : m_out.status)
            seen += line + "\n";
        seen += m_out.macro;
        for (const PfMessageRequest& box : m_out.boxes)
            seen += box.text + "\n";
        EXPECT_EQ(seen.find("Duplicate symbol (Leaf) ignored.") != std::string::npos, !replace) << seen;
        // Every insert of the leaf, in the drawing and inside the tree,
        // places the definition of the table.
        std::vector<KtDbInsert*> inserts;
        for (KtDbEntity* e : dwg->GetListMain()->Entities())
            if (auto* i = dynamic_cast<KtDbInsert*>(e); i && i->Name() == "Leaf")
                inserts.push_back(i);
        for (KtDbEntity* e : Symbol(*dwg, "Tree")->GetEntList(kSymList2D)->Entities())
            if (auto* i = dynamic_cast<KtDbInsert*>(e))
                inserts.push_back(i);
        ASSERT_EQ(inserts.size(), 2u);
        for (KtDbInsert* i : inserts)
            EXPECT_EQ(i->GetDefinition(), read) << replace;
    }
    KtTblSetSymbolReplace(before);
}

TEST_F(KtDwgSymbolFile, TheUsersCancelWhileReadingAStreamEndsItWithTheCancelledOpenNotice)
{
    auto garden = Orchard(true);
    const Bytes stream = SymbolStream(*garden, Symbol(*garden, "Tree"));
    // The second definition's name ends after the leaf's record.
    const size_t leafEnd = StreamHead("415").size() + 5 + 4 +
                           (size_t(stream[StreamHead("415").size() + 5]) |
                               size_t(stream[StreamHead("415").size() + 6]) << 8);
    const int64_t firstPercent = int64_t((StreamHead("415").size() + 5) * 100 / stream.size());
    const int64_t secondPercent = int64_t((leafEnd + 5) * 100 / stream.size());
    ASSERT_LT(firstPercent, secondPercent);
    {
        // Read whole: one step a definition.
        auto dwg = NewDrawing();
        auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
        m_out.Clear();
        PfMemFile in(stream);
        KtLoad load(dwg->EntityHost(), &in, 0);
        ASSERT_NE(symbols->LoadSymbol_CAD3D(load), nullptr);
        EXPECT_EQ(m_out.progress, (std::vector<std::string>{"step " + std::to_string(firstPercent),
                                      "step " + std::to_string(secondPercent)}));
    }
    // Cancelled before the tree: the leaf stays, the tree is not read.
    auto dwg = NewDrawing();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    m_out.Clear();
    m_out.cancelAtStep = secondPercent;
    PfMemFile in(stream);
    KtLoad load(dwg->EntityHost(), &in, 0);
    try {
        symbols->LoadSymbol_CAD3D(load);
        ADD_FAILURE() << "the read went on";
    } catch (const KtFileException& e) {
        EXPECT_NE(std::string(e.what()).find("User cancelled File Open of "), std::string::npos) << e.what();
    }
    m_out.cancelAtStep = -1;
    EXPECT_NE(Symbol(*dwg, "Leaf"), nullptr);
    EXPECT_EQ(Symbol(*dwg, "Tree"), nullptr);
}

TEST_F(KtDwgSymbolFile, TheDrawingBringsASymbolReadFromItsStreamUpToDate)
{
    auto garden = Orchard();
    const Bytes stream = SymbolStream(*garden, Symbol(*garden, "Tree"));
    UpdatingDwg dwg;
    ASSERT_TRUE(dwg.Create());
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg.GetSymbolPtr());
    PfMemFile in(stream);
    KtLoad load(dwg.EntityHost(), &in, 0);
    EXPECT_FALSE(load.SymbolUpdated());
    KtDbSymbol* tree = symbols->LoadSymbol_CAD3D(load);
    ASSERT_NE(tree, nullptr);
    // Asked once, about the symbol returned, with the stream's version.
    ASSERT_EQ(dwg.asked.size(), 1u);
    EXPECT_EQ(dwg.asked[0].first, tree);
    EXPECT_EQ(dwg.asked[0].second, 415);
    EXPECT_TRUE(load.SymbolUpdated());
}

namespace {

// Ten pixels a character, twelve high; "Tree" as wide as a page.
struct WideTreeMeasure : KtTblTextMeasure {
    void Measure(const std::string& text, int* width, int* height) override
    {
        measured.push_back(text);
        *width = text == "Tree" && wideTree ? 300 : int(text.size()) * 10;
        *height = 12;
    }
    bool wideTree = false;
    std::vector<std::string> measured;
};

} // namespace

TEST_F(KtDwgSymbolFile, TheSymbolDropDownIsAtLeast200WideAndCountsTheLibrarysNewSymbols)
{
    auto dwg = Orchard(true);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    WideTreeMeasure dc;
    unsigned count = 99;
    KtTblSize size = symbols->GetComboMaxRowSize(dc, int(0x80000000u), &count, 2);
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 13);
    EXPECT_EQ(count, 2u);
    // A row wider than 200 gives 200 and the margin of 6.
    dc.wideTree = true;
    size = symbols->GetComboMaxRowSize(dc, 0, nullptr, 2);
    EXPECT_EQ(size.cx, 206);
    // Ash and Rose are new, leaf is a row: two and the separator.
    const KtTblSymbolLibrary before = KtTblSetSymbolLibrary(&GardenLibrary);
    symbols->GetComboMaxRowSize(dc, 0, &count, 2);
    EXPECT_EQ(count, 5u);
    // Without rows the sample text is measured; all three library symbols
    // are new.
    auto empty = NewDrawing();
    auto* none = dynamic_cast<KtTbl_SYMBOL*>(empty->GetSymbolPtr());
    dc.measured.clear();
    size = none->GetComboMaxRowSize(dc, 0, &count, 2);
    EXPECT_EQ(dc.measured, (std::vector<std::string>{"MyjklpHTA"}));
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(count, 4u);
    KtTblSetSymbolLibrary(before);
}

namespace {

// The catalogue knows object 12 (the library's rose) and 7 (given to the
// tree below), in kind 2 only.
std::string GardenCatalogue(int32_t objectId, int kind)
{
    if (kind != 2)
        return {};
    return objectId == 12 ? "Rosa canina" : objectId == 7 ? "Malus domestica" : std::string();
}

} // namespace

TEST_F(KtDwgSymbolFile, TheSymbolComboBoxShowsCatalogueNamesWhenTheSettingAsks)
{
    auto dwg = Orchard(true);
    Symbol(*dwg, "Tree")->SetObjectID(7);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    const KtTblSymbolLibrary library = KtTblSetSymbolLibrary(&GardenLibrary);
    const KtTblSymbolCatalogueName names = KtTblSetSymbolCatalogueName(&GardenCatalogue);
    const int32_t setting = KtIni::GetIndex(kShowSymbolNameAs);
    const struct {
        int32_t showAs;
        std::vector<std::string> items;
    } cases[] = {
        {0, {"Leaf", "Tree", "", "Ash", "Rose"}},
        {2, {"Leaf", "Malus domestica", "", "Ash", "Rosa canina"}},
        {3, {"Leaf", "Tree", "", "Ash", "Rose"}},
    };
    for (const auto& c : cases) {
        KtIni::SetIndex(kShowSymbolNameAs, c.showAs);
        ListRecorder box;
        ASSERT_TRUE(symbols->FillCombo(&box, 1, kFillCombo)) << c.showAs;
        EXPECT_EQ(box.items, c.items) << c.showAs;
        EXPECT_EQ(box.selected, -2) << "nothing is selected";
        EXPECT_TRUE(box.redraw);
    }
    // The list box keeps the symbols' own names and its separator.
    KtIni::SetIndex(kShowSymbolNameAs, 2);
    ListRecorder list;
    symbols->FillCombo(&list, 0);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Leaf", "Tree", "@-@-@-@-@-@", "Ash", "Rose"}));
    KtIni::SetIndex(kShowSymbolNameAs, setting);
    KtTblSetSymbolCatalogueName(names);
    KtTblSetSymbolLibrary(library);
}

TEST_F(KtDwgSymbolFile, AStreamOfADefinitionNestedAHundredDeepHoldsEveryDefinitionItReaches)
{
    // Each definition places the one before it.
    const int depth = 100;
    auto garden = NewDrawing();
    KtDbSymbol* last = Define(*garden, ChainName(0));
    last->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    for (int n = 1; n < depth; ++n) {
        KtDbSymbol* next = Define(*garden, ChainName(n));
        auto* inner = new KtDbInsert;
        next->GetEntList(kSymList2D)->Add(inner, true);
        KtGeInsert record;
        record.m_name = ChainName(n - 1);
        ASSERT_EQ(inner->SetOBJ(record), KT_STATUS_OK);
        last = next;
    }
    const Bytes stream = SymbolStream(*garden, last);
    // The names in the stream: the innermost first, each once.
    std::vector<std::string> names;
    size_t at = StreamHead("415").size();
    while (at < stream.size() && stream[at] != 0) {
        const size_t n = stream[at];
        names.emplace_back(stream.begin() + long(at + 1), stream.begin() + long(at + 1 + n));
        at += 1 + n;
        uint32_t length = 0;
        std::memcpy(&length, &stream[at], 4);
        at += 4 + length;
    }
    ASSERT_EQ(names.size(), size_t(depth));
    for (int n = 0; n < depth; ++n)
        EXPECT_EQ(names[size_t(n)], ChainName(n));
    auto dwg = NewDrawing();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    PfMemFile in(stream);
    KtLoad load(dwg->EntityHost(), &in, 0);
    ASSERT_NE(symbols->LoadSymbol_CAD3D(load), nullptr);
    EXPECT_EQ(symbols->GetCount(), depth);
    EXPECT_EQ(Symbol(*dwg, ChainName(0).c_str())->GetEntList(kSymList2D)->GetCount(), 1u);
}

TEST_F(KtDwgSymbolFile, ASelectionSaveReachesADefinitionPlacedAHundredGroupsDeep)
{
    auto dwg = NewDrawing();
    KtDbSymbol* leaf = Define(*dwg, "Leaf");
    leaf->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    Define(*dwg, "Stray")->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1), true);
    // The selection holds the outermost of a hundred nested groups; the
    // innermost places the leaf. A stray insert beside it is not selected.
    KtFakeDrawing selection;
    auto* outer = new KtDbGroup;
    selection.main.Add(outer, true);
    selection.userSelection = {outer};
    KtDbGroup* inner = outer;
    for (int n = 1; n < 100; ++n) {
        auto* next = new KtDbGroup;
        inner->GetEntList()->Add(next, true);
        inner = next;
    }
    // Bound once in their lists: a list outside a drawing binds by nothing.
    auto* placed = new KtDbInsert;
    inner->GetEntList()->Add(placed, true);
    ASSERT_TRUE(placed->SetDefinition(leaf));
    auto* stray = new KtDbInsert;
    selection.main.Add(stray, true);
    ASSERT_TRUE(stray->SetDefinition(Symbol(*dwg, "Stray")));

    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr());
    ASSERT_NE(symbols, nullptr);
    PfMemFile file;
    {
        KtSaveContext save(&selection, &file, KtSaveContext::kSaveSelectionOnly);
        symbols->Save_CAD3D(save);
        save.Flush();
    }
    // One definition: its name, its body's length and body, then the empty name.
    const Bytes& b = file.GetData();
    ASSERT_GT(b.size(), 10u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{4, 'L', 'e', 'a', 'f'}));
    const uint32_t length = uint32_t(b[5]) | uint32_t(b[6]) << 8 | uint32_t(b[7]) << 16 | uint32_t(b[8]) << 24;
    EXPECT_EQ(b.size(), 5u + 4u + length + 1u);
    EXPECT_EQ(b.back(), 0);
    selection.main.Clear();
}

// ---- A placeholder whose body places what places it ------------------------------------

namespace {

// The names of a symbol's stream's records, in order.
std::vector<std::string> RecordNames(const Bytes& stream)
{
    std::vector<std::string> names;
    size_t at = StreamHead("415").size();
    while (at + 5 <= stream.size() && stream[at] != 0) {
        const size_t n = stream[at];
        names.emplace_back(stream.begin() + long(at + 1), stream.begin() + long(at + 1 + n));
        at += 1 + n;
        uint32_t length = 0;
        std::memcpy(&length, &stream[at], 4);
        at += 4 + length;
    }
    return names;
}

// The definition of that name's only insert, or the only insert of its
// only group.
KtDbInsert* OnlyInsert(KtDwg& dwg, const std::string& name)
{
    auto* s = dynamic_cast<KtDbSymbol*>(dwg.FindSymbol(name.c_str()));
    KtDbList* list = s ? s->GetEntList(kSymList2D) : nullptr;
    if (list && list->GetCount() == 1)
        if (auto* group = dynamic_cast<KtDbGroup*>(list->Entities().front()))
            list = group->GetEntList();
    if (!list || list->GetCount() != 1)
        return nullptr;
    return dynamic_cast<KtDbInsert*>(list->Entities().front());
}

} // namespace

// A definition placing one not yet read makes it a placeholder; when the
// placeholder's own record then places the first (or itself), that insert
// would close a loop: it keeps its name, unbound, as in a definition read
// new. What places the placeholder later binds it, and the stream written
// from there holds every definition an insert names, the one left unbound
// included, so it reads back to the same bytes. A definition placing itself
// is one row, its insert unbound, however its record comes.
TEST_F(KtDwgSymbolFile, ADefinitionPlacingWhatPlacesItOrItselfLeavesThatInsertUnboundAndTheStreamReadsBack)
{
    // The bodies of "Twig", which places "Leaf", and of "Bush", whose group
    // places it, as the drawing writes them; every name is four characters
    // long, so renamed they keep their layout.
    auto garden = NewDrawing();
    Define(*garden, "Leaf")->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    KtDbSymbol* twig = Define(*garden, "Twig");
    KtDbSymbol* bush = Define(*garden, "Bush");
    auto* group = new KtDbGroup;
    bush->GetEntList(kSymList2D)->Add(group, true);
    for (KtDbList* list : {twig->GetEntList(kSymList2D), group->GetEntList()}) {
        auto* inner = new KtDbInsert;
        list->Add(inner, true);
        KtGeInsert placement;
        placement.SetPosition(1, 0, 0);
        placement.m_name = "Leaf";
        ASSERT_EQ(inner->SetOBJ(placement), KT_STATUS_OK);
    }
    const auto bodyOf = [&](KtDbSymbol* s) {
        const Bytes pair = SymbolStream(*garden, s);
        EXPECT_EQ(RecordNames(pair), (std::vector<std::string>{"Leaf", s->Name()}));
        const size_t leafAt = StreamHead("415").size();
        uint32_t leafLength = 0;
        std::memcpy(&leafLength, &pair[leafAt + 5], 4);
        const size_t at = leafAt + 5 + 4 + leafLength;
        return Bytes(pair.begin() + long(at + 5 + 4), pair.end() - 1);
    };
    const Bytes twigBody = bodyOf(twig);
    const Bytes bushBody = bodyOf(bush);
    // The record of own, placing placed, in a group when grouped.
    const auto record = [&](const std::string& own, const std::string& placed, bool grouped) {
        Bytes body = grouped ? bushBody : twigBody;
        ReplaceAll(body, "Leaf", placed);
        ReplaceAll(body, grouped ? "Bush" : "Twig", own);
        KtTestBytes r;
        r.str(own).u32(uint32_t(body.size()));
        r.data.insert(r.data.end(), body.begin(), body.end());
        return r.data;
    };

    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> records; // own, placed
        const char* answered;
        std::vector<std::pair<std::string, std::string>> bound; // own, its insert's definition ("" unbound)
        std::vector<std::string> written;
        std::string grouped = ""; // the definition whose insert is in a group
    } cases[] = {
        {"a loop of two through the placeholder",
            {{"Pine", "Palm"}, {"Palm", "Pine"}, {"Rose", "Palm"}}, "Rose",
            {{"Pine", "Palm"}, {"Palm", ""}, {"Rose", "Palm"}}, {"Pine", "Palm", "Rose"}},
        {"a loop of three, the placeholder placed again later",
            {{"Pine", "Palm"}, {"Rose", "Pine"}, {"Palm", "Rose"}, {"Yew_", "Palm"}}, "Yew_",
            {{"Pine", "Palm"}, {"Rose", "Pine"}, {"Palm", ""}, {"Yew_", "Palm"}},
            {"Pine", "Rose", "Palm", "Yew_"}},
        {"a placeholder placing itself", {{"Rose", "Palm"}, {"Palm", "Palm"}}, "Palm",
            {{"Rose", "Palm"}, {"Palm", ""}}, {"Palm"}},
        {"a definition read new placing itself", {{"Palm", "Palm"}}, "Palm", {{"Palm", ""}}, {"Palm"}},
        {"a loop of two closed in a group",
            {{"Pine", "Palm"}, {"Palm", "Pine"}, {"Rose", "Palm"}}, "Rose",
            {{"Pine", "Palm"}, {"Palm", ""}, {"Rose", "Palm"}}, {"Pine", "Palm", "Rose"}, "Palm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream = StreamHead("415");
        for (const auto& [own, placed] : c.records) {
            const Bytes r = record(own, placed, own == c.grouped);
            stream.insert(stream.end(), r.begin(), r.end());
        }
        stream.push_back(0);
        // Read in one drawing and the stream written from it in another:
        // both hold the same definitions, bound alike.
        auto first = NewDrawing();
        PfMemFile in(stream);
        KtLoad load(first->EntityHost(), &in, 0);
        KtDbSymbol* read = dynamic_cast<KtTbl_SYMBOL*>(first->GetSymbolPtr())->LoadSymbol_CAD3D(load);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Name(), c.answered);
        EXPECT_EQ(first->GetSymbolPtr()->GetCount(), int(c.records.size()));
        const Bytes again = SymbolStream(*first, read);
        EXPECT_EQ(RecordNames(again), c.written);
        auto second = NewDrawing();
        PfMemFile in2(again);
        KtLoad load2(second->EntityHost(), &in2, 0);
        KtDbSymbol* back = dynamic_cast<KtTbl_SYMBOL*>(second->GetSymbolPtr())->LoadSymbol_CAD3D(load2);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Name(), c.answered);
        EXPECT_EQ(second->GetSymbolPtr()->GetCount(), int(c.written.size()));
        for (KtDwg* dwg : {first.get(), second.get()}) {
            SCOPED_TRACE(dwg == first.get() ? "read" : "read back");
            for (const auto& [name, definition] : c.bound) {
                const std::string own = name;
                if (dwg == second.get() && std::find(c.written.begin(), c.written.end(), own) == c.written.end())
                    continue;
                SCOPED_TRACE(own);
                KtDbInsert* insert = OnlyInsert(*dwg, own);
                ASSERT_NE(insert, nullptr);
                EXPECT_EQ(insert->GetDefinition(), definition.empty() ? nullptr : Symbol(*dwg, definition.c_str()));
                const auto placed = std::find_if(c.records.begin(), c.records.end(),
                                                 [&](const auto& r) { return r.first == own; });
                EXPECT_EQ(insert->Name(), placed->second);
            }
        }
        EXPECT_EQ(SymbolStream(*second, back), again);
    }
}

// What a definition's groups place, however deep, and what its other list
// places is written before it as what its list in use places itself is;
// read in another drawing, the definition comes back with every definition
// it reaches.
TEST_F(KtDwgSymbolFile, ASymbolsStreamHoldsWhatItsGroupsAndBothItsListsPlace)
{
    auto dwg = NewDrawing();
    Define(*dwg, "Leaf")->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    for (const char* name : {"Twig", "Yew_"})
        Define(*dwg, name)->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)), true);
    KtDbSymbol* bush = Define(*dwg, "Bush");
    // Bush: a group holding a group that places the leaf, then the twig; in
    // its 3D list the yew.
    auto* outer = new KtDbGroup;
    bush->GetEntList(kSymList2D)->Add(outer, true);
    auto* inner = new KtDbGroup;
    outer->GetEntList()->Add(inner, true);
    for (auto [list, name] : {std::pair{inner->GetEntList(), "Leaf"}, std::pair{bush->GetEntList(kSymList2D), "Twig"},
             std::pair{bush->GetEntList(kSymList3D), "Yew_"}}) {
        auto* placed = new KtDbInsert;
        list->Add(placed, true);
        KtGeInsert record;
        record.m_name = name;
        ASSERT_EQ(placed->SetOBJ(record), KT_STATUS_OK) << name;
    }
    const Bytes stream = SymbolStream(*dwg, bush);
    EXPECT_EQ(RecordNames(stream), (std::vector<std::string>{"Leaf", "Twig", "Yew_", "Bush"}));

    auto other = NewDrawing();
    PfMemFile in(stream);
    KtLoad load(other->EntityHost(), &in, 0);
    KtDbSymbol* back = dynamic_cast<KtTbl_SYMBOL*>(other->GetSymbolPtr())->LoadSymbol_CAD3D(load);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "Bush");
    EXPECT_EQ(back->GetEntList(kSymList3D)->GetCount(), 1u);
    for (const char* name : {"Leaf", "Twig", "Yew_"}) {
        ASSERT_NE(Symbol(*other, name), nullptr) << name;
        EXPECT_EQ(Symbol(*other, name)->GetEntList(kSymList2D)->GetCount(), 1u) << name;
    }
    EXPECT_EQ(SymbolStream(*other, back), stream);
}

// A definition's body written without an id (0) takes a new one in the
// drawing, whether it fills a placeholder or is read new; the stream
// written from it carries that id.
TEST_F(KtDwgSymbolFile, ADefinitionReadWithoutAnIdTakesANewOneAlsoFillingAPlaceholder)
{
    // An empty definition as the layout gives it: record flags, layer name,
    // id; empty 2D and 3D lists; flags, name, description and type.
    const auto empty = [](const std::string& name, uint32_t id) {
        const Bytes body = KtTestBytes().u32(0).str("").u32(id).u32(0).u32(0).i32(0).str(name).str("").str("").data;
        KtTestBytes r;
        r.str(name).u32(uint32_t(body.size()));
        r.data.insert(r.data.end(), body.begin(), body.end());
        return r.data;
    };
    // "Rose", placing "Palm" before its record: the body of an insert-holding
    // definition as the drawing writes it, renamed.
    auto garden = NewDrawing();
    Define(*garden, "Palm");
    KtDbSymbol* rose = Define(*garden, "Rose");
    auto* inner = new KtDbInsert;
    rose->GetEntList(kSymList2D)->Add(inner, true);
    KtGeInsert placement;
    placement.m_name = "Palm";
    ASSERT_EQ(inner->SetOBJ(placement), KT_STATUS_OK);
    const Bytes pair = SymbolStream(*garden, rose);
    ASSERT_EQ(RecordNames(pair), (std::vector<std::string>{"Palm", "Rose"}));
    const size_t palmAt = StreamHead("415").size();
    uint32_t palmLength = 0;
    std::memcpy(&palmLength, &pair[palmAt + 5], 4);
    const Bytes placing(pair.begin() + long(palmAt + 5 + 4 + palmLength), pair.end() - 1);

    const struct {
        const char* what;
        std::vector<Bytes> records;
    } cases[] = {
        {"read new", {empty("Palm", 0)}},
        {"filling a placeholder", {placing, empty("Palm", 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream = StreamHead("415");
        for (const Bytes& r : c.records)
            stream.insert(stream.end(), r.begin(), r.end());
        stream.push_back(0);
        auto dwg = NewDrawing();
        PfMemFile in(stream);
        KtLoad load(dwg->EntityHost(), &in, 0);
        KtDbSymbol* palm = dynamic_cast<KtTbl_SYMBOL*>(dwg->GetSymbolPtr())->LoadSymbol_CAD3D(load);
        ASSERT_NE(palm, nullptr);
        ASSERT_EQ(palm->Name(), "Palm");
        EXPECT_NE(palm->GetUID(), 0u);
        auto other = NewDrawing();
        PfMemFile again(SymbolStream(*dwg, palm));
        KtLoad load2(other->EntityHost(), &again, 0);
        KtDbSymbol* back = dynamic_cast<KtTbl_SYMBOL*>(other->GetSymbolPtr())->LoadSymbol_CAD3D(load2);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetUID(), palm->GetUID());
    }
}
