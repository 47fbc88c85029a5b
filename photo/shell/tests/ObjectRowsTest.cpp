// The object list's choices without a window: the text of each kind of row
// in each name language, the row menu of each kind of target, and what a
// click on rows selects when the document has changed since the list was
// filled or a name reads like a group's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraProperty.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/shell/CTabObjects.h"
#include "photo/view/CDocView.h"

using namespace pictavo;

namespace {

const tagRECT kBox{0, 0, 40, 30};

CObjectNameLanguage Common() { return CObjectNameLanguage{true, false}; }

std::unique_ptr<CLumoraComponent> Catalogued(const std::string& common, const std::string& botanical,
                                             const std::string& spanish)
{
    auto image = std::make_unique<CLumoraImage>(kBox);
    image->m_objectData.CommonName = common;
    image->m_objectData.BotanicalName = botanical;
    image->m_objectData.SpanishName = spanish;
    return image;
}

std::unique_ptr<CLumoraComponent> Polygon(int kind, int brushType)
{
    auto polygon = std::make_unique<CLumoraPoly>(kBox);
    polygon->m_nKind = kind;
    if (CLumoraBrushProperty* brush = polygon->GetBrushProperty())
        brush->SetBrushType(brushType);
    return polygon;
}

std::unique_ptr<CLumoraComponent> Text(const std::string& text)
{
    auto component = std::make_unique<CLumoraText>(kBox);
    component->m_strText = text;
    return component;
}

struct RowCase {
    const char* name;
    std::function<std::unique_ptr<CLumoraComponent>()> make;
    int position;
    CObjectNameLanguage language;
    const char* expected;
};

class RowText : public testing::TestWithParam<RowCase> {};

TEST_P(RowText, NamesTheComponent)
{
    const RowCase& c = GetParam();
    std::unique_ptr<CLumoraComponent> component = c.make();
    EXPECT_EQ(CTabObjects::RowText(*component, c.position, c.language), c.expected);
}

// The texts as the list shows them: the number from 1, ": ", the name.
const RowCase kRowCases[] = {
    {"CommonName", [] { return Catalogued("Red Maple", "Acer rubrum", "Arce rojo"); }, 0, Common(), "1: Red Maple"},
    {"BotanicalName", [] { return Catalogued("Red Maple", "Acer rubrum", "Arce rojo"); }, 4, CObjectNameLanguage{false, false},
     "5: Acer rubrum"},
    {"BotanicalNameMissingGivesCommon", [] { return Catalogued("Red Maple", "", ""); }, 0, CObjectNameLanguage{false, false},
     "1: Red Maple"},
    {"SpanishName", [] { return Catalogued("Red Maple", "Acer rubrum", "Arce rojo"); }, 1, CObjectNameLanguage{false, true},
     "2: Arce rojo"},
    {"SpanishNameMissingGivesCommon", [] { return Catalogued("Red Maple", "Acer rubrum", ""); }, 1,
     CObjectNameLanguage{false, true}, "2: Red Maple"},
    {"GroupedCatalogueObjectAtPositionTwo",
     [] {
         static CLumoraGroup group;
         auto object = Catalogued("Boxwood", "Buxus", "");
         object->m_pGroup = &group;
         return object;
     },
     2, Common(), "3: (Grouped) Boxwood"},
    {"GroupWithoutName", [] { return std::make_unique<CLumoraGroup>(kBox); }, 3, Common(), "4: Object Grouping"},
    {"GroupWithName",
     [] {
         auto group = std::make_unique<CLumoraGroup>(kBox);
         group->m_objectData.CommonName = "Patio Set";
         return group;
     },
     0, Common(), "1: Patio Set"},
    {"CategoryOfTheRecord",
     [] {
         auto image = std::make_unique<CLumoraImage>(kBox);
         image->m_objectData.Category = "Trees";
         return image;
     },
     0, Common(), "1: Object - Trees"},
    {"TextOfTwoLines", [] { return Text("Front\r\nYard"); }, 0, Common(), "1: Object - Text, Front, Yard"},
    {"TextOfLoneBreaks", [] { return Text("A\nB\rC"); }, 0, Common(), "1: Object - Text, A, B, C"},
    {"EmptyText", [] { return Text(""); }, 0, Common(), "1: Object - Text"},
    {"LightPolygon", [] { return Polygon(12, 0); }, 0, Common(), "1: Object - Light Polygon"},
    {"LightPolygonNet", [] { return Polygon(19, 0); }, 0, Common(), "1: Object - Light Polygon Net"},
    {"LightString", [] { return Polygon(11, 0); }, 0, Common(), "1: Object - Light String"},
    {"LightSpot", [] { return Polygon(10, 0); }, 0, Common(), "1: Object - Light Spot"},
    {"LightCurve", [] { return Polygon(18, 0); }, 0, Common(), "1: Object - Light Curve"},
    {"BrushPolygonOfSolidColour", [] { return Polygon(8, 0); }, 0, Common(), "1: Object - Polygon Brush Solid Color"},
    {"PolygonOfPattern", [] { return Polygon(0, 2); }, 0, Common(), "1: Object - Polygon Pattern"},
    {"PolygonOfHatch", [] { return Polygon(0, 1); }, 0, Common(), "1: Object - Polygon"},
    {"Picture", [] { return std::make_unique<CLumoraImage>(kBox); }, 0, Common(), "1: Object - Rectangle"},
    {"GroupedPicture",
     [] {
         static CLumoraGroup group;
         auto image = std::make_unique<CLumoraImage>(kBox);
         image->m_pGroup = &group;
         return image;
     },
     1, Common(), "2: (Grouped) Object - Rectangle"},
    {"LightWithoutSuffix", [] { return std::make_unique<CLumoraLight>(kBox); }, 0, Common(), "1: Object"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RowText, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// "ShowSymbolNameAs" decides over the content explorer's switches unless
// it holds a value of its own.
TEST(NameLanguage, ShowSymbolNameAsDecidesOverTheSwitches)
{
    struct Case {
        int common, spanish, symbolNameAs;
        bool wantCommon, wantSpanish;
    } cases[] = {
        {0, 1, 0, true, false}, {1, 1, 1, false, false}, {1, 0, 2, false, true},
        {0, 0, 7, false, false}, {1, 0, -1, true, false}, {0, 1, 3, false, true},
    };
    for (const Case& c : cases) {
        const CObjectNameLanguage language = CTabObjects::ChooseNameLanguage(c.common, c.spanish, c.symbolNameAs);
        EXPECT_EQ(language.common, c.wantCommon) << c.symbolNameAs;
        EXPECT_EQ(language.spanish, c.wantSpanish) << c.symbolNameAs;
    }
}

// The row menu of each kind of target, item by item with its command.
TEST(RowMenu, GroupsArrangeOnlyPolygonsLoseDuplicateAndDelete)
{
    const std::vector<CObjectMenuItem> arrange = {
        {1473, 32767}, {1474, 32778}, {1475, 32780}, {1476, 32782},
    };
    std::vector<CObjectMenuItem> polygon = arrange;
    polygon.push_back({0, 0});
    polygon.push_back({1479, 32788});
    std::vector<CObjectMenuItem> other = arrange;
    other.push_back({0, 0});
    other.push_back({1477, 32685});
    other.push_back({1478, 32678});
    other.push_back({1272, 57632});
    other.push_back({1479, 32788});

    EXPECT_EQ(CTabObjects::MenuItems(CLumoraGroup(kBox)), arrange);
    EXPECT_EQ(CTabObjects::MenuItems(*Polygon(12, 0)), polygon);
    EXPECT_EQ(CTabObjects::MenuItems(*Polygon(0, 0)), polygon);
    EXPECT_EQ(CTabObjects::MenuItems(CLumoraImage(kBox)), other);
    EXPECT_EQ(CTabObjects::MenuItems(CLumoraText(kBox)), other);
    EXPECT_EQ(CTabObjects::MenuItems(CLumoraLight(kBox)), other);
}

// A document of a picture, a group of two members and a text, in that order.
class RowClicks : public testing::Test {
protected:
    void SetUp() override
    {
        picture = new CLumoraImage(kBox);
        group = new CLumoraGroup(kBox);
        first = new CLumoraImage(kBox);
        second = new CLumoraImage(kBox);
        text = new CLumoraText(kBox);
        for (CLumoraComponent* c : {static_cast<CLumoraComponent*>(picture), static_cast<CLumoraComponent*>(group),
                                    static_cast<CLumoraComponent*>(first), static_cast<CLumoraComponent*>(second),
                                    static_cast<CLumoraComponent*>(text)})
            document.AppendComponent(c);
        group->AddMember(first);
        group->AddMember(second);
        ASSERT_EQ(document.GetComponents().size(), 5u);
    }

    CLumoraEngineDoc document;
    CLumoraImage* picture = nullptr;
    CLumoraGroup* group = nullptr;
    CLumoraImage* first = nullptr;
    CLumoraImage* second = nullptr;
    CLumoraText* text = nullptr;
};

using Targets = std::vector<CLumoraComponent*>;

// A member's row selects the member's own group, once however many of its
// members are clicked; other rows select their own components.
TEST_F(RowClicks, AMemberSelectsItsOwnGroup)
{
    EXPECT_EQ(CTabObjects::ClickTargets(document, {first}), Targets{group});
    EXPECT_EQ(CTabObjects::ClickTargets(document, {first, second}), Targets{group});
    EXPECT_EQ(CTabObjects::ClickTargets(document, {picture, second, text}), (Targets{picture, group, text}));
    EXPECT_EQ(CTabObjects::MenuTarget(document, second), group);
    EXPECT_EQ(CTabObjects::MenuTarget(document, text), text);
}

// Only the member's own group is selected, not every group of the document.
TEST_F(RowClicks, AnotherGroupIsNotSelected)
{
    auto* other = new CLumoraGroup(kBox);
    document.AppendComponent(other);
    other->AddMember(text);
    EXPECT_EQ(CTabObjects::ClickTargets(document, {first}), Targets{group});
    EXPECT_EQ(CTabObjects::ClickTargets(document, {text}), Targets{other});
}

// A group inside a group cannot be selected on its own in the view: a
// member of the inner one, and the inner group itself, select the outer
// group, the one the view's own clicks select.
TEST_F(RowClicks, AMemberOfANestedGroupSelectsTheGroupAroundItAll)
{
    auto* outer = new CLumoraGroup(kBox);
    document.AppendComponent(outer);
    outer->AddMember(group);
    outer->AddMember(text);
    EXPECT_EQ(CTabObjects::ClickTargets(document, {first}), Targets{outer});
    EXPECT_EQ(CTabObjects::ClickTargets(document, {group, second, picture}), (Targets{outer, picture}));
    EXPECT_EQ(CTabObjects::MenuTarget(document, second), outer);
    EXPECT_EQ(CTabObjects::MenuTarget(document, group), outer);
    // What the view takes of the targets: the outer group, not the inner.
    ::CDocView view(&document);
    for (CLumoraComponent* target : CTabObjects::ClickTargets(document, {first}))
        view.Select(target, true);
    EXPECT_EQ(view.GetSelection(), Targets{outer});
}

// A row keeps its component when the document's order changed after the
// list was filled; a component gone from the document selects nothing.
TEST_F(RowClicks, AStaleListKeepsEachRowsComponent)
{
    auto& list = document.GetComponents();
    std::swap(list[0], list[4]);
    EXPECT_EQ(CTabObjects::ClickTargets(document, {picture}), Targets{picture});
    ASSERT_TRUE(document.RemoveComponent(text));
    std::unique_ptr<CLumoraText> gone(text);
    EXPECT_TRUE(CTabObjects::ClickTargets(document, {text}).empty());
    EXPECT_EQ(CTabObjects::MenuTarget(document, text), nullptr);
}

// A name that reads like a member's is only a name: the object is no
// member and selects itself.
TEST_F(RowClicks, ANameWithGroupedInItIsNoMember)
{
    picture->m_objectData.CommonName = "Hedge (Grouped)";
    const std::string row = CTabObjects::RowText(*picture, 0, Common());
    ASSERT_NE(row.find("(Grouped)"), std::string::npos);
    EXPECT_EQ(CTabObjects::ClickTargets(document, {picture}), Targets{picture});
    EXPECT_EQ(CTabObjects::MenuTarget(document, picture), picture);
}

// A group taken out of the document lets its members go: each selects
// itself. A member whose group is no longer listed (a list changed behind
// the model's back) selects nothing rather than a group not shown.
TEST_F(RowClicks, AMemberOfAGroupGoneSelectsItselfOrNothing)
{
    auto& list = document.GetComponents();
    list.erase(std::find(list.begin(), list.end(), group));
    EXPECT_TRUE(CTabObjects::ClickTargets(document, {first}).empty());
    EXPECT_EQ(CTabObjects::MenuTarget(document, first), nullptr);
    list.insert(list.begin() + 1, group);
    ASSERT_TRUE(document.RemoveComponent(group));
    std::unique_ptr<CLumoraGroup> gone(group);
    EXPECT_EQ(CTabObjects::ClickTargets(document, {first}), Targets{first});
    EXPECT_EQ(CTabObjects::MenuTarget(document, second), second);
}

} // namespace
