#include "frontend/expressions.h"

#include <optional>
#include <string>

#include "frontend/code.h"
#include "frontend/emit.h"
#include "frontend/error.h"
#include "frontend/initialization.h"
#include "frontend/lookahead.h"
#include "frontend/options.h"
#include "frontend/symtab.h"
#include "runtime/stack_guard.h"

namespace frontend {

using namespace runtime;

TargetUse target_use;
bool short_circuit_B = false;

namespace {

// What `$` stands for.
struct Measure {
    Opcode op;
    symtab_index sequence;
};

// A short circuit's jump over its right operand.
struct Skip {
    Opcode SC1_type;  // AND or OR
    int instruction;
    int SC1_patch;  // the position of its target
};

std::optional<Measure> current_sequence;  // of the innermost brackets
bool short_circuit = false;               // in a condition, and not within its brackets, braces or arguments
std::optional<Skip> last_skip;            // over the operand with which the condition ends

// An element, an argument or a subscript. Here `and` and `or` always work on both operands.
void inner_expr() {
    const bool outer = std::exchange(short_circuit, false);
    Expr();
    short_circuit = outer;
}

// elements: [expression {',' expression}]
int Expr_list() {
    if (peek_token().kind == TOKEN_RIGHT_BRACE) return 0;
    int count = 0;
    do {
        inner_expr();
        ++count;
    } while (accept(TOKEN_COMMA));
    return count;
}

[[noreturn]] void WrongNumberArgs(symtab_index routine, std::string_view only) {
    const int count = SymTab[routine].routine->arg_count;
    CompileErr({SymTab[routine].name, " takes ", only, std::to_string(count),
                count == 1 ? " argument" : " arguments"});
}

// arguments: as many expressions as the routine has parameters, between commas
void ParseArgs(symtab_index routine) {
    for (int i = 0; i < SymTab[routine].routine->arg_count; ++i) {
        if (accept(TOKEN_RIGHT_ROUND)) WrongNumberArgs(routine, "");
        if (i > 0) tok_match(TOKEN_COMMA);
        inner_expr();
    }
    if (accept(TOKEN_COMMA)) WrongNumberArgs(routine, "only ");
    tok_match(TOKEN_RIGHT_ROUND);
}

// A function can assign only the variables declared before it, unless its effects are quite open.
void function_call(Token name) {
    const std::int32_t effect = SymTab[name.symbol].routine->effect;
    if (effect == E_ALL_EFFECT || name.symbol > target_use.left_sym) target_use.side_effect_calls |= effect;
    if (effect != 0 && short_circuit && short_circuit_B && !is_type(name.kind)) {
        Warning({current_place(), " - call to ", SymTab[name.symbol].name, "() might be short-circuited"});
    }
    Call(name.symbol);
}

// variable: name {'[' expression ']'} ['[' expression '..' expression ']']
void variable_value(symtab_index variable) {
    UndefinedVar(variable);
    SymTab[variable].usage |= USAGE_READ;
    InitCheck(variable, true);
    emit_opnd(variable);
    if (variable == target_use.left_sym) target_use.lhs_subs_level = 0;
    while (accept(TOKEN_LEFT_SQUARE)) {
        if (target_use.lhs_subs_level != TargetUse::UNUSED) ++target_use.lhs_subs_level;
        const TargetUse outside = target_use;
        if (Subscript(LENGTH)) return emit_op(RHS_SLICE);
        emit_op(RHS_SUBS);
        target_use.factors = outside.factors;
        target_use.lhs_subs_level = outside.lhs_subs_level;
    }
}

void dollar() {
    if (!current_sequence) CompileErr("'$' must only appear between '[' and ']'");
    emit_dollar(current_sequence->op, current_sequence->sequence);
}

// braces: '{' elements '}'
void braces() {
    const int count = Expr_list();
    tok_match(TOKEN_RIGHT_BRACE);
    emit_op(RIGHT_BRACE, count);
}

// factor: variable | number | string | '$' | braces | '(' expression ')' | call
void Factor() {
    if (stack_is_low()) CompileErr("expression is nested too deeply");
    ++target_use.factors;
    switch (const Token token = next_token(); token.kind) {
    case TOKEN_VARIABLE:
    case TOKEN_QUALIFIED_VARIABLE: return variable_value(token.symbol);
    case TOKEN_NUMBER:
    case TOKEN_STRING: return emit_opnd(token.symbol);
    case TOKEN_DOLLAR: return dollar();
    case TOKEN_LEFT_BRACE: return braces();
    case TOKEN_LEFT_ROUND: Expr(); return tok_match(TOKEN_RIGHT_ROUND);
    case TOKEN_FUNCTION:
    case TOKEN_QUALIFIED_FUNCTION:
    case TOKEN_TYPE:
    case TOKEN_QUALIFIED_TYPE: return function_call(token);
    default: CompileErr({"Syntax error - expected to see an expression, not ", LexName(token.kind)});
    }
}

// Takes the next token if it is one of these operators, and returns its operation. Otherwise NO_OP.
template <TokenKind... operators>
Opcode accept_operator() {
    const TokenKind kind = peek_token().kind;
    return ((kind == operators) || ...) ? opcode_of(next_token().kind) : NO_OP;
}

// unary: ['-' | 'not' | '+'] factor
void UFactor() {
    const Opcode sign = accept_operator<TOKEN_MINUS, TOKEN_NOT, TOKEN_PLUS>();
    Factor();
    if (sign == MINUS) emit_op(UMINUS);
    if (sign == NOT) emit_op(NOT);
}

template <void (*operand)(), TokenKind... operators>
void left_to_right() {
    operand();
    while (const Opcode op = accept_operator<operators...>()) {
        operand();
        emit_op(op);
    }
}

// term: unary {('*' | '/') unary}
void term() { left_to_right<UFactor, TOKEN_MULTIPLY, TOKEN_DIVIDE>(); }

// sum: term {('+' | '-') term}
void aexpr() { left_to_right<term, TOKEN_PLUS, TOKEN_MINUS>(); }

// concatenation: sum {'&' sum}
void cexpr() {
    int pieces = 0;
    do {
        aexpr();
        ++pieces;
    } while (accept(TOKEN_CONCAT));
    if (pieces > 1) emit_op(pieces == 2 ? CONCAT : CONCAT_N, pieces);
}

// relation: concatenation {('<' | '<=' | '=' | '!=' | '>=' | '>') concatenation}
void rexpr() {
    left_to_right<cexpr, TOKEN_LESS, TOKEN_LESSEQ, TOKEN_EQUALS, TOKEN_NOTEQ, TOKEN_GREATEREQ,
                  TOKEN_GREATER>();
}

// The right operand of `and` or `or` in a condition, and the jump that skips it. When the condition ends
// with it, the two halves need no common result: each can be tested where it stands.
void skippable_operand(Opcode op) {
    const int instruction = here();
    emit_op(op == AND ? SC1_AND : SC1_OR);
    const int target = emit_forward_addr();
    short_circuit_B = true;
    rexpr();
    if (peek_token().kind == TOKEN_THEN || peek_token().kind == TOKEN_DO) {
        last_skip = {op, instruction, target};
        emit_op(SC2_NULL);
    } else {
        emit_op(op == AND ? SC2_AND : SC2_OR);
    }
    backpatch(target, here());
}

// The call of a type routine that the program has defined.
void call_type(symtab_index type, symtab_index variable) {
    emit_opnd(variable);
    emit_op(PROC, type);
    emit_op(TYPE_CHECK);
}

}  // namespace

// expression: relation {('and' | 'or' | 'xor') relation}
void Expr() {
    rexpr();
    while (const Opcode op = accept_operator<TOKEN_AND, TOKEN_OR, TOKEN_XOR>()) {
        if (short_circuit && op != XOR) {
            skippable_operand(op);
        } else {
            rexpr();
            emit_op(op);
        }
    }
}

FalseJumps Condition(Opcode test) {
    short_circuit = true;
    Expr();
    short_circuit = short_circuit_B = false;
    emit_op(test);
    FalseJumps jumps;
    const bool optimized_while = previous_op == NOPWHILE;
    if (!optimized_while) jumps.test = emit_forward_addr();
    if (const std::optional<Skip> skip = std::exchange(last_skip, std::nullopt)) {
        backpatch(skip->instruction, skip->SC1_type == AND ? SC1_AND_IF : SC1_OR_IF);
        if (skip->SC1_type == AND) jumps.short_circuit = skip->SC1_patch;
        if (skip->SC1_type == OR) backpatch(skip->SC1_patch, here());
    }
    return jumps;
}

bool Subscript(Opcode measure) {
    const std::optional<Measure> outer = std::exchange(current_sequence, Measure{measure, Top()});
    inner_expr();
    const bool is_slice = accept(TOKEN_SLICE);
    if (is_slice) inner_expr();
    tok_match(TOKEN_RIGHT_SQUARE);
    current_sequence = outer;
    return is_slice;
}

void Call(symtab_index routine) {
    SymTab[CurrentSub].routine->effect |= SymTab[routine].routine->effect;
    tok_match(TOKEN_LEFT_ROUND);
    ParseArgs(routine);
    if (SymTab[routine].scope == SCOPE_BUILTIN) return emit_op(SymTab[routine].routine->opcode);
    emit_op(PROC, routine);
    if (options.OpTrace) emit_op(UPDATE_GLOBALS);
}

void UndefinedVar(symtab_index symbol) {
    const std::string_view name = SymTab[symbol].name;
    if (SymTab[symbol].scope == SCOPE_UNDEFINED) CompileErr({name, " has not been declared"});
    if (SymTab[symbol].scope != SCOPE_AMBIGUOUS) return;
    std::string files;
    for (const symtab_index global : dup_globals(symbol))
        files += "    " + file_name[SymTab[global].file] + "\n";
    CompileErr({"A namespace qualifier is needed to resolve ", name, ".\n", name,
                " is defined as a global symbol in:\n", files});
}

// Integers and sequences are checked even without type_check, because the emitter relies on them.
void TypeCheck(symtab_index variable) {
    const symtab_index type = SymTab[variable].declared_type;
    const bool calls_type = options.OpTypeCheck && SymTab[type].scope != SCOPE_BUILTIN;
    if (is_declared_as(variable, integer_type)) {
        emit_op(INTEGER_CHECK, variable);
    } else if (is_declared_as(variable, sequence_type) && !calls_type) {
        emit_op(SEQUENCE_CHECK, variable);
    } else if (type == atom_type && options.OpTypeCheck) {
        emit_op(ATOM_CHECK, variable);
    }
    if (calls_type) call_type(type, variable);
}

}  // namespace frontend
