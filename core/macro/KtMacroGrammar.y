/* The macro language's grammar. Each action writes instruction words into
   the run's code buffer; there is no syntax tree. One call of YYParse reads
   one top-level item and returns so that the machine runs it at once. */
%require "3.0"
%define api.pure full
%expect 0
%parse-param { KtMacro* macro }
%lex-param { KtMacro* macro }

%code requires {
class KtMacro;
struct KtInst;
struct KtSTB;
}

%union {
    KtSTB* sym;
    int n;
    KtInst* code;
    unsigned dtc;
}

%code {
#include "core/macro/KtMacro.h"
#include "core/macro/KtMacroCompile.h"
#include "core/macro/KtMacroInst.h"

// Both stacks hold 200 entries and never grow: nesting deeper than that is
// a syntax error, never a deeper C++ stack.
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

static int yylex(YYSTYPE* value, KtMacro* macro)
{
    const int token = macro->GetLexeme();
    if (token == 274)
        value->n = macro->LexNumber();
    else
        value->sym = macro->LexSymbol();
    return token < 0 ? 0 : token;
}

static void yyerror(KtMacro* macro, const char* message)
{
    KtMacroSyntaxError(macro, message);
}

#define EMIT(proc) KtMacroEmit(macro, KtMacroInst::proc)
#define POS() macro->CodePosition()
#define ACT(n) KtMacroAction(macro, n)
}

%token NUMBER 258 STRING 259 PRINT 260 BLTIN 261 UNDEF 262 WHILE 263 IF 264 ELSE 265
%token FUNCTION 266 PROCEDURE 267 RETURN 268 FUNC 269 PROC 270 USER_S 271 EXIT 272
%token SYMBOLS 273 ARG 274 BEGIN_ 275 END_ 276 HLVXCMD 277 SEMI 278 TYPENUMBER 279
%token CHAR 280 XYZ 281 HLVXFUNC 282 HLVXPROC 283 XYZFUNC 284 X 285 Y 286 Z 287
%token VARX 288 VARY 289 VARZ 290 VARXYZ 291 VARNUMBER 292 VARSTRING 293 LABELNAME 294
%token CONTINUE 295 BREAK 296 SWITCH 297 CASE 298 DEFAULT 299 MOD 300 STRINGFUNC 301
%token SET 302 SHOW 303 HLVXLIST 304 TIMER 305 INCREMENT 306 DECREMENT 307 TO 308 BY 309
%token LIST 310 VARLIST 311 USER_N 313 USER_SN 314 USER_NS 315 USER_NN 316 USER_SS 317
%token USER_SSN 318 USER_SNS 319 USER_SNN 320 USER_SSS 321 USER_NSN 322 USER_NNS 323
%token USER_NNN 324 USER_NSS 325 BOX 326 BITOR 327 BITAND 328 KEY_LENGTH 329
%token KEY_ANGLE 330 KEY_AREA 331 KEY_SHEET 332 OR 333 AND 334 GT 335 GE 336 LT 337
%token LE 338 EQ 339 NE 340 UNARYMINUS 341 NOT 343

%type <sym> NUMBER STRING BLTIN FUNCTION PROCEDURE HLVXFUNC HLVXPROC XYZFUNC STRINGFUNC
%type <sym> VARX VARY VARZ VARXYZ VARNUMBER VARSTRING VARLIST UNDEF defname
%type <sym> USER_S USER_N USER_SN USER_NS USER_NN USER_SS USER_SSN USER_SNS USER_SNN
%type <sym> USER_SSS USER_NSN USER_NNS USER_NNN USER_NSS
%type <n> ARG arglist argitem reflist refitem
%type <code> stmt asgn expr stmtlist cond switchcond charexpr argchar charprim xyzexpr
%type <code> begin end loopmark ifhead userproc whilewords ifwords
%type <dtc> typename

%precedence LOWER_THAN_ELSE
%precedence ELSE
%precedence '='
%left OR
%left AND
%left BITOR
%left BITAND
%left GT GE LT LE EQ NE
%left '+' '-'
%left '*' '/' MOD
%precedence UNARYMINUS NOT
%left '\''
%right '^'

%%

list: %empty
    | list SEMI                 { ACT(1); KtMacroItemDone(macro, false); YYACCEPT; }
    | list typedec SEMI         { ACT(2); KtMacroItemDone(macro, true); YYACCEPT; }
    | list defn                 { ACT(3); KtMacroDefinitionDone(macro); YYACCEPT; }
    | list stmt                 { ACT(4); if (KtMacroStatementDone(macro)) YYACCEPT; }
    | list error                { ACT(5); yyerrok; KtMacroItemDone(macro, true); YYACCEPT; }
    ;

stmt: asgn SEMI                 { ACT(6); EMIT(PopAny); $$ = $1; }
    | VARXYZ '=' xyzexpr SEMI   { ACT(7); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushXYZ);
                                  EMIT(VariableXYZAssign); EMIT(PopXYZ); $$ = $3; }
    | VARSTRING '=' charexpr SEMI { ACT(8); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(StringAssign);
                                  EMIT(PopString); $$ = $3; }
    | CONTINUE SEMI             { ACT(9); KtMacroLoopCheck(macro, 174); $$ = EMIT(Continue); }
    | BREAK SEMI                { ACT(10); KtMacroLoopCheck(macro, 175); $$ = EMIT(Break); }
    | RETURN SEMI               { ACT(11); KtMacroDefinitionCheck(macro, 165); $$ = EMIT(ProcedureReturn); }
    | RETURN expr SEMI          { ACT(12); KtMacroDefinitionCheck(macro, 165); EMIT(FunctionReturn); $$ = $2; }
    | HLVXPROC begin '(' arglist ')' SEMI { ACT(13); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, $4); $$ = $2; }
    | HLVXFUNC begin '(' arglist ')' SEMI { ACT(14); KtMacroEmitCall(macro, KtMacroInst::HalvernFunction, $1, $4);
                                  EMIT(PopAny); $$ = $2; }
    | PROCEDURE begin '(' arglist ')' SEMI { ACT(15); KtMacroEmitCall(macro, KtMacroInst::Call, $1, $4); $$ = $2; }
    | userproc SEMI             { ACT(16); EMIT(PopAny); $$ = $1; }
    | WHILE whilewords cond loopmark stmt end
                                { ACT(17); KtMacroPatchWhile(macro, $2, $5, $6); $$ = $2; }
    | ifhead %prec LOWER_THAN_ELSE { ACT(18); macro->pendingElse = true; $$ = $1; }
    | ifhead ELSE stmt end      { ACT(19); KtMacroPatchElse(macro, $1, $3, $4); $$ = $1; }
    | BEGIN_ stmtlist END_      { macro->pendingElse = false; $$ = $2; }
    | SWITCH switchcond SEMI    { ACT(20); KtMacroNotBuilt(macro); $$ = $2; }
    | CASE expr ':'             { ACT(21); KtMacroNotBuilt(macro); $$ = $2; }
    | DEFAULT ':'               { ACT(22); KtMacroNotBuilt(macro); $$ = POS(); }
    ;

whilewords: %empty              { $$ = EMIT(WhileCode); KtMacroEmitBlank(macro, 2); }
    ;
ifwords: %empty                 { $$ = EMIT(IfCode); KtMacroEmitBlank(macro, 3); }
    ;
ifhead: IF ifwords cond stmt end { KtMacroPatchThen(macro, $2, $4, $5); $$ = $2; }
    ;

begin: %empty                   { $$ = POS(); }
    ;
end: %empty                     { KtMacroEmitStop(macro); $$ = POS(); }
    ;
loopmark: %empty                { ++macro->loopNesting; $$ = POS(); }
    ;

stmtlist: %empty                { $$ = POS(); }
    | stmtlist SEMI             { $$ = $1; }
    | stmtlist stmt             { $$ = $1; }
    ;

cond: '(' expr ')'              { ACT(23); KtMacroEmitStop(macro); $$ = $2; }
    ;
switchcond: '(' expr ')'        { KtMacroEmitStop(macro); $$ = $2; }
    ;

asgn: VARNUMBER '=' expr        { ACT(24); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(Assign); $$ = $3; }
    | VARX '=' expr             { ACT(25); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushX);
                                  EMIT(VariableXYZAssign); $$ = $3; }
    | VARY '=' expr             { ACT(25); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushY);
                                  EMIT(VariableXYZAssign); $$ = $3; }
    | VARZ '=' expr             { ACT(25); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushZ);
                                  EMIT(VariableXYZAssign); $$ = $3; }
    | ARG '=' expr              { ACT(26); KtMacroDefinitionCheck(macro, 182); EMIT(ArgumentAssign);
                                  macro->AddInstructionArg($1); $$ = $3; }
    ;

expr: NUMBER                    { ACT(27); $$ = KtMacroEmitSym(macro, KtMacroInst::ConstantPush, $1); }
    | VARNUMBER                 { ACT(28); $$ = KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(Evaluate); }
    | VARX                      { ACT(29); $$ = KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushX);
                                  EMIT(XYZEvaluate); }
    | VARY                      { ACT(29); $$ = KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushY);
                                  EMIT(XYZEvaluate); }
    | VARZ                      { ACT(29); $$ = KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushZ);
                                  EMIT(XYZEvaluate); }
    | ARG                       { ACT(30); KtMacroDefinitionCheck(macro, 182); $$ = EMIT(Argument); macro->AddInstructionArg($1); }
    | asgn                      { $$ = $1; }
    | userproc                  { $$ = $1; }
    | '(' expr ')'              { $$ = $2; }
    | '+' expr %prec UNARYMINUS { $$ = $2; }
    | FUNCTION begin '(' arglist ')' { ACT(31); KtMacroEmitCall(macro, KtMacroInst::Call, $1, $4); $$ = $2; }
    | HLVXFUNC begin '(' arglist ')' { ACT(32); KtMacroEmitCall(macro, KtMacroInst::HalvernFunction, $1, $4); $$ = $2; }
    | BLTIN '(' expr ')'        { ACT(33); KtMacroEmitSym(macro, KtMacroInst::BuiltIn, $1); $$ = $3; }
    | expr '+' expr             { ACT(34); EMIT(Add); $$ = $1; }
    | expr '-' expr             { ACT(34); EMIT(Subtract); $$ = $1; }
    | expr '*' expr             { ACT(34); EMIT(Multiply); $$ = $1; }
    | expr '/' expr             { ACT(34); EMIT(Divide); $$ = $1; }
    | expr MOD expr             { ACT(34); EMIT(Modulus); $$ = $1; }
    | expr '^' expr             { ACT(34); EMIT(Power); $$ = $1; }
    | expr '\'' expr            { ACT(34); EMIT(FeetInch); $$ = $1; }
    | expr GT expr              { ACT(34); EMIT(GreaterThan); $$ = $1; }
    | expr GE expr              { ACT(34); EMIT(GreaterOrEqual); $$ = $1; }
    | expr LT expr              { ACT(34); EMIT(LessThan); $$ = $1; }
    | expr LE expr              { ACT(34); EMIT(LessOrEqual); $$ = $1; }
    | expr EQ expr              { ACT(34); EMIT(Equal); $$ = $1; }
    | expr NE expr              { ACT(34); EMIT(NotEqual); $$ = $1; }
    | expr AND expr             { ACT(34); EMIT(And); $$ = $1; }
    | expr OR expr              { ACT(34); EMIT(Or); $$ = $1; }
    | expr BITAND expr          { ACT(34); EMIT(BitwiseAnd); $$ = $1; }
    | expr BITOR expr           { ACT(34); EMIT(BitwiseOr); $$ = $1; }
    | '-' expr %prec UNARYMINUS { ACT(35); EMIT(Negate); $$ = $2; }
    | NOT expr                  { ACT(36); EMIT(Not); $$ = $2; }
    ;

/* The fixed arguments of a by-reference procedure follow its letters: S a
   string, N a number; then the variables it writes. */
userproc: USER_S begin '(' charexpr ',' reflist ')'   { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 1 + $6); $$ = $2; }
    | USER_N begin '(' expr ',' reflist ')'           { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 1 + $6); $$ = $2; }
    | USER_SN begin '(' charexpr ',' expr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 2 + $8); $$ = $2; }
    | USER_NS begin '(' expr ',' charexpr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 2 + $8); $$ = $2; }
    | USER_NN begin '(' expr ',' expr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 2 + $8); $$ = $2; }
    | USER_SS begin '(' charexpr ',' charexpr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 2 + $8); $$ = $2; }
    | USER_SSN begin '(' charexpr ',' charexpr ',' expr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_SNS begin '(' charexpr ',' expr ',' charexpr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_SNN begin '(' charexpr ',' expr ',' expr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_SSS begin '(' charexpr ',' charexpr ',' charexpr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_NSN begin '(' expr ',' charexpr ',' expr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_NNS begin '(' expr ',' expr ',' charexpr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_NNN begin '(' expr ',' expr ',' expr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    | USER_NSS begin '(' expr ',' charexpr ',' charexpr ',' reflist ')' { ACT(37); KtMacroEmitCall(macro, KtMacroInst::HalvernProcedure, $1, 3 + $10); $$ = $2; }
    ;

reflist: refitem                { $$ = $1; }
    | reflist ',' refitem       { $$ = $1 + $3; }
    ;
refitem: refmark VARNUMBER      { ACT(38); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $2); $$ = 1; }
    | refmark VARSTRING         { KtMacroEmitSym(macro, KtMacroInst::StringVariablePush, $2); $$ = 1; }
    | refmark VARXYZ            { KtMacroEmitSym(macro, KtMacroInst::VariableXYZPush, $2); $$ = 1; }
    ;
refmark: %empty | BITAND ;

arglist: %empty                 { $$ = 0; }
    | argitem                   { $$ = $1; }
    | arglist ',' argitem       { $$ = $1 + $3; }
    ;
/* An argument reference at the start of an argument is a number, as every
   argument's value is. */
argitem: expr                   { $$ = 1; }
    | argchar                   { $$ = 1; }
    | VARXYZ                    { ACT(39); KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushXYZ);
                                  EMIT(XYZEvaluate); $$ = macro->GetNDims(); }
    | XYZFUNC begin '(' arglist ')' { ACT(40); KtMacroEmitCall(macro, KtMacroInst::HalvernFunction, $1, $4); $$ = macro->GetNDims(); }
    ;

charprim: STRING                { ACT(41); $$ = KtMacroEmitSym(macro, KtMacroInst::StringPush, $1); }
    | VARSTRING                 { $$ = KtMacroEmitSym(macro, KtMacroInst::StringPush, $1); }
    | STRINGFUNC begin '(' arglist ')' { KtMacroEmitCall(macro, KtMacroInst::HalvernFunction, $1, $4); $$ = $2; }
    ;
charexpr: charprim              { $$ = $1; }
    | ARG                       { KtMacroDefinitionCheck(macro, 182); $$ = EMIT(Argument); macro->AddInstructionArg($1); }
    | charexpr '+' charexpr     { ACT(42); EMIT(AddStrings); $$ = $1; }
    ;
argchar: charprim               { $$ = $1; }
    | argchar '+' charexpr      { EMIT(AddStrings); $$ = $1; }
    ;

xyzexpr: XYZFUNC begin '(' arglist ')' { KtMacroEmitCall(macro, KtMacroInst::HalvernFunction, $1, $4); $$ = $2; }
    | VARXYZ                    { $$ = KtMacroEmitSym(macro, KtMacroInst::VariablePush, $1); EMIT(VariablePushXYZ);
                                  EMIT(XYZEvaluate); }
    ;

typedec: typename               { ACT(43); macro->declaredClass = $1; } declist
    ;
typename: TYPENUMBER            { $$ = 0x10103; }
    | CHAR                      { $$ = 0x204; }
    | KEY_ANGLE                 { $$ = 0x30103; }
    | KEY_AREA                  { $$ = 0x40103; }
    | KEY_LENGTH                { $$ = 0x4020103; }
    | KEY_LENGTH KEY_SHEET      { $$ = 0x24020103; }
    | XYZ                       { $$ = 0x20508; }
    | XYZ TYPENUMBER            { $$ = 0x10508; }
    | XYZ KEY_ANGLE             { $$ = 0x30508; }
    | XYZ KEY_AREA              { $$ = 0x40508; }
    | XYZ KEY_LENGTH            { $$ = 0x20508; }
    | XYZ KEY_LENGTH KEY_SHEET  { $$ = 0x20020505; }
    | LIST                      { $$ = 0x600; }
    ;
declist: decl | declist ',' decl ;
decl: VARNUMBER                 { KtMacroDeclare(macro, $1); }
    | VARXYZ                    { KtMacroDeclare(macro, $1); }
    | VARSTRING                 { KtMacroDeclare(macro, $1); }
    | VARLIST                   { KtMacroDeclare(macro, $1); }
    ;

defn: FUNC defname              { KtMacroBeginDefinition(macro, $2, true); }
      '(' ')' stmt              { ACT(44); KtMacroEndDefinition(macro, $2, true); }
    | PROC defname              { KtMacroBeginDefinition(macro, $2, false); }
      '(' ')' stmt              { ACT(44); KtMacroEndDefinition(macro, $2, false); }
    ;
defname: VARNUMBER              { $$ = $1; }
    | FUNCTION                  { KtMacroStatusLine(9043); $$ = $1; }
    | PROCEDURE                 { KtMacroStatusLine(9044); $$ = $1; }
    ;

%%

int KtMacro::YYParse()
{
    itemComplete = false;
    const int status = yyparse(this);
    // The stacks overflowing ends the item like any other syntax error.
    return itemComplete || status != 0 ? 1 : 0;
}
