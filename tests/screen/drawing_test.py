"""What text, scrolling, colours and screen characters put on the screen."""

import unittest

import terminal
from interpreter import WINDOWS
from script import running

ROWS = 8
NUMBERED = 'for i = 1 to 8 do position(i, 1) printf(1, "%d", i) end for position(3, 5) '


def layout_scenes(width):
    """For each: a program, the screen that it leaves, and its cursor."""
    full = "x" * width
    last_stop = (width - 2) // 8 * 8
    return {
        "tab stops": (r'puts(1, "\ta\n1234567\tb\n12345678\tc")', ["        a", "1234567 b", "12345678        c"],
                      [3, 18]),
        "a tab stops at the edge": (rf'''puts(1, repeat('x', {last_stop + 1}) & "\ty")''',
                                    ["x" * (last_stop + 1), "y"], [2, 2]),
        "carriage return, a byte 0, standard error": (r'puts(1, "abcd\rX" & 0 & "Y") puts(2, "Z")', ["XYZd"], [1, 4]),
        "a long line wraps": (rf'''puts(1, repeat('x', {2 * width}) & "end")''', [full, full, "end"], [3, 4]),
        "a line end after a full line": (rf'''puts(1, repeat('x', {width}) & "\nend")''', [full, "", "end"], [3, 4]),
        "without wrap the rest is cut": (
            rf'''wrap(0) puts(1, repeat('x', {width}) & "lost\nnext\n" & repeat('x', {width}) & "lost\rA")''',
            [full, "next", "A" + full[1:]], [3, 2]),
        "a line end on the last row scrolls": (r'for i = 1 to 10 do ? i end for', list(map(str, range(4, 11))),
                                               [8, 1]),
        "wrapping on the last row scrolls": (rf'''position(8, 1) puts(1, repeat('x', {2 * width}) & "end")''',
                                             [""] * 5 + [full, full, "end"], [8, 4]),
        "the corner is written without scrolling": (
            rf'''wrap(0) puts(1, "top") position(8, {width}) puts(1, "xy") position(2, 2)''',
            ["top"] + [""] * 6 + ["x".rjust(width)], [2, 2]),
        "scrolling up": (NUMBERED + "scroll(2, 2, 6)", ["1", "4", "5", "6", "", "", "7", "8"], [3, 5]),
        "scrolling down": (NUMBERED + "scroll(-2, 2, 6)", ["1", "", "", "2", "3", "4", "7", "8"], [3, 5]),
        "scrolling more than half": (NUMBERED + "scroll(3, 1, 4) scroll(-3, 5, 8)", ["4"] + [""] * 6 + ["5"], [3, 5]),
        "scrolling too far blanks": (NUMBERED + "scroll(1, 1, 1) scroll(-2147483648, 4, 6) scroll(0, 7, 8)",
                                     ["", "2", "3", "", "", "", "7", "8"], [3, 5]),
        "a region is cut to the screen": (NUMBERED + "scroll(1, 6, 2e9) scroll(-1, -2e9, 2) scroll(1, 5, 3)",
                                          ["", "1", "3", "4", "5", "7", "8"], [3, 5]),
        "cells leave the cursor alone": (
            r'''position(1, 3) put_cells(2, 2, {'o', A, 'k', A}) put_cells(9, 1, {'?', A})
                put_cells(65537, 1, {'?', A}) put_cells(1, 0, {}) put_cells(1, 5, get_cell(2, 3))''',
            ["    k", " ok"], [1, 3]),
    }


class Layout(unittest.TestCase):
    def test_text_is_laid_out_at_any_width(self):
        for width in (80, 250):
            scenes = layout_scenes(width)
            source = f"constant A = {7 if WINDOWS else 0}\nnote(video_config())\n" + "".join(
                f"wrap(1) clear_screen() {program}\nnote(get_position()) pause()\n"
                for program, _, _ in scenes.values())
            with running(source, size=(ROWS, width)) as script:
                self.assertEqual(script.note(), [1, 3, ROWS, width, 0, 0, 32 if WINDOWS else 16, 1])
                for name, (_, screen, cursor) in scenes.items():
                    with self.subTest(name, width=width):
                        self.assertEqual(script.note(), cursor)
                        script.wait_for_screen(screen)
                    script.press("Space")

    def test_the_first_position_may_lie_on_the_assumed_screen_or_the_real_one(self):
        with running('position(25, 80) note(0)', size=(20, 60)) as script:
            self.assertEqual(script.note(), 0)
        with running('position(30, 100) puts(1, "x") pause() position(31, 1)', size=(30, 100)) as script:
            script.wait_for_line(30, "x".rjust(100))
            script.press("Space")
            script.wait_for("attempt to move cursor off the screen to line 31, column 1")


def utf8(text):
    """The text in UTF-8, as the program's source holds it."""
    return text.encode().decode("latin-1")


MARK = "\ufffd"
UTF8_TERMINAL = {"LANG": "C.UTF-8", "LC_ALL": None, "LC_CTYPE": None}
CHARACTER_SCENES = {
    "as written, and byte by byte": (
        'puts(1, "' + utf8("café €\\n") + '") sequence s s = "' + utf8("naïve😀") +
        '" for i = 1 to length(s) do puts(1, s[i]) end for', ["café €", "naïve😀"], [2, 8]),
    "a wide character at the edge goes on below whole": (
        'puts(1, "abcdefghi' + utf8("中") + 'x")', ["abcdefghi", "中x"], [2, 4]),
    "without wrap it is cut off with the rest": (
        'wrap(0) puts(1, "abcdefghi' + utf8("中") + 'x\\nnext")', ["abcdefghi", "next"], [2, 5]),
    "tab stops count cells": ('puts(1, "' + utf8("中\\tx\\né\\ty") + '")', ["中      x", "é       y"], [2, 10]),
    "a joining mark takes no cell": ('puts(1, "' + utf8("e\u0301|") + '")', ["e\u0301|"], [1, 3]),
    "each byte that starts no character is a mark": (
        "puts(1, {#E9, 't', #E9, ' ', #82, 10, #E2, #82, 'x', #ED, #A0, #80, 10, #C0, #AF, #F4, #90, #80, #C2, #85})",
        [MARK + "t" + MARK + " " + MARK, MARK * 2 + "x" + MARK * 3, MARK * 6], [3, 7]),
    "a character left unfinished is shown where the cursor moves on": (
        "puts(1, {'a', #E2, #82}) position(2, 1) puts(1, 'b')", ["a" + MARK * 2, "b"], [2, 2]),
}


class Characters(unittest.TestCase):
    """On a terminal that reads UTF-8, a program's text shows as its characters, each in the cells that the
    terminal gives it. A console draws bytes by its code page."""

    def test_text_is_laid_out_in_the_cells_of_its_characters(self):
        source = "".join(f"clear_screen() {program}\nnote(get_position()) pause()\n"
                         for program, _, _ in CHARACTER_SCENES.values())
        with running(source, size=(ROWS, 10), environment=UTF8_TERMINAL) as script:
            for name, (_, screen, cursor) in CHARACTER_SCENES.items():
                with self.subTest(name):
                    self.assertEqual(script.note(), cursor)
                    script.wait_for_screen(screen)
                script.press("Space")

    def test_a_cell_holds_the_code_of_a_byte(self):
        source = 'put_cells(1, 1, {233, 0, 200, 0, 130, 0}) position(2, 1) puts(1, "' + utf8("€é") + '")'
        source += " note({get_cell(1, 1), get_cell(2, 1), get_cell(2, 2)}) pause()"
        with running(source, environment=UTF8_TERMINAL) as script:
            self.assertEqual(script.note(), [[233, 0], [63, 0], [233, 0]])
            script.wait_for_screen(["éÈ~B", "€é"])

    def test_a_character_left_unfinished_shows_when_the_screen_is_let_go(self):
        source = "puts(1, {'a', 'b', #E9}) machine_proc(54, 0)"
        with running(source, term="xterm-256color", environment=UTF8_TERMINAL) as script:
            self.assertEqual(script.wait_for_exit(), 0)
            script.wait_for("ab" + MARK)

    def test_the_first_setting_of_the_character_set_decides(self):
        source = 'puts(1, "' + utf8("é") + '" & #82) note(get_position()) pause()'
        for settings, screen, cursor in [
                ({"LC_CTYPE": "en_US.utf8", "LANG": "C"}, "é" + MARK, [1, 3]),
                ({"LC_ALL": "C", "LANG": "C.UTF-8"}, "é~B", [1, 5]), ({"LANG": "C"}, "é~B", [1, 5])]:
            with self.subTest(settings), running(source, environment={**UTF8_TERMINAL, **settings}) as script:
                self.assertEqual(script.note(), cursor)
                script.wait_for_screen([screen])


class Colours(unittest.TestCase):
    def test_colours_reach_text_blanks_and_cells(self):
        red, blue = (4, 1) if WINDOWS else (1, 4)
        source = f"""
            colors(7, {blue}) clear_screen()
            colors({red}, 2) puts(1, "a") colors({red + 8}, 2) puts(1, "b") colors({red}, 2) puts(1, "c")
            position(1, 9) puts(1, "d")
            colors(7, {red}) scroll(-1, 4, 5)
            put_cells(2, 1, get_cell(1, 1) & get_cell(1, 2))
            put_cells(5, 1, {{200, 0}})
            note({{get_cell(1, 2), get_cell(2, 2), get_cell(5, 1), get_cell(99, 1)}})
            note({{get_cell(2, 80), get_cell(4, 80)}})
            position(6, 1) puts(1, "done") pause()"""
        with running(source) as script:
            if WINDOWS:
                bright, on_blue, on_red = 0x2C, 0x17, 0x47
                self.assertEqual(script.note(), [[98, bright], [98, bright], [-56, 0], [0, 0]])
            else:
                bright, on_blue, on_red = 0x200000 + (10 << 8), 60 << 8, 57 << 8
                self.assertEqual(script.note(), [[98, bright], [98, bright], [200, 0], [255, -256]])
            self.assertEqual(script.note(), [[32, on_blue], [32, on_red]])
            script.wait_for("done")
            cells = script.cells()
            plain = terminal.Cell("a", terminal.RED, terminal.GREEN)
            strong = terminal.Cell("b", terminal.RED + terminal.BRIGHT * WINDOWS, terminal.GREEN, not WINDOWS)
            self.assertEqual(cells[0][:3], [plain, strong, terminal.Cell("c", terminal.RED, terminal.GREEN)])
            self.assertEqual(cells[1][:2], [plain, strong])
            self.assertEqual(cells[0][3].background, terminal.BLUE)


class Configuration(unittest.TestCase):
    def test_rows_and_cursor_style(self):
        source = """
            note(get_position()) puts(1, "x") machine_proc(6, #12000) note(machine_func(5, 18)) pause()
            note(machine_func(12, 50)) note(video_config()) note(machine_func(12, -1)) pause()"""
        with running(source, size=(20, 90)) as script:
            self.assertEqual(script.note(), [1, 1] if WINDOWS else [0, 0])
            self.assertEqual(script.note(), 0)
            script.wait_for("x")
            script.wait_until(lambda: script.variable("cursor_flag") == ("0" if WINDOWS else "1"))
            script.press("Space")
            rows, columns = (50, 80) if WINDOWS else (20, 90)
            self.assertEqual([script.note(), script.note()[2:4], script.note()], [rows, [rows, columns], rows])


if __name__ == "__main__":
    unittest.main(defaultTest=["Layout", "Colours", "Configuration", *([] if WINDOWS else ["Characters"])])
