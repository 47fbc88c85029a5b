/*
 * Sends a mail with attachments, either through the desktop's xdg-email or as a MIME message built
 * here and handed to a mail server. CAD_SendMail drives both routes: it first copies the
 * attachments to a new folder and points the message at the copies, then chooses the route from
 * the stored settings and the registered composer. On the server route the composer runs before
 * the recipients are collected and the message is built, so what it enters is included. Builders
 * report failure by an empty text or false with a reason, and CAD_SendMail shows that to the user.
 */
#include "core/util/CAD_Mail.h"

#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfNet.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Returns a reference to the one shared pointer, so the setter can assign through it. The composer
// is not owned or deleted here and must outlive its registration.
KtMailComposer*& Composer()
{
    static KtMailComposer* composer = nullptr;
    return composer;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool IsAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Three bytes become four characters. A rest of one byte gives two characters and "==", a rest of
// two gives three and "=": "M" becomes "TQ==" and "Ma" becomes "TWE=".
std::string Base64(const std::string& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += table[(v >> shift) & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= uint8_t(bytes[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Base64 in lines of 76 characters with CRLF.
std::string Base64Lines(const std::string& bytes)
{
    const std::string all = Base64(bytes);
    std::string out;
    // 76 characters hold 57 bytes, a whole number of three-byte groups. Empty input gives no line
    // at all.
    for (size_t i = 0; i < all.size(); i += 76)
        out += all.substr(i, 76) + "\r\n";
    return out;
}

// A header text as RFC 2047 words of UTF-8 base64 when it is not ASCII,
// each word short enough for its line.
std::string EncodedWords(const std::string& text)
{
    // ASCII text goes out as it is, without folding, so the caller must have refused line breaks
    // beforehand.
    if (IsAscii(text))
        return text;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // At most 45 bytes a word, cut at a character.
        size_t end = std::min(text.size(), i + 45);
        // Steps back while the next word would begin with a UTF-8 continuation byte, because each
        // encoded word must decode to whole characters by itself.
        while (end < text.size() && end > i && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // The line break and space fold the header; readers drop this white space between
        // neighbouring encoded words.
        if (!out.empty())
            out += "\r\n ";
        // 45 bytes give 60 base64 characters, and the 12 of the frame make 72, within the 75 that
        // RFC 2047 allows a word.
        out += "=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// An RFC 2231 file name parameter: UTF-8, percent-encoded.
std::string FileNameParameter(const std::string& name)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out = "filename*=UTF-8''";
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// An empty file gives an empty string; only a failed open or read gives nullopt, so callers can
// tell the two apart.
std::optional<std::string> ReadFile(const std::string& path)
{
    const int fd = PfOpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, size_t(got));
    }
    ::close(fd);
    return bytes;
}

void Show(unsigned id, const std::string& more = {})
{
    char text[1024] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    PfMessageRequest request;
    request.text = more.empty() ? std::string(text) : std::string(text) + "\n" + more;
    request.kind = PfMessageKind::Error;
    PfGetUi().MessageBox(request);
}

// A missing setting reads as the empty text, which CAD_SendMail takes as not set.
std::string Setting(const char* name)
{
    return KtAppSettings().GetString(PfSettingsRoot::CurrentUser, kMailSettingsKey, name).value_or("");
}

std::optional<std::string> DecodeBase64(const std::string& bits)
{
    static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t v = 0;
    int n = 0;
    for (const char c : bits) {
        if (c == '=')
            break;
        // A character outside the alphabet, a line break or space included, refuses the whole
        // text.
        const size_t d = table.find(c);
        if (d == std::string::npos)
            return std::nullopt;
        v = (v << 6) | uint32_t(d);
        if (++n == 4) {
            out += char(v >> 16);
            out += char((v >> 8) & 0xFF);
            out += char(v & 0xFF);
            v = 0;
            n = 0;
        }
    }
    // A last group of two characters holds 12 bits, of which the lower 4 are padding; three hold
    // 18 bits with 2 of padding. "TWE=" leaves 79236: shifted by 10 it gives 77, "M", and by 2 the
    // low byte 97, "a".
    if (n == 2)
        out += char(v >> 4);
    else if (n == 3) {
        out += char(v >> 10);
        out += char((v >> 2) & 0xFF);
    } else if (n == 1)
        return std::nullopt;
    return out;
}

} // namespace

// Returns the previous composer so that a caller can put it back; null takes the composer away.
KtMailComposer* KtSetMailComposer(KtMailComposer* composer)
{
    KtMailComposer* before = Composer();
    Composer() = composer;
    return before;
}

// Tests only what the headers need: one "@" with text on both sides, and no space, control
// character or sign that separates or encloses addresses in a list. Bytes beyond ASCII pass, and
// the domain is not examined.
bool KtMailIsAddress(const std::string& address)
{
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == 0x7F)
            return false;
    return address.size() <= 254;
}

// Returns the whole message with CRLF lines, or the empty text on failure; a finished message is
// never empty, so callers can test for that. The error may be null. The uniqueId is written
// unchecked into the boundary and the Message-ID, so it must suit both.
std::string KtMailBuildMessage(const KtMailMessage& message, const std::string& from, std::time_t when,
    const std::string& uniqueId, std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::string();
    };
    // All texts bound for headers are checked before anything is written, so a refusal comes
    // before any attachment is read.
    if (!KtMailIsAddress(from))
        return fail("The sender \"" + from + "\" is not a mail address.");
    for (const std::vector<std::string>* list : {&message.to, &message.cc})
        for (const std::string& address : *list)
            if (!KtMailIsAddress(address))
                return fail("\"" + address + "\" is not a mail address.");
    if (HasLineBreak(message.subject))
        return fail("The subject holds a line break.");
    // The path is checked too, since its last part serves as the name when none is given.
    for (const KtMailAttachment& a : message.attachments)
        if (HasLineBreak(a.name) || HasLineBreak(a.path))
            return fail("The name of an attachment holds a line break.");
    const auto join = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& a : list)
            text += (text.empty() ? "" : ", ") + a;
        return text;
    };
    // The date in the fixed English names of RFC 5322, whatever the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The time is broken down as UTC to agree with the fixed "+0000" in the date.
    std::tm tm {};
    ::gmtime_r(&when, &tm);
    char date[64] = {};
    std::snprintf(date, sizeof date, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday % 7], tm.tm_mday,
        months[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // Part contents are base64, which has no "-" or "_", so no content line can be mistaken for
    // this boundary.
    const std::string boundary = "=_verdigo_" + uniqueId;
    std::string out;
    out += "From: " + from + "\r\n";
    if (!message.to.empty())
        out += "To: " + join(message.to) + "\r\n";
    if (!message.cc.empty())
        out += "Cc: " + join(message.cc) + "\r\n";
    out += "Subject: " + EncodedWords(message.subject) + "\r\n";
    out += std::string("Date: ") + date + "\r\n";
    out += "Message-ID: <" + uniqueId + "." + from.substr(0, from.find('@')) + from.substr(from.find('@')) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The empty line after this header ends the mail's headers; each part below likewise needs one
    // before its content.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    // Base64 keeps the text in short ASCII lines, whatever characters or line lengths it holds.
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(message.text);
    for (const KtMailAttachment& a : message.attachments) {
        const std::optional<std::string> bytes = ReadFile(a.path);
        if (!bytes)
            return fail("The attachment " + a.path + " cannot be read.");
        const std::string name = a.name.empty() ? BaseName(a.path) : a.name;
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + FileNameParameter(name) + "\r\n\r\n";
        out += Base64Lines(*bytes);
    }
    // The closing "--" marks the end of the last part; without it a reader may take the message as
    // cut off.
    out += "--" + boundary + "--\r\n";
    return out;
}

// Each value is an argument of its own, so spaces and quotes in it need no escaping for a shell.
// Names of attachments are not passed on; the program sees only the paths.
std::vector<std::string> KtMailXdgArguments(const KtMailMessage& message)
{
    std::vector<std::string> argv{"xdg-email"};
    if (!message.subject.empty()) {
        argv.push_back("--subject");
        argv.push_back(message.subject);
    }
    if (!message.text.empty()) {
        argv.push_back("--body");
        argv.push_back(message.text);
    }
    for (const std::string& cc : message.cc) {
        argv.push_back("--cc");
        argv.push_back(cc);
    }
    for (const KtMailAttachment& a : message.attachments) {
        argv.push_back("--attach");
        argv.push_back(a.path);
    }
    // Recipients last, after "--": none can pass for an option.
    argv.push_back("--");
    argv.insert(argv.end(), message.to.begin(), message.to.end());
    // With no recipients the closing "--" is taken off again.
    if (message.to.empty())
        argv.pop_back();
    return argv;
}

// Replaces each path with that of its copy and fills in empty names. On failure the attachments
// before the failing one already point to copies, so the message should not be used further.
bool KtMailCopyAttachments(KtMailMessage& message, std::string* error)
{
    if (message.attachments.empty())
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The runtime folder is taken only when it is an absolute path; otherwise /tmp serves.
    std::string pattern = std::string(runtime && *runtime == '/' ? runtime : "/tmp") + "/verdigo-mail-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place and makes the folder with access for
    // the user alone.
    if (!::mkdtemp(pattern.data())) {
        if (error)
            *error = "No private folder can be made for the attachments.";
        return false;
    }
    for (size_t i = 0; i < message.attachments.size(); ++i) {
        KtMailAttachment& a = message.attachments[i];
        if (a.name.empty())
            a.name = BaseName(a.path);
        const int in = PfOpenRegularFile(a.path, O_RDONLY);
        // Each copy in a folder of its own keeps its name, even when two share one.
        const std::string folder = pattern + "/" + std::to_string(i + 1);
        // A name with a slash, or "..", would lead out of the numbered folder, so the file's own
        // name is used for the copy. The attachment's name in the message stays as given.
        const std::string copy = folder + "/" + (a.name.find('/') == std::string::npos && a.name != ".." ? a.name : BaseName(a.path));
        bool copied = false;
        if (in >= 0 && ::mkdir(folder.c_str(), 0700) == 0) {
            PfAtomicFile file(copy, 0600);
            // The commit is reached only when the whole content has been written.
            copied = file.WriteFrom(in) && file.Commit();
        }
        // Closed before the result is examined, so success and failure both release the
        // descriptor.
        if (in >= 0)
            ::close(in);
        if (!copied) {
            if (error)
                *error = "The attachment " + a.path + " cannot be read.";
            return false;
        }
        a.path = copy;
    }
    return true;
}

// True means sent, handed to the desktop's mail program, or cancelled by the user; false follows a
// message already shown. The pointers may be null.
bool CAD_SendMail(const std::vector<std::string>* paths, const std::vector<std::string>* names, const char* subject,
    const char* text)
{
    KtMailMessage message;
    message.subject = subject ? subject : "";
    message.text = text ? text : "";
    // Names pair with paths by position. A shorter or absent list leaves names empty, and the
    // copying step fills them from the paths.
    if (paths)
        for (size_t i = 0; i < paths->size(); ++i)
            message.attachments.push_back({(*paths)[i], names && i < names->size() ? (*names)[i] : std::string()});
    std::string error;
    // Done before the route is chosen, so both routes and the composer work with the copies.
    if (!KtMailCopyAttachments(message, &error)) {
        Show(kIdsAnErrorOccuredWhileCallingMAPI32You, error);
        return false;
    }
    const std::string server = Setting("Server");
    // Without a compose window nobody could address the message: the
    // desktop's mail program does.
    if (server.empty() || (!Composer() && message.to.empty())) {
        const PfStartedProgram mail = PfStartProgram(KtMailXdgArguments(message));
        if (mail.pid <= 0) {
            Show(kIdsCannotLoadMAPI32DLL);
            return false;
        }
        // The program is left running; a pid above zero counts as success here, whatever the user
        // then does in it.
        PfReapWhenEnded(mail.pid);
        return true;
    }
    const std::string sender = Setting("Sender");
    if (sender.empty()) {
        Show(kIdsInvalidMAPI32Library);
        return false;
    }
    if (KtMailComposer* composer = Composer(); composer && !composer->Compose(message))
        return true; // the user cancelled
    // The delivery list is separate from the To and Cc headers and must name everyone from both.
    std::vector<std::string> recipients = message.to;
    recipients.insert(recipients.end(), message.cc.begin(), message.cc.end());
    char unique[64];
    // Time, process id and a random number, joined by dots, keep messages apart and use only
    // characters that fit the boundary and the Message-ID.
    std::snprintf(unique, sizeof unique, "%ld.%d.%u", long(std::time(nullptr)), int(::getpid()), unsigned(std::rand()));
    const std::string whole = KtMailBuildMessage(message, sender, std::time(nullptr), unique, &error);
    if (whole.empty()) {
        Show(kIdsAnErrorOccuredWhileCallingMAPI32You, error);
        return false;
    }
    PfNetOptions options;
    options.user = Setting("User");
    options.password = DecodeBase64(Setting("DataBits")).value_or("");
    options.caFile = Setting("CAFile");
    const PfNetResult sent = PfNetSendMail(server, sender, recipients, whole, options);
    if (!sent.ok) {
        Show(kIdsAnErrorOccuredWhileCallingMAPI32You, sent.error);
        return false;
    }
    return true;
}
