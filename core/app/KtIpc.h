#pragma once
// The inter-process socket of a drawing program: a Unix socket in a folder
// only the user can open (0700, owned by the user, not a link), through which
// a second start asks the first to come forward and other programs send
// "run2" macro requests. Only peers of the same user are heard; every text
// is bounded and checked before it is used.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The user's socket folder, created 0700 when missing; empty when it exists
// but is not the user's own private folder.
std::string KtIpcFolder();
// The socket path of program name (letters, digits, '-' and '_' kept,
// others replaced).
std::string KtIpcSocketPath(const std::string& program);

// Sends one line to the running program; false when none listens.
bool KtIpcSend(const std::string& program, const std::string& line);

// Sends one "ask" line (KtIpcAskLine) to the running program and waits for
// its one-line answer, for as long as the program lives and keeps the
// connection open: its user may first have a question of its own to answer.
// False, at once, when none listens, when the program ends or closes the
// connection without an answer (as it does for a line it cannot read), or
// when the answer is longer than a request line may be.
bool KtIpcAsk(const std::string& program, const std::string& line, std::string& answer);

// The open connection of an "ask" request, through which the program that
// handles the request answers it, once; the connection closes when the last
// holder lets go, with or without an answer, so that the asker never waits
// for a request nobody handles.
class KtIpcAnswer {
public:
    explicit KtIpcAnswer(int fd) : m_fd(fd) {}
    ~KtIpcAnswer();
    KtIpcAnswer(const KtIpcAnswer&) = delete;
    KtIpcAnswer& operator=(const KtIpcAnswer&) = delete;
    // Writes the answer line (without line breaks) and closes the
    // connection; false when it was answered already or the asker is gone.
    bool Send(const std::string& line);

private:
    int m_fd = -1;
};

// One request as the server hands it on.
struct KtIpcRequest {
    enum class Kind { Front, Run2, Dde, Symbol, Command, OpenSymbol, EditSymbol, Invalid } kind = Kind::Invalid;
    // The macro name of Run2, the command text of Dde, the notice of Symbol.
    std::string text;
    uint32_t param = 0; // the notice's parameter word
    // The command id and its notification code of Command, each 0 to 65535
    // (the two halves of a menu message's word).
    uint16_t command = 0;
    uint16_t code = 0;
    // The symbol of OpenSymbol (library index, its name in text) and of
    // EditSymbol (catalogue object id), each 0 to 2^31 - 1.
    int32_t library = -1;
    int32_t objectId = -1;
    // The request was asked ("ask " before it): its sender waits for an
    // answer; the server hands the open connection on here.
    bool asked = false;
    std::shared_ptr<KtIpcAnswer> answer;
};

// Reads a request line: "front"; "run2 " followed by a macro name of at
// most 256 bytes; "dde " followed by a command text of at most 1024 bytes;
// "symbol ", the parameter word in hexadecimal, a blank and the notice text
// in hexadecimal (at most 512 bytes once decoded; the notice holds a line
// break); "command ", a command id, a blank and a notification code, both
// decimal from 0 to 65535 without sign or leading zeros. Names and command texts are valid UTF-8 without control
// characters; notices without control characters other than their first
// character and the line break. "open-symbol ", a library index, a blank and
// the symbol name in hexadecimal (1 to 256 bytes once decoded, valid UTF-8
// without control characters); "edit-symbol " and a catalogue object id;
// both numbers decimal from 0 to 2^31 - 1 without sign or leading zeros.
// "ask " before any of these asks for an answer (asked set). Everything else
// (too long, not UTF-8, unterminated in the caller's sense) is Invalid.
KtIpcRequest KtIpcParse(const std::string& line);
// The line that carries a symbol notice.
std::string KtIpcSymbolLine(uint32_t param, const std::string& notice);

// The line that asks the running program to run command id with code, as
// a second start hands its command-line switch over.
std::string KtIpcCommandLine(uint16_t id, uint16_t code);

// The lines that hand a symbol to the running symbol editor: a library's
// symbol by index and name, and a catalogue object's symbol.
std::string KtIpcOpenSymbolLine(int32_t library, const std::string& name);
std::string KtIpcEditSymbolLine(int32_t objectId);
// The line that asks line and waits for the answer (KtIpcAsk).
std::string KtIpcAskLine(const std::string& line);

// The echo of a run2 request.
std::string KtIpcRun2Echo(const std::string& name);

class KtIpcServer {
public:
    explicit KtIpcServer(std::string program);
    ~KtIpcServer();
    KtIpcServer(const KtIpcServer&) = delete;
    KtIpcServer& operator=(const KtIpcServer&) = delete;

    bool IsListening() const { return m_fd >= 0; }
    // Accepts what waits and hands each request on; a turn listens for at
    // most half a second in all, however slowly its clients send.
    void Poll(const std::function<void(const KtIpcRequest&)>& handle);

private:
    std::string m_path;
    int m_fd = -1;
};
