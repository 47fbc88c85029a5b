// The application's factory of entity operations objects: one per drawing,
// of the application's own class when it derives one.
#include <gtest/gtest.h>

#include "core/app/KtApp.h"
#include "core/entities/KtDbEntities.h"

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

} // namespace
