/*
 * Turns a routine's name into its index in rt00, and calls a routine by that index. A lookup sees
 * only the entries declared up to the caller's position; a plain name is then searched among the
 * caller's own and the global routines, a qualified one through the namespaces in rt01.
 * call_routine checks the id and the argument count before it calls through the table.
 */
#include "runtime/routine_table.h"

#include <algorithm>
#include <string>

#include "runtime/fatal.h"

namespace runtime {

std::span<const RoutineEntry> rt00;
std::span<const NamespaceEntry> rt01;

namespace {

constexpr int NOT_FOUND = -1;
constexpr std::string_view BLANKS = " \t";

// The entries whose seq_num is at most the one given, found by binary search, so the table must
// stay sorted. Positions 1, 4, 4, 9 seen from 4 give the first three.
template <typename Entry>
std::span<const Entry> visible_at(int seq_num, std::span<const Entry> table) {
    return {table.begin(), std::ranges::upper_bound(table, seq_num, {}, &Entry::seq_num)};
}

std::string_view without_leading_blanks(std::string_view text) {
    // For text of blanks only the search gives npos, which min() cuts to the size, so the result
    // is empty.
    return text.substr(std::min(text.find_first_not_of(BLANKS), text.size()));
}

std::string_view without_trailing_blanks(std::string_view text) {
    // Here npos + 1 wraps to 0, so blanks alone again give an empty text.
    return text.substr(0, text.find_last_not_of(BLANKS) + 1);
}

// The reference must point into rt00 itself. A loop that copied its entries would give a
// meaningless index.
int id_of(const RoutineEntry& routine) { return static_cast<int>(&routine - rt00.data()); }

// A routine of the caller's own module hides the global ones, of which there must be just one.
int plain_id(int seq_num, int file_num, std::string_view name) {
    int global = NOT_FOUND;
    int global_count = 0;
    for (const RoutineEntry& routine : visible_at(seq_num, rt00)) {
        if (routine.name != name) continue;
        // The module's own routine wins at once, even when global ones of that name were passed
        // before it.
        if (routine.file_num == file_num) return id_of(routine);
        if (routine.file_num < 0) {
            global = id_of(routine);
            ++global_count;
        }
    }
    return global_count == 1 ? global : NOT_FOUND;
}

int global_id_in(int seq_num, int file_num, std::string_view name) {
    for (const RoutineEntry& routine : visible_at(seq_num, rt00)) {
        if (routine.file_num == -file_num && routine.name == name) return id_of(routine);
    }
    return NOT_FOUND;
}

int qualified_id(int seq_num, int file_num, std::string_view qualifier, std::string_view name) {
    for (const NamespaceEntry& entry : visible_at(seq_num, rt01)) {
        if (entry.declaring_file == file_num && entry.name == qualifier) {
            // The first matching namespace decides. When its module has no such global routine the
            // answer is -1, with no search elsewhere.
            return global_id_in(seq_num, entry.file_num, name);
        }
    }
    return NOT_FOUND;
}

}  // namespace

int CRoutineId(int seq_num, int file_num, std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return plain_id(seq_num, file_num, name);
    // Blanks around the colon do not count: "ns : f" looks for f in ns.
    const std::string_view qualifier = without_trailing_blanks(without_leading_blanks(name.substr(0, colon)));
    return qualified_id(seq_num, file_num, qualifier, without_leading_blanks(name.substr(colon + 1)));
}

object call_routine(int id, Arguments arguments) {
    if (id < 0 || id >= std::ssize(rt00)) RTFatal("invalid routine id (" + std::to_string(id) + ")");
    const RoutineEntry& routine = rt00[id];
    if (routine.address == nullptr) {
        RTFatal(std::string(routine.name) + "() is an instruction's handler and cannot be called");
    }
    if (std::ssize(arguments) != routine.num_args) {
        RTFatal("wrong number of arguments for " + std::string(routine.name) + "(): it takes " +
                std::to_string(routine.num_args) + ", not " + std::to_string(arguments.size()));
    }
    return routine.address(arguments);
}

}  // namespace runtime
