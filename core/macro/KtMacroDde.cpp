/*
 * Carries a macro's DDE commands as single lines over a Unix socket. Connect works out the
 * service's socket path and checks it but opens nothing; each Execute opens its own connection,
 * writes its line and closes it. A conversation therefore holds only names, a path and a timeout,
 * and a server that has gone shows up at Execute. Advise reports success without doing anything.
 */
#include "core/macro/KtMacroDde.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/app/KtIpc.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Message 8593's failure, and the failures of the transactions.
constexpr uint32_t kFailure = kMsgErrorBox;
constexpr uint32_t kTransactionFailed = CADMSG_ERROR;

// A zero or negative setting gives 0: SendLine then never waits, and succeeds only if the socket
// takes everything at once.
int TimeoutOf()
{
    const int32_t ms = KtIni::GetIndex(kDDETimeOut);
    return ms > 0 ? ms : 0;
}

bool IsSocket(const std::string& path)
{
    // lstat does not follow links, so a symbolic link to a socket is refused, as is a socket of
    // another user.
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

// A command text the server takes: plain UTF-8, no control characters.
bool PlainCommand(const std::string& text)
{
    if (text.empty() || text.size() > kDdeMaxCommand || !PfTextCodec::IsValidUtf8(text))
        return false;
    // The line feed ends a request, so one inside the text would split it. The unsigned type keeps
    // UTF-8 bytes from 0x80 up from counting as below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Sends one line to the socket within timeoutMs.
bool SendLine(const std::string& path, const std::string& line, int timeoutMs)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path is refused too, which leaves room for the closing zero.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // One deadline covers the connect and every wait of the send loop together.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Never negative, since poll takes a negative timeout as waiting forever.
        return int(ms.count() > 0 ? ms.count() : 0);
    };
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!ok && (errno == EINPROGRESS || errno == EAGAIN)) {
        pollfd p { fd, POLLOUT, 0 };
        int error = 0;
        socklen_t length = sizeof error;
        // Writable only means that the connection attempt has ended; SO_ERROR tells whether it
        // succeeded.
        ok = ::poll(&p, 1, left()) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    size_t sent = 0;
    while (ok && sent < line.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // program. A short send goes on from sent.
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p { fd, POLLOUT, 0 };
            ok = ::poll(&p, 1, left()) == 1;
            continue;
        }
        ok = false;
    }
    ::close(fd);
    // True means the system took all bytes, not that the server has read them.
    return ok;
}

} // namespace

bool KtMacroDde::Initialise() { return !KtIpcFolder().empty(); }

std::unique_ptr<KtDdeConversation> KtMacroDde::Connect(const std::string& service, const std::string& topic,
    KtStatus* status)
{
    auto conversation = std::make_unique<KtDdeConversation>();
    conversation->service = service;
    conversation->topic = topic;
    conversation->socketPath = KtIpcSocketPath(service);
    conversation->timeoutMs = TimeoutOf();
    if (!IsSocket(conversation->socketPath)) {
        const KtStatus failed = CAD_MsgReport(KtStatusMake(kIdsCantInitiateDDEConversationWith, kFailure),
            kIdsCantInitiateDDEConversationWith, service.c_str(), topic.c_str());
        if (status)
            *status = failed;
        return nullptr;
    }
    if (status)
        *status = KT_STATUS_OK;
    return conversation;
}

KtStatus KtMacroDde::Execute(const KtDdeConversation& conversation, const std::string& command)
{
    // A text that is not plain fails before a socket is opened.
    if (!PlainCommand(command) || !SendLine(conversation.socketPath, "dde " + command + "\n", conversation.timeoutMs))
        return KtStatusMake(kIdsCantInitiateDDEConversationWith, kTransactionFailed);
    return KT_STATUS_OK;
}

KtStatus KtMacroDde::Poke(const KtDdeConversation&, const std::string&, const std::string&)
{
    return KtStatusMake(kIdsCantInitiateDDEConversationWith, kTransactionFailed);
}

bool KtMacroDde::Request(const KtDdeConversation&, const std::string&, std::string& answer)
{
    answer.clear();
    return false;
}

KtStatus KtMacroDde::Advise(const KtDdeConversation&, const std::string&) { return KT_STATUS_OK; }

void KtMacroDde::Disconnect(std::unique_ptr<KtDdeConversation> conversation) { conversation.reset(); }
