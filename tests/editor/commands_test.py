"""The commands of the Esc menu, and the prompts through which they ask."""

import unittest
from unittest import mock

import interpreter
from driving import EditorTest, numbered
from terminal import BLACK, BLUE

MENU = "help clone quit save write new {}dos find replace lines mods ddd CR:"


class Menu(EditorTest):
    def test_only_a_source_can_be_run(self):
        editor = self.edit("a.qx")
        editor.wait_for_title("a.qx <new file>")
        editor.menu("")
        editor.wait_for_line(1, MENU.format("qxu "))
        self.assertEqual([cell.foreground for cell in editor.cells()[0][:2]], [BLACK, BLUE])
        editor.type("na.txt\n")
        editor.wait_for_title("a.txt <new file>")
        editor.menu("")
        editor.wait_for_line(1, MENU.format(""))
        editor.type("e")
        editor.wait_for_line(1, "empty buffer")

    def test_status_and_line_numbers(self):
        editor = self.edit("a.txt", numbered(5))
        editor.menu("7\n")
        editor.wait_for_line(1, "lines are 1..5")
        editor.type("\t\x1b\n")
        editor.wait_for_line(1, "a.txt line 5 of 5, column 9 of 14, modified")
        editor.menu("s")
        editor.wait_for_line(1, "saving a.txt ... ok")
        editor.menu("Q\n")
        editor.wait_for_line(1, "a.txt line 5 of 5, column 9 of 14, not modified")

    def test_a_prompt_has_a_history_and_stops_at_the_edge(self):
        editor = self.edit("a.txt", "text\n")
        editor.menu("f1\n\x1bf2\n\x1bf")
        for keys, answer in [("", "2"), ("Up", "1"), ("Up", ""), ("Down End 3 4 Left BSpace Tab", "1 4"),
                             ("Home DC Right 5", " 54"), ("Enter Escape f 6", "6"), ("7" * 70, "6" + "7" * 63)]:
            editor.press("", *keys.split())
            editor.wait_for_line(1, "searching for: " + answer)

    def test_without_a_name_the_editor_goes_to_the_last_error_or_asks(self):
        editor = self.start([], {"a.qx": "1\n\tx y\n", "qx.err": "a.qx:2\nwhy\n\tx y\n\t  ^\n\n"})
        editor.wait_for_text(["why", "1"], first=1)
        editor.wait_for_cursor(3, 11)

        editor = self.start([])
        editor.wait_for_line(1, "file name:")
        editor.type("b.txt \n")
        editor.wait_for_title("b.txt <new file>")

        editor = self.start([])
        editor.wait_for_line(1, "file name:")
        editor.press("C-c")
        self.assertEqual(editor.wait_for_exit(), 1)


class Searching(EditorTest):
    def test_enter_finds_the_next_place_until_another_key_is_pressed(self):
        editor = self.edit("a.txt", "ab xab\n\n\tAB ab\n")
        editor.menu("fab\n")
        editor.wait_for_line(1, "searching for: ab   match case?")
        editor.type("y\n")
        editor.wait_for_cursor(2, 5)
        editor.press("Enter")
        editor.wait_for_cursor(4, 12)
        editor.press("Enter")
        editor.wait_for_line(1, '"ab" not found  (case must match)')

        editor.press("C-t")
        editor.menu("fb A\n\n")
        editor.wait_for_cursor(4, 10)
        editor.press("Enter")
        editor.wait_for_line(1, '"b A" not found  (any case)')
        editor.press("C-r", "Enter")
        editor.wait_for_text(["        AB", "        ab"], first=4)

    def test_ctrl_c_ends_the_text_to_find_with_a_line_end(self):
        editor = self.edit("a.txt", "xab yy\nzz ab\n")
        editor.menu("fab")
        editor.press("C-c")
        editor.wait_for("match case?")
        editor.press("Enter")
        editor.wait_for_cursor(3, 4)

    def test_a_replacement_is_not_searched_again(self):
        editor = self.edit("a.txt", "\naaa\nbA\n")
        editor.menu("ra\n\naa\n" + "\n" * 4)
        editor.wait_for_line(1, '"a" not found  (any case)')
        self.assertEqual(editor.save_and_leave("a.txt"), "\naaaaaa\nbaa\n")

    def test_an_empty_replacement_takes_every_match_once(self):
        editor = self.edit("a.txt", "start\naaaa\nbaab\na\n")
        editor.menu("ra\n\n\n" + "\n" * 8)
        editor.wait_for_line(1, '"a" not found  (any case)')
        self.assertEqual(editor.save_and_leave("a.txt"), "strt\n\nbb\n\n")

    def test_a_new_search_after_an_empty_replacement_starts_behind_the_cursor(self):
        # The last replacement leaves the cursor on a b, which only that replacement may take.
        for command, result in [("fb\n\n", "x\nb b\n!b\n"), ("rb\n\nc\n", "x\nb b\n!c\n")]:
            with self.subTest(command=command):
                editor = self.edit("a.txt", "x\nab ab\nb\n")
                editor.menu("ra\n\n\n\n\n")
                editor.wait_for_line(1, '"a" not found  (any case)')
                editor.menu(command)
                editor.type("!")
                self.assertEqual(editor.save_and_leave("a.txt"), result)

    def test_a_replacement_leaves_each_line_one_line_end(self):
        # Ctrl-C ends an answer with a line end: the line keeps its own whether the match or the
        # replacement has one.
        editor = self.edit("a.txt", "xab\nab yy\n")
        editor.menu("rab")
        editor.press("C-c")
        editor.wait_for("match case?")
        editor.type("\nq\n\n\n")
        editor.wait_for("not found")
        editor.menu("ryy\n\nzz")
        editor.press("C-c")
        editor.type("\n\n")
        editor.wait_for('"yy" not found')
        self.assertEqual(editor.save_and_leave("a.txt"), "xq\nab zz\n")

    def test_a_recalled_replacement_puts_no_line_end_into_a_line(self):
        editor = self.edit("a.txt", "aaa\nxaxa\nx\n")
        editor.menu("rx\n\nQ")
        editor.press("C-c")
        editor.menu("r\n")
        editor.wait_for("replace with: Q")
        editor.press("End")
        editor.type("Z\n\n")
        editor.wait_for_text(["aaa", "QaQZa", "QZ"])
        self.assertEqual(editor.save_and_leave("a.txt"), "aaa\nQaQZa\nQZ\n")


class Saving(EditorTest):
    def test_crlf_line_ends_are_kept_or_converted_as_the_user_says(self):
        editor = self.edit("a.txt", "a\r\n\r\n")
        editor.menu("s")
        editor.wait_for_line(1, "a.txt: Convert CR-LF (DOS-style) to LF (Linux-style)?")
        editor.type("n")
        editor.wait_for("... ok")
        self.assertEqual(editor.file("a.txt"), "a\r\n\r\n")
        editor.menu("sy")
        self.assertEqual(editor.save_and_leave("a.txt"), "a\n\n")

    def test_replaced_control_characters_are_saved_only_with_consent(self):
        editor = self.edit("a.txt", "a\0b\n")
        editor.menu("w")
        editor.wait_for("a.txt: control chars were changed to ")
        editor.type("n\x1b\n")
        editor.wait_for("a.txt line 1 of 1")
        self.assertEqual(editor.file("a.txt"), "a\0b\n")
        self.assertEqual(editor.save_and_leave("a.txt", "y"), "a\xfeb\n")


class OtherPrograms(EditorTest):
    def test_a_run_leads_to_its_compile_error_and_a_clean_run_to_none(self):
        editor = self.edit("a.qx", "integer x\n\tx = = 1\n? x\n")
        editor.menu("e")
        editor.wait_for("a.qx:2")
        editor.press("Enter")
        editor.press_until(lambda: editor.line(1).startswith("Syntax error"), "the message")
        caret_line = editor.file("qx.err").split("\n")[3]
        editor.wait_for_cursor(3, len(caret_line.expandtabs()))

        editor.press("C-d", "x", "=", "1", "Enter")
        editor.menu("e")
        editor.wait_until(lambda: not (editor.directory / "qx.err").exists(), "the old report to go")
        editor.return_from_shell()
        editor.wait_for_cursor(4, 1)

    def test_the_interpreters_path_is_only_a_path(self):
        link = self.enterContext(interpreter.workspace()) / "my qxu; it's"
        link.symlink_to(interpreter.PROGRAM)
        with mock.patch.object(interpreter, "COMMAND", [str(link)]):
            editor = self.edit("a.qx", 'close(open("ran", "w"))\n')
        editor.menu("e")
        editor.wait_until((editor.directory / "ran").exists, "the program to run")

    def test_a_shell_command_runs_as_typed(self):
        editor = self.edit("a.txt", "text\n")
        editor.menu("decho $((6 * 7)) | tee out\n")
        editor.wait_for("42")
        editor.return_from_shell()
        editor.wait_for_text(["text", ""])
        self.assertEqual(editor.file("out"), "42\n")

    def test_compare_shows_the_changes_and_cleans_up(self):
        name = "-x; touch 'ran' $(touch ran) \"`touch ran`"
        editor = self.edit(name, "old\n")
        editor.type("new\x1bm")
        editor.wait_for("> newold")
        editor.press_until(lambda: "touch" in editor.line(1), "the pager to end", ["q"])
        editor.menu("qy")
        self.assertEqual(editor.wait_for_exit(), 0)
        self.assertEqual(interpreter.files_in(editor.directory), {name: "old\n"})


class Help(EditorTest):
    def test_the_documents_open_in_a_new_window_however_long_their_path(self):
        home = "d" * 90
        documents = {f"{home}/doc/{name}.doc": f"about {name}\n" for name in ("ed", "refman", "library")}
        editor = self.edit("a.txt", "text\n", documents, environment={"QLDIR": home})
        for keys, name in ("Escape h r", "refman"), ("Escape h l", "library"), ("F11 n F11 y", "ed"):
            editor.press(*keys.split())
            editor.wait_for_line(14, f"about {name}")
            editor.menu("q")
            editor.wait_for_title("a.txt")

    def test_the_editors_manual_is_where_help_looks(self):
        editor = self.edit("a.txt", environment={"QLDIR": interpreter.ROOT})
        editor.menu("he")
        editor.wait_for("THE QELM EDITOR")


unittest.main()
