#pragma once
// Drawings at remote addresses: the FTP site profiles of the user's settings
// ("Software\Halvern\<area>\<profile>") and the transfer of a document
// between its address and a local file.
#include <cstddef>
#include <string>

// The profile area of remote documents.
inline constexpr const char* kFtpConnectArea = "FTPConnect";
// The directions of CAD_FileRemoteTransfer.
inline constexpr int kRemoteFetch = 0;
inline constexpr int kRemoteSend = 1;

// Finds the first profile of area for host (and user, when not empty; both
// compared ignoring case) and reads what is asked (null: not wanted): its
// user, the password of "DataBits", the value "Password", "URL", whether it
// logs in anonymously (unless "Anonymous" is "0"), "AuxData". size bounds
// each text; a longer value is left empty, a longer password fails the read.
bool CAD_RegGetFtpProfile(const char* area, const char* host, char* user, char* password, char* plainPassword,
    char* url, int* anonymous, char* extra, size_t size);

// Direction 0 fetches the document at url into a private temporary file and
// sets local to it; 1 sends the file local to url (FTP and FTPS only).
// False on failure (no message here; a partial fetch is removed). The user
// and password of the host's "FTPConnect" profile, or of the address itself,
// go to the transfer as options; the CA file the area's "CAFile" names, if
// any, verifies the server's certificate besides the system's store.
bool CAD_FileRemoteTransfer(const char* url, std::string& local, int direction);
// The reason the last transfer of this thread failed (the server's reply
// among it); never a password.
const std::string& CAD_FileRemoteError();
