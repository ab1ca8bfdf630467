"""Single keys, typed lines and the mouse."""

import os
import signal
import termios
import unittest
from pathlib import Path

from interpreter import WINDOWS
from script import codes, running

ECHO_KEYS = "note(get_key()) while 1 do note(wait_key()) end while"
NO_KEY = -1
ESC = 27

# By tmux's name: the code on Linux and on Windows.
KEYS = {
    "a": (97, 97), "Tab": (9, 9), "Enter": (10, 13), "BSpace": (263, 8), "C-t": (20, 20),
    "Home": (262, 327), "End": (360, 335), "PPage": (339, 329), "NPage": (338, 337), "IC": (331, 338),
    "DC": (330, 339), "Left": (260, 331), "Right": (261, 333), "Up": (259, 328), "Down": (258, 336),
    "F1": (265, 315), "F4": (268, 318), "F5": (269, 319), "F10": (274, 324), "F11": (275, 343), "F12": (276, 344),
    "Escape": (ESC, ESC), "z": (122, 122),
}


class Keys(unittest.TestCase):
    def test_keys_have_the_codes_of_their_platform_and_no_echo(self):
        with running(ECHO_KEYS) as script:
            self.assertEqual(script.note(), NO_KEY)
            for name, code in KEYS.items():
                script.press(name)
                self.assertEqual(script.note(), code[WINDOWS], name)
            script.wait_for_screen([])


class Lines(unittest.TestCase):
    READ_LINES = r'while 1 do puts(1, "> ") note(gets(0)) end while'

    def test_getc_hands_out_a_line_once_it_is_entered(self):
        with running(r'puts(1, "> ") for i = 1 to 4 do note(getc(0)) end for') as script:
            script.wait_for(">")
            script.press("a", "x", "BSpace", "b", "Enter", "c", "Enter")
            self.assertEqual([script.note() for _ in range(4)], codes("ab\nc"))


class LinuxKeyboard(unittest.TestCase):
    def test_escape_sequences_are_decoded_or_given_back(self):
        sequences = {
            "\x1b[11~": [265], "\x1b[14~": [268], "\x1bx": [ESC, *codes("x")], "\x1b[9~": [ESC, *codes("[9~")],
            "\x1b[16~": [ESC, *codes("[16~")], "\x1b\x1bOA": [ESC, 259], "\x1b\xe9": [ESC, -23], "\xe9": [233],
        }
        with running(ECHO_KEYS) as script:
            script.note()
            for sent, keys in sequences.items():
                script.type(sent + ".")
                self.assertEqual([script.note() for _ in range(len(keys) + 1)], keys + codes("."), repr(sent))

    def test_a_line_is_echoed_and_edited(self):
        with running(Lines.READ_LINES, size=(4, 20)) as script:
            script.wait_for(">")
            script.press("BSpace", "x", "y", "C-u", "a", "Tab", "C-a", "BSpace", "Left", "Up", "c", "C-h", "b",
                         "Enter")
            self.assertEqual(script.note(), codes("ab\n"))
            script.press("Enter", "Enter")
            self.assertEqual([script.note(), script.note()], [codes("\n")] * 2)
            script.type("x" * 21)
            script.wait_for_screen([">", ">", "> " + "x" * 18, "xxx"])
            script.press(*["BSpace"] * 5, "y", "Enter")
            self.assertEqual(script.note(), codes("x" * 16 + "y\n"))
            script.wait_for_screen([">", ">", "> " + "x" * 16 + "y", ">"])
            script.press("e", "C-d", "C-d", "C-d")
            self.assertEqual([script.note(), script.note()], [codes("e"), -1])

    def test_a_typed_character_is_echoed_and_erased_whole(self):
        # A byte that starts no character of UTF-8 is erased alone, and an unfinished character shows nothing.
        environment = {"LANG": "C.UTF-8", "LC_ALL": None, "LC_CTYPE": None}
        with running(Lines.READ_LINES, size=(4, 20), environment=environment) as script:
            script.wait_for(">")
            script.type("aé€".encode() + b"\xe2\x82")
            script.wait_for_screen(["> aé€"])
            script.press("BSpace", "BSpace")
            script.type("b😀".encode() + b"\xc3A")
            script.wait_for_screen(["> aéb😀\ufffdA"])
            script.press("BSpace", "BSpace", "c", "Enter")
            self.assertEqual(script.note(), list("aéb😀c\n".encode()))

    def test_waiting_ends_with_the_input(self):
        source = "for i = 1 to 3 do note(wait_key()) end for"
        with running(source, files={"keys": "a\x1b"}, redirect="< keys") as script:
            self.assertEqual([script.note() for _ in range(3)], [97, ESC, NO_KEY])

    def test_waiting_ends_with_the_terminal(self):
        with running('puts(1, "ready") note(wait_key()) note(gets(0))', before="trap '' HUP") as script:
            script.wait_for("ready")
            script.hang_up()
            self.assertEqual([script.note(), script.note()], [NO_KEY, -1])
            self.assertEqual(script.wait_for_exit(), 0)

    # Keys that curses reads, keys that it cannot read on a dumb terminal, and the key after a shell command,
    # which it leaves to the terminal: each with the first key that the program notes after the event.
    WAITS = [("screen", 'puts(1, "ready") note(wait_key())', 107),
             ("dumb", 'puts(1, "ready") note(wait_key())', 107),
             ("screen", 'clear_screen() system("echo ready", 1) note(wait_key())', 120),
             ("dumb", 'system("echo ready", 1) note(wait_key())', 120)]

    def test_a_resize_never_ends_a_key_wait(self):
        for term, source, key in self.WAITS:
            with self.subTest(term=term, source=source), running(source, term=term) as script:
                script.wait_for("ready")
                script.resize(20, 70)
                script.press("k", "x")
                self.assertEqual(script.note(), key)

    # A program that looks for a key between its own work, and so never waits for one.
    POLLING = ("screen", 'object key puts(1, "ready") key = -1 while key = -1 do key = get_key() end while note(key)',
               107)

    def test_a_key_stays_one_key_and_unshown_after_a_stop_and_a_continue(self):
        for term, source, key in self.WAITS + [self.POLLING]:
            with self.subTest(term=term, source=source), running(source, term=term) as script:
                script.wait_for("ready")
                program = script.program_id()
                os.kill(program, signal.SIGSTOP)
                script.wait_until(lambda: Path(f"/proc/{program}/stat").read_text().split(") ")[1][0] == "T",
                                  "the stop")
                # Meanwhile a shell puts back the modes in which it reads lines.
                lines = script.modes()
                lines[3] |= termios.ICANON | termios.ECHO
                script.set_modes(lines)
                os.kill(program, signal.SIGCONT)
                script.wait_until(lambda: not script.modes()[3] & termios.ICANON, "keys one by one again")
                script.press("k", "x")
                self.assertEqual(script.note(), key)
                self.assertNotIn("k", script.text())

    def test_mouse_reports_are_kept_apart_from_keys(self):
        source = """
            object event
            note(get_mouse())
            event = get_mouse() puts(1, "ready")
            while atom(event) do event = get_mouse() end while
            note(event)
            sequence keys keys = {}
            for i = 1 to 61 do keys &= wait_key() end for
            note(keys)
            note(wait_key()) note(get_mouse()) note(get_mouse())"""
        for term in ("screen", "xterm-256color"):
            with self.subTest(term), running(source, term=term) as script:
                self.assertEqual(script.note(), -1)
                script.wait_for_screen(["ready"])
                if term != "screen":
                    self.assertEqual(script.variable("mouse_any_flag"), "1")
                script.type("k" * 60 + "\x1bOA" + "\x1b[M *%")
                self.assertEqual([script.note(), script.note()], [[4, 10, 5], codes("k" * 60) + [259]])
                script.type('\x1b[M"!!z')
                self.assertEqual([script.note(), script.note(), script.note()], [122, [1, 1, 1], -1])
                self.assertEqual(script.wait_for_exit(), 0)
                script.wait_until(lambda: script.variable("mouse_any_flag") == "0")


class WindowsKeyboard(unittest.TestCase):
    def test_a_line_is_echoed_and_edited(self):
        with running(Lines.READ_LINES, before="stty susp undef") as script:
            script.wait_for(">")
            script.press("BSpace", "a", "x", "y", "BSpace", "Left", "Tab", "Up", "C-a", "c", "C-h", "b", "Enter")
            self.assertEqual(script.note(), codes("ab\n"))
            script.wait_for_screen(["> ab>"])
            script.press("C-z", "c", "C-z", "d", "Enter")
            self.assertEqual([script.note() for _ in range(3)], [-1, codes("c"), codes("d\n")])

    def test_a_line_ends_at_column_78(self):
        with running('puts(1, "> ") note(gets(0))') as script:
            script.wait_for(">")
            script.type("x" * 90 + "\r")
            self.assertEqual(script.note(), codes("x" * 76 + "\n"))

    def test_keys_that_no_terminal_sends(self):
        shift, control, alt, enhanced = 0x10, 0x08, 0x02, 0x100
        # Pressed or released, virtual key, character, modifiers: the code.
        records = {
            (1, 0x0D, 13, enhanced): 284, (1, 0x24, 0, control): 375, (1, 0x23, 0, control): 373,
            (1, 0x25, 0, control): 371, (1, 0x27, 0, control): 372, (1, 0x2E, 0, control | enhanced): 403,
            (1, 0x71, 0, shift): 341, (1, 0x7B, 0, alt): 396, (1, 0x10, 0, shift): NO_KEY, (0, 0x41, 97, 0): NO_KEY,
        }
        source = """
            constant INT = #01000004, KERNEL = machine_func(50, "kernel32.dll"), RECORD = machine_func(16, 24),
                HANDLE = machine_func(51, {KERNEL, "GetStdHandle", {INT}, INT}),
                WRITE = machine_func(51, {KERNEL, "WriteConsoleInputA", {INT, INT, INT, INT}, INT})
            procedure press(integer down, integer key, integer character, integer modifiers)
                poke4(RECORD, {1, down, key * #10000 + 1, character * #10000, modifiers})
                if c_func(WRITE, {c_func(HANDLE, {-10}), RECORD, 1, RECORD + 20}) then note(get_key()) end if
            end procedure
            note(get_key() & get_mouse())
            """ + "\n".join(f"press{record}" for record in records)
        with running(source) as script:
            self.assertEqual(script.note(), [NO_KEY, -1])
            self.assertEqual({record: script.note() for record in records}, records)


if __name__ == "__main__":
    unittest.main(defaultTest=["Keys", "Lines", "WindowsKeyboard" if WINDOWS else "LinuxKeyboard"])
