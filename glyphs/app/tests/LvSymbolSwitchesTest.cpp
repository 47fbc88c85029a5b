// The symbol editor's command line, and what a second start hands over to the
// running editor and what that editor takes from its socket.
#include <gtest/gtest.h>

#include <string>

#include "core/app/KtIpc.h"
#include "glyphs/app/LvSymbolSwitches.h"

namespace {

using Fault = LvSymbolSwitch::Fault;

struct SwitchCase {
    const char* label;
    std::string line;
    int command;
    bool single;
    bool byObject;
    int library;
    int objectId;
    std::string name;
    Fault fault;
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.label;
}

class LvSymbolSwitchTable : public testing::TestWithParam<SwitchCase> {};

TEST_P(LvSymbolSwitchTable, ReadsTheWholeLine)
{
    const SwitchCase& c = GetParam();
    const LvSymbolSwitch got = LvSymbolSwitchOf(c.line);
    EXPECT_EQ(got.command, c.command);
    EXPECT_EQ(got.singleSymbol, c.single);
    EXPECT_EQ(got.byObject, c.byObject);
    EXPECT_EQ(got.library, c.library);
    EXPECT_EQ(got.objectId, c.objectId);
    EXPECT_EQ(got.name, c.name);
    EXPECT_EQ(got.fault, c.fault);
    // A faulty switch starts nothing, a good one has no fault.
    if (c.fault != Fault::None) {
        EXPECT_EQ(got.command, 0);
    }
}

const std::string kMegabyte(1 << 20, 'x');

INSTANTIATE_TEST_SUITE_P(CommandLines, LvSymbolSwitchTable,
    testing::Values(
        SwitchCase{ "Empty", "", 111, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "New", "/new", 111, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "NewInCapitals", "/NEW", 0, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "NewWithBlank", "/new ", 0, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "Paste", "/paste", 352, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "PasteInCapitals", "/Paste", 0, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "OpenTreeOak", "/open:3\nTree Oak", 112, true, false, 3, -1, "Tree Oak", Fault::None },
        SwitchCase{ "OpenLibraryZero", "/open:0\nBench", 112, true, false, 0, -1, "Bench", Fault::None },
        SwitchCase{ "OpenNameOfUmlauts", "/open:1\nB\xc3\xa4nk", 112, true, false, 1, -1, "B\xc3\xa4nk", Fault::None },
        SwitchCase{ "OpenName64", "/open:2\n" + std::string(64, 'n'), 112, true, false, 2, -1, std::string(64, 'n'),
            Fault::None },
        SwitchCase{ "OpenNameLaterInTheLine", "x /open:4\nRose", 112, true, false, 4, -1, "Rose", Fault::None },
        SwitchCase{ "Edit42", "/edit:42", 112, true, true, -1, 42, "", Fault::None },
        SwitchCase{ "EditZero", "/edit:0", 112, true, true, -1, 0, "", Fault::None },
        SwitchCase{ "EditLargest", "/edit:2147483647", 112, true, true, -1, 2147483647, "", Fault::None },
        SwitchCase{ "Junk", "garden.vdn", 0, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "Megabyte", kMegabyte, 0, false, false, -1, -1, "", Fault::None },
        SwitchCase{ "OpenAlone", "/open:", 0, false, false, -1, -1, "", Fault::OpenIncomplete },
        SwitchCase{ "OpenNoLineBreak", "/open:3", 0, false, false, -1, -1, "", Fault::OpenIncomplete },
        SwitchCase{ "OpenNoName", "/open:3\n", 0, false, false, -1, -1, "", Fault::OpenIncomplete },
        SwitchCase{ "OpenNoNumber", "/open:\nOak", 0, false, false, -1, -1, "", Fault::OpenIncomplete },
        SwitchCase{ "OpenLetters", "/open:abc\nOak", 0, false, false, -1, -1, "", Fault::OpenIncomplete },
        SwitchCase{ "OpenNegative", "/open:-1\nX", 0, false, false, -1, -1, "", Fault::OpenNoLibrary },
        SwitchCase{ "OpenTooLarge", "/open:99999999999\nX", 0, false, false, -1, -1, "", Fault::OpenNoLibrary },
        SwitchCase{ "OpenIntPlusOne", "/open:2147483648\nX", 0, false, false, -1, -1, "", Fault::OpenNoLibrary },
        SwitchCase{ "OpenName65", "/open:3\n" + std::string(65, 'n'), 0, false, false, -1, -1, "", Fault::OpenBadName },
        SwitchCase{ "OpenName10000", "/open:3\n" + std::string(10000, 'n'), 0, false, false, -1, -1, "",
            Fault::OpenBadName },
        SwitchCase{ "OpenNameBlanks", "/open:3\n   ", 0, false, false, -1, -1, "", Fault::OpenBadName },
        SwitchCase{ "OpenNameNul", std::string("/open:3\nOa\0k", 12), 0, false, false, -1, -1, "", Fault::OpenBadName },
        SwitchCase{ "OpenNameNotUtf8", "/open:3\nOa\xff\xfek", 0, false, false, -1, -1, "", Fault::OpenBadName },
        SwitchCase{ "OpenNameSecondLine", "/open:3\nOak\nElm", 0, false, false, -1, -1, "", Fault::OpenBadName },
        SwitchCase{ "EditAlone", "/edit:", 0, false, false, -1, -1, "", Fault::EditBadNumber },
        SwitchCase{ "EditLetters", "/edit:abc", 0, false, false, -1, -1, "", Fault::EditBadNumber },
        SwitchCase{ "EditIntPlusOne", "/edit:2147483648", 0, false, false, -1, -1, "", Fault::EditBadNumber },
        SwitchCase{ "EditNegative", "/edit:-5", 0, false, false, -1, -1, "", Fault::EditBadNumber },
        SwitchCase{ "EditTrailing", "/edit:42x", 0, false, false, -1, -1, "", Fault::EditBadNumber },
        SwitchCase{ "EditMegabyte", "/edit:" + kMegabyte, 0, false, false, -1, -1, "", Fault::EditBadNumber }),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.label); });

TEST(LvSymbolSwitches, TheMessageShowsAtMost64CharactersOfText)
{
    const LvSymbolSwitch huge = LvSymbolSwitchOf("/edit:" + kMegabyte);
    EXPECT_EQ(huge.detail, std::string(64, 'x'));
    const LvSymbolSwitch binary = LvSymbolSwitchOf(std::string("/edit:a\xff\x01", 9));
    EXPECT_EQ(binary.detail, "a? ");
    EXPECT_EQ(LvSymbolSwitchOf("/open:-1\nX").detail, "-1");
    EXPECT_EQ(LvSymbolSwitchOf("/edit:abc").detail, "abc");
}

TEST(LvSymbolSwitches, AnOpenOfALibraryTheEditorDoesNotHaveIsRefused)
{
    struct Row {
        int library;
        bool kept;
    };
    // Four libraries; library 2 is a phantom list (search, assemblies,
    // favourites), no file.
    for (const Row r : { Row{ 0, true }, Row{ 1, true }, Row{ 2, false }, Row{ 3, true }, Row{ 4, false },
             Row{ 400, false } }) {
        LvSymbolSwitch start = LvSymbolSwitchOf("/open:" + std::to_string(r.library) + "\nOak");
        ASSERT_EQ(start.command, 112);
        LvCheckSymbolLibrary(start, 4, [](int library) { return library == 2; });
        EXPECT_EQ(start.command, r.kept ? 112 : 0) << r.library;
        EXPECT_EQ(start.singleSymbol, r.kept) << r.library;
        EXPECT_EQ(start.fault, r.kept ? Fault::None : Fault::OpenNoLibrary) << r.library;
        if (!r.kept) {
            EXPECT_EQ(start.detail, std::to_string(r.library));
        }
    }
    // "/edit:" has no library to check.
    LvSymbolSwitch edit = LvSymbolSwitchOf("/edit:42");
    LvCheckSymbolLibrary(edit, 0, [](int) { return true; });
    EXPECT_EQ(edit.command, 112);
}

TEST(LvSymbolSwitches, ASecondStartHandsOverWhatItWasStartedFor)
{
    auto lines = [](const std::string& commandLine) {
        std::vector<std::string> out;
        for (const LvSymbolHandOverStep& step : LvSymbolHandOver(LvSymbolSwitchOf(commandLine)))
            out.push_back((step.asked ? "asked: " : "") + step.line);
        return out;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(lines("/new"), (Lines{ "command 111 0" }));
    EXPECT_EQ(lines(""), (Lines{ "command 111 0" }));
    EXPECT_EQ(lines("/paste"), (Lines{ "asked: ask command 111 0", "command 352 0" }));
    // A new symbol asked first, then the symbol: "Tree Oak" in hexadecimal.
    EXPECT_EQ(lines("/open:3\nTree Oak"), (Lines{ "asked: ask command 111 0", "open-symbol 3 54726565204f616b" }));
    EXPECT_EQ(lines("/open:0\nB\xc3\xa4nk 1"), (Lines{ "asked: ask command 111 0", "open-symbol 0 42c3a46e6b2031" }));
    EXPECT_EQ(lines("/edit:42"), (Lines{ "asked: ask command 111 0", "edit-symbol 42" }));
    EXPECT_EQ(lines("/edit:2147483647"), (Lines{ "asked: ask command 111 0", "edit-symbol 2147483647" }));
    for (const char* none : { "/NEW", "junk", "/open:3", "/edit:abc" })
        EXPECT_TRUE(lines(none).empty()) << none;
}

TEST(LvSymbolSwitches, WhatASecondStartSendsTheRunningEditorReadsBack)
{
    for (const char* commandLine : { "/new", "/paste", "/open:3\nTree Oak", "/open:7\nB\xc3\xa4nk 1", "/edit:42" }) {
        const LvSymbolSwitch start = LvSymbolSwitchOf(commandLine);
        for (const LvSymbolHandOverStep& step : LvSymbolHandOver(start)) {
            const KtIpcRequest request = KtIpcParse(step.line);
            EXPECT_EQ(request.asked, step.asked) << step.line;
            const LvSymbolTake take = LvSymbolTakes(request);
            EXPECT_NE(take, LvSymbolTake::Ignore) << step.line;
            if (request.kind == KtIpcRequest::Kind::OpenSymbol) {
                EXPECT_EQ(take, LvSymbolTake::OpenSymbol);
                EXPECT_EQ(request.library, start.library);
                EXPECT_EQ(request.text, start.name);
            }
            if (request.kind == KtIpcRequest::Kind::EditSymbol) {
                EXPECT_EQ(take, LvSymbolTake::EditSymbol);
                EXPECT_EQ(request.objectId, start.objectId);
            }
        }
    }
}

TEST(LvSymbolSwitches, TheRunningEditorTakesOnlyItsHandOvers)
{
    struct Row {
        const char* line;
        LvSymbolTake take;
    };
    const Row rows[] = {
        { "command 111 0", LvSymbolTake::Post },
        { "command 352 0", LvSymbolTake::Post },
        { "ask command 111 0", LvSymbolTake::AnswerNew },
        { "open-symbol 3 4f616b", LvSymbolTake::OpenSymbol },
        { "edit-symbol 42", LvSymbolTake::EditSymbol },
        { "command 111 3", LvSymbolTake::Ignore },
        { "command 112 0", LvSymbolTake::Ignore },
        { "command 119 0", LvSymbolTake::Ignore },
        { "ask command 352 0", LvSymbolTake::Ignore },
        { "ask open-symbol 3 4f616b", LvSymbolTake::Ignore },
        { "front", LvSymbolTake::Ignore },
        { "run2 Macro", LvSymbolTake::Ignore },
        { "open-symbol -1 4f616b", LvSymbolTake::Ignore },
        { "junk", LvSymbolTake::Ignore },
    };
    for (const Row& r : rows)
        EXPECT_EQ(LvSymbolTakes(KtIpcParse(r.line)), r.take) << r.line;
}

} // namespace
