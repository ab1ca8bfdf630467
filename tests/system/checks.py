"""Qelm programs that check their own results. One start of the interpreter serves for many checks."""

import unittest

import interpreter

PRELUDE = """
without warning
constant ALLOCATE = 16, DIR = 22, OPEN_DLL = 50, DEFINE_C = 51, CALL_BACK = 52, PLATFORM = 53, INSTANCE = 55,
    DEFINE_C_VAR = 56, LOCK_FILE = 61, UNLOCK_FILE = 62
constant INT = #01000004, POINTER = #02000004, DOUBLE = #03000008
constant arguments = command_line()

procedure check(sequence what, object got, object expected)
    if not equal(got, expected) then
        puts(1, what & ": ")
        print(1, got)
        puts(1, " is not ")
        print(1, expected)
        puts(1, '\\n')
    end if
end procedure
"""


class ProgramTest(unittest.TestCase):
    def assert_output(self, result, output):
        self.assertEqual((result.status, result.output.replace("\r\n", "\n"), result.files.get("qx.err")),
                         (0, output, None))

    def assert_passes(self, source, **options):
        self.assert_output(interpreter.run_source(PRELUDE + source + '\nputs(1, "done")', **options), "done")

    def report_of(self, source, **options):
        """The report file of a program that must fail."""
        result = interpreter.run_source(PRELUDE + source, **options)
        self.assertEqual(result.status, 1)
        return result.files["qx.err"].replace("\r\n", "\n")
