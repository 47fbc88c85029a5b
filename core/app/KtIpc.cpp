// The inter-process socket.
#include "core/app/KtIpc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/PfTextCodec.h"

namespace {

// Bounds a line in both directions. Connect and KtIpcAnswer::Send refuse 4096 bytes or more, so a
// line with its line break fits. The longest request that parses stays well below: "ask symbol ",
// eight digits, a blank and 1024 hex digits make 1044 bytes.
constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxMacroName = 256;
constexpr size_t kMaxDdeText = 1024;
constexpr size_t kMaxNotice = 512;
// A symbol name, in bytes of UTF-8 (64 characters of at most four bytes).
constexpr size_t kMaxSymbolName = 256;
// How often a waiting asker looks whether the program it asked still runs.
constexpr int kAskLookMs = 200;
// How long one turn of the server may listen to its clients.
constexpr std::chrono::milliseconds kTurnTime(500);

// Valid UTF-8 without control characters.
bool PlainText(const std::string& text)
{
    if (!PfTextCodec::IsValidUtf8(text))
        return false;
    // Looking at bytes is enough: in valid UTF-8 the bytes of a multi-byte character are all 0x80
    // or above, so a match here is a real control character. An empty text passes, so callers test
    // for that themselves.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A symbol notice: "<hex param> <hex text>".
KtIpcRequest ParseSymbol(const std::string& rest)
{
    // Starts out as Invalid. Each early return below hands back this untouched request, and the
    // fields are filled only after the last check.
    KtIpcRequest request;
    const size_t blank = rest.find(' ');
    // Eight hex digits are 32 bits, so the shift below cannot push digits out of param.
    if (blank == std::string::npos || blank == 0 || blank > 8)
        return request;
    uint32_t param = 0;
    for (size_t i = 0; i < blank; ++i) {
        const int d = HexDigit(rest[i]);
        if (d < 0)
            return request;
        // "1f" gives 1 after the first digit, then 1 << 4 | 15 = 31.
        param = param << 4 | uint32_t(d);
    }
    const std::string hex = rest.substr(blank + 1);
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > kMaxNotice)
        return request;
    std::string text;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return request;
        text += static_cast<char>(high << 4 | low);
    }
    // The change character first, then "%3d", a line break and the name.
    const size_t lineBreak = text.find('\n', 1);
    // The change character is a byte of its own; the rest is UTF-8.
    if (lineBreak == std::string::npos || text[0] == '\0' || !PfTextCodec::IsValidUtf8(text.substr(1)))
        return request;
    // Starts behind the change character, which may itself be a control character. The first line
    // break after it is exempt; a second one makes the notice Invalid.
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && i != lineBreak) || c == 0x7F)
            return request;
    }
    request.kind = KtIpcRequest::Kind::Symbol;
    request.text = std::move(text);
    request.param = param;
    return request;
}

bool PrivateFolder(const std::string& path)
{
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link is seen as a link and fails the S_ISDIR
    // test, even if it leads to a private folder.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    // Any permission for group or others disqualifies the folder: mode 0750 leaves 0050 after the
    // mask, 0700 leaves 0.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because one byte has to stay zero as the
    // terminator; the memset above supplies it. The empty path that KtIpcSocketPath returns
    // without a folder also ends here.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

} // namespace

std::string KtIpcFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && runtime[0] == '/' && PrivateFolder(runtime) ? std::string(runtime)
                                                                                 : std::string("/tmp");
    // The user id keeps the folders of several users apart when the base is the shared /tmp.
    const std::string folder = base + "/verdigo-" + std::to_string(::getuid());
    // A folder that exists already is no error here; the check below decides whether it can be
    // used, as /tmp lets other users create the name first.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return PrivateFolder(folder) ? folder : std::string();
}

std::string KtIpcSocketPath(const std::string& program)
{
    const std::string folder = KtIpcFolder();
    if (folder.empty())
        return {};
    std::string name;
    // "my prog.1" becomes "my_prog_1". A slash is replaced as well, so the name cannot lead out of
    // the folder. Names that differ only in replaced characters share one socket.
    for (char c : program)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return folder + "/" + (name.empty() ? "program" : name) + ".sock";
}

namespace {

bool SendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would by
        // default end the program. send may take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// A connection to the running program with line sent; -1 when none listens.
int Connect(const std::string& program, const std::string& line)
{
    sockaddr_un address;
    if (!FillAddress(KtIpcSocketPath(program), address) || line.size() >= kMaxLine)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The line break that ends the request is added here, so callers pass the line without it. On
    // success the descriptor belongs to the caller, who has to close it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !SendAll(fd, line + "\n")) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the process at the other end of the connection still runs.
bool PeerAlive(int fd)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    // A pid of 0 or below must not reach kill, which would take it for a process group.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || credentials.pid <= 0)
        return false;
    // Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it
    // does but may not be signalled.
    return ::kill(credentials.pid, 0) == 0 || errno == EPERM;
}

} // namespace

bool KtIpcSend(const std::string& program, const std::string& line)
{
    const int fd = Connect(program, line);
    if (fd < 0)
        return false;
    ::close(fd);
    // True says that the line was written to the socket, not that the program has read or
    // understood it.
    return true;
}

bool KtIpcAsk(const std::string& program, const std::string& line, std::string& answer)
{
    // Cleared first, so the answer is empty whenever the function returns false.
    answer.clear();
    const int fd = Connect(program, line);
    if (fd < 0)
        return false;
    std::string got;
    bool complete = false;
    char buffer[512];
    // There is no overall time limit. Each wait lasts at most kAskLookMs, and only when it runs
    // out without data is the other process looked at.
    while (got.size() <= kMaxLine) {
        pollfd p { fd, POLLIN, 0 };
        const int ready = ::poll(&p, 1, kAskLookMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0) {
            // Nothing yet: wait on while the program runs.
            if (!PeerAlive(fd))
                break;
            continue;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that the other end closed the connection, which is how a request without an
        // answer ends.
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
        const size_t end = got.find('\n');
        if (end != std::string::npos) {
            // Drops the line break and whatever came behind it.
            got.resize(end);
            complete = true;
            break;
        }
    }
    ::close(fd);
    // The last block can carry the text past the limit before the loop condition is tested again:
    // 4000 bytes plus a block of 512 may have their line break at 4400.
    if (!complete || got.size() > kMaxLine)
        return false;
    answer = std::move(got);
    return true;
}

KtIpcAnswer::~KtIpcAnswer()
{
    // Closing without having sent anything makes the asker's recv return 0, so its KtIpcAsk gives
    // false instead of waiting on.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool KtIpcAnswer::Send(const std::string& line)
{
    // A line refused for its content or length leaves the connection open, so another Send can
    // still answer.
    if (m_fd < 0 || line.find('\n') != std::string::npos || line.size() >= kMaxLine)
        return false;
    const bool ok = SendAll(m_fd, line + "\n");
    ::close(m_fd);
    // Marks the request as answered even if the write failed, and keeps the destructor from
    // closing the same descriptor number a second time.
    m_fd = -1;
    return ok;
}

namespace {

// A decimal word of at most 65535, written the one way KtIpcCommandLine
// writes it.
bool ParseWord(std::string_view text, uint16_t& out)
{
    // Five digits are at most 99999, which fits the 32-bit value, so one range check after the
    // loop is enough. "0" passes, "007" does not.
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0'))
        return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value > 0xFFFF)
        return false;
    out = uint16_t(value);
    return true;
}

// A decimal number of 0 to 2^31 - 1, written the one way std::to_string
// writes it.
bool ParseIndex(std::string_view text, int32_t& out)
{
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return false;
    // Ten digits can reach 9999999999, more than 32 bits hold, so the sum is kept in 64 bits until
    // the range check.
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > 0x7FFFFFFFu)
        return false;
    out = int32_t(value);
    return true;
}

KtIpcRequest ParseOpenSymbol(std::string_view text)
{
    KtIpcRequest request;
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return request;
    int32_t library = 0;
    const std::string_view hex = text.substr(blank + 1);
    if (!ParseIndex(text.substr(0, blank), library) || hex.empty() || hex.size() % 2 != 0
        || hex.size() / 2 > kMaxSymbolName)
        return request;
    std::string name;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return request;
        name += static_cast<char>(high << 4 | low);
    }
    // The hex form can carry any byte, for example "0a" for a line break, so the check has to
    // follow the decoding.
    if (!PlainText(name))
        return request;
    request.kind = KtIpcRequest::Kind::OpenSymbol;
    request.library = library;
    request.text = std::move(name);
    return request;
}

KtIpcRequest ParseEditSymbol(std::string_view text)
{
    KtIpcRequest request;
    int32_t objectId = 0;
    // The whole rest of the line has to be the number; a trailing blank makes the request Invalid.
    if (!ParseIndex(text, objectId))
        return request;
    request.kind = KtIpcRequest::Kind::EditSymbol;
    request.objectId = objectId;
    return request;
}

KtIpcRequest ParseCommand(std::string_view text)
{
    KtIpcRequest request;
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return request;
    uint16_t id = 0, code = 0;
    // The split is at the first blank, so a further blank lands in the second word and ParseWord
    // refuses it. "12 3" gives command 12 with code 3.
    if (!ParseWord(text.substr(0, blank), id) || !ParseWord(text.substr(blank + 1), code))
        return request;
    request.kind = KtIpcRequest::Kind::Command;
    request.command = id;
    request.code = code;
    return request;
}

} // namespace

namespace {

KtIpcRequest ParsePlain(const std::string& line);

} // namespace

KtIpcRequest KtIpcParse(const std::string& line)
{
    static const std::string kAsk = "ask ";
    // On a line shorter than the prefix compare just reports a difference, so no length check is
    // needed.
    if (line.compare(0, kAsk.size(), kAsk) != 0)
        return ParsePlain(line);
    // One "ask" only: an asked request is never itself an "ask".
    const std::string inner = line.substr(kAsk.size());
    if (inner.compare(0, kAsk.size(), kAsk) == 0)
        return KtIpcRequest{};
    KtIpcRequest request = ParsePlain(inner);
    // An unreadable line is not marked as asked, so KtIpcServer::Poll closes its connection at
    // once and the asker gets its false.
    request.asked = request.kind != KtIpcRequest::Kind::Invalid;
    return request;
}

namespace {

KtIpcRequest ParsePlain(const std::string& line)
{
    KtIpcRequest request;
    // Has to match completely. The other keywords include their blank, and none is the beginning
    // of another, so the order of the tests does not matter.
    if (line == "front") {
        request.kind = KtIpcRequest::Kind::Front;
        return request;
    }
    static const std::string kDde = "dde ";
    if (line.compare(0, kDde.size(), kDde) == 0) {
        const std::string text = line.substr(kDde.size());
        if (!text.empty() && text.size() <= kMaxDdeText && PlainText(text)) {
            request.kind = KtIpcRequest::Kind::Dde;
            request.text = text;
        }
        return request;
    }
    static const std::string kSymbol = "symbol ";
    if (line.compare(0, kSymbol.size(), kSymbol) == 0)
        return ParseSymbol(line.substr(kSymbol.size()));
    static const std::string kCommand = "command ";
    if (line.compare(0, kCommand.size(), kCommand) == 0)
        return ParseCommand(std::string_view(line).substr(kCommand.size()));
    static const std::string kOpenSymbol = "open-symbol ";
    if (line.compare(0, kOpenSymbol.size(), kOpenSymbol) == 0)
        return ParseOpenSymbol(std::string_view(line).substr(kOpenSymbol.size()));
    static const std::string kEditSymbol = "edit-symbol ";
    if (line.compare(0, kEditSymbol.size(), kEditSymbol) == 0)
        return ParseEditSymbol(std::string_view(line).substr(kEditSymbol.size()));
    static const std::string kRun2 = "run2 ";
    if (line.compare(0, kRun2.size(), kRun2) != 0)
        return request;
    const std::string name = line.substr(kRun2.size());
    if (name.empty() || name.size() > kMaxMacroName || !PfTextCodec::IsValidUtf8(name))
        return request;
    // The quote is refused because KtIpcRun2Echo puts the name between single quotes.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\'')
            return request;
    request.kind = KtIpcRequest::Kind::Run2;
    request.text = name;
    return request;
}

} // namespace

std::string KtIpcSymbolLine(uint32_t param, const std::string& notice)
{
    static const char kHex[] = "0123456789abcdef";
    char head[16];
    // Writes at most eight lowercase digits, within what ParseSymbol accepts.
    std::snprintf(head, sizeof head, "%x", param);
    std::string line = std::string("symbol ") + head + " ";
    // Hex keeps the line break inside the notice from ending the request line. With param 31 the
    // notice "+  1", line break, "R" becomes "symbol 1f 2b2020310a52".
    for (unsigned char c : notice) {
        line += kHex[c >> 4];
        line += kHex[c & 15];
    }
    return line;
}

std::string KtIpcCommandLine(uint16_t id, uint16_t code)
{
    return "command " + std::to_string(id) + " " + std::to_string(code);
}

std::string KtIpcOpenSymbolLine(int32_t library, const std::string& name)
{
    static const char kHex[] = "0123456789abcdef";
    // A negative library or an empty name still gives a line, but one that KtIpcParse reads as
    // Invalid.
    std::string line = "open-symbol " + std::to_string(library) + " ";
    for (unsigned char c : name) {
        line += kHex[c >> 4];
        line += kHex[c & 15];
    }
    return line;
}

std::string KtIpcEditSymbolLine(int32_t objectId)
{
    return "edit-symbol " + std::to_string(objectId);
}

std::string KtIpcAskLine(const std::string& line)
{
    // Meant for a plain line: a second "ask " in front makes the request Invalid.
    return "ask " + line;
}

std::string KtIpcRun2Echo(const std::string& name)
{
    return "DDE=run2('" + name + "')";
}

KtIpcServer::KtIpcServer(std::string program) : m_path(KtIpcSocketPath(program))
{
    sockaddr_un address;
    if (!FillAddress(m_path, address))
        return;
    // Non-blocking, so that accept4 in Poll returns at once when no client waits.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // A socket left by a program that ended is replaced; the folder is the
    // user's own, so nobody else can have put it there.
    ::unlink(m_path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    ::chmod(m_path.c_str(), 0600);
    // Set only once the socket listens. After any earlier return it stays -1, so IsListening is
    // false, Poll does nothing and the destructor leaves the path alone.
    m_fd = fd;
}

KtIpcServer::~KtIpcServer()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
}

void KtIpcServer::Poll(const std::function<void(const KtIpcRequest&)>& handle)
{
    if (m_fd < 0)
        return;
    // One deadline for the whole turn, so that no client, however slowly it
    // sends, holds the program longer; whoever is not heard by then waits for
    // the next turn.
    const auto deadline = std::chrono::steady_clock::now() + kTurnTime;
    const auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Never below zero, because poll takes a negative timeout as waiting without end.
        return int(std::max<int64_t>(0, left.count()));
    };
    while (remainingMs() > 0) {
        // The accepted socket is a blocking one, which SendAll needs when the answer is written
        // later; reading is guarded by the poll below.
        const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;
        // Only the user's own programs are heard.
        ucred credentials {};
        socklen_t length = sizeof credentials;
        if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
            || credentials.uid != ::getuid()) {
            ::close(peer);
            continue;
        }
        // One line within what is left of the turn; longer or unterminated
        // texts are dropped.
        std::string line;
        bool complete = false;
        char buffer[512];
        while (line.size() <= kMaxLine) {
            pollfd p { peer, POLLIN, 0 };
            // A timeout and an error both end the reading, and the line then counts as incomplete.
            if (::poll(&p, 1, remainingMs()) <= 0)
                break;
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            line.append(buffer, size_t(n));
            const size_t end = line.find('\n');
            if (end != std::string::npos) {
                // Whatever follows the line break is dropped: a connection carries one request.
                line.resize(end);
                complete = true;
                break;
            }
        }
        if (!complete || line.size() > kMaxLine) {
            ::close(peer);
            // Dropped lines still reach the handler, as Invalid requests, so it has to expect that
            // kind.
            handle(KtIpcRequest{});
            continue;
        }
        KtIpcRequest request = KtIpcParse(line);
        // An asked request keeps its connection for the answer; every
        // other one is closed now.
        if (request.asked)
            request.answer = std::make_shared<KtIpcAnswer>(peer);
        else
            ::close(peer);
        // The handler may keep a copy of the answer pointer and reply after this turn; if it keeps
        // none, the connection closes when request goes out of scope. The time spent here counts
        // towards the deadline.
        handle(request);
    }
}
