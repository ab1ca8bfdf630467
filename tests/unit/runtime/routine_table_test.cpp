/*
 * Checks how a routine name is resolved to an id and how calls by id are checked. Each test works
 * on small tables that the fixture installs in the runtime's globals, and an id is the index of a
 * row.
 */
#include "runtime/routine_table.h"

#include "tests/unit/support.h"

using namespace runtime;

namespace {

class RoutineTable : public testing::Test {
    // After the function come the position from which the name is visible, the file, and the
    // number of arguments. A negative file number makes the name visible to other files as well.
    static constexpr RoutineEntry ROUTINES[] = {
        {"difference", [](Arguments x) { return x[0] - x[1]; }, 10, -1, 2},
        {"twin", nullptr, 20, -1},
        {"twin", nullptr, 30, -2},
        {"twin", nullptr, 40, 3},
        {"secret", nullptr, 50, 2},
    };
    // From position 35 in file 3, "two" stands for file 2.
    static constexpr NamespaceEntry NAMESPACES[] = {{"two", 2, 35, 3}};

    void SetUp() override {
        rt00 = ROUTINES;
        rt01 = NAMESPACES;
    }

    void TearDown() override {
        // The tables are global, so they are emptied to keep them out of later tests.
        rt00 = {};
        rt01 = {};
    }
};

TEST_F(RoutineTable, ANameMeansWhatIsVisibleAtThatPlace) {
    // Two visible twins are ambiguous from position 30, giving -1, but file 3 prefers its own from
    // 40. A prefix selects among the public names of its file, so "two:secret" fails; blanks
    // around the prefix are ignored.
    const struct {
        int seq_num, file_num;
        std::string_view name;
        int id;
    } cases[] = {
        {10, 4, "difference", 0},   {9, 4, "difference", -1},  {29, 4, "twin", 1},
        {30, 4, "twin", -1},        {40, 3, "twin", 3},        {99, 2, "secret", 4},
        {99, 3, "secret", -1},      {35, 3, "two:twin", 2},    {34, 3, "two:twin", -1},
        {99, 4, "two:twin", -1},    {99, 3, "two:secret", -1}, {99, 3, " :twin", -1},
        {99, 3, " two\t: twin", 2},
    };
    for (const auto& [seq_num, file_num, name, id] : cases) {
        EXPECT_EQ(CRoutineId(seq_num, file_num, name), id) << name << " at " << seq_num << " in " << file_num;
    }
}

TEST_F(RoutineTable, CallsAreChecked) {
    const object arguments[] = {5, 3};
    EXPECT_EQ(call_routine(0, arguments), 2);
    EXPECT_FATAL(call_routine(0, {}), "wrong number of arguments for difference()");
    // This row has a null function, which must be reported and not called.
    EXPECT_FATAL(call_routine(1, {}), "cannot be called");
    EXPECT_FATAL(call_routine(5, {}), "invalid routine id (5)");
    EXPECT_FATAL(call_routine(-1, {}), "invalid routine id (-1)");
}

}  // namespace
