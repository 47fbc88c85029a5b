// The workspace bar's rules without a window, over a scene that records
// what it is asked: the number a field's text stands for, the edits taken
// against the object's present value, the page's enabling, the render type
// change, the sliders, the object list's check box and the thumbnail
// dialog's sizes.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "viewer3d/panels/WorkspaceRules.h"

using namespace solidor;

namespace {

// A scene of objects whose sizes follow the resize handles as the scene
// object's do (0.1 at least), and which records every other call.
class FakeScene : public CWorkspaceTarget {
public:
    bool HasView() const override { return view; }
    bool Previewing() const override { return previewing; }
    std::optional<PropertyObject> Selected() const override
    {
        // A negative index stands for no selection. The object is handed out as a copy, so the
        // rules can change the scene through the calls below but not through this value.
        if (selected < 0)
            return std::nullopt;
        return objects[static_cast<size_t>(selected)];
    }
    void Translate(double x, double y, double z) override
    {
        // The arguments are distances, not positions. An object at 7 that is to stand at -5 has to
        // be moved by -12.
        PropertyObject& o = Sel();
        o.horz += x;
        o.upDown += y;
        o.vert += z;
        calls.push_back("Translate");
    }
    void Resize(double delta, int handle) override
    {
        PropertyObject& o = Sel();
        // The result is held at 0.1 or more: a width of 3 with a delta of -3 becomes 0.1, not 0.
        // The field tests need this to show that the next edit starts from the held value.
        const auto grow = [delta](double& v) { v = std::max(0.1, v + delta); };
        if (handle == 0)
            grow(o.width);
        else if (handle == 3)
            grow(o.height);
        else if (handle == 6)
            grow(o.depth);
        // Records the delta that was asked for, even where the minimum cut it short. A handle
        // other than 0, 3 or 6 changes no size here and leaves just this record.
        calls.push_back("Resize " + std::to_string(handle) + " " + Num(delta));
    }
    // The curve setters take the whole new value where Resize takes a difference. The comma
    // operator lets one statement set the field and record the call.
    void SetCurveHeight(double h) override { Sel().height = h, calls.push_back("SetCurveHeight " + Num(h)); }
    void SetCurveDepth(double d) override { Sel().depth = d, calls.push_back("SetCurveDepth " + Num(d)); }
    void SetSides(int s) override { Sel().sides = s, calls.push_back("SetSides " + std::to_string(s)); }
    void SetRenderType(int type, double depth) override
    {
        Sel().renderType = type;
        Sel().depth = depth;
        calls.push_back("SetRenderType " + std::to_string(type) + " " + Num(depth));
    }
    void SetRotation(int d) override { Sel().rotation = d, calls.push_back("SetRotation " + std::to_string(d)); }
    // The calls for the whole scene are recorded without touching the objects, so the tests on
    // them check the record and not the sizes.
    void ChangeAllWidths(double d) override { calls.push_back("ChangeAllWidths " + Num(d)); }
    void ChangeAllHeights(double d) override { calls.push_back("ChangeAllHeights " + Num(d)); }
    void ChangeAllSizes(double d) override { calls.push_back("ChangeAllSizes " + Num(d)); }
    void SetAllToAxis() override { calls.push_back("SetAllToAxis"); }
    void SetAllToStereo() override { calls.push_back("SetAllToStereo"); }
    void SetSunAngles(int yaw, int pitch) override
    {
        calls.push_back("SetSunAngles " + std::to_string(yaw) + " " + std::to_string(pitch));
    }
    void SetShadowBrightness(int p) override { calls.push_back("SetShadowBrightness " + std::to_string(p)); }
    void SetObjectBrightness(double f) override { blend = f, calls.push_back("SetObjectBrightness"); }
    void StoreBrightness(int b) override { stored = b; }
    int StoredBrightness() const override { return stored; }
    std::vector<ObjectItem> Objects() const override
    {
        // Visibility is looked up by the object's number, not by its place in the vector. An
        // object's number must therefore be an index into visible.
        std::vector<ObjectItem> items;
        for (const PropertyObject& o : objects)
            items.push_back({"object " + std::to_string(o.number), o.number, visible[static_cast<size_t>(o.number)]});
        return items;
    }
    void SetVisibleAt(int index, bool v) override
    {
        visible[static_cast<size_t>(index)] = v;
        calls.push_back("SetVisibleAt " + std::to_string(index) + (v ? " on" : " off"));
    }
    bool SelectNumber(int number) override
    {
        selected = number;
        return true;
    }
    void Repaint() override { ++repaints; }
    void MarkModified() override { modified = true; }

    // With %g a whole value loses its decimals, so 2.0 is recorded as "2" and 1.5 as "1.5". It
    // keeps six significant digits, so tiny rounding differences don't show in the records.
    static std::string Num(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    // Needs a valid selection: selected must be an index into objects, as nothing is checked here.
    // Tests with selected at -1 therefore also show that the rules ask Selected() before they
    // edit.
    PropertyObject& Sel() { return objects[static_cast<size_t>(selected)]; }

    // The tests set these fields directly and read them back. The -1 in blend and stored lies
    // outside the values the rules pass, so it means that the setter wasn't called.
    bool view = true;
    bool previewing = false;
    int selected = 0;
    std::vector<PropertyObject> objects;
    std::vector<bool> visible;
    std::vector<std::string> calls;
    int repaints = 0;
    bool modified = false;
    double blend = -1;
    int stored = -1;
};

// Builds an object with a height of 10 and, unless told otherwise, a depth of 1. The field tests
// count their differences from these values.
PropertyObject Picture(double horz, double width, int renderType = 0, double depth = 1, int objectType = 0)
{
    PropertyObject o;
    o.number = 0;
    o.objectType = objectType;
    o.renderType = renderType;
    o.horz = horz;
    o.width = width;
    o.height = 10;
    o.depth = depth;
    return o;
}

// The one object is selected, since selected starts at 0, and it is visible. The vectors have to
// be filled together because the number 0 indexes both.
FakeScene SceneWith(const PropertyObject& o)
{
    FakeScene scene;
    scene.objects = {o};
    scene.visible = {true};
    return scene;
}

TEST(WorkspaceFieldNumber, ReadsWholeNumbersOnlyAndWithinTheFieldsRange)
{
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // The limits 10000 and -10000 are still read and 10001 is not. The text has to be a number
    // from its first character to its last, so a space at either end or letters after the digits
    // refuse it.
    const Case cases[] = {
        {"5", true, 5},         {"-5", true, -5},        {"1.5", true, 1.5},       {"-0.25", true, -0.25},
        {"12.5", true, 12.5},   {"0", true, 0},          {"10000", true, 10000},   {"-10000", true, -10000},
        {"1e3", true, 1000},    {".5", true, 0.5},       {"3.", true, 3},          {"", false, 0},
        {"-", false, 0},        {".", false, 0},         {"--5", false, 0},        {"1e400", false, 0},
        {"NaN", false, 0},      {"nan", false, 0},       {"inf", false, 0},        {"0x10", false, 0},
        {"12abc", false, 0},    {"10001", false, 0},     {"-10001", false, 0},     {" 5", false, 0},
        {"5 ", false, 0},       {"1,5", false, 0},       {"\xd9\xa1\xd9\xa2", false, 0}, {"1e", false, 0},
        {"+", false, 0},        {"-.", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = ParseFieldNumber(c.text);
        EXPECT_EQ(value.has_value(), c.read) << '"' << c.text << '"';
        // The value is compared when a number was both expected and read. Other combinations have
        // already been reported by the line above, and reading an empty optional is avoided.
        if (value && c.read) {
            EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
        }
    }
    // Long input has to be refused without trouble. A 1 followed by 400 zeros is beyond the range
    // of a double, which ends near 1.8e308.
    EXPECT_FALSE(ParseFieldNumber(std::string(10000, '9')).has_value());
    EXPECT_FALSE(ParseFieldNumber("1" + std::string(400, '0')).has_value());
}

TEST(WorkspaceFieldNumber, ReadsThePointWhateverTheLocale)
{
    // The string that setlocale returns may be overwritten by its next call, so the name is copied
    // before the locale is changed.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    // A locale whose decimal symbol is a comma, when the system has one.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const std::optional<double> value = ParseFieldNumber("2.5");
    // The locale belongs to the whole process, so it is put back before the checks, which can
    // leave the test. On the skip path both attempts to change it have failed and nothing needs
    // restoring.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, 2.5);
}

TEST(WorkspaceSides, AreWholeNumbersFrom0To16)
{
    EXPECT_EQ(ParseSidesText("0"), 0);
    EXPECT_EQ(ParseSidesText("16"), 16);
    EXPECT_EQ(ParseSidesText("8"), 8);
    // 17 and -1 lie one step outside the range; 2.5 lies inside it but isn't whole.
    for (const char* text : {"17", "-1", "2.5", "", "-", "x"})
        EXPECT_FALSE(ParseSidesText(text).has_value()) << text;
}

TEST(WorkspaceFields, ALoneMinusMovesNothingAndMinusFivePutsTheObjectAtMinusFive)
{
    FakeScene scene = SceneWith(Picture(7, 10));
    EXPECT_FALSE(ApplyFieldText(scene, kIdFieldHorz, "-"));
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_FALSE(scene.modified);
    // From 7 to -5 the rule has to ask for a move of -12, because the scene adds what it is given.
    EXPECT_TRUE(ApplyFieldText(scene, kIdFieldHorz, "-5"));
    EXPECT_DOUBLE_EQ(scene.objects[0].horz, -5);
    EXPECT_TRUE(scene.modified);
    // One repaint in total: the accepted edit caused it, and the lone minus before it caused none.
    EXPECT_EQ(scene.repaints, 1);
}

TEST(WorkspaceFields, TheTypedSizeIsTheResultEvenThroughTheMinimum)
{
    // Typing 0.5 passes through "0": the object is held at 0.1 and then
    // takes 0.5, not 0.6.
    FakeScene scene = SceneWith(Picture(0, 3));
    // Traced from a width of 3: "0" asks for -3 and is held at 0.1, "0." asks for -0.1 and stays
    // at 0.1, and "0.5" asks for 0.4 and gives 0.5. A difference taken from the last typed text,
    // 0, would have ended at 0.6.
    for (const char* text : {"0", "0.", "0.5"})
        ApplyFieldText(scene, kIdFieldWidth, text);
    EXPECT_DOUBLE_EQ(scene.objects[0].width, 0.5);
    EXPECT_TRUE(ApplyFieldText(scene, kIdFieldHeight, "4"));
    EXPECT_DOUBLE_EQ(scene.objects[0].height, 4);
    EXPECT_TRUE(ApplyFieldText(scene, kIdFieldDepth, "2.5"));
    EXPECT_DOUBLE_EQ(scene.objects[0].depth, 2.5);
    EXPECT_TRUE(ApplyFieldText(scene, kIdFieldUpDown, "3"));
    EXPECT_DOUBLE_EQ(scene.objects[0].upDown, 3);
    EXPECT_TRUE(ApplyFieldText(scene, kIdFieldVert, "-2"));
    EXPECT_DOUBLE_EQ(scene.objects[0].vert, -2);
}

TEST(WorkspaceFields, EachFieldUsesItsHandle)
{
    FakeScene scene = SceneWith(Picture(0, 10));
    ApplyFieldText(scene, kIdFieldWidth, "12");
    ApplyFieldText(scene, kIdFieldHeight, "11");
    ApplyFieldText(scene, kIdFieldDepth, "3");
    // The deltas are the typed values less the present ones: 12 - 10 = 2 for the width, 11 - 10 =
    // 1 for the height and 3 - 1 = 2 for the depth.
    const std::vector<std::string> want = {"Resize 0 2", "Resize 3 1", "Resize 6 2"};
    EXPECT_EQ(scene.calls, want);
}

TEST(WorkspaceFields, NothingChangesWithoutAViewASelectionOrANumber)
{
    FakeScene none = SceneWith(Picture(0, 10));
    none.selected = -1;
    EXPECT_FALSE(ApplyFieldText(none, kIdFieldWidth, "5"));
    FakeScene noView = SceneWith(Picture(0, 10));
    noView.view = false;
    EXPECT_FALSE(ApplyFieldText(noView, kIdFieldWidth, "5"));
    FakeScene preview = SceneWith(Picture(0, 10));
    preview.previewing = true;
    EXPECT_FALSE(ApplyFieldText(preview, kIdFieldWidth, "5"));
    FakeScene scene = SceneWith(Picture(0, 10));
    for (const char* text : {"", "-", ".", "abc", "10001", "1e400", "NaN"})
        EXPECT_FALSE(ApplyFieldText(scene, kIdFieldWidth, text)) << text;
    // Besides the false answers, no scene may have received a call or been marked as modified. The
    // first three get a valid number, so what stops them is their state and not the text.
    for (const FakeScene* s : {&none, &noView, &preview, &scene}) {
        EXPECT_TRUE(s->calls.empty());
        EXPECT_FALSE(s->modified);
    }
    EXPECT_DOUBLE_EQ(scene.objects[0].width, 10);
}

TEST(WorkspaceFields, CurvedShapesKeepTheirWidthAndTakeHeightAndDepthWhole)
{
    // Render type 3 with a depth of 60. The refused width leaves no record, and the other two
    // arrive as the typed values 30 and 70, not as differences from 10 and 60.
    FakeScene wall = SceneWith(Picture(0, 10, 3, 60));
    EXPECT_FALSE(ApplyFieldText(wall, kIdFieldWidth, "20"));
    EXPECT_TRUE(ApplyFieldText(wall, kIdFieldHeight, "30"));
    EXPECT_TRUE(ApplyFieldText(wall, kIdFieldDepth, "70"));
    EXPECT_EQ(wall.calls, (std::vector<std::string>{"SetCurveHeight 30", "SetCurveDepth 70"}));
    FakeScene plane = SceneWith(Picture(0, 10, 5, 1));
    EXPECT_FALSE(ApplyFieldText(plane, kIdFieldDepth, "7")) << "an editable plane's depth field is off";
    EXPECT_TRUE(ApplyFieldText(plane, kIdFieldHeight, "45"));
    EXPECT_EQ(plane.calls, (std::vector<std::string>{"SetCurveHeight 45"}));
}

TEST(WorkspaceFields, ModelsAndHouseShellsTakeNoSizesFromTheFields)
{
    for (int kind : {2, 3, 4}) {
        FakeScene scene = SceneWith(Picture(0, 10, 0, 1, kind));
        EXPECT_FALSE(ApplyFieldText(scene, kIdFieldWidth, "20")) << kind;
        EXPECT_FALSE(ApplyFieldText(scene, kIdFieldHeight, "20")) << kind;
        EXPECT_FALSE(ApplyFieldText(scene, kIdFieldDepth, "20")) << kind;
        EXPECT_FALSE(ApplySidesText(scene, "4")) << kind;
        // The position is still taken for these object types; it is just the sizes and the sides
        // that they refuse.
        EXPECT_TRUE(ApplyFieldText(scene, kIdFieldHorz, "20")) << kind;
    }
}

TEST(WorkspaceRenderType, CurvedWallDepthAbove100OrOneBecomes50AndOthersAreKept)
{
    struct Case {
        double depth;
        double want;
    };
    // The edges of the kept range: 100 stays, 100.5 is already too deep, and a depth of 1 also
    // gives way to 50.
    for (const Case c : {Case{120, 50}, Case{60, 60}, Case{1, 50}, Case{100, 100}, Case{100.5, 50}}) {
        FakeScene scene = SceneWith(Picture(0, 10, 0, c.depth));
        EXPECT_TRUE(ApplyRenderTypeIndex(scene, 3));
        EXPECT_EQ(scene.objects[0].renderType, 3);
        EXPECT_DOUBLE_EQ(scene.objects[0].depth, c.want) << c.depth;
        EXPECT_TRUE(scene.modified);
    }
    // Index 4 is render type 5, and choosing it sets the depth to 1 whatever it was, here 30.
    FakeScene plane = SceneWith(Picture(0, 10, 0, 30));
    EXPECT_TRUE(ApplyRenderTypeIndex(plane, 4));
    EXPECT_EQ(plane.objects[0].renderType, 5);
    EXPECT_DOUBLE_EQ(plane.objects[0].depth, 1);
    FakeScene none = SceneWith(Picture(0, 10, 2, 30));
    // An index of -1, no entry chosen, changes nothing. An index past the list is accepted and
    // gives render type 0.
    EXPECT_FALSE(ApplyRenderTypeIndex(none, -1));
    EXPECT_TRUE(ApplyRenderTypeIndex(none, 7));
    EXPECT_EQ(none.objects[0].renderType, 0);
}

TEST(WorkspaceRenderType, IndexesAndTypesMapBothWays)
{
    // The types have a gap: index 4 stands for type 5, so an index can't be used as a type. Type 4
    // has no entry and falls back to index 0.
    const int types[] = {0, 1, 2, 3, 5};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(RenderTypeOfIndex(index), types[index]);
        EXPECT_EQ(IndexOfRenderType(types[index]), index);
    }
    EXPECT_EQ(RenderTypeOfIndex(5), 0);
    EXPECT_EQ(IndexOfRenderType(4), 0);
    EXPECT_EQ(IndexOfRenderType(-1), 0);
}

TEST(WorkspacePage, ShowsTheSelectionAndEnablesByKindAndRenderType)
{
    PropertyObject picture = Picture(3, 10, 0, 2);
    picture.sides = 8;
    picture.rotation = 45;
    const PropertyPage page = FillFromSelection(PropertyPage(), &picture, false, 4);
    EXPECT_EQ(page.sides, 8);
    EXPECT_DOUBLE_EQ(page.horz, 3);
    EXPECT_DOUBLE_EQ(page.width, 10);
    EXPECT_EQ(page.rotation, 45);
    EXPECT_EQ(page.brightness, 4);
    EXPECT_TRUE(page.widthOn && page.sidesOn && page.depthOn && page.renderTypeOn && page.rotationOn);
    EXPECT_FALSE(page.modelScaleOn);

    PropertyObject plane = Picture(0, 10, 5, 7);
    const PropertyPage planePage = FillFromSelection(PropertyPage(), &plane, false, 5);
    EXPECT_DOUBLE_EQ(planePage.depth, 1.0);
    // The object's own depth is 7 while the page shows 1. This flag tells the caller that the
    // object has to be brought to 1 as well.
    EXPECT_TRUE(planePage.objectDepthToOne);
    EXPECT_EQ(planePage.renderTypeIndex, 4);
    EXPECT_FALSE(planePage.widthOn || planePage.sidesOn || planePage.depthOn);
    EXPECT_TRUE(planePage.heightOn);

    PropertyObject house = Picture(0, 10, 0, 7, 3);
    house.modelScale = 100;
    const PropertyPage housePage = FillFromSelection(PropertyPage(), &house, false, 5);
    // The slider holds whole numbers, so the scale is converted by type: type 3 divides by 10,
    // giving 10 for 100, and type 2 multiplies by 10, giving 15 for 1.5.
    EXPECT_EQ(housePage.modelScale, 10);
    EXPECT_TRUE(housePage.modelScaleOn);
    EXPECT_FALSE(housePage.widthOn || housePage.heightOn || housePage.depthOn || housePage.renderTypeOn);
    PropertyObject model = Picture(0, 10, 0, 7, 2);
    model.modelScale = 1.5;
    EXPECT_EQ(FillFromSelection(PropertyPage(), &model, false, 5).modelScale, 15);
    PropertyObject ground = Picture(0, 10, 0, 7, 4);
    EXPECT_FALSE(FillFromSelection(PropertyPage(), &ground, false, 5).modelScaleOn);
}

TEST(WorkspacePage, WithoutASelectionOrInPreviewTheFieldsAreOff)
{
    PropertyPage before;
    before.lightAngle = 90;
    // A null object clears the sizes, but the light angle comes over from the page passed in,
    // since it belongs to the scene and not to a selection.
    const PropertyPage empty = FillFromSelection(before, nullptr, false, 5);
    EXPECT_DOUBLE_EQ(empty.width, 0);
    EXPECT_DOUBLE_EQ(empty.height, 0);
    EXPECT_FALSE(empty.widthOn || empty.sidesOn || empty.rotationOn || empty.renderTypeOn);
    EXPECT_TRUE(empty.sceneOn);
    EXPECT_EQ(empty.lightAngle, 90);
    PropertyObject picture = Picture(3, 10);
    const PropertyPage preview = FillFromSelection(PropertyPage(), &picture, true, 5);
    // In the preview the values are still shown; it is the enabling that goes, including that of
    // the scene's own controls.
    EXPECT_DOUBLE_EQ(preview.width, 10);
    EXPECT_FALSE(preview.widthOn || preview.horzOn || preview.rotationOn || preview.sceneOn);
}

TEST(WorkspaceBar, PreviewAndTheLockDisableTheListAndPages)
{
    const PanelState preview = RefreshDecision(true, 0, true);
    EXPECT_FALSE(preview.enabled);
    EXPECT_FALSE(preview.refill);
    // A preview or a lock leaves the list's content as it was. The list is emptied when there is
    // no document, as the last case below shows.
    EXPECT_FALSE(preview.clearList);
    EXPECT_FALSE(RefreshDecision(true, 1, false).enabled);
    const PanelState open = RefreshDecision(true, 0, false);
    EXPECT_TRUE(open.enabled && open.refill && !open.clearList);
    const PanelState none = RefreshDecision(false, 0, false);
    EXPECT_TRUE(none.clearList);
    EXPECT_FALSE(none.enabled || none.refill);
}

TEST(WorkspaceSliders, BrightnessTenBlendsNothingAndZeroBlendsAll)
{
    EXPECT_DOUBLE_EQ(BrightnessBlend(10), 0.0);
    EXPECT_DOUBLE_EQ(BrightnessBlend(0), 1.0);
    // The blend is (10 - brightness) / 10, so 5 gives 0.5 and 1 gives 0.9. The inner values are
    // compared with a small tolerance because they need not be exact in binary.
    EXPECT_NEAR(BrightnessBlend(5), 0.5, 1e-12);
    EXPECT_NEAR(BrightnessBlend(1), 0.9, 1e-12);
    FakeScene scene = SceneWith(Picture(0, 10));
    ApplyBrightness(scene, 10);
    EXPECT_DOUBLE_EQ(scene.blend, 0.0);
    EXPECT_EQ(scene.stored, 10);
    EXPECT_FALSE(scene.modified) << "the brightness is no part of the project";
    FakeScene noView = SceneWith(Picture(0, 10));
    noView.view = false;
    ApplyBrightness(noView, 3);
    EXPECT_EQ(noView.stored, 3) << "the preference is stored without a view";
    // Still the start value of -1, so without a view the scene wasn't asked to blend anything.
    EXPECT_DOUBLE_EQ(noView.blend, -1);
}

TEST(WorkspaceSliders, RotationAndModelScaleMarkTheProjectModifiedAndTheLightDoesNot)
{
    FakeScene scene = SceneWith(Picture(0, 10));
    ApplyLight(scene, 120, -30);
    ApplyShadowIntensity(scene, 30);
    // The shadow slider runs the other way round from the scene's value: an intensity of 30
    // becomes a brightness of 100 - 30 = 70.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"SetSunAngles 120 -30", "SetShadowBrightness 70"}));
    EXPECT_FALSE(scene.modified);
    EXPECT_TRUE(ApplyRotation(scene, 90));
    EXPECT_EQ(scene.objects[0].rotation, 90);
    EXPECT_TRUE(scene.modified);

    FakeScene house = SceneWith(Picture(0, 10, 0, 1, 3));
    EXPECT_TRUE(ApplyModelScale(house, 12, 10));
    EXPECT_TRUE(house.modified);
    FakeScene model = SceneWith(Picture(0, 10, 0, 1, 2));
    ApplyModelScale(model, 15, 10);
    // The slider's value goes back to a scale by type, the reverse of what FillFromSelection does:
    // 12 becomes 120 for type 3, and 15 becomes 1.5 for type 2.
    EXPECT_EQ(house.calls.back(), "Resize 10 120");
    EXPECT_EQ(model.calls.back(), "Resize 10 1.5");
    FakeScene picture = SceneWith(Picture(0, 10));
    EXPECT_FALSE(ApplyModelScale(picture, 15, 10)) << "a picture has no model scale";
}

TEST(WorkspaceButtons, ChangeAllAndAxisStereoCallTheSceneAndMarkModified)
{
    FakeScene scene = SceneWith(Picture(0, 10));
    EXPECT_TRUE(ApplyChangeAll(scene, kIdSpinAllWidth, 12));
    EXPECT_TRUE(ApplyChangeAll(scene, kIdSpinAllHeight, -1));
    EXPECT_TRUE(ApplyChangeAll(scene, kIdSpinAllSize, 5));
    // The id of the single object's width spin isn't one of the change-all ids, so it is refused
    // and leaves no entry in the list below.
    EXPECT_FALSE(ApplyChangeAll(scene, kIdSpinWidth, 5));
    EXPECT_TRUE(ApplyAllToAxis(scene));
    EXPECT_TRUE(ApplyAllToStereo(scene));
    const std::vector<std::string> want = {"ChangeAllWidths 12", "ChangeAllHeights -1", "ChangeAllSizes 5",
        "SetAllToAxis", "SetAllToStereo"};
    EXPECT_EQ(scene.calls, want);
    EXPECT_TRUE(scene.modified);
    FakeScene preview = SceneWith(Picture(0, 10));
    preview.previewing = true;
    EXPECT_FALSE(ApplyAllToStereo(preview));
    EXPECT_TRUE(preview.calls.empty());
}

TEST(WorkspaceObjects, TheCheckBoxOfARowSetsThatSceneObjectsVisibility)
{
    FakeScene scene;
    scene.objects = {Picture(0, 10), Picture(5, 10)};
    // Picture gives the number 0 to both objects, so the second gets its own. Without it both
    // would share the visibility at index 0.
    scene.objects[1].number = 1;
    scene.visible = {true, true};
    EXPECT_TRUE(ApplyItemCheck(scene, 1, false));
    EXPECT_FALSE(scene.visible[1]);
    EXPECT_TRUE(scene.visible[0]);
    EXPECT_TRUE(scene.modified);
    // Setting the state that is already there returns false, so a repeated event from the list
    // doesn't count as an edit.
    EXPECT_FALSE(ApplyItemCheck(scene, 1, false)) << "already hidden";
    // There are two objects, so 2 is one past the end and -1 is before the start. Both have to be
    // refused before SetVisibleAt would use them as an index.
    EXPECT_FALSE(ApplyItemCheck(scene, 2, true));
    EXPECT_FALSE(ApplyItemCheck(scene, -1, true));
    EXPECT_TRUE(ApplyItemCheck(scene, 1, true));
    EXPECT_TRUE(scene.visible[1]);
}

TEST(ThumbnailDialog, ShowsTheStoredSizeAndStoresTheChoiceOrTheStartSize)
{
    EXPECT_EQ(ThumbnailSizes().size(), 12u);
    EXPECT_EQ(ThumbnailSizes()[static_cast<size_t>(ThumbnailIndexOf(50))], 50);
    EXPECT_EQ(ThumbnailSizes()[static_cast<size_t>(ThumbnailIndexOf(80))], 80);
    EXPECT_EQ(ThumbnailIndexOf(100), -1);
    const int index80 = ThumbnailIndexOf(80);
    // OK after choosing 80 stores 80; Cancel stores the start size again.
    EXPECT_EQ(ThumbnailOkSize(index80, 50), 80);
    EXPECT_EQ(ThumbnailSizeToStore(50), 50);
    // With no entry chosen the start size is kept. It still has to pass the check on storing, so a
    // start size of 200 further down ends as 50.
    EXPECT_EQ(ThumbnailOkSize(-1, 60), 60);
    // Sizes below 25 or above 80 are replaced by 50; 25 itself is kept.
    EXPECT_EQ(ThumbnailSizeToStore(24), 50);
    EXPECT_EQ(ThumbnailSizeToStore(81), 50);
    EXPECT_EQ(ThumbnailSizeToStore(25), 25);
    EXPECT_EQ(ThumbnailOkSize(-1, 200), 50);
    // The preview is centred: (200 - 80) / 2 = 60 pixels are left at its left side.
    EXPECT_EQ(ThumbnailPreviewLeft(200, 80), 60);
}

} // namespace

namespace {

TEST(WorkspaceFieldNumber, ShownValuesReadBackAsThemselves)
{
    // A value shown in a field may be read again as if it had been typed, so formatting must not
    // change it. The list takes in both ends of the range and 0.1, which has no exact binary form.
    for (double v : {0.0, -5.0, 10.0, 12.5, -0.25, 10000.0, -10000.0, 0.1})
        EXPECT_DOUBLE_EQ(*ParseFieldNumber(FormatFieldNumber(v)), v) << FormatFieldNumber(v);
    EXPECT_EQ(FormatFieldNumber(12.5), "12.5");
    EXPECT_EQ(FormatFieldNumber(120), "120");
}

} // namespace
