// The inter-process socket: requests, bounds and the private folder.
#include "core/app/KtIpc.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Tests the line protocol by which one process passes requests to another, from the bare text to
// two live processes. KtIpcParse turns a line into a KtIpcRequest or marks it Invalid, and the
// functions ending in Line build what it reads. KtIpcSend delivers a line without waiting for a
// reply; KtIpcServer takes it up when Poll is called and hands it to the handler. KtIpcAsk waits
// on its open connection until the handler answers or the connection closes, so where both ends
// live in one process the asker runs in its own thread.
TEST(KtIpc, RequestsAreCheckedBeforeUse)
{
    struct Row {
        std::string line;
        KtIpcRequest::Kind kind;
        std::string text;
    };
    // 256 letters are the most a name may have. The split literals matter: written in one piece,
    // "\x01b" would be the single character 0x1b, as b is a hexadecimal digit.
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
        // The trace is cut short because some lines are a megabyte long.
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
    // Each number must be spelled in the one way the sender spells it: no sign, no leading zero,
    // one space between the words and nothing behind. 65535 is the last value that fits 16 bits,
    // and 65536 is refused instead of wrapping to 0.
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
    // A symbol text may have 512 bytes once decoded. The change character, the three characters "
    // 7", the line break and 507 letters make 1 + 3 + 1 + 507 = 512, and one letter more is
    // refused. The parameter is hexadecimal without a prefix.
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
    // lstat does not follow links, so a symbolic link standing in for the folder fails the
    // directory check.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Each character of "/../" and the space becomes an underscore, so a program name cannot lead
    // out of the folder.
    EXPECT_EQ(KtIpcSocketPath("a/../b c"), folder + "/a____b_c.sock");
}

TEST(KtIpc, LinesTravelToTheServer)
{
    // The process id keeps test runs that go on side by side from sharing a socket.
    const std::string program = "KtIpcTest" + std::to_string(::getpid());
    EXPECT_FALSE(KtIpcSend(program, "front")); // nobody listens yet
    KtIpcServer server(program);
    ASSERT_TRUE(server.IsListening());
    // Sent before any Poll: the connection waits in the listening socket's queue, and one Poll
    // below takes all three in the order sent.
    EXPECT_TRUE(KtIpcSend(program, "front"));
    EXPECT_TRUE(KtIpcSend(program, "run2 Garden"));
    // Sending does not judge the request. The parser on the other side does, so this line is
    // delivered and arrives as Invalid.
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
    // Neither group nor others may have any right to the socket file.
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
    // The length must be smaller, not equal, so that the zeroed address keeps a terminator behind
    // the path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int slow = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(slow, 0);
    // Connecting before the thread starts makes sure that this client is the first in the queue
    // when Poll runs.
    ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::thread sender([slow] {
        // "run2 Garden" and its line end, one byte every 400 ms (4.8 s in all).
        for (char c : std::string("run2 Garden\n")) {
            // MSG_NOSIGNAL turns a send to a closed connection into an error; the default SIGPIPE
            // would end the whole test program. The thread then stops early.
            if (::send(slow, &c, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    });
    std::vector<KtIpcRequest> got;
    const auto start = std::chrono::steady_clock::now();
    server.Poll([&](const KtIpcRequest& r) {
        got.push_back(r);
        // Only the first request sends, so the handler cannot feed itself with new lines in the
        // same turn.
        if (got.size() == 1) {
            EXPECT_TRUE(KtIpcSend(program, "front")); // waits for the next turn
        }
    });
    const auto took = std::chrono::steady_clock::now() - start;
    // The bound leaves room over the half second but lies well below the 4.8 s the sender would
    // need.
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, KtIpcRequest::Kind::Invalid) << "an unfinished line is dropped";
    got.clear();
    server.Poll([&](const KtIpcRequest& r) { got.push_back(r); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, KtIpcRequest::Kind::Front);
    ::shutdown(slow, SHUT_RDWR);
    // The shutdown makes the sender's next send fail, so the join does not wait for the rest. The
    // descriptor is closed after the join, or its number could be given to something else while
    // the thread still sends on it.
    sender.join();
    ::close(slow);
}

TEST(KtIpc, SymbolHandOversAreCheckedBeforeUse)
{
    struct Row {
        std::string line;
        KtIpcRequest::Kind kind;
        int32_t library;
        int32_t objectId;
        std::string text;
        bool asked;
    };
    using K = KtIpcRequest::Kind;
    const std::string name256(256, 'a');
    std::string hex256;
    for (size_t i = 0; i < name256.size(); ++i)
        hex256 += "61";
    // Numbers run from 0 to 2147483647, the top of int32_t, and names up to 256 bytes, sent as 512
    // hexadecimal digits. "54726565204f616b" decodes pair by pair: 54 is T, 72 is r, and so on to
    // "Tree Oak".
    const std::vector<Row> rows = {
        { "open-symbol 3 54726565204f616b", K::OpenSymbol, 3, -1, "Tree Oak", false },
        { "open-symbol 0 42c3a46e6b", K::OpenSymbol, 0, -1, "B\xc3\xa4nk", false },
        { "open-symbol 2147483647 41", K::OpenSymbol, 2147483647, -1, "A", false },
        { "open-symbol 1 " + hex256, K::OpenSymbol, 1, -1, name256, false },
        { "open-symbol 1 " + hex256 + "61", K::Invalid, -1, -1, "", false },
        { "open-symbol 2147483648 41", K::Invalid, -1, -1, "", false },
        { "open-symbol -1 41", K::Invalid, -1, -1, "", false },
        { "open-symbol 03 41", K::Invalid, -1, -1, "", false },
        { "open-symbol 3 ", K::Invalid, -1, -1, "", false },
        { "open-symbol 3", K::Invalid, -1, -1, "", false },
        { "open-symbol 3 4", K::Invalid, -1, -1, "", false },
        { "open-symbol 3 zz", K::Invalid, -1, -1, "", false },
        { "open-symbol 3 4f0a6b", K::Invalid, -1, -1, "", false },  // a line break in the name
        { "open-symbol 3 4f006b", K::Invalid, -1, -1, "", false },  // a NUL in the name
        { "open-symbol 3 4fff6b", K::Invalid, -1, -1, "", false },  // not UTF-8
        { "open-symbol 3 " + std::string(1 << 20, '4'), K::Invalid, -1, -1, "", false },
        { "edit-symbol 42", K::EditSymbol, -1, 42, "", false },
        { "edit-symbol 0", K::EditSymbol, -1, 0, "", false },
        { "edit-symbol 2147483647", K::EditSymbol, -1, 2147483647, "", false },
        { "edit-symbol 2147483648", K::Invalid, -1, -1, "", false },
        { "edit-symbol -5", K::Invalid, -1, -1, "", false },
        { "edit-symbol 42 ", K::Invalid, -1, -1, "", false },
        { "edit-symbol ", K::Invalid, -1, -1, "", false },
        { "edit-symbol " + std::string(1 << 20, '9'), K::Invalid, -1, -1, "", false },
        { "ask edit-symbol 42", K::EditSymbol, -1, 42, "", true },
        { "ask command 111 0", K::Command, -1, -1, "", true },
        { "ask ask command 111 0", K::Invalid, -1, -1, "", false },
        { "ask junk", K::Invalid, -1, -1, "", false },
        { "ask ", K::Invalid, -1, -1, "", false },
        { "Ask command 111 0", K::Invalid, -1, -1, "", false },
        { "symbol-open 3 41", K::Invalid, -1, -1, "", false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 60));
        const KtIpcRequest got = KtIpcParse(r.line);
        EXPECT_EQ(got.kind, r.kind);
        // The prefix counts only on a valid request: "ask junk" must come back with asked false.
        EXPECT_EQ(got.asked, r.asked);
        EXPECT_FALSE(got.answer) << "only the server hands a connection on";
        // The -1 and empty text in the other rows only fill their places and are not compared.
        if (r.kind == K::OpenSymbol) {
            EXPECT_EQ(got.library, r.library);
            EXPECT_EQ(got.text, r.text);
        }
        if (r.kind == K::EditSymbol) {
            EXPECT_EQ(got.objectId, r.objectId);
        }
    }
    // The lines the senders make read back as they were made.
    const KtIpcRequest open = KtIpcParse(KtIpcOpenSymbolLine(7, "Bench 1"));
    EXPECT_EQ(open.kind, K::OpenSymbol);
    EXPECT_EQ(open.library, 7);
    EXPECT_EQ(open.text, "Bench 1");
    EXPECT_EQ(KtIpcParse(KtIpcEditSymbolLine(305)).objectId, 305);
    EXPECT_TRUE(KtIpcParse(KtIpcAskLine(KtIpcCommandLine(111, 0))).asked);
}

// An asked request travels with its open connection; the answer the handler
// gives reaches the asker, which waits for it as long as the program runs.
TEST(KtIpc, AnAskedRequestIsAnswered)
{
    const std::string program = "KtIpcAsk" + std::to_string(::getpid());
    // The old contents show that a failed ask empties the answer and does not leave it as it was.
    std::string answer = "stale";
    EXPECT_FALSE(KtIpcAsk(program, "ask command 111 0", answer)); // nobody listens
    EXPECT_EQ(answer, "");
    KtIpcServer server(program);
    ASSERT_TRUE(server.IsListening());
    bool asked = false;
    std::string got;
    // KtIpcAsk blocks until it is answered, so it gets a thread of its own while this one polls.
    // It writes to asked and got by reference; both may be read only after the join.
    std::thread asker([&] { asked = KtIpcAsk(program, KtIpcAskLine(KtIpcCommandLine(111, 0)), got); });
    std::shared_ptr<KtIpcAnswer> held;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A Poll may come before the asker has connected, hence the loop; the deadline stops it if
    // nothing arrives.
    while (!held && std::chrono::steady_clock::now() < until)
        server.Poll([&](const KtIpcRequest& r) {
            EXPECT_EQ(r.kind, KtIpcRequest::Kind::Command);
            EXPECT_TRUE(r.asked);
            // Keeping the shared pointer keeps the connection open after the handler returns; the
            // next test shows what happens when it is let go.
            held = r.answer;
        });
    ASSERT_TRUE(held);
    // The program's user takes a while to answer its own question.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(held->Send("1"));
    EXPECT_FALSE(held->Send("1")) << "one answer only";
    asker.join();
    EXPECT_TRUE(asked);
    EXPECT_EQ(got, "1");
}

// A request nobody answers, and a line the program cannot read, give the
// asker false at once instead of a wait without end.
TEST(KtIpc, AnUnansweredAskEndsWhenTheConnectionCloses)
{
    const std::string program = "KtIpcDrop" + std::to_string(::getpid());
    KtIpcServer server(program);
    ASSERT_TRUE(server.IsListening());
    for (const std::string& line : { KtIpcAskLine("command 111 0"), std::string("ask junk"), std::string("junk"),
             KtIpcAskLine(std::string(3000, 'x')) }) {
        SCOPED_TRACE(line.substr(0, 30));
        // Set to true so that the false expected below has to come from KtIpcAsk.
        bool asked = true;
        std::string got;
        std::thread asker([&] { asked = KtIpcAsk(program, line, got); });
        int heard = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (heard == 0 && std::chrono::steady_clock::now() < until)
            server.Poll([&](const KtIpcRequest&) { ++heard; }); // the handler keeps nothing
        asker.join();
        // The handler is called once even for lines that are no request.
        EXPECT_EQ(heard, 1);
        EXPECT_FALSE(asked);
        EXPECT_EQ(got, "");
    }
}

// The asked program dies without ever reading the request: the asker notices
// and stops waiting.
TEST(KtIpc, AnAskEndsWhenTheAskedProgramDies)
{
    const std::string program = "KtIpcDies" + std::to_string(::getpid());
    // The child reports through this pipe whether it listens, so the parent does not ask too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // The server is made after the fork, so the child alone holds the listening socket and its
        // death closes it.
        KtIpcServer server(program);
        const char byte = server.IsListening() ? 1 : 0;
        // _exit leaves at once, without running the exit handlers the child inherited from the
        // test program.
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        // Listens, but never reads what comes.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own writing end above; if the child dies before it writes, read
    // returns 0 and does not wait forever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 1);
    // The kill needs a thread because the ask below blocks this one.
    std::thread killer([child] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ::kill(child, SIGKILL);
    });
    // The clock starts a little after the killer's 600 ms, which is why the lower bound below is
    // 500 ms.
    const auto start = std::chrono::steady_clock::now();
    std::string got;
    const bool asked = KtIpcAsk(program, KtIpcAskLine("command 111 0"), got);
    const auto took = std::chrono::steady_clock::now() - start;
    killer.join();
    // waitpid collects the dead child, which would otherwise stay in the process table as a
    // zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(asked);
    EXPECT_GE(took, std::chrono::milliseconds(500)) << "it waited while the program ran";
    EXPECT_LT(took, std::chrono::seconds(5));
}

} // namespace
