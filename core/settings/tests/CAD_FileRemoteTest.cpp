// Documents fetched from and sent to servers the test starts on 127.0.0.1
// (an FTP server with an account, an HTTPS server with the test's own
// certificate authority), each stopped by its pid: the profile's password
// logs in, a wrong one fails with the server's reply and no password in the
// reason, certificates are verified, a stalled or refused fetch leaves
// nothing behind.
#include "core/settings/CAD_FileRemote.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtRemoteAddress.h"
#include "platform/PfNet.h"
#include "platform/PfSettings.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestPortServer.h"

namespace {

namespace fs = std::filesystem;

// A server of data/net_server.py, stopped by its pid.
class TestServer : public PfTestPortServer {
public:
    explicit TestServer(const std::vector<std::string>& args) : PfTestPortServer(Argv(args)) {}

private:
    static std::vector<std::string> Argv(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{"/usr/bin/python3", KT_NET_SERVER};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
};

class CAD_FileRemoteTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        fs::create_directories(m_home / "plans");
        fs::create_directories(m_certs);
        PfTestWriteFile(m_home / "plans" / "Backyard.vdn", m_drawing);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        m_runtimeBefore = runtime ? runtime : "";
        ::setenv("XDG_RUNTIME_DIR", m_runtime.String().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_runtimeBefore.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_runtimeBefore.c_str(), 1);
        KtUtilTest::TearDown();
    }
    void Profile(const std::string& password, const char* anonymous = "0")
    {
        const std::string key = std::string("Software\\Halvern\\") + kFtpConnectArea + "\\site";
        KtRegSettings().SetString(key, "ConnectionPoint", "127.0.0.1");
        KtRegSettings().SetString(key, "UserID", "gardener");
        KtRegSettings().SetString(key, "DataBits", KtRemoteEncodeDataBits(password));
        KtRegSettings().SetString(key, "Anonymous", anonymous);
    }
    void TrustTheTestAuthority()
    {
        KtRegSettings().SetString(std::string("Software\\Halvern\\") + kFtpConnectArea, "CAFile",
            (m_certs / "ca.pem").string());
    }
    // What the private runtime folder holds: the fetched files' folders.
    std::vector<std::string> Fetched() const { return PfTestFolderNames(m_runtime.Path()); }

    PfTestFolder m_server{"remote-server"};
    PfTestFolder m_runtime{"remote-runtime"};
    fs::path m_home = m_server.Path() / "home";
    fs::path m_certs = m_server.Path() / "certs";
    std::string m_drawing = std::string("VDN drawing bytes\0\x01\x02\xff", 22);
    std::string m_runtimeBefore;
};

TEST_F(CAD_FileRemoteTest, AProfilesPasswordFetchesTheDrawingAndSendsItBack)
{
    TestServer server({"ftp", m_home.string(), m_certs.string(), "gardener", "s3cret"});
    ASSERT_GT(server.Port(), 0);
    Profile("s3cret");
    const std::string url = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/plans/Backyard.vdn";
    std::string local;
    ASSERT_TRUE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteFetch)) << CAD_FileRemoteError();
    EXPECT_EQ(fs::path(local).filename(), "Backyard.vdn");
    EXPECT_EQ(PfTestReadFile(local), m_drawing);
    EXPECT_EQ(fs::status(fs::path(local).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    // Changed and sent back: the server has the new bytes, nothing else
    // lands in its folder.
    const std::string changed = m_drawing + "one more line";
    PfTestWriteFile(local, changed);
    ASSERT_TRUE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteSend)) << CAD_FileRemoteError();
    EXPECT_EQ(PfTestReadFile(m_home / "plans" / "Backyard.vdn"), changed);
    EXPECT_EQ(PfTestFolderNames(m_home / "plans"), std::vector<std::string>{"Backyard.vdn"});
    // A path with one "/" sends into the root folder.
    const std::string root = "FTP://127.0.0.1:" + std::to_string(server.Port()) + "/Front.vdn";
    ASSERT_TRUE(CAD_FileRemoteTransfer(root.c_str(), local, kRemoteSend)) << CAD_FileRemoteError();
    EXPECT_EQ(PfTestReadFile(m_home / "Front.vdn"), changed);
    std::string untouched = "x";
    EXPECT_FALSE(CAD_FileRemoteTransfer(url.c_str(), untouched, 2));
    EXPECT_EQ(untouched, "x");
}

TEST_F(CAD_FileRemoteTest, AWrongPasswordFailsWithTheServersReplyAndChangesNothing)
{
    TestServer server({"ftp", m_home.string(), m_certs.string(), "gardener", "s3cret"});
    ASSERT_GT(server.Port(), 0);
    Profile("wrong-pass");
    const std::string url = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/plans/Backyard.vdn";
    std::string local = "unchanged";
    EXPECT_FALSE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteFetch));
    EXPECT_EQ(local, "unchanged");
    const std::string error = CAD_FileRemoteError();
    EXPECT_NE(error.find("530"), std::string::npos) << error;
    EXPECT_EQ(error.find("wrong-pass"), std::string::npos) << error;
    EXPECT_TRUE(Fetched().empty()) << "a failed fetch left a folder behind";
    // A password typed into the address logs in instead, and stays out of
    // the reason of a failure.
    const std::string typed = "ftp://gardener:typed-pw@127.0.0.1:" + std::to_string(server.Port()) + "/plans/None.vdn";
    EXPECT_FALSE(CAD_FileRemoteTransfer(typed.c_str(), local, kRemoteFetch));
    EXPECT_EQ(CAD_FileRemoteError().find("typed-pw"), std::string::npos) << CAD_FileRemoteError();
    EXPECT_NE(CAD_FileRemoteError().find("ftp://gardener@127.0.0.1"), std::string::npos) << CAD_FileRemoteError();
    const std::string good = "ftp://gardener:s3cret@127.0.0.1:" + std::to_string(server.Port()) + "/plans/Backyard.vdn";
    ASSERT_TRUE(CAD_FileRemoteTransfer(good.c_str(), local, kRemoteFetch)) << CAD_FileRemoteError();
    // The save goes back by the shown address, the typed password kept in
    // memory only.
    const std::string shown = KtRemoteShown(good);
    EXPECT_EQ(shown.find("s3cret"), std::string::npos);
    ASSERT_TRUE(CAD_FileRemoteTransfer(shown.c_str(), local, kRemoteSend)) << CAD_FileRemoteError();
    EXPECT_EQ(PfTestReadFile(m_home / "plans" / "Backyard.vdn"), m_drawing);
}

TEST_F(CAD_FileRemoteTest, HttpsIsFetchedOnlyWithATrustedCertificateForItsName)
{
    TestServer server({"https", m_home.string(), m_certs.string(), "-", "-"});
    ASSERT_GT(server.Port(), 0);
    const std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/plans/Backyard.vdn";
    std::string local;
    // The system's store does not know the test's authority.
    EXPECT_FALSE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteFetch));
    EXPECT_TRUE(Fetched().empty());
    TrustTheTestAuthority();
    ASSERT_TRUE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteFetch)) << CAD_FileRemoteError();
    EXPECT_EQ(PfTestReadFile(local), m_drawing);
    // A missing file is a failure, not an error page saved as the drawing.
    std::string missing = "unchanged";
    const std::string none = "https://127.0.0.1:" + std::to_string(server.Port()) + "/plans/None.vdn";
    EXPECT_FALSE(CAD_FileRemoteTransfer(none.c_str(), missing, kRemoteFetch));
    EXPECT_NE(CAD_FileRemoteError().find("404"), std::string::npos) << CAD_FileRemoteError();
    EXPECT_EQ(missing, "unchanged");
    // HTTPS takes nothing.
    EXPECT_FALSE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteSend));
}

TEST_F(CAD_FileRemoteTest, ACertificateForAnotherNameIsRefused)
{
    TestServer server({"https", m_home.string(), m_certs.string(), "-", "-", "--wrong-name"});
    ASSERT_GT(server.Port(), 0);
    TrustTheTestAuthority();
    const std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/plans/Backyard.vdn";
    std::string local = "unchanged";
    EXPECT_FALSE(CAD_FileRemoteTransfer(url.c_str(), local, kRemoteFetch));
    EXPECT_EQ(local, "unchanged");
    EXPECT_TRUE(Fetched().empty());
}

TEST_F(CAD_FileRemoteTest, AStalledFetchEndsAtItsTimeOutAndLeavesNothing)
{
    TestServer server({"https", m_home.string(), m_certs.string(), "-", "-", "--stall"});
    ASSERT_GT(server.Port(), 0);
    const fs::path target = m_runtime.Path() / "stalled.vdn";
    PfNetOptions options;
    options.caFile = (m_certs / "ca.pem").string();
    options.stallSeconds = 2;
    const auto start = std::chrono::steady_clock::now();
    const PfNetResult result =
        PfNetFetch("https://127.0.0.1:" + std::to_string(server.Port()) + "/x.vdn", target.string(), options);
    EXPECT_FALSE(result.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(Fetched().empty()) << "a partial file stays";
}

TEST_F(CAD_FileRemoteTest, AFetchLargerThanItsLimitFailsAndLeavesNothing)
{
    TestServer server({"https", m_home.string(), m_certs.string(), "-", "-"});
    ASSERT_GT(server.Port(), 0);
    const fs::path target = m_runtime.Path() / "large.vdn";
    PfNetOptions options;
    options.caFile = (m_certs / "ca.pem").string();
    options.maxBytes = 8;
    const PfNetResult result =
        PfNetFetch("https://127.0.0.1:" + std::to_string(server.Port()) + "/plans/Backyard.vdn", target.string(), options);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("larger than 8 bytes"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
