"""Unsaved text is never lost without a question, whatever goes wrong."""

import unittest

import interpreter
from driving import EditorTest

# Beyond its first 512 bytes, no file can be written.
FULL_DISK = "ulimit -f 1"


class Failures(EditorTest):
    def assert_still_editing(self, editor, name):
        editor.menu("\n")
        editor.wait_until(lambda: editor.line(1).startswith(name + " line 1 of"), "the status")
        editor.wait_for(", modified")

    def test_no_command_goes_on_after_a_failed_save(self):
        for name, content, reason in [("a.qx", "x" * 511 + "\n", "write failed"),
                                      ("no/a.qx", None, "write permission denied")]:
            editor = self.edit(name, content, before=FULL_DISK)
            editor.type("new")
            for command in "s", "w", "ny", "e":
                with self.subTest(name=name, command=command):
                    editor.menu(command)
                    editor.wait_for_line(1, f"Can't save {name} - {reason}")
                    self.assert_still_editing(editor, name)
            self.assertEqual(interpreter.files_in(editor.directory), {name: content} if content else {})

    def test_the_new_command_keeps_the_text_unless_it_gets_a_name(self):
        editor = self.edit("a.txt", "\1\n")
        editor.type("x\x1bn?\n")
        editor.wait_for_line(1, "save changes to a.txt?")
        editor.type("yn")
        self.assert_still_editing(editor, "a.txt")
        editor.press("Escape", "n", "y", "y", "Down", "Enter", "Escape", "Enter")
        editor.wait_for_line(1, "a.txt line 1 of 1, column 2 of 2, not modified")

    def test_a_file_that_could_not_be_read_is_not_overwritten_unasked(self):
        # Unlike one without read permission, this file is unreadable for the superuser too.
        editor = self.edit("/proc/self/mem")
        editor.type("x\x1bw")
        editor.wait_for_line(1, "/proc/self/mem: could not be read - save anyway?")
        editor.type("n")
        self.assert_still_editing(editor, "/proc/self/mem")

    def test_interrupt_keys_do_not_end_the_editor_but_do_end_its_commands(self):
        editor = self.edit("a.txt", "")
        editor.press("x", "C-z")
        editor.wait_for_line(1, "QLDIR not set. See install.doc")
        editor.press("C-\\", "C-c")
        editor.menu("decho $((6 * 7)); exec cat\n")
        editor.wait_for("42")
        editor.press("C-c")
        editor.return_from_shell()
        editor.press("C-c")
        self.assertEqual(editor.save_and_leave("a.txt"), "x\n")
        self.assertTrue(editor.modes_restored())

    def test_a_command_too_long_for_the_library_is_refused(self):
        editor = self.edit("a.txt", size=(24, 1100))
        editor.menu("d" + "x" * 1040 + "\n")
        editor.wait_for_line(1, "command is too long")


class NarrowPlaces(EditorTest):
    def test_a_name_wider_than_the_screen_leaves_questions_answerable(self):
        name = "n" * 100 + ".txt"
        editor = self.edit(name, "old\r\n")
        editor.type("x\x1b\n\x1bn")
        editor.wait_for_line(1, "save changes to ..." + name[-58:] + "?")
        editor.type("y")
        editor.wait_for(".txt: Convert CR-LF (DOS-style) to LF (Linux-style)?")
        editor.type("y")
        editor.wait_for_line(1, "new file name: " + name[:65])
        editor.press("End", "BSpace", "2")
        editor.wait_for_line(1, name[-79:-1] + "2")
        editor.press("Enter")
        editor.wait_for_line(2, "")
        self.assertEqual(editor.file(name), "xold\n")

    def test_a_screen_narrower_than_the_prompts_is_usable(self):
        editor = self.start(["a.txt"], {"a.txt": "-one\n"}, size=(3, 10))
        editor.wait_for_line(2, "-one")
        editor.menu("rone\n\na long replacement\n\x1bs")
        editor.wait_until(lambda: editor.file("a.txt") == "-a long replacement\n", "the save")


class EndOfInput(EditorTest):
    def test_the_editor_ends_with_its_input(self):
        for arguments in ["a.txt"], []:
            self.assertEqual(self.start(arguments, redirect="< /dev/null").wait_for_exit(), 1)

    def test_the_editor_ends_with_its_terminal_even_in_a_question(self):
        editor = self.edit("a.txt", "old\n", before="trap '' HUP")
        editor.type("x\x1bn")
        editor.wait_for("save changes")
        editor.hang_up()
        self.assertEqual(editor.wait_for_exit(), 1)
        self.assertEqual(editor.file("a.txt"), "old\n")


unittest.main()
