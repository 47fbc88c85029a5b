// Mail with attachments: the message built here read back by Python's email
// parser, header injection and bad addresses refused, the xdg-email argument
// vector, the private copies of the attachments, and a message sent through
// an SMTP server the test starts on 127.0.0.1 (stopped by its pid) with the
// account of the settings, a wrong password and a refused recipient told.
#include "core/util/CAD_Mail.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfSettings.h"
#include "core/util/KtAppContext.h"
#include "tests/support/platform/PfTestPortServer.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

namespace fs = std::filesystem;

// The dash and the umlaut are UTF-8 outside ASCII, so the subject and the attachment name have to
// be encoded in the headers and decoded again by the reader.
const std::string kSubject = "Patio \xe2\x80\x93 G\xc3\xa4rten";
// The length is given because the bytes hold a NUL, at which a plain conversion from the literal
// would stop after VDN. The 15 bytes take in the literal's closing NUL as well.
const std::string kDrawing = std::string("VDN\0\x01\xff drawing", 15);

// The attachment comes back as a line of text, so its bytes are compared as two lowercase digits
// each: 0xff becomes ff.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[(static_cast<unsigned char>(c) >> 4) & 15];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// The lines read_mail.py prints for the mail file at path.
std::vector<std::string> ReadBack(const std::string& path)
{
    std::vector<std::string> lines;
    // The path stands in single quotes for the shell, so it may hold spaces but no single quote.
    const std::string command = std::string("/usr/bin/python3 ") + KT_READ_MAIL + " '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[4096];
    // A line longer than the buffer would arrive in pieces and be counted as several lines. A
    // script that fails shows up as too few lines, which is why callers check the count before
    // they use an index.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    ::pclose(pipe);
    return lines;
}

// The runtime folder is redirected through the environment to a folder of the test's own, because
// the copies of the attachments are put there.
class CAD_MailTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // Copied into a string because setenv may change the storage getenv points to. An unset
        // variable and an empty one are both kept as "" and both end up unset in TearDown.
        m_runtimeBefore = runtime ? runtime : "";
        ::setenv("XDG_RUNTIME_DIR", m_runtime.String().c_str(), 1);
        PfTestWriteFile(m_files.Path() / "Patio.vdn", kDrawing);
    }
    void TearDown() override
    {
        if (m_runtimeBefore.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_runtimeBefore.c_str(), 1);
        KtUtilTest::TearDown();
    }
    // A message that is valid in each part, so that a test can change one thing and know what
    // caused the result. The attachment's shown name differs from its file name on purpose.
    KtMailMessage Patio() const
    {
        KtMailMessage message;
        message.to = {"client@example.org"};
        message.subject = kSubject;
        message.text = "The plan of the patio.";
        message.attachments.push_back({(m_files.Path() / "Patio.vdn").string(), kSubject + ".vdn"});
        return message;
    }

    PfTestFolder m_runtime{"mail-runtime"};
    PfTestFolder m_files{"mail-files"};
    std::string m_runtimeBefore;
};

TEST_F(CAD_MailTest, TheMessageReadsBackWithItsSubjectNamesAndBytes)
{
    std::string error;
    // The time and the id are passed in, so the headers can be compared as fixed texts: 1798761600
    // is midnight UTC on the first of January 2027, and the id joins "42.7" to the sender's
    // address.
    const std::string text = KtMailBuildMessage(Patio(), "designer@example.org", 1798761600, "42.7", &error);
    ASSERT_FALSE(text.empty()) << error;
    EXPECT_NE(text.find("Date: Fri, 01 Jan 2027 00:00:00 +0000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Message-ID: <42.7.designer@example.org>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Content-Type: multipart/mixed;"), std::string::npos);
    const fs::path file = m_files.Path() / "mail.eml";
    PfTestWriteFile(file, text);
    const std::vector<std::string> read = ReadBack(file.string());
    // The script prints the subject, the attachment's name, its bytes in hex and the text, in this
    // order. The count must hold before the indexes below are used.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0], kSubject);
    EXPECT_EQ(read[1], kSubject + ".vdn");
    EXPECT_EQ(read[2], Hex(kDrawing));
    EXPECT_EQ(read[3], "The plan of the patio.");
}

TEST_F(CAD_MailTest, HeaderInjectionAndBadAddressesAreRefused)
{
    struct Case {
        const char* name;
        // Puts one fault into an otherwise valid message. The lambdas capture nothing and so
        // convert to a plain function pointer.
        void (*spoil)(KtMailMessage&);
        const char* from;
    };
    // A line break within a header value would end that header and start another, such as a Bcc
    // the user never entered. It must be refused in the subject, in an attachment's name and in an
    // address alike.
    const Case cases[] = {
        {"subject with CR LF", [](KtMailMessage& m) { m.subject = "Hi\r\nBcc: all@example.org"; }, "a@b.org"},
        {"subject with LF", [](KtMailMessage& m) { m.subject = "Hi\nBcc: x@y.org"; }, "a@b.org"},
        {"name with CR LF", [](KtMailMessage& m) { m.attachments[0].name = "a.vdn\r\nX-Evil: 1"; }, "a@b.org"},
        {"two at signs", [](KtMailMessage& m) { m.to = {"a@b@c"}; }, "a@b.org"},
        {"space", [](KtMailMessage& m) { m.to = {"a b@c.org"}; }, "a@b.org"},
        {"angle brackets", [](KtMailMessage& m) { m.cc = {"<a@b.org>"}; }, "a@b.org"},
        {"recipient with CR LF", [](KtMailMessage& m) { m.to = {"a@b.org\r\nBcc: c@d.org"}; }, "a@b.org"},
        {"no at sign", [](KtMailMessage& m) { m.to = {"nobody"}; }, "a@b.org"},
        {"bad sender", [](KtMailMessage&) {}, "me@"},
        {"attachment gone", [](KtMailMessage& m) { m.attachments[0].path += ".gone"; }, "a@b.org"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no fault is carried over to the next one.
        KtMailMessage message = Patio();
        c.spoil(message);
        std::string error;
        // A refusal is an empty text together with an error message; no partly built mail is
        // returned.
        EXPECT_EQ(KtMailBuildMessage(message, c.from, 0, "1", &error), "") << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(CAD_MailTest, XdgEmailGetsEveryPartAsItsOwnArgument)
{
    KtMailMessage message = Patio();
    message.cc = {"office@example.org"};
    // An address that begins with a dash would read as an option. The "--" in front of the
    // recipients makes it a plain argument.
    message.to.push_back("-x@example.org");
    EXPECT_EQ(KtMailXdgArguments(message),
        (std::vector<std::string>{"xdg-email", "--subject", kSubject, "--body", "The plan of the patio.", "--cc",
            "office@example.org", "--attach", (m_files.Path() / "Patio.vdn").string(), "--", "client@example.org",
            "-x@example.org"}));
    EXPECT_EQ(KtMailXdgArguments(KtMailMessage()), std::vector<std::string>{"xdg-email"});
}

TEST_F(CAD_MailTest, AttachmentsAreCopiedIntoAPrivateFolderAndAFifoIsRefused)
{
    KtMailMessage message = Patio();
    // The empty name makes the copy take the file's own name, Patio.vdn. Both copies must still
    // get paths of their own, or one would overwrite the other.
    message.attachments.push_back({(m_files.Path() / "Patio.vdn").string(), ""}); // the same file twice
    std::string error;
    ASSERT_TRUE(KtMailCopyAttachments(message, &error)) << error;
    fs::remove(m_files.Path() / "Patio.vdn"); // the caller may delete its file at once
    ASSERT_EQ(message.attachments.size(), 2u);
    EXPECT_NE(message.attachments[0].path, message.attachments[1].path);
    for (const KtMailAttachment& a : message.attachments) {
        // rfind from position 0 tests whether the path begins with this text.
        EXPECT_EQ(a.path.rfind(m_runtime.String() + "/verdigo-mail-", 0), 0u) << a.path;
        EXPECT_EQ(PfTestReadFile(a.path), kDrawing);
    }
    EXPECT_EQ(fs::path(message.attachments[1].path).filename(), "Patio.vdn");
    // Each copy lies in a subfolder of the private folder, so the private folder is two levels
    // above the file. It must be open to its owner alone.
    const fs::path folder = fs::path(message.attachments[0].path).parent_path().parent_path();
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    const fs::path fifo = m_files.Path() / "pipe.vdn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    KtMailMessage piped;
    piped.attachments.push_back({fifo.string(), ""});
    // Starts as true, so the false expected below can only come from the call. Opening a fifo for
    // reading can block until someone writes to it, hence the helper that checks whether the call
    // returns.
    bool copied = true;
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(fifo, [&] { copied = KtMailCopyAttachments(piped, &error); }));
    EXPECT_FALSE(copied);
}

// The SMTP server of data/smtp_server.py, stopped by its pid.
class SmtpServer : public PfTestPortServer {
public:
    explicit SmtpServer(const std::string& folder)
        : PfTestPortServer({"/usr/bin/python3", KT_SMTP_SERVER, folder, "designer", "s3cret"})
    {
    }
};

// The compose window of the test: addresses the message and sends it.
class Addressing : public KtMailComposer {
public:
    explicit Addressing(std::vector<std::string> to) : m_to(std::move(to)) {}
    // Fills in the recipient and notes the call before it answers, so the test can tell a
    // cancelled window from one that was not shown.
    bool Compose(KtMailMessage& message) override
    {
        message.to = m_to;
        composed = true;
        return !cancel;
    }
    bool composed = false;
    bool cancel = false;

private:
    std::vector<std::string> m_to;
};

TEST_F(CAD_MailTest, TheSettingsServerSendsTheComposedMessageAndTellsARefusal)
{
    // Declared before the server, so it is destroyed after it and the server does not lose its
    // folder while it still runs.
    PfTestFolder inbox{"mail-inbox"};
    SmtpServer server(inbox.String());
    ASSERT_GT(server.Port(), 0);
    PfSettings& settings = KtAppSettings();
    settings.SetString(kMailSettingsKey, "Server", "smtp://127.0.0.1:" + std::to_string(server.Port()));
    settings.SetString(kMailSettingsKey, "User", "designer");
    settings.SetString(kMailSettingsKey, "DataBits", "czNjcmV0"); // "s3cret"
    settings.SetString(kMailSettingsKey, "Sender", "designer@example.org");
    Addressing composer({"client@example.org"});
    // Returns the composer set before, which is put back at the end because the setting outlives
    // this test's local object.
    KtMailComposer* before = KtSetMailComposer(&composer);

    const std::vector<std::string> paths{(m_files.Path() / "Patio.vdn").string()};
    const std::vector<std::string> names{kSubject + ".vdn"};
    EXPECT_TRUE(CAD_SendMail(&paths, &names, kSubject.c_str(), "See the plan."));
    EXPECT_TRUE(composer.composed);
    EXPECT_TRUE(m_out.boxes.empty());
    // The server numbers what it receives. This is the first message, and the missing 2.eml
    // further down proves that none of the later calls delivered one.
    const fs::path received = inbox.Path() / "1.eml";
    ASSERT_TRUE(fs::exists(received));
    const std::vector<std::string> read = ReadBack(received.string());
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0], kSubject);
    EXPECT_EQ(read[1], kSubject + ".vdn");
    EXPECT_EQ(read[2], Hex(kDrawing));

    // Cancel in the compose window: nothing sent, no message, true.
    composer.cancel = true;
    EXPECT_TRUE(CAD_SendMail(&paths, &names, "x", "y"));
    EXPECT_FALSE(fs::exists(inbox.Path() / "2.eml"));
    composer.cancel = false;

    // A refused recipient: false, the server's reply told, nothing sent.
    Addressing refused({"refuse@example.org"});
    KtSetMailComposer(&refused);
    EXPECT_FALSE(CAD_SendMail(&paths, &names, "x", "y"));
    // The boxes add up over the test: none after the first two sends, then one more for each
    // failure, so the newest has the index 0, 1 and 2 in turn.
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("The mail was not sent."), std::string::npos) << m_out.boxes[0].text;
    EXPECT_FALSE(fs::exists(inbox.Path() / "2.eml"));

    // A wrong password: false, told, and the password is not in the text.
    KtSetMailComposer(&composer);
    settings.SetString(kMailSettingsKey, "DataBits", "d3Jvbmc="); // "wrong"
    EXPECT_FALSE(CAD_SendMail(&paths, &names, "x", "y"));
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[1].text.find("wrong"), std::string::npos) << m_out.boxes[1].text;
    EXPECT_FALSE(fs::exists(inbox.Path() / "2.eml"));

    // Without a sender the settings are incomplete (10118).
    settings.SetString(kMailSettingsKey, "Sender", "");
    EXPECT_FALSE(CAD_SendMail(&paths, &names, "x", "y"));
    ASSERT_EQ(m_out.boxes.size(), 3u);
    EXPECT_NE(m_out.boxes[2].text.find("settings are incomplete"), std::string::npos) << m_out.boxes[2].text;
    KtSetMailComposer(before);
}

TEST_F(CAD_MailTest, WithoutAComposeWindowTheDesktopsMailProgramGetsTheMailEvenWithAServerSet)
{
    // A mail program of the test's that writes down what it was given.
    const fs::path bin = m_files.Path() / "bin";
    fs::create_directory(bin);
    const fs::path heard = m_files.Path() / "heard.txt";
    // The script writes to a .part file and renames it when it is complete. The test waits for
    // heard.txt to exist and would otherwise be able to read it half written.
    PfTestWriteFile(bin / "xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + heard.string() + ".part' && mv '"
        + heard.string() + ".part' '" + heard.string() + "'\n");
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    // Kept as a string, since the next setenv replaces the value. The test's folder goes to the
    // front of PATH so that its xdg-email is found before an installed one.
    const std::string pathBefore = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
    // A server is set on a port where no mail server is expected. The call must succeed without
    // it, since without a compose window the desktop's program is used.
    KtAppSettings().SetString(kMailSettingsKey, "Server", "smtp://127.0.0.1:1");
    KtAppSettings().SetString(kMailSettingsKey, "Sender", "designer@example.org");
    KtMailComposer* before = KtSetMailComposer(nullptr);
    const std::vector<std::string> paths{(m_files.Path() / "Patio.vdn").string()};
    const bool sent = CAD_SendMail(&paths, nullptr, kSubject.c_str(), nullptr);
    // Waits up to 500 times 10 milliseconds, five seconds in all, because the mail program may
    // still be running when CAD_SendMail returns.
    for (int i = 0; i < 500 && !fs::exists(heard); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", pathBefore.c_str(), 1);
    KtSetMailComposer(before);
    // Checked only now, after PATH and the composer have been put back, so the result was kept in
    // a variable.
    EXPECT_TRUE(sent);
    EXPECT_TRUE(m_out.boxes.empty());
    const std::string args = PfTestReadFile(heard);
    // Without a text there is no --body argument. The attachment is the private copy, not the
    // caller's file, and its folder name varies, so only the beginning is compared.
    EXPECT_EQ(args.rfind("--subject\n" + kSubject + "\n--attach\n" + m_runtime.String() + "/verdigo-mail-", 0), 0u)
        << args;
}

} // namespace
