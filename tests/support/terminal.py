"""Runs the interpreter in a real terminal, a pane of a private tmux server.

    with Terminal(directory, ["main.qx"], size=(24, 80)) as terminal:
        terminal.wait_for("Name? ")
        terminal.type("Ann")
        terminal.press("Enter")
        terminal.wait_for_line(2, "Hello, Ann")
        assert terminal.wait_for_exit() == 0

Lines and columns count from 1, as they do in Qelm. A program draws when it gets to it, so look at the screen
only after waiting for something that it draws last. A wait that fails shows the screen.
"""

import contextlib
import dataclasses
import os
import re
import shlex
import subprocess
import tempfile
import termios
import time
from pathlib import Path

import interpreter

PATIENCE_SECONDS = 180 if interpreter.EMULATED else 60
POLL_SECONDS = 0.02

# Wine does not know the sequences that tmux sends for these.
RESPELLED_KEYS = {"Home": "\x1b[H", "End": "\x1b[F"} if interpreter.WINDOWS else {}

BLACK, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8)
BRIGHT = 8


@dataclasses.dataclass(frozen=True)
class Cell:
    """Colours are in the terminal's numbering, above; None is its default colour."""

    character: str = " "
    foreground: int = None
    background: int = None
    bold: bool = False


class Terminal:
    def __init__(self, directory, arguments=(), *, size=(24, 80), term="screen", environment=None, redirect="",
                 before=""):
        """Starts the interpreter with the arguments in the directory, on a screen of (lines, columns).

        A term of None leaves TERM unset. `redirect` is shell text that follows the command, such as
        "> out.txt", and `before` is a shell command that runs first, in the same shell.
        """
        self.size = size
        self._private = tempfile.TemporaryDirectory(prefix="qelm-tmux-")
        self._home = home = Path(self._private.name)
        settings = {"TERM": term, "LINES": None, "COLUMNS": None, "TMUX": None, **(environment or {})}
        variables = [f"{name}={value}" for name, value in interpreter.plain_environment(settings).items()]
        command = shlex.join(["env", "-i", *variables, *interpreter.COMMAND, *map(str, arguments)])
        (home / "run.sh").write_text(f"""
            cd {shlex.quote(str(directory))}
            trap : INT QUIT
            stty -g > {home}/modes-before
            {before}
            {command} {redirect}
            status=$?
            stty -g > {home}/modes-after
            echo $status > {home}/status
            exec cat > /dev/null
            """)
        (home / "tmux.conf").write_text("set -g status off\nset -s escape-time 0\n")
        self._tmux("-f", home / "tmux.conf", "new-session", "-d", "-y", size[0], "-x", size[1],
                   "sh", home / "run.sh")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self.hang_up()
        # The pane's shell and program may still be writing their last files while they go.
        deadline = time.monotonic() + PATIENCE_SECONDS
        while True:
            try:
                self._private.cleanup()
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(POLL_SECONDS)

    def hang_up(self):
        """Takes the terminal away. After before="trap '' HUP" the program lives to notice it."""
        self._tmux("kill-server", check=False)

    def resize(self, lines, columns):
        """Returns once the terminal has the size, and so has told the program."""
        self.size = (lines, columns)
        self._tmux("resize-window", "-y", lines, "-x", columns)
        with self._tty() as tty:
            self.wait_until(lambda: os.get_terminal_size(tty) == (columns, lines), f"the size {self.size}")

    def modes(self):
        """The terminal's modes now, as termios.tcgetattr gives them."""
        with self._tty() as tty:
            return termios.tcgetattr(tty)

    def set_modes(self, modes):
        """Sets the terminal's modes, as a shell does when it takes the terminal back from a stopped program."""
        with self._tty() as tty:
            termios.tcsetattr(tty, termios.TCSANOW, modes)

    def press(self, *keys):
        """Presses keys by their tmux names: "Enter", "Escape", "BSpace", "Up", "NPage", "F1", "C-d", "x".

        Wine reads an Esc that is closely followed by a key as Alt with that key, so wait for its effect first.
        """
        self._tmux("send-keys", *(RESPELLED_KEYS.get(key, key) for key in keys))

    def type(self, text):
        """Sends the text's bytes as they are."""
        self._tmux("send-keys", "-H", *(f"{byte:02x}" for byte in interpreter.as_bytes(text)))

    def lines(self):
        """Every line of the screen, without trailing blanks."""
        return [line.rstrip(" ") for line in self._tmux("capture-pane", "-p").split("\n")[:-1]]

    def line(self, number):
        return self.lines()[number - 1]

    def history(self):
        """The lines that have scrolled off the top and those of the screen, without trailing blanks."""
        return [line.rstrip(" ") for line in self._tmux("capture-pane", "-p", "-S", "-").split("\n")[:-1]]

    def text(self):
        return "\n".join(self.lines())

    def cells(self):
        """The screen as a list of lines, each a list of cells."""
        lines, pen = [], Cell()
        for captured in self._tmux("capture-pane", "-p", "-e", "-N").split("\n")[:-1]:
            line = []
            for codes, character in re.findall(r"\x1b\[([\d;:]*)m|([^\x0e\x0f])", captured):
                if character:
                    line.append(dataclasses.replace(pen, character=character))
                else:
                    pen = _with_attributes(pen, codes)
            lines.append(line + [Cell()] * (self.size[1] - len(line)))
        return lines

    def cell(self, line, column):
        return self.cells()[line - 1][column - 1]

    def cursor(self):
        """(line, column)"""
        return int(self.variable("cursor_y")) + 1, int(self.variable("cursor_x")) + 1

    def variable(self, name):
        """One of tmux's format variables, such as "cursor_flag" or "alternate_on"."""
        return self._tmux("display-message", "-p", f"#{{{name}}}").strip()

    def program_id(self):
        """The process id of the program that the shell has started, while it runs."""
        shell = self.variable("pane_pid")
        return int(Path(f"/proc/{shell}/task/{shell}/children").read_text().split()[0])

    def status(self):
        """The exit status, or None while the program runs."""
        path = self._home / "status"
        text = path.read_text() if path.exists() else ""
        return int(text) if text.endswith("\n") else None

    def modes_restored(self):
        """Whether the program, which has ended, left the terminal's modes as it found them."""
        return (self._home / "modes-before").read_text() == (self._home / "modes-after").read_text()

    def wait_until(self, condition, what="a condition"):
        """Calls the condition until it gives something true, and returns that."""
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not (result := condition()):
            if time.monotonic() > deadline:
                screen = self._tmux("capture-pane", "-p", check=False)
                raise AssertionError(f"waited in vain for {what}; exit status {self.status()}; screen:\n{screen}")
            time.sleep(POLL_SECONDS)
        return result

    def wait_for(self, text):
        """Waits for the text to be anywhere on the screen. It may end in blanks."""
        self.wait_until(lambda: text in "\n".join(line.ljust(self.size[1]) for line in self.lines())
                        or text in self.text(), repr(text))

    def wait_for_line(self, number, text):
        self.wait_until(lambda: self.line(number) == text.rstrip(" "), f"{text!r} on line {number}")

    def wait_for_cursor(self, line, column):
        self.wait_until(lambda: self.cursor() == (line, column), f"the cursor at {line}, {column}")

    def wait_for_exit(self):
        """Returns the exit status."""
        self.wait_until(lambda: self.status() is not None, "the program's end")
        return self.status()

    @contextlib.contextmanager
    def _tty(self):
        tty = os.open(self.variable("pane_tty"), os.O_RDWR | os.O_NOCTTY)
        try:
            yield tty
        finally:
            os.close(tty)

    def _tmux(self, *arguments, check=True):
        command = ["tmux", "-u", "-S", self._home / "socket", *arguments]
        return subprocess.run(list(map(str, command)), check=check, stdin=subprocess.DEVNULL,
                              capture_output=True).stdout.decode(errors="replace")


def _with_attributes(pen, codes):
    """The pen after the parameters of a "select graphic rendition" sequence."""
    numbers = (int(code.split(":")[0] or 0) for code in codes.split(";"))
    for number in numbers:
        tens, colour = divmod(number, 10)
        if number == 0:
            pen = Cell()
        elif number in (1, 22):
            pen = dataclasses.replace(pen, bold=number == 1)
        elif tens in (3, 4, 9, 10):
            if tens >= 9:
                colour += BRIGHT
            elif colour == 8:  # 5, then an index into the palette
                _, colour = next(numbers), next(numbers)
            elif colour == 9:
                colour = None
            pen = dataclasses.replace(pen, **{"foreground" if tens in (3, 9) else "background": colour})
    return pen
