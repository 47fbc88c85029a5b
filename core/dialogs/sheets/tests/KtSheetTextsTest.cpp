// The texts the sheets, the dropper and the grid dialogs show come from the
// tables as real words: no command of theirs reads "Command nnn", no page
// title or message is missing or a bare number.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtCommandTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"

namespace {

// A placeholder: empty, "Command <id>", "Command<id>" or only digits.
bool IsPlaceholder(const std::string& text, int id)
{
    if (text.empty())
        return true;
    const std::string number = std::to_string(id);
    if (text == "Command " + number || text == "Command" + number || text == number)
        return true;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ')
            return false;
    return true;
}

// The dropper's buttons, the layer page's commands.
const int kCommands[] = {312, 313, 314, 315, 614, 618, 619, 637, 638, 639};

TEST(SheetTexts, CommandsHaveNamesMenuTextsPromptsAndTips)
{
    for (int id : kCommands) {
        const KtCommandRow* row = KtCommandTableRow(id);
        ASSERT_NE(row, nullptr) << id;
        const char* kinds[] = {"name", "menu text", "prompt", "tip"};
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(IsPlaceholder(row->texts[k] ? row->texts[k] : "", id))
                << id << "'s " << kinds[k] << " reads \"" << (row->texts[k] ? row->texts[k] : "") << "\"";
    }
}

TEST(SheetTexts, TheSheetIsNamedAfterItsPagesAndThePagesOpenAsTheyAreCalled)
{
    const KtCommandRow* pens = KtCommandTableRow(353);
    const KtCommandRow* layers = KtCommandTableRow(355);
    ASSERT_NE(pens, nullptr);
    ASSERT_NE(layers, nullptr);
    // 353 opens Pen Settings, 355 the layers.
    EXPECT_STREQ(pens->texts[1], "&Pens and Colors...");
    EXPECT_STREQ(layers->texts[1], "&Layers...");
    EXPECT_STREQ(pens->texts[3], "Layers, Pens and Colors");
}

TEST(SheetTexts, DimensionPageTitlesAreWords)
{
    const struct {
        unsigned id;
        const char* text;
    } titles[] = {{2101, "Terminators"}, {2102, "Extension Lines"}, {2103, "Text"}, {2104, "Tolerance"}};
    for (const auto& title : titles)
        EXPECT_EQ(Kt_LoadString(Kt2_Module(), title.id), title.text) << title.id;
}

// The messages and captions of the grid, sort and print dialogs, the layer,
// pen and palette pages, the dimension format sheets and the painter, with
// the start of the text each gives.
const struct {
    unsigned id;
    const char* start;
} kMessages[] = {
    {8560, "The angle '%s' is invalid."},
    {8561, "The area '%s' is invalid."},
    {8562, "The length '%s' is invalid."},
    {8563, "Bad listbox"},
    {8564, "Invalid dialog box procedure return code."},
    {8565, "The numeric value '%s' is invalid"},
    {8566, "Can't get listbox items"},
    {8567, "Value '%d' must be between '%d' and '%d'"},
    {8568, "Value for '%s' of '%d' must be between"},
    {8569, "Value can't be less than zero"},
    {8570, "Value for '%s' can't be less than zero"},
    {8571, "Value can't be zero"},
    {8572, "Value for '%s' can't be zero"},
    {9093, "Undefined data class/type"},
    {9140, "RGB(%u,%u,%u)"},
    {9166, "Unable to create printer device context."},
    {9187, "Could not lock memory"},
    {9299, "Column Title"},
    {9300, "Print?"},
    {9301, "There is nothing to print"},
    {9302, "Page %d of %d"},
    {9309, "The secondary key can not be the same as the primary key"},
    {9328, "The layer '%s' contains entities, are you sure you want to delete it?"},
    {9330, "Layer %s already exists"},
    {9332, "No current layer"},
    {9431, "Linear Dimension Format"},
    {9432, "Angular Dimension Format"},
    {9433, "Radius Dimension Format"},
    {9434, "Diameter Dimension Format"},
    {9435, "Ordinate Dimension Format"},
    {9436, "Centerline Dimension Format"},
    {9437, "Leader Dimension Format"},
    {9461, "Printing: "},
    {9464, "Copying %s to Clipboard"},
    {9479, "CSV format"},
    {9480, "Text format"},
    {9495, "Custom Scale"},
    {9776, "Open Palette File"},
    {9819, "Save Palette File"},
    {9828, "Duplicate palette entry name found"},
    {9998, "Label text cannot be blank."},
    {10178, "On"},
    {10179, "Lock"},
    {10180, "Color"},
    {10181, "Print"},
    {10182, "Name"},
    {10183, "Layer%d"},
    {10586, " [Scale:%s, Rotation:%s]"},
    {10591, "Current: %s"},
    {50143, "Select source entity"},
    {50144, "Select target entity"},
};

TEST(SheetTexts, MessagesAreInTheStringTable)
{
    for (const auto& message : kMessages) {
        char text[512] = "";
        CAD_MsgLoadString(nullptr, message.id, text, sizeof text);
        EXPECT_FALSE(IsPlaceholder(text, int(message.id))) << message.id << " reads \"" << text << "\"";
        EXPECT_EQ(std::string(text).rfind(message.start, 0), 0u) << message.id << " reads \"" << text << "\"";
    }
}

} // namespace
