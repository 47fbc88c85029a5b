// The stack machine: the execution loop and its instruction procedures.
#include "core/macro/KtMacroInst.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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
            KtInstProc proc = m_pc->op.proc;
            ++m_pc;
            const KtStatus status = proc(this);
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

namespace KtMacroInst {

KtStatus ConstantPush(KtMacro* m)
{
    KtSTB* s = OperandSym(m);
    E b;
    b.dataClass = s ? PlainClass(s->dataClass) : kDtcNumber;
    b.value.number = s ? s->value.number : 0.0;
    // A number the next word adds, subtracts or compares is taken by it at
    // once, as the two words would, without going through the stack.
    KtInst* next = m->ProgramCounter();
    if (KtDtcValueKind(b.dataClass) == KtValue_Number && m->InCodeBuffer(next) && next->type == CODE_FUNC &&
        m->DataDepth() > 0 && m->DataDepth() < m->SizeDataStack() - 1 && !m->backPop &&
        !m->Traced(kMacroTraceStack | kMacroTraceMachine)) {
        struct Fused {
            KtInstProc proc;
            unsigned compare; // 0: add or subtract
        };
        static const Fused kFused[] = {
            { &Add, 0 }, { &Subtract, 0 }, { &LessThan, kMthCmpLt }, { &GreaterThan, kMthCmpGt },
            { &LessOrEqual, kMthCmpLe }, { &GreaterOrEqual, kMthCmpGe }, { &Equal, kMthCmpEq },
            { &NotEqual, kMthCmpNe },
        };
        for (const Fused& f : kFused) {
            if (next->op.proc != f.proc)
                continue;
            m->SetProgramCounter(next + 1);
            m->CountInstruction();
            if (f.proc == &Add)
                return AddWith(m, b);
            if (f.proc == &Subtract)
                return SubtractWith(m, b);
            return CompareWith(m, f.compare, b.value.number);
        }
    }
    return m->DSPush(b.dataClass, b.value);
}

KtStatus StringPush(KtMacro* m)
{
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
    KtSTB* s = OperandSym(m);
    // A variable read or assigned at once (the next word) is done here, as
    // the two words would, without its reference going through the stack.
    KtInst* next = m->ProgramCounter();
    if (s && m->InCodeBuffer(next) && next->type == CODE_FUNC && m->DataDepth() < m->SizeDataStack() - 1 &&
        !m->Traced(kMacroTraceStack | kMacroTraceMachine)) {
        if (next->op.proc == &Evaluate) {
            m->SetProgramCounter(next + 1);
            m->CountInstruction();
            return EvaluateSymbol(m, s);
        }
        if (next->op.proc == &Assign) {
            m->SetProgramCounter(next + 1);
            m->CountInstruction();
            const KtStatus status = AssignSymbol(m, s);
            // An assignment made a statement drops its value at once.
            KtInst* after = m->ProgramCounter();
            if (status == KT_STATUS_OK && !m->stopFlag && m->InCodeBuffer(after) && after->type == CODE_FUNC &&
                after->op.proc == &PopAny) {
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
    if (KtDtcValueKind(s->dataClass) != KtValue_Number)
        s->dataClass = kDtcNumber;
    const uint32_t cls = PlainClass(s->dataClass);
    s->value.number = value * KtMacro::Factor(cls);
    s->kind = 292;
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
    frame.lastArgument = m->DataEntry(0);
    frame.nargs = std::min(n, m->DataDepth());
    m->PushFrame(frame);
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
    for (;;) {
        m->ExecCode(w + 2);
        if (m->stopFlag)
            return KT_STATUS_OK;
        if (PopNumberValue(m) == 0.0)
            break;
        if (!Defined(w[0])) {
            m->SetProgramCounter(nullptr);
            return KT_STATUS_OK;
        }
        m->ExecCode(w[0].op.addr);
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
