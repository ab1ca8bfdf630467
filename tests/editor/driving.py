"""What the editor's tests share: an editor on some files, in a terminal of its own."""

import re
import unittest

import interpreter
from terminal import Terminal

HINT = "Esc for commands"


def numbered(count):
    return "".join(f"line {n}\n" for n in range(1, count + 1))


class Editor(Terminal):
    def __init__(self, directory, arguments, **options):
        super().__init__(directory, ["-ed", *arguments], **options)
        self.directory = directory

    def menu(self, text):
        """Presses Esc and types the text."""
        self.type("\x1b" + text)

    def wait_for_title(self, title, line=1):
        self.wait_for_line(line, f" {title}".ljust(self.size[1] - 1 - len(HINT)) + HINT)

    def wait_for_text(self, lines, first=2):
        """Waits for the lines to be on the screen, from screen line `first` on."""
        self.wait_until(lambda: self.lines()[first - 1:][:len(lines)] == lines, repr(lines))

    def file(self, name):
        return (self.directory / name).read_bytes().decode(interpreter.ENCODING)

    def drawn_line(self, number):
        """The line as the terminal draws it, with the diamond of its line-drawing characters as "◆"."""
        captured = re.sub(r"\x1b\[[\d;:]*m", "", self._tmux("capture-pane", "-p", "-e", "-N").split("\n")[number - 1])
        return re.sub("\x0e([^\x0f]*)\x0f?", lambda drawing: drawing[1].replace("`", "◆"), captured).rstrip(" ")

    def save_and_leave(self, name, answers=""):
        """Returns what the file then holds."""
        self.menu("w" + answers)
        assert self.wait_for_exit() == 0
        return self.file(name)

    def press_until(self, condition, what, keys=("F1",)):
        """Gets past any number of waits for a key. F1 does nothing if it reaches the first window."""
        self.wait_until(lambda: condition() or self.press(*keys), what)

    def return_from_shell(self):
        self.press_until(lambda: HINT in self.line(1), "the editor to come back")


class EditorTest(unittest.TestCase):
    def start(self, arguments, files=None, **options):
        directory = self.enterContext(interpreter.workspace(files))
        return self.enterContext(Editor(directory, arguments, **options))

    def edit(self, name, content=None, files=None, **options):
        """Opens the file, which exists if it is given content, and waits until keys are taken."""
        editor = self.start([name], {**({} if content is None else {name: content}), **(files or {})}, **options)
        editor.wait_for(HINT)
        return editor
