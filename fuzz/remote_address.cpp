// Remote addresses from any bytes, and the FTP site profile lookup of a
// damaged settings file: the splitter answers within its limits, the shown
// address never holds the password and splits again to the same parts
// without it, the bare address holds neither user nor password, and the
// profile lookup ends with terminated texts inside their buffers.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/settings/CAD_FileRemote.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtRemoteAddress.h"
#include "platform/PfSettings.h"

#include <cstdlib>
#include <cstring>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "ftp://127.0.0.1:2121/plans/Backyard.vdn",
        "ftp://u:p@host/a.vdn",
        "ftps://gard%40ener:p%3Aw@[::1]:990/x/y.vdn",
        "https://h/x.vdn?v=1#frag",
        "ftp://",
        "ftp://[::1",
        "ftp://h:99999/a",
        "ftp://h/a%00b",
        "ftp://h/../x",
        "FTP://H/%2E%2E/x",
        "http://u@@h/a",
        std::string("ftp://h/") + std::string(5000, 'a'),
        std::string("ftp://h/\0x", 10),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const std::optional<KtRemoteAddress> a = KtSplitRemoteAddress(url);
    if (!a)
        return 0;
    if (url.size() > kRemoteAddressMaxChars || a->host.empty() || a->port < 0 || a->port > 65535 || a->path.empty())
        std::abort();
    const std::string shown = a->Shown();
    // The password may not stand before the path; the path itself is the
    // user's own text and may hold anything.
    const std::string head = shown.substr(0, shown.size() - a->path.size());
    if (!a->password.empty() && head.find(":" + a->password + "@") != std::string::npos)
        std::abort();
    const std::optional<KtRemoteAddress> again = KtSplitRemoteAddress(shown);
    if (!again || again->user != a->user || !again->password.empty() || again->host != a->host
        || again->port != a->port || again->path != a->path || again->scheme != a->scheme)
        std::abort();
    const std::string bare = a->Bare();
    const std::optional<KtRemoteAddress> plain = KtSplitRemoteAddress(bare);
    if (!plain || !plain->user.empty() || !plain->password.empty())
        std::abort();
    // The profile lookup for the host, over the settings the earlier inputs
    // left: a profile of the first host seen is written once.
    FuzzInstallKtApp();
    static bool written = false;
    if (!written) {
        written = true;
        const std::string key = std::string("Software\\Halvern\\") + kFtpConnectArea + "\\fuzz";
        KtRegSettings().SetString(key, "ConnectionPoint", a->host);
        KtRegSettings().SetString(key, "UserID", a->user);
        KtRegSettings().SetString(key, "DataBits", KtRemoteEncodeDataBits(a->password));
        KtRegSettings().SetString(key, "URL", std::string(url));
    }
    char user[16], password[16], url2[16], extra[16];
    std::memset(user, 0x5A, sizeof user);
    user[0] = '\0'; // no user asked for
    int anonymous = 0;
    if (CAD_RegGetFtpProfile(kFtpConnectArea, a->host.c_str(), user, password, nullptr, url2, &anonymous, extra,
            sizeof user)) {
        for (const char* text : {user, password, url2, extra})
            if (!std::memchr(text, '\0', 16))
                std::abort();
    }
    // A password stored and read back is the same.
    const std::optional<std::string> back = KtRemoteDecodeDataBits(KtRemoteEncodeDataBits(a->path));
    if (!back || *back != a->path)
        std::abort();
    return 0;
}
