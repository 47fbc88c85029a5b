// The owner-drawn menu items without a display: measures, displayed texts,
// image ids and the choice of picture, the painting modes of a picture's
// looks, the mnemonic keys, the system items' shifted ids, and the records
// going with the menu they describe.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "base/hv/HvFile.h"
#include "core/render/KtBitmap.h"
#include "core/tables/KtColor.h"
#include "core/views/KtMenu.h"
#include "core/views/KtODMenuItemArray.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr PfColorRef Ref(int r, int g, int b) { return PfColorRef(r) | PfColorRef(g) << 8 | PfColorRef(b) << 16; }

// A 16 × 16 picture of one opaque colour, 32 bits a pixel.
std::unique_ptr<std::vector<uint8_t>> Solid(PfColorRef c)
{
    PfDibInfoHeader header;
    header.biSize = kPfDibInfoHeaderSize;
    header.biWidth = 16;
    header.biHeight = 16;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biSizeImage = 16 * 16 * 4;
    auto block = std::make_unique<std::vector<uint8_t>>(kPfDibInfoHeaderSize + header.biSizeImage, 0);
    PfWriteDibInfoHeader(header, block->data());
    for (int i = 0; i < 16 * 16; ++i) {
        uint8_t* p = block->data() + kPfDibInfoHeaderSize + 4 * i;
        p[0] = uint8_t(c >> 16);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c);
        p[3] = 0xFF;
    }
    return block;
}

// Pictures of their own for the ids given, each in its colour.
class Pictures {
public:
    explicit Pictures(std::map<int, PfColorRef> own)
    {
        KtODSetPictureSource({[own](int id) { return own.count(id) != 0; },
            [own](int id) {
                KtODPicture picture;
                if (auto it = own.find(id); it != own.end())
                    picture.dib = Solid(it->second);
                return picture;
            }});
    }
    ~Pictures() { KtODSetPictureSource({}); }
};

class KtODMenuItemArrayTest : public testing::Test {
protected:
    KtODMenuItemArray items;
};

// ---- Measures ----------------------------------------------------------------

TEST_F(KtODMenuItemArrayTest, MeasuresFollowTheLookAndTheMenuHeight)
{
    struct Case {
        const char* what;
        std::string text;
        uint32_t flags;
        bool flat;
        int menuHeight;
        KtODSize size;
    };
    // The extent: 60 pixels for any text, 70 in bold, 80 × 15 for a text
    // with a tab, 5 for the tab alone.
    const Case cases[] = {
        {"classic look, 19-pixel menu height", "&Open", 0, false, 19, {19 + 60 + 22 - 16, 19}},
        {"flat look", "&Open", 0, true, 19, {22 + 60 + 22, 22}},
        {"classic look below 19", "&Open", 0, false, 12, {85, 19}},
        {"a taller system menu height", "&Open", 0, true, 25, {25 + 60 + 22, 25}},
        {"the default item in bold", "&Open", MF_DEFAULT, true, 19, {22 + 70 + 22, 22}},
        {"a shortcut after a tab", "&Undo\tCtrl+Z", 0, true, 19, {22 + 80 + 15 - 5 + 22, 22}},
        {"an empty text", "", 0, false, 19, {19 + 60 + 22 - 16, 19}},
    };
    KtODMeasureContext context;
    context.extent = [](std::string_view text, bool bold, int& width, int& height) {
        height = 15;
        width = text == "\t" ? 5 : text.find('\t') != std::string_view::npos ? 80 : bold ? 70 : 60;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PfMenu menu;
        menu.Append(c.flags, 111, c.text);
        items.SetMenuOwnerDraw(&menu, 0);
        context.flat = c.flat;
        context.menuHeight = c.menuHeight;
        KtODSize size;
        ASSERT_TRUE(items.OnMeasureItem(context, items.Find(&menu, 0), size));
        EXPECT_EQ(size, c.size);
        items.ForgetMenu(&menu);
    }
    // The item height field keeps the greatest height measured.
    EXPECT_EQ(items.ItemHeight(), 25);
}

TEST_F(KtODMenuItemArrayTest, SeparatorsAndForeignItems)
{
    PfMenu menu;
    menu.Append(0, 111, "&Open");
    menu.Append(MF_SEPARATOR, 0, "");
    menu.Append(0, 112, "&Close");
    items.SetMenuOwnerDraw(&menu, 0);
    KtODMeasureContext context;
    context.extent = [](std::string_view, bool, int& width, int& height) { width = 60, height = 15; };
    KtODSize size;
    ASSERT_TRUE(items.OnMeasureItem(context, items.Find(&menu, 1), size));
    EXPECT_EQ(size, (KtODSize{3, 7}));
    // An item of no array of ours is not measured.
    KtODMenuItem stranger("&Open", &menu, 111);
    size = {};
    EXPECT_FALSE(items.OnMeasureItem(context, &stranger, size));
    EXPECT_FALSE(items.OnMeasureItem(context, nullptr, size));
    EXPECT_EQ(size, (KtODSize{}));
}

// ---- Texts -------------------------------------------------------------------

TEST_F(KtODMenuItemArrayTest, RecentFilesShowTheirNumberAndAShortPath)
{
    const std::string deep = "/" + std::string(60, 'd') + "/garden/plan.vzd";
    const std::string huge = "/" + std::string(10000, 'h') + "/plan.vzd";
    struct Case {
        int id;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        // The folders give way to the marker; the name stays.
        {123, "&1 " + deep, "&1 /../garden/plan.vzd"},
        {130, "&8 " + deep, "&8 /../garden/plan.vzd"},
        // Other items keep their texts.
        {122, "&1 " + deep, "&1 " + deep},
        {131, "&1 " + deep, "&1 " + deep},
        // A short path is shown whole, a text shorter than its prefix too.
        {124, "&2 /a/b.vzd", "&2 /a/b.vzd"},
        {125, "&3", "&3"},
        {126, "", ""},
        // A path too long to take apart: its last 37 characters.
        {127, "&5 " + huge, "&5 ..." + std::string(28, 'h') + "/plan.vzd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const KtODMenuItem item(c.text, nullptr, c.id);
        EXPECT_EQ(item.GetText(), c.shown);
        EXPECT_EQ(item.IsRecentFile(), c.id >= 123 && c.id <= 130);
    }
    // The prefix is three characters, not bytes; bytes of no character pass.
    EXPECT_EQ(KtODMenuItem("&É /a.vzd", nullptr, 123).GetText(), "&É /a.vzd");
    const std::string invalid = "&1 /\xff\xfe/" + std::string(60, 'x') + "/plan.vzd";
    const std::string shown = KtODMenuItem(invalid, nullptr, 123).GetText();
    EXPECT_EQ(shown.substr(0, 3), "&1 ");
    EXPECT_LE(shown.size(), 43u);
}

// ---- Image ids and pictures --------------------------------------------------

TEST_F(KtODMenuItemArrayTest, SystemCommandsHaveImageIdsOfTheirOwn)
{
    const std::pair<int, int> cases[] = {
        {kScSize, 500}, {kScMove, 501}, {kScMinimize, 502}, {kScMaximize, 503}, {kScNextWindow, 504},
        {kScRestore, 505}, {kScClose, 506}, {kScVScroll, 507}, {kScHScroll, 508}, {kScTaskList, 509},
        // Given with their shifted ids.
        {kScSize - 10000, 500}, {kScClose - 10000, 506}, {kScTaskList - 10000, 509},
        // Without a picture id of its own, and any other command.
        {kScPrevWindow, kScPrevWindow}, {111, 111}, {0, 0}, {-2, -2},
    };
    for (auto [id, image] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(KtODImageId(id), image);
        EXPECT_EQ(KtODMenuItem("x", nullptr, id).GetImageId(), image);
    }
}

TEST_F(KtODMenuItemArrayTest, ACheckedItemWithoutAPictureTakesTheCheckMark)
{
    constexpr PfColorRef open = Ref(10, 20, 30), mark = Ref(200, 0, 0), move = Ref(0, 90, 0);
    const Pictures pictures({{111, open}, {kODCheckMarkCommand, mark}, {501, move}});
    struct Case {
        int id;
        bool checked;
        bool hasImage;
        PfColorRef shown; // 0: none
    };
    const Case cases[] = {
        {111, false, true, open},
        {111, true, true, open},
        {112, false, false, 0},
        {112, true, false, mark},
        {kScMove - 10000, false, true, move},
        {0, true, false, 0},
        {-2, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const KtODMenuItem item("x", nullptr, c.id);
        EXPECT_EQ(item.HasImage(), c.hasImage);
        const KtODPicture picture = item.GetImage(c.checked);
        ASSERT_EQ(picture.dib != nullptr, c.shown != 0);
        if (picture.dib) {
            const uint8_t* p = picture.dib->data() + kPfDibInfoHeaderSize;
            EXPECT_EQ(Ref(p[2], p[1], p[0]), c.shown);
        }
    }
    // Without a check mark picture a checked item shows none.
    const Pictures none({{111, open}});
    EXPECT_EQ(KtODMenuItem("x", nullptr, 112).GetImage(true).dib, nullptr);
}

TEST_F(KtODMenuItemArrayTest, PaintModesOfEachLook)
{
    KtODColours colours{Ref(192, 192, 192), Ref(255, 255, 255), Ref(0, 0, 128)};
    const uint32_t selectedBack = KtColor::Average(colours.back, colours.highlight, 0.75);
    const uint32_t middle = KtColor::Average(colours.back, colours.highlight, 0.5);
    constexpr uint32_t kNone = 0x1000000;
    struct Case {
        KtODLook look;
        std::vector<KtODPaintStep> steps;
    };
    const Case cases[] = {
        {{true, true, false, true}, {{0, 0, 1360, selectedBack}}},
        {{true, true, true, true}, {{0, 0, 1360, middle}}},
        {{true, false, true, true}, {{0, 0, 1360, middle}}},
        {{true, true, true, false}, {{1, 1, 1424, selectedBack}, {-2 + 1, -2 + 1, 1408, kNone}}},
        {{true, true, false, false}, {{1, 1, 1440, colours.face}}},
        {{true, false, true, false}, {{1, 1, 1424, colours.back}}},
        {{true, false, false, false}, {{1, 1, 1424, colours.face}}},
        {{false, true, true, true}, {{0, 0, 1360, kNone}}},
        {{false, false, true, true}, {{0, 0, 132432, kNone}}},
        {{false, true, false, true}, {{0, 0, 132432, kNone}}},
        {{false, true, false, false}, {{0, 0, 1360, kNone}}},
        {{false, false, false, false}, {{0, 0, 525648, kNone}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.look.flat << c.look.enabled << c.look.selected << c.look.checked);
        EXPECT_EQ(KtODPaintSteps(c.look, colours), c.steps);
    }
    // The averages, worked out per channel: 0.75 × 255 + 0.25 × 0, and so on.
    EXPECT_EQ(selectedBack, Ref(191, 191, 223));
    EXPECT_EQ(middle, Ref(127, 127, 191));
}

TEST_F(KtODMenuItemArrayTest, ThePictureGoesIntoTheImageBoxShrunkByOnePixel)
{
    constexpr PfColorRef open = Ref(10, 20, 30), white = Ref(255, 255, 255);
    const Pictures pictures({{111, open}, {kODCheckMarkCommand, Ref(200, 0, 0)}});
    PfMenu menu;
    menu.Append(0, 111, "&Open");
    menu.Append(0, 112, "&Close");
    items.SetMenuOwnerDraw(&menu, 0);
    KtODMeasureContext context;
    context.extent = [](std::string_view, bool, int& width, int& height) { width = 60, height = 15; };
    KtODSize size;
    items.OnMeasureItem(context, items.Find(&menu, 0), size);
    ASSERT_EQ(items.ItemHeight(), 22);
    const KtODColours colours{Ref(192, 192, 192), white, Ref(0, 0, 128)};

    // Flat, enabled, not selected: the box (1, 1)–(21, 21) moved by (1, 1),
    // the 16 pixels centred in its 20: from (4, 4) to (19, 19).
    auto target = PfDrawTarget::Image(22, 22);
    ASSERT_TRUE(items.OnDrawItem(*target, 0, items.Find(&menu, 0), {true, true, false, false}, colours));
    EXPECT_EQ(target->GetPixel(4, 4), open);
    EXPECT_EQ(target->GetPixel(19, 19), open);
    EXPECT_EQ(target->GetPixel(3, 3), white);
    EXPECT_EQ(target->GetPixel(20, 20), white);

    // Checked: the box filled with the selected back and framed in the
    // highlight, the picture in place.
    target = PfDrawTarget::Image(22, 22);
    ASSERT_TRUE(items.OnDrawItem(*target, 0, items.Find(&menu, 0), {true, true, false, true}, colours));
    EXPECT_EQ(target->GetPixel(1, 1), colours.highlight);
    EXPECT_EQ(target->GetPixel(20, 20), colours.highlight);
    EXPECT_EQ(target->GetPixel(2, 2), colours.SelectedBack(true));
    EXPECT_EQ(target->GetPixel(3, 3), open);
    EXPECT_EQ(target->GetPixel(0, 0), white);

    // An unchecked item without a picture draws none; checked, the mark.
    target = PfDrawTarget::Image(22, 22);
    EXPECT_FALSE(items.OnDrawItem(*target, 0, items.Find(&menu, 1), {true, true, false, false}, colours));
    EXPECT_EQ(target->GetPixel(10, 10), white);
    EXPECT_TRUE(items.OnDrawItem(*target, 0, items.Find(&menu, 1), {true, true, false, true}, colours));
    EXPECT_EQ(target->GetPixel(10, 10), Ref(200, 0, 0));
}

// ---- Mnemonics -----------------------------------------------------------------

TEST_F(KtODMenuItemArrayTest, MnemonicsOfTexts)
{
    const std::pair<const char*, uint32_t> cases[] = {
        {"&Open", 'o'}, {"E&xit", 'x'}, {"&&Amp", 0}, {"Trail&", 0}, {"A& b", 0}, {"& ", 0}, {"&&", 0},
        {"&", 0}, {"", 0}, {"&& &Second", 's'}, {"Double &&a &Real", 'r'}, {"&Édition", 0xE9},
        {"&1 /plan.vzd", '1'}, {"Sh&ortcut\tCtrl+O", 'o'}, {"&\xff", 0xFF},
    };
    for (auto [text, mnemonic] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(KtODMnemonic(text), mnemonic);
    }
}

TEST_F(KtODMenuItemArrayTest, RepeatedMnemonicsStepThroughTheirItems)
{
    PfMenu menu;
    menu.Append(0, 111, "&Open");
    menu.Append(MF_SEPARATOR, 0, "");
    menu.Append(0, 112, "&Over");
    menu.Append(0, 113, "E&xit");
    menu.Append(0, 114, "&&Amp");
    menu.Append(0, 115, "&Édition");
    menu.Append(0, 116, "&other");
    items.SetMenuOwnerDraw(&menu, 0);
    struct Step {
        uint32_t key;
        bool found;
        long result;
    };
    // Positions: Open 0, the separator 1, Over 2, Exit 3, Amp 4, Édition 5, other 6.
    const Step steps[] = {
        {'o', true, 0x30000}, {'O', true, 0x30002}, {'o', true, 0x30006}, {'o', true, 0x30000},
        {'x', true, 0x20003}, {'X', true, 0x20003},
        // A single match runs; the cycle of 'o' goes on where it was.
        {'o', true, 0x30002},
        {'a', false, 0}, {'&', false, 0}, {'q', false, 0},
        {0xE9, true, 0x20005}, {0xC9, true, 0x20005},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        long result = 0;
        EXPECT_EQ(items.FindKeyboardShortcut(step.key, 0, &menu, result), step.found);
        if (step.found) {
            EXPECT_EQ(result, step.result);
        }
    }
    // Preparing a popup starts the cycle again.
    items.SetMenuOwnerDraw(&menu, 0);
    EXPECT_EQ(items.LastShortcutId(), 0);
    long result = 0;
    EXPECT_TRUE(items.FindKeyboardShortcut('o', 0, &menu, result));
    EXPECT_EQ(result, 0x30000);
    // Another menu's items are not looked at.
    PfMenu other;
    EXPECT_FALSE(items.FindKeyboardShortcut('o', 0, &other, result));
}

// ---- System items ----------------------------------------------------------------

TEST_F(KtODMenuItemArrayTest, SystemItemsAreShiftedWhileTheirPopupIsOpen)
{
    PfMenu menu;
    menu.Append(0, kScRestore, "&Restore");
    menu.Append(0, kScMove, "&Move");
    menu.Append(MF_SEPARATOR, 0, "");
    menu.Append(0, kScClose, "&Close\tCtrl+F4");
    menu.Append(0, kScNextWindow, "Nex&t");
    menu.Append(0, kScVScroll, "Scroll");
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        items.SetMenuOwnerDraw(&menu, 0);
        EXPECT_EQ(menu.ItemAt(0)->id, kScRestore - 10000);
        EXPECT_EQ(menu.ItemAt(1)->id, kScMove - 10000);
        EXPECT_EQ(menu.ItemAt(3)->id, kScClose - 10000);
        EXPECT_EQ(menu.ItemAt(4)->id, kScNextWindow - 10000);
        // Not one of the shifted commands.
        EXPECT_EQ(menu.ItemAt(5)->id, kScVScroll);
        EXPECT_EQ(items.Find(&menu, 3)->Id(), kScClose - 10000);
        EXPECT_EQ(items.Find(&menu, 3)->GetImageId(), 506);
        // The objects are made once and reused at every opening.
        EXPECT_EQ(items.ItemCount(), 6);
        items.UnInitSysMenuPopup(&menu);
        EXPECT_EQ(menu.ItemAt(0)->id, kScRestore);
        EXPECT_EQ(menu.ItemAt(3)->id, kScClose);
        EXPECT_EQ(menu.ItemAt(3)->text, "&Close\tCtrl+F4");
        EXPECT_EQ(menu.ItemAt(5)->id, kScVScroll);
        EXPECT_EQ(items.Find(&menu, 3), nullptr);
        EXPECT_NE(items.Find(&menu, 5), nullptr);
    }
}

// ---- Records and their menus -------------------------------------------------------

TEST_F(KtODMenuItemArrayTest, RecordsGoWithTheirMenu)
{
    PfMenu file;
    file.Append(0, 111, "&New");
    file.Append(0, 123, "&1 /a.vzd");
    file.Append(kMenuItemHidden, 124, "&2 ");
    file.Append(0, 112, "&Open");
    auto popup = std::make_unique<PfMenu>();
    popup->Append(0, 200, "&Inner");
    PfMenu* inner = popup.get();
    file.AppendPopup(std::move(popup), "&More");
    items.SetMenuOwnerDraw(&file, 0);
    // The popup's items first, then the menu's as shown (the hidden row not).
    EXPECT_EQ(items.ItemCount(), 1 + 4);
    EXPECT_EQ(items.Find(inner, 0)->Id(), 200);
    EXPECT_EQ(items.Find(&file, 2)->Id(), 112);
    EXPECT_TRUE(items.Find(&file, 3)->IsPopup());
    // Preparing again adds nothing; the skip flag only the popups.
    items.SetMenuOwnerDraw(&file, 0);
    EXPECT_EQ(items.ItemCount(), 5);

    // Context menus are made anew at each opening: their records go with them.
    int wxMenuStandIn = 0;
    for (int opening = 0; opening < 1000; ++opening) {
        items.PrepareMenu(file, &wxMenuStandIn, 0);
        items.ForgetMenu(&wxMenuStandIn);
    }
    EXPECT_EQ(items.ItemCount(), 5);
    items.ForgetMenu(&file);
    items.ForgetMenu(inner);
    EXPECT_EQ(items.ItemCount(), 0);

    PfMenu skipped;
    skipped.Append(0, 111, "&New");
    items.SetMenuOwnerDraw(&skipped, 1);
    EXPECT_EQ(items.Find(&skipped, 0), nullptr);
}

TEST_F(KtODMenuItemArrayTest, BadTextsGiveNoMnemonicAndNoCrash)
{
    PfMenu menu;
    for (const char* text : {"", "&", "&&", "& ", "a\xc3", "\xff\xfe&", "&\xe2\x82"})
        menu.Append(0, 111, text);
    menu.Append(0, 112, std::string(10000, '&'));
    items.SetMenuOwnerDraw(&menu, 0);
    long result = 0;
    for (uint32_t key : {uint32_t('a'), uint32_t(' '), uint32_t('&'), 0u, 0xFFFFFFFFu, 0xD800u})
        EXPECT_FALSE(items.FindKeyboardShortcut(key, 0, &menu, result)) << key;
    // Texts are kept to 256 characters.
    EXPECT_EQ(items.Find(&menu, 7)->Text().size(), 256u);
}

} // namespace
