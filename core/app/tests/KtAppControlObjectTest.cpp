// The control object factory: a new object for each call of an id some
// folder of controls registered, null for any other id or when it cannot
// be made.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "core/app/KtCtlRegistry.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/entities/KtCtlData.h"

namespace {

class KtTestCtl : public KtCtl {
public:
    using KtCtl::KtCtl;
};

class KtAppControlObjectTest : public KtAppCommandTest {
protected:
    void TearDown() override
    {
        for (int id : {7001, 7002, 7003})
            KtRegisterControlClass(id, nullptr);
        KtAppCommandTest::TearDown();
    }
    std::unique_ptr<KtCtl> create(int id) { return std::unique_ptr<KtCtl>(app.GetControlObject(id)); }
};

TEST_F(KtAppControlObjectTest, RegisteredIdsGetNewObjectsOfTheirId)
{
    static const int ids[] = {7001, 7002};
    const KtCtlClassRegistrar registrar(ids, [](int id) { return static_cast<KtCtl*>(new KtTestCtl(id)); });
    for (int id : ids) {
        const auto first = create(id), second = create(id);
        ASSERT_NE(first, nullptr) << id;
        ASSERT_NE(second, nullptr) << id;
        EXPECT_EQ(first->GetControlId(), id);
        EXPECT_NE(first.get(), second.get());
    }
    for (int id : {7003, 0, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(create(id), nullptr) << id;
    KtRegisterControlClass(7001, nullptr);
    EXPECT_EQ(create(7001), nullptr);
}

TEST_F(KtAppControlObjectTest, OutOfMemoryGivesNoObject)
{
    KtRegisterControlClass(7003, [](int) -> KtCtl* { throw std::bad_alloc(); });
    EXPECT_EQ(create(7003), nullptr);
}

} // namespace
