/*
 * Compiles statements by recursive descent, emitting code as the tokens are read. Statement picks
 * a parser by the next token and hands it that token's symbol; compound statements come back to it
 * through Statement_list, which stops at the first token that begins no statement and leaves the
 * closing keyword to its caller. A jump whose target lies ahead is emitted unfinished and patched
 * when the code gets there. Open ifs and loops share two lists of such jumps, so each notes a
 * list's size before it adds to it.
 */
#include "frontend/statements.h"

#include <string>
#include <vector>

#include "frontend/assignment.h"
#include "frontend/code.h"
#include "frontend/declarations.h"
#include "frontend/emit.h"
#include "frontend/error.h"
#include "frontend/expressions.h"
#include "frontend/initialization.h"
#include "frontend/literals.h"
#include "frontend/lookahead.h"
#include "frontend/options.h"
#include "frontend/source.h"
#include "frontend/symtab.h"
#include "runtime/files.h"
#include "runtime/stack_guard.h"

namespace frontend {

using namespace runtime;

bool FuncReturn = false;

namespace {

// The targets of the jumps that wait for the end of an if statement, and of a loop. A nested statement
// patches only those that were added since it began.
std::vector<int> elist;
std::vector<int> exit_list;

int loop_nest = 0;

void emit_waiting_jump(Opcode op, std::vector<int>& list) {
    emit_op(op);
    list.push_back(emit_forward_addr());
}

// With 2 outer jumps waiting and 3 added since, kept is 2: the 3 are patched to here and popped,
// and the outer 2 wait on.
void land_waiting_jumps(std::vector<int>& list, std::size_t kept) {
    for (; list.size() > kept; list.pop_back()) backpatch(list.back(), here());
}

void land(FalseJumps jumps) {
    if (jumps.test != 0) backpatch(jumps.test, here());
    if (jumps.short_circuit != 0) backpatch(jumps.short_circuit, here());
}

// Comes after a statement from which control does not go on.
void NotReached(std::string_view keyword) {
    const TokenKind next = peek_token().kind;
    if (next == TOKEN_END || next == TOKEN_ELSE || next == TOKEN_ELSIF || next == TOKEN_END_OF_FILE) return;
    Warning({name_ext(file_name[current_file_no]), ":", std::to_string(line_number), " - statement after ",
             keyword, " will never be executed"});
}

// branch: expression 'then' block
FalseJumps branch() {
    const FalseJumps when_false = Condition(IF);
    tok_match(TOKEN_THEN);
    Statement_list();
    return when_false;
}

// The jump past the other branches goes out first, so that a false condition lands behind it, at
// the next test or the else block, and not on the jump itself.
void end_branch(FalseJumps when_false) {
    emit_waiting_jump(ELSE, elist);
    land(when_false);
}

// if_statement: 'if' branch {'elsif' branch} ['else' block] 'end' 'if'
void If_statement() {
    const std::size_t outer_jumps = elist.size();
    FalseJumps when_false = branch();
    InitNest();  // only the first condition is sure to be evaluated
    while (accept(TOKEN_ELSIF)) {
        end_branch(when_false);
        StartSourceLine(true);
        when_false = branch();
    }
    if (accept(TOKEN_ELSE)) {
        StartSourceLine(false);
        end_branch(when_false);
        Statement_list();
    } else {
        // The last branch has nothing to jump over, so an if with one elsif and no else gets a
        // single ELSE, after its first block.
        land(when_false);
    }
    InitDelete();
    tok_match(TOKEN_END);
    tok_match(TOKEN_IF);
    land_waiting_jumps(elist, outer_jumps);
}

// loop_body: block 'end' keyword
void loop_body(TokenKind keyword) {
    ++loop_nest;
    Statement_list();
    --loop_nest;
    tok_match(TOKEN_END);
    tok_match(keyword);
    StartSourceLine(true);
}

// while_statement: 'while' expression 'do' loop_body
void While_statement() {
    const std::size_t outer_exits = exit_list.size();
    // Taken before the condition is compiled, so that ENDWHILE goes back to test it again. In
    // For_statement the top comes after FOR, which starts the loop only once.
    const int top = here();
    const FalseJumps when_false = Condition(WHILE);
    tok_match(TOKEN_DO);
    loop_body(TOKEN_WHILE);
    emit_op(ENDWHILE);
    emit(top);
    land(when_false);
    land_waiting_jumps(exit_list, outer_exits);
}

// range: '=' expression 'to' expression ['by' expression]
// Returns the instruction that ends such a loop.
Opcode loop_range() {
    tok_match(TOKEN_EQUALS);
    Expr();
    tok_match(TOKEN_TO);
    Expr();
    if (accept(TOKEN_BY)) {
        Expr();
        return ENDFOR_GENERAL;
    }
    // A literal 1 fills the place of the missing step, so FOR has a start, a limit and a step in
    // either case.
    emit_opnd(NewIntSym(1));
    return ENDFOR_INT_UP1;
}

// for_statement: 'for' name range 'do' loop_body
void For_statement() {
    const std::size_t outer_exits = exit_list.size();
    const Token name = next_token();
    if (!is_plain_name(name.kind)) CompileErr("a loop variable name is expected here");
    const Opcode loop_end = loop_range();
    // Declared only after the range is compiled, so in `for i = i to 9` the second i still has its
    // outer meaning.
    const symtab_index variable = Loop_declaration(name.symbol);
    emit_op(FOR, variable);
    // FOR's own exit address waits among the exit statements of the body, so a loop that makes no
    // pass resumes at the same place as one that is left early.
    exit_list.push_back(here());
    emit(0);
    const int top = here();
    tok_match(TOKEN_DO);
    if (options.OpTrace) emit_op(DISPLAY_VAR, variable);
    loop_body(TOKEN_FOR);
    emit_op(loop_end, variable, top);
    land_waiting_jumps(exit_list, outer_exits);
    if (options.OpTrace) emit_op(ERASE_SYMBOL, variable);
    Hide(variable);
}

// exit_statement: 'exit'
void Exit_statement() {
    if (loop_nest == 0) CompileErr("exit statement must be inside a loop");
    emit_waiting_jump(EXIT, exit_list);
    NotReached("exit");
}

// return_statement: 'return' [expression]
void Return_statement() {
    if (CurrentSub == TopLevelSub) CompileErr("return must be inside a procedure or function");
    if (options.OpTrace) emit_op(ERASE_PRIVATE_NAMES, CurrentSub);
    // The kind of the routine, not the next token, decides whether a value is read.
    if (SymTab[CurrentSub].token == TOKEN_PROCEDURE) {
        emit_op(RETURNP);
    } else {
        Expr();
        FuncReturn = true;
        emit_op(RETURNF);
    }
    NotReached("return");
}

void Procedure_call(symtab_index procedure) {
    Call(procedure);
    if (SymTab[procedure].routine->opcode == ABORT) NotReached("abort()");
}

// print_statement: '?' expression
void Print_statement() {
    emit_opnd(NewIntSym(STANDARD_OUTPUT));
    Expr();
    emit_op(QPRINT);
    SymTab[CurrentSub].routine->effect |= E_OTHER_EFFECT;
}

using StatementParser = void (*)(symtab_index first);

StatementParser parser_for(TokenKind first) {
    switch (first) {
    case TOKEN_VARIABLE:
    case TOKEN_QUALIFIED_VARIABLE: return Assignment;
    case TOKEN_PROCEDURE:
    case TOKEN_QUALIFIED_PROCEDURE: return Procedure_call;
    case TOKEN_IF: return [](symtab_index) { If_statement(); };
    case TOKEN_WHILE: return [](symtab_index) { While_statement(); };
    case TOKEN_FOR: return [](symtab_index) { For_statement(); };
    case TOKEN_EXIT: return [](symtab_index) { Exit_statement(); };
    case TOKEN_RETURN: return [](symtab_index) { Return_statement(); };
    case TOKEN_QUESTION_MARK: return [](symtab_index) { Print_statement(); };
    default: return nullptr;
    }
}

}  // namespace

bool Statement() {
    // Only peeked at, so that on false the token is still there for the caller.
    const StatementParser parse = parser_for(peek_token().kind);
    if (parse == nullptr) return false;
    // Nested blocks recurse through here, so checking at each statement turns source that is
    // nested too deeply into a compile error.
    if (stack_is_low()) CompileErr("statements are nested too deeply");
    StartSourceLine(true);
    parse(next_token().symbol);
    return true;
}

void Statement_list() {
    InitNest();
    while (Statement()) continue;
    InitDelete();
}

}  // namespace frontend
