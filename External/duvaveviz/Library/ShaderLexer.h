#pragma once
// The scanner of shader text (generated from ShaderLexer.l). Each parse opens
// its text as a new input, reads tokens with yylex and closes the input
// again. Inputs nest up to 20 deep; each level keeps the input, lexical
// state and line number of the level below. Main thread only.
#include <cstddef>

// The next token code (0 at the end of the current input, in every state);
// its value is left in yylval (ShaderParserTokens.h).
int yylex();
// The line number of the current input: 1 when it is opened, counted at line
// ends outside strings, set by "#LINE".
extern int yylineno;
// Reports a syntax error at the current token (the message is not used).
void yyerror(const char* message);

namespace DuvaveViz
{
// Opens a copy of the text as the current input at line 1 (and, unless
// keepState, in the initial lexical state), saving the current one. With 20
// inputs open it prints "Unable to open new include file... Maximum include
// depth level is 20", changes nothing and returns false.
bool SetupLexer(const char* text, size_t length, bool keepState);
// Frees the current input and returns to the saved one (nothing when none is
// open).
void TearDownLexer();
// How many inputs are open.
int GetLexerDepth();
// The text of the token read last.
const char* GetTokenText();
// The input ended inside a block comment: a syntax error naming "/*"
// (reported by the parser, which knows the shader's name).
void ReportUnterminatedComment();
}
