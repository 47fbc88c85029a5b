#include "platform/PfNet.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return Lower(text.substr(0, std::char_traits<char>::length(prefix))) == prefix;
}

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Download {
    PfAtomicFile* file = nullptr;
    uint64_t bytes = 0;
    uint64_t max = 0;
    bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    auto* download = static_cast<Download*>(user);
    const size_t n = size * count;
    download->bytes += n;
    if (download->max && download->bytes > download->max) {
        download->tooLarge = true;
        return 0;
    }
    return download->file->Write(data, n) ? n : 0;
}

size_t OnRead(char* buffer, size_t size, size_t count, void* user)
{
    const int fd = *static_cast<int*>(user);
    const ssize_t got = ::read(fd, buffer, size * count);
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// A handle with the options every transfer shares.
std::unique_ptr<CURL, CurlDeleter> Handle(const std::string& url, const PfNetOptions& options, char* errorBuffer)
{
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return curl;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https,smtp,smtps");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
    if (!options.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, options.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, options.password.c_str());
    }
    // On ftp:// the session turns to TLS whenever the server offers it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, options.requireTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    return curl;
}

PfNetResult Finish(CURL* curl, CURLcode code, const char* errorBuffer)
{
    PfNetResult result;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.ok = code == CURLE_OK;
    if (!result.ok)
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return result;
}

} // namespace

bool PfNetSupports(const std::string& url, bool sending)
{
    if (StartsWith(url, "ftp://") || StartsWith(url, "ftps://"))
        return true;
    return !sending && (StartsWith(url, "http://") || StartsWith(url, "https://"));
}

PfNetResult PfNetFetch(const std::string& url, const std::string& localPath, const PfNetOptions& options)
{
    PfNetResult failed;
    if (!PfNetSupports(url, false)) {
        failed.error = "The address is not an FTP, FTPS, HTTP or HTTPS address.";
        return failed;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    auto curl = Handle(url, options, errorBuffer);
    if (!curl) {
        failed.error = "The network library cannot start.";
        return failed;
    }
    PfAtomicFile file(localPath, 0600);
    if (!file.IsOpen()) {
        failed.error = file.ErrorText();
        return failed;
    }
    Download download{&file, 0, options.maxBytes, false};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    const CURLcode code = curl_easy_perform(curl.get());
    PfNetResult result = Finish(curl.get(), code, errorBuffer);
    if (download.tooLarge)
        result.error = "The file is larger than " + std::to_string(options.maxBytes) + " bytes.";
    if (result.ok && !file.Commit()) {
        result.ok = false;
        result.error = file.ErrorText();
    }
    if (!result.ok)
        file.Abandon();
    return result;
}

PfNetResult PfNetSend(const std::string& url, const std::string& localPath, const PfNetOptions& options)
{
    PfNetResult failed;
    if (!PfNetSupports(url, true)) {
        failed.error = "Only FTP and FTPS addresses take a file.";
        return failed;
    }
    int fd = PfOpenRegularFile(localPath, O_RDONLY);
    if (fd < 0) {
        failed.error = "The file " + localPath + " cannot be read.";
        return failed;
    }
    struct stat st {};
    ::fstat(fd, &st);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    auto curl = Handle(url, options, errorBuffer);
    if (!curl) {
        ::close(fd);
        failed.error = "The network library cannot start.";
        return failed;
    }
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, OnRead);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &fd);
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(st.st_size));
    const CURLcode code = curl_easy_perform(curl.get());
    ::close(fd);
    return Finish(curl.get(), code, errorBuffer);
}

namespace {

struct MailSource {
    const std::string* text;
    size_t at = 0;
};

size_t OnMailRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* source = static_cast<MailSource*>(user);
    const size_t n = std::min(size * count, source->text->size() - source->at);
    std::memcpy(buffer, source->text->data() + source->at, n);
    source->at += n;
    return n;
}

} // namespace

PfNetResult PfNetSendMail(const std::string& url, const std::string& from, const std::vector<std::string>& recipients,
    const std::string& message, const PfNetOptions& options)
{
    PfNetResult failed;
    if (!StartsWith(url, "smtp://") && !StartsWith(url, "smtps://")) {
        failed.error = "The mail server is not an smtp:// or smtps:// address.";
        return failed;
    }
    if (recipients.empty()) {
        failed.error = "The mail has no recipient.";
        return failed;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    auto curl = Handle(url, options, errorBuffer);
    if (!curl) {
        failed.error = "The network library cannot start.";
        return failed;
    }
    const std::string sender = "<" + from + ">";
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, sender.c_str());
    curl_slist* rcpt = nullptr;
    for (const std::string& to : recipients)
        rcpt = curl_slist_append(rcpt, ("<" + to + ">").c_str());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, rcpt);
    MailSource source{&message, 0};
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, OnMailRead);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &source);
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(curl.get());
    curl_slist_free_all(rcpt);
    return Finish(curl.get(), code, errorBuffer);
}
