"""Runs a Qelm program in a terminal, and hears the values that it reports with note()."""

import ast
import contextlib

import interpreter
import terminal

PRELUDE = r"""without warning
constant NOTES = open("notes.txt", "wb")
procedure note(object x) print(NOTES, x) puts(NOTES, '\n') machine_proc(60, NOTES) end procedure
function wait_key() return machine_func(26, 0) end function
procedure pause() if wait_key() then end if end procedure
procedure wrap(integer on) machine_proc(7, on) end procedure
procedure scroll(atom amount, atom top, atom bottom) machine_proc(8, {amount, top, bottom}) end procedure
procedure colors(integer text, integer back) machine_proc(9, text) machine_proc(10, back) end procedure
function video_config() return machine_func(13, 0) end function
function get_mouse() return machine_func(14, 0) end function
function get_position() return machine_func(25, 0) end function
function get_cell(atom line, atom column) return machine_func(58, {line, column}) end function
procedure put_cells(atom line, atom column, object cells) machine_proc(59, {line, column, cells}) end procedure
"""


class Script(terminal.Terminal):
    def __init__(self, directory, **options):
        super().__init__(directory, [interpreter.MAIN_FILE], **options)
        self.directory = directory
        self._heard = 0

    def file(self, name):
        path = self.directory / name
        return path.read_text(interpreter.ENCODING) if path.exists() else ""

    def note(self):
        """The next value that the program reports, with lists for sequences."""
        self.wait_until(lambda: self.file("notes.txt").count("\n") > self._heard, "a note")
        text = self.file("notes.txt").split("\n")[self._heard]
        self._heard += 1
        return ast.literal_eval(text.replace("{", "[").replace("}", "]"))

    def wait_for_screen(self, lines):
        """Waits until the screen holds these lines and nothing below them."""
        expected = [*lines, *[""] * (self.size[0] - len(lines))]
        self.wait_until(lambda: self.lines() == expected, "this screen:\n" + "\n".join(expected))


@contextlib.contextmanager
def running(source, files=None, **options):
    with interpreter.workspace({interpreter.MAIN_FILE: PRELUDE + source, **(files or {})}) as directory:
        with Script(directory, **options) as script:
            yield script


def codes(text):
    return [ord(character) for character in text]
