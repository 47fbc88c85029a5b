// Status codes and message dispatch: each status shape, each kind of message, bounded formatting, and masked messages that stay masked after a restart.
#include "core/util/CAD_Msg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/util/CAD_Str.h"
#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/Kt2TestsStringIds.h"

namespace {

constexpr int kIdMissing = 61000; // no table has a text for it

using CAD_Msg = KtUtilTest;

TEST(KtStatusWord, Shapes)
{
    // Success is a nonzero value, so a status must be compared with KT_STATUS_OK and not tested
    // for zero.
    EXPECT_EQ(KT_STATUS_OK, 0x0FFFFF0Fu);
    EXPECT_NE(KtStatus(0), KT_STATUS_OK); // 0 is not success
    // The id fills the upper 16 bits and the flags the lower: 9096 is 0x2388, which gives
    // 0x23889820.
    EXPECT_EQ(KtStatusMake(9096, 0x9820), 0x23889820u);
    // Success is a special case: its upper half is 0x0FFF, or 4095, but the id reported is 9253.
    EXPECT_EQ(CAD_MsgStatusId(KT_STATUS_OK), 9253u);
    EXPECT_EQ(CAD_MsgStatusId(KtStatusMake(9096, 0x9820)), 9096u);
    // A status made of flags alone has an empty upper half and so names no message.
    EXPECT_EQ(CAD_MsgStatusId(0x00009860), 0u);
    EXPECT_EQ(KtStatusKind(0x9930), unsigned(KtMsgKind_Fatal));
    EXPECT_EQ(KtStatusFlags(KtStatusMake(9096, 0x9820)), 0x9820u);
}

// The mask selects by severity bits in the status. The error 0x9820 has bit 0x20; the warning
// 0x1610 has 0x10 and not 0x20, so mask 0x20 lets it pass and 0x30 catches it. Success ends in
// 0x0F and has neither bit. The shown bit does not change the result, it just suppresses the
// message.
TEST_F(CAD_Msg, IsErrByMaskAndShownBit)
{
    const KtStatus copyError = KtStatusMake(9096, 0x9820);
    const KtStatus warning = KtStatusMake(9108, 0x1610);
    const struct {
        const char* name;
        uint32_t mask;
        KtStatus status;
        bool isErr;
        size_t boxes;
        const char* macro;
    } cases[] = {
        {"success is no error", 0x20, KT_STATUS_OK, false, 0, ""},
        {"error shows its message once", 0x20, copyError, true, 1,
            "[Error] Invalid target string in string copy.\n"},
        {"already shown: nothing shown", 0x20, copyError | CADMSG_SHOWN, true, 0, ""},
        {"a warning passes an errors-only mask", 0x20, warning, false, 0, ""},
        {"a warning counts with 0x30, echoed only", 0x30, warning, true, 0,
            "[Warning] String already too long for string cat.\n"},
        {"a whole flag word as mask", 0x9820, copyError, true, 1,
            "[Error] Invalid target string in string copy.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all rows, so what one row showed must not count for the next.
        m_out.boxes.clear();
        m_out.macro.clear();
        EXPECT_EQ(CAD_MsgIsErr(c.mask, c.status), c.isErr);
        // The last status is kept whatever the verdict, even for success or for a warning the mask
        // lets pass.
        EXPECT_EQ(CAD_MsgGetLastErr(), c.status);
        ASSERT_EQ(m_out.boxes.size(), c.boxes);
        EXPECT_EQ(m_out.macro, c.macro);
        if (c.boxes) {
            EXPECT_EQ(m_out.boxes[0].text, "Invalid target string in string copy.");
            EXPECT_EQ(m_out.boxes[0].kind, PfMessageKind::Error);
            EXPECT_EQ(m_out.boxes[0].caption, "Verdigo Test");
        }
    }
}

TEST_F(CAD_Msg, IsErrNeverFormatsWithoutArguments)
{
    // The caller passes a status and no arguments, so a %d in the table text would read an
    // argument that does not exist. The text is shown as it stands.
    EXPECT_TRUE(CAD_MsgIsErr(0x20, KtStatusMake(kTestIdsPercent, 0x8820)));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Rate is 100%d percent");

    // A missing text gives a fixed sentence here, unlike CAD_MsgDispatch, which names the missing
    // id in its box.
    EXPECT_TRUE(CAD_MsgIsErr(0x20, KtStatusMake(kIdMissing, 0x8820)));
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[1].text, "Unknown Error Message...report ASAP");
}

TEST_F(CAD_Msg, TextForms)
{
    // A message id formatted with its arguments.
    CAD_MsgDispatch(0x8820, kTestIdsOpen, "plan.vdg", 3);
    // The format form, and the same checked by the compiler.
    CAD_MsgDispatch(0x8820, kMsgIdFormat, "%d of %s", 2, "five");
    // The doubled percent sign comes out single, which shows that the text did go through
    // formatting.
    CAD_MsgDispatchFormat(0x8820, "%u%%", 50u);
    // A literal text is never a format: a path with '%' stays as it is.
    CAD_MsgDispatch(0x8820, kMsgIdLiteral, "/home/me/100%s/%n.vdg");
    // The same rule as for a literal: "% d" would be a valid conversion, but this call takes no
    // arguments and formats nothing.
    CAD_MsgDispatchText(0x8820, "50% done");
    // A message text with a conversion that writes is shown, not formatted.
    CAD_MsgDispatch(0x8820, kTestIdsBrokenFormat, 1);
    // Six calls, six boxes, in call order; the indexes below rely on it.
    ASSERT_EQ(m_out.boxes.size(), 6u);
    EXPECT_EQ(m_out.boxes[0].text, "Cannot open plan.vdg with 3 layers.");
    EXPECT_EQ(m_out.boxes[1].text, "2 of five");
    EXPECT_EQ(m_out.boxes[2].text, "50%");
    EXPECT_EQ(m_out.boxes[3].text, "/home/me/100%s/%n.vdg");
    EXPECT_EQ(m_out.boxes[4].text, "50% done");
    EXPECT_EQ(m_out.boxes[5].text, "Broken %n format");

    // A missing text says so in an owner-less stop box with OK and Cancel,
    // whose answer is returned.
    m_out.answer = PfMessageAnswer::Cancel;
    // The flags have the macro bit 0x1000, but the replacement box takes the place of the whole
    // delivery, so the macro output stays empty.
    EXPECT_EQ(CAD_MsgDispatch(0x9820, kIdMissing), KT_IDCANCEL);
    ASSERT_EQ(m_out.boxes.size(), 7u);
    EXPECT_EQ(m_out.boxes[6].text, "Can't load error string resource (61000).");
    EXPECT_TRUE(m_out.boxes[6].ownerless);
    EXPECT_EQ(m_out.boxes[6].buttons, PfMessageButtons::OkCancel);
    EXPECT_EQ(m_out.boxes[6].kind, PfMessageKind::Error);
    EXPECT_TRUE(m_out.macro.empty()); // nothing else happens
}

TEST_F(CAD_Msg, FormattedTextIsCutAt1024Characters)
{
    // 1500 characters of two bytes each, 3000 bytes, so a limit counted in bytes gives a different
    // result from one counted in characters.
    std::string longText;
    for (int i = 0; i < 1500; ++i)
        longText += "\xC3\xA9";
    CAD_MsgDispatchText(0x8820, longText.c_str());
    // The result would be 3000 characters. The limit holds for the text after formatting as well
    // as for the plain text above.
    CAD_MsgDispatch(0x8820, kMsgIdFormat, "%s%s", longText.c_str(), longText.c_str());
    ASSERT_EQ(m_out.boxes.size(), 2u);
    for (const auto& box : m_out.boxes) {
        // 1024 characters are 2048 bytes here. The validity check below shows that the cut falls
        // between characters.
        EXPECT_EQ(PfTextCodec::CodePointCount(box.text), 1024u);
        EXPECT_TRUE(PfTextCodec::IsValidUtf8(box.text));
    }
}

// A caller's format is taken into a buffer of 256 characters, terminator
// included, before it is formatted: its arguments may make the text longer,
// the format itself may not.
TEST_F(CAD_Msg, CallersFormatIsCutTo255Characters)
{
    // 300 characters are 600 bytes; the 255 that remain are 510 bytes, hence the 2 * 255 below.
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "\xC3\xA9";
    CAD_MsgDispatch(0x8820, kMsgIdFormat, longText.c_str());
    // Also when the conversion fails and the format itself is shown.
    CAD_MsgDispatch(0x8820, kMsgIdFormat, (longText + "%ls").c_str(), L"\u00E9");
    // The format has 252 characters and is taken whole, so its %s survives. The result has 250 +
    // 300 = 550 characters, more than the format may have but under the limit of 1024.
    CAD_MsgDispatch(0x8820, kMsgIdFormat, (std::string(250, 'a') + "%s").c_str(), longText.c_str());
    ASSERT_EQ(m_out.boxes.size(), 3u);
    EXPECT_EQ(m_out.boxes[0].text, longText.substr(0, 2 * 255));
    EXPECT_EQ(m_out.boxes[1].text, longText.substr(0, 2 * 255));
    EXPECT_EQ(m_out.boxes[2].text, std::string(250, 'a') + longText);
}

TEST_F(CAD_Msg, KindsReachTheirPlaces)
{
    // Bits 0x8000, 0x1000 and 0x2000 ask for box, macro echo and sound, and the digit below them
    // is the kind: 0xB820 is all three with an error. Some kinds act without a bit: a warning
    // without a box (0x0610) goes to the status pane and beeps by itself, while the boxed 0x9610
    // does neither. Information reaches the pane silently and needs 0x2000 to beep.
    const struct {
        const char* name;
        unsigned flags;
        size_t boxes;
        PfMessageKind icon;
        const char* macro;
        // Clearing the pane is recorded as "<clear>", so it differs from showing an empty text.
        // The "Hello" passed with it is dropped.
        std::vector<std::string> status;
        std::vector<std::string> sounds;
    } cases[] = {
        {"clear the status pane", 0x0100, 0, PfMessageKind::None, "", {"<clear>"}, {}},
        {"information to the status pane", 0x0500, 0, PfMessageKind::None, "", {"Hello"}, {}},
        {"information with sound", 0x2500, 0, PfMessageKind::None, "", {"Hello"}, {"WarningBeep"}},
        {"warning to the status pane with sound", 0x0610, 0, PfMessageKind::None, "", {"Hello"}, {"WarningBeep"}},
        {"warning to the macro output", 0x1610, 0, PfMessageKind::None, "[Warning] Hello\n", {"Hello"}, {"WarningBeep"}},
        {"macro print", 0x1300, 0, PfMessageKind::None, "Hello", {}, {}},
        {"macro debug trace", 0x1400, 0, PfMessageKind::None, "Hello\n", {}, {}},
        {"sound only", 0x2000, 0, PfMessageKind::None, "", {}, {"WarningBeep"}},
        {"error box with echo", 0x9820, 1, PfMessageKind::Error, "[Error] Hello\n", {}, {}},
        {"fatal box", 0x9930, 1, PfMessageKind::Error, "[Fatal] Hello\n", {}, {}},
        {"warning box", 0x9610, 1, PfMessageKind::Warning, "[Warning] Hello\n", {}, {}},
        {"question uses the exclamation icon", 0x8704, 1, PfMessageKind::Warning, "", {}, {}},
        {"plain box", 0x8000, 1, PfMessageKind::None, "", {}, {}},
        {"error box with sound", 0xB820, 1, PfMessageKind::Error, "[Error] Hello\n", {}, {"WarningBeep"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row expects exactly its own effects, so an output that should stay silent is
        // checked too.
        m_out.Clear();
        EXPECT_EQ(CAD_MsgDispatchText(c.flags, "Hello"), KT_IDOK);
        ASSERT_EQ(m_out.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(m_out.boxes[0].kind, c.icon);
            // The button set is the low part of the flag word, passed on as the enum's value:
            // 0x8704 gives 4, Yes/No.
            EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons(c.flags & CADMSG_BUTTONS));
            EXPECT_FALSE(m_out.boxes[0].systemModal);
        }
        EXPECT_EQ(m_out.macro, c.macro);
        EXPECT_EQ(m_out.status, c.status);
        EXPECT_EQ(m_out.sounds, c.sounds);
    }

    // Without a macro host or status bar the echoes are skipped.
    m_out.Clear();
    m_out.hasMacroOutput = false;
    m_out.hasStatusPane = false;
    // With both outputs present this warning would reach the macro output and the pane, and the
    // information below the pane. Neither call may depend on an output being there.
    CAD_MsgDispatchText(0x1610, "Hello");
    CAD_MsgDispatchText(0x0500, "Hello");
    EXPECT_TRUE(m_out.macro.empty());
    EXPECT_TRUE(m_out.status.empty());
}

TEST_F(CAD_Msg, AbortMacroQuestionAndFocus)
{
    m_out.answer = PfMessageAnswer::Yes;
    // Kind 0x0A00 adds the question on a line of its own after the caller's text, and the answer
    // comes back for the caller to act on. The low digit 4 supplies the Yes and No buttons.
    EXPECT_EQ(CAD_MsgDispatchText(0x8A04, "Line 12 failed."), KT_IDYES);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Line 12 failed.\nDo you want to abort this macro?");
    EXPECT_EQ(m_out.boxes[0].kind, PfMessageKind::Warning);
    EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons::YesNo);
    // No command is active yet, so there is no dialog to give the focus back to.
    EXPECT_EQ(m_out.focusRestores, 0);

    // While a modal dialog of the drawing core is open the focus goes back to it.
    m_app->activeCommand = 30;
    CAD_MsgDispatchText(0x8820, "x");
    EXPECT_EQ(m_out.focusRestores, 1);
}

TEST_F(CAD_Msg, ReportLoadFormatAndAppendStayInBounds)
{
    // The status and the text arguments are passed separately: the status decides delivery, and
    // the id after it selects the text to format.
    const KtStatus reported = CAD_MsgReport(KtStatusMake(kTestIdsOpen, 0x9820), kTestIdsOpen, "a.vdg", 2);
    // The returned status differs from the one passed just by the shown bit, so callers should
    // hand on the returned value.
    EXPECT_EQ(reported, KtStatusMake(kTestIdsOpen, 0x9820) | CADMSG_SHOWN);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Cannot open a.vdg with 2 layers.");
    // A reported status counts as shown: the caller's test does not show it twice.
    EXPECT_TRUE(CAD_MsgIsErr(0x20, reported));
    EXPECT_EQ(m_out.boxes.size(), 1u);

    // The buffer is larger than the size passed, and the fill byte 'Z' reveals a write past that
    // size.
    char buf[40];
    std::memset(buf, 'Z', sizeof buf);
    // Of 16 bytes, 15 hold text ("Cannot open " is 12, plus "gar") and the last the terminator. A
    // cut text still counts as success.
    EXPECT_EQ(CAD_MsgFormat(buf, 16, nullptr, kTestIdsOpen, "garden.vdg", 12), KT_STATUS_OK);
    EXPECT_STREQ(buf, "Cannot open gar");
    EXPECT_EQ(buf[16], 'Z');
    // A null buffer is answered with an error status and nothing is written; CAD_MsgLoadString
    // below gives the same status.
    EXPECT_EQ(CAD_MsgFormat(nullptr, 16, nullptr, kTestIdsOpen, "x", 1), KtStatusMake(8743, 0x9820));

    char loaded[64];
    EXPECT_EQ(CAD_MsgLoadString(nullptr, 9096, loaded, sizeof loaded), KT_STATUS_OK);
    EXPECT_STREQ(loaded, "Invalid target string in string copy.");
    EXPECT_EQ(CAD_MsgLoadString(nullptr, 9096, nullptr, 10), KtStatusMake(8743, 0x9820));
    m_out.boxes.clear();
    // The status carries no message id, just flags. The missing id appears in the box, which the
    // call has already shown itself.
    EXPECT_EQ(CAD_MsgLoadString(nullptr, kIdMissing, loaded, sizeof loaded), 0x00009860u);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't load string resource (61000).");

    // The size is that of the whole buffer, not of the free part: 7 characters are there, 16 are
    // added and the terminator fills byte 24.
    char text[24] = "Error: ";
    EXPECT_EQ(CAD_MsgAppendString(nullptr, 9096, text, sizeof text), KT_STATUS_OK);
    EXPECT_STREQ(text, "Error: Invalid target s");
    char kept[24] = "Error: ";
    // When the text cannot be loaded, what the buffer held before must stay intact.
    EXPECT_NE(CAD_MsgAppendString(nullptr, kIdMissing, kept, sizeof kept), KT_STATUS_OK);
    EXPECT_STREQ(kept, "Error: ");

    m_out.boxes.clear();
    // The call shows its message itself and also returns the status, so the caller can pass the
    // failure on.
    EXPECT_EQ(CAD_MsgOutOfMemory(), (9257u << 16) | 0x9970);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    // Unlike the ordinary error and fatal boxes, this one is system modal.
    EXPECT_TRUE(m_out.boxes[0].systemModal);
    EXPECT_EQ(m_out.boxes[0].kind, PfMessageKind::Error);
    EXPECT_EQ(m_out.boxes[0].text, "There is insufficient memory. Close extra windows and save your work.");
}

TEST_F(CAD_Msg, MaskedMessagesStayMaskedAfterARestart)
{
    // The user ticks "Do not show this message again."
    m_out.tickBox = true;
    // 0x9618 is the warning 0x9610 plus the maskable bit 0x08. That bit sends the message to the
    // dialog with the tick box, so boxes stays empty.
    EXPECT_EQ(CAD_MsgDispatch(0x9618, kTestIdsMaskable), KT_IDOK);
    ASSERT_EQ(m_out.dialogs.size(), 1u);
    EXPECT_EQ(m_out.dialogs[0], "Maskable warning");
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_TRUE(CAD_MsgIsMasked(kTestIdsMaskable));
    // A masked message answers OK without asking, so callers go on as if the user had agreed.
    EXPECT_EQ(CAD_MsgDispatch(0x9618, kTestIdsMaskable), KT_IDOK);
    EXPECT_EQ(m_out.dialogs.size(), 1u);

    // Stored as 32-bit little-endian ids.
    auto stored = m_app->Settings().GetBinary(PfSettingsRoot::CurrentUser,
        "Software\\Halvern\\VerdigoTest\\18.0\\Preferences", "MaskedMessages");
    ASSERT_TRUE(stored);
    // Low byte first: 0x63 + 0xEA * 256 = 99 + 59904 = 60003, the id of the maskable message.
    EXPECT_EQ(*stored, (std::vector<uint8_t>{0x63, 0xEA, 0x00, 0x00}));

    // A restart: a new settings store over the same files, the list read again.
    m_app->RestartSettings();
    CAD_MsgAddMasked(kTestIdsMaskable); // present already: nothing written twice
    m_app->RestartSettings();
    // The return value is the number of ids loaded; 1 shows that the repeated add left no
    // duplicate.
    EXPECT_EQ(CAD_MsgLoadMasked(), 1);
    // With the tick off, showing the second message below does not mask it, so it can appear again
    // later.
    m_out.tickBox = false;
    CAD_MsgDispatch(0x9618, kTestIdsMaskable);
    EXPECT_EQ(m_out.dialogs.size(), 1u);
    // Another maskable message, and the masked one without the maskable flag, still show.
    CAD_MsgDispatch(0x9618, kTestIdsMaskable2);
    EXPECT_EQ(m_out.dialogs.size(), 2u);
    // A masked id is suppressed just when the flags allow masking. Without bit 0x08 the message
    // comes up as an ordinary box.
    CAD_MsgDispatch(0x9610, kTestIdsMaskable);
    EXPECT_EQ(m_out.boxes.size(), 1u);
    // A text formatted by the caller is masked by the id its status carries.
    m_out.tickBox = true;
    // A literal text has no id of its own, so the tick is stored under the id in the status. The
    // second report is then suppressed.
    CAD_MsgReport(KtStatusMake(kTestIdsMaskable2, 0x9618), kMsgIdLiteral, "Second, formatted");
    EXPECT_EQ(m_out.dialogs.size(), 3u);
    CAD_MsgReport(KtStatusMake(kTestIdsMaskable2, 0x9618), kMsgIdLiteral, "Second, formatted");
    EXPECT_EQ(m_out.dialogs.size(), 3u);
    m_app->RestartSettings();
    EXPECT_EQ(CAD_MsgLoadMasked(), 2);
}

// 0 names no message: it is never stored, nor counted as masked when a
// damaged list holds it.
TEST_F(CAD_Msg, IdZeroIsNeverMasked)
{
    // Nothing may be written, not even an empty list, so the stored value must not exist
    // afterwards.
    CAD_MsgAddMasked(0);
    EXPECT_FALSE(CAD_MsgIsMasked(0));
    EXPECT_FALSE(m_app->Settings().GetBinary(PfSettingsRoot::CurrentUser,
        "Software\\Halvern\\VerdigoTest\\18.0\\Preferences", "MaskedMessages"));

    // Two ids, 0 and then 60003: the zero must be passed over without losing the valid id behind
    // it.
    const uint8_t bytes[] = {0x00, 0x00, 0x00, 0x00, 0x63, 0xEA, 0x00, 0x00};
    ASSERT_TRUE(m_app->Settings().SetBinary("Software\\Halvern\\VerdigoTest\\18.0\\Preferences",
        "MaskedMessages", bytes, sizeof bytes));
    CAD_MsgLoadMasked();
    EXPECT_FALSE(CAD_MsgIsMasked(0));
    EXPECT_TRUE(CAD_MsgIsMasked(kTestIdsMaskable));
}

TEST_F(CAD_Msg, MaskingBeforeTheListIsLoadedKeepsTheStoredList)
{
    const uint8_t bytes[] = {0x63, 0xEA, 0x00, 0x00};
    ASSERT_TRUE(m_app->Settings().SetBinary("Software\\Halvern\\VerdigoTest\\18.0\\Preferences",
        "MaskedMessages", bytes, sizeof bytes));
    // Adding has to take in the stored list before writing. Writing just the new id would erase
    // the choice the user made earlier.
    CAD_MsgAddMasked(kTestIdsMaskable2); // start-up has not loaded the list yet
    m_app->RestartSettings();
    // One id stored beforehand and one added make 2, read back through a new settings store.
    EXPECT_EQ(CAD_MsgLoadMasked(), 2);
    EXPECT_TRUE(CAD_MsgIsMasked(kTestIdsMaskable));
    EXPECT_TRUE(CAD_MsgIsMasked(kTestIdsMaskable2));
}

TEST_F(CAD_Msg, DamagedMaskedListLoadsPartially)
{
    // Six bytes hold one whole id of four; the two left over are dropped rather than read as an
    // id.
    const uint8_t bytes[] = {0x63, 0xEA, 0x00, 0x00, 0x01, 0x02}; // one id and a torn one
    ASSERT_TRUE(m_app->Settings().SetBinary("Software\\Halvern\\VerdigoTest\\18.0\\Preferences",
        "MaskedMessages", bytes, sizeof bytes));
    EXPECT_EQ(CAD_MsgLoadMasked(), 1);
    EXPECT_TRUE(CAD_MsgIsMasked(kTestIdsMaskable));
}

// A plain TEST without the fixture, so no application context is set up. PfTestUi records what
// reaches the platform's message box.
TEST(CAD_MsgWithoutApplication, BoxesGoToThePlatformMessageBox)
{
    PfTestUi ui;
    // A reference, not a copy, so it also sees the boxes added by the calls below.
    const std::vector<PfMessageRequest>& shown = ui.boxes;
    EXPECT_EQ(CAD_MsgDispatchText(0x9820, "Plan saved as 100%.vdg"), KT_IDOK);
    EXPECT_EQ(CAD_MsgDispatchText(0x9610, "Careful"), KT_IDOK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Plan saved as 100%.vdg");
    EXPECT_EQ(shown[0].kind, PfMessageKind::Error);
    // With no application to ask, the caption falls back to this name instead of the "Verdigo
    // Test" seen in the fixture's tests.
    EXPECT_EQ(shown[0].caption, "Verdigo"); // the product name of the string library
    EXPECT_EQ(shown[1].kind, PfMessageKind::Warning);
}

TEST(CAD_MsgNames, WindowMessages)
{
    // Known numbers give their name, others their distance from the start of a range: 1030 is
    // 0x400 + 6, with the full value 406 in hexadecimal in brackets, and 870 is 0x360 + 6. A
    // number in no range is printed in decimal and in hexadecimal padded to four places.
    const struct {
        unsigned message;
        const char* name;
    } cases[] = {
        {0x000F, "WM_PAINT"}, {0x0001, "WM_CREATE"}, {0x0111, "WM_COMMAND"}, {0x03E8, "WM_DDE_EXECUTE"},
        {1030, "WM_USER+6(406)"}, {856, "WM_HANDHELD+0"}, {870, "WM_AFX+6"}, {900, "WM_PENWIN+4"},
        {4, "WM_undefined:4(0X   4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[40];
        CAD_MsgWindowMessageName(c.message, buf, sizeof buf);
        EXPECT_STREQ(buf, c.name);
    }
    char small[6];
    // Six bytes hold five characters and the terminator, so the name is cut to fit.
    CAD_MsgWindowMessageName(0x000F, small, sizeof small);
    EXPECT_STREQ(small, "WM_PA");
}

} // namespace
