#include "frontend/numbers.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "frontend/decimal.h"
#include "frontend/error.h"
#include "frontend/literals.h"
#include "frontend/source.h"
#include "runtime/object.h"

namespace frontend {
namespace {

constexpr int DECIMAL = 10;
constexpr int HEXADECIMAL = 16;
constexpr std::size_t SHORT_INTEGER_DIGITS = 9;  // never more than the largest integer

struct Numeral {
    std::string_view whole;
    std::string_view fraction;
    std::string_view exponent;
    bool negative_exponent = false;
};

std::string_view read_digits() {
    return read_while([](char c) { return is_digit(c); });
}

// The caret of the error stands after the character that should have been a digit.
std::string_view require_digits(const char* error) {
    if (!is_digit(getch())) CompileErr(error);
    ungetch();
    return read_digits();
}

// Reads a point, unless it begins the ".." of a slice.
bool accept_point() {
    if (!accept_char('.')) return false;
    if (peek_char() != '.') return true;
    ungetch();
    return false;
}

Numeral read_numeral() {
    Numeral numeral;
    if (accept_char('.')) {
        numeral.fraction = read_digits();
        if (accept_point()) {
            getch();
            CompileErr("only one decimal point allowed");
        }
    } else {
        numeral.whole = read_digits();
        if (accept_point()) numeral.fraction = require_digits("fractional part of number is missing");
    }
    if (accept_char('e') || accept_char('E')) {
        numeral.negative_exponent = accept_char('-');
        if (!numeral.negative_exponent) accept_char('+');
        numeral.exponent = require_digits("exponent not formed correctly");
    }
    if (numeral.whole.empty() && numeral.fraction.empty()) CompileErr("number not formed correctly");
    return numeral;
}

// Every digit of the exponent counts, as a long run of digits before it can make up for a large one. An
// exponent that passes the reader's bound stays there, and the value with it: no numeral has digits enough to
// bring it back among the doubles.
std::int64_t exponent_of(const Numeral& numeral) {
    std::int64_t exponent = 0;
    for (const char digit : numeral.exponent)
        exponent = std::min(exponent * DECIMAL + (digit - '0'), LARGEST_EXPONENT);
    return numeral.negative_exponent ? -exponent : exponent;
}

double my_sscanf(const Numeral& numeral) {
    return nearest_double(numeral.whole, numeral.fraction, exponent_of(numeral));
}

symtab_index whole_number(double value) {
    return value <= runtime::MAXINT ? NewIntSym(static_cast<int>(value)) : NewDoubleSym(value);
}

constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); }

}  // namespace

symtab_index scan_decimal() {
    const Numeral numeral = read_numeral();
    const bool integer_formed = numeral.fraction.empty() && numeral.exponent.empty();
    if (integer_formed && numeral.whole.size() <= SHORT_INTEGER_DIGITS) {
        int value = 0;
        for (const char digit : numeral.whole) value = value * DECIMAL + (digit - '0');
        return NewIntSym(value);
    }
    const double value = my_sscanf(numeral);
    return integer_formed ? whole_number(value) : NewDoubleSym(value);
}

symtab_index scan_hexadecimal() {
    if (!is_hex_digit(getch())) CompileErr("hex number not formed correctly");
    ungetch();
    double value = 0;
    for (const char digit : read_while(is_hex_digit)) {
        value = value * HEXADECIMAL + (is_digit(digit) ? digit - '0' : digit - 'A' + DECIMAL);
    }
    return whole_number(value);
}

}  // namespace frontend
