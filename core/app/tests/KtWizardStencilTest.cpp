// Reading the fields of a comma-separated line: blanks around a field go,
// an empty field ends the line, and line ends and zero bytes end a field.
#include "core/app/KtWizardStencil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fields read from line until CSVGetNext answers 0.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t position = 0;
    std::string field;
    while (fields.size() < 20 && KtWizardStencil::CSVGetNext(line.data(), position, line.size(), field, ','))
        fields.push_back(field);
    return fields;
}

TEST(KtWizardStencil, FieldsOfALine)
{
    const struct {
        const char* name;
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"plain", "255,0,16", {"255", "0", "16"}},
        {"blanks and tabs trimmed", " 1 ,\t2\t,  x y  ", {"1", "2", "x y"}},
        {"palette line", "008,016,024,\t\t\tName,\tkey*word\r\n", {"008", "016", "024", "Name", "key*word"}},
        {"empty field ends", "1,,3", {"1"}},
        {"blank field ends", "1, \t,3", {"1"}},
        {"carriage return ends", "1,2\r,3", {"1", "2"}},
        {"zero byte ends", std::string("1,2\0,3", 6), {"1", "2"}},
        {"empty line", "", {}},
        {"separator first", ",1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fields(c.line), c.fields) << c.name;
}

TEST(KtWizardStencil, PositionMovesPastTheSeparator)
{
    const char line[] = "ab , cd";
    size_t position = 0;
    std::string field;
    ASSERT_EQ(KtWizardStencil::CSVGetNext(line, position, 7, field, ','), 1);
    EXPECT_EQ(field, "ab");
    EXPECT_EQ(position, 4u);
    // The length bounds the read even without a terminator inside it.
    ASSERT_EQ(KtWizardStencil::CSVGetNext(line, position, 6, field, ','), 1);
    EXPECT_EQ(field, "c");
    EXPECT_EQ(KtWizardStencil::CSVGetNext(nullptr, position, 6, field, ','), 0);
}

} // namespace
