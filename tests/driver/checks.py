"""What the tests of the driver and the compiler's reports share."""

import unittest
from concurrent.futures import ThreadPoolExecutor

import interpreter
from interpreter import WINDOWS

SLASH = "\\" if WINDOWS else "/"
SEPARATOR = ";" if WINDOWS else ":"
RUNS_AT_ONCE = 4


def text_of(file_contents):
    return file_contents.replace("\r\n", "\n")


def report_of(result):
    return text_of(result.files.get("qx.err", "(no report)"))


class Case(unittest.TestCase):
    maxDiff = None

    def check_table(self, rows, run, check):
        """Calls run(*row) for several rows at once, then check(result, *row) for each."""
        with ThreadPoolExecutor(RUNS_AT_ONCE) as pool:
            results = list(pool.map(lambda row: run(*row), rows))
        for row, result in zip(rows, results):
            with self.subTest(row=repr(row)[:200]):
                check(result, *row)

    def assert_messages(self, result, expected):
        """The console to which qxw writes them cannot be read from here."""
        if not WINDOWS:
            self.assertEqual(result.errors, expected)

    def assert_prints(self, result, output):
        self.assertEqual((result.status, text_of(result.output), report_of(result)), (0, output, "(no report)"))

    def assert_error(self, result, place, message):
        self.assertEqual((result.status, result.output), (1, ""))
        heading = f"{place}\n{message}\n"
        self.assertEqual(report_of(result)[:len(heading)], heading)


def run_program(files, **options):
    return interpreter.run([interpreter.MAIN_FILE], files=files, **options)
