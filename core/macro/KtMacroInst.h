#pragma once
// The instruction procedures of the stack machine. Each takes the running
// macro, reads the operand words after its own word and returns a status.
#include "core/macro/KtMacro.h"

namespace KtMacroInst {
KtStatus ConstantPush(KtMacro* m);
KtStatus StringPush(KtMacro* m);
KtStatus VariablePush(KtMacro* m);
KtStatus StringVariablePush(KtMacro* m);
KtStatus VariableXYZPush(KtMacro* m);
KtStatus VariablePushX(KtMacro* m);
KtStatus VariablePushY(KtMacro* m);
KtStatus VariablePushZ(KtMacro* m);
KtStatus VariablePushXYZ(KtMacro* m);
KtStatus Evaluate(KtMacro* m);
KtStatus XYZEvaluate(KtMacro* m);
KtStatus Assign(KtMacro* m);
KtStatus StringAssign(KtMacro* m);
KtStatus VariableXYZAssign(KtMacro* m);
KtStatus ArgumentAssign(KtMacro* m);
KtStatus Argument(KtMacro* m);
KtStatus PopAny(KtMacro* m);
KtStatus PopString(KtMacro* m);
KtStatus PopXYZ(KtMacro* m);
KtStatus Add(KtMacro* m);
KtStatus Subtract(KtMacro* m);
KtStatus Multiply(KtMacro* m);
KtStatus Divide(KtMacro* m);
KtStatus Modulus(KtMacro* m);
KtStatus Power(KtMacro* m);
KtStatus FeetInch(KtMacro* m);
KtStatus Negate(KtMacro* m);
KtStatus GreaterThan(KtMacro* m);
KtStatus LessThan(KtMacro* m);
KtStatus GreaterOrEqual(KtMacro* m);
KtStatus LessOrEqual(KtMacro* m);
KtStatus Equal(KtMacro* m);
KtStatus NotEqual(KtMacro* m);
KtStatus And(KtMacro* m);
KtStatus Or(KtMacro* m);
KtStatus BitwiseAnd(KtMacro* m);
KtStatus BitwiseOr(KtMacro* m);
KtStatus Not(KtMacro* m);
KtStatus AddStrings(KtMacro* m);
KtStatus BuiltIn(KtMacro* m);
KtStatus Call(KtMacro* m);
KtStatus HalvernFunction(KtMacro* m);
KtStatus HalvernProcedure(KtMacro* m);
KtStatus FunctionReturn(KtMacro* m);
KtStatus ProcedureReturn(KtMacro* m);
KtStatus IfCode(KtMacro* m);
KtStatus WhileCode(KtMacro* m);
KtStatus Break(KtMacro* m);
KtStatus Continue(KtMacro* m);

// The procedures the machine tells apart without calling them: the words it
// runs together and those it calls directly.
enum Opcode : uint8_t {
    kOpOther = 0,
    kOpConstantPush,
    kOpStringPush,
    kOpVariablePush,
    kOpEvaluate,
    kOpAssign,
    kOpStringAssign,
    kOpArgument,
    kOpPopAny,
    kOpPopString,
    // The operators, kOpAdd to kOpNotEqual in a row.
    kOpAdd,
    kOpSubtract,
    kOpMultiply,
    kOpLessThan,
    kOpGreaterThan,
    kOpLessOrEqual,
    kOpGreaterOrEqual,
    kOpEqual,
    kOpNotEqual,
    kOpAddStrings,
    kOpCall,
    kOpWhileCode,
    kOpFunctionReturn,
};
// The number of a procedure; kOpOther for the rest.
uint8_t OpcodeOf(KtInstProc proc);

// The name the code dump shows for a procedure: "UnknownInst" for none of
// the above.
const char* Name(KtInstProc proc);
} // namespace KtMacroInst
