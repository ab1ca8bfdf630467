// A specifier is %, flags out of - + 0, a width, a point and a precision, and one of the letters d x o e f g
// s; all but the letter are optional. They mean what they do in C, but no format ever reaches the C library:
// the text is the same on every platform, and no format is unsafe.
#include "runtime/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/files.h"
#include "runtime/text_writer.h"

namespace runtime {
namespace {

constexpr int NO_PRECISION = -1;
constexpr int DEFAULT_PRECISION = 6;
constexpr int MAX_FRACTION_DIGITS = 1074;  // of the smallest double; any further digits are zeros
constexpr int MAX_WHOLE_DIGITS = std::numeric_limits<double>::max_exponent10 + 1;
constexpr std::int64_t LARGEST_COUNT = std::int64_t{1} << 59;  // a width or precision beyond it means as much
constexpr std::size_t PLAIN_RUN = 99;  // plain text is held back until a specifier or this much of it

constexpr unsigned OCTAL = 8;
constexpr unsigned DECIMAL = 10;
constexpr unsigned HEXADECIMAL = 16;

struct Specifier {
    bool left_justified = false;
    bool plus_sign = false;
    bool zero_padded = false;
    std::int64_t width = 0;
    std::int64_t precision = NO_PRECISION;
    char conversion = 0;
};

// A number's text, in the order of writing. The zeros are only counted, because they may be millions.
struct Numeral {
    std::string_view sign = {};
    std::int64_t leading_zeros = 0;
    std::string_view digits = {};
    std::int64_t trailing_zeros = 0;
    std::string_view exponent = {};

    std::int64_t size() const {
        return std::ssize(sign) + leading_zeros + std::ssize(digits) + trailing_zeros + std::ssize(exponent);
    }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_modifier(char c) { return is_digit(c) || c == '.' || c == '-' || c == '+'; }

std::string_view sign_text(const Specifier& specifier, bool negative) {
    if (negative) return "-";
    return specifier.plus_sign ? "+" : "";
}

void put_numeral(TextWriter& out, const Specifier& specifier, const Numeral& numeral, bool zeros_may_pad) {
    const std::int64_t padding = std::max<std::int64_t>(specifier.width - numeral.size(), 0);
    const bool with_zeros = zeros_may_pad && specifier.zero_padded && !specifier.left_justified;
    if (!with_zeros && !specifier.left_justified) out.fill(' ', padding);
    out.put(numeral.sign);
    out.fill('0', numeral.leading_zeros + (with_zeros ? padding : 0));
    out.put(numeral.digits);
    out.fill('0', numeral.trailing_zeros);
    out.put(numeral.exponent);
    if (specifier.left_justified) out.fill(' ', padding);
}

template <unsigned BASE>
void put_whole(TextWriter& out, const Specifier& specifier, std::string_view sign, std::uint32_t magnitude) {
    char text[sizeof "37777777777"];
    char* first = std::end(text);
    for (; magnitude != 0; magnitude /= BASE) *--first = "0123456789ABCDEF"[magnitude % BASE];
    const std::string_view digits(first, std::end(text));

    const bool has_precision = specifier.precision != NO_PRECISION;
    const std::int64_t least_digits = has_precision ? specifier.precision : 1;
    const std::int64_t zeros = std::max<std::int64_t>(least_digits - std::ssize(digits), 0);
    put_numeral(out, specifier, {.sign = sign, .leading_zeros = zeros, .digits = digits}, !has_precision);
}

void put_floating(TextWriter& out, const Specifier& specifier, std::chars_format style, double value) {
    const std::int64_t wanted = specifier.precision == NO_PRECISION ? DEFAULT_PRECISION : specifier.precision;
    const auto precision = static_cast<int>(std::min<std::int64_t>(wanted, MAX_FRACTION_DIGITS));
    char buffer[MAX_WHOLE_DIGITS + sizeof '.' + MAX_FRACTION_DIGITS];
    const std::string_view text(
        buffer, std::to_chars(buffer, std::end(buffer), std::abs(value), style, precision).ptr);

    Numeral numeral = {.sign = sign_text(specifier, std::signbit(value)), .digits = text};
    if (wanted > precision && style != std::chars_format::general && std::isfinite(value)) {
        numeral.digits = text.substr(0, text.find('e'));
        numeral.trailing_zeros = wanted - precision;
        numeral.exponent = text.substr(numeral.digits.size());
    }
    put_numeral(out, specifier, numeral, std::isfinite(value));
}

void put_decimal(TextWriter& out, Specifier specifier, double value) {
    if (value >= INT32_MIN && value <= INT32_MAX) {
        const auto whole = static_cast<std::int64_t>(value);
        put_whole<DECIMAL>(out, specifier, sign_text(specifier, whole < 0), std::abs(whole));
    } else {
        specifier.precision = 0;
        put_floating(out, specifier, std::chars_format::fixed, value);
    }
}

// One walk over a format. What was formatted before an error is still written.
class Formatter {
public:
    Formatter(TextWriter& out, std::string_view routine, object format, object values)
        : out(out),
          routine(routine),
          next(sequence_block(format)->begin()),
          end(next + length(format)),
          values(values) {}

    void run() {
        char plain[PLAIN_RUN];
        std::size_t held = 0;
        while (next != end) {
            start = next;
            const char c = byte_of(*next++);
            if (c == '%' && !accept('%')) {
                const object value = next_value();
                out.put({plain, std::exchange(held, 0)});
                FormatItem(read_specifier(), value);
            } else {
                if (held == PLAIN_RUN) out.put({plain, std::exchange(held, 0)});
                plain[held++] = c;
            }
        }
        out.put({plain, held});
    }

private:
    TextWriter& out;
    std::string_view routine;
    const object* start = nullptr;  // of the specifier in hand
    const object* next;
    const object* end;
    object values;
    std::int32_t values_used = 0;

    [[noreturn, gnu::cold]] void fail(std::string_view message) {
        out.flush();
        RTFatal(message);
    }

    [[noreturn, gnu::cold]] void reject_specifier(std::string_view complaint) {
        std::string text;
        std::transform(start, next, std::back_inserter(text), doChar);
        fail(std::string(complaint) + " (" + text + ")");
    }

    char byte_of(object x) {
        if (is_sequence(x)) [[unlikely]]
            out.flush();  // doChar is about to end the run
        return doChar(x);
    }

    object next_value() {
        if (is_atom(values)) return values;
        if (values_used == length(values)) fail("not enough values to print in " + std::string(routine));
        return elements(values)[values_used++];
    }

    char peek() { return next == end ? '\0' : byte_of(*next); }

    bool accept(char c) {
        if (peek() != c) return false;
        ++next;
        return true;
    }

    // Stops growing at a count that no text can reach, which leaves room to add a number's other parts.
    std::int64_t read_count() {
        std::int64_t count = 0;
        for (; is_digit(peek()); ++next) count = std::min(count * DECIMAL + (peek() - '0'), LARGEST_COUNT);
        return count;
    }

    bool read_flag(Specifier& specifier) {
        switch (peek()) {
        case '-': specifier.left_justified = true; break;
        case '+': specifier.plus_sign = true; break;
        case '0': specifier.zero_padded = true; break;
        default: return false;
        }
        ++next;
        return true;
    }

    Specifier read_specifier() {
        Specifier specifier;
        while (read_flag(specifier)) {
        }
        specifier.width = read_count();
        if (accept('.')) specifier.precision = read_count();

        const bool malformed = is_modifier(peek());
        while (is_modifier(peek())) ++next;
        if (next == end) reject_specifier("format specifier is incomplete");
        specifier.conversion = byte_of(*next++);
        if (malformed) reject_specifier("Unknown printf format");
        return specifier;
    }

    double number_in(object value) {
        if (is_sequence(value)) reject_specifier("a number was expected, not a sequence, for printf format");
        return number(value);
    }

    std::uint32_t bits_in(object value) {
        const double n = number_in(value);
        if (!(n >= INT32_MIN && n <= UINT32_MAX)) fail("number is too big for %x or %o format");
        return low_bits(value);
    }

    // As in C, the text ends at a byte 0, so a buffer read from memory prints without its tail.
    void put_string(const Specifier& specifier, object value) {
        std::span<const object> text = is_sequence(value) ? elements(value) : std::span(&value, 1);
        for (const object element : text) byte_of(element);  // a string that is none writes nothing
        text = {text.begin(), std::ranges::find(text, '\0', doChar)};
        if (specifier.precision != NO_PRECISION && specifier.precision < std::ssize(text)) {
            text = text.first(specifier.precision);
        }
        const std::int64_t padding = specifier.width - std::ssize(text);
        if (!specifier.left_justified) out.fill(' ', padding);
        for (const object element : text) out.put(doChar(element));
        if (specifier.left_justified) out.fill(' ', padding);
    }

    void FormatItem(const Specifier& specifier, object value) {
        switch (specifier.conversion) {
        case 's': return put_string(specifier, value);
        case 'd': return put_decimal(out, specifier, number_in(value));
        case 'x': return put_whole<HEXADECIMAL>(out, specifier, "", bits_in(value));
        case 'o': return put_whole<OCTAL>(out, specifier, "", bits_in(value));
        case 'e': return put_floating(out, specifier, std::chars_format::scientific, number_in(value));
        case 'f': return put_floating(out, specifier, std::chars_format::fixed, number_in(value));
        case 'g': return put_floating(out, specifier, std::chars_format::general, number_in(value));
        default: reject_specifier("Unknown printf format");
        }
    }
};

void put_formatted(TextWriter& out, std::string_view routine, object format, object values) {
    if (is_atom(format)) {
        out.put(doChar(format));
    } else {
        Formatter(out, routine, format, values).run();
    }
}

}  // namespace

void QPrintf(object file, object format, object values) {
    TextWriter out(which_file(file, FILE_WRITE));
    put_formatted(out, "printf()", format, values);
    out.flush();
}

object QSprintf(object format, object values) {
    TextWriter out;
    put_formatted(out, "sprintf()", format, values);
    return NewString(out.text());
}

std::string formatted(std::string_view format, object values) {
    TextWriter out;
    put_formatted(out, "sprintf()", Owned(NewString(format)), values);
    return std::string(out.text());
}

}  // namespace runtime
