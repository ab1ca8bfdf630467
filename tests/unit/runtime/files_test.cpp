/*
 * Checks the file routines by the numbers they hand out, the bytes they read and write, and the
 * errors they report. Most tests open a file by name, work through its number and close it again,
 * because the table of open files is shared by the whole process. Cases that end the run or
 * disturb the standard streams are run as expected exits, and the files they leave are read
 * afterwards.
 */
#include "runtime/files.h"

#include <unistd.h>

#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

using namespace runtime;
using namespace std::literals;

namespace {

// Gives a line as text, or "-1" when QGets answers with the atom for end of file, so both can be
// compared as strings.
std::string next_line(int file) {
    const Owned line(QGets(file));
    return is_sequence(line) ? MakeCString(line) : show(line);
}

object seek_to(int file, object position) { return Seek(Owned(make_sequence({file, position}))); }

TEST(Files, OpenTakesTheLowestFreeNumberUntilTheTableIsFull) {
    EXPECT_EQ(QOpen("missing", "r"), -1);
    EXPECT_EQ(QOpen("missing", "u"), -1);
    // Numbers 0 to 2 belong to the standard streams, which leaves 22 to hand out.
    for (int file = 3; file <= 24; ++file) ASSERT_EQ(QOpen("many", "w"), file);
    // A missing file alone would give -1, so the full table is noticed before the file is looked
    // for.
    EXPECT_FATAL(QOpen("missing", "r"), "can't open -- too many open files");
    // 7.9 is cut to 7, and the next open gets that number back.
    QClose(parse("7.9"));
    EXPECT_EQ(QOpen(parse("\"many\""), parse("\"rb\"")), 7);
    for (int file = 3; file <= 24; ++file) QClose(file);
}

TEST(Files, OpenRejectsBadArguments) {
    EXPECT_FATAL(QOpen(0, 0), "open mode must be a sequence");
    EXPECT_FATAL(QOpen(0, parse("\"r\"")), "device or file name must be a sequence");
    EXPECT_EQ(QOpen(std::string(254, 'n'), "r"), -1);
    // The mode is invalid too, so this also fixes the order: the length of the name is checked
    // before the mode.
    EXPECT_FATAL(QOpen(std::string(255, 'n'), "?"), "file name for open() is too long");
    for (const char* mode : {"", "rw", "r+", "rbbb"}) EXPECT_FATAL(QOpen("name", mode), "invalid open mode");
}

TEST(Files, BadFileNumbersAreReported) {
    EXPECT_FATAL(QGets(parse("{}")), "file number must be an atom");
    EXPECT_FATAL(QGetc(25), "bad file number (25)");
    EXPECT_FATAL(QClose(-1), "bad file number (-1)");
    // 24 is the last number in the table, so it is valid but unused, while 25 above is out of
    // range.
    EXPECT_FATAL(QPuts(24, 'x'), "file number 24 is not open");
    EXPECT_FATAL(QGets(STANDARD_OUTPUT), "wrong file mode for attempted operation");
    EXPECT_FATAL(flush_file(STANDARD_INPUT), "wrong file mode for attempted operation");
    EXPECT_FATAL(Where(24), "file must be open for where()");
    EXPECT_FATAL(seek_to(24, 0), "file must be open for seek()");
    EXPECT_FATAL(Seek(parse("{1}")), "{file, position}");
}

TEST(Files, LinesOfAnyLengthAndContentComeBackWhole) {
    // The s suffix keeps the zero byte, which would otherwise end the string. The carriage return
    // must also survive.
    std::vector<std::string> lines = {"\n", "a\0\xFF\r\n"s};
    for (const int size : {1038, 1039, 1040, 5000}) lines.push_back(std::string(size, 'x') + "\n");
    lines.push_back("no line end");
    written_by([&](int file) {
        for (const std::string& line : lines) QPuts(file, Owned(NewString(line)));
    });
    const int file = QOpen("written", "r");
    for (const std::string& line : lines) EXPECT_EQ(next_line(file), line);
    EXPECT_EQ(next_line(file), "-1");
    QClose(file);
}

TEST(Files, PutsWritesLowBytes) {
    EXPECT_EQ(written_by([](int file) {
                  // 66.7 is cut to 66, and 323 keeps only its low byte, 323 - 256 = 67, which is
                  // C.
                  QPuts(file, parse("{65, 66.7, 323}"));
                  QPuts(file, 'D');
              }),
              "ABCD");
    EXPECT_FATAL(QPuts(STANDARD_OUTPUT, parse("{65, {66}}")), "sequence found inside character string");
}

TEST(Files, ReadingGoesOnWhenTheFileHasGrown) {
    // Byte 255 must not be confused with -1, the answer at end of file.
    create_file("log", "\xFF");
    const int reader = QOpen("log", "r");
    const int writer = QOpen("log", "a");
    EXPECT_EQ(QGetc(reader), 255);
    EXPECT_EQ(QGetc(reader), -1);
    QPuts(writer, 'b');
    // Without this the byte could stay in the writer's buffer and the reader would still see the
    // end. The reader must also forget the end it has already met.
    flush_file(writer);
    EXPECT_EQ(QGetc(reader), 'b');
    QClose(reader);
    QClose(writer);
}

TEST(Files, AnUpdateFileIsReadAndWrittenInTurn) {
    create_file("update", "abcdef");
    const int file = QOpen("update", "ub");
    EXPECT_EQ(QGetc(file), 'a');
    // C streams need a seek or flush between reading and writing. The test does none here, so the
    // runtime must handle the change of direction itself.
    QPuts(file, "B");
    EXPECT_EQ(QGetc(file), 'c');
    EXPECT_EQ(Where(file), 3);
    // Position -1 is the end of the file, so G is appended; any lower position is refused with -1.
    EXPECT_EQ(seek_to(file, -1), 0);
    QPuts(file, "G");
    EXPECT_EQ(seek_to(file, -2), -1);
    EXPECT_EQ(seek_to(file, 0), 0);
    EXPECT_EQ(next_line(file), "aBcdefG");
    // A position past the end is allowed. This one is too large for a small integer, so Where
    // gives it back as a double.
    EXPECT_EQ(seek_to(file, NewDouble(2e9)), 0);
    EXPECT_EQ(show_new(Where(file)), "2000000000.0");
    QClose(file);
}

TEST(Files, AReportFollowsTheOutputBeforeIt) {
    const auto share_one_pipe = [] {
        // With both streams in one pipe the order of writing shows: buffered output must be
        // flushed before the report is written.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        QPuts(STANDARD_OUTPUT, "unfinished line");
        RTFatal("late");
    };
    EXPECT_FATAL(share_one_pipe(), "unfinished line\nFatal run-time error:\nlate\n\n");
}

TEST(Files, AClosedStandardStreamIsLeftAlone) {
    const auto close_all_and_fail = [] {
        for (const int file : {STANDARD_INPUT, STANDARD_OUTPUT, STANDARD_ERROR}) QClose(file);
        // If the standard descriptors were really released, these files would take them over, and
        // the stray output of the command below would land in them.
        for (const char* name : {"first", "second", "third"}) QPuts(QOpen(name, "w"), name);
        if (std::system("echo stray; echo stray >&2") != 0) std::abort();
        wait_for_one_key();
        QPuts(STANDARD_OUTPUT, "lost");
    };
    // The error stream is closed, so nothing is shown, but the report file is still written.
    EXPECT_EXIT(close_all_and_fail(), testing::ExitedWithCode(1), "^$");
    EXPECT_EQ(contents_of("qx.err"), "Fatal run-time error:\nfile number 1 is not open\n");
    for (const char* name : {"first", "second", "third"}) EXPECT_EQ(contents_of(name), name);
}

}  // namespace
