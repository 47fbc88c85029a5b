/*
 * Writes the instruction words of a macro as it is parsed, and handles declarations, definition
 * bounds and syntax errors. Branch words are followed by blank operand words, which the patch
 * functions fill once the addresses of the blocks are known. A definition runs from
 * KtMacroBeginDefinition to KtMacroEndDefinition. The functions share their state through the
 * KtMacro: insideDefinition, loopNesting, pendingElse and itemComplete.
 */
#include "core/macro/KtMacroCompile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/macro/KtMacroInst.h"
#include "core/util/CAD_Dge.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"

namespace {

// A text of the drawing core's own table.
std::string Kt2Text(unsigned id)
{
    char buffer[256] = {};
    CAD_MsgLoadString(Kt2_Module(), id, buffer, sizeof buffer);
    return buffer;
}

void Trace(KtMacro* macro, uint32_t flag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Trace(KtMacro* macro, uint32_t flag, const char* format, ...)
{
    if (!(macro->Host()->TraceFlags() & flag))
        return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    macro->Host()->Output(buffer);
}

} // namespace

KtInst* KtMacroEmit(KtMacro* macro, KtInstProc proc)
{
    return macro->AddInstructionProc(proc);
}

KtInst* KtMacroEmitSym(KtMacro* macro, KtInstProc proc, KtSTB* symbol)
{
    KtInst* word = macro->AddInstructionProc(proc);
    macro->AddInstructionSym(symbol);
    return word;
}

KtInst* KtMacroEmitCall(KtMacro* macro, KtInstProc proc, KtSTB* symbol, int nargs)
{
    KtInst* word = KtMacroEmitSym(macro, proc, symbol);
    macro->AddInstructionArg(nargs);
    return word;
}

// Reserves operand words. One left unpatched is no CODE_ADDR, so IfCode takes a blank else slot as
// no else branch.
void KtMacroEmitBlank(KtMacro* macro, int n)
{
    for (int i = 0; i < n; ++i)
        macro->AddInstruction(CODE_STOP, nullptr);
}

void KtMacroEmitStop(KtMacro* macro)
{
    macro->AddInstruction(CODE_STOP, nullptr);
}

// The WhileCode word has the body's address at +1 and the exit at +2. Its condition starts at +3:
// WhileCode runs w + 2, with w already one past the word.
void KtMacroPatchWhile(KtMacro* macro, KtInst* word, KtInst* body, KtInst* next)
{
    macro->ReplaceInstruction(word + 1, CODE_ADDR, body);
    macro->ReplaceInstruction(word + 2, CODE_ADDR, next);
    if (macro->loopNesting > 0)
        --macro->loopNesting;
}

// Slots after the IfCode word: +1 then, +2 else, +3 the word after the whole if; the condition
// starts at +4. Slot +2 is not touched here.
void KtMacroPatchThen(KtMacro* macro, KtInst* word, KtInst* thenStart, KtInst* next)
{
    macro->ReplaceInstruction(word + 1, CODE_ADDR, thenStart);
    macro->ReplaceInstruction(word + 3, CODE_ADDR, next);
}

// Sets +3 as well, so that after KtMacroPatchThen the exit becomes the next given here.
void KtMacroPatchElse(KtMacro* macro, KtInst* word, KtInst* elseStart, KtInst* next)
{
    macro->ReplaceInstruction(word + 2, CODE_ADDR, elseStart);
    macro->ReplaceInstruction(word + 3, CODE_ADDR, next);
}

void KtMacroStatusLine(int id, ...)
{
    char format[512] = {};
    CAD_MsgLoadString(nullptr, unsigned(id), format, sizeof format);
    char text[1024];
    va_list args;
    va_start(args, id);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format comes from the string table, so the arguments must match the conversions in text
    // id. The result is cut at 1023 characters.
    std::vsnprintf(text, sizeof text, format, args);
#pragma GCC diagnostic pop
    va_end(args);
    CAD_DgeRequest(text, kDgeInfo);
}

void KtMacroLoopCheck(KtMacro* macro, unsigned wordId)
{
    if (macro->loopNesting <= 0)
        KtMacroStatusLine(9034, Kt2Text(wordId).c_str());
}

void KtMacroDefinitionCheck(KtMacro* macro, unsigned wordId)
{
    if (!macro->insideDefinition)
        macro->AskOrAbort(2, 9039, Kt2Text(wordId).c_str());
}

void KtMacroNotBuilt(KtMacro*)
{
    KtMacroStatusLine(9033);
}

void KtMacroDeclare(KtMacro* macro, KtSTB* symbol)
{
    const uint32_t cls = macro->declaredClass;
    Trace(macro, kMacroTraceFunction, "DEFINEing variable class: %ul to %ul", unsigned(symbol->dataClass), unsigned(cls));
    // A change of kind is reported unless the old kind is number: number to string is silent,
    // string to point sends 9045.
    const uint32_t now = KtDtcValueKind(symbol->dataClass);
    if (now != KtValue_Number && now != KtDtcValueKind(cls)) {
        char from[16], to[16];
        std::snprintf(from, sizeof from, "0x%08lx", static_cast<unsigned long>(symbol->dataClass));
        std::snprintf(to, sizeof to, "0x%08lx", static_cast<unsigned long>(cls));
        CAD_MsgDispatch(KtMsgKind_Debug << 8 | CADMSG_MACRO, 9045, symbol->name, from, to);
    }
    // A host-level symbol keeps its class and value; it gets only the trace and message above.
    if (symbol->flags & kSymHost)
        return;
    KtSymbolList& pool = macro->Symbols();
    switch (KtDtcValueKind(cls)) {
    case KtValue_String:
        // Both class and kind must say string before value.string is taken as a text to free.
        if (KtDtcValueKind(symbol->dataClass) == KtValue_String && symbol->kind == 293)
            pool.FreeString(symbol->value.string);
        symbol->kind = 293;
        symbol->value.string = nullptr;
        break;
    case KtValue_Point:
        symbol->kind = 292;
        symbol->value.point = pool.NewPoint();
        break;
    case KtValue_List:
        macro->AskOrAbort(2, 8991);
        return;
    default:
        symbol->kind = 292;
        symbol->value.number = 0.0;
        break;
    }
    symbol->dataClass = cls | kDtcReference;
}

void KtMacroBeginDefinition(KtMacro* macro, KtSTB* symbol, bool function)
{
    // FunctionReturn fails in kind 267 and ProcedureReturn in kind 266, so the kind decides which
    // return a body may use.
    symbol->kind = function ? 266 : 267;
    macro->insideDefinition = true;
    macro->definitionStart = macro->CodePosition();
}

void KtMacroEndDefinition(KtMacro* macro, KtSTB* symbol, bool function)
{
    // Closes a body that runs off its end: a procedure returns here, a function fails with 9030.
    macro->AddInstructionProc(KtMacroInst::ProcedureReturn);
    symbol->value.code = macro->definitionStart;
    symbol->dataClass = function ? kDtcNumber : 0;
    Trace(macro, kMacroTraceFunction, "DEFINE func/proc starting at: %lx",
          static_cast<unsigned long>(macro->definitionStart - macro->CodeStart()));
    // Top-level code now begins after the body, so running the next item does not run the
    // definition.
    macro->SetTopLevelStart(macro->CodePosition());
    macro->insideDefinition = false;
}

void KtMacroItemDone(KtMacro* macro, bool stop)
{
    if (stop)
        KtMacroEmitStop(macro);
    macro->pendingElse = false;
    macro->itemComplete = true;
}

void KtMacroDefinitionDone(KtMacro* macro)
{
    // A body ending in an if without else had the token after the
    // definition read already: the next item starts with it.
    if (macro->pendingElse)
        macro->UnreadLastToken();
    KtMacroItemDone(macro, true);
}

// An if is not finished until the next token shows whether an else follows. Unless that token is
// 269 or 270 this answers false without a stop word; pendingElse is cleared, so the next call ends
// the item.
bool KtMacroStatementDone(KtMacro* macro)
{
    if (macro->pendingElse) {
        macro->pendingElse = false;
        // A definition after the if moves the start of top-level code past
        // itself, which would leave the if behind unrun: the if runs now and
        // the definition's keyword is read again.
        const int next = macro->LastToken();
        if (next != 269 && next != 270)
            return false;
        macro->UnreadLastToken();
    }
    KtMacroEmitStop(macro);
    macro->itemComplete = true;
    return true;
}

void KtMacroAction(KtMacro* macro, unsigned n)
{
    if (macro->Host()->TraceFlags() & kMacroTraceActions)
        macro->Host()->Output("        ACTION: " + Kt2Text(n));
}

void KtMacroSyntaxError(KtMacro* macro, const char* /*message*/)
{
    const int token = macro->LastToken();
    // At the end of input there is no token to name or skip, so only the status line is written.
    if (token < 0 || token == 0) {
        KtMacroStatusLine(9031);
        return;
    }
    char what[512] = {};
    if (token >= 256) {
        CAD_MsgLoadString(nullptr, 9056, what, sizeof what);
        std::string name = Kt2Text(11000u + unsigned(token));
        std::strncat(what, name.c_str(), sizeof what - std::strlen(what) - 1);
    } else {
        CAD_MsgLoadString(nullptr, 9055, what, sizeof what);
        char code[32];
        // Token 43 gives " 43->+"; a control code such as 9 shows '?' for its character.
        std::snprintf(code, sizeof code, " %d->%c", token, token >= 32 ? char(token) : '?');
        std::strncat(what, code, sizeof what - std::strlen(what) - 1);
    }
    const unsigned flags = CADMSG_BOX | CADMSG_MACRO | (KtMsgKind_AbortMacro << 8) | KtMsgButtons_YesNo;
    const int answer = CAD_MsgDispatch(flags, 9046, macro->FileName(), static_cast<unsigned long>(macro->FileLine()), what);
    if (answer == KT_IDYES) {
        macro->ShowSyntaxErrorPlace();
        macro->stopFlag = true;
        // The throw leaves the parser only after the place is shown and stopFlag is set; the lines
        // below run for any other answer.
        throw KtMacroUnwind{1};
    }
    // Going on: the rest of the faulty statement is skipped; the statement
    // after it is kept when the faulty token was its own end.
    if (token != 278)
        macro->SkipToSemicolon();
}
