// Remote addresses split, checked and shown without a password, the
// password's stored form, and the FTP site profiles of the user's settings.
#include "core/settings/KtRemoteAddress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/settings/CAD_FileRemote.h"
#include "core/settings/CAD_Reg.h"
#include "platform/PfSettings.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

struct AddressCase {
    const char* name;
    std::string url;
    bool valid;
    const char* scheme = "";
    const char* user = "";
    const char* password = "";
    const char* host = "";
    int port = 0;
    const char* path = "";
    const char* shown = "";
};

const AddressCase kAddressCases[] = {
    {"Plain", "ftp://127.0.0.1/plans/Backyard.vdn", true, "ftp", "", "", "127.0.0.1", 0, "/plans/Backyard.vdn",
        "ftp://127.0.0.1/plans/Backyard.vdn"},
    {"CapitalScheme", "FTP://Host/a.vdn", true, "ftp", "", "", "Host", 0, "/a.vdn", "ftp://Host/a.vdn"},
    {"UserAndPassword", "ftp://u:pw9@host:2121/d/a.vdn", true, "ftp", "u", "pw9", "host", 2121, "/d/a.vdn",
        "ftp://u@host:2121/d/a.vdn"},
    {"EncodedPassword", "ftps://gard%40ener:p%3Aw%2Fd@host/a.vdn", true, "ftps", "gard@ener", "p:w/d", "host", 0,
        "/a.vdn", "ftps://gard%40ener@host/a.vdn"},
    {"PasswordWithAt", "ftp://u:p@ss@host/a", true, "ftp", "u", "p@ss", "host", 0, "/a", "ftp://u@host/a"},
    {"Ipv6", "ftp://[::1]:21/a", true, "ftp", "", "", "[::1]", 21, "/a", "ftp://[::1]:21/a"},
    {"HttpsWithQuery", "https://h/x.vdn?v=1", true, "https", "", "", "h", 0, "/x.vdn?v=1", "https://h/x.vdn?v=1"},
    {"NoPath", "http://h", true, "http", "", "", "h", 0, "/", "http://h/"},
    {"NoHost", "ftp://", false},
    {"OnlyPath", "ftp:///a.vdn", false},
    {"UnclosedBracket", "ftp://[::1", false},
    {"PortTooLarge", "ftp://h:99999/a", false},
    {"PortZero", "ftp://h:0/a", false},
    {"PortEmpty", "ftp://h:/a", false},
    {"PortNotANumber", "ftp://h:2x/a", false},
    {"EncodedNul", "ftp://h/a%00.vdn", false},
    {"BrokenEscape", "ftp://h/a%2", false},
    {"ClimbsOut", "ftp://h/plans/../etc/passwd", false},
    {"ClimbsOutEncoded", "ftp://h/plans/%2e%2e/x", false},
    {"LineBreak", "ftp://h/a\r\nDELE x", false},
    {"Space", "ftp://h/a b", false},
    {"OtherScheme", "file:///etc/passwd", false},
    {"NoScheme", "h/a.vdn", false},
    {"TooLong", "ftp://h/" + std::string(kRemoteAddressMaxChars, 'a'), false},
    {"QueryOnFtp", "ftp://h/a?x", false},
};

class KtRemoteAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(KtRemoteAddressTest, SplitsCheckedPartsAndShowsNoPassword)
{
    const AddressCase& c = GetParam();
    const std::optional<KtRemoteAddress> a = KtSplitRemoteAddress(c.url);
    ASSERT_EQ(a.has_value(), c.valid);
    if (!c.valid) {
        EXPECT_EQ(KtRemoteShown(c.url), c.url); // no address of ours: as it is
        return;
    }
    EXPECT_EQ(a->scheme, c.scheme);
    EXPECT_EQ(a->user, c.user);
    EXPECT_EQ(a->password, c.password);
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->path, c.path);
    EXPECT_EQ(a->Shown(), c.shown);
    EXPECT_EQ(KtRemoteShown(c.url), c.shown);
    if (*c.password) {
        EXPECT_EQ(KtRemoteShown(c.url).find(c.password), std::string::npos);
    }
    EXPECT_EQ(a->Bare().find('@'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Addresses, KtRemoteAddressTest, ::testing::ValuesIn(kAddressCases),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(KtRemoteDataBits, ThePasswordIsStoredAsBase64AndReadBack)
{
    // Values of RFC 4648's examples.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, bits] : cases) {
        EXPECT_EQ(KtRemoteEncodeDataBits(plain), bits);
        EXPECT_EQ(KtRemoteDecodeDataBits(bits), std::optional<std::string>(plain));
    }
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg=="})
        EXPECT_EQ(KtRemoteDecodeDataBits(bad), std::nullopt) << bad;
}

class KtFtpProfileTest : public KtUtilTest {
protected:
    void AddProfile(const std::string& name, const std::string& host, const std::string& user,
        const std::string& password, const char* anonymous)
    {
        const std::string key = std::string("Software\\Halvern\\") + kFtpConnectArea + "\\" + name;
        PfSettings& s = KtRegSettings();
        s.SetString(key, "ConnectionPoint", host);
        s.SetString(key, "UserID", user);
        s.SetString(key, "DataBits", KtRemoteEncodeDataBits(password));
        s.SetString(key, "URL", "ftp://" + host + "/");
        s.SetString(key, "AuxData", "aux-" + name);
        if (anonymous)
            s.SetString(key, "Anonymous", anonymous);
    }
};

TEST_F(KtFtpProfileTest, TheFirstProfileOfTheHostIsReadAndAMissingAnonymousValueMeansAnonymous)
{
    AddProfile("a-first", "Plans.Example", "gardener", "s3cret", "0");
    AddProfile("b-second", "plans.example", "other", "x", "0");
    AddProfile("c-open", "open.example", "guest", "", nullptr);
    char user[64] = {}, password[64] = {}, url[64] = {}, extra[64] = {};
    int anonymous = -1;
    ASSERT_TRUE(CAD_RegGetFtpProfile(" FTPConnect ", " plans.EXAMPLE ", user, password, nullptr, url, &anonymous, extra,
        sizeof user));
    EXPECT_STREQ(user, "gardener");
    EXPECT_STREQ(password, "s3cret");
    EXPECT_STREQ(url, "ftp://Plans.Example/");
    EXPECT_STREQ(extra, "aux-a-first");
    EXPECT_EQ(anonymous, 0);
    // A user asked for picks that user's profile.
    std::strcpy(user, "OTHER");
    ASSERT_TRUE(CAD_RegGetFtpProfile("FTPConnect", "plans.example", user, password, nullptr, nullptr, nullptr, nullptr,
        sizeof user));
    EXPECT_STREQ(password, "x");
    ASSERT_TRUE(CAD_RegGetFtpProfile("FTPConnect", "open.example", nullptr, nullptr, nullptr, nullptr, &anonymous,
        nullptr, 64));
    EXPECT_EQ(anonymous, 1);
    EXPECT_FALSE(CAD_RegGetFtpProfile("FTPConnect", "nowhere.example", nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, 64));
    EXPECT_FALSE(CAD_RegGetFtpProfile("", "plans.example", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 64));
    EXPECT_FALSE(CAD_RegGetFtpProfile("FTPConnect", "  ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 64));
    // A password longer than its buffer fails the read; a longer text is
    // left empty.
    char small[4] = "zz";
    EXPECT_FALSE(CAD_RegGetFtpProfile("FTPConnect", "plans.example", nullptr, small, nullptr, nullptr, nullptr,
        nullptr, sizeof small));
    char shortUrl[4] = "zz";
    ASSERT_TRUE(CAD_RegGetFtpProfile("FTPConnect", "open.example", nullptr, nullptr, nullptr, shortUrl, nullptr,
        nullptr, sizeof shortUrl));
    EXPECT_STREQ(shortUrl, "");
}

} // namespace
