#include "runtime/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform_streams.h"
#include "platform_values.h"
#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/machine.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace runtime {
namespace {

constexpr int MAX_USER_FILES = 25;
constexpr int FIRST_USER_FILE = STANDARD_ERROR + 1;
constexpr std::size_t CHUNK_SIZE = 1039;  // long texts are read and written in pieces of this size
constexpr std::size_t MAX_MODE_LENGTH = 3;
constexpr object FAILED = -1;
constexpr object END_OF_FILE = -1;

struct FileEntry {
    std::FILE* stream = nullptr;
    FileMode mode = FILE_CLOSED;
    FileMode ready_for = FILE_CLOSED;  // the mode, but of an update file only the direction last used
    // A file read as text, whose line ends the system translates, counts its reads from where they began, so
    // that where() and a write after them find where they ended.
    bool counts_reads = false;
    std::int64_t reads_began = 0;
    std::int64_t characters_read = 0;
    // Standard output and each file that the program opened have a name, by which a failure to write them is
    // reported. The system's own files have none.
    std::string name = {};
    int failure_reason = 0;    // errno of a failed write that could not be reported when it happened
    std::uint64_t opened = 0;  // how many files were opened before this one, and it; 0 for a standard stream
};

std::array<FileEntry, MAX_USER_FILES> user_file;
std::uint64_t files_opened = 0;

struct OpenMode {
    std::string_view name;
    FileMode mode;
    const char* system_mode;
};

constexpr OpenMode OPEN_MODES[] = {
    {"r", FILE_READ, "r"},    {"rb", FILE_READ, "rb"},     //
    {"w", FILE_WRITE, "w"},   {"wb", FILE_WRITE, "wb"},    //
    {"a", FILE_APPEND, "a"},  {"ab", FILE_APPEND, "ab"},   //
    {"u", FILE_UPDATE, "r+"}, {"ub", FILE_UPDATE, "r+b"},  //
};

bool is_file_number(std::int32_t n) { return n >= 0 && n < MAX_USER_FILES; }
bool file_is_open(int file) { return user_file[file].mode != FILE_CLOSED; }

int CheckFileNumber(object file) {
    if (is_sequence(file)) RTFatal("file number must be an atom");
    const std::int32_t n = get_int(file);
    if (!is_file_number(n)) RTFatal("bad file number (" + std::to_string(n) + ")");
    return n;
}

bool may_fail_to_write(const FileEntry& entry) {
    return !entry.name.empty() && (entry.ready_for & FILE_WRITE) != 0;
}

// The entry of the stream if it is one whose failed writes are reported.
const FileEntry* named_entry(std::FILE* stream) {
    const auto entry = std::ranges::find(user_file, stream, &FileEntry::stream);
    return entry != user_file.end() && may_fail_to_write(*entry) ? &*entry : nullptr;
}

// A pipe whose reader has gone ends the run as it always has, by its signal or else not at all, and a
// terminal that has gone has nobody left to tell. A pipe fails in no other way.
bool nobody_to_tell(std::FILE* stream, int reason) {
    struct stat status {};
    const int descriptor = fileno(stream);
    return reason == EPIPE || isatty(descriptor) ||
           (fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode));
}

// A reason of 0 is not known: the write failed where something else wrote the stream out.
[[noreturn]] void fail_to_write(const FileEntry& entry, int reason) {
    std::string message = "can't write to " + entry.name;
    if (reason != 0) message += " (" + std::string(std::strerror(reason)) + ")";
    RTFatal(message);
}

// A stream keeps the mark of a failed write, though not what it failed to write, so that a failure that went
// unreported where something else wrote the stream out is found later.
void report_earlier_failure(const FileEntry& entry) {
    if (may_fail_to_write(entry) && std::ferror(entry.stream) && !gameover &&
        !nobody_to_tell(entry.stream, entry.failure_reason)) {
        fail_to_write(entry, entry.failure_reason);
    }
}

void write_out(FileEntry& entry) {
    if (std::fflush(entry.stream) != 0) return write_failed(entry.stream);
    report_earlier_failure(entry);
}

// Where an error is being reported, or a run ends after one, a failure must wait to be reported.
void write_out_quietly(FileEntry& entry) {
    if (std::fflush(entry.stream) != 0 && entry.failure_reason == 0) entry.failure_reason = errno;
}

// What standard output holds, through its entry unless the program has closed it.
void write_out_standard_output(void (*write)(FileEntry& entry)) {
    if (file_is_open(STANDARD_OUTPUT)) {
        write(user_file[STANDARD_OUTPUT]);
    } else {
        std::fflush(stdout);
    }
}

// Writes out every stream in the C library's own order, which decides what a file holds that several of them
// write to. Each entry that fails keeps why, where that is known: errno tells of the last failure alone, and
// a pipe's EPIPE must not pass for the reason of a file that failed beside it.
void write_out_everything() {
    std::array<bool, MAX_USER_FILES> failed_before{};
    for (std::size_t n = 0; n < user_file.size(); ++n)
        failed_before[n] = may_fail_to_write(user_file[n]) && std::ferror(user_file[n].stream);
    // The C runtime that Wine provides answers 0 for all of them even when one fails, so the mark on the
    // stream tells of the failure, and errno, which the failed write set, of its reason.
    errno = 0;
    std::fflush(nullptr);
    const int reason = errno;
    const auto newly_failed = [&](std::size_t n) {
        return may_fail_to_write(user_file[n]) && !failed_before[n] && std::ferror(user_file[n].stream);
    };
    std::size_t failures = 0;
    for (std::size_t n = 0; n < user_file.size(); ++n) failures += newly_failed(n) ? 1 : 0;
    for (std::size_t n = 0; n < user_file.size(); ++n) {
        if (newly_failed(n)) user_file[n].failure_reason = failures == 1 ? reason : 0;
    }
}

// Where the next read or write goes while the file is being read. The reads that follow count from there.
std::int64_t read_position(FileEntry& entry) {
    if (!entry.counts_reads) return ftello(entry.stream);
    entry.reads_began = platform::position_after(entry.stream, entry.reads_began, entry.characters_read);
    entry.characters_read = 0;
    return entry.reads_began;
}

// Called where the file has no read data in store, so that its position is exact.
void begin_reads(FileEntry& entry) {
    if (!entry.counts_reads) return;
    entry.reads_began = ftello(entry.stream);
    entry.characters_read = 0;
}

// The C library allows no write straight after a read, nor a read straight after a write.
void turn_around(FileEntry& entry, FileMode direction) {
    if (direction == FILE_READ) {
        write_out(entry);
        begin_reads(entry);
    } else if (entry.counts_reads) {
        fseeko(entry.stream, read_position(entry), SEEK_SET);
    } else {
        std::fseek(entry.stream, 0, SEEK_CUR);
    }
    entry.ready_for = direction;
}

[[gnu::noinline]] std::FILE* checked_stream(object file, FileMode mode) {
    const int n = CheckFileNumber(file);
    FileEntry& entry = user_file[n];
    if (entry.mode == FILE_CLOSED) RTFatal("file number " + std::to_string(n) + " is not open");
    if ((entry.mode & mode) == 0) RTFatal("wrong file mode for attempted operation");
    if ((entry.ready_for & mode) == 0) turn_around(entry, mode);
    return entry.stream;
}

FileEntry& entry_for(std::string_view routine, object file) {
    FileEntry& entry = user_file[CheckFileNumber(file)];
    if (entry.mode == FILE_CLOSED) RTFatal("file must be open for " + std::string(routine));
    return entry;
}

// A name or a mode is a zero-terminated text, whatever the sequence holds after its first 0.
std::string_view up_to_zero(std::string_view text) { return text.substr(0, text.find('\0')); }

bool names_the_console(std::string_view name) {
    const auto lower_case = [](unsigned char c) { return std::tolower(c); };
    return platform::QWINDOWS && std::ranges::equal(name, std::string_view("con"), {}, lower_case);
}

// A standard stream lets go of its file or pipe but stays in being, or else the next file to be opened would
// inherit its place and with it the screen's output. A terminal is kept, because the screen needs it.
void retire_standard_stream(const FileEntry& entry) {
    if (isatty(fileno(entry.stream))) return;
    [[maybe_unused]] const std::FILE* same =
        std::freopen(platform::NULL_DEVICE, entry.mode == FILE_READ ? "r" : "w", entry.stream);
}

// Linux lets a directory be opened for reading, though nothing can be read from it.
bool is_directory(std::FILE* stream) {
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
}

bool is_keyboard(std::FILE* stream) { return stream == stdin && input_is_keyboard(); }

// Standard input that is a terminal read as a stream, where there is no screen to type on: what the
// program asks must be seen before the answer is typed.
void before_reading(std::FILE* stream) {
    static const bool from_terminal = isatty(fileno(stdin));
    if (stream == stdin && from_terminal) write_out_standard_output(write_out);
}

int next_byte(std::FILE* stream) {
    const int byte = platform::read_byte(stream);
    if (byte != EOF) return byte;
    platform::forget_end_of_file(stream);
    return END_OF_FILE;
}

void count_read(object file, std::int64_t characters) {
    FileEntry& entry = user_file[CheckFileNumber(file)];
    if (entry.counts_reads) entry.characters_read += characters;
}

template <typename Reader>
object read_line(Reader next) {
    std::string full_chunks;
    char chunk[CHUNK_SIZE];
    std::size_t used = 0;
    for (int byte = 0; byte != '\n' && (byte = next()) != END_OF_FILE;) {
        if (used == CHUNK_SIZE) full_chunks.append(chunk, std::exchange(used, 0));
        chunk[used++] = static_cast<char>(byte);
    }
    if (used == 0) return END_OF_FILE;
    if (full_chunks.empty()) return NewString({chunk, used});
    return NewString(full_chunks.append(chunk, used));
}

}  // namespace

void InitFiles() {
    user_file[STANDARD_INPUT] = {stdin, FILE_READ, FILE_READ};
    user_file[STANDARD_OUTPUT] = {stdout, FILE_WRITE, FILE_WRITE};
    user_file[STANDARD_OUTPUT].name = "standard output";
    user_file[STANDARD_ERROR] = {stderr, FILE_WRITE, FILE_WRITE};
}

std::FILE* which_file(object file, FileMode mode) {
    if (is_file_number(file) && (user_file[file].ready_for & mode) != 0) return user_file[file].stream;
    return checked_stream(file, mode);
}

// The order decides what a file holds that several streams write to.
void each_output_stream(void (*use)(std::FILE* stream)) {
    std::array<const FileEntry*, MAX_USER_FILES> order;
    std::ranges::transform(user_file, order.begin(), [](const FileEntry& entry) { return &entry; });
    if (platform::NEWEST_STREAM_WRITTEN_FIRST) {
        std::ranges::sort(order, [](const FileEntry* a, const FileEntry* b) {
            return a->opened != b->opened ? a->opened > b->opened : a > b;
        });
    }
    for (const FileEntry* entry : order) {
        if ((entry->mode & FILE_WRITE) != 0) use(entry->stream);
    }
}

// A build for the fuzzing harness keeps to the directory that it runs in.
std::FILE* long_fopen(std::string_view path, const char* mode) {
    if (QELM_FUZZING && (path.starts_with('/') || path.find("..") != std::string_view::npos)) {
        errno = EACCES;
        return nullptr;
    }
    return std::fopen(std::string(path).c_str(), mode);
}

int QOpen(object name, object mode) {
    if (!is_sequence(mode)) RTFatal("open mode must be a sequence");
    if (!is_sequence(name)) RTFatal("device or file name must be a sequence");
    const std::string path = MakeCString(name);
    const int file = QOpen(path, MakeCString(mode));
    if (file != FAILED) user_file[file].name = up_to_zero(path);
    return file;
}

int QOpen(std::string_view name, std::string_view mode) {
    if (name.size() > MAX_FILE_NAME_LENGTH) RTFatal("file name for open() is too long");
    const OpenMode* how = mode.size() > MAX_MODE_LENGTH
                              ? std::end(OPEN_MODES)
                              : std::ranges::find(OPEN_MODES, up_to_zero(mode), &OpenMode::name);
    if (how == std::end(OPEN_MODES)) RTFatal("invalid open mode");
    name = up_to_zero(name);

    int file = FIRST_USER_FILE;
    while (file < MAX_USER_FILES && file_is_open(file)) ++file;
    if (file == MAX_USER_FILES) RTFatal("can't open -- too many open files");

    if (names_the_console(name)) show_console();
    std::FILE* stream = long_fopen(name, how->system_mode);
    if (stream == nullptr) return FAILED;
    if (is_directory(stream)) {
        std::fclose(stream);
        return FAILED;
    }
    const bool read_as_text = (how->mode & FILE_READ) != 0 && !how->name.ends_with('b');
    const bool counts_reads = platform::TRANSLATES_LINE_ENDS && read_as_text;
    user_file[file] = {stream, how->mode, how->mode == FILE_UPDATE ? FILE_READ : how->mode, counts_reads};
    user_file[file].opened = ++files_opened;
    return file;
}

void QClose(object file) {
    const int n = CheckFileNumber(file);
    if (!file_is_open(n)) return;
    if ((user_file[n].ready_for & FILE_WRITE) != 0) write_out(user_file[n]);
    const FileEntry entry = std::exchange(user_file[n], {});
    if (n < FIRST_USER_FILE) {
        retire_standard_stream(entry);
    } else if (std::fclose(entry.stream) != 0 && !entry.name.empty() && (entry.mode & FILE_WRITE) != 0 &&
               errno != EPIPE) {
        fail_to_write(entry, errno);
    }
}

object QGets(object file) {
    std::FILE* stream = which_file(file, FILE_READ);
    if (is_keyboard(stream)) return read_line(read_keyboard);
    before_reading(stream);
    const object line = read_line([stream] { return next_byte(stream); });
    if (platform::TRANSLATES_LINE_ENDS && line != END_OF_FILE) count_read(file, length(line));
    return line;
}

int QGetc(object file) {
    std::FILE* stream = which_file(file, FILE_READ);
    if (is_keyboard(stream)) return read_keyboard();
    before_reading(stream);
    const int byte = next_byte(stream);
    if (platform::TRANSLATES_LINE_ENDS && byte != END_OF_FILE) count_read(file, 1);
    return byte;
}

void QPuts(object file, object text) {
    std::FILE* stream = which_file(file, FILE_WRITE);
    std::span<const object> rest = is_sequence(text) ? elements(text) : std::span(&text, 1);
    char chunk[CHUNK_SIZE];
    while (!rest.empty()) {
        const std::size_t count = std::min(rest.size(), CHUNK_SIZE);
        std::ranges::transform(rest.first(count), chunk, doChar);
        screen_output(stream, {chunk, count});
        rest = rest.subspan(count);
    }
}

void QPuts(object file, std::string_view text) {
    std::FILE* stream = which_file(file, FILE_WRITE);
    if (!text.empty()) screen_output(stream, text);
}

void write_out_standard_output_quietly() { write_out_standard_output(write_out_quietly); }

void report_output(std::string_view text) {
    // Where both streams lead to one pipe, the report must follow what the program wrote.
    const bool drawn = platform::draws_messages();
    if (file_is_open(STANDARD_OUTPUT)) write_out_quietly(user_file[STANDARD_OUTPUT]);
    if (!file_is_open(STANDARD_ERROR)) return;
    if (drawn) {
        screen_output(stderr, text);
    } else {
        platform::write_bytes(stderr, text);
    }
}

void wait_for_one_key() {
    write_out_everything();  // the user may end the process instead
    if (!file_is_open(STANDARD_INPUT)) return;
    if (is_keyboard(stdin)) {
        platform::await_enter();
    } else {
        platform::show_wait_prompt();
        // Everything is written out already, and a failure must not end the run here, which may be within
        // an error report.
        next_byte(stdin);
    }
}

object Where(object file) {
    FileEntry& entry = entry_for("where()", file);
    // Windows moves to the end of such a file only when it really writes.
    if (platform::QWINDOWS && entry.mode == FILE_APPEND) write_out(entry);
    const std::int64_t position = entry.ready_for == FILE_READ ? read_position(entry) : ftello(entry.stream);
    if (position < 0) RTFatal("where() failed on this file");
    return make_atom(position);
}

object Seek(object file_and_position) {
    const auto arguments = service_arguments(file_and_position, 2, "seek()", "{file, position}");
    FileEntry& entry = entry_for("seek()", arguments[0]);
    const std::int32_t position = get_pos_int("seek", arguments[1]);
    // The seek writes out what is buffered as well, but gives no word of a failure.
    if ((entry.ready_for & FILE_WRITE) != 0) write_out(entry);
    const int status = position == END_OF_FILE ? fseeko(entry.stream, 0, SEEK_END)
                                               : fseeko(entry.stream, position, SEEK_SET);
    if (status == 0) begin_reads(entry);
    return status == 0 ? 0 : FAILED;
}

object flush_file(object file) {
    which_file(file, FILE_WRITE);
    write_out(user_file[CheckFileNumber(file)]);
    return 1;
}

void write_failed(std::FILE* stream) {
    const int reason = errno;
    const FileEntry* entry = named_entry(stream);
    if (entry != nullptr && !gameover && !nobody_to_tell(stream, reason)) fail_to_write(*entry, reason);
}

void write_out_files() {
    write_out_everything();
    std::ranges::for_each(user_file, report_earlier_failure);
}

}  // namespace runtime
