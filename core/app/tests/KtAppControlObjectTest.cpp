// The control object factory over the control-id table: the table file
// against rows typed from the table of the drawing core's control ids, the
// divider, the gaps and ids outside the table, the class registry by name
// that several ids share, and memory running out.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/KtControlIds.h"
#include "core/app/KtControlTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/entities/KtCtlData.h"

namespace {

class KtTestCtl : public KtCtl {
public:
    using KtCtl::KtCtl;
};

const char* const kTestClasses[] = {"KtCtl_ArcCenter", "KtCtl_Color", "KtCtl_LightColorDlg", "KtCtl_Divider"};

class KtAppControlObjectTest : public KtAppCommandTest {
protected:
    void SetUp() override
    {
        KtAppCommandTest::SetUp();
        // Whatever the objects of this program registered for these classes
        // comes back after the test.
        for (const char* name : kTestClasses)
            m_saved[name] = KtFindControlClass(name);
    }
    void TearDown() override
    {
        for (const auto& [name, create] : m_saved)
            KtRegisterControlClass(name.c_str(), create);
        KtAppCommandTest::TearDown();
    }
    std::unique_ptr<KtCtl> create(int id) { return std::unique_ptr<KtCtl>(app.GetControlObject(id)); }

    std::map<std::string, KtCtlCreator> m_saved;
};

KtCtl* MakeTestControl(int id) { return new KtTestCtl(id); }

struct FileRow {
    int id;
    std::string name, family, className;
};

std::vector<FileRow> ReadTableFile()
{
    std::ifstream in(KT_CONTROLS_TABLE);
    std::vector<FileRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        FileRow row;
        std::string id;
        std::getline(fields, id, '\t');
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.family, '\t');
        std::getline(fields, row.className, '\t');
        row.id = std::stoi(id);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST_F(KtAppControlObjectTest, TheDividerIsAPlainControlWithoutAnId)
{
    // Even with a class registered under the divider's name.
    KtRegisterControlClass("KtCtl_Divider", &MakeTestControl);
    const auto divider = create(2345);
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->GetControlId(), static_cast<int>(0x80000000u));
    EXPECT_EQ(divider->GetControlType(), static_cast<int>(0x80000000u));
    EXPECT_EQ(dynamic_cast<KtTestCtl*>(divider.get()), nullptr);
    EXPECT_NE(create(2345).get(), divider.get());
}

TEST_F(KtAppControlObjectTest, GapsAndIdsOutsideTheTableGiveNoObject)
{
    // Every class registered, so that only the table decides.
    for (const char* name : kTestClasses)
        KtRegisterControlClass(name, &MakeTestControl);
    for (int id : {2338, 3642, 3686, 2331, 4115, 4112, 0, -1, 1, 7001, INT32_MIN, INT32_MAX})
        EXPECT_EQ(create(id), nullptr) << id;
    EXPECT_FALSE(KtRegisterControlClass(3642, &MakeTestControl));
    EXPECT_EQ(KtFindControlClass(3642), nullptr);
    EXPECT_EQ(KtFindControlRow(3642), nullptr);
}

TEST_F(KtAppControlObjectTest, IdsSharingAClassGetNewObjectsOfThatClassWithTheirOwnId)
{
    KtRegisterControlClass("KtCtl_LightColorDlg", &MakeTestControl);
    KtRegisterControlClass("KtCtl_Color", &MakeTestControl);
    for (int id : {3641, 3643, 3650, 3651, 3652, 3653, 3654, 3655, 2855, 4113, 4114}) {
        const auto first = create(id), second = create(id);
        ASSERT_NE(first, nullptr) << id;
        ASSERT_NE(second, nullptr) << id;
        EXPECT_EQ(first->GetControlId(), id);
        EXPECT_NE(first.get(), second.get());
    }
    KtRegisterControlClass("KtCtl_Color", nullptr);
    for (int id : {2855, 4113, 4114})
        EXPECT_EQ(create(id), nullptr) << id;
    EXPECT_NE(create(3641), nullptr) << "another class stays";
}

TEST_F(KtAppControlObjectTest, RegisteringAnIdRegistersItsClass)
{
    static const int ids[] = {4113};
    KtRegisterControlClass("KtCtl_Color", nullptr);
    const KtCtlClassRegistrar registrar(ids, &MakeTestControl);
    EXPECT_EQ(KtFindControlClass("KtCtl_Color"), &MakeTestControl);
    EXPECT_NE(create(2855), nullptr) << "the same class";
    EXPECT_EQ(create(2334), nullptr) << "KtCtl_ArcCenter is another";
}

TEST_F(KtAppControlObjectTest, OutOfMemoryGivesNoObject)
{
    KtRegisterControlClass("KtCtl_ArcCenter", [](int) -> KtCtl* { throw std::bad_alloc(); });
    EXPECT_EQ(create(2334), nullptr);
}

TEST_F(KtAppControlObjectTest, TheTableFileHoldsTheRowsOfTheControlIdTable)
{
    const std::vector<FileRow> rows = ReadTableFile();
    ASSERT_EQ(rows.size(), 216u);
    EXPECT_EQ(rows.front().id, 2332);
    EXPECT_EQ(rows.back().id, 4114);
    // A sample typed from the table: id, family base, class.
    const std::vector<std::tuple<int, std::string, std::string>> sample = {
        {2332, "KtCtlData", "KtCtl_ArcAngleDelta"},
        {2345, "KtCtl", "KtCtl_Divider"},
        {2347, "KtCtlCheckBox", "KtCtl_CurveClosed"},
        {2348, "KtCtlCommand", "KtCtl_DimFormat"},
        {2355, "KtCtlTable", "KtCtl_DmlDimMethod"},
        {2370, "KtCtlAnimation", "KtCtl_WizardAnimation"},
        {2371, "KtCtlData", "KtCtl_LineLength"},
        {2382, "KtCtlMenu", "KtCtl_OleVerbs"},
        {2674, "KtCtlTable", "KtCtl_PropColor"},
        {2859, "KtCtlData", "KtCtl_PropHatchScale"},
        {2944, "KtCtlCommand", "KtCtl_EditClose"},
        {2968, "KtCtlCommand", "KtCtl_PropLayerOptions"},
        {3091, "KtCtl_DrawMethod", "KtCtl_DrawMethod_Array"},
        {3099, "KtCtlMessage", "KtCtl_DrawingScaleMessage"},
        {3534, "KtCtlTable", "KtCtl_Undo"},
        {3535, "KtCtl_Undo", "KtCtl_Redo"},
        {3643, "KtCtlColor", "KtCtl_LightColorDlg"},
        {3696, "KtCtl_DrawMethod", "KtCtl_DrawMethod_Dimension"},
        {3820, "KtCtl_IpeFormat", "KtCtl_IpeBold"},
        {4114, "KtCtlColor", "KtCtl_Color"},
    };
    std::map<int, const FileRow*> byId;
    for (const FileRow& row : rows)
        byId[row.id] = &row;
    for (const auto& [id, family, className] : sample) {
        ASSERT_TRUE(byId.count(id)) << id;
        EXPECT_EQ(byId[id]->family, family) << id;
        EXPECT_EQ(byId[id]->className, className) << id;
    }
    // The ids of each family base as the table lists them.
    std::map<std::string, int> perFamily;
    std::set<std::string> names;
    for (const FileRow& row : rows) {
        ++perFamily[row.family];
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    const std::map<std::string, int> expected = {{"KtCtlData", 106}, {"KtCtlTable", 37}, {"KtCtlCheckBox", 23},
        {"KtCtl_DrawMethod", 15}, {"KtCtlCommand", 9}, {"KtCtlColor", 16}, {"KtCtl_IpeFormat", 4},
        {"KtCtlAnimation", 2}, {"KtCtl", 1}, {"KtCtlMenu", 1}, {"KtCtlMessage", 1}, {"KtCtl_Undo", 1}};
    EXPECT_EQ(perFamily, expected);
    for (int gap : {2338, 3642, 3686})
        EXPECT_FALSE(byId.count(gap)) << gap;
}

TEST_F(KtAppControlObjectTest, TheDispatchRowsAreTheFilesRows)
{
    const std::vector<FileRow> rows = ReadTableFile();
    ASSERT_EQ(kKtControlRowCount, static_cast<int>(rows.size()));
    for (const FileRow& row : rows) {
        const KtControlRow* found = KtFindControlRow(row.id);
        ASSERT_NE(found, nullptr) << row.id;
        EXPECT_EQ(found->id, row.id);
        EXPECT_STREQ(found->className, row.className.c_str()) << row.id;
        EXPECT_STREQ(KtCtlFamilyName(found->family), row.family.c_str()) << row.id;
    }
    // The named ids.
    EXPECT_EQ(kCtl_LineStart, 2373);
    EXPECT_EQ(kCtl_LineEnd, 2369);
    EXPECT_EQ(kCtl_LineLength, 2371);
    EXPECT_EQ(kCtl_LineAngle, 2368);
    EXPECT_EQ(kCtl_Divider, 2345);
    EXPECT_EQ(kCtl_Color_4114, 4114);
}

TEST(KtControlTable, EachFamilyBaseHasTheControlTypeOfItsMember)
{
    // The types of the family's members: message 2, command 3, colour 4,
    // menu 5, check box 6, typed value 7, table 8, animation 10; the
    // families below a member take its type.
    const std::vector<std::pair<KtCtlFamily, int>> types = {{KtCtlFamily::Plain, static_cast<int>(0x80000000u)},
        {KtCtlFamily::Message, 2}, {KtCtlFamily::Command, 3}, {KtCtlFamily::IpeFormat, 3}, {KtCtlFamily::Color, 4},
        {KtCtlFamily::Menu, 5}, {KtCtlFamily::CheckBox, 6}, {KtCtlFamily::Data, 7}, {KtCtlFamily::Table, 8},
        {KtCtlFamily::DrawMethod, 8}, {KtCtlFamily::Undo, 8}, {KtCtlFamily::Animation, 10}};
    for (const auto& [family, type] : types)
        EXPECT_EQ(KtCtlFamilyType(family), type) << KtCtlFamilyName(family);
}
