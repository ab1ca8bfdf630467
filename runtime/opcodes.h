// The instructions of the intermediate language. One is an opcode word followed by its operand words:
//
//     v  a symbol whose value is read          t  the symbol that receives the result
//     r  a routine's symbol                    p  the temporary that holds an assignment's subscript path
//     L  a position in the same code           #  a plain number
//     n  a count                               *  that many v, last first
//
// After the r of PROC, * stands for the routine's arguments in order, and a t follows if it has a result.
// The opcodes also index the operator table, and serve as the kinds of the operators' tokens.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace runtime {

// What is known of an instruction's result before it runs.
enum ResultType : std::uint8_t {
    // Claimed where the result is an integer whatever the operands, as for LENGTH, FIND or
    // COMPARE, and by forms such as PLUS_I. Plain PLUS can't claim it: a sum that leaves the
    // integer range becomes a double, and sequence operands give a sequence.
    RESULT_INTEGER = 1,
    // Says nothing of the length or the elements. CONCAT_N and RHS_SLICE have it, since what they
    // make is a sequence however many elements it holds.
    RESULT_SEQUENCE = 3,
    // Either an integer or a double, so a reader of the value still has to test which. TIME is the
    // one row that has it.
    RESULT_ATOM = 4,
    // Nothing is known, so the value must be tested before use. Rows without a t, such as PRINT
    // with "vv", carry it too, so it doesn't show that an instruction has a result; only the
    // operand letters do. LESS has it because sequences are compared element by element, while
    // EQUAL gives one integer.
    RESULT_OBJECT = 5
};

// A row holds the number, the name, the operand letters and the result type. The tables below are
// filled by position and not by number, so rows must stay in ascending order from 1 without a gap:
// EQUALS, the third row, lands at index 3 because a filler takes index 0. Dropping a row would
// shift the later entries while their enumerators kept their values. For the letters, take
// RIGHT_BRACE, "n*t", with three elements: the opcode, the count 3, the last, middle and first
// element, then the target, six words in all. A row added at the end needs a backslash on the one
// before it.
#define QELM_OPCODES(X)                             \
    X(1, LESS, "vvt", RESULT_OBJECT)                \
    X(2, GREATEREQ, "vvt", RESULT_OBJECT)           \
    X(3, EQUALS, "vvt", RESULT_OBJECT)              \
    X(4, NOTEQ, "vvt", RESULT_OBJECT)               \
    X(5, LESSEQ, "vvt", RESULT_OBJECT)              \
    X(6, GREATER, "vvt", RESULT_OBJECT)             \
    X(7, NOT, "vt", RESULT_OBJECT)                  \
    X(8, AND, "vvt", RESULT_OBJECT)                 \
    X(9, OR, "vvt", RESULT_OBJECT)                  \
    X(10, MINUS, "vvt", RESULT_OBJECT)              \
    X(11, PLUS, "vvt", RESULT_OBJECT)               \
    X(12, UMINUS, "vt", RESULT_OBJECT)              \
    X(13, MULTIPLY, "vvt", RESULT_OBJECT)           \
    X(14, DIVIDE, "vvt", RESULT_OBJECT)             \
    X(15, CONCAT, "vvt", RESULT_SEQUENCE)           \
    X(16, ASSIGN_SUBS, "vvv", RESULT_OBJECT)        \
    X(17, GETS, "vt", RESULT_OBJECT)                \
    X(18, ASSIGN, "vt", RESULT_OBJECT)              \
    X(19, PRINT, "vv", RESULT_OBJECT)               \
    X(20, IF, "vL", RESULT_OBJECT)                  \
    X(21, FOR, "vvvrtL", RESULT_OBJECT)             \
    X(22, ENDWHILE, "L", RESULT_OBJECT)             \
    X(23, ELSE, "L", RESULT_OBJECT)                 \
    X(24, OR_BITS, "vvt", RESULT_OBJECT)            \
    X(25, RHS_SUBS, "vvt", RESULT_OBJECT)           \
    X(26, XOR_BITS, "vvt", RESULT_OBJECT)           \
    X(27, PROC, "r*", RESULT_OBJECT)                \
    X(28, RETURNF, "rv", RESULT_OBJECT)             \
    X(29, RETURNP, "r", RESULT_OBJECT)              \
    X(30, PRIVATE_INIT_CHECK, "v", RESULT_OBJECT)   \
    X(31, RIGHT_BRACE, "n*t", RESULT_SEQUENCE)      \
    X(32, REPEAT, "vvt", RESULT_SEQUENCE)           \
    X(33, GETC, "vt", RESULT_INTEGER)               \
    X(34, RETURNT, "", RESULT_OBJECT)               \
    X(35, APPEND, "vvt", RESULT_SEQUENCE)           \
    X(36, QPRINT, "vv", RESULT_OBJECT)              \
    X(37, OPEN, "vvt", RESULT_INTEGER)              \
    X(38, PRINTF, "vvv", RESULT_OBJECT)             \
    X(39, ENDFOR_GENERAL, "Lvvv", RESULT_OBJECT)    \
    X(40, IS_AN_OBJECT, "vt", RESULT_INTEGER)       \
    X(41, SQRT, "vt", RESULT_OBJECT)                \
    X(42, LENGTH, "vt", RESULT_INTEGER)             \
    X(43, BADRETURNF, "", RESULT_OBJECT)            \
    X(44, PUTS, "vv", RESULT_OBJECT)                \
    X(45, ASSIGN_SLICE, "vvvv", RESULT_OBJECT)      \
    X(46, RHS_SLICE, "vvvt", RESULT_SEQUENCE)       \
    X(47, WHILE, "vL", RESULT_OBJECT)               \
    X(48, ENDFOR_INT_UP, "", RESULT_OBJECT)         \
    X(49, ENDFOR_UP, "", RESULT_OBJECT)             \
    X(50, ENDFOR_DOWN, "", RESULT_OBJECT)           \
    X(51, NOT_BITS, "vt", RESULT_OBJECT)            \
    X(52, ENDFOR_INT_DOWN, "", RESULT_OBJECT)       \
    X(53, SPRINTF, "vvt", RESULT_SEQUENCE)          \
    X(54, ENDFOR_INT_UP1, "Lvvv", RESULT_OBJECT)    \
    X(55, ENDFOR_INT_DOWN1, "", RESULT_OBJECT)      \
    X(56, AND_BITS, "vvt", RESULT_OBJECT)           \
    X(57, PREPEND, "vvt", RESULT_SEQUENCE)          \
    X(58, STARTLINE, "#", RESULT_OBJECT)            \
    X(59, CLEAR_SCREEN, "", RESULT_OBJECT)          \
    X(60, POSITION, "vv", RESULT_OBJECT)            \
    X(61, EXIT, "L", RESULT_OBJECT)                 \
    X(62, RAND, "vt", RESULT_OBJECT)                \
    X(63, FLOOR_DIV, "vvt", RESULT_OBJECT)          \
    X(64, TRACE, "v", RESULT_OBJECT)                \
    X(65, TYPE_CHECK, "", RESULT_OBJECT)            \
    X(66, FLOOR_DIV2, "v#t", RESULT_OBJECT)         \
    X(67, IS_AN_ATOM, "vt", RESULT_INTEGER)         \
    X(68, IS_A_SEQUENCE, "vt", RESULT_INTEGER)      \
    X(69, DATE, "t", RESULT_OBJECT)                 \
    X(70, TIME, "t", RESULT_ATOM)                   \
    X(71, REMAINDER, "vvt", RESULT_OBJECT)          \
    X(72, POWER, "vvt", RESULT_OBJECT)              \
    X(73, ARCTAN, "vt", RESULT_OBJECT)              \
    X(74, LOG, "vt", RESULT_OBJECT)                 \
    X(75, SPACE_USED, "t", RESULT_OBJECT)           \
    X(76, COMPARE, "vvt", RESULT_INTEGER)           \
    X(77, FIND, "vvt", RESULT_INTEGER)              \
    X(78, MATCH, "vvt", RESULT_INTEGER)             \
    X(79, GET_KEY, "t", RESULT_INTEGER)             \
    X(80, SIN, "vt", RESULT_OBJECT)                 \
    X(81, COS, "vt", RESULT_OBJECT)                 \
    X(82, TAN, "vt", RESULT_OBJECT)                 \
    X(83, FLOOR, "vt", RESULT_OBJECT)               \
    X(84, ASSIGN_SUBS_CHECK, "vvv", RESULT_OBJECT)  \
    X(85, RIGHT_BRACE_2, "vvt", RESULT_SEQUENCE)    \
    X(86, CLOSE, "v", RESULT_OBJECT)                \
    X(87, DISPLAY_VAR, "v", RESULT_OBJECT)          \
    X(88, ERASE_PRIVATE_NAMES, "r", RESULT_OBJECT)  \
    X(89, UPDATE_GLOBALS, "", RESULT_OBJECT)        \
    X(90, ERASE_SYMBOL, "v", RESULT_OBJECT)         \
    X(91, GETENV, "vt", RESULT_OBJECT)              \
    X(92, RHS_SUBS_CHECK, "vvt", RESULT_OBJECT)     \
    X(93, PLUS1, "v#t", RESULT_OBJECT)              \
    X(94, IS_AN_INTEGER, "vt", RESULT_INTEGER)      \
    X(95, LHS_SUBS, "pvp#", RESULT_OBJECT)          \
    X(96, INTEGER_CHECK, "v", RESULT_OBJECT)        \
    X(97, SEQUENCE_CHECK, "v", RESULT_OBJECT)       \
    X(98, DIV2, "v#t", RESULT_OBJECT)               \
    X(99, SYSTEM, "vv", RESULT_OBJECT)              \
    X(100, COMMAND_LINE, "t", RESULT_SEQUENCE)      \
    X(101, ATOM_CHECK, "v", RESULT_OBJECT)          \
    X(102, LESS_IFW, "vvL", RESULT_OBJECT)          \
    X(103, GREATEREQ_IFW, "vvL", RESULT_OBJECT)     \
    X(104, EQUALS_IFW, "vvL", RESULT_OBJECT)        \
    X(105, NOTEQ_IFW, "vvL", RESULT_OBJECT)         \
    X(106, LESSEQ_IFW, "vvL", RESULT_OBJECT)        \
    X(107, GREATER_IFW, "vvL", RESULT_OBJECT)       \
    X(108, NOT_IFW, "vL", RESULT_OBJECT)            \
    X(109, GLOBAL_INIT_CHECK, "v", RESULT_OBJECT)   \
    X(110, NOP2, "", RESULT_OBJECT)                 \
    X(111, MACHINE_FUNC, "vvt", RESULT_OBJECT)      \
    X(112, MACHINE_PROC, "vv", RESULT_OBJECT)       \
    X(113, ASSIGN_I, "vt", RESULT_INTEGER)          \
    X(114, RHS_SUBS_I, "vvt", RESULT_INTEGER)       \
    X(115, PLUS_I, "vvt", RESULT_INTEGER)           \
    X(116, MINUS_I, "vvt", RESULT_INTEGER)          \
    X(117, PLUS1_I, "v#t", RESULT_INTEGER)          \
    X(118, ASSIGN_SUBS_I, "vvv", RESULT_OBJECT)     \
    X(119, LESS_IFW_I, "vvL", RESULT_OBJECT)        \
    X(120, GREATEREQ_IFW_I, "vvL", RESULT_OBJECT)   \
    X(121, EQUALS_IFW_I, "vvL", RESULT_OBJECT)      \
    X(122, NOTEQ_IFW_I, "vvL", RESULT_OBJECT)       \
    X(123, LESSEQ_IFW_I, "vvL", RESULT_OBJECT)      \
    X(124, GREATER_IFW_I, "vvL", RESULT_OBJECT)     \
    X(125, FOR_I, "vvvrtL", RESULT_OBJECT)          \
    X(126, ABORT, "v", RESULT_OBJECT)               \
    X(127, PEEK, "vt", RESULT_OBJECT)               \
    X(128, POKE, "vv", RESULT_OBJECT)               \
    X(129, CALL, "v", RESULT_OBJECT)                \
    X(130, PIXEL, "vv", RESULT_OBJECT)              \
    X(131, GET_PIXEL, "vt", RESULT_OBJECT)          \
    X(132, MEM_COPY, "vvv", RESULT_OBJECT)          \
    X(133, MEM_SET, "vvv", RESULT_OBJECT)           \
    X(134, C_PROC, "vv", RESULT_OBJECT)             \
    X(135, C_FUNC, "vvt", RESULT_OBJECT)            \
    X(136, ROUTINE_ID, "rv#t", RESULT_INTEGER)      \
    X(137, CALL_BACK_RETURN, "", RESULT_OBJECT)     \
    X(138, CALL_PROC, "vv", RESULT_OBJECT)          \
    X(139, CALL_FUNC, "vvt", RESULT_OBJECT)         \
    X(140, POKE4, "vv", RESULT_OBJECT)              \
    X(141, PEEK4S, "vt", RESULT_OBJECT)             \
    X(142, PEEK4U, "vt", RESULT_OBJECT)             \
    X(143, SC1_AND, "vtL", RESULT_OBJECT)           \
    X(144, SC2_AND, "vt", RESULT_OBJECT)            \
    X(145, SC1_OR, "vtL", RESULT_OBJECT)            \
    X(146, SC2_OR, "vt", RESULT_OBJECT)             \
    X(147, SC2_NULL, "", RESULT_OBJECT)             \
    X(148, SC1_AND_IF, "vtL", RESULT_OBJECT)        \
    X(149, SC1_OR_IF, "vtL", RESULT_OBJECT)         \
    X(150, ASSIGN_SUBS2, "", RESULT_OBJECT)         \
    X(151, ASSIGN_OP_SUBS, "vvt", RESULT_OBJECT)    \
    X(152, ASSIGN_OP_SLICE, "vvvt", RESULT_OBJECT)  \
    X(153, PROFILE, "v", RESULT_OBJECT)             \
    X(154, XOR, "vvt", RESULT_OBJECT)               \
    X(155, EQUAL, "vvt", RESULT_INTEGER)            \
    X(156, SYSTEM_EXEC, "vvt", RESULT_INTEGER)      \
    X(157, PLATFORM, "", RESULT_OBJECT)             \
    X(158, END_PARAM_CHECK, "", RESULT_OBJECT)      \
    X(159, CONCAT_N, "n*t", RESULT_SEQUENCE)        \
    X(160, NOPWHILE, "", RESULT_OBJECT)             \
    X(161, NOP1, "", RESULT_OBJECT)                 \
    X(162, PLENGTH, "pt", RESULT_INTEGER)           \
    X(163, LHS_SUBS1, "vvpt", RESULT_OBJECT)        \
    X(164, PASSIGN_SUBS, "pvv", RESULT_OBJECT)      \
    X(165, PASSIGN_SLICE, "pvvv", RESULT_OBJECT)    \
    X(166, PASSIGN_OP_SUBS, "pvt", RESULT_OBJECT)   \
    X(167, PASSIGN_OP_SLICE, "pvvt", RESULT_OBJECT) \
    X(168, LHS_SUBS1_COPY, "vvpt", RESULT_OBJECT)   \
    X(169, ROUTINE_NAME, "vt", RESULT_OBJECT)       \
    X(170, ROUTINE_LIST, "t", RESULT_OBJECT)        \
    X(171, VARIABLE_ID, "rv#t", RESULT_INTEGER)     \
    X(172, VARIABLE_NAME, "vt", RESULT_OBJECT)      \
    X(173, VARIABLE_LIST, "t", RESULT_OBJECT)       \
    X(174, READ, "vt", RESULT_OBJECT)               \
    X(175, WRITE, "vv", RESULT_OBJECT)              \
    X(176, VERSION, "t", RESULT_SEQUENCE)           \
    X(177, QLDIR, "v", RESULT_OBJECT)

// The one expansion that uses the number column, so an enumerator's value doesn't depend on where
// its row stands. The three macros after it drop the number, which is why they rely on the order
// of the rows.
#define QELM_ENUMERATOR(number, name, operands, result) name = number,
// The # operator takes the name unexpanded. If a header defined a macro with the same name as a
// row, the enumerator above would change or fail to compile, but this string would not.
#define QELM_NAME(number, name, operands, result) #name,
// The column is a string literal already and goes through as it is, with one letter for each kind
// of operand.
#define QELM_OPERANDS(number, name, operands, result) operands,
// This column names enumerators of ResultType, so that type has to be declared before the tables.
// These four helpers are undefined at the end of the header, while QELM_OPCODES stays defined:
// other code can expand it with a macro of its own that takes the same four parameters.
#define QELM_RESULT(number, name, operands, result) result,

// Being unscoped, an Opcode indexes the tables without a cast, and its names are visible in the
// whole namespace. The values run from 1 to 177. Two rows with the same number would still
// compile, as enumerators may share a value, so the numbers need checking by eye.
enum Opcode : std::int32_t { QELM_OPCODES(QELM_ENUMERATOR) };

// These are indexed by opcode; there is no opcode 0.
inline constexpr const char* opnames[] = {"", QELM_OPCODES(QELM_NAME)};
// Without a *, an instruction takes one word more than its string has letters: PLUS, "vvt", takes
// four. PROC depends on its routine: with two arguments and a result it takes five, the opcode, r,
// two values and t. The type is string_view so that contents can be compared at compile time;
// operators.cpp does this, and takes an operator with anything but "vvt" for a unary one.
inline constexpr std::string_view op_operands[] = {"", QELM_OPCODES(QELM_OPERANDS)};
// An entry must hold for every run of its instruction, so where the operands decide the type it
// has to be RESULT_OBJECT. Index 0 gets that value as well, the one that claims nothing.
inline constexpr ResultType op_result[] = {RESULT_OBJECT, QELM_OPCODES(QELM_RESULT)};

// The array has 177 rows and the filler, 178 entries, which makes this 177, the number of QLDIR.
// Tables indexed by opcode need one slot more than this, as by_opcode in operators.cpp has.
constexpr int MAX_OPCODE = std::size(opnames) - 1;

#undef QELM_ENUMERATOR
#undef QELM_NAME
#undef QELM_OPERANDS
#undef QELM_RESULT

}  // namespace runtime
