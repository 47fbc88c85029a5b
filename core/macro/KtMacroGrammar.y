%require "3.0"
%define api.pure full
%expect 0
%parse-param { KtMacro* macro }
%lex-param { KtMacro* macro }
%code requires {
class KtMacro;
}
%code {
#include "core/macro/KtMacro.h"
static int yylex(YYSTYPE*, KtMacro* macro) { int t = macro->GetLexeme(); return t < 0 ? 0 : t; }
static void yyerror(KtMacro*, const char*) {}
}
%token NUMBER 258
%%
list: %empty | list NUMBER ;
%%
int KtMacro::YYParse() { return yyparse(this) == 0 ? 0 : 1; }
