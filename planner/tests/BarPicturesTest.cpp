// The planner's bars on a first start, as a person meets them: every button
// the Standard, Plotwise, Paper Scale and View Render bars show is the drawn
// picture of its command (the desktop theme's where it has the standard
// commands at the bars' size): none shows its id in a frame or a stand-in.
// The bars' buttons are read from resources/vozuruz/toolbars.txt here, apart
// from the bar loader: each set shows the tool its flags mark, else its
// first.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/vozuruz/VozuruzBarPictures.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"

namespace {

using namespace vozuruz_tests;

class VozuruzBarPictures : public VozuruzPlanner {
protected:
    VozuruzBarPictures() : VozuruzPlanner("vozuruz-bar-pictures") {}
};

TEST_F(VozuruzBarPictures, EveryButtonOfTheFirstStartsBarsShowsItsCommandsPicture)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    const std::map<int, std::string> wanted = FirstStartBarButtons();
    ASSERT_GT(wanted.size(), 20u);
    ExpectBarPictures(input, main, wanted, "vozuruz-bar-pictures.png");
}

} // namespace
