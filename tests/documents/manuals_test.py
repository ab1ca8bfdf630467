"""Every example in the manuals does what they say it does."""

import shlex
import unittest

import interpreter
import manuals
from terminal import Terminal

PROGRAM = "demo.qx"


def as_shown(text):
    """The text as a manual can show it: without tabs, or white space at its ends and those of its lines."""
    return "\n".join(line.rstrip() for line in text.expandtabs().splitlines()).strip("\n")


def as_reported(text):
    """What a program writes to standard error, as a manual shows it: blank for blank, but without tabs or the
    white space that ends it."""
    return text.expandtabs().rstrip()


class Manuals(unittest.TestCase):
    maxDiff = None

    def test_the_examples_do_what_is_shown(self):
        examples = [example for path in sorted(manuals.DOCUMENTS.glob("*.doc")) for example in manuals.examples(path)
                    if example.for_windows == interpreter.WINDOWS]
        self.assertTrue(examples)
        for example in examples:
            with self.subTest(example.place), \
                    interpreter.workspace({PROGRAM: example.source, **example.files}) as directory:
                check = self.check_screen if "Screen" in example.blocks else self.check_streams
                check(example, directory)

    def check_streams(self, example, directory):
        shown = example.blocks
        messages = shown.get("Error", "") + shown.get("Warnings", "")
        self.assertTrue(example.output() or messages, "the example shows no result")
        result = interpreter.run_in(directory, [PROGRAM, *shlex.split(shown.get("Arguments", ""))],
                                    input=shown.get("Input", ""))
        self.assertEqual(as_reported(result.errors), as_reported(messages))
        self.assertEqual(as_shown(result.output), as_shown(example.output()))
        self.assertEqual(result.status, 1 if "Error" in shown else 0)
        for name, text in example.files_left().items():
            self.assertEqual(as_shown(result.files[name]), as_shown(text))

    def check_screen(self, example, directory):
        # On this terminal the screen stays until Enter is pressed.
        with Terminal(directory, [PROGRAM], term="xterm") as terminal:
            terminal.wait_for("Press Enter...")
            self.assertEqual(as_shown(terminal.text().replace("Press Enter...", "")),
                             as_shown(example.blocks["Screen"]))
            terminal.press("Enter")
            self.assertEqual(terminal.wait_for_exit(), 0)


unittest.main()
