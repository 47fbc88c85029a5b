#pragma once
// Mail with files attached. With a mail server in the settings ("Mail":
// "Server" smtp:// or smtps://, "User", "DataBits" the password as base64 in
// the user-only settings file, "Sender") the message goes out through it,
// after the compose window the program installed (KtSetMailComposer) let the
// user address it; without one, xdg-email hands it to the desktop's mail
// program by its argument vector. Attachments are first copied into a
// private folder, so that a caller may delete its files at once.
#include <ctime>
#include <string>
#include <vector>

struct KtMailAttachment {
    std::string path; // the file
    std::string name; // as the mail names it; empty: the file's name
};

struct KtMailMessage {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string text;
    std::vector<KtMailAttachment> attachments;
};

// The compose window: the user addresses and edits message; false for
// Cancel.
class KtMailComposer {
public:
    virtual ~KtMailComposer() = default;
    virtual bool Compose(KtMailMessage& message) = 0;
};
// Installs the program's compose window (null: none); answers the one before.
KtMailComposer* KtSetMailComposer(KtMailComposer* composer);

// The settings key of the mail server.
inline constexpr const char* kMailSettingsKey = "Software\\Halvern\\Mail";

// Mails the files of paths (null: none) named by names in step (null or
// short: by their files) with subject and text. True when sent, handed to
// the desktop's mail program, or cancelled by the user; false after the
// message that says why (10117: no xdg-email, 10118: incomplete settings,
// 10119: the server's reply, or a refused header or attachment).
bool CAD_SendMail(const std::vector<std::string>* paths, const std::vector<std::string>* names, const char* subject,
    const char* text);

// ---- The parts, for the tests ----

// Whether address is one mailbox ("name@host", no second "@", no spaces,
// no line breaks, no angle brackets).
bool KtMailIsAddress(const std::string& address);
// The whole message as sent: headers (From, To, Cc, Subject as RFC 2047
// UTF-8 words where not ASCII, Date, Message-ID, MIME-Version), a text part
// and one base64 part per attachment with its RFC 2231 file name, CRLF
// line ends. Empty with error set when a header would hold a line break or
// an address is not one, or an attachment cannot be read.
std::string KtMailBuildMessage(const KtMailMessage& message, const std::string& from, std::time_t when,
    const std::string& uniqueId, std::string* error);
// The xdg-email argument vector for message.
std::vector<std::string> KtMailXdgArguments(const KtMailMessage& message);
// Copies the attachments into a new private folder (0700) of the user's
// runtime area, kept until the program's next start; their paths change to
// the copies. False with error when one cannot be copied (a folder, a FIFO,
// a file gone).
bool KtMailCopyAttachments(KtMailMessage& message, std::string* error);
