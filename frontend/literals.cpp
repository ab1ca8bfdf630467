/*
 * Gives a literal a constant symbol in SymTab after a linear search through a short list of recent
 * ones. Integers are matched by key alone. Doubles and strings share one pool, where the hash
 * picks a candidate and the stored value confirms it. Dropping an entry only ends its reuse: its
 * symbol in SymTab is not touched.
 */
#include "frontend/literals.h"

#include <algorithm>
#include <vector>

#include "frontend/symtab.h"
#include "runtime/allocator.h"

namespace frontend {
namespace {

using namespace runtime;

constexpr int SEARCH_LIMIT = 50;

struct Remembered {
    std::uint32_t key;  // an integer's value, or a hash of any other
    symtab_index symbol;
};

// Both have their newest last.
std::vector<Remembered> integer_cache;
std::vector<Remembered> literal_pool;  // strings and doubles; one that is found again counts as new

// Takes over the value's reference.
symtab_index new_literal(object value) {
    const symtab_index symbol = tmp_alloc();
    SymTab[symbol].mode = MODE_CONSTANT;
    SymTab[symbol].value = value;
    return symbol;
}

template <typename Equals, typename Make>
symtab_index pooled_literal(std::string_view bytes, Equals equals, Make make) {
    const std::uint32_t key = hashfn(bytes);
    const auto found = std::ranges::find_if(literal_pool, [&](Remembered literal) {
        // The key alone does not decide, as two values can share a hash and the pool mixes strings
        // with doubles; equals therefore tests the kind first.
        return literal.key == key && equals(SymTab[literal.symbol].value);
    });
    const bool is_new = found == literal_pool.end();
    // A hit builds no object, since make runs only for a new value. The symbol is read here
    // because the erase below invalidates found.
    const symtab_index symbol = is_new ? new_literal(make()) : found->symbol;
    if (!is_new) literal_pool.erase(found);
    if (literal_pool.size() == SEARCH_LIMIT) literal_pool.erase(literal_pool.begin());
    literal_pool.push_back({key, symbol});
    return symbol;
}

}  // namespace

symtab_index NewIntSym(int value) {
    const auto key = static_cast<std::uint32_t>(value);
    const auto found = std::ranges::find(integer_cache, key, &Remembered::key);
    if (found != integer_cache.end()) return found->symbol;
    integer_cache.push_back({key, new_literal(value)});
    if (integer_cache.size() > SEARCH_LIMIT) {
        // The 51st entry brings the list down to its newest 25. The one just added is among them,
        // so back() is still the right symbol.
        integer_cache.erase(integer_cache.begin(), integer_cache.end() - SEARCH_LIMIT / 2);
    }
    return integer_cache.back().symbol;
}

symtab_index NewDoubleSym(double value) {
    const std::string_view bytes(reinterpret_cast<const char*>(&value), sizeof value);
    const auto equals = [&](object x) { return is_atom(x) && number(x) == value; };
    return pooled_literal(bytes, equals, [&] { return NewDouble(value); });
}

symtab_index NewStringSym(std::string_view text) {
    // Taking c as unsigned makes a byte of 200 compare as 200, where a signed char would compare
    // as -56.
    const auto same_byte = [](object element, unsigned char c) { return element == c; };
    const auto equals = [&](object x) {
        return is_sequence(x) && std::ranges::equal(elements(x), text, same_byte);
    };
    return pooled_literal(text, equals, [&] { return NewString(text); });
}

}  // namespace frontend
