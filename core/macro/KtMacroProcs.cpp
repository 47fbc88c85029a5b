// The host's core procedures ("CallProcedure", "Print", "RegisterLibrary",
// "Debug", "Exit"), the two standard procedures whose bodies belong to the
// interpreter ("GetArgument", "Variable") and the wrong-count report.
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCommandTable.h"
#include "core/macro/KtMacro.h"
#include "core/macro/KtMacros.h"
#include "core/tables/CAD_Msg.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Cvt.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtCmdFlags.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kFlagsError = 0x9820;
constexpr unsigned kFlagsStatus = 0x500;
constexpr unsigned kFlagsOutput = 0x200;
constexpr unsigned kFlagsOkBox = 0x8700;

// The result code of the checks of procedures.
constexpr int kCodeCheck = 3;
// Exit codes whose text goes to the status line instead of a box.
constexpr int kExitQuietOk = 1;
constexpr int kExitQuietYes = 6;

// Lengths of the texts the procedures read.
constexpr unsigned kLibraryNameSize = 513;
constexpr unsigned kExportNameSize = 33;
constexpr unsigned kWordSize = 33;

// The rows of the variable operations group.
enum VariableOperation { kVarSave = 0, kVarFind = 1, kVarDelete = 2 };

// The longest string a saved variable keeps.
constexpr size_t kSavedStringMax = 32767;

// The debug operations by row.
enum DebugOperation {
    kDbgSetTimer, kDbgShowTimer, kDbgSymbolTable, kDbgTrace, kDbgUserLib, kDbgSelection, kDbgFreeSymbolTable,
    kDbgParseTree, kDbgWinDebug, kDbgCommands, kDbgShell, kDbgQueue, kDbgStack, kDbgCount
};
constexpr const char* kDebugWords[] = {
    "settim*er", "showtim*er", "sym*boltable", "tra*ce", "user*lib", "sel*ection", "free*symboltable",
    "par*setree", "windeb*ug", "cmd|com*mands", "shell", "que*ue", "stack", "sta*te", "port*test", "eng*ine",
    "str*uctures", "bar*s", "res*ources",
};

struct TraceWord {
    const char* pattern;
    uint32_t bits;
};
constexpr TraceWord kTraceWords[] = {
    { "all", 0xFFFFFFFFu }, { "hlvx|hal*vern", 0x1 }, { "tok*ens", 0x2 }, { "stat*es|sh*iftreduce", 0x4 },
    { "lex*eme", 0x8 }, { "sta*ck", 0x10 }, { "mac*hine", 0x20 }, { "con*trol", 0x40 }, { "fun*ction", 0x80 },
    { "io", 0x100 }, { "sym*bol", 0x200 }, { "par*se", 0x400 }, { "act*ions", 0x800 }, { "mem*ory", 0x1000 },
    { "run", 0x2000 }, { "exp*ression", 0x4000 },
};

struct SymbolFilterWord {
    const char* pattern;
    uint32_t bits;
};
constexpr SymbolFilterWord kSymbolFilters[] = {
    { "all", 0xFFu }, { "v*ariables", 1 }, { "bu*iltins", 2 }, { "hl*vx|ha*lvern", 4 }, { "f*unctions", 8 },
    { "n*umbers", 16 }, { "k*eywords", 32 }, { "sy*stem", 64 }, { "c*haracter|st*ring", 128 },
};

// Whether word matches a pattern of a word table ("*" the shortest
// abbreviation, "|" synonyms), case ignored.
bool Matches(const std::string& word, const char* pattern)
{
    return !word.empty() && CAD_StrMatchKeyword(0, word.c_str(), pattern);
}

// The words of a text, separated by blanks or commas.
std::vector<std::string> WordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

void Out(KtMacro* macro, const std::string& text)
{
    if (macro && macro->Host())
        macro->Host()->Output(text);
}

// Ends the procedure: its n arguments go (read in back-pop mode) and a
// number is its result.
KtStatus Finish(KtMacro* macro, int nargs, double result)
{
    macro->PopN(nargs);
    return macro->PushNumber(kDtcNumber, result);
}

std::string Binary(uint32_t mask)
{
    std::string digits;
    for (int bit = 31; bit >= 0; --bit)
        digits += (mask >> bit) & 1 ? '1' : '0';
    return digits;
}

KtStatus DebugTrace(KtMacro* macro, KtMacros& host, int nargs)
{
    uint32_t mask = 0;
    for (int i = 1; i < nargs; ++i)
        for (const std::string& word : WordsOf(macro->PopString())) {
            bool known = false;
            for (const TraceWord& t : kTraceWords)
                if (Matches(word, t.pattern)) {
                    mask |= t.bits;
                    known = true;
                    break;
                }
            if (!known)
                CAD_MsgDispatch(kFlagsError, kIdsBadTraceFlagIgnored, word.c_str());
        }
    host.SetTraceFlags(mask);
    Out(macro, "3322222222221111111111\n");
    Out(macro, "1098765432109876543210987654321\n");
    char line[256] = {};
    CAD_MsgFormat(line, sizeof line, nullptr, kIdsTraceMaskBeingSetTo, Binary(mask).c_str());
    Out(macro, std::string(line) + "\n");
    return Finish(macro, nargs, mask);
}

// One line of the symbol-table listing.
std::string SymbolLine(int number, const KtSTB& s, bool host)
{
    char line[512];
    const char* scope = host ? " G " : " L ";
    std::string value;
    switch (KtDtcValueKind(s.dataClass)) {
    case KtValue_String:
        value = s.value.string ? std::string(" [STRING ") + s.value.string + "]" : " [STRING =(undefined)]";
        break;
    case KtValue_Point:
        if (s.value.point) {
            char point[128];
            std::snprintf(point, sizeof point, " [XYZ = %g, %g, %g]", s.value.point[0], s.value.point[1],
                s.value.point[2]);
            value = point;
        }
        break;
    default: {
        char number_[64];
        std::snprintf(number_, sizeof number_, " [NUMBER %g]", s.proc || s.math ? 0.0 : s.value.number);
        value = number_;
    }
    }
    std::snprintf(line, sizeof line, "%d%s%s %u 0x%08x%s\n", number, scope, s.name, s.kind, s.dataClass,
        value.c_str());
    return line;
}

// Which filter bits a symbol answers to.
uint32_t SymbolBits(const KtSTB& s)
{
    uint32_t bits = 0;
    if (s.dataClass & kDtcReference)
        bits |= 1;
    if (s.math)
        bits |= 2;
    if (s.proc)
        bits |= 4;
    if (s.value.code && !s.proc && !s.math && KtDtcValueKind(s.dataClass) == 0)
        bits |= 8;
    if (KtDtcValueKind(s.dataClass) == KtValue_Number)
        bits |= 16;
    if (s.kind > 257 && !s.proc && !s.math)
        bits |= 32;
    if (s.name[0] == '%')
        bits |= 64;
    if (KtDtcValueKind(s.dataClass) == KtValue_String)
        bits |= 128;
    return bits;
}

KtStatus DebugSymbolTable(KtMacro* macro, KtMacros& host, int nargs)
{
    uint32_t filter = 0;
    for (int i = 1; i < nargs; ++i)
        for (const std::string& word : WordsOf(macro->PopString())) {
            bool known = false;
            for (const SymbolFilterWord& f : kSymbolFilters)
                if (Matches(word, f.pattern)) {
                    filter |= f.bits;
                    known = true;
                    break;
                }
            if (!known)
                CAD_MsgDispatch(kFlagsError, kIdsBadSymbolTableTypeIgnored, word.c_str());
        }
    if (filter == 0)
        filter = 0xFF;
    Out(macro, "MACRO SYMBOL TABLE\n");
    int count = 0;
    for (const KtSTB* s = macro->Symbols().Head(); s; s = s->next)
        if (SymbolBits(*s) & filter)
            Out(macro, SymbolLine(++count, *s, false));
    for (const KtSTB* s = host.Symbols().Head(); s; s = s->next)
        if (SymbolBits(*s) & filter)
            Out(macro, SymbolLine(++count, *s, true));
    Out(macro, std::to_string(count) + " entries in symbol table.\n");
    return Finish(macro, nargs, 1);
}

KtStatus DebugTimer(KtMacro* macro, KtMacros& host, int nargs, bool show)
{
    if (nargs != 2)
        return KtMacroWrongCount(macro, nargs, 2, "Debug");
    double number = 0;
    macro->PopNumber(kDtcNumber, &number);
    const int t = number >= 1 && number <= 3 ? int(number) : 0;
    if (t == 0) {
        CAD_MsgDispatch(kFlagsError, kIdsInvalidTimerNumber, int(number));
        return Finish(macro, nargs, 0);
    }
    std::array<double, 4>& timers = host.Timers(macro);
    const double now = CAD_TimeOfDaySeconds();
    if (!show) {
        timers[size_t(t)] = now;
        CAD_MsgDispatch(kFlagsOutput, kIdsTimerBeingInitialized, t - 1);
        return Finish(macro, nargs, 1);
    }
    const int elapsed = int(now - timers[size_t(t)]);
    CAD_MsgDispatch(kFlagsOutput, kIdsIsTimeElapsedForTimer, elapsed / 3600, elapsed / 60 % 60, elapsed % 60, t - 1);
    return Finish(macro, nargs, elapsed);
}

KtStatus DebugUserLibraries(KtMacro* macro, KtMacros& host, int nargs)
{
    char line[400] = {};
    CAD_MsgLoadString(nullptr, kIdsUserLibrariesCurrentlyLoadedInclude, line, sizeof line);
    Out(macro, std::string(line) + "\n");
    const std::vector<KtMacroLibrary>& libraries = host.Libraries();
    for (size_t i = 0; i < libraries.size(); ++i) {
        CAD_MsgFormat(line, sizeof line, nullptr, kIdsUserLib, int(i + 1),
            unsigned(reinterpret_cast<uintptr_t>(libraries[i].module) & 0xFFFFFFFFu), libraries[i].name.c_str());
        Out(macro, std::string(line) + "\n");
    }
    return Finish(macro, nargs, double(libraries.size()));
}

KtStatus DebugQueue(KtMacro* macro, KtMacros& host, int nargs, bool queue)
{
    int n = 0;
    if (queue) {
        for (const KtOneMacro& entry : host.Queue())
            Out(macro, "Queue[" + std::to_string(++n) + "] " + std::to_string(entry.flags) + " " + entry.text + "\n");
    } else {
        for (KtMacro* run : host.Running())
            Out(macro, "Stack[" + std::to_string(++n) + "] " + (run->FileName() ? run->FileName() : "") + "\n");
    }
    return Finish(macro, nargs, n);
}

// Every command of the table: its place, id and name, then the names of
// its flags.
KtStatus DebugCommands(KtMacro* macro, int nargs)
{
    int n = 0;
    for (const KtCommandRow& row : KtCommandTableRows()) {
        char head[96];
        std::snprintf(head, sizeof head, "Cmd[%d] %d %s (", ++n, int(row.id), row.texts[0] ? row.texts[0] : "");
        std::string line = head;
        const char* gap = "";
        for (const KtCmdBitName& flag : kCmfBitNames) {
            if (row.flags & flag.bit) {
                line += gap;
                line += flag.name;
                gap = " ";
            }
        }
        Out(macro, line + ")\n");
    }
    return Finish(macro, nargs, 1);
}

KtStatus DebugShell(KtMacro* macro, int nargs)
{
    struct FlagName {
        uint32_t bit;
        const char* name;
    };
    static constexpr FlagName kFlags[] = {
        { 0x1, "CAF_NOMACRORUN" }, { 0x2, "CAF_NOMACROS" }, { 0x200, "CAF_3D" }, { 0x2000, "CAF_NOHELP" },
        { 0x80000, "CAF_FAREAST" },
    };
    const KtApp* app = KtGetApp();
    const uint32_t flags = app ? app->AppFlags() : 0;
    for (const FlagName& f : kFlags)
        if (flags & f.bit)
            Out(macro, std::string(f.name) + "\n");
    return Finish(macro, nargs, 1);
}

// The library of "CallProcedure": a plain name of the program's folder that
// is a procedure library.
void* OpenProcedureLibrary(const char* name)
{
    void* module = KtMacroLoadLibrary(name);
    if (module && !dlsym(module, "RegisterProcedures")) {
        CAD_MsgDispatch(kFlagsError, kIdsCantLoadDynamicLinkLibrary, name);
        dlclose(module);
        return nullptr;
    }
    return module;
}

} // namespace

KtStatus KtMacroWrongCount(KtMacro* macro, int found, int expected, const char* name)
{
    char text[512] = {};
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsArgumentsFoundInsteadOfFor, unsigned(found), unsigned(expected),
        name ? name : "");
    return macro->Abort(kCodeCheck, text);
}

KtStatus KtMacroWrongPairs(KtMacro* macro, int found, const char* name)
{
    char text[512] = {};
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsArgumentsFoundInsteadOfEvenNumberOf, unsigned(found),
        name ? name : "");
    return macro->Abort(kCodeCheck, text);
}

KtStatus KtMacroCallProcedure(KtMacro* macro, int nargs)
{
    if (nargs < 2)
        return KtMacroWrongCount(macro, nargs, 2, "CallProcedure");
    macro->PopInit(kPopBackward);
    char library[kLibraryNameSize] = {};
    char function[kExportNameSize] = {};
    macro->PopString(library, sizeof library);
    macro->PopString(function, sizeof function);
    bool ok = false;
    if (void* module = OpenProcedureLibrary(library)) {
        auto entry = reinterpret_cast<KtCalledProcedureFunc>(dlsym(module, function));
        if (!entry)
            CAD_MsgDispatch(kFlagsError, kIdsCantFindProcedureInDLL, function);
        else
            ok = entry(macro, nargs - 2) == KT_STATUS_OK;
        dlclose(module);
    }
    return Finish(macro, nargs, ok ? 1 : 0);
}

KtStatus KtMacroPrint(KtMacro* macro, int nargs)
{
    macro->PopInit(kPopBackward);
    std::string text;
    for (int i = 0; i < nargs; ++i) {
        uint32_t dataClass = 0;
        macro->GetVariableType(&dataClass);
        switch (KtDtcValueKind(dataClass)) {
        case KtValue_Number: {
            double value = 0;
            macro->PopNumber(dataClass, &value);
            char number[128] = {};
            CAD_FmtNumber(dataClass, 0, value, number, sizeof number);
            text += number;
            text += ' ';
            break;
        }
        case KtValue_String: text += macro->PopString(); break;
        default: {
            KtDataStack skipped;
            macro->DSBackPop(kDtcAny, &skipped);
            text += " UNDEF   ";
        }
        }
    }
    Out(macro, text);
    return Finish(macro, nargs, 1);
}

KtStatus KtMacroRegisterLibrary(KtMacro* macro, int nargs)
{
    if (nargs != 1)
        return KtMacroWrongCount(macro, nargs, 1, "RegisterLibrary");
    const std::string name = macro->PopString();
    KtMacros* host = KtMacrosOf(macro);
    const bool ok = host && host->RegisterProcedures(name.c_str(), "RegisterProcedures");
    return macro->PushNumber(kDtcNumber, ok ? 0 : 1);
}

KtStatus KtMacroExit(KtMacro* macro, int nargs)
{
    if (nargs != 1 && nargs != 2)
        return KtMacroWrongCount(macro, nargs, 2, "Exit");
    macro->PopInit(kPopBackward);
    double number = 0;
    macro->PopNumber(kDtcNumber, &number);
    const std::string text = nargs == 2 ? macro->PopString() : std::string();
    macro->PopN(nargs);
    const int code = number >= -2147483648.0 && number <= 2147483647.0 ? int(number) : kCodeCheck;
    if (!text.empty()) {
        if (code == kExitQuietOk || code == kExitQuietYes)
            CAD_MsgDispatchText(kFlagsStatus, text.c_str());
        else
            CAD_MsgDispatchText(kFlagsOkBox, text.c_str());
    }
    return macro->Abort(code, nullptr);
}

KtStatus KtMacroGetArgument(KtMacro* macro, int nargs)
{
    if (nargs != 1)
        return KtMacroWrongCount(macro, nargs, 1, "GetArgument");
    double number = 0;
    macro->PopNumber(kDtcNumber, &number);
    // Words are separated by single spaces; an empty word counts.
    const std::string& argument = macro->IncludeArgument();
    std::string word;
    if (number >= 1 && number <= double(argument.size() + 1)) {
        const size_t wanted = size_t(number);
        size_t index = 1, start = 0;
        for (; index < wanted; ++index) {
            const size_t blank = argument.find(' ', start);
            if (blank == std::string::npos)
                break;
            start = blank + 1;
        }
        if (index == wanted && !argument.empty()) {
            const size_t blank = argument.find(' ', start);
            word = argument.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        }
    }
    return macro->PushString(word.c_str());
}

KtStatus KtMacroVariable(KtMacro* macro, int nargs)
{
    if (nargs != 2)
        return KtMacroWrongCount(macro, nargs, 2, "Variable");
    macro->PopInit(kPopBackward);
    char operation[kWordSize] = {};
    char name[kWordSize] = {};
    macro->PopString(operation, sizeof operation);
    macro->PopString(name, sizeof name);
    KtMacros* host = KtMacrosOf(macro);
    KtTables* tables = KtTables::Active();
    KtTbl* group = host && tables && host->VariableOperationsTable()
        ? tables->GetTablePtr(host->VariableOperationsTable(), nullptr) : nullptr;
    int row = -1;
    if (!group || !group->ParseRow(0, nullptr, operation, &row))
        return Finish(macro, nargs, 0);
    int first = 0;
    unsigned count = 0;
    group->GetRange(&first, &count);
    const int op = row - first;
    bool ok = false;
    switch (op) {
    case kVarSave: {
        KtSTB* own = macro->Symbols().Find(name, host->CaseSensitive());
        if (!own || !(own->flags & kSymRun))
            break;
        const bool isString = KtDtcValueKind(own->dataClass) == KtValue_String;
        std::string text;
        if (isString && own->value.string)
            text.assign(own->value.string, strnlen(own->value.string, kSavedStringMax));
        KtSTB* saved = host->Symbols().Install(own->name, own->kind, own->dataClass,
            isString ? 0 : own->value.number, isString && own->value.string ? text.c_str() : nullptr, own->helpId);
        if (!saved)
            break;
        if (KtDtcValueKind(own->dataClass) == KtValue_Point && own->value.point && saved->value.point)
            std::memcpy(saved->value.point, own->value.point, 3 * sizeof(double));
        saved->flags |= kSymSaved;
        // Code compiled earlier in this run still names the run's entry: it
        // leaves the run's list but lives in the run's pool until the run ends.
        macro->Symbols().Unlink(own);
        ok = true;
        break;
    }
    case kVarFind: ok = host->STFind(name, 0) != nullptr; break;
    case kVarDelete: {
        KtSTB* saved = host->STFind(name, 0);
        if (!saved || !(saved->flags & kSymSaved))
            break;
        host->Symbols().Unlink(saved);
        if (KtDtcValueKind(saved->dataClass) == KtValue_String && saved->value.string)
            host->Symbols().FreeString(saved->value.string);
        saved->value.string = nullptr;
        ok = true;
        break;
    }
    default: CAD_MsgBadTableRow(nullptr, host->VariableOperationsTable(), row); break;
    }
    return Finish(macro, nargs, ok ? 1 : 0);
}

KtStatus KtMacroDebug(KtMacro* macro, int nargs)
{
    if (nargs < 1)
        return KtMacroWrongCount(macro, nargs, 1, "Debug");
    macro->PopInit(kPopBackward);
    char word[kWordSize] = {};
    macro->PopString(word, sizeof word);
    KtMacros* host = KtMacrosOf(macro);
    int op = -1;
    for (size_t i = 0; i < std::size(kDebugWords) && op < 0; ++i)
        if (Matches(word, kDebugWords[i]))
            op = int(i);
    if (!host || op < 0 || op >= kDbgCount)
        return Finish(macro, nargs, 1);
    switch (op) {
    case kDbgSetTimer: return DebugTimer(macro, *host, nargs, false);
    case kDbgShowTimer: return DebugTimer(macro, *host, nargs, true);
    case kDbgSymbolTable: return DebugSymbolTable(macro, *host, nargs);
    case kDbgTrace: return DebugTrace(macro, *host, nargs);
    case kDbgUserLib: return DebugUserLibraries(macro, *host, nargs);
    case kDbgSelection: {
        if (nargs != 2)
            return KtMacroWrongCount(macro, nargs, 2, "Debug");
        double handle = 0;
        macro->PopNumber(kDtcNumber, &handle);
        if (handle == 0)
            CAD_MsgDispatch(kFlagsError, kIdsCantFormatUserSelection);
        // The selection sets write nothing of themselves yet.
        return Finish(macro, nargs, 0);
    }
    case kDbgCommands: return DebugCommands(macro, nargs);
    case kDbgShell: return DebugShell(macro, nargs);
    case kDbgQueue: return DebugQueue(macro, *host, nargs, true);
    case kDbgStack: return DebugQueue(macro, *host, nargs, false);
    default: return Finish(macro, nargs, 1);
    }
}

extern "C" int RegisterStandardProcedures(KtMacros* host)
{
    if (!host)
        return 0;
    // Rows 90 and 97 of the standard table.
    const bool argument = host->RegisterProcedure(nullptr, &KtMacroGetArgument, kDtcString, "GetArgument", "...",
        int(kSymNoHelp));
    const bool variable = host->RegisterProcedure(nullptr, &KtMacroVariable, kDtcNumber, "Variable", "...",
        int(kSymNoHelp));
    return argument && variable ? 1 : 0;
}
