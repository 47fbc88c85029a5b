/*
 * Runs macro text on a stack machine. Run lets YYParse turn the text piece by piece into
 * instruction words, hands each piece to ExecCode, and has InitCode clear the code and the data
 * stack before the next. Procedures take their arguments with the Pop methods and answer with the
 * Push methods. Strings on the data stack are owned blocks charged against a ceiling, so whoever
 * takes one off must free it or pass it on. During a run Abort throws KtMacroUnwind, which Run
 * catches to clean up.
 */
#include "core/macro/KtMacro.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/commands/KtStatementSet.h"
#include "core/macro/KtMacroCompile.h"
#include "core/macro/KtMacroInst.h"
#include "core/polys/KtBits.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Dge.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtData.h"
#include "platform/PfTextCodec.h"

namespace {

int Clamped(int number, int low, int high)
{
    // A setting outside its range is pulled to the nearer end: with the range 4 to 50, 3 becomes 4
    // and 80 becomes 50.
    return std::clamp(KtIni::GetIndex(number), low, high);
}

// Only the conversions a message of ours uses; a text with any other "%"
// (the "%..." of a message) is shown as it stands.
bool IsPlainFormat(const char* f)
{
    for (const char* p = f; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // Steps over length, width and precision: "%5.2f" arrives at the f and passes, while
        // "%..." runs to the end of the text and fails.
        while (*p == 'l' || *p == 'h' || *p == '-' || *p == '0' || (*p >= '1' && *p <= '9') || *p == '.')
            ++p;
        // The end is tested separately because strchr also finds the closing zero, and the loop
        // would then step past the text.
        if (!*p || !std::strchr("diouxXcsfgeE", *p))
            return false;
    }
    return true;
}

// The text of message id formatted with args: the string library first,
// then the drawing core's own table.
std::string FormatMessage(int id, va_list args)
{
    char format[1024] = {};
    if (CAD_MsgLoadString(nullptr, unsigned(id), format, sizeof format) != KT_STATUS_OK || !format[0])
        CAD_MsgLoadString(Kt2_Module(), unsigned(id), format, sizeof format);
    // The unformatted text is returned before args is touched, so a stray "%" cannot make
    // vsnprintf read arguments that were not passed.
    if (!IsPlainFormat(format))
        return format;
    char text[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
    return text;
}

// Where the C++ stack of the outermost run on this thread began; nested
// blocks and calls stop well before the thread's stack is used up.
thread_local char* t_stackBase = nullptr;

} // namespace

namespace {

// What a selection statement takes from the running macro's stack: a text
// (%argstring) and a number (%argnumber, the corners of %argbox); nothing
// from an empty stack.
bool StatementString(KtMacro* macro, std::string* out)
{
    // Everything is tested before the pop, since popping from an empty stack aborts the run and an
    // entry of the wrong kind brings up a message. On false the stack is as it was.
    if (!macro || !out || macro->DataDepth() <= 0 || !macro->TopEntry() ||
        KtDtcValueKind(macro->TopEntry()->dataClass) != KtValue_String)
        return false;
    *out = macro->PopString();
    return true;
}

bool StatementNumber(KtMacro* macro, double* out)
{
    if (!macro || !out || macro->DataDepth() <= 0 || !macro->TopEntry() ||
        KtDtcValueKind(macro->TopEntry()->dataClass) == KtValue_String)
        return false;
    return macro->PopNumber(kDtcNumber, out) == KT_STATUS_OK;
}

} // namespace

KtMacro::KtMacro(KtMacroHost* host)
    : m_host(host), m_symbols(kSymRun), m_sizeProgram(Clamped(kSizeProgram, 2048, 32000)),
      m_sizeDataStack(Clamped(kSizeDataStack, 256, 4096)), m_sizeCallFrame(Clamped(kSizeCallFrame, 128, 4096)),
      m_sizeFileStack(Clamped(kSizeFileStack, 4, 50))
{
    // The buffers get their size once and do not grow, which lets the code, frame and data stack
    // pointers point straight into them.
    m_code = std::make_unique<KtInst[]>(size_t(m_sizeProgram));
    m_frames = std::make_unique<KtCallFrame[]>(size_t(m_sizeCallFrame));
    m_ds = std::make_unique<KtDataStack[]>(size_t(m_sizeDataStack));
    m_files.resize(size_t(m_sizeFileStack));
    m_codeWrite = m_topStart = m_code.get();
    m_frameTop = m_frames.get();
    m_dsBase = m_dsTop = m_ds.get();
    SetStackBounds();
    // A static's initializer runs once in the process, so the first macro made installs the two
    // functions for all of them.
    static const bool statements = [] {
        KtStatementMacroCalls calls;
        calls.popString = &StatementString;
        calls.popNumber = &StatementNumber;
        KtStatementSetMacroCalls(calls);
        return true;
    }();
    (void)statements;
}

void KtMacro::SetStackBounds()
{
    // With the stack trace on, the push limit drops to the base and the pop floor rises to the
    // array's end, so a push or pop that tests these bounds finds no room and nothing to take, and
    // must go through the methods that write the trace. With it off, a stack of 256 has its limit
    // at 255, the same bound DSPushFull tests.
    const bool traced = (m_trace & kMacroTraceStack) != 0;
    m_dsPushLimit = traced ? m_dsBase : m_dsBase + (m_sizeDataStack - 1);
    m_dsPopFloor = traced ? m_dsBase + m_sizeDataStack : m_dsBase;
}

void KtMacro::TraceStack(const char* what, uint32_t dataClass)
{
    char text[96];
    std::snprintf(text, sizeof text, "\t%s stack to %d, fDTC_DataClass=0x%08lx", what, DataDepth(),
        static_cast<unsigned long>(dataClass));
    m_host->Output(text);
}

KtMacro::~KtMacro()
{
    CloseFiles();
    // Popping the entries also frees the strings they own.
    DSPopNArgs(DataDepth());
    // With kMacroResultKeep the resources outlive the macro and are not deleted here.
    if (m_result != kMacroResultKeep)
        for (KtMacroResource* r : m_resources)
            delete r;
}

namespace {
KtChannel::FreeSelection g_freeSelection = nullptr;
}

KtChannel::~KtChannel()
{
    // The selection is released through the installed function, and only for this kind; while none
    // is installed, the handle is left alone.
    if (m_kind == 3 && g_freeSelection)
        g_freeSelection(m_handle);
}

void KtChannel::SetFreeSelection(FreeSelection free)
{
    g_freeSelection = free;
}

void KtMacro::AddResource(KtMacroResource* resource)
{
    if (resource)
        m_resources.insert(m_resources.begin(), resource);
}

void KtMacro::AddResource(int kind, int handle)
{
    AddResource(new KtChannel(kind, handle));
}

void KtMacro::RemoveResource(KtMacroResource* resource)
{
    // Only takes the resource off the list; it is not deleted, and the macro's destructor no
    // longer will do so.
    auto it = std::find(m_resources.begin(), m_resources.end(), resource);
    if (it != m_resources.end())
        m_resources.erase(it);
}

void KtMacro::RemoveResource(int kind, int handle)
{
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it) {
        auto* channel = dynamic_cast<KtChannel*>(*it);
        if (channel && channel->IsEqualTo(kind, handle)) {
            // Unlike the removal by pointer this one deletes the channel, which may release its
            // selection. The return matters: the iterator is no longer valid after the erase.
            m_resources.erase(it);
            delete channel;
            return;
        }
    }
}

void KtMacro::SetIDE(const char* text)
{
    m_ide = PfTextCodec::CutToBytes(text ? text : "", PfTextCodec::CharsToBytes(text ? text : "", 256));
}

bool KtMacro::IsEntityBit(int32_t type) const
{
    return m_entityBits && m_entityBits->Get(type) != 0;
}

void KtMacro::GetIDE(char* buffer, size_t size) const
{
    if (!buffer || !size)
        return;
    // One byte is kept for the closing zero, so a buffer of size 1 receives an empty text.
    const std::string_view kept = PfTextCodec::CutToBytes(m_ide, size - 1);
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
}

void KtMacro::SetProcedureName(const char* name)
{
    const std::string_view kept = PfTextCodec::CutToBytes(name ? name : "", sizeof m_procName - 1);
    // Clearing the whole field first supplies the closing zero. The name is what the messages
    // about a wrong argument kind show.
    std::memset(m_procName, 0, sizeof m_procName);
    std::memcpy(m_procName, kept.data(), kept.size());
}

KtSTB* KtMacro::FindSymbol(const char* name) const
{
    const bool cs = m_host->CaseSensitive();
    // The macro's own symbols come first and so hide a host symbol of the same name.
    if (KtSTB* s = m_symbols.Find(name, cs))
        return s;
    return m_host->Symbols().Find(name, cs);
}

// ---- Messages and the end of a run ----

void KtMacro::Fail(int code, int id, ...)
{
    va_list args;
    va_start(args, id);
    const std::string text = FormatMessage(id, args);
    // The argument list is closed before Abort, which normally leaves by an exception.
    va_end(args);
    CAD_MsgDispatchText(kMsgErrorBox | KtMsgButtons_OkCancel, text.c_str());
    Abort(code, nullptr);
    // Reached when Abort returns because nothing is running; Fail must not come back even then, as
    // ArgumentEntry goes on to use the frame it has just tested.
    throw KtMacroUnwind{0};
}

void KtMacro::AskOrAbort(int code, int id, ...)
{
    va_list args;
    va_start(args, id);
    const std::string text = FormatMessage(id, args);
    va_end(args);
    // With OK the caller carries on, so it must be able to continue after the message.
    if (CAD_MsgDispatchText(kMsgErrorBox | KtMsgButtons_OkCancel, text.c_str()) == KT_IDCANCEL)
        Abort(code, nullptr);
}

KtStatus KtMacro::Exit(const char* text, int code)
{
    if (text && *text)
        CAD_MsgDispatchText(kMsgErrorBox, text);
    return Abort(code, nullptr);
}

KtStatus KtMacro::Abort(int code, const char* text)
{
    if (text) {
        const char* file = FileName();
        unsigned line = FileLine();
        // During execution m_pc is already past the word being carried out, hence the step back;
        // the comparison with the buffer's start keeps that step inside it. Otherwise the place is
        // that of the source being read.
        if (m_pc && InCodeBuffer(m_pc) && m_pc > m_code.get()) {
            const KtInst* word = m_pc - 1;
            if (word->file <= m_fileTop)
                file = m_files[word->file].name;
            line = word->line;
        }
        CAD_MsgDispatch(kMsgErrorBox, 8965, text, file, line);
    }
    m_result = code;
    // Outside a run there is nothing to unwind: the code is stored, a message appears and Abort
    // returns. Callers that cannot continue therefore throw by themselves after calling it.
    if (!m_host->IsRunning() && !m_inRun) {
        CAD_MsgDispatch(kMsgErrorBox, 9020);
        return KT_STATUS_OK;
    }
    CloseFiles();
    // The flags and the host's state are set before the throw, because nothing after it is carried
    // out.
    stopFlag = true;
    returning = breaking = continuing = false;
    m_host->SetRunning(false);
    throw KtMacroUnwind{0};
}

void KtMacro::ShowSyntaxErrorPlace()
{
    // The source being read: the run's text or the included file's.
    const bool text = m_fileTop == 0;
    const std::string_view source =
        text ? std::string_view(m_text) : std::string_view(m_files[size_t(m_fileTop)].units);
    // The reading position is held within the source, so that the scans below start inside the
    // text.
    const size_t point = std::min(source.size(), text ? size_t(m_cursor - m_text) : m_files[size_t(m_fileTop)].position);
    size_t start = point;
    while (start > 0 && source[start - 1] != '\n')
        --start;
    // The editor holds only the run's own text, so an error in an included file goes straight to
    // the message.
    if (text && m_host->ShowErrorInEditor(m_window, start, point))
        return;
    size_t end = point;
    while (end < source.size() && source[end] && source[end] != '\n')
        ++end;
    char head[256] = {};
    CAD_MsgLoadString(nullptr, 9010, head, sizeof head);
    std::string line(source.substr(start, point - start));
    // Marks the place within its line: for "a = 3 ) b" with the point at offset 4 the message
    // shows "a = <<--3 ) b".
    line += "<<--";
    line.append(source.substr(point, end - point));
    CAD_DgeRequest((std::string(head) + " " + std::string(PfTextCodec::CutToBytes(line, 900))).c_str(), kDgeInfo);
}

// ---- The run ----

int KtMacro::Run(PfWindow* window, const char* text, int* result)
{
    m_window = window;
    m_trace = m_host->TraceFlags();
    SetStackBounds();
    m_codeWrite = m_code.get();
    m_frameTop = m_frames.get();
    // Frees strings that an earlier run may have left on the stack.
    DSPopNArgs(DataDepth());
    stopFlag = false;
    m_text = m_cursor = text ? text : "";
    m_fileTop = 0;
    m_files[0] = KtMacroFile();
    // The run's text has no file name, so its first 32 characters, cut to fit the field, stand in
    // for one in error messages.
    const std::string_view head = PfTextCodec::CutToBytes(m_text, PfTextCodec::CharsToBytes(m_text, 32));
    std::memcpy(m_files[0].name, head.data(), std::min(head.size(), sizeof m_files[0].name - 1));
    m_topStart = m_code.get();
    m_feet = false;

    const std::string prompt = m_host->StatusPrompt();
    char atPrompt[32] = {};
    CAD_MsgLoadString(nullptr, 9487, atPrompt, sizeof atPrompt);
    m_host->SetStatusPrompt(atPrompt);
    m_result = kMacroResultNormal;
    // A run started by a running macro leaves the host running when it ends.
    const bool outerRunning = m_host->IsRunning();
    m_host->SetRunning(true);
    m_inRun = true;

    // Only the outermost run on the thread sets the base; a nested one measures from the same
    // point, so that the depth of all of them together counts.
    const bool outermost = t_stackBase == nullptr;
    if (outermost)
        t_stackBase = static_cast<char*>(__builtin_frame_address(0));
    // Kept in the run too: each block asks it, and the thread's own copy
    // costs a library call to reach.
    char* const outerStackBase = m_stackBase;
    m_stackBase = t_stackBase;

    bool aborted = false;
    try {
        InitCode();
        for (;;) {
            const int more = YYParse();
            if (!more)
                break;
            // Closes the piece with a blank word, so that no word of an earlier, longer piece
            // follows its last instruction.
            if (InCodeBuffer(m_codeWrite))
                *m_codeWrite = KtInst();
            if (m_host->TraceFlags() & kMacroTraceRun)
                DumpCode();
            if (!m_compileOnly)
                ExecCode(m_topStart);
            // Tested before InitCode, which would clear the flag and let the loop go on.
            if (stopFlag)
                break;
            InitCode();
        }
        // When the text has been read to its end, what is left in the code is run with a stop
        // behind it; a run stopped earlier skips this.
        if (!stopFlag) {
            AddInstruction(CODE_STOP, nullptr);
            if (!m_compileOnly)
                ExecCode(m_topStart);
        }
    } catch (const KtMacroUnwind& unwind) {
        // Kind 0 is the unwinding of an abort; any other kind ends the run without cancelling the
        // host's commands.
        aborted = unwind.kind == 0;
    }
    if (outermost)
        t_stackBase = nullptr;
    // From here on everything is done for normal, stopped and aborted runs alike.
    m_stackBase = outerStackBase;
    m_inRun = false;
    CloseFiles();
    m_host->EndPendingSymbol();
    m_host->SetRunning(outerRunning);
    if (aborted || m_host->IsAbortRequested()) {
        m_host->CancelCommands();
        m_host->SetStatusPrompt(prompt);
        CAD_DgeRequest("", kDgeClear);
        m_host->ClearAbortRequest();
    }
    m_host->SetStatusPrompt(prompt);
    DSPopNArgs(DataDepth());
    if (result)
        *result = m_result;
    return 1;
}

int KtMacro::Compile(const char* text, int* result)
{
    // The same Run, with ExecCode left out. The flag is cleared after an aborted compile too,
    // because Run catches the unwinding itself.
    m_compileOnly = true;
    Run(nullptr, text, result);
    m_compileOnly = false;
    return 1;
}

void KtMacro::DumpCode()
{
    for (KtInst* w = m_topStart; InCodeBuffer(w) && w <= m_codeWrite; ++w) {
        char line[96];
        // Words are numbered in hexadecimal from the buffer's start, not from m_topStart, so that
        // jump targets and word numbers agree: word 18 is shown as 0012, and a jump to it as "->
        // 0012".
        const long at = long(w - m_code.get());
        switch (w->type) {
        case CODE_FUNC: std::snprintf(line, sizeof line, "%04lx %s", at, KtMacroInst::Name(w->op.proc)); break;
        case CODE_SYM: std::snprintf(line, sizeof line, "%04lx   %s", at, w->op.sym ? w->op.sym->name : ""); break;
        case CODE_ARG: std::snprintf(line, sizeof line, "%04lx   %d", at, int(w->op.arg)); break;
        case CODE_ADDR: std::snprintf(line, sizeof line, "%04lx   -> %04lx", at, long(w->op.addr - m_code.get())); break;
        default: std::snprintf(line, sizeof line, "%04lx STOP", at); break;
        }
        m_host->Output(line);
        if (w->type == CODE_STOP && w == m_codeWrite)
            break;
    }
}

void KtMacro::InitCode()
{
    // Goes back to m_topStart and not to the buffer's start, so code placed before that mark
    // stays.
    m_codeWrite = m_topStart;
    if (InCodeBuffer(m_codeWrite))
        *m_codeWrite = KtInst();
    const int depth = DataDepth();
    DSPopNArgs(depth);
    // The depth was taken before the stack was emptied. One entry left over is accepted silently;
    // two or more are reported.
    if (depth > 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", depth);
        CAD_MsgDispatch(KtMsgKind_Debug << 8 | CADMSG_MACRO, 9050, text);
    }
    m_frameTop = m_frames.get();
    stopFlag = returning = breaking = continuing = false;
}

// ---- Code ----

KtInst* KtMacro::AddInstruction(KtInstType type, const void* p)
{
    KtInst* word = NewWord(type, p);
    if (m_trace & kMacroTraceMachine)
        TraceWord("ADDINST: adding %d %lx", word, 0);
    return word;
}

// The operand of a word as the machine trace shows it.
static unsigned long OperandBits(const KtInst& word)
{
    switch (word.type) {
    case CODE_FUNC: return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(word.op.proc));
    case CODE_SYM: return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(word.op.sym));
    case CODE_ARG: return static_cast<unsigned long>(static_cast<uint32_t>(word.op.arg));
    case CODE_ADDR: return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(word.op.addr));
    default: return 0;
    }
}

// The word is named by its number in the code, which stays the same from
// run to run.
void KtMacro::TraceWord(const char* format, const KtInst* word, unsigned long count)
{
    char text[128];
    const unsigned long at = static_cast<unsigned long>(word - m_code.get());
    // A count is an additional first value, so the format has to match. Without one the word's
    // number is passed last, and a format that has no place for it simply ignores it.
    if (count)
        std::snprintf(text, sizeof text, format, int(count), int(word->type), OperandBits(*word), at);
    else
        std::snprintf(text, sizeof text, format, int(word->type), OperandBits(*word), at);
    m_host->Output(text);
}

KtInst* KtMacro::NewWord(KtInstType type, const void* p)
{
    // The last word stays free for the blank one behind the code: a program size of 2048 holds
    // 2047 instructions, numbered 0 to 2046.
    if (m_codeWrite >= m_code.get() + m_sizeProgram - 1) {
        CAD_MsgDispatch(kMsgErrorBox | KtMsgButtons_OkCancel, 9008);
        Abort(3, nullptr);
        throw KtMacroUnwind{0};
    }
    KtInst* word = m_codeWrite++;
    WriteInstruction(word, type, p);
    if (InCodeBuffer(m_codeWrite))
        *m_codeWrite = KtInst();
    return word;
}

void KtMacro::ReplaceInstruction(KtInst* word, KtInstType type, const void* p)
{
    // Rewrites the word in place, and m_codeWrite does not move. The word also takes over the file
    // and line being read now.
    WriteInstruction(word, type, p);
    if (m_trace & kMacroTraceMachine)
        TraceWord("REPINST: replacing %d %lx @ %lx", word, 0);
}

void KtMacro::WriteInstruction(KtInst* word, KtInstType type, const void* p)
{
    word->type = type;
    word->file = uint8_t(m_fileTop);
    word->line = uint16_t(std::min<unsigned>(FileLine(), 0xFFFF));
    word->op = KtInst::Operand{};
    word->opcode = type == CODE_FUNC ? KtMacroInst::OpcodeOf(reinterpret_cast<KtInstProc>(const_cast<void*>(p)))
                                     : uint8_t(KtMacroInst::kOpOther);
    switch (type) {
    case CODE_FUNC: word->op.proc = reinterpret_cast<KtInstProc>(const_cast<void*>(p)); break;
    case CODE_SYM: word->op.sym = static_cast<KtSTB*>(const_cast<void*>(p)); break;
    // The number is copied out of p, which is why AddInstructionArg can pass the address of its
    // own parameter.
    case CODE_ARG: word->op.arg = p ? *static_cast<const int32_t*>(p) : 0; break;
    case CODE_ADDR: word->op.addr = static_cast<KtInst*>(const_cast<void*>(p)); break;
    default: break;
    }
}

KtInst* KtMacro::AddInstructionProc(KtInstProc proc)
{
    // The word is made without an operand and filled in afterwards, so the procedure's address
    // does not pass through a void pointer; the opcode must then be worked out again.
    KtInst* word = NewWord(CODE_FUNC, nullptr);
    word->op.proc = proc;
    word->opcode = KtMacroInst::OpcodeOf(proc);
    if (m_trace & kMacroTraceMachine)
        TraceWord("ADDINSTPROC: adding %d %lx", word, 0);
    return word;
}

KtInst* KtMacro::AddInstructionSym(KtSTB* symbol)
{
    return AddInstruction(CODE_SYM, symbol);
}

KtInst* KtMacro::AddInstructionArg(int32_t n)
{
    return AddInstruction(CODE_ARG, &n);
}

KtInst* KtMacro::AddInstructionAddr(KtInst* target)
{
    return AddInstruction(CODE_ADDR, target);
}


// ---- Strings ----

bool KtMacro::ChargeString(size_t bytes)
{
    // The bytes are added even when the answer is no; the caller has to take them off again, as
    // NewString does.
    m_stringBytes += bytes;
    return m_stringBytes <= kStringCeiling;
}

char* KtMacro::NewString(std::string_view a, std::string_view b)
{
    // The closing zero is counted as well: "ab" and "cd" together are charged 5 bytes.
    const size_t n = a.size() + b.size() + 1;
    if (!ChargeString(n)) {
        m_stringBytes -= n;
        CAD_MsgDispatch(kMsgErrorBox, 9257);
        Abort(3, nullptr);
        throw KtMacroUnwind{0};
    }
    auto* s = static_cast<char*>(CAD_MemBlockAlloc(m_symbols.Pool(), n));
    if (!s) {
        m_stringBytes -= n;
        CAD_MsgOutOfMemory();
        Abort(3, nullptr);
        throw KtMacroUnwind{0};
    }
    if (!a.empty())
        std::memcpy(s, a.data(), a.size());
    if (!b.empty())
        std::memcpy(s + a.size(), b.data(), b.size());
    return s;
}

void KtMacro::FreeString(char* s)
{
    if (!s)
        return;
    // The charge is taken back by the string's present length, so a string shortened in place
    // would leave the sum too high. The minimum keeps the unsigned sum from wrapping below zero.
    const size_t n = std::strlen(s) + 1;
    m_stringBytes -= std::min(m_stringBytes, n);
    CAD_MemBlockFree(m_symbols.Pool(), s);
}

// ---- The data stack ----

KtDataStack* KtMacro::DataEntry(int n)
{
    // Counted from the top: with three entries, 0 is the newest, 2 the oldest, and 3 gives null.
    return n >= 0 && n < DataDepth() ? m_dsTop - 1 - n : nullptr;
}

KtStatus KtMacro::DSPushFull(uint32_t dataClass, KtDataStack::Value value)
{
    if (DataDepth() < m_sizeDataStack - 1) {
        m_dsTop->dataClass = dataClass;
        m_dsTop->value = value;
        ++m_dsTop;
        if (m_trace & kMacroTraceStack)
            TraceStack("PUSH", dataClass);
        return KT_STATUS_OK;
    }
    char text[128] = {};
    CAD_MsgLoadString(nullptr, 9051, text, sizeof text);
    // The string was handed over with the push but found no place on the stack. It is freed before
    // Abort, which may not return.
    if (KtDtcValueKind(dataClass) == KtValue_String && !(dataClass & kDtcReference))
        FreeString(value.string);
    return Abort(3, text);
}

// An entry of the wrong kind, kept after OK: converted to the kind asked
// for, never reinterpreted.
void KtMacro::ConvertEntry(KtDataStack& entry, uint32_t expected)
{
    const uint32_t want = KtDtcValueKind(expected);
    // References are neither string nor number here: their value is a symbol pointer and must not
    // be read as either.
    const bool isString = !(entry.dataClass & kDtcReference) && KtDtcValueKind(entry.dataClass) == KtValue_String;
    const bool isNumber = !(entry.dataClass & kDtcReference) && KtDtcValueKind(entry.dataClass) == KtValue_Number;
    if (want == KtValue_Number) {
        double number = 0.0;
        if (isString && entry.value.string) {
            // from_chars does not skip blanks itself. "  12abc" gives 12, and a text without a
            // leading number leaves 0.
            const char* s = entry.value.string;
            while (*s == ' ')
                ++s;
            std::from_chars(s, s + std::strlen(s), number);
            if (!backPop)
                FreeString(entry.value.string);
        }
        entry.value.number = isNumber ? entry.value.number : number;
        entry.dataClass = expected;
    } else if (want == KtValue_String) {
        std::string text;
        if (isNumber) {
            char buffer[64];
            // The shortest text that reads back as the same number: 2.0 becomes "2" and 0.1
            // becomes "0.1". An entry that is no number becomes an empty string.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, entry.value.number);
            text.assign(buffer, r.ptr);
        }
        entry.value.string = NewString(text, {});
        entry.dataClass = kDtcString;
    } else {
        entry.value.number = 0.0;
        entry.dataClass = expected;
    }
}

void KtMacro::CheckEntry(KtDataStack& entry, uint32_t expected, int code)
{
    if (EntryFits(entry, expected))
        return;
    // Cancel ends the run; OK continues with the converted value, so the caller gets the kind it
    // asked for in either case.
    if (CAD_MsgDispatch(kMsgErrorBox | KtMsgButtons_OkCancel, 8987, m_procName) == KT_IDCANCEL)
        Abort(code, nullptr);
    ConvertEntry(entry, expected);
}

KtStatus KtMacro::DSPopChecked(uint32_t expected, KtDataStack* out)
{
    if (backPop)
        return DSBackPop(expected, out);
    if (m_dsTop == m_dsBase) {
        char text[128] = {};
        CAD_MsgLoadString(nullptr, 9052, text, sizeof text);
        return Abort(3, text);
    }
    --m_dsTop;
    KtDataStack entry = *m_dsTop;
    if (m_trace & kMacroTraceStack)
        TraceStack("POP", entry.dataClass);
    CheckEntry(entry, expected, 3);
    // With out the caller takes over the entry, including a string it then has to free; without it
    // the string is freed here.
    if (out)
        *out = entry;
    else if (KtDtcValueKind(entry.dataClass) == KtValue_String && !(entry.dataClass & kDtcReference))
        FreeString(entry.value.string);
    return KT_STATUS_OK;
}

void KtMacro::DSBackPopInit()
{
    // Starts at the oldest argument of the call: with five entries and three arguments that is the
    // third from the bottom. The minimum keeps the start from falling below the base.
    m_backPop = m_dsTop - std::min(m_callArgs, DataDepth());
}

KtStatus KtMacro::DSBackPop(uint32_t expected, KtDataStack* out)
{
    if (!m_backPop || m_backPop >= m_dsTop) {
        char text[128] = {};
        CAD_MsgLoadString(nullptr, 9052, text, sizeof text);
        return Abort(3, text);
    }
    KtDataStack entry = *m_backPop;
    if (m_trace & kMacroTraceStack)
        m_host->Output("BACK POP\n");
    CheckEntry(entry, expected, 2);
    // A converted string takes the place of the entry, so that PopN frees it.
    *m_backPop = entry;
    // Moves towards the top without lowering m_dsTop; the arguments stay on the stack until PopN
    // removes them and frees their strings.
    ++m_backPop;
    if (out)
        *out = entry;
    return KT_STATUS_OK;
}

KtStatus KtMacro::DSPopNArgs(int n)
{
    // Stops at the base, so a number larger than the depth empties the stack. A reference's string
    // belongs to its symbol and is left alone.
    for (int i = 0; i < n && m_dsTop > m_dsBase; ++i) {
        --m_dsTop;
        if (KtDtcValueKind(m_dsTop->dataClass) == KtValue_String && !(m_dsTop->dataClass & kDtcReference))
            FreeString(m_dsTop->value.string);
    }
    return KT_STATUS_OK;
}

// ---- The argument protocol ----

double KtMacro::UnitFactor(uint32_t dataClass)
{
    return KtData::Factor(nullptr, dataClass);
}

void KtMacro::PopInit(unsigned flags)
{
    // Has to come before the pops of a procedure. Backward, the arguments are read in the order
    // they were pushed; otherwise the last one comes first.
    backPop = (flags & kPopBackward) != 0;
    if (backPop)
        DSBackPopInit();
}

KtStatus KtMacro::PopNumber(uint32_t dataClass, double* out)
{
    KtDataStack e;
    DSPop((dataClass & 0xFF00) | 0x103, &e);
    // The counterpart of PushNumber, which divides: with a factor of 12, a 2 on the stack is
    // handed out as 24, and pushing 24 puts a 2 there again.
    if (out)
        *out = e.value.number * Factor(dataClass);
    return KT_STATUS_OK;
}

KtStatus KtMacro::PopString(char* buffer, unsigned size)
{
    const std::string text = PopString();
    if (buffer && size) {
        const std::string_view kept = PfTextCodec::CutToBytes(text, size - 1);
        std::memcpy(buffer, kept.data(), kept.size());
        buffer[kept.size()] = '\0';
    }
    return KT_STATUS_OK;
}

std::string KtMacro::PopString()
{
    KtDataStack e;
    DSPop(kDtcString, &e);
    // Copied before the string is freed; in back-pop mode the entry keeps its string until PopN.
    std::string text = e.value.string ? e.value.string : "";
    if (!backPop)
        FreeString(e.value.string);
    return text;
}

KtStatus KtMacro::PopXY(uint32_t dataClass, double* x, double* y)
{
    double z = 0.0;
    return PopXYZ(dataClass, x, y, &z);
}

KtStatus KtMacro::PopXYZ(uint32_t dataClass, double* x, double* y, double* z)
{
    const double f = Factor(dataClass);
    KtDataStack ex, ey, ez;
    ez.value.number = 0.0;
    // The coordinates were pushed as x, y, z, so reading backward meets x first and popping from
    // the top meets z first. With two dimensions there is no z entry, and z stays 0.
    if (backPop) {
        DSPop(kDtcNumber, &ex);
        DSPop(kDtcNumber, &ey);
        if (m_ndims == 3)
            DSPop(kDtcNumber, &ez);
    } else {
        if (m_ndims == 3)
            DSPop(kDtcNumber, &ez);
        DSPop(kDtcNumber, &ey);
        DSPop(kDtcNumber, &ex);
    }
    if (x)
        *x = ex.value.number * f;
    if (y)
        *y = ey.value.number * f;
    if (z)
        *z = ez.value.number * f;
    return KT_STATUS_OK;
}

KtStatus KtMacro::PopVariable(uint32_t dataClass, KtSTB** out)
{
    KtDataStack e;
    DSPop(kDtcAny, &e);
    KtSTB* symbol = (e.dataClass & kDtcReference) ? e.value.sym : nullptr;
    // The entry must refer to a variable of the wanted kind. After OK to the message the symbol is
    // still handed out, and it is null when the entry was no reference, so the caller has to test
    // it.
    if (!symbol || KtDtcValueKind(symbol->dataClass) != KtDtcValueKind(dataClass)) {
        if (CAD_MsgDispatch(kMsgErrorBox | KtMsgButtons_OkCancel, 8987, m_procName) == KT_IDCANCEL)
            Abort(3, nullptr);
    }
    if (out)
        *out = symbol;
    return KT_STATUS_OK;
}

KtStatus KtMacro::PopStringPtr(char** out)
{
    KtDataStack e;
    DSPop(kDtcString, &e);
    char* s = e.value.string;
    // In back-pop mode the entry keeps its string until PopN; the procedure
    // gets a copy of its own to give back.
    if (backPop)
        s = NewString(s ? s : "", {});
    if (out)
        *out = s;
    else
        FreeString(s);
    return KT_STATUS_OK;
}

KtStatus KtMacro::GetVariableType(uint32_t* out)
{
    // Looks at the entry the next pop would take, without taking it; 0 says that there is none.
    const KtDataStack* e = backPop ? (m_backPop && m_backPop < m_dsTop ? m_backPop : nullptr) : DataEntry(0);
    if (out)
        *out = e ? e->dataClass : 0;
    return KT_STATUS_OK;
}

KtStatus KtMacro::PopN(int n)
{
    return DSPopNArgs(n);
}

KtStatus KtMacro::PushNumber(uint32_t dataClass, double value)
{
    const double f = Factor(dataClass);
    // A factor of practically zero would blow the value up, so the value is then pushed undivided.
    return DSPushNumber(dataClass, std::fabs(f) > 1e-12 ? value / f : value);
}

KtStatus KtMacro::PushString(const char* text)
{
    KtDataStack::Value v{};
    v.string = NewString(text ? text : "", {});
    return DSPush(kDtcString, v);
}

KtStatus KtMacro::XYZReturn(double x, double y, double z)
{
    // The order PopXYZ relies on, with z on top. In two dimensions z is dropped, so the number of
    // entries matches what is popped.
    DSPushNumber(kDtcX, x);
    DSPushNumber(kDtcY, y);
    if (m_ndims == 3)
        DSPushNumber(kDtcZ, z);
    return KT_STATUS_OK;
}

KtStatus KtMacro::PushXY(uint32_t dataClass, double x, double y)
{
    return PushXYZ(dataClass, x, y, 0.0);
}

KtStatus KtMacro::PushXYZ(uint32_t dataClass, double x, double y, double z)
{
    const double f = Factor(dataClass);
    const double d = std::fabs(f) > 1e-12 ? f : 1.0;
    return XYZReturn(x / d, y / d, z / d);
}

KtStatus KtMacro::AssignNumber(KtSTB* symbol, uint32_t dataClass, double value)
{
    if (!symbol)
        return KT_STATUS_OK;
    // A variable that already holds a number keeps its own data class; any other takes on the one
    // passed.
    if (KtDtcValueKind(symbol->dataClass) != KtValue_Number)
        symbol->dataClass = dataClass;
    symbol->value.number = value;
    symbol->kind = 292;
    return KT_STATUS_OK;
}

KtStatus KtMacro::AssignString(KtSTB* symbol, const char* text)
{
    if (!symbol)
        return KT_STATUS_OK;
    // Both tests are needed before freeing, as the value field also holds numbers and points,
    // which must not be taken for a string to free.
    const bool wasString = symbol->kind == 293 && KtDtcValueKind(symbol->dataClass) == KtValue_String;
    // A host symbol's string comes from the host's list and any other from this macro's pool; each
    // must be given back where it came from.
    if (symbol->flags & kSymHost) {
        KtSymbolList& host = m_host->Symbols();
        if (wasString)
            host.FreeString(symbol->value.string);
        symbol->value.string = host.CopyString(text ? text : "");
    } else {
        if (wasString)
            FreeString(symbol->value.string);
        symbol->value.string = NewString(text ? text : "", {});
    }
    if (KtDtcValueKind(symbol->dataClass) != KtValue_String)
        symbol->dataClass = kDtcString;
    symbol->kind = 293;
    return KT_STATUS_OK;
}

KtStatus KtMacro::AssignXY(KtSTB* symbol, double x, double y)
{
    return AssignXYZ(symbol, x, y, 0.0);
}

KtStatus KtMacro::AssignXYZ(KtSTB* symbol, double x, double y, double z)
{
    // A symbol that is no point, or has no storage for one, is left unchanged, and the answer is
    // still OK.
    if (symbol && KtDtcValueKind(symbol->dataClass) == KtValue_Point && symbol->value.point) {
        symbol->value.point[0] = x;
        symbol->value.point[1] = y;
        symbol->value.point[2] = z;
    }
    return KT_STATUS_OK;
}

KtDataStack* KtMacro::ArgumentEntry(int n)
{
    KtCallFrame* frame = TopFrame();
    if (!frame || n < 1 || n > frame->nargs)
        Fail(3, 9021, frame && frame->function ? frame->function->name : "");
    // Arguments count from 1, with the last one at lastArgument: of three, number 1 lies two
    // entries below it and number 3 is the entry itself.
    return frame->lastArgument - (frame->nargs - n);
}

KtStatus KtMacro::GetArgument(double** out)
{
    int n = 0;
    // The argument's number stands in the code word after the instruction, and m_pc is moved past
    // it so that it is not carried out as an instruction. Without such a word n stays 0, which
    // ArgumentEntry rejects.
    if (m_pc && InCodeBuffer(m_pc) && m_pc->type == CODE_ARG) {
        n = m_pc->op.arg;
        ++m_pc;
    }
    KtDataStack* e = ArgumentEntry(n);
    // Points into the data stack itself, so it is good only while that entry is there, and writing
    // through it changes the argument.
    if (out)
        *out = &e->value.number;
    return KT_STATUS_OK;
}
