// The image editor's tool bars, though not built yet, have a drawn picture
// for every button: the bars' buttons are read from
// resources/pictavo/toolbars.txt, written from the bars' resources, and
// each finds a picture of its own in the sheet the button script draws.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/platform/PfTestSectionLines.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PictavoToolPictures, EveryButtonOfTheEightBarsHasADrawnPictureOfItsOwn)
{
    const std::string root = std::string(VERDIGO_SOURCE_ROOT) + "/resources/pictavo/";
    const std::string png = ReadAll(root + "buttons-16.png"), list = ReadAll(root + "buttons.txt");
    const PfButtonSheet sheet{ reinterpret_cast<const unsigned char*>(png.data()), png.size(),
                               reinterpret_cast<const unsigned char*>(list.data()), list.size() };
    int count = 0;
    std::vector<int> all;
    for (const PfTestSectionLine& l : PfTestReadSectionLines(root + "toolbars.txt")) {
        std::istringstream ids(l.line);
        std::vector<int> buttons;
        for (int id; ids >> id;)
            buttons.push_back(id);
        SCOPED_TRACE(l.section);
        PfExpectDrawnBarPictures(sheet, buttons);
        all.insert(all.end(), buttons.begin(), buttons.end());
        ++count;
    }
    EXPECT_EQ(count, 8) << "the eight bars";
    // The standard commands take the theme's pictures where the desktop has
    // them; the others have none there.
    EXPECT_EQ(PfButtonThemeName("pictavo", 57600), "document-new");
    EXPECT_EQ(PfButtonThemeName("pictavo", 33059), "");
}

} // namespace
