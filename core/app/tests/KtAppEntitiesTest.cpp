// The application's factory of entity operations objects: one per drawing,
// of the application's own class when it derives one.
#include <gtest/gtest.h>

#include "core/app/KtApp.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"

namespace {

class PlannerEntities : public KtDbEntities {
public:
    using KtDbEntities::KtDbEntities;
    std::int32_t GetDuplicateLayer(KtDbEntity*) override { return 4; }
};

class PlannerApp : public KtApp {
public:
    std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDbDrawing* drawing) override
    {
        return std::make_unique<PlannerEntities>(drawing);
    }
};

TEST(KtAppEntities, EachDrawingGetsItsOwnOperationsObject)
{
    KtApp app;
    auto* drawing = reinterpret_cast<KtDbDrawing*>(0x10); // only kept, never called
    std::unique_ptr<KtDbEntities> a = app.GetEntitiesObject(drawing);
    std::unique_ptr<KtDbEntities> b = app.GetEntitiesObject(nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetDrawing(), drawing);
    EXPECT_EQ(b->GetDrawing(), nullptr);
    EXPECT_EQ(a->GetDuplicateLayer(nullptr), KtDbEntities::kKeepLayer);

    PlannerApp planner;
    KtApp& base = planner;
    EXPECT_EQ(base.GetEntitiesObject(nullptr)->GetDuplicateLayer(nullptr), 4);
}

// The base application draws nothing of its own over an entity or an
// insert; an application that does answers through the base.
TEST(KtAppEntities, TheBaseApplicationDrawsNothingExtra)
{
    class DrawingApp : public KtApp {
    public:
        bool RenderDBA(KtDC*, unsigned, KtDbEntity* entity) override { return entity != nullptr; }
        bool RenderSymbol(KtDC*, KtDwg*, KtDbInsert* insert) override { return insert != nullptr; }
    };
    KtApp app;
    KtDbEntity entity;
    EXPECT_FALSE(app.RenderDBA(nullptr, 0, &entity));
    EXPECT_FALSE(app.RenderSymbol(nullptr, nullptr, nullptr));

    DrawingApp drawing;
    KtApp& base = drawing;
    EXPECT_TRUE(base.RenderDBA(nullptr, 0, &entity));
    EXPECT_FALSE(base.RenderDBA(nullptr, 0, nullptr));
    EXPECT_FALSE(base.RenderSymbol(nullptr, nullptr, nullptr));
}

} // namespace
