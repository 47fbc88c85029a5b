// Change Coordinate (61) and Change Values (70) are greyed, with their
// reason, while the edit bar has no current field whose menu offers them: a
// point field for 61, a field of two or three values for 70; with such a
// field current they are enabled and find it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/KtChangeField.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"

namespace {

// A number field of the class given.
class Field : public KtCtlData {
public:
    Field(int id, std::uint32_t dataClass, int count) : KtCtlData(id), m_class(dataClass), m_count(count) {}
    bool Init() override
    {
        const std::uint32_t options = m_count == 3 ? kCtlDataThree : m_count == 2 ? kCtlDataTwo : kCtlDataOne;
        return CreateNumber(0x2800, options, m_class, 0, 1, 2, 3, false);
    }

private:
    std::uint32_t m_class;
    int m_count;
};

class Bar : public KtControlBarFace {
public:
    int GetCurrentControlID() const override { return current; }
    KtCtl* FindData(int id) override { return field && id == field->GetControlID() ? field.get() : nullptr; }
    int current = 0;
    std::unique_ptr<Field> field;
};

class KtChangeFieldTest : public KtAppCommandTest {
protected:
    void SetUp() override
    {
        KtAppCommandTest::SetUp();
        app.drawing.drawing = true;
        app.drawing.frame = true;
        m_before = KtSetEditBarFace(&bar);
    }
    void TearDown() override
    {
        KtSetEditBarFace(m_before);
        KtAppCommandTest::TearDown();
    }
    void Current(std::uint32_t dataClass, int count)
    {
        bar.field = std::make_unique<Field>(2334, dataClass, count);
        ASSERT_TRUE(bar.field->Init());
        ASSERT_EQ(bar.field->GetNumberCount(), count);
        bar.current = 2334;
    }
    int Disabled(int id) { return app.IsCommandDisabled(id, 5); }

    Bar bar;

private:
    KtControlBarFace* m_before = nullptr;
};

const std::string kNoPoint = "the edit bar has no current point field";
const std::string kNoValues = "the edit bar has no current field of values";

TEST_F(KtChangeFieldTest, WithoutACurrentFieldBothAreGreyedWithTheirReason)
{
    EXPECT_EQ(Disabled(kCmdChangeCoordinate), 1);
    EXPECT_EQ(reason(), kNoPoint);
    EXPECT_EQ(Disabled(kCmdChangeValues), 1);
    EXPECT_EQ(reason(), kNoValues);
    EXPECT_EQ(KtChangeEditedField(kCmdChangeCoordinate), nullptr);
    // A current id without a data control is no field either.
    bar.current = 2334;
    EXPECT_EQ(Disabled(kCmdChangeCoordinate), 1);
    EXPECT_EQ(Disabled(kCmdChangeValues), 1);
}

TEST_F(KtChangeFieldTest, APointFieldLightsChangeCoordinateOnly)
{
    Current(kCtlClassPoint, 2);
    EXPECT_EQ(Disabled(kCmdChangeCoordinate), 0);
    EXPECT_EQ(KtChangeEditedField(kCmdChangeCoordinate), bar.field.get());
    EXPECT_EQ(Disabled(kCmdChangeValues), 1);
    EXPECT_EQ(reason(), kNoValues);
}

TEST_F(KtChangeFieldTest, TwoOrThreeScalarsLightChangeValuesOnly)
{
    for (int count : {2, 3}) {
        Current(kCtlClassScalar, count);
        EXPECT_EQ(Disabled(kCmdChangeValues), 0) << count;
        EXPECT_EQ(KtChangeEditedField(kCmdChangeValues), bar.field.get()) << count;
        EXPECT_EQ(Disabled(kCmdChangeCoordinate), 1) << count;
        EXPECT_EQ(reason(), kNoPoint) << count;
    }
    // One scalar or an angle offers neither.
    Current(kCtlClassScalar, 1);
    EXPECT_EQ(Disabled(kCmdChangeValues), 1);
    Current(kCtlClassAngle, 1);
    EXPECT_EQ(Disabled(kCmdChangeValues), 1);
    EXPECT_EQ(Disabled(kCmdChangeCoordinate), 1);
}

} // namespace
