// The standard routines in the routine-name table, and those that call others through it.
#include "stdlib/routines.h"

#include <algorithm>
#include <filesystem>

#include "runtime/convert.h"
#include "runtime/fatal.h"
#include "runtime/search.h"
#include "stdlib/file.h"
#include "stdlib/sort.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

using namespace runtime;
using namespace stdlib;

namespace {

// These numbers are positions in the routine table: the two routines of the test come first, and
// the standard ones follow from 2 on.
enum TestRoutine { DESCENDING_TENS, VISIT, FIRST_STANDARD_ROUTINE };

std::string visited;

// The arguments are swapped, so larger numbers come first, and the integer division makes numbers
// with the same tens equal, such as 11 and 12.
object descending_tens(Arguments x) { return compare(x[1] / 10, x[0] / 10); }

object visit(Arguments x) {
    const std::string name = MakeCString(elements(x[1]).front());
    visited += MakeCString(x[0]) + ":" + name + " ";
    // The 7 stops walk_dir, which passes it on as its own result. The zero is a double, so the
    // walk must go on for a zero of that kind too.
    return name == "stop" ? 7 : NewDouble(0);
}

class Routines : public testing::Test {
    std::vector<RoutineEntry> table = {{"descending_tens", descending_tens, 1, 1, 2},
                                       {"visit", visit, 2, 1, 2}};

    void SetUp() override {
        list_routines(table);
        // rt00 is set after list_routines has run, so that it takes in the standard routines as
        // well.
        rt00 = table;
    }

    void TearDown() override { rt00 = {}; }
};

std::string call(std::string_view name, std::string_view arguments) {
    return show_new(call_routine(CRoutineId(END_OF_PROGRAM, 1, name), elements(parse(arguments))));
}

TEST_F(Routines, AreCalledByNameWithTheirArgumentsInOrder) {
    EXPECT_EQ(call("sprint", "{12}"), "{49,50}");
    EXPECT_EQ(call("wildcard_match", "{\"a*\", \"ab\"}"), "1");
    EXPECT_EQ(call("sleep", "{-1}"), "0");
    EXPECT_EQ(call("atom_to_float32", "{1}"), "{0,0,128,63}");
    EXPECT_EQ(call("float64_to_atom", "{{0, 0, 0, 0, 0, 0, 240, 63}}"), "1.0");

    create_file("five", "12345");
    // The calls below name file 3 outright, so the test cannot go on if another number is given
    // out.
    ASSERT_EQ(QOpen("five", "r"), 3);
    EXPECT_EQ(call("seek", "{3.5, 4}"), "0");
    EXPECT_EQ(call("where", "{3}"), "4");
    EXPECT_EQ(call("lock_file", "{3, 1, {}}"), "1");
    QClose(3);
}

TEST_F(Routines, SurviveArgumentsOfAnyKind) {
    const auto ends_properly = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) <= 1; };
    const Owned nest = parse("{{}}");
    for (int id = FIRST_STANDARD_ROUTINE; id < std::ssize(rt00); ++id) {
        for (const object argument : {0, static_cast<object>(nest)}) {
            const std::vector<object> arguments(rt00[id].num_args, argument);
            // Each call has a child process to itself. Cleanup(0) ends it with status 0 if the
            // routine returns, and a fatal error ends it with 1; death by a signal fails the test.
            EXPECT_EXIT((call_routine(id, arguments), Cleanup(0)), ends_properly, "") << rt00[id].name;
        }
    }
}

TEST_F(Routines, SortPutsAtomsFirstAndLeavesItsArgumentAlone) {
    const Owned mixed = parse("{3, \"b\", 1.5, \"a\", {}}");
    EXPECT_EQ(show_new(sort(mixed)), "{1.5,3,{},{97},{98}}");
    EXPECT_EQ(show(mixed), "{3,{98},1.5,{97},{}}");
    EXPECT_EQ(show_new(sort(parse("{}"))), "{}");

    std::vector<object> numbers;
    // This yields 0 to 502 in scattered order, 497 of them twice, so the sort also meets
    // duplicates.
    for (int i = 0; i < 1000; ++i) numbers.push_back(i * 7919 % 503);
    const Owned sorted(sort(Owned(make_sequence(numbers))));
    std::ranges::sort(numbers);
    EXPECT_TRUE(std::ranges::equal(elements(sorted), numbers));
}

// At a gap of 2 the 12 is set against the 0 two places before it. Its tens are higher, so the two
// change places across the 11, which gives 12, 11, 0.
TEST_F(Routines, CustomSortFollowsItsRoutine) {
    // The pass with a gap of 2 moves 12 ahead of 11, which counts as its equal.
    EXPECT_EQ(show_new(custom_sort(DESCENDING_TENS, parse("{0, 11, 12, 1, 2, 3, 4, 5, 6, 7}"))),
              "{12,11,0,1,2,3,4,5,6,7}");
}

TEST_F(Routines, WalkDirVisitsInOrderUntilToldToStop) {
    std::filesystem::create_directories("top/b");
    for (const char* name : {"top/c", "top/b/inner", "top/a"}) create_file(name, "");
    const auto walk = [](std::string_view path, bool subdirectories) {
        const std::string answer = show_new(walk_dir(Owned(NewString(path)), VISIT, subdirectories));
        // answer has to be worked out first, since the walk is what fills visited; the exchange
        // then empties it for the next walk.
        return std::exchange(visited, "") + answer;
    };
    EXPECT_EQ(walk("missing", true), "-1");
    EXPECT_EQ(walk("top//", false), "top:a top:b top:c 0");
    EXPECT_EQ(walk("top", true), "top:a top:b top/b:inner top:c 0");
    create_file("top/b/stop", "");
    EXPECT_EQ(walk("top", true), "top:a top:b top/b:inner top/b:stop 7");
}

}  // namespace
