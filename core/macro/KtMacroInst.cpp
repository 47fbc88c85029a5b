// The stack machine: the execution loop and its instruction procedures.
#include "core/macro/KtMacroInst.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"

namespace {

using E = KtDataStack;

E Pop(KtMacro* m, uint32_t expected = kDtcAny)
{
    E e;
    m->DSPop(expected, &e);
    return e;
}

double PopNumberValue(KtMacro* m)
{
    return Pop(m, kDtcNumber).value.number;
}

KtSTB* OperandSym(KtMacro* m)
{
    KtInst* w = m->ProgramCounter();
    m->SetProgramCounter(w + 1);
    return w->type == CODE_SYM ? w->op.sym : nullptr;
}

int32_t OperandArg(KtMacro* m)
{
    KtInst* w = m->ProgramCounter();
    m->SetProgramCounter(w + 1);
    return w->type == CODE_ARG ? w->op.arg : 0;
}

KtSTB* PopReference(KtMacro* m)
{
    E e = Pop(m);
    return (e.dataClass & kDtcReference) ? e.value.sym : nullptr;
}

bool IsString(const E& e)
{
    return !(e.dataClass & kDtcReference) && KtDtcValueKind(e.dataClass) == KtValue_String;
}

// A double cut to an integer without leaving the integers' range.
int64_t Truncated(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(v);
}

uint32_t PlainClass(uint32_t dtc)
{
    return dtc & ~kDtcReference;
}

KtStatus CompareWith(KtMacro* m, unsigned code, double b)
{
    const double a = PopNumberValue(m);
    return m->DSPushNumber(kDtcNumber, CAD_MthCompare(a, code, 0.0, b) ? 1.0 : 0.0);
}

KtStatus Compare(KtMacro* m, unsigned code)
{
    return CompareWith(m, code, PopNumberValue(m));
}

// The sum and difference of the entry below the top and b: the class of the
// first where both have the same unit kind.
KtStatus AddWith(KtMacro* m, const E& b)
{
    const E a = Pop(m, kDtcNumber);
    const uint32_t cls = KtDtcUnitKind(a.dataClass) == KtDtcUnitKind(b.dataClass) ? PlainClass(a.dataClass) : kDtcNumber;
    return m->DSPushNumber(cls, a.value.number + b.value.number);
}

KtStatus SubtractWith(KtMacro* m, const E& b)
{
    const E a = Pop(m, kDtcNumber);
    const uint32_t cls = KtDtcUnitKind(a.dataClass) == KtDtcUnitKind(b.dataClass) ? PlainClass(a.dataClass) : kDtcNumber;
    return m->DSPushNumber(cls, a.value.number - b.value.number);
}

// Return: the frame's arguments dropped, the program counter back at the
// call, the frame gone.
void Return(KtMacro* m)
{
    KtCallFrame* frame = m->TopFrame();
    if (!frame)
        m->Fail(3, 8978);
    const KtCallFrame f = *frame;
    m->DSPopNArgs(f.nargs);
    if (!m->InCodeBuffer(f.returnAddress))
        m->Fail(3, 8982);
    m->SetProgramCounter(f.returnAddress);
    m->DropFrame();
    m->returning = true;
}

bool Defined(const KtInst& word)
{
    return word.type == CODE_ADDR && word.op.addr;
}

} // namespace

void KtMacro::ExecCode(KtInst* start)
{
    if (StackExhausted()) {
        const KtCallFrame* frame = TopFrame();
        CAD_MsgDispatch(kMsgErrorBox, 8993, frame && frame->function ? frame->function->name : m_procName);
        Abort(2, nullptr);
        return;
    }
    m_pc = start;
    // Escape held as an item starts asks at once; inside blocks the loop's
    // poll below sees the key, so that a running loop asks its own question.
    if (start == m_topStart && m_host->PollEscapeHeld() &&
        CAD_MsgDispatch(CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo, 9064) == KT_IDYES)
        stopFlag = true;
    const uint64_t instructionStop = m_instructionLimit ? m_instructionLimit : UINT64_MAX;
    const bool traced = (m_trace & kMacroTraceMachine) != 0;
    // Neither the code buffer nor the host's request moves while the block
    // runs; kept at hand, they are not read again after each instruction.
    const KtInst* const codeBegin = m_code.get();
    const KtInst* const codeEnd = codeBegin + m_sizeProgram;
    const std::atomic<bool>& abortRequest = m_host->AbortRequest();
    if (traced) {
        char text[48];
        std::snprintf(text, sizeof text, "EXECUTE %lx", static_cast<unsigned long>(start - m_code.get()));
        m_host->Output(text);
    }
    while (m_pc && m_pc >= codeBegin && m_pc < codeEnd) {
        if (m_pc->type == CODE_STOP || (stopFlag | returning | breaking | continuing))
            break;
        if (--m_pollCountdown <= 0) {
            m_pollCountdown = 256;
            if (m_host->PollEscape() &&
                CAD_MsgDispatch(CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo, 9042) == KT_IDYES) {
                stopFlag = true;
                break;
            }
        }
        if (traced) [[unlikely]]
            TraceWord("executing %dth instruction %d %lx @ %lx", m_pc, static_cast<unsigned long>(m_instructions + 1));
        if (m_pc->type == CODE_FUNC) [[likely]] {
            const KtInst* const word = m_pc++;
            // The commonest words are called by name, so that their code
            // can be laid out here.
            KtStatus status;
            switch (word->opcode) {
            case KtMacroInst::kOpVariablePush: status = KtMacroInst::VariablePush(this); break;
            case KtMacroInst::kOpConstantPush: status = KtMacroInst::ConstantPush(this); break;
            case KtMacroInst::kOpStringPush: status = KtMacroInst::StringPush(this); break;
            case KtMacroInst::kOpArgument: status = KtMacroInst::Argument(this); break;
            case KtMacroInst::kOpWhileCode: status = KtMacroInst::WhileCode(this); break;
            case KtMacroInst::kOpCall: status = KtMacroInst::Call(this); break;
            case KtMacroInst::kOpFunctionReturn: status = KtMacroInst::FunctionReturn(this); break;
            default: status = word->op.proc(this); break;
            }
            if (status != KT_STATUS_OK && CAD_MsgIsErr(CADMSG_ERROR | CADMSG_WARNING, status))
                stopFlag = true;
        } else {
            stopFlag = true;
        }
        ++m_instructions;
        if (abortRequest.load() || m_instructions > instructionStop) [[unlikely]] {
            stopFlag = true;
            m_result = kMacroResultHostAbort;
        }
    }
}


// ---- Words run together ----
//
// The words the compiler writes for the commonest expressions and statements
// (a variable or constant read, one operator, an assignment made a
// statement, a string append) are carried out by their first word at once,
// without the values going through the data stack. They leave what the words
// one by one leave, and count as those words. Anything off that road (a
// traced run, a stack near its end, a value of another kind, an undefined
// name) goes word by word and meets the words' own checks and messages.
namespace {

struct Number {
    double value;
    uint32_t dataClass;
};

using namespace KtMacroInst;

[[gnu::always_inline]] inline bool IsOp(const KtInst& w, Opcode op)
{
    return w.opcode == op;
}

// The stack holds room for what the words one by one would push.
[[gnu::always_inline]] inline bool RoomFor(const KtMacro* m, int entries)
{
    return m->DataDepth() + entries < m->SizeDataStack() - 1;
}

// The number that the words at w give, and the word after them; null when w
// starts no defined number variable's read, number constant or number
// argument. funcs counts the words of type CODE_FUNC read.
[[gnu::always_inline]] inline const KtInst* NumberOperand(KtMacro* m, const KtInst* w, Number* out, int* funcs)
{
    switch (w->opcode) {
    case kOpVariablePush: {
        if (w[1].type != CODE_SYM || !IsOp(w[2], kOpEvaluate))
            return nullptr;
        const KtSTB* s = w[1].op.sym;
        if (!s || s->kind != 292 || KtDtcValueKind(s->dataClass) != KtValue_Number)
            return nullptr;
        const uint32_t cls = PlainClass(s->dataClass);
        out->dataClass = cls;
        out->value = KtDtcUnitKind(cls) == 1 ? s->value.number : s->value.number / KtMacro::Factor(cls);
        *funcs += 2;
        return w + 3;
    }
    case kOpConstantPush: {
        const KtSTB* s = w[1].type == CODE_SYM ? w[1].op.sym : nullptr;
        if (!s || KtDtcValueKind(PlainClass(s->dataClass)) != KtValue_Number)
            return nullptr;
        out->dataClass = PlainClass(s->dataClass);
        out->value = s->value.number;
        *funcs += 1;
        return w + 2;
    }
    case kOpArgument: {
        const KtCallFrame* frame = w[1].type == CODE_ARG ? m->TopFrame() : nullptr;
        const int n = w[1].op.arg;
        if (!frame || n < 1 || n > frame->nargs)
            return nullptr;
        const KtDataStack* e = frame->lastArgument - (frame->nargs - n);
        if (IsString(*e) || (e->dataClass & kDtcReference))
            return nullptr;
        out->dataClass = kDtcNumber;
        out->value = e->value.number;
        *funcs += 1;
        return w + 2;
    }
    default: return nullptr;
    }
}

// The word is an operator that words run together carry out.
[[gnu::always_inline]] inline bool IsBinary(const KtInst& w)
{
    return w.opcode >= kOpAdd && w.opcode <= kOpNotEqual;
}

// a op b for an operator word, with the class its own procedure gives.
[[gnu::always_inline]] inline Number Apply(uint8_t op, const Number& a, const Number& b)
{
    unsigned code = 0;
    switch (op) {
    case kOpAdd:
    case kOpSubtract: {
        const uint32_t cls =
            KtDtcUnitKind(a.dataClass) == KtDtcUnitKind(b.dataClass) ? PlainClass(a.dataClass) : kDtcNumber;
        return { op == kOpAdd ? a.value + b.value : a.value - b.value, cls };
    }
    case kOpMultiply: {
        const bool lengths = KtDtcUnitKind(a.dataClass) == 2 && KtDtcUnitKind(b.dataClass) == 2;
        return { a.value * b.value, lengths ? kDtcArea : kDtcNumber };
    }
    case kOpLessThan: code = kMthCmpLt; break;
    case kOpGreaterThan: code = kMthCmpGt; break;
    case kOpLessOrEqual: code = kMthCmpLe; break;
    case kOpGreaterOrEqual: code = kMthCmpGe; break;
    case kOpEqual: code = kMthCmpEq; break;
    case kOpNotEqual: code = kMthCmpNe; break;
    default: return a;
    }
    return { CAD_MthCompare(a.value, code, 0.0, b.value) ? 1.0 : 0.0, kDtcNumber };
}

// The top entry is a number that a pop of a number takes without a question.
[[gnu::always_inline]] inline bool TopIsNumber(KtMacro* m)
{
    const KtDataStack* top = m->TopEntry();
    if (!top || (top->dataClass & kDtcReference))
        return false;
    return top->dataClass == 0 || KtDtcValueKind(top->dataClass) == KtValue_Number;
}

void StoreNumber(KtSTB* s, double value, uint32_t* cls);

// The number that the operands and operators from w give, as far as they
// go: p receives the word after them, funcs the words of type CODE_FUNC
// read, popped the entries taken from the stack as left operands. False
// (nothing done) when w starts no operand.
[[gnu::always_inline]] inline bool EvaluateNumberWords(KtMacro* m, const KtInst* w, Number* r, const KtInst** end,
                                                        int* funcs, int* popped, bool stackOperands = true)
{
    const KtInst* p = NumberOperand(m, w, r, funcs);
    if (!p)
        return false;
    for (;;) {
        Number b;
        int operandFuncs = 0;
        const KtInst* q = NumberOperand(m, p, &b, &operandFuncs);
        if (q && IsBinary(*q)) {
            *r = Apply(q->opcode, *r, b);
            *funcs += operandFuncs + 1;
            p = q + 1;
            continue;
        }
        if (!IsBinary(*p) || !stackOperands || !TopIsNumber(m))
            break;
        // The operator takes the entry below as its left operand.
        const KtDataStack* top = m->TopEntry();
        *r = Apply(p->opcode, Number{ top->value.number, top->dataClass }, *r);
        m->DSPop(kDtcNumber, nullptr);
        ++*popped;
        *funcs += 1;
        p += 1;
    }
    *end = p;
    return true;
}

// The assignment of r at p to a number variable or an undefined name
// (VariablePush, Assign): true when p starts one, with r's class made the
// variable's and p moved past it.
[[gnu::always_inline]] inline bool AssignNumberWords(const KtInst** p, Number* r, int* funcs)
{
    const KtInst* w = *p;
    if (!IsOp(*w, kOpVariablePush) || w[1].type != CODE_SYM || !IsOp(w[2], kOpAssign))
        return false;
    KtSTB* s = w[1].op.sym;
    const bool numberVariable = s && s->kind == 292 && KtDtcValueKind(s->dataClass) == KtValue_Number;
    if (!s || (!numberVariable && s->kind != 262))
        return false;
    StoreNumber(s, r->value, &r->dataClass);
    *funcs += 2;
    *p = w + 3;
    return true;
}

// A value returned from the innermost call as FunctionReturn returns it: the
// frame's arguments dropped, the program counter back at the call, the frame
// gone, value pushed; false, nothing done, where FunctionReturn would stop
// the run.
bool ReturnNumber(KtMacro* m, double value, KtStatus* status)
{
    const KtCallFrame* frame = m->TopFrame();
    if (!frame || (frame->function && frame->function->kind == 267) || !m->InCodeBuffer(frame->returnAddress))
        return false;
    const KtCallFrame f = *frame;
    m->DSPopNArgs(f.nargs);
    m->SetProgramCounter(f.returnAddress);
    m->DropFrame();
    *status = m->DSPushNumber(kDtcNumber, value);
    return true;
}

// The words from w: operands and operators as far as they go, then an
// assignment to a number variable, made a statement or not. False (nothing
// done) when w starts no such sequence.
bool RunNumberWords(KtMacro* m, const KtInst* w, KtStatus* status)
{
    if (!m->MayRunWordsTogether() || !RoomFor(m, 3))
        return false;
    int funcs = 0;
    int popped = 0;
    Number r;
    const KtInst* p = nullptr;
    if (!EvaluateNumberWords(m, w, &r, &p, &funcs, &popped))
        return false;
    if (funcs == 1 && popped == 0 && !IsOp(*p, kOpVariablePush))
        return false; // a lone push: the word's own way is as quick
    if (IsOp(*p, kOpFunctionReturn) && ReturnNumber(m, r.value, status)) {
        m->returning = true;
        m->CountInstruction(uint64_t(funcs));
        return true;
    }
    if (AssignNumberWords(&p, &r, &funcs) && IsOp(*p, kOpPopAny)) {
        m->SetProgramCounter(const_cast<KtInst*>(p + 1));
        m->CountInstruction(uint64_t(funcs));
        *status = KT_STATUS_OK;
        return true;
    }
    m->SetProgramCounter(const_cast<KtInst*>(p));
    m->CountInstruction(uint64_t(funcs - 1));
    *status = m->DSPushNumber(r.dataClass, r.value);
    return true;
}

// A statement that assigns operands and operators to a number variable:
// done, with the word after it and its words; false, nothing done, for any
// other word.
bool RunNumberStatement(KtMacro* m, const KtInst* w, const KtInst** next, int* funcs)
{
    int popped = 0;
    Number r;
    const KtInst* p = nullptr;
    if (!EvaluateNumberWords(m, w, &r, &p, funcs, &popped, false))
        return false;
    const KtInst* target = p;
    if (!IsOp(*target, kOpVariablePush) || !IsOp(target[2], kOpAssign) || !IsOp(target[3], kOpPopAny) ||
        !AssignNumberWords(&p, &r, funcs))
        return false;
    *funcs += 1;
    *next = p + 1;
    return true;
}

// The body of a function called just now that returns operands and
// operators of its arguments at once (Argument, ConstantPush, ...,
// FunctionReturn): run here as ExecCode and FunctionReturn would run it, the
// value pushed and the frame gone; false, nothing done, for any other body.
bool RunFunctionBody(KtMacro* m, const KtInst* body)
{
    if (!m->MayRunWordsTogether() || !RoomFor(m, 3))
        return false;
    int funcs = 0;
    int popped = 0;
    Number r;
    const KtInst* p = nullptr;
    KtStatus status = KT_STATUS_OK;
    if (!EvaluateNumberWords(m, body, &r, &p, &funcs, &popped, false) || !IsOp(*p, kOpFunctionReturn) ||
        !ReturnNumber(m, r.value, &status))
        return false;
    m->WordsRun(uint64_t(funcs + 1));
    return true;
}

// A block run as ExecCode runs it: the number statements it starts with are
// done here and counted, with words run just before it (a loop's
// condition), as one step of ExecCode's loop with its checks; the rest goes
// to ExecCode.
void RunBlock(KtMacro* m, KtInst* start, uint64_t wordsBefore)
{
    const KtInst* w = start;
    uint64_t words = wordsBefore;
    if (m->MayRunWordsTogether() && RoomFor(m, 3)) {
        for (;;) {
            int funcs = 0;
            const KtInst* next = nullptr;
            if (!RunNumberStatement(m, w, &next, &funcs))
                break;
            words += uint64_t(funcs);
            w = next;
        }
    }
    if (words && !m->WordsRun(words))
        return;
    if (w->type == CODE_STOP) {
        m->SetProgramCounter(const_cast<KtInst*>(w));
        return;
    }
    m->ExecCode(const_cast<KtInst*>(w));
}

// A loop's condition that is operands and operators alone: its value, its
// words counted as run; false when it is anything else.
bool ConditionValue(KtMacro* m, const KtInst* w, double* value, int* funcs)
{
    if (!m->MayRunWordsTogether() || !RoomFor(m, 3))
        return false;
    int popped = 0;
    Number r;
    const KtInst* p = nullptr;
    // Nothing is taken from the stack: the condition's own words push all
    // its operands. Read without a change, so a condition that goes on past
    // them is left to its own words.
    if (!EvaluateNumberWords(m, w, &r, &p, funcs, &popped, false) || p->type != CODE_STOP)
        return false;
    *value = r.value;
    return true;
}

// The text a StringPush of s pushes a copy of.
const char* PushedText(const KtSTB* s)
{
    return s && KtDtcValueKind(s->dataClass) == KtValue_String && s->value.string ? s->value.string : "";
}

// t = a + b; made a statement: StringPush a, StringPush b, AddStrings,
// VariablePush t, StringAssign, PopString. The new text is made once, straight
// into t's own new string; a and b are read before t lets its old one go.
bool RunAppendWords(KtMacro* m, const KtInst* w, KtStatus* status)
{
    if (!m->MayRunWordsTogether() || !RoomFor(m, 3))
        return false;
    if (w[1].type != CODE_SYM || !IsOp(w[2], kOpStringPush) || w[3].type != CODE_SYM ||
        !IsOp(w[4], kOpAddStrings) || !IsOp(w[5], kOpVariablePush) ||
        w[6].type != CODE_SYM || !IsOp(w[7], kOpStringAssign) || !IsOp(w[8], kOpPopString))
        return false;
    KtSTB* t = w[6].op.sym;
    if (!t || t->kind != 293 || KtDtcValueKind(t->dataClass) != KtValue_String || (t->flags & kSymHost))
        return false;
    const std::string_view a = PushedText(w[1].op.sym);
    const std::string_view b = PushedText(w[3].op.sym);
    // Word by word the copies of a and b, their sum and t's copy of it live
    // at once: past the ceiling that way, the words go their own way.
    if (m->StringBytes() + 3 * (a.size() + b.size() + 2) > KtMacro::kStringCeiling)
        return false;
    char* text = m->NewString(a, b);
    m->FreeString(t->value.string);
    t->value.string = text;
    m->SetProgramCounter(const_cast<KtInst*>(w + 9));
    m->CountInstruction(5);
    *status = KT_STATUS_OK;
    return true;
}

// ---- Loops of number statements ----
//
// A while loop whose condition is operands and operators and whose body is
// statements that assign such values, or the value of a function that
// returns operands and operators of its arguments, to number variables is
// read once into a plan of the values it reads and the operators it applies;
// each turn then follows the plan. Nothing but the plan's own stores changes
// what it reads while it runs: no procedure is called, no word of another
// kind runs. A loop off that road runs as its words do.

constexpr int kPlanOperands = 32;
constexpr int kPlanStatements = 8;
constexpr int kPlanArguments = 4;
constexpr int kPlanCalls = 4;

struct PlanOperand {
    enum Kind : uint8_t { Variable, Ref, CallArgument, CallValue };
    Kind kind = Ref;
    uint8_t op = kOpOther; // the operator that joins it to the value so far; kOpOther for the first
    int index = 0;         // CallArgument: the argument (0 the first); CallValue: the call
    union {
        const KtSTB* sym = nullptr; // Variable
        const double* ref;          // Ref: a constant's value, an argument of the loop's own call
    };
};

// Operands and operators in the order they apply, from first to first + count.
struct PlanChain {
    int first = 0;
    int count = 0;
};

struct PlanCall {
    PlanChain arguments[kPlanArguments];
    int nargs = 0;
    PlanChain body;
};

struct PlanStatement {
    PlanChain value;
    KtSTB* target = nullptr;
    double* plain = nullptr; // a plain number variable's value, stored as it is
};

struct LoopPlan {
    PlanOperand operands[kPlanOperands];
    int nOperands = 0;
    PlanCall calls[kPlanCalls];
    int nCalls = 0;
    PlanStatement statements[kPlanStatements];
    int nStatements = 0;
    PlanChain condition;
    uint64_t conditionWords = 0; // CODE_FUNC words of the condition
    uint64_t bodyWords = 0;      // and of the body
    bool compared = false;       // a comparison has met the drawing's tolerance
};

// The operand at w in the plan: a defined number variable's read, a number
// constant, a number argument of the loop's own call (inCall false) or of the
// call whose body is read (nargs of them); the word after it, null for
// anything else.
const KtInst* PlanOperandAt(KtMacro* m, const KtInst* w, bool inCall, int nargs, PlanOperand* out, uint64_t* words)
{
    switch (w->opcode) {
    case kOpVariablePush: {
        const KtSTB* s = w[1].type == CODE_SYM ? w[1].op.sym : nullptr;
        if (!s || !IsOp(w[2], kOpEvaluate) || s->kind != 292 || KtDtcValueKind(s->dataClass) != KtValue_Number)
            return nullptr;
        // A plain number's factor is 1, and a number variable's class stays
        // while the loop stores numbers into it: its value is read as it is.
        if (KtDtcUnitKind(PlainClass(s->dataClass)) == 1) {
            out->kind = PlanOperand::Ref;
            out->ref = &s->value.number;
        } else {
            out->kind = PlanOperand::Variable;
            out->sym = s;
        }
        *words += 2;
        return w + 3;
    }
    case kOpConstantPush: {
        const KtSTB* s = w[1].type == CODE_SYM ? w[1].op.sym : nullptr;
        if (!s || KtDtcValueKind(PlainClass(s->dataClass)) != KtValue_Number)
            return nullptr;
        out->kind = PlanOperand::Ref;
        out->ref = &s->value.number;
        *words += 1;
        return w + 2;
    }
    case kOpArgument: {
        if (w[1].type != CODE_ARG)
            return nullptr;
        const int n = w[1].op.arg;
        if (inCall) {
            if (n < 1 || n > nargs)
                return nullptr;
            out->kind = PlanOperand::CallArgument;
            out->index = n - 1;
        } else {
            const KtCallFrame* frame = m->TopFrame();
            if (!frame || n < 1 || n > frame->nargs)
                return nullptr;
            const KtDataStack* e = frame->lastArgument - (frame->nargs - n);
            if (IsString(*e) || (e->dataClass & kDtcReference))
                return nullptr;
            out->kind = PlanOperand::Ref;
            out->ref = &e->value.number;
        }
        *words += 1;
        return w + 2;
    }
    default: return nullptr;
    }
}

// Operands joined by operators from w into the plan, as far as they go
// (each operator takes the value so far and the operand before it): the
// word after them, null when w starts no operand or the plan is full.
const KtInst* PlanChainAt(KtMacro* m, LoopPlan* plan, const KtInst* w, bool inCall, int nargs, PlanChain* chain,
                          uint64_t* words)
{
    chain->first = plan->nOperands;
    chain->count = 0;
    const KtInst* p = w;
    for (;;) {
        if (plan->nOperands == kPlanOperands)
            return nullptr;
        PlanOperand o;
        uint64_t operandWords = 0;
        const KtInst* q = PlanOperandAt(m, p, inCall, nargs, &o, &operandWords);
        if (!q)
            return chain->count ? p : nullptr;
        if (chain->count && !IsBinary(*q))
            return p; // the operand starts what comes next
        if (chain->count) {
            o.op = q->opcode;
            ++operandWords;
            ++q;
        }
        plan->operands[plan->nOperands++] = o;
        ++chain->count;
        *words += operandWords;
        p = q;
    }
}

// A call at w of a function defined in the macro whose body returns operands
// and operators of its arguments, the arguments' chains read before it: the
// call made the first operand of chain, the word after it; null for any
// other call, or one the call's own checks would stop.
const KtInst* PlanCallAt(KtMacro* m, LoopPlan* plan, const KtInst* w, const PlanChain* arguments, int nargs,
                         PlanChain* chain, uint64_t* words)
{
    if (!IsOp(*w, kOpCall) || w[1].type != CODE_SYM || w[2].type != CODE_ARG || w[2].op.arg != nargs ||
        plan->nCalls == kPlanCalls || plan->nOperands == kPlanOperands)
        return nullptr;
    const KtSTB* s = w[1].op.sym;
    if (!s || s->kind != 266 || !m->InCodeBuffer(s->value.code) || m->CallDepth() >= m->SizeCallFrame() - 1 ||
        !RoomFor(m, nargs + 3))
        return nullptr;
    PlanCall& call = plan->calls[plan->nCalls];
    for (int i = 0; i < nargs; ++i)
        call.arguments[i] = arguments[i];
    call.nargs = nargs;
    uint64_t bodyWords = 0;
    const KtInst* end = PlanChainAt(m, plan, s->value.code, true, nargs, &call.body, &bodyWords);
    if (!end || !IsOp(*end, kOpFunctionReturn))
        return nullptr;
    *words += bodyWords + 2; // Call and FunctionReturn
    chain->first = plan->nOperands;
    chain->count = 1;
    PlanOperand& o = plan->operands[plan->nOperands++];
    o.kind = PlanOperand::CallValue;
    o.index = plan->nCalls++;
    // Operators after the call take its value first.
    const KtInst* p = w + 3;
    for (;;) {
        if (plan->nOperands == kPlanOperands)
            return nullptr;
        PlanOperand next;
        uint64_t operandWords = 0;
        const KtInst* q = PlanOperandAt(m, p, false, 0, &next, &operandWords);
        if (!q || !IsBinary(*q))
            return p;
        next.op = q->opcode;
        plan->operands[plan->nOperands++] = next;
        ++chain->count;
        *words += operandWords + 1;
        p = q + 1;
    }
}

// The body's statement at w into the plan: the word after it, null for any
// other word.
const KtInst* PlanStatementAt(KtMacro* m, LoopPlan* plan, const KtInst* w)
{
    if (plan->nStatements == kPlanStatements)
        return nullptr;
    PlanStatement& st = plan->statements[plan->nStatements];
    uint64_t words = 0;
    const KtInst* p = w;
    PlanChain arguments[kPlanArguments];
    int nargs = 0;
    // Chains up to a call are its arguments; without a call, the one chain
    // is the value.
    while (!IsOp(*p, kOpCall)) {
        if (nargs == kPlanArguments)
            return nullptr;
        const KtInst* q = PlanChainAt(m, plan, p, false, 0, &arguments[nargs], &words);
        if (!q)
            return nullptr;
        ++nargs;
        p = q;
        if (IsOp(*p, kOpVariablePush) && IsOp(p[2], kOpAssign))
            break;
    }
    if (IsOp(*p, kOpCall)) {
        p = PlanCallAt(m, plan, p, arguments, nargs, &st.value, &words);
        if (!p)
            return nullptr;
    } else if (nargs == 1) {
        st.value = arguments[0];
    } else {
        return nullptr;
    }
    if (!IsOp(*p, kOpVariablePush) || p[1].type != CODE_SYM || !IsOp(p[2], kOpAssign) || !IsOp(p[3], kOpPopAny))
        return nullptr;
    KtSTB* t = p[1].op.sym;
    if (!t || !((t->kind == 292 && KtDtcValueKind(t->dataClass) == KtValue_Number) || t->kind == 262))
        return nullptr;
    st.target = t;
    if (t->kind == 292 && KtDtcUnitKind(PlainClass(t->dataClass)) == 1)
        st.plain = &t->value.number;
    plan->bodyWords += words + 3; // VariablePush, Assign, PopAny
    ++plan->nStatements;
    return p + 4;
}

// The loop at the WhileCode word's operands w read into plan; false when
// its condition or body is anything else.
bool MakeLoopPlan(KtMacro* m, const KtInst* w, LoopPlan* plan)
{
    if (!m->MayRunWordsTogether() || !RoomFor(m, 3) || !Defined(w[0]))
        return false;
    const KtInst* end = PlanChainAt(m, plan, w + 2, false, 0, &plan->condition, &plan->conditionWords);
    if (!end || end->type != CODE_STOP)
        return false;
    const KtInst* p = w[0].op.addr;
    while (p->type != CODE_STOP) {
        p = PlanStatementAt(m, plan, p);
        if (!p)
            return false;
    }
    return true;
}

[[gnu::always_inline]] inline double PlanApply(LoopPlan* plan, uint8_t op, double a, double b)
{
    switch (op) {
    case kOpAdd: return a + b;
    case kOpSubtract: return a - b;
    case kOpMultiply: return a * b;
    // After one comparison has met the drawing's tolerance nothing in the
    // loop changes it, and less and greater do not read it.
    case kOpLessThan:
        if (plan->compared)
            return a < b ? 1.0 : 0.0;
        break;
    case kOpGreaterThan:
        if (plan->compared)
            return a > b ? 1.0 : 0.0;
        break;
    default: break;
    }
    plan->compared = true;
    return Apply(op, Number{ a, kDtcNumber }, Number{ b, kDtcNumber }).value;
}

double PlanCallValue(LoopPlan* plan, const PlanCall& call, const double* args);

[[gnu::always_inline]] inline double PlanOperandValue(LoopPlan* plan, const PlanOperand& o, const double* args)
{
    switch (o.kind) {
    case PlanOperand::Ref: return *o.ref;
    case PlanOperand::Variable: {
        const uint32_t cls = PlainClass(o.sym->dataClass);
        return KtDtcUnitKind(cls) == 1 ? o.sym->value.number : o.sym->value.number / KtMacro::Factor(cls);
    }
    case PlanOperand::CallArgument: return args[o.index];
    case PlanOperand::CallValue: return PlanCallValue(plan, plan->calls[o.index], args);
    }
    return 0.0;
}

[[gnu::always_inline]] inline double PlanValue(LoopPlan* plan, const PlanChain& chain, const double* args)
{
    const PlanOperand* o = plan->operands + chain.first;
    double r = PlanOperandValue(plan, o[0], args);
    for (int i = 1; i < chain.count; ++i)
        r = PlanApply(plan, o[i].op, r, PlanOperandValue(plan, o[i], args));
    return r;
}

double PlanCallValue(LoopPlan* plan, const PlanCall& call, const double* args)
{
    double values[kPlanArguments];
    for (int i = 0; i < call.nargs; ++i)
        values[i] = PlanValue(plan, call.arguments[i], args);
    return PlanValue(plan, call.body, values);
}

// The loop at the WhileCode word's operands w run by its plan as WhileCode
// runs it, each turn's words counted as one step of ExecCode's loop with its
// checks; false, nothing done, for a loop off the plan's road. Out of line,
// so that the plan takes no room on the stack of the blocks nested in other
// loops.
[[gnu::noinline]] bool RunLoopByPlan(KtMacro* m, const KtInst* w)
{
    LoopPlan plan;
    if (!MakeLoopPlan(m, w, &plan))
        return false;
    for (;;) {
        if (PlanValue(&plan, plan.condition, nullptr) == 0.0) {
            if (m->WordsRun(plan.conditionWords))
                m->SetProgramCounter(Defined(w[1]) ? w[1].op.addr : nullptr);
            return true;
        }
        for (int i = 0; i < plan.nStatements; ++i) {
            const PlanStatement& st = plan.statements[i];
            const double value = PlanValue(&plan, st.value, nullptr);
            if (st.plain) {
                *st.plain = value;
            } else {
                uint32_t cls = 0;
                StoreNumber(st.target, value, &cls);
            }
        }
        if (!m->WordsRun(plan.conditionWords + plan.bodyWords))
            return true;
    }
}

// The value stored into a number variable or an undefined name, which
// becomes one; cls receives the class it keeps.
void StoreNumber(KtSTB* s, double value, uint32_t* cls)
{
    if (KtDtcValueKind(s->dataClass) != KtValue_Number)
        s->dataClass = kDtcNumber;
    *cls = PlainClass(s->dataClass);
    s->value.number = value * KtMacro::Factor(*cls);
    s->kind = 292;
}

} // namespace

bool KtMacro::WordsRun(uint64_t words)
{
    if (--m_pollCountdown <= 0) {
        m_pollCountdown = 256;
        if (m_host->PollEscape() &&
            CAD_MsgDispatch(CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo, 9042) == KT_IDYES) {
            stopFlag = true;
            return false;
        }
    }
    m_instructions += words;
    if (m_host->AbortRequest().load() || (m_instructionLimit && m_instructions > m_instructionLimit)) {
        stopFlag = true;
        m_result = kMacroResultHostAbort;
        return false;
    }
    return true;
}

namespace KtMacroInst {

KtStatus ConstantPush(KtMacro* m)
{
    KtStatus status = KT_STATUS_OK;
    if (RunNumberWords(m, m->ProgramCounter() - 1, &status))
        return status;
    KtSTB* s = OperandSym(m);
    return m->DSPushNumber(s ? PlainClass(s->dataClass) : kDtcNumber, s ? s->value.number : 0.0);
}

KtStatus StringPush(KtMacro* m)
{
    KtStatus status = KT_STATUS_OK;
    if (RunAppendWords(m, m->ProgramCounter() - 1, &status))
        return status;
    KtSTB* s = OperandSym(m);
    KtDataStack::Value v{};
    const bool isString = s && KtDtcValueKind(s->dataClass) == KtValue_String;
    if (isString && s->value.string)
        v.string = m->NewString(s->value.string, {});
    return m->DSPush(kDtcString, v);
}

KtStatus EvaluateSymbol(KtMacro* m, KtSTB* s);
KtStatus AssignSymbol(KtMacro* m, KtSTB* s);

KtStatus VariablePush(KtMacro* m)
{
    KtStatus status = KT_STATUS_OK;
    if (RunNumberWords(m, m->ProgramCounter() - 1, &status))
        return status;
    KtSTB* s = OperandSym(m);
    // A variable read or assigned at once (the next word) is done here, as
    // the two words would, without its reference going through the stack.
    KtInst* next = m->ProgramCounter();
    if (s && m->InCodeBuffer(next) && next->type == CODE_FUNC && m->DataDepth() < m->SizeDataStack() - 1 &&
        m->MayRunWordsTogether()) {
        if (next->opcode == kOpEvaluate) {
            m->SetProgramCounter(next + 1);
            m->CountInstruction();
            return EvaluateSymbol(m, s);
        }
        if (next->opcode == kOpAssign) {
            m->SetProgramCounter(next + 1);
            m->CountInstruction();
            const KtStatus status = AssignSymbol(m, s);
            // An assignment made a statement drops its value at once.
            KtInst* after = m->ProgramCounter();
            if (status == KT_STATUS_OK && !m->stopFlag && m->InCodeBuffer(after) && after->opcode == kOpPopAny) {
                m->SetProgramCounter(after + 1);
                m->CountInstruction();
                return m->DSPop(kDtcAny, nullptr);
            }
            return status;
        }
    }
    KtDataStack::Value v{};
    v.sym = s;
    return m->DSPush((s ? s->dataClass : kDtcNumber) | kDtcReference, v);
}

KtStatus StringVariablePush(KtMacro* m)
{
    return VariablePush(m);
}

KtStatus VariableXYZPush(KtMacro* m)
{
    return VariablePush(m);
}

KtStatus VariablePushX(KtMacro* m)
{
    return m->DSPushNumber(kDtcX, 288);
}

KtStatus VariablePushY(KtMacro* m)
{
    return m->DSPushNumber(kDtcY, 289);
}

KtStatus VariablePushZ(KtMacro* m)
{
    return m->DSPushNumber(kDtcZ, 290);
}

KtStatus VariablePushXYZ(KtMacro* m)
{
    return m->DSPushNumber(kDtcNumber, 291);
}

KtStatus Evaluate(KtMacro* m)
{
    return EvaluateSymbol(m, PopReference(m));
}

KtStatus EvaluateSymbol(KtMacro* m, KtSTB* s)
{
    if (!s)
        m->Fail(3, 8976, "");
    if (s->kind == 262)
        m->Fail(3, 9060, s->name);
    const bool variable = s->kind == 292 || s->kind == kSymKindTime || s->kind == kSymKindDate ||
                          s->kind == kSymKindMemory;
    if (!variable || KtDtcValueKind(s->dataClass) != KtValue_Number)
        m->Fail(3, 8976, s->name);
    const uint32_t cls = PlainClass(s->dataClass);
    // A plain number's factor is 1: the division would give the value itself.
    if (KtDtcUnitKind(cls) == 1)
        return m->DSPushNumber(cls, s->value.number);
    return m->DSPushNumber(cls, s->value.number / KtMacro::Factor(cls));
}

KtStatus XYZEvaluate(KtMacro* m)
{
    const int selector = int(PopNumberValue(m));
    KtSTB* s = PopReference(m);
    if (!s || KtDtcValueKind(s->dataClass) != KtValue_Point || !s->value.point)
        m->Fail(3, 8975);
    const uint32_t cls = PlainClass(s->dataClass);
    const double f = KtMacro::Factor(cls);
    const uint32_t base = (cls & 0xFCFF0000u) | 0x103u;
    const double* p = s->value.point;
    if (selector == 288 || selector == 291)
        m->DSPushNumber(base, p[0] / f);
    if (selector == 289 || selector == 291)
        m->DSPushNumber(base | (1u << 24), p[1] / f);
    if (selector == 290 || (selector == 291 && m->GetNDims() == 3))
        m->DSPushNumber(base | (2u << 24), p[2] / f);
    return KT_STATUS_OK;
}

KtStatus Assign(KtMacro* m)
{
    return AssignSymbol(m, PopReference(m));
}

KtStatus AssignSymbol(KtMacro* m, KtSTB* s)
{
    const double value = PopNumberValue(m);
    const bool numberVariable = s && s->kind == 292 && KtDtcValueKind(s->dataClass) == KtValue_Number;
    if (!s || (!numberVariable && s->kind != 262))
        m->Fail(3, 8970, s ? s->name : "");
    uint32_t cls = 0;
    StoreNumber(s, value, &cls);
    return m->DSPushNumber(cls, value);
}

KtStatus StringAssign(KtMacro* m)
{
    KtSTB* s = PopReference(m);
    E text = Pop(m, kDtcString);
    const bool ok = s && ((s->kind == 293 && KtDtcValueKind(s->dataClass) == KtValue_String) ||
                          (s->kind == 262 && KtDtcValueKind(s->dataClass) == KtValue_String));
    if (!ok) {
        m->FreeString(text.value.string);
        m->Fail(3, 8969, s ? s->name : "");
    }
    m->AssignString(s, text.value.string ? text.value.string : "");
    KtDataStack::Value v{};
    v.string = text.value.string;
    return m->DSPush(kDtcString, v);
}

KtStatus VariableXYZAssign(KtMacro* m)
{
    const int selector = int(PopNumberValue(m));
    KtSTB* s = PopReference(m);
    if (!s || KtDtcValueKind(s->dataClass) != KtValue_Point || !s->value.point)
        m->Fail(3, 8975);
    double v[3] = {0, 0, 0};
    bool set[3] = {false, false, false};
    if (m->GetNDims() == 3 && (selector == 290 || selector == 291)) {
        v[2] = PopNumberValue(m);
        set[2] = true;
    }
    if (selector == 289 || selector == 291) {
        v[1] = PopNumberValue(m);
        set[1] = true;
    }
    if (selector == 288 || selector == 291) {
        v[0] = PopNumberValue(m);
        set[0] = true;
    }
    const double f = KtMacro::Factor(kDtcLength);
    const uint32_t classes[3] = {kDtcX, kDtcY, kDtcZ};
    for (int i = 0; i < 3; ++i) {
        if (!set[i])
            continue;
        s->value.point[i] = v[i] * f;
        m->DSPushNumber(classes[i], v[i]);
    }
    return KT_STATUS_OK;
}

KtStatus ArgumentAssign(KtMacro* m)
{
    const int n = OperandArg(m);
    const double value = PopNumberValue(m);
    m->DSPushNumber(kDtcNumber, value);
    KtDataStack* e = m->ArgumentEntry(n);
    if (IsString(*e))
        m->FreeString(e->value.string);
    e->dataClass = kDtcNumber;
    e->value.number = value;
    return KT_STATUS_OK;
}

KtStatus Argument(KtMacro* m)
{
    KtStatus status = KT_STATUS_OK;
    if (RunNumberWords(m, m->ProgramCounter() - 1, &status))
        return status;
    const int n = OperandArg(m);
    KtDataStack* e = m->ArgumentEntry(n);
    if (IsString(*e)) {
        KtDataStack::Value v{};
        v.string = m->NewString(e->value.string ? e->value.string : "", {});
        return m->DSPush(kDtcString, v);
    }
    if (e->dataClass & kDtcReference)
        return m->DSPushNumber(kDtcNumber, 0.0);
    return m->DSPushNumber(kDtcNumber, e->value.number);
}

KtStatus PopAny(KtMacro* m)
{
    return m->DSPop(kDtcAny, nullptr);
}

KtStatus PopString(KtMacro* m)
{
    return m->DSPop(kDtcAny, nullptr);
}

KtStatus PopXYZ(KtMacro* m)
{
    return m->DSPopNArgs(m->GetNDims());
}

KtStatus Add(KtMacro* m)
{
    const E b = Pop(m, kDtcNumber);
    return AddWith(m, b);
}

KtStatus Subtract(KtMacro* m)
{
    const E b = Pop(m, kDtcNumber);
    return SubtractWith(m, b);
}

KtStatus Multiply(KtMacro* m)
{
    const E b = Pop(m, kDtcNumber);
    const E a = Pop(m, kDtcNumber);
    const bool lengths = KtDtcUnitKind(a.dataClass) == 2 && KtDtcUnitKind(b.dataClass) == 2;
    return m->DSPushNumber(lengths ? kDtcArea : kDtcNumber, a.value.number * b.value.number);
}

KtStatus Divide(KtMacro* m)
{
    const double b = PopNumberValue(m);
    const double a = PopNumberValue(m);
    double r = a;
    const KtStatus status = CAD_MthDivide(a, b, &r);
    m->DSPushNumber(kDtcNumber, r);
    return status;
}

KtStatus Modulus(KtMacro* m)
{
    const double b = PopNumberValue(m);
    const E a = Pop(m, kDtcNumber);
    double r = a.value.number;
    const KtStatus status = CAD_MthRemainder(a.value.number, b, &r);
    m->DSPushNumber(PlainClass(a.dataClass), r);
    return status;
}

KtStatus Power(KtMacro* m)
{
    const double b = PopNumberValue(m);
    const double a = PopNumberValue(m);
    double r = 0.0;
    const KtStatus status = CAD_MthPower(a, b, &r);
    m->DSPushNumber(kDtcNumber, r);
    return status;
}

KtStatus FeetInch(KtMacro* m)
{
    const double b = PopNumberValue(m);
    const double a = PopNumberValue(m);
    return m->DSPushNumber(kDtcLength, a * 12.0 + b);
}

KtStatus Negate(KtMacro* m)
{
    const E a = Pop(m, kDtcNumber);
    return m->DSPushNumber(PlainClass(a.dataClass), -a.value.number);
}

KtStatus GreaterThan(KtMacro* m) { return Compare(m, kMthCmpGt); }
KtStatus LessThan(KtMacro* m) { return Compare(m, kMthCmpLt); }
KtStatus GreaterOrEqual(KtMacro* m) { return Compare(m, kMthCmpGe); }
KtStatus LessOrEqual(KtMacro* m) { return Compare(m, kMthCmpLe); }
KtStatus Equal(KtMacro* m) { return Compare(m, kMthCmpEq); }
KtStatus NotEqual(KtMacro* m) { return Compare(m, kMthCmpNe); }

KtStatus And(KtMacro* m)
{
    const int64_t b = Truncated(PopNumberValue(m));
    const int64_t a = Truncated(PopNumberValue(m));
    return m->DSPushNumber(kDtcNumber, a && b ? 1.0 : 0.0);
}

KtStatus Or(KtMacro* m)
{
    const int64_t b = Truncated(PopNumberValue(m));
    const int64_t a = Truncated(PopNumberValue(m));
    return m->DSPushNumber(kDtcNumber, a || b ? 1.0 : 0.0);
}

KtStatus BitwiseAnd(KtMacro* m)
{
    const int64_t b = Truncated(PopNumberValue(m));
    const int64_t a = Truncated(PopNumberValue(m));
    return m->DSPushNumber(kDtcNumber, double(a & b));
}

KtStatus BitwiseOr(KtMacro* m)
{
    const int64_t b = Truncated(PopNumberValue(m));
    const int64_t a = Truncated(PopNumberValue(m));
    return m->DSPushNumber(kDtcNumber, double(a | b));
}

KtStatus Not(KtMacro* m)
{
    const double a = PopNumberValue(m);
    return m->DSPushNumber(kDtcNumber, std::fabs(a) <= 1e-6 ? 1.0 : 0.0);
}

KtStatus AddStrings(KtMacro* m)
{
    E b = Pop(m, kDtcString);
    E a = Pop(m, kDtcString);
    const char* sa = a.value.string ? a.value.string : "";
    const char* sb = b.value.string ? b.value.string : "";
    KtDataStack::Value v{};
    try {
        v.string = m->NewString(sa, sb);
    } catch (...) {
        m->FreeString(a.value.string);
        m->FreeString(b.value.string);
        throw;
    }
    m->FreeString(a.value.string);
    m->FreeString(b.value.string);
    return m->DSPush(kDtcString, v);
}

KtStatus BuiltIn(KtMacro* m)
{
    KtSTB* s = OperandSym(m);
    m->SetProcedureName(s ? s->name : "");
    const double x = PopNumberValue(m);
    double r = x;
    KtStatus status = KT_STATUS_OK;
    if (s && s->math)
        status = s->math(x, &r);
    m->DSPushNumber(s ? PlainClass(s->dataClass) : kDtcNumber, r);
    return status;
}

KtStatus Call(KtMacro* m)
{
    KtSTB* s = OperandSym(m);
    const int n = OperandArg(m);
    if (!s)
        m->Fail(3, 8982);
    if (m->CallDepth() >= m->SizeCallFrame() - 1) {
        CAD_MsgDispatch(kMsgErrorBox, 8993, s->name);
        m->Abort(2, nullptr);
        return KT_STATUS_OK;
    }
    if (!m->InCodeBuffer(s->value.code))
        m->Fail(3, 8982);
    KtCallFrame frame;
    frame.function = s;
    frame.returnAddress = m->ProgramCounter();
    frame.lastArgument = m->TopEntry();
    frame.nargs = std::min(n, m->DataDepth());
    m->PushFrame(frame);
    if (RunFunctionBody(m, s->value.code))
        return KT_STATUS_OK;
    const int depth = m->CallDepth();
    m->ExecCode(s->value.code);
    // A body left by break or continue outside a loop returns all the same.
    if (!m->stopFlag && m->CallDepth() >= depth) {
        while (m->CallDepth() > depth)
            m->DropFrame();
        m->DSPopNArgs(frame.nargs);
        m->SetProgramCounter(frame.returnAddress);
        m->DropFrame();
        m->breaking = m->continuing = false;
        if (s->kind == 266)
            m->DSPushNumber(kDtcNumber, 0.0);
    }
    m->returning = false;
    return KT_STATUS_OK;
}

static KtStatus CallRegistered(KtMacro* m)
{
    m->backPop = false;
    KtInst* at = m->ProgramCounter();
    KtSTB* s = at->type == CODE_SYM ? at->op.sym : nullptr;
    const int n = at[1].type == CODE_ARG ? at[1].op.arg : 0;
    m->SetProcedureName(s ? s->name : "");
    m->SetCallArgs(n);
    m->SetProgramCounter(at + 1);
    if (s && s->proc)
        s->proc(m, n);
    m->SetProgramCounter(at + 2);
    m->returning = false;
    m->backPop = false;
    return KT_STATUS_OK;
}

KtStatus HalvernFunction(KtMacro* m)
{
    return CallRegistered(m);
}

KtStatus HalvernProcedure(KtMacro* m)
{
    return CallRegistered(m);
}

KtStatus FunctionReturn(KtMacro* m)
{
    KtCallFrame* frame = m->TopFrame();
    if (frame && frame->function && frame->function->kind == 267)
        m->Fail(3, 9047, frame->function->name);
    const double value = PopNumberValue(m);
    Return(m);
    return m->DSPushNumber(kDtcNumber, value);
}

KtStatus ProcedureReturn(KtMacro* m)
{
    KtCallFrame* frame = m->TopFrame();
    if (frame && frame->function && frame->function->kind == 266)
        m->Fail(3, 9030, frame->function->name);
    Return(m);
    return KT_STATUS_OK;
}

KtStatus IfCode(KtMacro* m)
{
    KtInst* w = m->ProgramCounter();
    m->ExecCode(w + 3);
    if (m->stopFlag)
        return KT_STATUS_OK;
    const double c = PopNumberValue(m);
    if (std::fabs(c) > 1e-6) {
        if (Defined(w[0]))
            m->ExecCode(w[0].op.addr);
    } else if (Defined(w[1])) {
        m->ExecCode(w[1].op.addr);
    }
    if (!m->returning && !m->continuing && !m->stopFlag)
        m->SetProgramCounter(Defined(w[2]) ? w[2].op.addr : nullptr);
    return KT_STATUS_OK;
}

KtStatus WhileCode(KtMacro* m)
{
    KtInst* w = m->ProgramCounter();
    if (RunLoopByPlan(m, w))
        return KT_STATUS_OK;
    for (;;) {
        // A condition run together is counted with the body's first words.
        double condition = 0.0;
        int words = 0;
        if (!ConditionValue(m, w + 2, &condition, &words)) {
            words = 0;
            m->ExecCode(w + 2);
            if (m->stopFlag)
                return KT_STATUS_OK;
            condition = PopNumberValue(m);
        }
        if (condition == 0.0 || !Defined(w[0])) {
            if (words && !m->WordsRun(uint64_t(words)))
                return KT_STATUS_OK;
            if (condition == 0.0)
                break;
            m->SetProgramCounter(nullptr);
            return KT_STATUS_OK;
        }
        RunBlock(m, w[0].op.addr, uint64_t(words));
        if (m->stopFlag)
            return KT_STATUS_OK;
        m->continuing = false;
        if (m->breaking) {
            m->breaking = false;
            break;
        }
        if (m->returning)
            break;
    }
    if (!m->returning && !m->stopFlag)
        m->SetProgramCounter(Defined(w[1]) ? w[1].op.addr : nullptr);
    return KT_STATUS_OK;
}

KtStatus Break(KtMacro* m)
{
    m->breaking = true;
    return KT_STATUS_OK;
}

KtStatus Continue(KtMacro* m)
{
    m->continuing = true;
    return KT_STATUS_OK;
}

uint8_t OpcodeOf(KtInstProc proc)
{
    struct Row {
        KtInstProc proc;
        Opcode opcode;
    };
    static const Row rows[] = {
        { ConstantPush, kOpConstantPush }, { StringPush, kOpStringPush }, { VariablePush, kOpVariablePush },
        { Evaluate, kOpEvaluate }, { Assign, kOpAssign }, { StringAssign, kOpStringAssign },
        { Argument, kOpArgument }, { PopAny, kOpPopAny }, { PopString, kOpPopString }, { Add, kOpAdd }, { Subtract, kOpSubtract },
        { Multiply, kOpMultiply }, { LessThan, kOpLessThan }, { GreaterThan, kOpGreaterThan },
        { LessOrEqual, kOpLessOrEqual }, { GreaterOrEqual, kOpGreaterOrEqual }, { Equal, kOpEqual },
        { NotEqual, kOpNotEqual }, { AddStrings, kOpAddStrings }, { Call, kOpCall }, { WhileCode, kOpWhileCode },
        { FunctionReturn, kOpFunctionReturn },
    };
    for (const Row& row : rows)
        if (row.proc == proc)
            return row.opcode;
    return kOpOther;
}

const char* Name(KtInstProc proc)
{
    struct Row {
        KtInstProc proc;
        const char* name;
    };
#define ROW(p) {p, #p}
    static const Row rows[] = {
        ROW(ConstantPush), ROW(StringPush), ROW(VariablePush), ROW(StringVariablePush), ROW(VariableXYZPush),
        ROW(VariablePushX), ROW(VariablePushY), ROW(VariablePushZ), ROW(VariablePushXYZ), ROW(Evaluate),
        ROW(XYZEvaluate), ROW(Assign), ROW(StringAssign), ROW(VariableXYZAssign), ROW(ArgumentAssign),
        ROW(Argument), ROW(PopAny), ROW(PopString), ROW(PopXYZ), ROW(Add), ROW(Subtract), ROW(Multiply),
        ROW(Divide), ROW(Modulus), ROW(Power), ROW(FeetInch), ROW(Negate), ROW(GreaterThan), ROW(LessThan),
        ROW(GreaterOrEqual), ROW(LessOrEqual), ROW(Equal), ROW(NotEqual), ROW(And), ROW(Or), ROW(BitwiseAnd),
        ROW(BitwiseOr), ROW(Not), ROW(AddStrings), ROW(BuiltIn), ROW(Call), ROW(HalvernFunction),
        ROW(HalvernProcedure), ROW(FunctionReturn), ROW(ProcedureReturn), ROW(IfCode), ROW(WhileCode),
        ROW(Break), ROW(Continue),
    };
#undef ROW
    for (const Row& row : rows)
        if (row.proc == proc)
            return row.name;
    return "UnknownInst";
}

} // namespace KtMacroInst
