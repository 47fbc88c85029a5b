#pragma once
// The symbol editor's command line and the request that hands a start
// command to an editor that already runs.
#include <cstdint>
#include <string>
#include <vector>

struct KtIpcRequest;

// What a command line asks of the editor.
struct LvSymbolSwitch {
    // Why a switch cannot be followed; the editor then starts without a
    // symbol and tells the user.
    enum class Fault {
        None,
        OpenIncomplete, // "/open:" without a line break, a library number or a name
        OpenNoLibrary,  // "/open:" with a negative or too large library number
        OpenBadName,    // "/open:" with a name no library can hold
        EditBadNumber,  // "/edit:" without a catalogue object number within int
    };
    // 111 new symbol, 352 paste, 112 open a given symbol, 0 none.
    int command = 0;
    // "/open:" or "/edit:": the editor was started for one symbol.
    bool singleSymbol = false;
    // "/edit:": by catalogue object id; "/open:": by library and name.
    bool byObject = false;
    int library = -1;
    int objectId = -1;
    std::string name;
    Fault fault = Fault::None;
    // The part of the command line the fault is about, as text the message
    // can show (valid UTF-8, at most 64 characters).
    std::string detail;
};

// The longest symbol name, in characters.
inline constexpr size_t kLvSymbolNameMax = 64;

// Reads the whole command line (the arguments joined by one blank), with
// exact, case-sensitive matching: empty or "/new" 111; "/paste" 352; a text
// holding "/open:" the library number after the first ':' from position 4
// up to the first line break and the name after it (112, single symbol); a
// text holding "/edit:" the object id after that ':' to the end (112, single
// symbol); anything else none. A number is an optional '-' and decimal
// digits, read whole; "/open:" wants a number of 0 to 2^31 - 1 and a name of
// 1 to 64 characters of text that is not only blanks; "/edit:" a number of 0
// to 2^31 - 1. A switch that fails these has no start command and its fault.
LvSymbolSwitch LvSymbolSwitchOf(const std::string& commandLine);

// The check that needs the libraries: the library of "/open:" is one of the
// count libraries and a library file (not a phantom list). A switch that
// fails becomes one without start command, with fault OpenNoLibrary.
template <typename IsPhantom> void LvCheckSymbolLibrary(LvSymbolSwitch& start, int count, IsPhantom isPhantom)
{
    if (start.command != 112 || start.byObject || start.fault != LvSymbolSwitch::Fault::None)
        return;
    if (start.library >= 0 && start.library < count && !isPhantom(start.library))
        return;
    start.detail = std::to_string(start.library);
    start.command = 0;
    start.singleSymbol = false;
    start.fault = LvSymbolSwitch::Fault::OpenNoLibrary;
}

// One request of a second start to the running editor, in order: asked ones
// wait for the answer, and the requests after an asked one are sent only
// when it answered "1" (the running editor started a new symbol).
struct LvSymbolHandOverStep {
    std::string line;
    bool asked = false;
};
// "/new" posts 111; every other start command first asks 111 (the running
// editor starts a new symbol, asking its user about the current one) and
// only then posts the start command: "/paste" 352, "/open:" and "/edit:"
// 112 with their symbol, which the running editor opens on the new symbol.
// None without a start command.
std::vector<LvSymbolHandOverStep> LvSymbolHandOver(const LvSymbolSwitch& start);

// What the running editor does with a request from the socket.
enum class LvSymbolTake {
    Ignore,      // anything the editor is not to run from the socket
    Post,        // post the request's command (111 or 352, code 0)
    AnswerNew,   // run a new symbol and answer whether it was started
    OpenSymbol,  // open the library symbol, asking about the current one
    EditSymbol,  // open the catalogue object's symbol, asking likewise
};
LvSymbolTake LvSymbolTakes(const KtIpcRequest& request);

// The answer lines of an asked new symbol.
inline constexpr const char* kLvSymbolAnswerYes = "1";
inline constexpr const char* kLvSymbolAnswerNo = "0";
