"""Opening, editing, saving and running a program, on every platform."""

import os
import shlex
import signal
import unittest

import interpreter
from driving import HINT, EditorTest

# The Windows editor sets this size for itself, and the Linux one ends without a prompt at the other.
SIZE = (43, 80) if interpreter.WINDOWS else (24, 80)

# Each shell would make several words of this name, or put something else in its place.
NAME = "-a b&c;%os%'$0.qx"


class Cycle(EditorTest):
    def own_path(self):
        """Where qemu is needed, the shell cannot start qxu. So qemu tells qxu that it is a script that can."""
        if interpreter.BUILD != "linux-i386":
            return {}
        script = f'#!/bin/sh\nexec {shlex.join(interpreter.COMMAND)} "$@"\n'
        path = self.enterContext(interpreter.workspace({"qxu": script})) / "qxu"
        path.chmod(0o755)
        return {"QEMU_ARGV0": path}

    def command(self, editor, keys):
        # Wine takes an Esc and a letter that arrive together for Alt and that letter.
        editor.press("Escape")
        editor.wait_for("ddd CR:")
        editor.type(keys)

    def test_a_program_is_edited_saved_run_and_its_error_shown(self):
        # A Ctrl-Z in a comment: a Windows stream in text mode would end there.
        tail = "? 1 / 0\n-- \x1a\n-- last\n" if interpreter.WINDOWS else "? 1 / 0\n"
        editor = self.edit(NAME, interpreter.native_lines("integer f\n" + tail), size=SIZE,
                           environment=self.own_path())
        editor.wait_for_line(3, "? 1 / 0")

        added = 'f = open("ran", "w") close(f)'
        editor.press("End", "Enter")
        editor.type(added + "x")
        editor.press("BSpace")
        editor.wait_for_text(["integer f", added, "? 1 / 0"])

        self.command(editor, "e")
        editor.wait_until((editor.directory / "ran").exists, "the program to run")
        editor.press_until(lambda: editor.line(1) == "attempt to divide by 0", "the message", ["Enter"])
        self.assertEqual(editor.file(NAME), interpreter.native_lines(f"integer f\n{added}\n{tail}"))

        # One Enter too many may have changed the text.
        self.command(editor, "qy")
        self.assertEqual(editor.wait_for_exit(), 0)

    @unittest.skipIf(interpreter.WINDOWS, "the console takes a resize for itself")
    def test_a_resize_is_no_key_for_the_wait_after_a_command(self):
        # A run waits for its key the same way.
        editor = self.edit("a.txt", "text\n", size=SIZE)
        self.command(editor, "decho ran\r")
        editor.wait_for("ran")
        editor.resize(SIZE[0] - 4, SIZE[1] - 10)
        editor.press("z")
        editor.wait_for_title("a.txt")
        editor.type("y")
        editor.wait_for_text(["ytext"])

    @unittest.skipIf(interpreter.WINDOWS, "a console has one screen")
    def test_a_programs_output_stays_until_the_key_and_the_shell_comes_back_at_the_end(self):
        # Each but linux has a second screen. Only xterm has the exit prompt at this size.
        for term in ("xterm-256color", "screen", "tmux-256color", "xterm", "linux"):
            with self.subTest(term):
                editor = self.edit("a.qx", 'puts(1, "shown by " & "a.qx")\n', size=SIZE, term=term,
                                   before="echo earlier", environment=self.own_path())
                self.command(editor, "e")
                editor.wait_for("shown by a.qx")
                if term == "xterm":
                    editor.wait_for("Press Enter...")
                    editor.press("Enter")
                # What the program has left once it has ended, the cursor where its screen ends.
                editor.wait_for_cursor(SIZE[0], 1)
                self.assertIn("shown by a.qx", editor.text())
                self.assertNotIn(HINT, editor.text())
                editor.press("x")
                editor.wait_for_title("a.qx")
                self.assertNotIn("shown by a.qx", editor.text())
                editor.press("Escape", "q")
                if term == "xterm":
                    editor.wait_for("Press Enter...")
                    editor.press("Enter")
                self.assertEqual(editor.wait_for_exit(), 0)
                if term != "linux":
                    editor.wait_for_line(1, "earlier")

    @unittest.skipIf(interpreter.WINDOWS, "a console has one screen")
    def test_the_shell_comes_back_when_the_editor_is_terminated_or_hung_up(self):
        # Idle, or while a shell command has the terminal, the editor's own screen shown meanwhile.
        for term in ("xterm-256color", "screen", "tmux-256color", "xterm"):
            for busy in (False, True):
                for ending in (signal.SIGTERM, signal.SIGHUP):
                    with self.subTest(term=term, busy=busy, ending=ending):
                        editor = self.edit("a.qx", "-- a\n", size=SIZE, term=term, before="echo earlier")
                        if busy:
                            self.command(editor, "d")
                            editor.wait_for("Linux command?")
                            editor.type("echo running && sleep 600\r")
                            editor.wait_for("running")
                        os.kill(editor.program_id(), ending)
                        editor.wait_for_exit()
                        editor.wait_for_line(1, "earlier")
                        self.assertEqual(editor.variable("alternate_on"), "0")
                        self.assertTrue(editor.modes_restored())


unittest.main()
