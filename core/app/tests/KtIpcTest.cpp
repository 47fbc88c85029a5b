// The inter-process socket: requests, bounds and the private folder.
#include "core/app/KtIpc.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KtIpc, RequestsAreCheckedBeforeUse)
{
    struct Row {
        std::string line;
        KtIpcRequest::Kind kind;
        std::string text;
    };
    const std::vector<Row> rows = {
        { "front", KtIpcRequest::Kind::Front, "" },
        { "run2 Garden", KtIpcRequest::Kind::Run2, "Garden" },
        { "run2 Gr\xc3\xbc" "n", KtIpcRequest::Kind::Run2, "Gr\xc3\xbcn" },
        { "run2 " + std::string(256, 'm'), KtIpcRequest::Kind::Run2, std::string(256, 'm') },
        { "run2 " + std::string(257, 'm'), KtIpcRequest::Kind::Invalid, "" },
        { "run2 " + std::string(1 << 20, 'm'), KtIpcRequest::Kind::Invalid, "" },
        { "run2 ", KtIpcRequest::Kind::Invalid, "" },
        { "run2 a'b", KtIpcRequest::Kind::Invalid, "" },
        { "run2 a\x01" "b", KtIpcRequest::Kind::Invalid, "" },
        { "run2 \xff\xfe", KtIpcRequest::Kind::Invalid, "" },
        { "run2(Garden)", KtIpcRequest::Kind::Invalid, "" },
        { "Front", KtIpcRequest::Kind::Invalid, "" },
        { "", KtIpcRequest::Kind::Invalid, "" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 40));
        const KtIpcRequest got = KtIpcParse(r.line);
        EXPECT_EQ(got.kind, r.kind);
        EXPECT_EQ(got.text, r.text);
    }
    EXPECT_EQ(KtIpcRun2Echo("Garden"), "DDE=run2('Garden')");
}

// A second start's hand-over: a command id and a notification code, each a
// plain decimal word; anything else is no request.
TEST(KtIpc, CommandRequestsCarryTwoWords)
{
    struct Row {
        std::string line;
        bool valid;
        uint16_t command;
        uint16_t code;
    };
    const std::vector<Row> rows = {
        { "command 111 3", true, 111, 3 },
        { "command 1779 0", true, 1779, 0 },
        { "command 65535 65535", true, 65535, 65535 },
        { "command 0 0", true, 0, 0 },
        { "command 65536 0", false, 0, 0 },
        { "command 111 -1", false, 0, 0 },
        { "command -111 3", false, 0, 0 },
        { "command 111", false, 0, 0 },
        { "command 111 3 ", false, 0, 0 },
        { "command  111 3", false, 0, 0 },
        { "command 0111 3", false, 0, 0 },
        { "command +111 3", false, 0, 0 },
        { "command 1e3 0", false, 0, 0 },
        { "command 99999999999999999999 0", false, 0, 0 },
        { "command 111 3\n", false, 0, 0 },
        { "command " + std::string(1 << 20, '1'), false, 0, 0 },
        { "Command 111 3", false, 0, 0 },
        { "command", false, 0, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 40));
        const KtIpcRequest got = KtIpcParse(r.line);
        EXPECT_EQ(got.kind == KtIpcRequest::Kind::Command, r.valid);
        if (!r.valid) {
            EXPECT_EQ(got.kind, KtIpcRequest::Kind::Invalid);
            continue;
        }
        EXPECT_EQ(got.command, r.command);
        EXPECT_EQ(got.code, r.code);
    }
    EXPECT_EQ(KtIpcCommandLine(111, 3), "command 111 3");
    const KtIpcRequest back = KtIpcParse(KtIpcCommandLine(1779, 0));
    EXPECT_EQ(back.kind, KtIpcRequest::Kind::Command);
    EXPECT_EQ(back.command, 1779);
    EXPECT_EQ(back.code, 0);
}

// n letters 'a' in hexadecimal.
std::string Hex61(size_t n)
{
    std::string hex;
    for (size_t i = 0; i < n; ++i)
        hex += "61";
    return hex;
}

TEST(KtIpc, CommandTextsAndSymbolNotices)
{
    struct Row {
        std::string line;
        KtIpcRequest::Kind kind;
        std::string text;
        uint32_t param;
    };
    const std::vector<Row> rows = {
        { "dde [run2(\"Garden\")]", KtIpcRequest::Kind::Dde, "[run2(\"Garden\")]", 0 },
        { "dde " + std::string(1024, 'x'), KtIpcRequest::Kind::Dde, std::string(1024, 'x'), 0 },
        { "dde " + std::string(1025, 'x'), KtIpcRequest::Kind::Invalid, "", 0 },
        { "dde ", KtIpcRequest::Kind::Invalid, "", 0 },
        { "dde a\tb", KtIpcRequest::Kind::Invalid, "", 0 },
        { "dde \xc3(", KtIpcRequest::Kind::Invalid, "", 0 },
        // "\x01  7\nOak" in hexadecimal, parameter 0x1f.
        { "symbol 1f 012020370a4f616b", KtIpcRequest::Kind::Symbol, "\x01  7\nOak", 0x1f },
        // The change character may be any byte; it may even be the line break.
        { "symbol 0 ff2020370a4f616b", KtIpcRequest::Kind::Symbol, "\xff  7\nOak", 0 },
        { "symbol 0 0a2020370a4f616b", KtIpcRequest::Kind::Symbol, "\n  7\nOak", 0 },
        { "symbol 0 01202037", KtIpcRequest::Kind::Invalid, "", 0 },         // no line break
        { "symbol 0 002020370a4f616b", KtIpcRequest::Kind::Invalid, "", 0 }, // no change character
        { "symbol 0 012020370a4f0161", KtIpcRequest::Kind::Invalid, "", 0 }, // a control character
        { "symbol 0 012020370a4fff", KtIpcRequest::Kind::Invalid, "", 0 },   // not UTF-8
        { "symbol 0 012020370a4f616", KtIpcRequest::Kind::Invalid, "", 0 },  // odd
        { "symbol 0 012020370a4f61zz", KtIpcRequest::Kind::Invalid, "", 0 },
        { "symbol 123456789 01202037", KtIpcRequest::Kind::Invalid, "", 0 }, // parameter too long
        { "symbol x 012020370a4f616b", KtIpcRequest::Kind::Invalid, "", 0 },
        { "symbol  012020370a4f616b", KtIpcRequest::Kind::Invalid, "", 0 },
        { "symbol 0 012020370a" + Hex61(507), KtIpcRequest::Kind::Symbol, "\x01  7\n" + std::string(507, 'a'), 0 },
        { "symbol 0 012020370a" + Hex61(508), KtIpcRequest::Kind::Invalid, "", 0 }, // 513 bytes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 40));
        const KtIpcRequest got = KtIpcParse(r.line);
        EXPECT_EQ(got.kind, r.kind);
        EXPECT_EQ(got.text, r.text);
        EXPECT_EQ(got.param, r.param);
    }
    EXPECT_EQ(KtIpcSymbolLine(0x1f, "\x01  7\nOak"), "symbol 1f 01202037" "0a4f616b");
}

TEST(KtIpc, TheFolderIsTheUsersOwnAndPrivate)
{
    const std::string folder = KtIpcFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(KtIpcSocketPath("a/../b c"), folder + "/a____b_c.sock");
}

TEST(KtIpc, LinesTravelToTheServer)
{
    const std::string program = "KtIpcTest" + std::to_string(::getpid());
    EXPECT_FALSE(KtIpcSend(program, "front")); // nobody listens yet
    KtIpcServer server(program);
    ASSERT_TRUE(server.IsListening());
    EXPECT_TRUE(KtIpcSend(program, "front"));
    EXPECT_TRUE(KtIpcSend(program, "run2 Garden"));
    EXPECT_TRUE(KtIpcSend(program, "run2 a'b"));
    EXPECT_FALSE(KtIpcSend(program, "run2 " + std::string(5000, 'x'))); // too long to send
    std::vector<KtIpcRequest> got;
    server.Poll([&](const KtIpcRequest& r) { got.push_back(r); });
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, KtIpcRequest::Kind::Front);
    EXPECT_EQ(got[1].kind, KtIpcRequest::Kind::Run2);
    EXPECT_EQ(got[1].text, "Garden");
    EXPECT_EQ(got[2].kind, KtIpcRequest::Kind::Invalid);
    struct stat st {};
    ASSERT_EQ(::stat(KtIpcSocketPath(program).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

// A client that sends a byte at a time, slowly, is cut off when the turn's
// half second is over, instead of holding the program for as long as it
// keeps sending; a client that comes after it is heard on the next turn.
TEST(KtIpc, ASlowClientHoldsOneTurnAtMost)
{
    const std::string program = "KtIpcSlow" + std::to_string(::getpid());
    KtIpcServer server(program);
    ASSERT_TRUE(server.IsListening());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = KtIpcSocketPath(program);
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int slow = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(slow, 0);
    ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::thread sender([slow] {
        // "run2 Garden" and its line end, one byte every 400 ms (4.8 s in all).
        for (char c : std::string("run2 Garden\n")) {
            if (::send(slow, &c, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    });
    std::vector<KtIpcRequest> got;
    const auto start = std::chrono::steady_clock::now();
    server.Poll([&](const KtIpcRequest& r) {
        got.push_back(r);
        if (got.size() == 1) {
            EXPECT_TRUE(KtIpcSend(program, "front")); // waits for the next turn
        }
    });
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, KtIpcRequest::Kind::Invalid) << "an unfinished line is dropped";
    got.clear();
    server.Poll([&](const KtIpcRequest& r) { got.push_back(r); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, KtIpcRequest::Kind::Front);
    ::shutdown(slow, SHUT_RDWR);
    sender.join();
    ::close(slow);
}

} // namespace
