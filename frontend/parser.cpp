#include "frontend/parser.h"

#include "frontend/code.h"
#include "frontend/declarations.h"
#include "frontend/emit.h"
#include "frontend/error.h"
#include "frontend/expressions.h"
#include "frontend/includes.h"
#include "frontend/lookahead.h"
#include "frontend/options.h"
#include "frontend/source.h"
#include "frontend/statements.h"
#include "frontend/symtab.h"

namespace frontend {
namespace {

// declaration: variables | constants | routine
// False if this token begins none.
bool declaration(Token first, Scope scope) {
    switch (first.kind) {
    case TOKEN_TYPE: Global_declaration(first.symbol, scope); return true;
    case TOKEN_CONSTANT: Constant_declaration(scope); return true;
    case TOKEN_PROCEDURE_KEYWORD:
    case TOKEN_FUNCTION_KEYWORD:
    case TOKEN_TYPE_KEYWORD: SubProg(first.kind, scope); return true;
    default: return false;
    }
}

// global: 'global' declaration
void global_declaration() {
    const Token first = next_token();
    if (declaration(first, SCOPE_GLOBAL)) return;
    if (is_variable(first.kind)) UndefinedVar(first.symbol);
    CompileErr("'global' must be followed by:\n     <a type>, 'constant', 'procedure', 'type' or 'function'");
}

// What only the top level allows.
void top_level_command(Token first) {
    if (declaration(first, SCOPE_LOCAL)) return;
    switch (first.kind) {
    case TOKEN_QUALIFIED_TYPE: return Global_declaration(first.symbol, SCOPE_LOCAL);
    case TOKEN_GLOBAL: return global_declaration();
    case TOKEN_INCLUDE: return IncludeScan();
    case TOKEN_QLDIR: return SetQldir();
    case TOKEN_WITH: return SetWith(true);
    case TOKEN_WITHOUT: return SetWith(false);
    case TOKEN_FUNCTION:
    case TOKEN_QUALIFIED_FUNCTION: CompileErr("function result must be assigned or used");
    case TOKEN_ILLEGAL: CompileErr("illegal character");
    default: CompileErr("unknown command");
    }
}

// command: statement | declaration | global | include | qldir | option
void command() {
    if (accept(TOKEN_EXIT)) CompileErr("exit must be inside a loop");
    if (Statement()) {
        StraightenBranches();
    } else {
        top_level_command(next_token());
    }
}

// program: {command}, through every file as the scanner enters it
void parser() {
    next_line();
    do {
        while (!accept(TOKEN_END_OF_FILE)) command();
    } while (IncludePop());
    emit_op(runtime::RETURNT);
    FinishCode();
}

}  // namespace

void compile(std::FILE* main_file) {
    InitSymTab();
    CreateTopLevel();
    start_source(main_file);
    parser();
    unread_rest();  // what follows an END_OF_FILE_CHAR is left for the program to read
}

}  // namespace frontend
