// The files that a program knows by number. 0, 1 and 2 are the standard streams.
#pragma once

#include <cstdio>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;

constexpr std::size_t MAX_FILE_NAME_LENGTH = 254;  // QOpen takes a longer name for a fatal error

enum FileMode { FILE_CLOSED = 0, FILE_READ = 1, FILE_WRITE = 2, FILE_UPDATE = 3, FILE_APPEND = 6 };

void InitFiles();

// The stream of an open file whose mode has one of these bits. With FILE_READ or FILE_WRITE, it is ready to
// be used that way.
std::FILE* which_file(object file, FileMode mode);

// Hands each stream that the system writes to, standard output and error and the files that the program
// opened to write, to the function, in the order in which the C library writes them out at the end of a run.
// Reads the table and nothing else, so that a signal handler may call it.
void each_output_stream(void (*use)(std::FILE* stream));

// A stream outside the table, or null.
std::FILE* long_fopen(std::string_view path, const char* mode);

// The new file number, or -1.
int QOpen(object name, object mode);
int QOpen(std::string_view name, std::string_view mode);
void QClose(object file);

// The next line with its line end, or -1 at the end of the file.
object QGets(object file);

// The next byte, or -1 at the end of the file.
int QGetc(object file);

void QPuts(object file, object text);
void QPuts(object file, std::string_view text);

// Called where a write to the stream has just failed, while errno still says why. Where the stream is
// standard output or a file that the program opened for itself, that is a fatal error, unless the stream is a
// pipe whose reader has gone or a terminal.
void write_failed(std::FILE* stream);

// Writes out every stream. A failure of standard output or of one of the program's files is a fatal error as
// above, and so is one that went unreported where something else wrote them out before.
void write_out_files();

// Writes out what standard output holds, as before the keyboard is read, so that a question is seen before
// its answer. A failure is not reported here, which may be within an error report, but kept with its reason
// for the checks above.
void write_out_standard_output_quietly();

// Shows part of an error report on standard error, unless the program has closed that.
void report_output(std::string_view text);

// Lets the user read the screen: waits for one key, or one byte of redirected input.
void wait_for_one_key();

// Machine services.
object Where(object file);
object Seek(object file_and_position);
object flush_file(object file);

}  // namespace runtime
