"""Machine code, shared libraries and call-backs, from a Qelm program. The argument is the test library."""

import signal
import sys
import unittest
from pathlib import Path

import interpreter
from checks import PRELUDE, ProgramTest

FOREIGN = Path(sys.argv.pop(1)).resolve()
FILES = {"foreign.dll": FOREIGN.read_bytes()}
C_LIBRARY = "msvcrt.dll" if interpreter.WINDOWS else "libc.so.6"
CDECL = "+" if interpreter.WINDOWS else ""

LIBRARIES = f"""
constant foreign = machine_func(OPEN_DLL, "./foreign.dll"), c_library = machine_func(OPEN_DLL, "{C_LIBRARY}")
function cdecl(atom library, sequence name, sequence types, atom result)
    return machine_func(DEFINE_C, {{library, "{CDECL}" & name, types, result}})
end function
function cdecl_back(integer id)
    return machine_func(CALL_BACK, {{'+', id}})
end function
constant apply = cdecl(foreign, "apply", {{POINTER, INT}}, INT)
atom stub
"""

HEAP_ROUTINES = """
constant FREE = 17, kernel = machine_func(OPEN_DLL, "kernel32.dll"), c_library = machine_func(OPEN_DLL, "msvcrt.dll"),
    heap = c_func(machine_func(DEFINE_C, {kernel, "GetProcessHeap", {}, POINTER}), {}),
    heap_free = machine_func(DEFINE_C, {kernel, "HeapFree", {POINTER, INT, POINTER}, INT}),
    heap_resize = machine_func(DEFINE_C, {kernel, "HeapReAlloc", {POINTER, INT, POINTER, INT}, POINTER}),
    heap_size = machine_func(DEFINE_C, {kernel, "HeapSize", {POINTER, INT, POINTER}, INT}),
    malloc = machine_func(DEFINE_C, {c_library, "+malloc", {INT}, POINTER}),
    resize = machine_func(DEFINE_C, {c_library, "+realloc", {POINTER, INT}, POINTER}),
    free = machine_func(DEFINE_C, {c_library, "+free", {POINTER}, 0})
"""


def call_backs_of_every_count(convention, removed):
    """Checks that each gets its arguments and removes `removed` bytes for each."""
    source = LIBRARIES + """
        constant call_with_nine = cdecl(foreign, "call_with_nine", {POINTER, POINTER}, INT),
            removed = machine_func(ALLOCATE, 4)
        """
    for count in range(10):
        names = [f"a{n}" for n in range(count)]
        source += f"""
            function takes{count}({", ".join("atom " + name for name in names)})
                check("arguments", {{{", ".join(names)}}}, {{{", ".join(map(str, range(1, count + 1)))}}})
                return -{count}
            end function
            stub = machine_func(CALL_BACK, {convention % f'routine_id("takes{count}")'})
            check("result", c_func(call_with_nine, {{stub, removed}}), -{count})
            check("removed", peek4s(removed), {removed * count})
            """
    return source


class Everywhere(ProgramTest):
    def test_machine_code_runs_in_allocated_memory(self):
        self.assert_passes("""
            constant sizes = {6, 3000000}
            integer code
            for i = 1 to length(sizes) do
                code = machine_func(ALLOCATE, sizes[i]) + sizes[i] - 6
                poke(code, {#B8, i, 0, 0, 0, #C3})  -- mov eax, i; ret
                call(code)
                check("result", c_func(machine_func(DEFINE_C, {{}, code, {}, INT}), {}), i)
            end for
            """)

    def test_qsort_compares_through_a_call_back(self):
        self.assert_passes(LIBRARIES + """
            function order(atom a, atom b)
                return compare(peek4s(a), peek4s(b))
            end function
            constant data = machine_func(ALLOCATE, 24)
            poke4(data, {5, -3, 2000000000, 0, 5, 1})
            c_proc(cdecl(c_library, "qsort", {POINTER, INT, INT, POINTER}, 0),
                   {data, 6, 4, cdecl_back(routine_id("order"))})
            check("sorted", peek4s({data, 6}), {-3, 0, 1, 5, 5, 2000000000})
            check("variable", peek4s(machine_func(DEFINE_C_VAR, {foreign, "foreign_variable"})), 1234)
            """, files=FILES)

    def test_call_backs_nest_and_may_define_routines(self):
        self.assert_passes(LIBRARIES + """
            function total(integer n)
                if n = 0 then return 0 end if
                return n + c_func(cdecl(foreign, "apply", {POINTER, INT}, INT), {stub, n - 1})
            end function
            stub = cdecl_back(routine_id("total"))
            check("total", c_func(apply, {stub, 100}), 5050)
            """, files=FILES)

    def test_an_error_in_a_call_back_shows_it_in_the_traceback(self):
        caller = "Windows" if interpreter.WINDOWS else "external program"
        self.assertRegex(self.report_of(LIBRARIES + """
            function inverse(integer n)
                if n = 0 then return 1 / n end if
                return c_func(apply, {stub, n - 1})
            end function
            stub = cdecl_back(routine_id("inverse"))
            ? c_func(apply, {stub, 1})
            """, files=FILES),
            rf"(?s)in function inverse\(\).*divide by 0.*n = 0.*\^\^\^ call-back from {caller}\n"
            rf".*called from main.qx:\d+ in function inverse\(\).*n = 1.*\^\^\^ call-back from {caller}\n"
            r".*called from main.qx:\d+")

    def test_endless_call_backs_end_with_a_message(self):
        self.assertIn("Your program has run out of memory.", self.report_of(LIBRARIES + """
            function endless(integer n)
                return c_func(apply, {stub, n})
            end function
            stub = cdecl_back(routine_id("endless"))
            ? endless(0)
            """, files=FILES))


class Linux(ProgramTest):
    def test_the_heap_and_the_stack_are_not_executable(self):
        result = interpreter.run_source(PRELUDE + LIBRARIES + """
            constant code = machine_func(ALLOCATE, 1), heap = c_func(cdecl(c_library, "malloc", {INT}, POINTER), {1}),
                maps = open("/proc/self/maps", "r")
            object line
            poke(code, #C3)
            poke(heap, #C3)
            call(code)
            line = gets(maps)
            while sequence(line) do
                if match("[stack]", line) then puts(1, line[find(' ', line) + 1..find(' ', line) + 3]) end if
                line = gets(maps)
            end while
            close(1)
            call(heap)
            """, files=FILES, wrapper=["prlimit", "--core=0"])
        self.assertEqual((result.output, result.status), ("rw-", -signal.SIGSEGV))


    def test_a_fault_leaves_the_streams_of_other_code_alone(self):
        # One stream's writer is a Qelm routine, and a stray write has spoiled the other one's record.
        streams = {"written": '"open_written_by", {POINTER}, POINTER), {cdecl_back(routine_id("writer"))}',
                   "spoiled": '"spoiled_stream", {}, POINTER), {}'}
        for kind, opening in streams.items():
            with self.subTest(stream=kind):
                result = interpreter.run_source(PRELUDE + LIBRARIES + f"""
                    function writer(atom cookie, atom bytes, atom size)
                        puts(2, "the writer ran\\n")
                        return size
                    end function
                    stub = c_func(cdecl(foreign, {opening})
                    puts(1, "before\\n")
                    poke(16, 1)
                    """, files=FILES, wrapper=["prlimit", "--core=0"])
                self.assertEqual((result.status, result.output, result.errors),
                                 (-signal.SIGSEGV, "before\n", ""))

    def test_a_fault_handler_set_before_the_program_started_reports_the_fault(self):
        # As a sanitizer's does.
        result = interpreter.run_source("poke(16, 1)", environment={"LD_PRELOAD": FOREIGN,
                                                                     "FOREIGN_REPORTS_FAULTS": 1})
        self.assertEqual(result.status, 99)
        self.assertIn("the fault was reported\n", result.errors)


class I386(ProgramTest):
    def test_routines_may_remove_their_arguments_or_leave_them(self):
        self.assert_passes(LIBRARIES + """
            constant difference = machine_func(DEFINE_C, {foreign, "stdcall_difference", {INT, INT}, INT}),
                product = machine_func(DEFINE_C, {foreign, "stdcall_product", {DOUBLE, INT}, DOUBLE}),
                echo = cdecl(foreign, "echo", {INT}, INT)
            for i = 1 to 20 do
                check("results", {c_func(difference, {i, 3}), c_func(product, {0.5, i}), c_func(echo, {i})},
                      {i - 3, i / 2, i})
            end for
            """, files=FILES)

    def test_plain_call_backs_follow_the_platform(self):
        self.assert_passes(call_backs_of_every_count("%s", 4 if interpreter.WINDOWS else 0), files=FILES)

    def test_cdecl_call_backs_leave_their_arguments(self):
        self.assert_passes(call_backs_of_every_count("{'+', %s}", 0), files=FILES)


class Windows(ProgramTest):
    def test_system_libraries_can_be_called(self):
        self.assert_passes("""
            constant kernel = machine_func(OPEN_DLL, "kernel32.dll"),
                module = machine_func(DEFINE_C, {kernel, "GetModuleHandleA", {POINTER}, POINTER}),
                scale = machine_func(DEFINE_C, {kernel, "MulDiv", {INT, INT, INT}, INT})
            check("MulDiv", c_func(scale, {-600, 7, 3}), -1400)
            check("instance", machine_func(INSTANCE, 0), c_func(module, {0}))
            check("platform", machine_func(PLATFORM, 0), 2)
            check("no library", machine_func(OPEN_DLL, "missing.dll"), 0)
            check("no routine", machine_func(DEFINE_C, {kernel, "Missing", {}, 0}), -1)
            """)

    def test_allocated_blocks_are_the_process_heaps_and_run_code(self):
        self.assert_passes(HEAP_ROUTINES + """
            atom block, other
            function runs(atom code, integer n)
                poke(code, {#B8, n, 0, 0, 0, #C3})  -- mov eax, n; ret
                return c_func(machine_func(DEFINE_C, {{}, code, {}, INT}), {})
            end function
            block = machine_func(ALLOCATE, 6)
            check("code", runs(block, 1), 1)
            check("size", c_func(heap_size, {heap, 0, block}), 6)
            block = c_func(resize, {block, 300000})
            check("resized", {c_func(heap_size, {heap, 0, block}), peek({block, 6})}, {300000, {#B8, 1, 0, 0, 0, #C3}})
            check("code in the moved block", runs(block + 300000 - 6, 2), 2)
            block = c_func(heap_resize, {heap, 0, block, 100000})
            check("heap resized", {c_func(heap_size, {heap, 0, block}), peek(block)}, {100000, #B8})
            c_proc(free, {block})
            other = c_func(malloc, {10})
            poke(other, "C library")
            other = c_func(resize, {other, 20000})
            check("C library's block", peek({other, 9}), "C library")
            c_proc(free, {other})
            machine_proc(FREE, c_func(malloc, {10}))
            constant sizes = {100, 100000, 3000000}  -- the last is a mapping of its own
            integer bytes
            for i = 1 to 3 * length(sizes) do
                bytes = sizes[remainder(i, 3) + 1]
                block = machine_func(ALLOCATE, bytes)
                check("code in reused memory", runs(block + bytes - 6, i), i)
                check("freed", c_func(heap_free, {heap, 0, block}), 1)
            end for
            """)

    def test_freeing_what_is_not_a_block_is_fatal(self):
        for address in ["block", "16"]:  # a freed block, and an address that no heap has
            with self.subTest(address):
                self.assertIn("free: the address is not that of an allocated block", self.report_of(f"""
                    constant FREE = 17, block = machine_func(ALLOCATE, 8)
                    machine_proc(FREE, block)
                    machine_proc(FREE, {address})
                    """))

    def test_only_a_plus_names_a_convention(self):
        self.assertIn("unsupported calling convention - use '+' for CDECL",
                      self.report_of("? machine_func(DEFINE_C, {{}, {'-', 8}, {}, 0})"))


if __name__ == "__main__":
    suites = {"linux-i386": ["Linux", "I386"], "windows": ["Windows", "I386"]}
    unittest.main(defaultTest=["Everywhere", *suites.get(interpreter.BUILD, ["Linux"])])
