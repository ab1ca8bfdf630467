/*
 * Enters names into SymTab and finds them again. NewEntry appends a name and chains it through
 * next to the one before, in order of creation; Reveal and Hide put it into a hash bucket and take
 * it out, and keyfind sees only what is in a bucket. Hiding leaves the chain whole, so HideLocals
 * and ExitScope can walk it to find the names whose scope ends. InitSymTab must come before any
 * search, since it makes the buckets.
 */
#include "frontend/symtab.h"

#include <algorithm>
#include <span>

#include "frontend/error.h"
#include "frontend/keylist.h"
#include "frontend/source.h"

namespace frontend {

symtab_index CurrentSub;
symtab_index last_sym;
symtab_index file_start_sym;
symtab_index object_type, atom_type, integer_type, sequence_type;

namespace {

constexpr std::size_t INITIAL_BUCKETS = 512;  // their number stays a power of two
constexpr std::size_t BUCKETS_PER_NAME = 2;

std::vector<symtab_index> buckets;
std::size_t visible_names = 0;

symtab_index& bucket_of(std::uint32_t hash) { return buckets[hash & (buckets.size() - 1)]; }

void link_first(symtab_index symbol) {
    SymTab[symbol].same_hash = std::exchange(bucket_of(SymTab[symbol].hash), symbol);
}

// Names are linked again from the oldest to the newest, so that each still hides what it hid.
void double_buckets() {
    std::vector<symtab_index> names;
    for (const symtab_index first : buckets) {
        for (symtab_index s = first; s != 0; s = SymTab[s].same_hash) names.push_back(s);
    }
    buckets.assign(2 * buckets.size(), 0);
    // Each old bucket was gathered newest first, so walking backwards links its oldest name first
    // and leaves it last. Entries of one name share a bucket, so the order between buckets does
    // not matter.
    std::for_each(names.rbegin(), names.rend(), link_first);
}

// Names are short and never released, so they are packed into blocks.
std::string_view lasting_copy(std::string_view name) {
    constexpr std::size_t BLOCK_SIZE = 4096;
    static std::span<char> room;
    // A name that does not fit gives up the rest of the block. One longer than 4096 characters
    // gets a block of its own size.
    if (name.size() > room.size()) {
        const std::size_t size = std::max(name.size(), BLOCK_SIZE);
        room = {new char[size], size};
    }
    const std::string_view copy(room.data(), name.copy(room.data(), name.size()));
    room = room.subspan(name.size());
    return copy;
}

symtab_index new_visible_name(std::string_view name, Scope scope, TokenKind token) {
    const symtab_index symbol = NewEntry(name, 0, scope, token);
    Reveal(symbol);
    return symbol;
}

Token token_of(symtab_index symbol) { return {SymTab[symbol].token, symbol}; }

bool stands_for_nothing(Scope scope) { return scope == SCOPE_UNDEFINED || scope == SCOPE_AMBIGUOUS; }

bool is_visible_at_once(const symtab_entry& entry) {
    if (entry.scope == SCOPE_GLOBAL || entry.scope == SCOPE_LOCAL) return entry.file == current_file_no;
    return entry.scope != SCOPE_BUILTIN;
}

// What is wrong with the use of a variable whose scope has ended, or nothing.
std::string_view usage_problem(const symtab_entry& variable) {
    // Read alone (1) means no value was ever given, and 0 means no use at all. Written alone (2)
    // is reported only for a constant, and 3 passes.
    if (variable.usage == USAGE_READ) return "never assigned a value";
    const bool unread_constant = variable.mode == MODE_CONSTANT && variable.usage == USAGE_WRITTEN;
    return variable.usage == 0 || unread_constant ? "not used" : "";
}

void LintCheck(symtab_index symbol) {
    const symtab_entry& variable = SymTab[symbol];
    const std::string_view problem = usage_problem(variable);
    if (problem.empty()) return;
    const std::string_view file = name_ext(file_name[current_file_no]);
    if (variable.scope == SCOPE_LOCAL) {
        const char* kind = variable.mode == MODE_CONSTANT ? "local constant " : "local variable ";
        Warning({kind, variable.name, " in ", file, " is ", problem});
    } else {
        const symtab_entry& owner = SymTab[CurrentSub];
        // Parameters have the lowest numbers: with an arg_count of 2, numbers 0 and 1 are
        // parameters and 2 is a private variable.
        const char* kind =
            variable.var_number < owner.routine->arg_count ? "parameter " : "private variable ";
        Warning({kind, variable.name, " in ", owner.name, "() in ", file, " is ", problem});
    }
}

}  // namespace

// Not chained through next, so literals and temporaries never come between the names that
// ExitScope and is_declared_as step through.
symtab_index tmp_alloc() {
    symtab_entry entry;
    entry.usage = runtime::RESULT_OBJECT;
    return SymTab.append(entry);
}

symtab_index NewEntry(std::string_view name, int var_number, Scope scope, TokenKind token,
                      symtab_index declared_type) {
    const symtab_index symbol = SymTab.append({.value = NOVALUE,
                                               .mode = MODE_NORMAL,
                                               .scope = scope,
                                               .token = token,
                                               .file = current_file_no,
                                               .var_number = var_number,
                                               .declared_type = declared_type,
                                               .hash = hashfn(name),
                                               .name = name});
    if (last_sym != 0) SymTab[last_sym].next = symbol;
    last_sym = symbol;
    return symbol;
}

// The record lives outside SymTab, so a reference to it stays good when the table moves.
Routine& make_routine(symtab_index symbol) { return *(SymTab[symbol].routine = new Routine); }

void InitSymTab() {
    buckets.assign(INITIAL_BUCKETS, 0);
    for (const Key& key : keylist) {
        const symtab_index symbol = new_visible_name(key.name, key.scope, key.token);
        if (key.scope != SCOPE_BUILTIN) continue;
        Routine& routine = make_routine(symbol);
        routine.opcode = key.opcode;
        routine.arg_count = key.arg_count;
        routine.effect = key.effect;
    }
    object_type = keyfind("object").symbol;
    atom_type = keyfind("atom").symbol;
    integer_type = keyfind("integer").symbol;
    sequence_type = keyfind("sequence").symbol;
    TopLevelSub = keyfind("_toplevel_").symbol;
    file_start_sym = last_sym;
}

// FNV-1a, with the well-mixed high half folded onto the bits that choose the bucket.
std::uint32_t hashfn(std::string_view name) {
    constexpr std::uint32_t OFFSET_BASIS = 2166136261;
    constexpr std::uint32_t PRIME = 16777619;
    constexpr int HALF = 16;
    std::uint32_t hash = OFFSET_BASIS;
    for (const unsigned char c : name) hash = (hash ^ c) * PRIME;
    return hash ^ (hash >> HALF);
}

// The order of precedence for a plain name: a private, then a name of this file, then the one global of
// another file, then a built-in.
Token keyfind(std::string_view name, int file) {
    const std::uint32_t hash = hashfn(name);
    symtab_index foreign_global = 0;
    Scope failure = SCOPE_UNDEFINED;
    // The search goes on past a global of another file, since an older name of this file still
    // beats it. Built-ins were entered first and so come last in their bucket, when foreign_global
    // already tells whether something stands before them. A second foreign global makes the name
    // ambiguous, even if a built-in has it too.
    for (symtab_index s = bucket_of(hash); s != 0; s = SymTab[s].same_hash) {
        const symtab_entry& entry = SymTab[s];
        if (entry.hash != hash || entry.name != name) continue;
        if (file != ANY_FILE) {
            if (entry.scope == SCOPE_GLOBAL && entry.file == file) return token_of(s);
        } else if (is_visible_at_once(entry) || (entry.scope == SCOPE_BUILTIN && foreign_global == 0)) {
            return token_of(s);
        } else if (entry.scope == SCOPE_GLOBAL) {
            if (foreign_global != 0) failure = SCOPE_AMBIGUOUS;
            foreign_global = s;
        }
    }
    if (foreign_global != 0 && failure != SCOPE_AMBIGUOUS) return token_of(foreign_global);
    // The caller's text may be a view into the source line, hence the copy. The failure is
    // revealed like any other name, so the next search without a file finds this same entry.
    return token_of(new_visible_name(lasting_copy(name), failure, TOKEN_VARIABLE));
}

std::vector<symtab_index> dup_globals(symtab_index ambiguous) {
    std::vector<symtab_index> globals;
    for (symtab_index s = bucket_of(SymTab[ambiguous].hash); s != 0; s = SymTab[s].same_hash) {
        if (SymTab[s].scope == SCOPE_GLOBAL && SymTab[s].name == SymTab[ambiguous].name) globals.push_back(s);
    }
    std::ranges::reverse(globals);
    return globals;
}

void DefinedYet(symtab_index symbol) {
    const symtab_entry& entry = SymTab[symbol];
    if (stands_for_nothing(entry.scope) || entry.scope == SCOPE_BUILTIN) return;
    if (entry.file == current_file_no) CompileErr({"attempt to redefine ", entry.name});
}

symtab_index entry_to_declare(symtab_index found) {
    if (stands_for_nothing(SymTab[found].scope)) return found;
    return new_visible_name(SymTab[found].name, SCOPE_UNDEFINED, TOKEN_VARIABLE);
}

void Reveal(symtab_index symbol) {
    // With 512 buckets, the 257th name makes 514 and doubles them. The symbol must not be linked
    // already, or its chain would run into itself.
    if (++visible_names * BUCKETS_PER_NAME > buckets.size()) double_buckets();
    link_first(symbol);
}

void Hide(symtab_index symbol) {
    symtab_index* link = &bucket_of(SymTab[symbol].hash);
    while (*link != 0 && *link != symbol) link = &SymTab[*link].same_hash;
    // Hiding a name that is in no bucket changes nothing, so the count stays right.
    if (*link == 0) return;
    *link = SymTab[symbol].same_hash;
    --visible_names;
}

void HideLocals() {
    // Must run while current_file_no is still the file that ends: names of the files it included
    // lie in the same chain, and are passed over by their file number.
    for (symtab_index s = file_start_sym; s != 0; s = SymTab[s].next) {
        if (SymTab[s].scope != SCOPE_LOCAL || SymTab[s].file != current_file_no) continue;
        Hide(s);
        if (SymTab[s].token == TOKEN_VARIABLE) LintCheck(s);
    }
}

void ExitScope() {
    // The privates directly follow their routine in the chain, so the walk stops at the first name
    // of another scope. CurrentSub must still be the routine that ends.
    for (symtab_index s = SymTab[CurrentSub].next; s != 0 && SymTab[s].scope == SCOPE_PRIVATE;
         s = SymTab[s].next) {
        Hide(s);
        LintCheck(s);
    }
}

bool is_declared_as(symtab_index variable, symtab_index builtin_type) {
    const symtab_index type = SymTab[variable].declared_type;
    if (type == 0 || SymTab[type].scope == SCOPE_BUILTIN) return type == builtin_type;
    // A type's parameter is the name entered right after it. After `type hour(integer x)`, an hour
    // variable matches integer_type through x. Only one step is taken, so a parameter of a
    // user-defined type matches no built-in.
    const symtab_index parameter = SymTab[type].next;
    return SymTab[parameter].declared_type == builtin_type;
}

// Without a separator, find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
// kept.
std::string_view name_ext(std::string_view path) { return path.substr(path.find_last_of("/\\:") + 1); }

}  // namespace frontend
