// The marking of the layers that hold entities: the flag goes exactly on the
// layers of a selection set's entities (a group's own layer and its
// members'), a stale flag is cleared, and a set that does not exist leaves
// every flag as it was.
#include "core/document/CAD_Layer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Str.h"

namespace {

class LayerMarkUsed : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        // Statement slots keep their statement in a buffer.
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtDwgFileFixture::SetUp();
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        for (const char* name : {"A", "B", "C", "D", "E"})
            Layers().AddLAY(name, "", KtLayer::kEditable, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgSetSelectionFactory(m_factoryBefore);
        KtDwgFileFixture::TearDown();
        CAD_BufTerm();
    }
    KtTbl_LAYER& Layers() { return *dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr()); }
    int Handle(const char* name)
    {
        int handle = Hv::kidNotInTable;
        Layers().Search(kStrCmpCase, name, &handle);
        return handle;
    }
    KtDbLine* Line(const char* layer)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 0));
        line->SetLayer(Handle(layer));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }
    // A group on layer E whose one member lies on D.
    KtDbGroup* Group()
    {
        auto* group = new KtDbGroup;
        auto* member = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        group->GetEntList()->Add(member, true);
        group->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        // The group's layer first: a group gives its own to its members.
        group->SetLayer(Handle("E"));
        member->SetLayer(Handle("D"));
        return group;
    }
    void SetUsed(const char* name, bool used)
    {
        KtLayer layer;
        ASSERT_TRUE(Layers().GetLayer(Handle(name), layer));
        layer.setUsed(used);
        Layers().SetLayer(Handle(name), layer);
    }
    // The names of the layers whose flag is set.
    std::set<std::string> Used()
    {
        std::set<std::string> names;
        for (int p = 0; p < Layers().GetCount(); ++p) {
            KtLayer layer;
            const int handle = Layers().GetHandle(p);
            if (Layers().GetLayer(handle, layer) && layer.isUsed())
                names.insert(Layers().GetRowName(p));
        }
        return names;
    }
    KtSets& Sets() { return *dynamic_cast<KtSets*>(m_dwg->Selection()); }

    KtDwgSelectionFactory m_factoryBefore = nullptr;
    std::unique_ptr<KtDwg> m_dwg;
};

TEST_F(LayerMarkUsed, TheFlagGoesExactlyOnTheLayersOfTheSetsEntities)
{
    KtDbLine* onA = Line("A");
    KtDbLine* onB = Line("B");
    Line("C"); // in the drawing, never in a set below
    KtDbGroup* group = Group();
    const struct {
        const char* what;
        std::vector<KtDbEntity*> members;
        std::set<std::string> used;
    } rows[] = {
        {"one line", {onA}, {"A"}},
        {"two lines", {onA, onB}, {"A", "B"}},
        {"a group: its own layer and its member's", {group}, {"D", "E"}},
        {"everything of the set", {onB, group}, {"B", "D", "E"}},
        {"an empty set", {}, {}},
    };
    ASSERT_NE(m_dwg->Selection(), nullptr);
    for (const auto& r : rows) {
        // A stale flag on a layer that holds none of the set's entities.
        SetUsed("C", true);
        const int slot = Sets().Create(KtSet::kCreate1000 | KtSet::kCreateStatement, 0);
        ASSERT_NE(slot, KtSets::kNoSlot) << r.what;
        for (KtDbEntity* e : r.members)
            ASSERT_TRUE(Sets().GetSet(slot)->Add(e)) << r.what;
        EXPECT_TRUE(CAD_LayerMarkUsed(m_dwg.get(), slot)) << r.what;
        EXPECT_EQ(Used(), r.used) << r.what;
        Sets().Destroy(slot);
    }
}

TEST_F(LayerMarkUsed, AllEntitiesGatheredMarkEveryLayerThatHoldsOne)
{
    Line("A");
    Line("C");
    Group();
    KtSet set(nullptr, 0, 0);
    ASSERT_TRUE(KtLayerGatherEntities(*m_dwg, set));
    EXPECT_EQ(set.GetEntityCount(), 3); // the group stands for its member
    EXPECT_TRUE(KtLayerMarkUsed(*m_dwg, set));
    EXPECT_EQ(Used(), (std::set<std::string>{"A", "C", "D", "E"}));
}

TEST_F(LayerMarkUsed, ASetThatDoesNotExistLeavesTheFlags)
{
    Line("A");
    SetUsed("B", true);
    for (int slot : {-1, 99, int(KtSets::kNoSlot)}) {
        EXPECT_FALSE(CAD_LayerMarkUsed(m_dwg.get(), slot)) << slot;
        EXPECT_EQ(Used(), (std::set<std::string>{"B"})) << slot;
    }
    EXPECT_FALSE(CAD_LayerMarkUsed(nullptr, 0));
}

} // namespace
