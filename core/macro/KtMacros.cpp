// The macro host: its symbols and procedure registry, its libraries, the
// queue and the stack of running macros.
#include "core/macro/KtMacros.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/macro/KtMacro.h"
#include "core/macro/KtMacroKeywords.h"
#include "core/macro/KtMacroMath.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Message flags.
constexpr unsigned kFlagsError = 0x9820;
constexpr unsigned kFlagsStatus = 0x500;
constexpr unsigned kFlagsQuestionYesNo = 0x8704;
constexpr int kAnswerYes = 6;

// The command the queue waits for, and the one it posts.
constexpr int kCmdWaitsForQueue = 30;
constexpr int kCmdRunPending = 40;

// The tables of the symbol installation, for message 8999 (the keywords 0
// and the %-constants 1 are installed with the language's rows).
constexpr unsigned kTableMath = 2;
constexpr unsigned kTableProcedures = 3;

// A library file's extension where the name has none.
constexpr const char* kLibraryExtension = "so";

// With no commands object the macros count as not locked out, so a host running without one can
// still run them.
bool MacrosLockedOut()
{
    KtAppCommands* commands = KtGetAppCommands();
    return commands && (commands->AppFlags() & CAF_NOMACRORUN);
}

// A library name that is a file of the program's own folder: letters,
// digits, '.', '_', '-' and '+', not starting with a dot, at most 64 bytes.
bool PlainLibraryName(const char* name)
{
    if (!name || !*name || name[0] == '.')
        return false;
    // Stopping at 65 bytes is enough to tell a name of 64, which passes, from a longer one,
    // without scanning the rest.
    const size_t length = strnlen(name, 65);
    if (length > 64)
        return false;
    for (size_t i = 0; i < length; ++i) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // above 127 can be. A '/' fails the test below, so "sub/lib" is refused and the name
        // cannot choose another folder.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '+'))
            return false;
    }
    return true;
}

// The core procedures: all take any arguments and answer a number.
struct ProcedureRow {
    const char* name;
    KtMacroProc entry;
    uint32_t helpId;
};
constexpr uint32_t kHelpPrint = 10079;
constexpr uint32_t kHelpDebug = 10021;
constexpr uint32_t kHelpExit = 10031;
const ProcedureRow kCoreProcedures[] = {
    { "CallProcedure", &KtMacroCallProcedure, kSymNoHelp },
    { "Print", &KtMacroPrint, kHelpPrint },
    { "RegisterLibrary", &KtMacroRegisterLibrary, kSymNoHelp },
    { "Debug", &KtMacroDebug, kHelpDebug },
    { "Exit", &KtMacroExit, kHelpExit },
};

// The debug operations, in the order of their rows.
constexpr const char* kDebugOperations[] = {
    "settim*er", "showtim*er", "sym*boltable", "tra*ce", "user*lib", "sel*ection", "free*symboltable",
    "par*setree", "windeb*ug", "cmd|com*mands", "shell", "que*ue", "stack", "sta*te", "port*test", "eng*ine",
    "str*uctures", "bar*s", "res*ources",
};

// The pattern table of RegisterProcedure.
struct PatternRow {
    const char* pattern;
    uint32_t kind;
};
constexpr PatternRow kPatterns[] = {
    { "S&...", kTokUserS }, { "N&...", kTokUserN }, { "SN&...", kTokUserSN }, { "NS&...", kTokUserNS },
    { "NN&...", kTokUserNN }, { "SS&...", kTokUserSS }, { "SSN&...", kTokUserSSN }, { "SNS&...", kTokUserSNS },
    { "SNN&...", kTokUserSNN }, { "SSS&...", kTokUserSSS }, { "NSN&...", kTokUserNSN }, { "NNS&...", kTokUserNNS },
    { "NNN&...", kTokUserNNN }, { "NSS&...", kTokUserNSS },
};

} // namespace

KtMacros::KtMacros()
{
    // Built-ins go in first. The symbol list is searched from its newest entry, so a procedure
    // registered later under the same name is found before the built-in one.
    InstallBuiltins();
    // Entry 0 is the drawing core, whose own procedures register directly.
    char core[kMaxPath] = {};
    Dl_info info {};
    // dladdr yields the path of the module that contains the function, and only its last component
    // is kept. If the lookup fails, the entry is still made, with an empty name.
    if (dladdr(reinterpret_cast<void*>(&RegisterStandardProcedures), &info) && info.dli_fname) {
        const char* slash = std::strrchr(info.dli_fname, '/');
        CAD_StrCopy(core, slash ? slash + 1 : info.dli_fname, sizeof core);
    }
    // This entry must come first: symbols registered without a module carry library index 0. Its
    // null module also keeps the destructor from closing the core.
    m_libraries.push_back({ core, nullptr });
    // A zero answer ends the construction here, so the next library name stays empty and the debug
    // table id stays 0, while the built-in symbols remain installed.
    if (RegisterStandardProcedures(this) == 0) {
        m_libraries.clear();
        return;
    }
    m_nextLibrary = KtIni::GetString(kProcDLL);
    m_trace = 0;
    if (KtTables* tables = KtTables::Active()) {
        char name[64] = {};
        char parse[32] = {};
        CAD_MsgLoadString(nullptr, kIdsMacroDebugOperations, name, sizeof name);
        CAD_MsgLoadString(nullptr, kIdsDebugop, parse, sizeof parse);
        const int id = tables->Register(name, "KtTbl", parse, 0, 0, 0, 0);
        if (id > 0 && !tables->GetTablePtr(id, nullptr))
            tables->Create(id, new KtTbl, nullptr);
        // The table is looked up again because Create may not have produced one; m_debugTable is
        // set only when the rows have really been added.
        if (id > 0)
            if (KtTbl* table = tables->GetTablePtr(id, nullptr)) {
                for (const char* word : kDebugOperations) {
                    // The row name is the part before the first '*' or '|': "settim*er" gives
                    // "settim", "cmd|com*mands" gives "cmd", and "shell" stays whole. The full
                    // pattern goes in as the second argument.
                    const std::string rowName(word, std::strcspn(word, "*|"));
                    table->AddRow(new KtRow(rowName.c_str(), word));
                }
                m_debugTable = id;
            }
    }
}

KtMacros::~KtMacros()
{
    // m_running holds plain pointers to runs owned by Run, so clearing it deletes nothing.
    m_queue.clear();
    m_running.clear();
    for (KtMacroLibrary& library : m_libraries)
        if (library.module)
            dlclose(library.module);
}

// Installs keywords, math functions and core procedures in that order and stops at the first
// failure. The message then carries table and row: a failure at "tan" reports table 2, row 2,
// since row counts only the symbols already installed.
void KtMacros::InstallBuiltins()
{
    unsigned table = 0;
    unsigned row = 0;
    if (!KtMacroInstallKeywords(*this, &table, &row)) {
        CAD_MsgDispatch(kFlagsError, kIdsCantInitializeMacroSymbolTable, table, row);
        return;
    }
    struct MathRow {
        const char* name;
        KtMacroMathFunc function;
    };
    static constexpr MathRow kMath[] = {
        { "sin", &KtMacroMathSin }, { "cos", &KtMacroMathCos }, { "tan", &KtMacroMathTan },
        { "acos", &KtMacroMathAcos }, { "asin", &KtMacroMathAsin }, { "atan", &KtMacroMathAtan },
        { "sinh", &KtMacroMathSinh }, { "cosh", &KtMacroMathCosh }, { "tanh", &KtMacroMathTanh },
        { "log", &CAD_MthLog }, { "log10", &CAD_MthLog10 }, { "exp", &CAD_MthExp }, { "sqrt", &CAD_MthSqrt },
        { "int", &CAD_MthInt }, { "abs", &CAD_MthAbs }, { "ceil", &CAD_MthCeil }, { "floor", &CAD_MthFloor },
    };
    row = 0;
    for (const MathRow& m : kMath) {
        KtSTB* symbol = STInstall(m.name, kTokBuiltIn, kDtcNumber, 0, int(kSymNoHelp), nullptr);
        if (!symbol) {
            CAD_MsgDispatch(kFlagsError, kIdsCantInitializeMacroSymbolTable, kTableMath, row);
            return;
        }
        // STInstall has no parameter for a function pointer, so the function is stored in the
        // finished symbol.
        symbol->math = m.function;
        ++row;
    }
    row = 0;
    for (const ProcedureRow& p : kCoreProcedures) {
        // The null module leaves these at library index 0. The pattern "..." with a number class
        // resolves to kTokHlvxFunc.
        if (!RegisterProcedure(nullptr, p.entry, kDtcNumber, p.name, "...", int(p.helpId))) {
            CAD_MsgDispatch(kFlagsError, kIdsCantInitializeMacroSymbolTable, kTableProcedures, row);
            return;
        }
        ++row;
    }
}

// ---- The registry ------------------------------------------------------------

uint32_t KtMacros::PatternKind(const char* pattern, uint32_t resultClass)
{
    // An absent pattern gives the general form whatever the result class is; only "..." looks at
    // the class.
    if (!pattern || !*pattern)
        return kTokHlvxFunc;
    if (std::strcmp(pattern, "...") == 0) {
        // The value kind is bits 8 to 15: kDtcString 0x204 gives 2 and so kTokStringFunc, while
        // kDtcNumber 0x10103 gives 1 and falls to the default.
        switch (KtDtcValueKind(resultClass)) {
        case KtValue_String: return kTokStringFunc;
        case KtValue_Point: return kTokXyzFunc;
        default: return kTokHlvxFunc;
        }
    }
    // Case does not matter here, so "sn&..." finds kTokUserSN, but the whole pattern must match.
    // No row has kind 0, which leaves 0 free to mean unknown.
    for (const PatternRow& row : kPatterns)
        if (strcasecmp(row.pattern, pattern) == 0)
            return row.kind;
    return 0;
}

bool KtMacros::RegisterProcedure(void* module, KtMacroProc entry, uint32_t resultClass, const char* name,
    const char* pattern, int helpId)
{
    if (!entry || !name || !*name)
        return false;
    uint32_t kind = PatternKind(pattern, resultClass);
    // An unknown pattern does not refuse the procedure: the status message is shown and it is
    // installed in the general form. False is kept for a missing entry or name and for a failed
    // install.
    if (kind == 0) {
        CAD_MsgDispatch(kFlagsStatus, kIdsInvalidProcedureArgumentListType);
        kind = kTokHlvxFunc;
    }
    KtSTB* symbol = STInstall(name, kind, resultClass, 0, helpId, nullptr);
    if (!symbol)
        return false;
    symbol->proc = entry;
    symbol->library = 0;
    // The library being added is not in the table yet, so its index is the current size, the place
    // push_back will give it. With the core and one library present that is 2.
    if (module && module == m_adding)
        symbol->library = int32_t(m_libraries.size());
    return true;
}

KtSTB* KtMacros::STInstall(const char* name, uint32_t kind, uint32_t dataClass, double value, int helpId,
    const char* text)
{
    // The cast back to unsigned restores kSymNoHelp, 0x80000000, which travels through the int
    // parameter as a negative number.
    return Symbols().Install(name, kind, dataClass, value, text, uint32_t(helpId));
}

KtSTB* KtMacros::STFind(const char* name, unsigned flags)
{
    if (!name)
        return nullptr;
    const bool caseSensitive = !(flags & 0x100) && CaseSensitive();
    return Symbols().Find(name, caseSensitive);
}

// Returns a handle the caller owns and must close with dlclose. The message is shown here for each
// kind of failure, so callers need not add their own; a null name is reported as an empty one.
void* KtMacroLoadLibrary(const char* name)
{
    const char* shown = name ? name : "";
    char path[kMaxPath] = {};
    struct stat st {};
    void* module = nullptr;
    // The order matters: the name is checked before a path is built from it, and the extension is
    // added before stat, so the file tested is the one loaded. A directory of that name fails
    // S_ISREG. RTLD_NOW makes an unresolved function fail the load here instead of at its first
    // call, and RTLD_LOCAL keeps the library's symbols from resolving those of later ones.
    if (PlainLibraryName(name) && CAD_FileProgramPath(name, path, sizeof path) == KT_STATUS_OK
        && CAD_FileDefaultExtension(path, kLibraryExtension, sizeof path) == KT_STATUS_OK
        && ::stat(path, &st) == 0 && S_ISREG(st.st_mode))
        module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        CAD_MsgDispatch(kFlagsError, kIdsCantLoadDynamicLinkLibrary, shown);
    return module;
}

void* KtMacros::RegisterProcedures(const char* library, const char* exportName)
{
    // The table has room for the drawing core and fourteen libraries.
    if (int(m_libraries.size()) >= kMacroMaxLibraries) {
        CAD_MsgDispatch(kFlagsError, kIdsCantLoadDynamicLinkLibrary, library ? library : "");
        return nullptr;
    }
    void* module = KtMacroLoadLibrary(library);
    if (!module)
        return nullptr;
    // A null export name is looked up as an empty string.
    auto registerAll = reinterpret_cast<KtRegisterProceduresFunc>(dlsym(module, exportName ? exportName : ""));
    if (!registerAll) {
        CAD_MsgDispatch(kFlagsError, kIdsCantFindProcedureInDLL, exportName ? exportName : "");
        dlclose(module);
        return nullptr;
    }
    // While the export runs, m_adding lets RegisterProcedure recognise this module and hand out
    // its future index. Nothing else may be appended to m_libraries before the push_back below, or
    // those indexes would point at another entry.
    m_adding = module;
    const int kept = registerAll(this);
    m_adding = nullptr;
    if (!kept) {
        dlclose(module);
        return nullptr;
    }
    // library cannot be null here, because KtMacroLoadLibrary gives no module for a null name.
    // From now on the destructor closes the module.
    m_libraries.push_back({ library, module });
    return module;
}

// ---- Runs and the queue --------------------------------------------------------

int KtMacros::Run(PfWindow* window, const char* text, int& result)
{
    // On either early return result is left as the caller set it, so callers initialise it first.
    if (MacrosLockedOut())
        return 0;
    std::unique_ptr<KtMacro> run;
    try {
        run = std::make_unique<KtMacro>(this);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return 0;
    }
    // The stack borrows the pointer while the unique_ptr keeps ownership. Macros can start others,
    // so this run may sit above several that are still unfinished.
    m_running.push_back(run.get());
    run->Run(window, text ? text : "", &result);
    // The run is removed by its address instead of by popping the top, so the right entry goes
    // wherever it stands.
    m_running.erase(std::find(m_running.begin(), m_running.end(), run.get()));
    // This has to happen before the run is destroyed: timers and text are keyed by its address,
    // and a later run allocated there would inherit them.
    EndRun(run.get());
    return 1;
}

void KtMacros::EndRun(KtMacro* run)
{
    m_timers.erase(run);
    m_ide.erase(run);
}

int KtMacros::SetPending(uint32_t flags, const char* text, const char* file)
{
    // While macros are locked out the text is dropped, not kept for later, and the answer is the
    // same 1 as for a queued macro.
    if (MacrosLockedOut())
        return 1;
    KtApp* app = KtGetApp();
    // This path skips the queue, even if older entries wait, and answers with the macro's result
    // code. If no run took place that is still kMacroResultNormal.
    if (flags & kMacroQueueRunNow) {
        int result = kMacroResultNormal;
        Run(GetHwnd(), text, result);
        return result;
    }
    m_queue.push_back({ flags, text ? text : "", file ? file : "" });
    // Without this flag, or without an application, the entry simply waits for the next call of
    // RunPending.
    if ((flags & kMacroQueuePostRun) && app)
        app->PostCommand(kCmdRunPending, kCmdCodeProgram, kPostToMainFrame);
    return 1;
}

// Starts at most one queued macro per call, the oldest; the rest wait for further calls.
void KtMacros::RunPending()
{
    if (m_queue.empty())
        return;
    KtApp* app = KtGetApp();
    if (app && app->RoadStack() && app->RoadStack()->HasActive() && app->RoadStack()->ActiveId() == kCmdWaitsForQueue)
        return;
    if (!m_running.empty() && KtMacroHost::IsRunning()) {
        KtOneMacro& first = m_queue.front();
        // The question is put once per entry: whatever the answer, the ask flag is exchanged for
        // the wait flag, and later calls return quietly until the running macro is gone. Yes only
        // marks the innermost run to stop, so the entry still has to wait for it to unwind.
        if (first.flags & kMacroQueueAskAbort) {
            if (CAD_MsgDispatch(kFlagsQuestionYesNo, kIdsMacroCurrentlyRunningCancelIt) == kAnswerYes) {
                KtMacro* innermost = m_running.back();
                innermost->SetResultCode(kMacroRunCancelled);
                innermost->stopFlag = true;
            }
            first.flags = (first.flags & ~kMacroQueueAskAbort) | kMacroQueueWait;
        }
        // An entry with neither flag goes on and runs on top of the current macro.
        if (first.flags & kMacroQueueWait)
            return;
    }
    // The entry is taken out before it runs, because its macro may queue others or call Abort,
    // which can clear m_queue. It would also be started again by a nested RunPending if it stayed.
    const KtOneMacro entry = std::move(m_queue.front());
    m_queue.pop_front();
    int result = kMacroResultNormal;
    Run(GetHwnd(), entry.text.c_str(), result);
}

int KtMacros::AutoMacro(uint32_t flags, int settingId)
{
    const std::string name = KtIni::GetString(settingId);
    if (name.empty())
        return 1;
    // Builds a one-line macro from the setting. The value start.mac becomes @"start.mac"; while a
    // value that already begins with a quote, such as "start.mac" 5, becomes @ "start.mac" 5; with
    // its own quotes and whatever follows them kept.
    const std::string text = name[0] == '"' ? "@ " + name + ";" : "@\"" + name + "\";";
    return SetPending(flags, text.c_str(), nullptr);
}

// Only marks runs: each stays on the stack until its own Run call returns and removes it. Clearing
// the queue is independent of the other two flags, and aborting every run takes precedence over
// aborting the innermost.
void KtMacros::Abort(uint32_t flags)
{
    if (flags & kMacroAbortQueue)
        m_queue.clear();
    auto abortRun = [](KtMacro* run) {
        run->SetResultCode(kMacroResultAborted);
        run->stopFlag = true;
    };
    if (flags & kMacroAbortEvery) {
        for (auto it = m_running.rbegin(); it != m_running.rend(); ++it)
            abortRun(*it);
    } else if ((flags & kMacroAbortInnermost) && !m_running.empty()) {
        abortRun(m_running.back());
    }
}

std::string KtMacros::MacroLine()
{
    if (m_running.empty())
        return {};
    // find is used because operator[] would add an empty text for a run that has set none.
    const auto it = m_ide.find(m_running.back());
    return it != m_ide.end() ? it->second : std::string();
}

// ---- What runs ask of the host -------------------------------------------------

void KtMacros::Output(const std::string& text)
{
    PfUi& ui = PfGetUi();
    if (text.empty() || !ui.HasMacroOutput() || KtIni::GetBool(kSuppressOutput))
        return;
    std::string typed;
    typed.reserve(text.size());
    // Carriage returns are dropped, so "a\r\nb" reaches the window as "a\nb".
    for (char c : text)
        if (c != '\r')
            typed += c;
    ui.MacroOutput(typed);
}

std::string KtMacros::StatusPrompt() const { return KtMacroHost::StatusPrompt(); }

void KtMacros::SetStatusPrompt(const std::string& prompt) { KtMacroHost::SetStatusPrompt(prompt); }

void KtMacros::CancelCommands()
{
    KtApp* app = KtGetApp();
    // Ends commands from the top down and leaves the bottom one active. The status text is cleared
    // even when there is no application or stack.
    if (KtCmdStackOps* stack = app ? app->RoadStack() : nullptr) {
        // Bounded: a command that refuses to end cannot hold the loop.
        for (int guard = 0; guard < 64 && stack->HasActive() && !stack->ActiveIsBottom(); ++guard)
            stack->EndActive(0, 0);
    }
    PfGetUi().ClearStatusText();
}

bool KtMacros::EscapeKeyDown() { return PfGetUi().IsEscapeDown(); }

PfWindow* KtMacros::GetHwnd() const
{
    KtApp* app = KtGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

PfWindow* KtMacros::GetMDIwnd() const { return GetHwnd(); }

KtMacros* KtMacrosOf(KtMacro* macro)
{
    // Null both for a null macro and for a run whose host is of another class, so callers must
    // check the answer.
    return macro ? dynamic_cast<KtMacros*>(macro->Host()) : nullptr;
}

std::unique_ptr<KtAppMacroHost> KtMakeMacros() { return std::make_unique<KtMacros>(); }
