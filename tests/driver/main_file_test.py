"""From the command line, or the prompt, to the file that is run."""

import os
import unittest

import interpreter
from checks import Case, report_of
from interpreter import WINDOWS
from terminal import Terminal

EXTENSION = ".qxw" if WINDOWS else ".qxu"
FAILING = "exit"  # its report tells under which name a file was opened
BANNER = ("Qelm Interpreter 2.5 alpha for Linux.\nSource code provided by Kelvoran \n"
          "Kelvoran is not responsible for any damage. \n\nfile name to execute? \n")


class Lookup(Case):
    def check_lookups(self, table, search_path=None):
        """Each row holds the name as typed, the files that exist, and the one to be opened, if any is."""
        environment = {"PATH": f"{search_path}:{os.environ['PATH']}"} if search_path else {}

        def run(typed, present, _):
            return interpreter.run([typed], files=dict.fromkeys(present, FAILING), environment=environment)

        def check(result, typed, _, opened):
            self.assertEqual((result.status, report_of(result).partition(":")[0]), (1, opened or "(no report)"))
            if not opened:
                self.assert_messages(result, f"Can't open {typed}{EXTENSION}\n\nPress Enter\n")

        self.check_table(table, run, check)

    def test_a_name_without_an_extension_gets_the_default(self):
        self.check_lookups([
            ("prog", ["prog", "prog" + EXTENSION], "prog" + EXTENSION),
            ("lib.d/prog", ["lib.d/prog" + EXTENSION], "lib.d/prog" + EXTENSION),
            ("prog.q", ["prog.q", "prog.q" + EXTENSION], "prog.q"),
            ("prog", ["prog"], None if WINDOWS else "prog"),
            ("prog", ["prog/directory", f"prog{EXTENSION}/directory"], None),
        ])

    def test_a_name_that_is_too_long_is_reported_as_such(self):
        result = interpreter.run(["n" * 300])
        self.assertEqual(result.status, 1)
        self.assertIn("file name for open() is too long", report_of(result))

    @unittest.skipIf(WINDOWS, "Wine makes the PATH of its programs itself")
    def test_a_bare_name_is_searched_for_along_path(self):
        self.check_lookups([
            ("prog", ["prog.qxu", "one/prog.qxu"], "prog.qxu"),
            ("prog", ["prog", "one/prog.qxu", "two/prog.qxu"], "one/prog.qxu"),
            ("prog", ["prog.qxu/directory", "one/prog.qxu/directory", "two/prog.qxu"], "two/prog.qxu"),
            ("prog", ["one/prog"], None),
            ("sub/prog", ["one/sub/prog.qxu"], None),
        ], search_path=f"{'long/' * 60}: one ::\tt\two")

    @unittest.skipIf(WINDOWS, "a text stream ends at that byte there")
    def test_the_program_can_read_what_follows_its_end_from_file_3(self):
        self.assert_prints(interpreter.run_source("puts(1, gets(3))  ? gets(3)\n\x1a\ndata\n"), "data\n-1\n")

    def test_a_run_without_errors_leaves_an_old_report(self):
        result = interpreter.run_source("", files={"qx.err": "old"})
        self.assertEqual((result.status, result.errors, report_of(result)), (0, "", "old"))


class Prompt(Case):
    def test_the_answer_is_the_name(self):
        result = interpreter.run([], files={"prog" + EXTENSION: "puts(1, gets(0))"}, input="  prog \t\nrest\n")
        self.assert_prints(result, "rest\n")
        self.assert_messages(result, BANNER)

    def test_no_answer_ends_the_run(self):
        for answer in (" \n", ""):
            result = interpreter.run([], files={EXTENSION: "? 1"}, input=answer)
            self.assertEqual((result.status, result.output), (1, ""))
            self.assert_messages(result, BANNER)


class OnATerminal(Case):
    def test_the_editor_switch_counts_anywhere_and_in_any_case(self):
        for arguments in (["a.qx", "-ED"], ["/Ed", "a.qx"]):
            with interpreter.workspace({"a.qx": "? 6 * 7"}) as directory, Terminal(directory, arguments) as screen:
                screen.wait_for_line(2, "? 6 * 7")

    def test_a_report_stays_until_a_key_is_pressed(self):
        for name, text in (("missing.qx", "Can't open missing.qx"), ("a.qx", "exit must be inside a loop")):
            with interpreter.workspace({"a.qx": "exit"}) as directory, Terminal(directory, [name]) as screen:
                screen.wait_for(text)
                self.assertIsNone(screen.status())
                screen.wait_until(lambda: screen.status() is not None or screen.press("Enter"), "the end")
                self.assertEqual(screen.status(), 1)


if __name__ == "__main__":
    unittest.main()
