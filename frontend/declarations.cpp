#include "frontend/declarations.h"

#include "frontend/code.h"
#include "frontend/emit.h"
#include "frontend/error.h"
#include "frontend/expressions.h"
#include "frontend/initialization.h"
#include "frontend/lookahead.h"
#include "frontend/options.h"
#include "frontend/statements.h"
#include "frontend/symtab.h"

namespace frontend {
namespace {

using namespace runtime;

int param_num = 0;  // the next variable number: parameters come first, then privates and loop variables

// Reads a name that is new to this file, and returns what it stands for so far.
symtab_index new_name() {
    const Token name = next_token();
    if (!is_plain_name(name.kind)) CompileErr("a name is expected here");
    DefinedYet(name.symbol);
    return name.symbol;
}

symtab_index declare(symtab_index found, Scope scope, symtab_index type = 0) {
    const symtab_index symbol = entry_to_declare(found);
    SymTab[symbol].scope = scope;
    SymTab[symbol].declared_type = type;
    return symbol;
}

// A private may hide any name but another of its routine.
symtab_index SetPrivateScope(symtab_index found, Scope scope, symtab_index type) {
    if (SymTab[found].scope == SCOPE_PRIVATE || SymTab[found].scope == SCOPE_LOOP_PRIVATE) DefinedYet(found);
    const symtab_index variable = declare(found, scope, type);
    SymTab[variable].var_number = param_num++;
    return variable;
}

symtab_index private_name(symtab_index type, const char* error) {
    const Token name = next_token();
    if (!is_plain_name(name.kind) && name.kind != TOKEN_NAMESPACE) CompileErr(error);
    return SetPrivateScope(name.symbol, SCOPE_PRIVATE, type);
}

// A constant's name is hidden while its value is read. That takes in the token after the value, which is
// looked up again if it is that name.
void reveal_constant(symtab_index constant) {
    Reveal(constant);
    const Token ahead = peek_token();
    const std::string_view name = SymTab[constant].name;
    if (is_plain_name(ahead.kind) && SymTab[ahead.symbol].name == name) putback(keyfind(name));
}

void one_constant(Scope scope) {
    const symtab_index constant = declare(new_name(), scope);
    SymTab[constant].mode = MODE_CONSTANT;
    SymTab[constant].usage = USAGE_WRITTEN;
    Hide(constant);
    tok_match(TOKEN_EQUALS);
    StartSourceLine(false);
    emit_opnd(constant);
    Expr();
    reveal_constant(constant);
    emit_op(ASSIGN);
    InitCheck(constant, false);
}

// parameter: type name
void parameter() {
    const Token type = next_token();
    if (is_variable(type.kind)) UndefinedVar(type.symbol);
    if (!is_type(type.kind)) CompileErr("a type is expected here");
    const symtab_index variable = private_name(type.symbol, "a parameter name is expected here");
    SymTab[variable].usage = USAGE_WRITTEN;
}

// parameters: '(' [parameter {',' parameter}] ')'
void parameters() {
    tok_match(TOKEN_LEFT_ROUND);
    if (accept(TOKEN_RIGHT_ROUND)) return;
    parameter();
    while (accept(TOKEN_COMMA)) {
        if (accept(TOKEN_RIGHT_ROUND)) CompileErr("expected to see a parameter declaration, not ')'");
        parameter();
    }
    if (!accept(TOKEN_RIGHT_ROUND)) CompileErr("badly-formed list of parameters - expected ',' or ')'");
}

void Private_declaration(symtab_index type) {
    do {
        private_name(type, "a variable name is expected here");
    } while (accept(TOKEN_COMMA));
}

template <typename Action>
void for_each_parameter(Action action) {
    symtab_index variable = CurrentSub;
    for (int i = 0; i < SymTab[CurrentSub].routine->arg_count; ++i) {
        variable = SymTab[variable].next;
        action(variable);
    }
}

constexpr TokenKind kind_declared_by(TokenKind keyword) {
    if (keyword == TOKEN_PROCEDURE_KEYWORD) return TOKEN_PROCEDURE;
    return keyword == TOKEN_FUNCTION_KEYWORD ? TOKEN_FUNCTION : TOKEN_TYPE;
}

void routine_header(TokenKind kind, Scope scope) {
    const symtab_index found = new_name();
    if (SymTab[found].scope == SCOPE_BUILTIN)
        Warning({"built-in routine ", SymTab[found].name, "() redefined"});
    const symtab_index symbol = declare(found, scope);
    SymTab[symbol].token = kind;
    Routine& routine = make_routine(symbol);
    LeaveTopLevel(symbol);
    StartSourceLine(false);
    param_num = 0;
    parameters();
    routine.arg_count = param_num;
    if (kind == TOKEN_TYPE && param_num != 1) CompileErr("types must have exactly one parameter");
}

void emit_prologue() {
    for_each_parameter(TypeCheck);
    if (!options.OpTrace) return;
    emit_op(ERASE_PRIVATE_NAMES, CurrentSub);
    for_each_parameter([](symtab_index variable) { emit_op(DISPLAY_VAR, variable); });
    emit_op(UPDATE_GLOBALS);
}

void emit_epilogue(TokenKind kind) {
    if (kind == TOKEN_PROCEDURE) {
        StartSourceLine(true);
        if (options.OpTrace) emit_op(ERASE_PRIVATE_NAMES, CurrentSub);
        emit_op(RETURNP);
    } else if (FuncReturn) {
        emit_op(BADRETURNF);
    } else {
        CompileErr(kind == TOKEN_TYPE ? "type must return true / false value"
                                      : "no value returned from function");
    }
}

}  // namespace

void Global_declaration(symtab_index type, Scope scope) {
    do {
        declare(new_name(), scope, type);
    } while (accept(TOKEN_COMMA));
}

void Constant_declaration(Scope scope) {
    do {
        one_constant(scope);
    } while (accept(TOKEN_COMMA));
}

void SubProg(TokenKind keyword, Scope scope) {
    const TokenKind kind = kind_declared_by(keyword);
    InitEnterRoutine();
    routine_header(kind, scope);
    while (is_type(peek_token().kind)) Private_declaration(next_token().symbol);
    emit_prologue();
    FuncReturn = false;
    Statement_list();
    tok_match(TOKEN_END);
    ExitScope();
    tok_match(keyword);
    emit_epilogue(kind);
    EnterTopLevel();
    InitLeaveRoutine();
}

symtab_index Loop_declaration(symtab_index found) {
    const bool at_top_level = CurrentSub == TopLevelSub;
    if (at_top_level) DefinedYet(found);
    const symtab_index variable = at_top_level ? declare(found, SCOPE_LOOP_TOPLEVEL, object_type)
                                               : SetPrivateScope(found, SCOPE_LOOP_PRIVATE, object_type);
    SymTab[variable].usage = USAGE_READ | USAGE_WRITTEN;
    return variable;
}

}  // namespace frontend
