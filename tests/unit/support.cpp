/*
 * Turns text into objects and back for the tests, and holds the main program that runs them.
 * parse_next consumes its text from the front by way of take and calls itself for nested braces;
 * show walks an object in the same recursive way to write it out. main moves into a fresh
 * temporary directory before it starts the library, and removes the directory after the last test.
 */
#include "tests/unit/support.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <vector>

#include "runtime/allocator.h"
#include "runtime/startup.h"

using namespace runtime;

namespace {

std::string_view take(std::string_view& text, std::size_t count) {
    const std::string_view taken = text.substr(0, count);
    text.remove_prefix(taken.size());
    return taken;
}

object parse_next(std::string_view& text) {
    take(text, text.find_first_not_of(", "));
    if (text.starts_with('"')) {
        const std::string_view quoted = take(text, text.find('"', 1) + 1);
        return NewString(quoted.substr(1, quoted.size() - 2));
    }
    if (text.starts_with('{')) {
        std::vector<object> items;
        for (take(text, 1); !text.starts_with('}');) items.push_back(parse_next(text));
        take(text, 1);
        return make_sequence(items);
    }
    const std::string word(take(text, text.find_first_of(",}")));
    // Minus signs and digits alone make a whole number, which goes to make_atom; 2.0, 1e20 and nan
    // hold other characters and become doubles.
    const bool whole = word.find_first_not_of("-0123456789") == std::string::npos;
    return whole ? make_atom(std::stoll(word)) : NewDouble(std::stod(word));
}

}  // namespace

Owned parse(std::string_view text) { return Owned(parse_next(text)); }

std::string show(object x) {
    if (is_integer(x)) return std::to_string(x);
    if (is_atom(x)) {
        char digits[32];
        const double value = number(x);
        const auto style = std::abs(value) < 1e18 ? std::chars_format::fixed : std::chars_format::general;
        const std::string text(digits, std::to_chars(digits, std::end(digits), value, style).ptr);
        // A point, an exponent, nan and inf already mark a double. Otherwise .0 is added, so that
        // a double of 2 shows as 2.0.
        return text.find_first_of(".en") == std::string::npos ? text + ".0" : text;
    }
    std::string text;
    for (const object element : elements(x)) text += (text.empty() ? "" : ",") + show(element);
    return "{" + text + "}";
}

testing::Matcher<const std::string&> containing(std::string_view text) {
    std::string pattern;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return testing::ContainsRegex(pattern);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // mkdtemp writes the name that it chose over the six X's, so scratch must be writable and
    // afterwards names the directory.
    std::string scratch = std::filesystem::temp_directory_path() / "qelm-unit-XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr) return EXIT_FAILURE;
    std::filesystem::current_path(scratch);
    ql_startup({}, {});
    const int status = RUN_ALL_TESTS();
    std::filesystem::remove_all(scratch);
    return status;
}
