#include "core/settings/CAD_FileRemote.h"

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtRemoteAddress.h"
#include "platform/PfNet.h"
#include "platform/PfSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

std::string Trim(const char* text)
{
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Copies value into buffer of size when it fits (with its terminator);
// otherwise leaves the buffer empty and answers false.
bool Give(char* buffer, size_t size, const std::string& value)
{
    if (!buffer || size == 0)
        return true;
    buffer[0] = '\0';
    if (value.size() + 1 > size)
        return false;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return true;
}

std::string& LastError()
{
    thread_local std::string error;
    return error;
}

// Passwords typed into addresses, for the time the program runs: the save
// of a drawing opened from "ftp://u:p@host/…" goes back as "ftp://u@host/…".
std::map<std::string, std::string>& TypedPasswords()
{
    static std::map<std::string, std::string> passwords;
    return passwords;
}

std::string CredentialKey(const KtRemoteAddress& address)
{
    return address.scheme + "://" + address.user + "@" + address.host + ":" + std::to_string(address.port);
}

std::string AreaKey(const std::string& area) { return "Software\\Halvern\\" + area; }

// A private folder for a fetched file: the user's runtime area, else /tmp.
std::string PrivateFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string pattern = std::string(runtime && *runtime == '/' ? runtime : "/tmp") + "/verdigo-remote-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return {};
    return name.data();
}

// The file name of the address's path, decoded enough to be a name.
std::string FileNameOf(const KtRemoteAddress& address)
{
    std::string name = address.path.substr(address.path.find_last_of('/') + 1);
    const size_t query = name.find_first_of("?#");
    if (query != std::string::npos)
        name.resize(query);
    for (char& c : name)
        if (c == '%' || c == '\\')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "remote.vdn";
    return name.substr(0, 200);
}

} // namespace

bool CAD_RegGetFtpProfile(const char* area, const char* host, char* user, char* password, char* plainPassword,
    char* url, int* anonymous, char* extra, size_t size)
{
    const std::string areaName = Trim(area);
    const std::string hostName = Trim(host);
    if (areaName.empty() || hostName.empty())
        return false;
    // The user buffer holds the user to look for, within its size.
    const std::string wantedUser = user && size ? Trim(std::string(user, ::strnlen(user, size)).c_str()) : std::string();
    PfSettings& settings = KtRegSettings();
    const std::string areaKey = AreaKey(areaName);
    for (const std::string& profile : settings.GetSubkeys(PfSettingsRoot::CurrentUser, areaKey)) {
        const std::string key = areaKey + "\\" + profile;
        const auto get = [&](const char* name) { return settings.GetString(PfSettingsRoot::CurrentUser, key, name); };
        const std::optional<std::string> storedUser = get("UserID");
        if (!wantedUser.empty() && (!storedUser || !EqualNoCase(*storedUser, wantedUser)))
            continue;
        const std::optional<std::string> point = get("ConnectionPoint");
        if (!point || !EqualNoCase(Trim(point->c_str()), hostName))
            continue;
        Give(user, size, storedUser.value_or(""));
        if (password) {
            const std::optional<std::string> bits = get("DataBits");
            const std::optional<std::string> decoded = bits ? KtRemoteDecodeDataBits(*bits) : std::string();
            if (!decoded || !Give(password, size, *decoded))
                return false;
        }
        Give(plainPassword, size, get("Password").value_or(""));
        Give(url, size, get("URL").value_or(""));
        if (anonymous)
            *anonymous = get("Anonymous").value_or("") == "0" ? 0 : 1;
        Give(extra, size, get("AuxData").value_or(""));
        return true;
    }
    return false;
}

const std::string& CAD_FileRemoteError() { return LastError(); }

bool CAD_FileRemoteTransfer(const char* url, std::string& local, int direction)
{
    LastError().clear();
    if (!url || (direction != kRemoteFetch && direction != kRemoteSend))
        return false;
    const std::optional<KtRemoteAddress> address = KtSplitRemoteAddress(url);
    if (!address) {
        LastError() = "The address is not one that can be opened.";
        return false;
    }
    PfNetOptions options;
    options.user = address->user;
    options.password = address->password;
    if (!address->user.empty()) {
        std::string& typed = TypedPasswords()[CredentialKey(*address)];
        if (!address->password.empty())
            typed = address->password;
        else
            options.password = typed;
    }
    if (address->IsFtp() && options.user.empty()) {
        char user[520] = {};
        char password[520] = {};
        int anonymous = 1;
        std::string host = address->host;
        if (CAD_RegGetFtpProfile(kFtpConnectArea, host.c_str(), user, password, nullptr, nullptr, &anonymous, nullptr,
                sizeof user)
            && !anonymous) {
            options.user = user;
            options.password = password;
        }
        std::memset(password, 0, sizeof password);
    }
    options.caFile =
        KtRegSettings().GetString(PfSettingsRoot::CurrentUser, AreaKey(kFtpConnectArea), "CAFile").value_or("");
    const std::string bare = address->Bare();
    PfNetResult result;
    if (direction == kRemoteSend) {
        if (!address->IsFtp()) {
            LastError() = "Only an FTP or FTPS address takes a drawing.";
            return false;
        }
        result = PfNetSend(bare, local, options);
    } else {
        const std::string folder = PrivateFolder();
        if (folder.empty()) {
            LastError() = "No private folder can be made for the fetched drawing.";
            return false;
        }
        const std::string path = folder + "/" + FileNameOf(*address);
        result = PfNetFetch(bare, path, options);
        if (result.ok)
            local = path;
        else
            ::rmdir(folder.c_str());
    }
    if (!result.ok)
        LastError() = address->Shown() + ": " + result.error;
    return result.ok;
}
