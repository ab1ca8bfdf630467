// A numeral's value is built digit by digit in doubles. That is not always the double nearest to it, but
// programs compare with these very values, so the arithmetic stays as it is.
#include "frontend/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "frontend/error.h"
#include "frontend/literals.h"
#include "frontend/source.h"
#include "runtime/object.h"

namespace frontend {
namespace {

constexpr int DECIMAL = 10;
constexpr int HEXADECIMAL = 16;
constexpr int LARGEST_POWER = std::numeric_limits<double>::max_exponent10;
constexpr int EXPONENT_LIMIT = 1000;  // far enough past every double that further digits change nothing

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

// By the pow behind power(), so that 1e23 equals power(10, 23) even where that is a bit off.
double scale(double mantissa, std::string_view exponent_digits, bool negative) {
    int exponent = 0;
    for (const char digit : exponent_digits) {
        if (exponent <= EXPONENT_LIMIT) exponent = exponent * DECIMAL + (digit - '0');
    }
    if (negative) exponent = -exponent;
    mantissa *= std::pow(DECIMAL, std::min(exponent, LARGEST_POWER));
    for (; exponent > LARGEST_POWER; --exponent) mantissa *= DECIMAL;
    return mantissa;
}

double my_sscanf(const Numeral& numeral) {
    double mantissa = 0;
    for (const char digit : numeral.whole) mantissa = mantissa * DECIMAL + (digit - '0');
    double divisor = DECIMAL;
    for (const char digit : numeral.fraction) {
        mantissa += (digit - '0') / divisor;
        divisor *= DECIMAL;
    }
    return numeral.exponent.empty() ? mantissa : scale(mantissa, numeral.exponent, numeral.negative_exponent);
}

symtab_index whole_number(double value) {
    return value <= runtime::MAXINT ? NewIntSym(static_cast<int>(value)) : NewDoubleSym(value);
}

constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); }

}  // namespace

symtab_index scan_decimal() {
    const Numeral numeral = read_numeral();
    const double value = my_sscanf(numeral);
    return numeral.fraction.empty() && numeral.exponent.empty() ? whole_number(value) : NewDoubleSym(value);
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
