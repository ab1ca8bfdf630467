/*
 * Hands out the current routine's temporaries and takes them back through a max-heap of symbols,
 * which yields the newest first. An entry's scope, not its place in the heap, says whether it is
 * free.
 */
#include "frontend/temporaries.h"

#include <algorithm>

#include "frontend/symtab.h"

namespace frontend {
namespace {

// TempKeep leaves a temporary in the heap, so not all that is found there is still free.
symtab_index take_free_temp(std::vector<symtab_index>& heap) {
    // If 7 is freed, kept and freed again, it is in the heap twice. Taking it once marks it in
    // use, so the second copy is dropped when it comes up.
    while (!heap.empty()) {
        std::ranges::pop_heap(heap);
        const symtab_index newest = heap.back();
        heap.pop_back();
        if (SymTab[newest].scope == SCOPE_NONE) return newest;
    }
    return 0;
}

}  // namespace

symtab_index NewTempSym() {
    Routine& routine = *SymTab[CurrentSub].routine;
    symtab_index temp = take_free_temp(routine.free_temps);
    if (temp == 0) temp = routine.temps.emplace_back(tmp_alloc());
    // Fetched only now, because tmp_alloc may have moved SymTab.
    symtab_entry& entry = SymTab[temp];
    entry.mode = MODE_TEMP;
    entry.value = NOVALUE;
    entry.usage = runtime::RESULT_OBJECT;
    entry.scope = SCOPE_TEMP_IN_USE;
    return temp;
}

void TempFree(symtab_index symbol) {
    if (SymTab[symbol].scope != SCOPE_TEMP_IN_USE) return;
    SymTab[symbol].scope = SCOPE_NONE;
    std::vector<symtab_index>& heap = SymTab[CurrentSub].routine->free_temps;
    heap.push_back(symbol);
    std::ranges::push_heap(heap);
}

void TempKeep(symtab_index symbol) {
    if (SymTab[symbol].mode == MODE_TEMP) SymTab[symbol].scope = SCOPE_TEMP_IN_USE;
}

void TempInteger(symtab_index symbol) {
    if (SymTab[symbol].mode == MODE_TEMP) SymTab[symbol].usage = runtime::RESULT_INTEGER;
}

}  // namespace frontend
