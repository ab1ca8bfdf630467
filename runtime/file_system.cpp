#include "runtime/file_system.h"

#include <unistd.h>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/files.h"
#include "runtime/machine.h"
#include "runtime/platform.h"

namespace runtime {
namespace {

constexpr std::int32_t MAX_PATH_LENGTH = 255;
constexpr std::int32_t SHARED_LOCK = 1;
constexpr platform::ByteRange WHOLE_FILE{0, 0xFFFFFFFE};

object entry_object(const platform::DirectoryEntry& entry) {
    return make_sequence({NewString(entry.name), NewString(entry.attributes), make_atom(entry.size),
                          make_atom(entry.year), entry.month, entry.day, entry.hour, entry.minute,
                          entry.second});
}

std::uint32_t byte_offset(object x) { return is_atom(x) ? low_bits(x) : get_int(x); }

// `range` is {} or {first, last}, and means nothing where locks are for whole files.
platform::ByteRange byte_range(object range, std::string_view which_argument) {
    if (!platform::QWINDOWS) return WHOLE_FILE;
    if (!is_sequence(range) || (length(range) != 0 && length(range) != 2)) {
        RTFatal(std::string(which_argument) + " must be a sequence of length 0 or 2");
    }
    if (length(range) == 0) return WHOLE_FILE;
    return {byte_offset(elements(range)[0]), byte_offset(elements(range)[1])};
}

}  // namespace

object Dir(object path) {
    if (!is_sequence(path)) RTFatal("name for dir() must be a sequence");
    if (length(path) > MAX_PATH_LENGTH) RTFatal("name for dir() is too long");
    const auto entries = platform::list_directory(MakeCString(path).c_str());
    if (!entries) return -1;
    std::vector<object> listing;
    for (const platform::DirectoryEntry& entry : *entries) listing.push_back(entry_object(entry));
    return make_sequence(listing);
}

object CurrentDir() {
    char path[MAX_PATH_LENGTH + 1];
    if (getcwd(path, sizeof path) == nullptr) RTFatal("current directory not available");
    return NewString(path);
}

object change_dir(object path) {
    if (!is_sequence(path)) RTFatal("name for chdir() must be a sequence");
    return chdir(MakeCString(path).c_str()) == 0;
}

object lock_file(object file_type_range) {
    const auto given = service_arguments(file_type_range, 3, "lock_file()", "{file, type, range}");
    std::FILE* stream = which_file(given[0], FILE_UPDATE);
    const bool shared = !platform::QWINDOWS && get_int(given[1]) == SHARED_LOCK;
    const platform::ByteRange range = byte_range(given[2], "3rd argument to lock_file");
    return range.first <= range.last && platform::lock(stream, range, shared);
}

object unlock_file(object file_and_range) {
    const auto given = service_arguments(file_and_range, 2, "unlock_file()", "{file, range}");
    std::FILE* stream = which_file(given[0], FILE_UPDATE);
    const platform::ByteRange range = byte_range(given[1], "2nd argument to unlock_file");
    if (range.first <= range.last) platform::unlock(stream, range);
    return 1;
}

}  // namespace runtime
