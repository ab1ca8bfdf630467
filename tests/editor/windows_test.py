"""Several windows, on one buffer and on several."""

import unittest

from driving import HINT, EditorTest, numbered


def top_lines(editor):
    return [number for number, line in enumerate(editor.lines(), 1) if line.endswith(HINT)]


class Windows(EditorTest):
    def test_a_change_shows_in_another_window_when_that_becomes_current(self):
        editor = self.edit("a.txt", numbered(3), size=(25, 80))
        editor.press("C-b")
        editor.menu("c\x1bc")
        editor.wait_for_title("F3: a.txt", line=17)
        self.assertEqual(top_lines(editor), [1, 9, 17])

        editor.press("C-d", "End", "x")
        editor.wait_for_text(["line 1", "line 2x", ""], first=18)
        self.assertEqual(editor.lines()[1:4], ["line 1", "line 2", "line 3"])
        editor.press("F1")
        editor.wait_for_text(["line 1", "line 2x", ""])
        editor.wait_for_cursor(3, 1)
        editor.type("\x1b[13~")
        editor.wait_for_cursor(19, 8)
        editor.press("F4")
        editor.wait_for_line(17, "F4 is not an active window")

    def test_text_moves_between_files_and_only_the_last_view_asks_about_changes(self):
        editor = self.edit("a.txt", "moved\nstays\n", {"b.txt": "other\n"})
        editor.press("C-d")
        editor.menu("c\x1bnb.txt\n")
        editor.wait_for_title("F2: b.txt", line=13)
        editor.press("IC")
        editor.menu("w\x1bc\x1bq\x1bq")
        editor.wait_for_line(1, "quit without saving changes?")
        editor.type("n")
        self.assertEqual(editor.save_and_leave("a.txt"), "stays\n")
        self.assertEqual(editor.file("b.txt"), "moved\nother\n")

    def test_help_with_ten_windows_says_why_it_touches_nothing(self):
        editor = self.edit("a.txt", "", {"doc/ed.doc": "help\n"}, environment={"QLDIR": "."})
        editor.type("\x1bc" * 10 + "\x1bnb.txt\n")
        editor.wait_for_title("F10: b.txt <new file>", line=22)
        editor.type("precious")
        for keys in "\x1bhe", "\x1b[23~y":  # from the menu, and offered after a key that does nothing
            with self.subTest(keys):
                editor.type(keys)
                editor.wait_for_text(["no room for another window - close one to see the help text", "precious"],
                                     first=22)
                editor.type("\x1b\n")
                editor.wait_for_line(22, "b.txt line 1 of 1, column 9 of 8, modified")
        self.assertFalse((editor.directory / "b.txt").exists())

    def test_every_window_has_a_line_of_text(self):
        editor = self.edit("a.txt", "", size=(5, 80))
        editor.type("\x1bc" * 3 + "x")
        editor.wait_for_line(4, "x")
        editor.press("F3")
        editor.wait_for_line(3, "F3 is not an active window")

    def test_the_lines_command_takes_the_size_of_a_resized_terminal(self):
        editor = self.edit("a.txt", "x" * 60 + "\n", environment={"QLDIR": "."})  # so help could be offered
        editor.menu("c")
        editor.wait_for_title("F2: a.txt", line=13)
        editor.resize(10, 50)
        editor.menu("l1\n")
        editor.wait_for_title("F2: a.txt", line=6)
        editor.press("End")
        editor.wait_for_cursor(7, 49)

    def test_a_resized_terminal_is_shared_out_anew_and_drawn_whole(self):
        editor = self.edit("a.txt", numbered(40), size=(30, 100))
        editor.menu("c\x1bc")
        editor.wait_for_title("F3: a.txt", line=21)
        # Lines, columns: the first line of each window's text, as at the start at that size.
        for lines, columns, tops in [(24, 80, [1, 9, 17]), (40, 120, [1, 14, 27])]:
            editor.resize(lines, columns)
            editor.wait_for_title("F3: a.txt", line=tops[2])
            self.assertEqual(top_lines(editor), tops)
            self.assertEqual([editor.line(top + 1) for top in tops], ["line 1"] * 3)
        editor.press("F1", "Down", "x")
        editor.wait_for_line(3, "xline 2")

    def test_a_terminal_too_small_for_the_windows_shows_the_current_one(self):
        editor = self.edit("a.txt", "a\n", {"b.txt": "b\n"})
        editor.type("\x1bc" * 9 + "\x1bnb.txt\n")
        editor.wait_for_title("F10: b.txt", line=22)
        tops = top_lines(editor)
        editor.resize(6, 20)
        # Six lines hold three windows: those up to the current one, or from the first on. Their titles keep
        # their numbers, and what is typed goes into the current one's text, on the screen line given.
        for keys, numbers, typed, line, text in [
            ([], ["F8", "F9", "F10"], "Z", 6, "Zb"),
            (["F2"], ["F1", "F2", "F3"], "Q", 4, "Qa"),
        ]:
            editor.press(*keys)
            for number, top in zip(numbers, [1, 3, 5]):
                editor.wait_for_line(top, f" {number}{HINT}")
            editor.type(typed)
            editor.wait_for_line(line, text)
        editor.resize(24, 80)
        editor.wait_for_title("F2: a.txt", line=3)
        self.assertEqual(top_lines(editor), tops)
        editor.menu("s")
        editor.wait_for_line(3, "saving a.txt ... ok")
        editor.press("F10")
        editor.menu("s")
        editor.wait_for_line(22, "saving b.txt ... ok")
        self.assertEqual([editor.file("a.txt"), editor.file("b.txt")], ["Qa\n", "Zb\n"])

    def test_a_question_moves_with_its_window_when_the_terminal_is_resized(self):
        editor = self.edit("a.txt", numbered(40), size=(30, 100))
        editor.menu("c")
        editor.wait_for_title("F2: a.txt", line=16)
        editor.menu("f")
        editor.wait_for_line(16, "searching for:")
        editor.resize(24, 80)
        editor.wait_for_line(13, "searching for:")
        editor.type("ine 9")
        editor.wait_for_line(13, "searching for: ine 9")
        self.assertEqual(editor.line(16), "line 3")
        editor.type("\r\r")
        editor.wait_for_cursor(22, 2)


unittest.main()
