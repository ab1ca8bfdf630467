"""The command line, other programs, directories and locks."""

import contextlib
import datetime
import itertools
import os
import shutil
import signal
import subprocess
import tempfile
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

    def test_a_write_that_fails_at_the_end_of_the_run_is_reported_with_its_reason(self):
        # Beyond the limit on file sizes a write fails as on a full disk; the reason that each system gives
        # for it differs. A look for a key writes out standard output first, and what fails there is reported
        # at the end.
        limited = ["sh", "-c", "trap '' XFSZ; exec prlimit --fsize=2048 \"$@\"", "limited"]
        cases = [("standard output", "puts(1, repeat('x', 3000))"),
                 ("kept", "puts(open(\"kept\", \"w\"), repeat('x', 3000))"),
                 ("standard output", "puts(1, repeat('x', 3000))  if get_key() then end if")]
        for name, source in cases:
            with self.subTest(source):
                result = interpreter.run_source(source, wrapper=limited)
                report = result.files.get("qx.err", "").replace("\r\n", "\n")
                self.assertEqual(result.status, 1)
                self.assertRegex(report, rf"^Fatal run-time error:\ncan't write to {name} \(.+\)\n$")

    def test_an_error_report_stays_whole_when_standard_output_fails_during_it(self):
        # Input from a device, as a key is awaited after the report on Windows.
        limited = ["sh", "-c", "trap '' XFSZ; exec prlimit --fsize=2048 \"$@\" </dev/null", "limited"]
        result = interpreter.run_source("puts(1, repeat('x', 3000))\n? 1/0", wrapper=limited)
        self.assertEqual(result.status, 1)
        self.assertTrue(result.files.get("qx.err", "").startswith(interpreter.native_lines("main.qx:2 \n")),
                        result.files.get("qx.err"))

    def test_a_fault_ends_the_process_as_it_did_but_after_what_was_written(self):
        # Under Wine the status is the low byte of the exception's code. The address is not 0, which the
        # checked build's sanitizer reports before the processor can.
        calling = "poke(code, {%s}) call(code)"
        faults = {"poke(16, 1)": (0x05, signal.SIGSEGV),
                  calling % "#0F, #0B": (0x1D, signal.SIGILL),
                  # xor edx, edx; xor ecx, ecx; div ecx
                  calling % "#31, #D2, #31, #C9, #F7, #F1": (0x94, signal.SIGFPE),
                  # push eax; fnstcw [esp]; and word [esp], not 4 (division by 0 unmasked); fldcw [esp];
                  # fld1; fldz; fdivp; fwait
                  calling % ("#50, #D9, #3C, #24, #66, #81, #24, #24, #FB, #FF, #D9, #2C, #24, "
                             "#D9, #E8, #D9, #EE, #DE, #F9, #9B"): (0x8E, signal.SIGFPE)}
        for fault, (exception, fault_signal) in faults.items():
            status = exception if interpreter.WINDOWS else -fault_signal
            with self.subTest(fault=fault):
                result = interpreter.run_source(f"""
                    constant code = machine_func(16, 32)
                    puts(1, "before\\n")
                    puts(open("notes", "w"), "noted")
                    {fault}
                    puts(1, "after\\n")
                    """, wrapper=["prlimit", "--core=0"])
                self.assertEqual((result.status, result.output, result.files.get("notes")),
                                 (status, interpreter.native_lines("before\n"), "noted"))
                if not interpreter.WINDOWS:
                    self.assertEqual(result.errors, "")

    def test_a_fault_leaves_a_file_that_two_streams_write_as_the_end_of_a_run_does(self):
        # Which stream is written out first decides what the file holds, and that differs between platforms.
        source = """
            integer first, second
            first = open("shared", "w")
            second = open("shared", "a")
            puts(first, "first")
            puts(second, "second")
            """
        ended = interpreter.run_source(source)
        faulted = interpreter.run_source(source + "poke(16, 1)", wrapper=["prlimit", "--core=0"])
        self.assertEqual(faulted.files.get("shared"), ended.files.get("shared"))

    def test_a_full_stack_in_machine_code_ends_the_process_by_its_own_status(self):
        # The routine calls itself for ever. Linux writes out on a stack of the handler's own; qxw has no room
        # left to write, and Wine ends an unhandled stack overflow with 1 where Windows gives the code's byte.
        result = interpreter.run_source("""
            constant code = machine_func(16, 32)
            puts(1, "before\\n")
            poke(code, {#E8, #FB, #FF, #FF, #FF}) call(code)
            """, wrapper=["prlimit", "--core=0"])
        if interpreter.WINDOWS:
            self.assertIn(result.status, (1, 0xFD))
        else:
            self.assertEqual((result.status, result.output), (-signal.SIGSEGV, "before\n"))


def fill(pipe):
    """Writes into the pipe until it holds all it can, and gives the count."""
    count = 0
    os.set_blocking(pipe, False)
    with contextlib.suppress(BlockingIOError):
        while True:
            count += os.write(pipe, b"." * 4096)
    os.set_blocking(pipe, True)
    return count


def run_until_ready_and_send(source, signal_number, into_pipe):
    """Sends the signal once the program has said "ready" on standard error. Gives its status and what it
    wrote into a file, or into a full pipe after what filled it."""
    with interpreter.workspace({"main.qx": source}) as directory, tempfile.TemporaryFile() as file:
        reader, writer = os.pipe() if into_pipe else (None, file.fileno())
        filled = fill(writer) if into_pipe else 0
        process = subprocess.Popen(["prlimit", "--core=0", *interpreter.COMMAND, "main.qx"],
                                   cwd=directory, env=interpreter.plain_environment(), stdin=subprocess.PIPE,
                                   stdout=writer, stderr=subprocess.PIPE)
        try:
            process.stderr.readline()
            process.send_signal(signal_number)
            status = process.wait(interpreter.HANG_SECONDS)
        finally:
            process.kill()
            process.stdin.close()
            process.stderr.close()
        if not into_pipe:
            file.seek(0)
            return status, file.read()
        os.close(writer)
        with open(reader, "rb") as pipe:
            return status, pipe.read()[filled:]


def run_into(output, source, *, pipe_signal=True):
    """Runs the program with its standard output going to the file. Without the pipe signal, it starts with
    that ignored, as some shells and services start their commands. Gives the status, standard error and the
    files left."""
    with interpreter.workspace({interpreter.MAIN_FILE: source}) as directory:
        result = subprocess.run(interpreter.COMMAND + [interpreter.MAIN_FILE], cwd=directory,
                                env=interpreter.plain_environment(), stdin=subprocess.DEVNULL, stdout=output,
                                stderr=subprocess.PIPE, timeout=interpreter.HANG_SECONDS, check=False,
                                restore_signals=pipe_signal)
        return result.returncode, result.stderr.decode(interpreter.ENCODING), interpreter.files_in(directory)


class Linux(ProgramTest):
    def test_a_failed_write_to_standard_output_is_an_error_where_it_happens(self):
        message = "Fatal run-time error:\ncan't write to standard output (No space left on device)\n"
        endings = {"at the end": "? 1", "after warnings": "integer unused\n? 1", "at abort(0)": "? 1 abort(0)",
                   "with the buffer full": 'puts(1, repeat(\'x\', 9000))\nputs(open("after", "w"), "x")'}
        for ending, source in endings.items():
            with self.subTest(ending), open("/dev/full", "wb") as full:
                status, errors, files = run_into(full, source)
            self.assertEqual((status, errors.replace("Warning: local variable unused in main.qx is not used\n", ""),
                              files.get("qx.err"), "after" in files), (1, f"\n{message}\n", message, False))

    def test_output_into_a_pipe_that_nobody_reads_is_lost_as_ever(self):
        sources = ['puts(1, "x")', "for k = 1 to 3 do puts(1, repeat('x', 9000)) end for"]
        for source, pipe_signal in itertools.product(sources, (True, False)):
            with self.subTest(source=source, pipe_signal=pipe_signal):
                reader, writer = os.pipe()
                os.close(reader)
                with open(writer, "wb") as output:
                    status, errors, files = run_into(output, source + '\nputs(2, "done")', pipe_signal=pipe_signal)
                self.assertEqual((status, errors.replace("done", ""), "qx.err" in files),
                                 (-signal.SIGPIPE if pipe_signal else 0, "", False))
                self.assertTrue(pipe_signal or errors == "done")

    def test_a_file_that_fails_at_the_end_beside_a_pipe_that_nobody_reads_is_still_an_error(self):
        # Both fail as they are written out together, and the pipe's failure must not pass for the file's.
        source = 'puts(1, "x")\nputs(open("/dev/full", "w"), "x")'
        reader, writer = os.pipe()
        os.close(reader)
        with open(writer, "wb") as output:
            status, errors, files = run_into(output, source, pipe_signal=False)
        message = "Fatal run-time error:\ncan't write to /dev/full\n"
        self.assertEqual((status, errors, files.get("qx.err")), (1, f"\n{message}\n", message))

    def test_a_fault_ends_the_process_by_its_own_signal_when_nobody_reads_its_output(self):
        # The reader has gone, or it is there but reads nothing, and the pipe is full.
        source = "puts(1, repeat('x', 100))\npoke(16, 1)\n"
        for reader_gone in (True, False):
            with self.subTest(reader_gone=reader_gone), interpreter.workspace({"main.qx": source}) as folder:
                reader, writer = os.pipe()
                if reader_gone:
                    os.close(reader)
                else:
                    fill(writer)
                with open(writer, "wb") as output:
                    result = subprocess.run(["prlimit", "--core=0", *interpreter.COMMAND, "main.qx"],
                                            cwd=folder, env=interpreter.plain_environment(),
                                            stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.PIPE,
                                            timeout=interpreter.HANG_SECONDS, check=False)
                if not reader_gone:
                    os.close(reader)
                self.assertEqual((result.returncode, result.stderr), (-signal.SIGSEGV, b""))

    def test_a_fault_signal_from_another_process_ends_the_process_at_once_and_writes_nothing(self):
        # The output waits in its buffer for a file while the program waits for input that never comes, or
        # waits to go into a pipe that is full.
        held = 'puts(1, "held\\n")\nputs(2, "ready\\n")\n? gets(0)\n'
        blocked = 'puts(2, "ready\\n")\nputs(1, repeat(\'x\', 5000))\n? gets(0)\n'
        for fault in (signal.SIGSEGV, signal.SIGBUS, signal.SIGILL, signal.SIGFPE):
            for into_pipe, source in ((False, held), (True, blocked)):
                with self.subTest(fault=fault.name, into_pipe=into_pipe):
                    self.assertEqual(run_until_ready_and_send(source, fault, into_pipe), (-fault, b""))

    def test_a_fatal_error_writes_its_report_and_ends_with_1_when_nobody_reads_its_message(self):
        # The program writes its line to standard output before the error, unless it is not compiled.
        cases = [
            ("machine_proc(64, {1})", b"before\n", "Fatal run-time error:\nan integer was expected, not a sequence\n"),
            ("sequence s\ns = {1, 2}\n? s[5]", b"before\n",
             "main.qx:4 \nsubscript value 5 is out of bounds, reading from a sequence of length 2\n"),
            ("integer x\nx = ", b"", "main.qx:4\nSyntax error - expected to see an expression, not the end of file\n"),
        ]
        for statement, output, report_start in cases:
            with self.subTest(statement=statement), \
                    interpreter.workspace({"main.qx": f'puts(1, "before\\n")\n{statement}\n'}) as directory:
                reader, writer = os.pipe()
                os.close(reader)
                with open(writer, "wb") as errors:
                    result = subprocess.run([*interpreter.COMMAND, "main.qx"], cwd=directory,
                                            env=interpreter.plain_environment(), stdin=subprocess.DEVNULL,
                                            stdout=subprocess.PIPE, stderr=errors,
                                            timeout=interpreter.HANG_SECONDS, check=False)
                report = (directory / "qx.err").read_text() if (directory / "qx.err").exists() else ""
                self.assertEqual((result.returncode, result.stdout, report[:len(report_start)]),
                                 (1, output, report_start))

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
