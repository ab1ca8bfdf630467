"""Typing, deleting, pasting and completion, judged by the screen and by the saved file."""

import unittest

from driving import EditorTest, numbered


class Editing(EditorTest):
    def check(self, name, cases, **options):
        """Each case is the file before, keys by their names, and the file after."""
        for before, keys, after in cases:
            with self.subTest(before=before, keys=keys):
                editor = self.edit(name, before, **options)
                editor.press(*keys.split())
                editor.wait_for_text([line.expandtabs().rstrip() for line in after.split("\n")])
                self.assertEqual(editor.save_and_leave(name), after)

    def test_typing_and_deleting(self):
        self.check("a.txt", [
            (None, "Left Down DC C-d a Space b", "a b\n"),
            ("", "Enter x", "\nx\n"),
            ("\tab\n", "End Left Enter c", "\ta\n\tcb\n"),
            ("  ab\n", "Right Enter c", " \nc ab\n"),
            ("abc\n", "End BSpace Home BSpace", "b\n"),
            ("a\nb\nc\n", "End DC -", "a-b\nc\n"),
            ("ab\n", "End DC -", "a-b\n"),
            ("a\n\n", "Down DC -", "-a\n"),
            ("a\nb\n", "C-d C-d", ""),
            ("a\n b\nc\n", "F12 F12", "-- a\n--  b\nc\n"),
            ("if\n", "End Space x", "if x\n"),
        ])

    def test_a_run_of_deletes_is_pasted_as_one_piece(self):
        self.check("a.txt", [
            ("abcd\n", "DC DC End IC -", "cd-ab\n"),
            ("abcd\n", "DC Right DC IC IC", "bccd\n"),
            ("ab\ncd\nef\n", "Right DC DC DC Down IC -", "ad\n-b\ncef\n"),
            ("a\nb\nc\nd\n", "C-d C-d Down End IC -", "c\n-a\nb\nd\n"),
            ("ab\ncd\n", "DC C-d IC IC", "b\nb\ncd\n"),
            ("a\n", "C-d IC", "a\n\n"),
        ])

    def test_block_keywords_are_completed(self):
        self.check("a.qx", [
            ("", "Tab i f Space x", "    if x then\n\t\n    end if\n"),
            ("while\n", "End Space x", "while x do\n    \nend while\n"),
            ("elsif\n", "End Space x", "elsif x then\n    \n"),
            ("procedure\n", "End Space x", "procedure x()\n    \nend procedure\n"),
            ("    function\n", "End Space x", "    function x()\n    \n\treturn\nend function\n"),
            ("type\n", "End Space x", "type x()\n\n    return\nend type\n"),
            ("for\n", "End Enter x", "for\nx=  to  by  do\n    \nend for\n"),
            ("    else\n", "End Enter x", "    else\n\tx\n"),
            ("if\n", "End Enter x", "if\nx\n"),
            ("ifx\n", "Right Right Space", "if x\n"),
            ("end if\n", "End Space x", "end if x\n"),
        ])

    def test_lines_come_and_go_at_the_bottom_of_the_window(self):
        editor = self.edit("a.txt", numbered(5), size=(4, 80))
        editor.press("Down", "Down", "C-r", "Enter")
        editor.wait_for_text(["line 2", "line", "3"])
        editor.press("Up", "C-d")
        editor.wait_for_text(["line 2", "3", "line 4"])
        editor.press("End", "DC")
        editor.wait_for_text(["line 2", "3line 4", "line 5"])


unittest.main()
