/*
 * Checks how the editor loads, saves and overwrites files, and how it finds the place of an error
 * in a report. The tests work on real files with fixed names in the current directory, so two runs
 * in one directory would disturb each other.
 */
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "editor/report.h"
#include "editor/storage.h"
#include "tests/unit/support.h"

namespace editor {
namespace {

using namespace std::string_literals;

// The temporary stream closes at the end of the statement, so the bytes are in the file before
// anything reads it.
void put(std::string_view name, const std::string& bytes) { std::ofstream(std::string(name)) << bytes; }

std::string contents(const char* name) {
    std::ifstream file(name);
    return {std::istreambuf_iterator<char>(file), {}};
}

Window loaded(const std::string& bytes) {
    put("file", bytes);
    Window w;
    w.buffer = std::make_shared<Buffer>();
    const File file = open_for_reading("file");
    while (add_line(w, file.get())) {
    }
    return w;
}

TEST(Storage, EveryByteThatIsNoControlCharacterSurvives) {
    std::string bytes = "\t a\rb";
    // The counter is an int because an unsigned char could never exceed UCHAR_MAX, and the loop
    // would not end.
    for (int code = ' '; code <= UCHAR_MAX; ++code) bytes += static_cast<char>(code);
    bytes += "\n\n" + std::string(5000, 'x') + '\n';
    const Window w = loaded(bytes);
    EXPECT_FALSE(w.buffer->control_chars || w.cr_removed);
    EXPECT_EQ(file_bytes(w, false), bytes);
}

TEST(Storage, WhatReadingChangesIsNoted) {
    // The s suffix keeps the zero byte and what follows it; a plain literal would end after the
    // first letter.
    const Window w = loaded("a\0b\x1B\r\n\r\nlast"s);
    EXPECT_TRUE(w.buffer->control_chars && w.cr_removed);
    EXPECT_EQ(w.buffer->lines, (std::vector<std::string>{"a\376b\376\n", "\n", "last\n"}));
    // The flag gives each line a carriage return, also the last, which had no line end at all. The
    // replaced control characters do not come back.
    EXPECT_EQ(file_bytes(w, true), "a\376b\376\r\n\r\nlast\r\n");
}

TEST(Storage, OverwritingLeavesNothingOfALongerFile) {
    put("file", "a long old text");
    EXPECT_TRUE(overwrite(open_for_writing("file"), "new"));
    EXPECT_EQ(contents("file"), "new");
}

TEST(Storage, AFailedWriteLeavesTheOldContents) {
    constexpr rlim_t ROOM = 20;
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight = {ROOM, usual.rlim_max};
    // Writing beyond the size limit raises this signal, which by default ends the process.
    // Ignored, it lets the write fail with an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    // The old contents of 10 and 40 bytes lie below and above the limit of 20, and the new 60
    // bytes never fit.
    for (const std::string& old : {std::string(ROOM / 2, 'o'), std::string(ROOM * 2, 'o')}) {
        put("file", old);
        // Set only after put(), which needs the usual limit for the 40 bytes. Just the soft limit
        // is lowered, so it can be raised again.
        setrlimit(RLIMIT_FSIZE, &tight);
        const bool written = overwrite(open_for_writing("file"), std::string(ROOM * 3, 'n'));
        setrlimit(RLIMIT_FSIZE, &usual);
        EXPECT_FALSE(written);
        EXPECT_EQ(contents("file"), old);
    }
    std::signal(SIGXFSZ, handler);
}

TEST(Report, NamesThePlaceOfTheError) {
    // The caret's column counts with tabs expanded: a tab to 8 and two blanks put it in column 11.
    // Without a caret line the column is 0. A place that is not at the start of the report is not
    // taken.
    const std::pair<const char*, const char*> cases[] = {
        {"a.qx:3\nbad \n\tx y\n\t  ^\n\n\n", "a.qx|3|11|bad"},
        {"a.q:7 in procedure p()\ndivide by 0\n    x = 1\n\n... called from a.q:9\n", "a.q|7|0|divide by 0"},
        {"prog.QXU:12\r\nmessage\r\n", "prog.QXU|12|0|message"},
        {"my.qelm/a.qx.qw:5\n", "my.qelm/a.qx.qw|5|0|"},
        {"cut.qx", "cut.qx|0|0|"},
        {"Fatal run-time error:\nno room for a.qx:1\n", "|0|0|"},
        {"", "|0|0|"},
    };
    for (const auto& [report, expected] : cases) {
        put(REPORT_FILE, report);
        const ErrorPlace place = get_err_line();
        EXPECT_EQ(join(place.file_name, '|', std::to_string(place.start_line), '|',
                       std::to_string(place.start_col), '|', place.error_message),
                  expected);
    }
}

}  // namespace
}  // namespace editor
