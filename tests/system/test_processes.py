"""The command line, other programs, directories and locks."""

import datetime
import os
import shutil
import signal
import subprocess
import unittest
from pathlib import Path
from unittest import mock

import interpreter
from checks import PRELUDE, ProgramTest

SHOW_ARGUMENTS = """
constant arguments = command_line()
for i = 3 to length(arguments) do puts(1, '[' & arguments[i] & ']') end for
"""


class Everywhere(ProgramTest):
    def test_arguments_and_environment_arrive(self):
        self.assert_passes("""
            check("arguments", arguments[2..$], {"main.qx", "a", "b c", ""})
            check("set", getenv("QELM_GREETING"), "hello there")
            check("unset", getenv("QELM_NOTHING"), -1)
            """, arguments=["a", "b c", ""], environment={"QELM_GREETING": "hello there"})

    def test_output_is_flushed_before_a_command(self):
        shell = "cmd /c " if interpreter.WINDOWS else ""
        self.assert_output(interpreter.run_source(f"""
            puts(1, "one ")
            puts(open("unclosed", "w"), "three ")
            system("echo two", 2)
            puts(1, gets(open("unclosed", "r")))
            ? system_exec("{shell}echo four", 2)
            """), "one two\nthree four\n0\n")

    def test_a_fault_ends_the_process_as_it_did_but_after_what_was_written(self):
        # Under Wine the status is the low byte of the exception's code. The address is not 0, which the
        # checked build's sanitizer reports before the processor can.
        faults = {"poke(16, 1)": 0x05 if interpreter.WINDOWS else -signal.SIGSEGV,
                  "poke(code, {#0F, #0B}) call(code)": 0x1D if interpreter.WINDOWS else -signal.SIGILL}
        for fault, status in faults.items():
            with self.subTest(fault=fault):
                result = interpreter.run_source(f"""
                    constant code = machine_func(16, 2)
                    puts(1, "before\\n")
                    puts(open("notes", "w"), "noted")
                    {fault}
                    puts(1, "after\\n")
                    """, wrapper=["prlimit", "--core=0"])
                self.assertEqual((result.status, result.output, result.files.get("notes")),
                                 (status, interpreter.native_lines("before\n"), "noted"))
                if not interpreter.WINDOWS:
                    self.assertEqual(result.errors, "")


class Linux(ProgramTest):
    def test_a_fault_ends_the_process_by_its_own_signal_when_nobody_reads_its_output(self):
        source = "puts(1, repeat('x', 100))\npoke(16, 1)\n"
        with interpreter.workspace({interpreter.MAIN_FILE: source}) as directory:
            reader, writer = os.pipe()
            os.close(reader)
            with open(writer, "wb") as output:
                result = subprocess.run(["prlimit", "--core=0", *interpreter.COMMAND, interpreter.MAIN_FILE],
                                        cwd=directory, env=interpreter.plain_environment(),
                                        stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.PIPE,
                                        timeout=interpreter.HANG_SECONDS, check=False)
        self.assertEqual((result.returncode, result.stderr), (-signal.SIGSEGV, b""))

    def test_system_exec_gives_the_raw_status(self):
        self.assert_passes("""
            check("exit", system_exec("exit 3", 2), 768)
            check("signal", system_exec("kill -9 $$", 2), 9)
            """)

    def test_locks_hold_against_another_process(self):
        self.assert_passes("""
            constant file = open("data", "u"), SHARED = 1, EXCLUSIVE = 2
            function open_to_others()
                return {system_exec("flock -n -s data true", 2), system_exec("flock -n -x data true", 2)} = 0
            end function
            check("shared", machine_func(LOCK_FILE, {file, SHARED, {}}) & open_to_others(), {1, 1, 0})
            check("exclusive", machine_func(LOCK_FILE, {file, EXCLUSIVE, {}}) & open_to_others(), {1, 0, 0})
            check("refused", machine_func(LOCK_FILE, {open("data", "r"), SHARED, {}}), 0)
            check("unlocked", machine_func(UNLOCK_FILE, {file, {}}) & open_to_others(), {1, 1, 1})
            """, files={"data": ""})


class Windows(ProgramTest):
    def test_system_exec_keeps_quoted_words_whole(self):
        source = PRELUDE + r"""
            ? system_exec("\"a folder\\the copy.exe\" show.qx \"b  c\"d\t\"\" e\"f \"open end", 2)
            ? system_exec("cmd /c exit 3", 2)
            ? system_exec("no-such-program", 2) & system_exec(" ", 2)
            """
        files = {"show.qx": SHOW_ARGUMENTS, "a folder/the copy.exe": Path(interpreter.PROGRAM).read_bytes()}
        self.assert_output(interpreter.run_source(source, files=files), '[b  c][d][][e"f][open end]0\n3\n{-1,-1}\n')

    def test_a_long_module_path_arrives_whole(self):
        folder = "long " * 30 + "name"
        with interpreter.workspace({"main.qx": PRELUDE + "puts(1, arguments[1])"}) as directory:
            (directory / folder).mkdir()
            copy = shutil.copy(interpreter.PROGRAM, directory / folder)
            with mock.patch.object(interpreter, "COMMAND", [*interpreter.LAUNCHER, copy]):
                result = interpreter.run_in(directory, ["main.qx"])
        self.assertRegex(result.output, rf"^[A-Z]:\\.*\\{folder}\\qxw\.exe$")

    def test_dir_takes_directories_files_and_patterns(self):
        source = PRELUDE + r"""
            function names(sequence path)
                object found
                found = machine_func(DIR, path)
                if atom(found) then return found end if
                for i = 1 to length(found) do found[i] = found[i][1] end for
                return found
            end function
            constant all = {".", "..", "a.txt", "b.dat"}, here = machine_func(DIR, "listed")
            check("directory", names("listed"), all)
            check("trimmed", names("listed\\ \t"), all)
            check("star and dot", names("listed\\*."), all)
            check("pattern", names("listed\\*.dat"), {"b.dat"})
            check("missing", names("listed\\c"), -1)
            check("root", find("windows", names("C:\\")) > 0, 1)
            check("attributes", here[1][2], "d")
            check("file", machine_func(DIR, "listed\\a.txt"), {{"a.txt", "ra", 3, 2024, 2, 29, 13, 14, 16}})
            """
        with interpreter.workspace({"main.qx": source, "listed/a.txt": "abc", "listed/b.dat": ""}) as directory:
            modified = datetime.datetime(2024, 2, 29, 13, 14, 16, tzinfo=datetime.timezone.utc).timestamp()
            os.utime(directory / "listed/a.txt", (modified, modified))
            os.chmod(directory / "listed/a.txt", 0o444)
            self.assert_output(interpreter.run_in(directory, ["main.qx"], environment={"TZ": "UTC"}), "")

    def test_byte_ranges_are_locked_against_another_process(self):
        rival = PRELUDE + """
            constant file = open("data", "ub"), ranges = {{0, 9}, {19, 19}, {20, #F0000000}, {30, 39}}
            for i = 1 to length(ranges) do print(1, machine_func(LOCK_FILE, {file, 0, ranges[i]})) end for
            """
        self.assert_output(interpreter.run_source(PRELUDE + """
            constant file = open("data", "ub")
            print(1, machine_func(LOCK_FILE, {file, 1, {10, 5}}))
            print(1, machine_func(LOCK_FILE, {file, 1, {}}))
            print(1, machine_func(LOCK_FILE, {open("data", "rb"), 1, {#FFFFFFFE, #FFFFFFFE}}))
            machine_proc(UNLOCK_FILE, {file, {}})
            print(1, machine_func(LOCK_FILE, {file, 1, {10, 19}}))
            puts(1, ' ')
            printf(1, " %d", system_exec('"' & arguments[1] & "\\" rival.qx", 2))
            """, files={"data": "", "rival.qx": rival}), "0101 1010 0")

    def test_a_malformed_range_is_fatal(self):
        self.assertIn("3rd argument to lock_file must be a sequence of length 0 or 2",
                      self.report_of('machine_proc(LOCK_FILE, {open("data", "w"), 1, {1}})'))


if __name__ == "__main__":
    unittest.main(defaultTest=["Everywhere", "Windows" if interpreter.WINDOWS else "Linux"])
