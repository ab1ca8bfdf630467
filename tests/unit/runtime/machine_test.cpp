/*
 * Checks the numbered machine services, directory listings, and the date, command and environment
 * calls. Arguments are usually written as source text, parsed, passed with a service code, and the
 * answer is compared in its shown form. Misuse must end the run with a message, while ordinary
 * failures such as a missing directory give an answer the program can test. The directory tests
 * use relative paths and so depend on the current directory.
 */
#include "runtime/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/allocator.h"
#include "runtime/convert.h"
#include "runtime/process.h"
#include "tests/unit/support.h"

using namespace runtime;

namespace {

std::string service(object code, std::string_view argument) {
    return show_new(machine(code, parse(argument)));
}

// A string literal for parse; the length counts the spaces without the quotes.
std::string text(std::size_t length) { return '"' + std::string(length, ' ') + '"'; }

TEST(Machine, ServicesWithPlainAnswers) {
    // An impossible allocation answers 0. Float bytes come lowest first: 1 is 3FF0000000000000 in
    // hexadecimal, so 240 and 63 stand last. -1e300 is too large for a 32-bit float and becomes
    // minus infinity. On the way back only the low byte of each element counts, so 256 acts as 0.
    const std::tuple<Service, const char*, const char*> cases[] = {
        {M_PLATFORM, "0", "3"},
        {M_INSTANCE, "0", "0"},
        {M_SET_ACTIVE_PAGE, "0", "1"},
        {M_ALLOCATE, "-1", "0"},
        {M_ALLOCATE, "1e12", "0"},
        {M_FREE, "0", "1"},
        {M_SLEEP, "-1", "1"},
        {M_ATOM_TO_FLOAT64, "1", "{0,0,0,0,0,0,240,63}"},
        {M_ATOM_TO_FLOAT32, "0.1", "{205,204,204,61}"},
        {M_ATOM_TO_FLOAT32, "-1e300", "{0,0,128,255}"},
        {M_FLOAT64_TO_ATOM, "{0,0,0,0,0,256,240,63.0}", "1.0"},
        {M_FLOAT32_TO_ATOM, "{0,0,32,192}", "-2.5"},
    };
    for (const auto& [code, argument, expected] : cases) EXPECT_EQ(service(code, argument), expected) << code;
    // The fraction of a service code is dropped, so this gives the same answer as M_PLATFORM.
    EXPECT_EQ(service(parse("53.9"), "0"), "3");
}

TEST(Machine, MisuseIsFatal) {
    // 67.0 is taken as 67, but -0.5 is refused instead of being cut to 0, and so are nan and
    // 1073741823.0, which is 2 to the power 30 less 1. The integer -1 gets further and is reported
    // as not supported.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"39", "0", "machine_proc/func(39,...) not supported"},
        {"-1", "0", "machine_proc/func(-1,...) not supported"},
        {"67.0", "0", "machine_proc/func(67,...) not supported"},
        {"-0.5", "0", "the first argument of machine_proc/func must be a small positive integer"},
        {"1073741823.0", "0", "must be a small positive integer"},
        {"nan", "0", "must be a small positive integer"},
        {"{}", "0", "the first argument of machine_proc/func must be an integer"},
        {"11", "0", "draw_line() is not supported in Qelm for Linux"},
        {"31", "1", "set_active_page is not supported in Qelm for Linux"},
        {"17", "{}", "free: an integer was expected, not a sequence"},
        {"22", text(256), "name for dir() is too long"},
        {"44", "{1, 2}", "mem_copy(): a sequence {destination, source, count} was expected"},
        {"46", "{}", "in machine_func an atom was expected, not a sequence"},
        {"47", "{1, 2, 3, 4}", "sequence has wrong length"},
    };
    for (const auto& [code, argument, message] : cases) EXPECT_FATAL(service(parse(code), argument), message);
}

TEST(Machine, FreeTakesABlockOfTheCLibrary) {
    // strdup allocates with malloc, so M_FREE must accept blocks that M_ALLOCATE did not hand out.
    void* block = strdup("from the C library");
    const Owned address(make_address(block));
    EXPECT_EQ(machine(M_FREE, address), 1);
}

// The entries by name, each without its name.
std::map<std::string, std::string> listing(std::string_view path) {
    std::map<std::string, std::string> entries;
    // The path must exist: for a missing one the answer is the atom -1, which has no elements to
    // walk through.
    const Owned found(machine(M_DIR, Owned(NewString(path))));
    for (const object entry : elements(found)) {
        // The first use of a name creates an empty string. A name listed twice would have its
        // fields joined and fail the comparison.
        std::string& rest = entries[MakeCString(elements(entry)[0])];
        // Every field is followed by a space, so the expected texts end with one too.
        for (const object field : elements(entry).subspan(1)) rest += show(field) + " ";
    }
    return entries;
}

TEST(Directories, ListEntriesWithSizeAndLocalTime) {
    std::filesystem::create_directory("listed");
    std::ofstream("listed/big").close();
    // The size does not fit 32 bits and must come back as a double. Growing the file this way
    // normally takes no disk space for the gap.
    std::filesystem::resize_file("listed/big", 5'000'000'000);
    // The link has no target to take a size or time from, but it must still be listed, with zeros.
    std::filesystem::create_symlink("nowhere", "listed/dangling");
    std::tm local{};
    strptime("2024-02-29 13:14:15", "%F %T", &local);
    // A negative value lets mktime work out whether summer time applies on that date.
    local.tm_isdst = -1;
    // The first is the access time, set to 1970, and the second the modification time, so a
    // listing that used the wrong one would show.
    const timespec times[] = {{}, {std::mktime(&local), 0}};
    utimensat(AT_FDCWD, "listed/big", times, 0);

    auto entries = listing("listed");
    // The two created entries, plus "." and "..".
    EXPECT_EQ(entries.size(), 4U);
    // 100 is the character d, which marks a directory.
    EXPECT_TRUE(entries[".."].starts_with("{100} "));
    EXPECT_EQ(entries["big"], "{} 5000000000.0 2024 2 29 13 14 15 ");
    EXPECT_EQ(entries["dangling"], "{} 0 0 0 0 0 0 0 ");
    // The path of a plain file lists just that file.
    EXPECT_EQ(listing("listed/big"), (decltype(entries){{"big", entries["big"]}}));
    EXPECT_EQ(service(M_DIR, R"("listed/missing")"), "-1");
}

TEST(Directories, ChangingReportsSuccess) {
    const std::string start = std::filesystem::current_path();
    std::filesystem::create_directory("inner");
    EXPECT_EQ(service(M_CHDIR, R"("missing")"), "0");
    EXPECT_EQ(service(M_CHDIR, R"("inner")"), "1");
    EXPECT_EQ(MakeCString(Owned(machine(M_CURRENT_DIR, 0))), start + "/inner");
    // The current directory belongs to the whole process, so later tests with relative paths need
    // it put back.
    std::filesystem::current_path(start);
}

TEST(Process, DateCountsMonthsAndDaysFromOne) {
    const std::time_t before = std::time(nullptr);
    const Owned date(Date());
    const auto field = elements(date);
    std::tm local{};
    // tm_year counts from 1900 and the value is used as it is, so Date counts years the same way.
    local.tm_year = field[0];
    local.tm_mon = field[1] - 1;
    local.tm_mday = field[2];
    local.tm_hour = field[3];
    local.tm_min = field[4];
    local.tm_sec = field[5];
    // Taken from the clock, because a time in the hour repeated at the end of summer time would
    // otherwise be ambiguous.
    local.tm_isdst = std::localtime(&before)->tm_isdst;
    // Besides the time, mktime fills in tm_wday and tm_yday, which the last two checks need. Both
    // count from zero, so Sunday becomes 1.
    const std::time_t told = std::mktime(&local);
    EXPECT_TRUE(before <= told && told <= std::time(nullptr));
    EXPECT_EQ(field[6], local.tm_wday + 1);
    EXPECT_EQ(field[7], local.tm_yday + 1);
}

TEST(Process, CommandsHaveALengthLimit) {
    // A command of spaces does nothing and succeeds. One more character and it is refused with -1,
    // while system_call makes the same length fatal.
    EXPECT_EQ(system_exec_call(parse(text(1039)), 2), 0);
    EXPECT_EQ(system_exec_call(parse(text(1040)), 2), -1);
    EXPECT_FATAL(system_call(parse(text(1040)), 2), "system() command is too long");
}

TEST(Process, ArgumentsOfTheWrongKindAreFatal) {
    EXPECT_FATAL(system_call(1, 2), "first argument of system() must be a sequence");
    EXPECT_FATAL(system_exec_call(parse("{}"), parse("{}")),
                 "second argument of system_exec() must be an atom");
    EXPECT_FATAL(QGetEnv(1), "argument to getenv must be a sequence");
}

}  // namespace
