"""The programs of examples/ do their jobs, with no warning and no file left behind."""

import calendar
import unittest

import interpreter
from terminal import GREEN, Terminal

EXAMPLES = interpreter.ROOT / "examples"
SOURCES = {f"examples/{path.name}": path.read_bytes() for path in EXAMPLES.glob("*.q*")}


class Examples(unittest.TestCase):
    def lines_of(self, name, *arguments, files=None):
        given = SOURCES | (files or {})
        result = interpreter.run([f"examples/{name}.qx", *arguments], files=given)
        self.assertEqual((result.status, result.errors, result.files.keys()), (0, "", given.keys()))
        return result.output.splitlines()

    def test_no_program_lacks_a_test(self):
        self.assertEqual([path.name for path in EXAMPLES.glob("*.qx") if not hasattr(self, f"test_{path.stem}")], [])

    def test_tour(self):
        lines = self.lines_of("tour")
        self.assertIn("  primes * primes     {4,9,25,49,121}", lines)
        self.assertIn("  prime(91)           0", lines)
        room_above_the_exit_prompt = 20
        self.assertLessEqual(len(lines), room_above_the_exit_prompt)

    def test_calendar(self):
        for month, year in (2, 2000), (3, 2100):
            expected = [line.strip() for line in calendar.month(year, month).splitlines()]
            self.assertEqual([line.strip() for line in self.lines_of("calendar", month, year)], expected)
        self.assertEqual(interpreter.run(["examples/calendar.qx", 13, 2000], files=SOURCES).status, 1)

    def test_words(self):
        lines = self.lines_of("words", "poem", files={"poem": "The sea, the sky;\n\nthe SEA and THE end"})
        self.assertEqual([line.split() for line in lines],
                         [[word, str(count), "#" * 10 * count]
                          for word, count in [("the", 4), ("sea", 2), ("and", 1), ("end", 1), ("sky", 1)]])

    def test_qsort(self):
        self.assertEqual(self.lines_of("qsort")[1:],
                         ["{-26,-4,5,9,15,31,2000000000}", "{2000000000,31,15,9,5,-4,-26}"])

    def test_life(self):
        with interpreter.workspace(SOURCES) as directory, Terminal(directory, ["examples/life.qx"]) as terminal:
            terminal.wait_for("generation 0")
            terminal.type(" " * 4)
            terminal.wait_for("generation 4")
            self.assertEqual(terminal.lines()[:5], ["", "  O", "   O", " OOO", ""])
            self.assertEqual(terminal.cell(2, 3).foreground % 8, GREEN)
            terminal.type("r")
            terminal.wait_for("generation 0")
            terminal.type("q")
            self.assertEqual(terminal.wait_for_exit(), 0)


unittest.main()
