#pragma once
// The one network layer of the programs, over libcurl: a file fetched from or
// sent to an FTP (explicit TLS whenever the server offers it), FTPS (implicit
// TLS) or, fetch only, HTTP(S) address. Credentials travel as options, never
// in the address; certificates are verified (against the system's store or
// the CA file given); a connection that does not come up or a transfer that
// stalls ends at its time-out; a fetch is written to its file only whole.
#include <cstdint>
#include <string>
#include <vector>

struct PfNetOptions {
    std::string user;
    std::string password;
    std::string caFile;            // empty: the system's certificates
    long connectTimeoutSeconds = 30;
    long stallSeconds = 60;        // no byte for this long ends the transfer
    uint64_t maxBytes = 0;         // a fetch larger than this fails; 0: no limit
    bool requireTls = false;       // an ftp:// server must offer TLS
};

struct PfNetResult {
    bool ok = false;
    long responseCode = 0; // the server's last reply (FTP or HTTP), 0 when none
    std::string error;     // what failed, in the library's words and the server's reply
};

// Fetches url into the file at localPath (replaced only when the whole file
// came; nothing is left behind otherwise).
PfNetResult PfNetFetch(const std::string& url, const std::string& localPath, const PfNetOptions& options);
// Sends the file at localPath to url (ftp:// or ftps:// only).
PfNetResult PfNetSend(const std::string& url, const std::string& localPath, const PfNetOptions& options);
// Sends message (a whole RFC 5322 text with CRLF line ends) through the
// SMTP server at url ("smtp://", STARTTLS whenever offered, or "smtps://")
// from from to every recipient. Not ok when the server refused the login,
// the sender, a recipient or the message, with its reply in error.
PfNetResult PfNetSendMail(const std::string& url, const std::string& from, const std::vector<std::string>& recipients,
    const std::string& message, const PfNetOptions& options);

// Whether the scheme of url is one the layer speaks (sending: FTP only).
bool PfNetSupports(const std::string& url, bool sending);
