/*
 * Passes file and directory requests on to machine services, and builds the directory walk on top
 * of dir(). The walk lists a directory in sorted order, calls the routine for each entry, and goes
 * into a subdirectory right after the call for it, before the next entry. An answer other than 0
 * is handed up through the recursion.
 */
#include "stdlib/file.h"

#include "platform_values.h"
#include "runtime/convert.h"
#include "runtime/routine_table.h"
#include "runtime/search.h"
#include "stdlib/sort.h"
#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

namespace {

enum EntryField { ENTRY_NAME, ENTRY_ATTRIBUTES };

constexpr object GO_ON = 0;
constexpr object BAD_PATH = -1;

object default_dir(std::string_view path) {
    const Owned listing(dir(Owned(NewString(path))));
    return is_sequence(listing) ? sort(listing) : BAD_PATH;
}

// A link that leads back up the tree ends the walk too, because dir() limits the length of a path.
object walk(std::string path, int routine_id, bool subdirectories) {
    // Listed before the trailing slashes go, because a path of one slash becomes empty below. Its
    // entries then still get a single slash in front of their names.
    const Owned listing(default_dir(path));
    if (is_atom(listing)) return BAD_PATH;
    while (path.ends_with(' ') || path.ends_with(platform::SLASH)) path.pop_back();
    const Owned directory(NewString(path));

    for (const object entry : elements(listing)) {
        const std::string name = MakeCString(elements(entry)[ENTRY_NAME]);
        const bool is_directory = find('d', elements(entry)[ENTRY_ATTRIBUTES]) != 0;
        // Following these two would take the walk back into this directory or its parent.
        if (is_directory && (name == "." || name == "..")) continue;

        const object arguments[] = {directory, entry};
        Owned answer(call_routine(routine_id, arguments));
        if (!equal(answer, GO_ON)) return answer.release();
        if (!is_directory || !subdirectories) continue;

        answer = Owned(walk(path + platform::SLASH + name, routine_id, subdirectories));
        // A subdirectory that gives -1 is passed over and the walk goes on with the next entry;
        // other answers than 0 end it on every level.
        if (!equal(answer, GO_ON) && !equal(answer, BAD_PATH)) return answer.release();
    }
    return GO_ON;
}

}  // namespace

object seek(object file, object position) { return machine(M_SEEK, packed(file, position)); }
object where(object file) { return machine(M_WHERE, file); }
void flush(object file) { machine_proc(M_FLUSH, file); }

object lock_file(object file, object type, object range) {
    return machine(M_LOCK_FILE, packed(file, type, range));
}
void unlock_file(object file, object range) { machine_proc(M_UNLOCK_FILE, packed(file, range)); }

object dir(object name) { return machine(M_DIR, name); }
object current_dir() { return machine(M_CURRENT_DIR, 0); }
object chdir(object path) { return machine(M_CHDIR, path); }

void allow_break(object flag) { machine_proc(M_ALLOW_BREAK, flag); }
object check_break() { return machine(M_CHECK_BREAK, 0); }

object walk_dir(object path, object routine_id, object subdirectories) {
    // Checked first, as the path is turned into a C string next.
    require_sequence("walk_dir()", path);
    return walk(MakeCString(path), get_int(routine_id), get_int(subdirectories) != 0);
}

}  // namespace stdlib
