// Without a window bridge every request has today's quiet answer; one installed bridge answers them all.
#include "platform/PfUi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestUi.h"

TEST(PfUi, DefaultsAnswerWithoutAWindow)
{
    // Null takes out whatever bridge is installed and hands it back, so the checks run on the
    // defaults and the last line can restore it.
    PfUi* const before = PfSetUi(nullptr);
    PfUi& ui = PfGetUi();
    EXPECT_FALSE(ui.HasStatusPane());
    EXPECT_FALSE(ui.HasMacroOutput());
    EXPECT_FALSE(ui.DoNotShowAgain("Careful", "Verdigo")) << "nobody ticks the box";
    EXPECT_EQ(ui.ChooseFolder({nullptr, "Pick", "/tmp"}), "") << "a chooser without a window is cancelled";
    EXPECT_EQ(ui.ChooseFile({}), "");
    EXPECT_EQ(ui.ChooseRow({nullptr, "", {"one", "two"}, ""}), std::nullopt);
    ui.BeginProgress(nullptr, "Copying", 3);
    EXPECT_TRUE(ui.StepProgress(1)) << "nobody cancels";
    ui.EndProgress();
    PfSetUi(before);
}

TEST(PfUi, DefaultAnswersByButtons)
{
    // Each row pairs a button set with its quiet answer, checked twice: straight from
    // PfDefaultAnswer and through PfMessageBox with no bridge installed. The two sets with a No
    // answer No, so YesNoCancel gives No and not Cancel; the others answer Ok, even
    // AbortRetryIgnore and RetryCancel, whose names list no Ok.
    const struct {
        PfMessageButtons buttons;
        PfMessageAnswer answer;
    } cases[] = {
        {PfMessageButtons::Ok, PfMessageAnswer::Ok},
        {PfMessageButtons::OkCancel, PfMessageAnswer::Ok},
        {PfMessageButtons::AbortRetryIgnore, PfMessageAnswer::Ok},
        {PfMessageButtons::YesNoCancel, PfMessageAnswer::No},
        {PfMessageButtons::YesNo, PfMessageAnswer::No},
        {PfMessageButtons::RetryCancel, PfMessageAnswer::Ok},
    };
    PfUi* const before = PfSetUi(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.buttons));
        EXPECT_EQ(PfDefaultAnswer(c.buttons), c.answer);
        PfMessageRequest r;
        r.text = "Go on?";
        r.buttons = c.buttons;
        EXPECT_EQ(PfMessageBox(r), c.answer);
    }
    PfSetUi(before);
}

TEST(PfUi, InstallingReturnsThePreviousOne)
{
    PfUi* const before = PfSetUi(nullptr);
    {
        PfTestUi outer;
        EXPECT_EQ(&PfGetUi(), &outer);
        {
            PfTestUi inner;
            EXPECT_EQ(&PfGetUi(), &inner);
            PfMessageBox("inner", PfMessageKind::Error);
            // Stops the test on a wrong count, since the next line would read past the end of an
            // empty vector.
            ASSERT_EQ(inner.boxes.size(), 1u);
            EXPECT_EQ(inner.boxes[0].kind, PfMessageKind::Error);
        }
        EXPECT_EQ(&PfGetUi(), &outer);
        EXPECT_TRUE(outer.boxes.empty());
        EXPECT_EQ(PfSetUi(nullptr), &outer);
        // Outer is put back before its scope closes, so the null seen after the scope comes from
        // outer's own end and not from the call above.
        PfSetUi(&outer);
    }
    EXPECT_EQ(PfSetUi(before), nullptr) << "the defaults again";
}

TEST(PfUi, ProgressEndsWithItsScopeAndReportsTheCancel)
{
    PfTestUi ui;
    ui.cancelAtStep = 2;
    {
        PfProgress progress(PfTestWindow(), "Backing up", 3);
        EXPECT_TRUE(progress.Step(1));
        EXPECT_FALSE(progress.Step(2)) << "the user cancelled";
    }
    // The step that reports the cancel is still recorded, and "end" comes from progress leaving
    // its scope, as nothing here asks for it by name.
    EXPECT_EQ(ui.progress, (std::vector<std::string>{"begin Backing up of 3", "step 1", "step 2", "end"}));
}

// The wait cursor shows from the scope's start to its end, also when an
// exception leaves it, and goes from the bridge that showed it even when
// another is installed meanwhile.
TEST(PfUi, WaitCursorLastsItsScope)
{
    PfTestUi ui;
    {
        PfWaitCursor wait;
        EXPECT_EQ(ui.waitCursor, (std::vector<bool>{true}));
    }
    EXPECT_EQ(ui.waitCursor, (std::vector<bool>{true, false}));
    ui.waitCursor.clear();
    try {
        PfWaitCursor wait;
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(ui.waitCursor, (std::vector<bool>{true, false})) << "an exception takes it away too";
    ui.waitCursor.clear();
    {
        // Plain nested scopes would end in reverse order, other before wait. The optional lets
        // reset end the wait while other is still the installed bridge, so the closing false has
        // to reach ui.
        std::optional<PfWaitCursor> wait;
        wait.emplace();
        PfTestUi other;
        wait.reset();
        EXPECT_TRUE(other.waitCursor.empty()) << "the bridge installed meanwhile showed none";
    }
    EXPECT_EQ(ui.waitCursor, (std::vector<bool>{true, false}));
}

TEST(PfUi, RecordingBridgeChoosesTheRowItIsToldOf)
{
    PfTestUi ui;
    // The row is matched by its text and answered by its index from 0: "two" in {"one", "two"}
    // gives 1, while "three" matches no row and gives nullopt.
    ui.rowAnswer = "two";
    EXPECT_EQ(PfGetUi().ChooseRow({nullptr, "Pick", {"one", "two"}, ""}), 1u);
    ui.rowAnswer = "three";
    EXPECT_EQ(PfGetUi().ChooseRow({nullptr, "Pick", {"one", "two"}, ""}), std::nullopt);
    ASSERT_EQ(ui.rowChoices.size(), 2u);
    EXPECT_EQ(ui.rowChoices[0].caption, "Pick");
    ui.Clear();
    EXPECT_TRUE(ui.rowChoices.empty());
    EXPECT_EQ(ui.answer, PfMessageAnswer::Ok);
}
