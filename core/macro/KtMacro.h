#pragma once
// One run of a macro: the source it reads (its text and the files it
// includes), the code the compiler writes for each top-level item, and the
// stack machine that runs that code with its data stack and call frames.
// Procedures of the host and of libraries take their arguments and give
// their results through the argument protocol below.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/macro/KtMacroHost.h"
#include "core/macro/KtSTB.h"
#include "core/util/KtStatus.h"

class KtMacro;
class PfWindow;
class KtGePoint2d;
class KtGePoint3d;

// An instruction procedure of the machine.
using KtInstProc = KtStatus (*)(KtMacro* macro);

// Types of an instruction word.
enum KtInstType : uint8_t {
    CODE_FUNC = 1, // an instruction procedure
    CODE_SYM = 2,  // a symbol
    CODE_ARG = 3,  // an argument count or number
    CODE_ADDR = 5, // a jump target
    CODE_STOP = 6, // end of a code sequence
};

struct KtInst {
    uint8_t type = CODE_STOP;
    uint8_t file = 0;  // file-stack entry being read when the word was added
    uint16_t line = 0; // its line then
    // For a CODE_FUNC word, the machine's own number of its procedure
    // (KtMacroInst::Opcode), set whenever the word is written; 0 otherwise.
    uint8_t opcode = 0;
    union Operand {
        KtInstProc proc;
        KtSTB* sym;
        int32_t arg;
        KtInst* addr;
    } op{};
};

// An entry of the data stack: a number, or a string or symbol by pointer.
struct KtDataStack {
    uint32_t dataClass = 0;
    union Value {
        double number;
        char* string;
        KtSTB* sym;
    } value{};
};

struct KtCallFrame {
    KtSTB* function = nullptr;
    KtInst* returnAddress = nullptr;
    KtDataStack* lastArgument = nullptr;
    int nargs = 0;
};

// One entry of the file stack: the text of the run (entry 0) or an included
// file.
struct KtMacroFile {
    int mode = 1;    // 1 text in memory, 0 file
    int handle = -1; // file descriptor; -1 for the text
    unsigned line = 1;
    char name[260] = {};
    std::string units; // the file's characters, decoded
    size_t position = 0;
    int pushBack = -2; // -2: empty
};

// Result codes of a run.
inline constexpr int kMacroResultNormal = 1;
inline constexpr int kMacroResultKeep = 5;
inline constexpr int kMacroResultHostAbort = 119;

// Limits of a run's source text.
inline constexpr size_t kMacroNameMax = 254;     // identifiers, literals, include arguments
inline constexpr size_t kMacroFileNameMax = 259; // include file names

// Thrown by Abort and by a syntax error that ends the run; Run catches it.
struct KtMacroUnwind {
    int kind; // 0 abort, 1 syntax error
};

// An object a run owns until it ends (an open file, a dialog, a channel).
class KtMacroResource {
public:
    virtual ~KtMacroResource() = default;
};

// A handle a run opened: its kind and number. A selection (kind 3) is freed
// with the channel, through the hook the selection layer installs.
class KtChannel : public KtMacroResource {
public:
    KtChannel(int kind, int handle) : m_kind(kind), m_handle(handle) {}
    ~KtChannel() override;
    bool IsEqualTo(int kind, int handle) const { return m_kind == kind && m_handle == handle; }
    int Kind() const { return m_kind; }
    int Handle() const { return m_handle; }
    using FreeSelection = void (*)(int handle);
    static void SetFreeSelection(FreeSelection free);

private:
    int m_kind;
    int m_handle;
};

class KtBits;

// Bits of PopInit.
inline constexpr unsigned kPopBackward = 0x1000;

class KtMacro {
public:
    // Reads the sizes of "SizeProgram", "SizeDataStack", "SizeCallFrame" and
    // "SizeFileStack" and clamps them to what the machine supports.
    explicit KtMacro(KtMacroHost* host);
    ~KtMacro();
    KtMacro(const KtMacro&) = delete;
    KtMacro& operator=(const KtMacro&) = delete;

    // Compiles and runs text item by item; result receives the result code.
    // Answers 1.
    int Run(PfWindow* window, const char* text, int* result);
    // Reads and compiles text item by item as Run does, running nothing.
    int Compile(const char* text, int* result);

    // ---- The argument protocol of procedures ----
    void PopInit(unsigned flags);
    KtStatus PopNumber(uint32_t dataClass, double* out);
    KtStatus PopString(char* buffer, unsigned size);
    std::string PopString();
    KtStatus PopXY(uint32_t dataClass, double* x, double* y);
    KtStatus PopXYZ(uint32_t dataClass, double* x, double* y, double* z);
    KtStatus PopVariable(uint32_t dataClass, KtSTB** out);
    // The string itself; the procedure gives it back with MemFree.
    KtStatus PopStringPtr(char** out);
    void MemFree(char* text) { FreeString(text); }
    KtStatus GetVariableType(uint32_t* out);
    KtStatus PopN(int n);
    KtStatus PushNumber(uint32_t dataClass, double value);
    KtStatus PushString(const char* text);
    KtStatus XYZReturn(double x, double y, double z);
    KtStatus PushXY(uint32_t dataClass, double x, double y);
    KtStatus PushXYZ(uint32_t dataClass, double x, double y, double z);
    KtStatus AssignNumber(KtSTB* symbol, uint32_t dataClass, double value);
    KtStatus AssignString(KtSTB* symbol, const char* text);
    KtStatus AssignXY(KtSTB* symbol, double x, double y);
    KtStatus AssignXYZ(KtSTB* symbol, double x, double y, double z);
    KtStatus GetArgument(double** out);
    // Shows text (if any) as an error box and aborts with code.
    KtStatus Exit(const char* text, int code);
    // Ends the run at once (unwinds to Run) with code; text, if any, is shown
    // with the place in the macro.
    KtStatus Abort(int code, const char* text);

    // ---- What the run owns ----
    // Deleted with the run unless its result code is 5.
    void AddResource(KtMacroResource* resource);
    void AddResource(int kind, int handle);
    // Unlinks without deleting.
    void RemoveResource(KtMacroResource* resource);
    // Unlinks and deletes the first channel of that kind and handle.
    void RemoveResource(int kind, int handle);
    // The text of the macro editor (256 characters at most).
    void SetIDE(const char* text);
    void GetIDE(char* buffer, size_t size) const;
    // Entity bits lent by a procedure; not owned.
    void SetEntityBits(const KtBits* bits) { m_entityBits = bits; }
    const KtBits* EntityBits() const { return m_entityBits; }
    // The lent bits hold that entity type; false without bits.
    bool IsEntityBit(int32_t type) const;
    // Start values of the four timers.
    double timers[4] = {0, 0, 0, 0};

    // ---- Stack primitives ----
    // Push and pop are inline: they are most of what the machine does. The
    // rare paths (a full or empty stack, back-pop mode, an entry of the wrong
    // kind) are out of line.
    KtStatus DSPush(uint32_t dataClass, KtDataStack::Value value)
    {
        if (m_dsTop >= m_dsPushLimit) [[unlikely]]
            return DSPushFull(dataClass, value);
        m_dsTop->dataClass = dataClass;
        m_dsTop->value = value;
        ++m_dsTop;
        return KT_STATUS_OK;
    }
    KtStatus DSPushNumber(uint32_t dataClass, double value)
    {
        KtDataStack::Value v{};
        v.number = value;
        return DSPush(dataClass, v);
    }
    KtStatus DSPop(uint32_t expected, KtDataStack* out)
    {
        if (backPop || m_dsTop <= m_dsPopFloor || !EntryFits(m_dsTop[-1], expected)) [[unlikely]]
            return DSPopChecked(expected, out);
        --m_dsTop;
        if (out)
            *out = *m_dsTop;
        else if (KtDtcValueKind(m_dsTop->dataClass) == KtValue_String && !(m_dsTop->dataClass & kDtcReference))
            FreeString(m_dsTop->value.string);
        return KT_STATUS_OK;
    }
    void DSBackPopInit();
    KtStatus DSBackPop(uint32_t expected, KtDataStack* out);
    KtStatus DSPopNArgs(int n);
    int DataDepth() const { return int(m_dsTop - m_dsBase); }
    // The entry n below the top (0: the top); null past the bottom.
    KtDataStack* DataEntry(int n);
    KtDataStack* TopEntry() { return m_dsTop > m_dsBase ? m_dsTop - 1 : nullptr; }

    // ---- Code primitives of the compiler ----
    KtInst* AddInstruction(KtInstType type, const void* p);
    KtInst* AddInstructionProc(KtInstProc proc);
    KtInst* AddInstructionSym(KtSTB* symbol);
    KtInst* AddInstructionArg(int32_t n);
    KtInst* AddInstructionAddr(KtInst* target);
    void ReplaceInstruction(KtInst* word, KtInstType type, const void* p);
    void InitCode();
    void ExecCode(KtInst* start);
    KtInst* CodeStart() const { return m_code.get(); }
    KtInst* CodePosition() const { return m_codeWrite; }
    KtInst* ProgramCounter() const { return m_pc; }
    void SetProgramCounter(KtInst* pc) { m_pc = pc; }
    KtInst* TopLevelStart() const { return m_topStart; }
    void SetTopLevelStart(KtInst* start) { m_topStart = start; }
    bool InCodeBuffer(const KtInst* word) const
    {
        return word >= m_code.get() && word < m_code.get() + m_sizeProgram;
    }

    // ---- The lexer ----
    int GetLexeme();
    // Token value left by the lexer: the symbol, or the argument number.
    KtSTB* LexSymbol() const { return m_lexSymbol; }
    int32_t LexNumber() const { return m_lexNumber; }
    int LastToken() const { return m_lastToken; }
    // The token last read comes again from the next GetLexeme.
    void UnreadLastToken();
    // Skips characters up to the next ";" (counting lines); false at the end.
    bool SkipToSemicolon();
    // The include-argument text of the last include.
    const std::string& IncludeArgument() const { return m_includeArgument; }
    // The file-stack entry being read and its name and line.
    int FileIndex() const { return m_fileTop; }
    const char* FileName() const;
    unsigned FileLine() const;
    // Closes every file above entry 0.
    void CloseFiles();

    // ---- The compiler's state ----
    // Parses one top-level item: 1 after an item, 0 at the end of the input.
    int YYParse();
    bool insideDefinition = false;
    int loopNesting = 0;
    bool pendingElse = false;
    uint32_t declaredClass = 0;
    KtInst* definitionStart = nullptr;
    bool itemComplete = false;
    // After a syntax error answered Yes: the faulty line shown in the run's
    // editor window, else on the status line with the error point marked.
    void ShowSyntaxErrorPlace();

    // ---- Flags and state of the machine ----
    bool stopFlag = false;
    bool returning = false;
    bool breaking = false;
    bool continuing = false;
    bool backPop = false;
    int ResultCode() const { return m_result; }
    void SetResultCode(int code) { m_result = code; }
    int GetNDims() const { return m_ndims; }
    void SetNDims(int n) { m_ndims = n == 3 ? 3 : 2; }
    // The procedure being called, for messages.
    const char* ProcedureName() const { return m_procName; }
    void SetProcedureName(const char* name);
    KtMacroHost* Host() const { return m_host; }
    PfWindow* Window() const { return m_window; }
    KtSymbolList& Symbols() { return m_symbols; }
    // A symbol by name: the run's list, then the host's.
    KtSTB* FindSymbol(const char* name) const;
    int CallDepth() const { return int(m_frameTop - m_frames.get()); }
    KtCallFrame* TopFrame() { return m_frameTop > m_frames.get() ? m_frameTop - 1 : nullptr; }
    KtStatus PushFrame(const KtCallFrame& frame)
    {
        *m_frameTop++ = frame;
        return KT_STATUS_OK;
    }
    void DropFrame() { --m_frameTop; }
    int SizeProgram() const { return m_sizeProgram; }
    int SizeDataStack() const { return m_sizeDataStack; }
    int SizeCallFrame() const { return m_sizeCallFrame; }
    int SizeFileStack() const { return m_sizeFileStack; }
    // The bytes of string the run has made; past the ceiling the run stops.
    bool ChargeString(size_t bytes);
    static constexpr size_t kStringCeiling = 64u << 20;
    // Instructions executed; with a limit set the run is stopped as by the
    // host's abort request once the limit is passed.
    uint64_t InstructionCount() const { return m_instructions; }
    // Words an instruction carried out together with its own.
    void CountInstruction(uint64_t words = 1) { m_instructions += words; }
    // Instructions may carry out the words after their own at once: neither
    // the stack nor the machine is traced, and no procedure reads its
    // arguments in place.
    bool MayRunWordsTogether() const
    {
        return !backPop && !(m_trace & (kMacroTraceStack | kMacroTraceMachine));
    }
    // Words run together outside the loop of ExecCode: counted, with the
    // Escape key polled and the host's abort request seen as that loop does;
    // false (the stop flag set) when the run is to stop.
    bool WordsRun(uint64_t words);
    // The bytes of string made so far.
    size_t StringBytes() const { return m_stringBytes; }
    // The run was started with these trace flags.
    bool Traced(uint32_t flags) const { return (m_trace & flags) != 0; }
    void SetInstructionLimit(uint64_t limit) { m_instructionLimit = limit; }

    // Shows message id (OK/Cancel) with the arguments and aborts with code
    // whatever the answer.
    [[noreturn]] void Fail(int code, int id, ...);
    // Strings of the run, counted against the run's ceiling (message 9257
    // and an abort past it).
    char* NewString(std::string_view a, std::string_view b);
    void FreeString(char* text);
    // The factor of a data class in the active drawing.
    static double Factor(uint32_t dataClass)
    {
        return KtDtcUnitKind(dataClass) == 1 ? 1.0 : UnitFactor(dataClass);
    }
    // The entry of argument n of the innermost call (message 9021 past them).
    KtDataStack* ArgumentEntry(int n);
    // Arguments of the registered procedure being called.
    void SetCallArgs(int n) { m_callArgs = n; }
    // The C++ stack of nested blocks and calls is used up.
    // Asked as each block starts, so inline.
    bool StackExhausted() const
    {
        const char* frame = static_cast<const char*>(__builtin_frame_address(0));
        return m_stackBase && m_stackBase - frame > kStackBudget;
    }
    // Nested blocks and calls stop well before the thread's stack is used up.
    static constexpr ptrdiff_t kStackBudget = 3 << 20;
    // Shows message id as an OK/Cancel box; aborts with code on Cancel.
    void AskOrAbort(int code, int id, ...);

private:
    int GetChar();
    int ReadChar();
    void TraceChar(const char* what, int c);
    void UngetChar(int c);
    void SkipBlanks(int* c);
    void PushInclude();
    void PopFile();
    int ReadIdentifier(int c);
    int ReadNumber(int c);
    int ReadString();
    int ReadSystemName();
    void ConvertEntry(KtDataStack& entry, uint32_t expected);
    // The words of the item about to run, to the output window.
    void DumpCode();
    void CheckEntry(KtDataStack& entry, uint32_t expected, int code);
    // The entry is of the kind asked for (or any kind is asked for).
    static bool EntryFits(const KtDataStack& entry, uint32_t expected)
    {
        if (expected == kDtcAny || (expected & kDtcReference) || entry.dataClass == 0)
            return true;
        const uint32_t have = (entry.dataClass & kDtcReference) ? 0xFFu : KtDtcValueKind(entry.dataClass);
        return have == KtDtcValueKind(expected);
    }
    KtStatus DSPushFull(uint32_t dataClass, KtDataStack::Value value);
    KtStatus DSPopChecked(uint32_t expected, KtDataStack* out);
    // The factor of a class with a unit, in the active drawing.
    static double UnitFactor(uint32_t dataClass);

    KtMacroHost* m_host;
    KtSymbolList m_symbols;
    PfWindow* m_window = nullptr;
    int m_result = kMacroResultNormal;
    int m_ndims = 2;
    char m_procName[32] = {};

    int m_sizeProgram, m_sizeDataStack, m_sizeCallFrame, m_sizeFileStack;
    std::unique_ptr<KtInst[]> m_code;
    KtInst* m_codeWrite = nullptr;
    KtInst* m_pc = nullptr;
    KtInst* m_topStart = nullptr;
    std::unique_ptr<KtCallFrame[]> m_frames;
    KtCallFrame* m_frameTop = nullptr;
    std::unique_ptr<KtDataStack[]> m_ds;
    KtDataStack* m_dsBase = nullptr;
    KtDataStack* m_dsTop = nullptr;
    KtDataStack* m_backPop = nullptr;
    // Where push and pop leave their inline path: the ends of the stack, or
    // every entry while the stack is traced.
    KtDataStack* m_dsPushLimit = nullptr;
    KtDataStack* m_dsPopFloor = nullptr;
    void SetStackBounds();
    // A word added at the end of the code, and the fields of a word, untraced.
    KtInst* NewWord(KtInstType type, const void* p);
    void WriteInstruction(KtInst* word, KtInstType type, const void* p);
    // The machine trace's line for a word.
    void TraceWord(const char* format, const KtInst* word, unsigned long count);
    void TraceStack(const char* what, uint32_t dataClass);
    std::vector<KtMacroFile> m_files;
    int m_fileTop = 0;
    int m_execDepth = 0;
    char* m_stackBase = nullptr; // the thread's outermost run's frame
    size_t m_stringBytes = 0;
    uint64_t m_instructions = 0;
    uint64_t m_instructionLimit = 0;
    int m_callArgs = 0;
    int m_pollCountdown = 1;
    bool m_inRun = false;
    bool m_compileOnly = false;
    uint32_t m_trace = 0; // the host's trace flags, read when a run starts
    std::vector<KtMacroResource*> m_resources; // newest first
    std::string m_ide;
    const KtBits* m_entityBits = nullptr;

    // Lexer state.
    const char* m_text = nullptr;
    const char* m_cursor = nullptr;
    std::string m_includeArgument;
    bool m_feet = false;
    int m_lastToken = 0;
    KtSTB* m_lexSymbol = nullptr;
    int32_t m_lexNumber = 0;
    bool m_unread = false;
};
