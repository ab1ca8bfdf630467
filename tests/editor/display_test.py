"""What the editor shows, and how the cursor moves through it."""

import unittest

from driving import EditorTest, numbered
from terminal import BLACK, BLUE, GREEN, MAGENTA, RED, WHITE, YELLOW, Cell

SOURCE = 'if x then puts(1, {"s"}) -- c\n'


class Display(EditorTest):
    def test_a_source_is_coloured_and_indented_by_its_name(self):
        editor = self.edit("a.qx", SOURCE + "\tend\n")
        editor.wait_for_title("a.qx")
        editor.wait_for_text([SOURCE.strip(), "        end"])
        top, line = editor.cells()[:2]
        self.assertEqual(top[1], Cell("a", BLACK, YELLOW))
        self.assertEqual([line[SOURCE.index(c)] for c in 'ixp{"-'],
                         [Cell("i", BLUE, WHITE), Cell("x", BLACK, WHITE), Cell("p", MAGENTA, WHITE),
                          Cell("{", YELLOW, WHITE, bold=True), Cell('"', GREEN, WHITE), Cell("-", RED, WHITE)])

    def test_other_files_are_plain_and_have_their_own_tab_width(self):
        for name, tab_width in ("a.c", 4), ("A.QX", 8):
            with self.subTest(name):
                editor = self.edit(name, SOURCE)
                editor.type("\t")
                editor.wait_for_line(2, " " * tab_width + SOURCE.strip())
                self.assertEqual(editor.cell(2, tab_width + 1), Cell("i", BLACK, WHITE))

    def test_long_lines_are_marked_and_slide_sideways(self):
        full, longer = "x" * 80, "1 while " + "y" * 71 + "AB"
        editor = self.edit("a.qx", f"{full}\n{longer}\n")
        editor.wait_for_text([full, longer[:80], ""])
        editor.wait_until(lambda: editor.cell(3, 80) == Cell("A", WHITE, BLACK), "the mark")
        self.assertEqual(editor.cell(2, 80), Cell("x", BLACK, WHITE))

        editor.press("End")
        editor.wait_for_text([full[4:], longer[4:]])
        editor.wait_for_cursor(2, 77)
        self.assertEqual(editor.cell(3, 1), Cell("i", BLUE, WHITE))
        editor.press("Home")
        editor.wait_for_text([full, longer[:80]])

    def test_the_cursor_moves_by_characters_words_and_lines(self):
        editor = self.edit("a.txt", "one two\n\t three\n")
        for keys, place in [("Right Right Left", (2, 2)), ("C-r", (2, 5)), ("C-r Right", (2, 8)), ("C-l", (2, 5)),
                            ("Down", (3, 10)), ("Left Left", (3, 1)), ("Right", (3, 9)), ("Down", (3, 1)),
                            ("C-t", (2, 1)), ("C-b", (3, 15)), ("Up", (2, 1))]:
            editor.press(*keys.split())
            editor.wait_for_cursor(*place)

    def test_the_window_follows_the_cursor(self):
        editor = self.edit("a.txt", numbered(30), size=(11, 80))
        for keys, first_shown, screen_line in [
                ("Down " * 10, 2, 11), ("Up " * 10, 1, 2), ("Down NPage", 11, 3), ("C-p C-p", 21, 3),
                ("PPage", 11, 3), ("Escape 1 8 Enter", 11, 9), ("Escape 2 2 Enter", 18, 6), ("C-u C-u", 1, 6),
                ("C-b", 21, 11), ("Escape 3 Enter", 1, 4)]:
            editor.press(*keys.split())
            editor.wait_for_text([f"line {first_shown + n}" for n in range(10)])
            editor.wait_until(lambda: editor.cursor()[0] == screen_line, f"line {screen_line} after {keys}")

    def test_a_carriage_return_inside_a_line_does_not_hide_text(self):
        editor = self.edit("a.txt", "before\rafter\n")
        editor.wait_for("after")
        self.assertTrue(editor.line(2).startswith("before"))

    def test_each_byte_takes_one_cell_and_is_kept_as_it_came(self):
        # A terminal that reads UTF-8 draws a byte from 128 up only as part of a character, and no terminal
        # draws a control character in one cell: each is a mark there. Elsewhere only control characters are.
        line = "b\xe9t\xe9 \x01x\x7f\x85\xfey"
        typed = "é".encode()
        for settings, marked in [({"LANG": "C.UTF-8"}, True), ({"LC_CTYPE": "en_US.utf8", "LANG": "C"}, True),
                                 ({"LC_ALL": "C", "LANG": "C.UTF-8"}, False)]:
            with self.subTest(settings):
                editor = self.edit("a.txt", f"line 1\n{line}\n",
                                   environment={"LC_ALL": None, "LC_CTYPE": None, **settings})
                editor.wait_for("line 1")
                editor.type(typed)
                editor.press("Down", "End")
                editor.wait_for_cursor(3, len(line) + 1)
                drawn = [editor.drawn_line(2), editor.drawn_line(3)]
                if marked:
                    self.assertEqual(drawn, ["◆◆line 1", "b◆t◆ ◆x◆◆◆y"])
                else:
                    self.assertNotIn("◆", "".join(drawn))
                self.assertEqual(editor.save_and_leave("a.txt", "y"),
                                 typed.decode("latin-1") + "line 1\n" + line.replace("\x01", "\xfe") + "\n")


unittest.main()
