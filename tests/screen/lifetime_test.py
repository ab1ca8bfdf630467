"""When the screen starts, what it leaves to the streams, and how it ends."""

import os
import signal
import subprocess
import tempfile
import unittest

import interpreter
from interpreter import WINDOWS
from script import PRELUDE, codes, running
from terminal import BLUE, GREEN, Cell, Terminal

PROMPT = "Press Enter..."

# Each but linux has a second screen. At 80 by 24, only xterm has the exit prompt.
TERMINALS = ("xterm-256color", "screen", "tmux-256color", "xterm", "linux")

# Terminals with a second screen whose start differs: a padded switch, written with its padding or, where the
# terminal paces itself, without; and one that clears by writing blanks, a lot of them on a big screen.
ODD_TERMINALS = r"""
qelm-padded|a terminal whose switch to the second screen is padded,
    smcup=\E[?1049h$<20>, use=xterm-256color,
qelm-paced|the same terminal paced by xon and xoff,
    xon, use=qelm-padded,
qelm-blanks|a terminal that clears by writing blanks,
    clear@, ed@, el@, el1@, ech@, rep@, use=xterm-256color,
"""


class Streams(unittest.TestCase):
    def test_redirected_output_stays_clean_while_errors_reach_the_screen(self):
        source = r'puts(1, "a\t" & 0 & "b") position(3, 2) puts(2, "shown") note(gets(0)) puts(1, "c")'
        with running(source, redirect="> out.txt") as script:
            script.wait_for_line(3, " shown")
            script.press("x", "Enter")
            self.assertEqual(script.wait_for_exit(), 0)
            self.assertEqual((script.note(), script.file("out.txt")), ([120, 10], "a\t\0bc"))

    def test_the_exit_prompt_shows_after_standard_error_is_closed_and_holds_no_output_back(self):
        source = 'puts(open("unclosed", "w"), "kept") close(2) clear_screen() abort(2)'
        with running(source, size=(30, 90)) as script:
            script.wait_for(PROMPT)
            self.assertEqual(script.file("unclosed"), "kept")

    def test_screen_services_need_no_terminal(self):
        source = 'clear_screen() position(2, 2) colors(1, 2) scroll(1, 1, 5) put_cells(1, 1, "ab") ? wait_key()'
        result = interpreter.run_source(PRELUDE + source + " abort(3)")
        self.assertEqual((result.status, result.output), (3, interpreter.native_lines("-1\n")))

    def test_bad_arguments_are_fatal(self):
        calls = {
            "position(1, 0)": "attempt to move cursor off the screen to line 1, column 0",
            'put_cells(1, 1, "abc")': "third argument to put_screen_char() must be a sequence of even length",
            'put_cells(1, 1, {"a", 0})': "put_screen_char(): an integer was expected, not a sequence",
            "machine_proc(8, {1, 2})": "{amount, top line, bottom line}",
            "machine_proc(58, 1)": "{line, column}",
        }
        for call, message in calls.items():
            with self.subTest(call):
                result = interpreter.run_source(PRELUDE + call)
                self.assertEqual(result.status, 1)
                self.assertIn(message, result.files["qx.err"])


class LinuxLifetime(unittest.TestCase):
    def test_keys_come_from_a_pipe_once_the_screen_has_started_without_a_terminal(self):
        source = 'clear_screen() puts(1, "x") note(wait_key()) note(get_key()) note(gets(0))'
        result = interpreter.run_source(PRELUDE + source, input="abc\n", environment={"TERM": "xterm-256color"})
        self.assertEqual(result.files["notes.txt"], "97\n98\n{99,10}\n")

    def test_the_exit_prompt_depends_on_size_and_terminal(self):
        cases = [((24, 80), "screen", False), ((25, 80), "xterm-256color", False), ((26, 80), "screen", True),
                 ((24, 81), "screen", True), ((24, 80), "xterm", True), ((24, 80), "XTERM", True)]
        for size, term, prompts in cases:
            with self.subTest(size=size, term=term), running('puts(1, "hi") abort(7)', size=size, term=term) as script:
                if prompts:
                    script.wait_for_screen(["hi", "", PROMPT])
                    self.assertIsNone(script.status())
                    script.press("x")
                self.assertEqual(script.wait_for_exit(), 7)
                self.assertTrue(script.modes_restored())

    def test_what_a_program_showed_stays_on_the_terminal_after_it_ends(self):
        source = f'position(3, 5) colors({BLUE}, {GREEN}) puts(1, "kept") colors(7, 0) puts(1, "\\n")'
        for term in TERMINALS:
            with self.subTest(term), running(source, term=term) as script:
                if term == "xterm":
                    script.wait_for(PROMPT)
                    script.press("Enter")
                self.assertEqual(script.wait_for_exit(), 0)
                script.wait_for_line(3, "    kept")
                self.assertEqual(script.variable("alternate_on"), "0")
                self.assertEqual(script.cell(3, 5), Cell("k", BLUE, GREEN))

    def test_text_on_the_bottom_line_moves_up_to_make_room_for_the_shell(self):
        # At the end the cursor goes to the bottom line, where the shell goes on. Each case: what the program
        # writes, the top line that it leaves when there is no exit prompt, and lines that stay, in their order.
        cases = {
            "placed": ('position(2, 1) puts(1, "second line") position(24, 1) puts(1, "bottom line")'
                       ' position(1, 1) puts(1, "top line")', "second line", ["second line", "bottom line"]),
            "written": ('for i = 1 to 29 do printf(1, "line %d\\n", i) end for puts(1, "last-no-newline")',
                        "line 8", ["line 29", "last-no-newline"]),
            # Each of these letters has a code that ends in the byte of a blank.
            "letters": ('position(2, 1) puts(1, "second line") position(24, 1) puts(1, "' +
                        "ĠРĠ".encode().decode("latin-1") + '") position(1, 1)', "second line", ["second line", "ĠРĠ"]),
        }
        options = {"before": "clear", "environment": {"LANG": "C.UTF-8", "LC_ALL": None, "LC_CTYPE": None}}
        for term in TERMINALS:
            for name, (source, top, words) in cases.items():
                with self.subTest(term=term, case=name), running(source, term=term, **options) as script:
                    if term == "xterm":
                        script.wait_for(PROMPT)
                        script.press("Enter")
                    self.assertEqual(script.wait_for_exit(), 0)
                    script.wait_until(lambda: [line for line in script.lines() if line in words] == words, words)
                    lines = script.lines()
                    self.assertEqual((lines[-1], script.cursor(), script.variable("alternate_on")), ("", (24, 1), "0"))
                    if term != "xterm":
                        self.assertEqual(lines[0], top)

    def test_the_switch_is_taken_out_however_curses_starts_the_screen(self):
        source = 'position(3, 5) puts(1, "kept")'
        cases = [("qelm-padded", (24, 80)), ("qelm-paced", (24, 80)), ("qelm-blanks", (250, 300))]
        with tempfile.TemporaryDirectory(prefix="qelm-terminfo-") as descriptions:
            subprocess.run(["tic", "-x", "-o", descriptions, "-"], input=ODD_TERMINALS.encode(), check=True,
                           capture_output=True)
            for term, size in cases:
                with self.subTest(term), running(source, term=term, size=size,
                                                 environment={"TERMINFO": descriptions}) as script:
                    if size != (24, 80):
                        script.wait_for(PROMPT)
                        script.press("Enter")
                    self.assertEqual(script.wait_for_exit(), 0)
                    script.wait_for_line(3, "    kept")
                    self.assertEqual(script.variable("alternate_on"), "0")

    def test_the_last_words_of_a_program_stay_too(self):
        cases = [('puts(1, "before") machine_proc(54, 0) puts(1, " and after")', "before and after", 0),
                 ('with warning\ninteger unused\nputs(1, "ran")', "Warning: local variable unused", 0),
                 ('machine_proc(37, "it went wrong") ? 1 / 0', "it went wrong", 1)]
        for source, words, status in cases:
            with self.subTest(words), running(source, term="xterm-256color") as script:
                script.wait_for(words)
                if "Warning" in words:
                    script.press("Enter")
                self.assertEqual(script.wait_for_exit(), status)
                script.wait_until(lambda: script.variable("alternate_on") == "0")
                self.assertIn(words, script.text())

    def test_a_program_that_shows_nothing_leaves_the_terminal_alone(self):
        with running('puts(1, "text")', size=(30, 90), redirect="> out.txt", before="echo kept") as script:
            self.assertEqual(script.wait_for_exit(), 0)
            script.wait_for_screen(["kept"])

    def test_an_unknown_terminal_still_works(self):
        source = r'clear_screen() puts(1, "one\ntwo\n") note(getc(0))'
        for term in (None, "no-such-terminal", "dumb"):
            with self.subTest(term), running(source, term=term) as script:
                script.wait_for_screen(["one", "two"])
                script.press("k", "Enter")
                self.assertEqual((script.note(), script.wait_for_exit()), (107, 0))

    def test_text_scrolls_in_a_terminal_that_has_shrunk(self):
        with running('puts(1, "ready") pause() clear_screen() for i = 1 to 9 do ? i end for pause()') as script:
            script.wait_for("ready")
            script.resize(4, 40)
            script.press("x")
            script.wait_for_screen(["7", "8", "9"])

    def test_a_resize_is_no_key_and_the_size_is_taken_when_asked(self):
        # Asked for the size, or not: the exit prompt follows the size at the end either way.
        for ask in (True, False):
            source = f'puts(1, "ready") note(wait_key()) {"note(video_config())" if ask else ""}'
            with self.subTest(ask=ask), running(source, size=(30, 100), term="xterm-256color") as script:
                script.wait_for("ready")
                script.resize(24, 80)
                script.wait_until(lambda: script.lines() == ["ready", *[""] * 23], "the smaller screen")
                script.press("x")
                self.assertEqual(script.note(), 120)
                if ask:
                    self.assertEqual(script.note()[2:4], [24, 80])
                self.assertEqual(script.wait_for_exit(), 0)


    def test_the_terminal_is_restored_after_closed_streams_and_an_interrupt(self):
        for source, key, status in [("close(0) close(1) close(2) pause() position(0, 0)", "x", 1),
                                    ("pause()", "C-c", 1)]:
            with self.subTest(key), running('puts(1, "ready") ' + source) as script:
                script.wait_for("ready")
                script.press(key)
                self.assertEqual(script.wait_for_exit(), status)
                self.assertTrue(script.modes_restored())
                script.wait_until(lambda: script.variable("alternate_on") == "0")

    def test_the_terminal_is_given_back_however_the_program_ends(self):
        # The terminal, what the program does when it is ended, how, and the status that such an end has always
        # had: curses ends an interrupt or a termination with 1, and anything else ends by its signal, the quit
        # key's too.
        key = 'puts(1, "ready") pause()'
        drawn = 'position(3, 3) puts(1, "ready") pause()'
        after_command = 'clear_screen() system("echo ready", 1)'
        cases = [("dumb", key, "C-c", 1), ("dumb", key, signal.SIGTERM, 1), ("dumb", key, signal.SIGHUP, 129),
                 ("screen", after_command, signal.SIGTERM, 1), ("xterm-256color", after_command, "C-c", 1),
                 ("screen", drawn, signal.SIGHUP, 129), ("tmux-256color", drawn, signal.SIGPIPE, 141),
                 ("linux", key, signal.SIGTERM, 1), ("xterm-256color", drawn + " poke(16, 1)", "x", 139),
                 ("dumb", key, "C-\\", 131), ("screen", drawn, signal.SIGQUIT, 131)]
        for term, source, ending, status in cases:
            with self.subTest(term=term, source=source, ending=ending), \
                    running(source, term=term, before="ulimit -c 0") as script:
                script.wait_for("ready")
                if isinstance(ending, str):
                    script.press(ending)
                else:
                    os.kill(script.program_id(), ending)
                self.assertEqual(script.wait_for_exit(), status)
                self.assertTrue(script.modes_restored())
                self.assertEqual(script.variable("keypad_flag"), "0")

    def test_the_screen_gives_way_to_a_command_and_comes_back(self):
        source = """
            system("echo first", 1)
            puts(1, "mine") pause() system("echo second", 1) note(wait_key())
            machine_proc(54, 0) note(get_position()) system("echo third", 1) puts(1, " again") note(wait_key())"""
        with running(source) as script:
            script.wait_for_screen(["first"])
            script.press("Enter")
            script.wait_for_screen(["mine"])
            script.press("x")
            script.wait_for("second")
            script.press("Enter")
            script.wait_for_screen(["mine"])
            script.press("Up")
            self.assertEqual([script.note(), script.note()], [259, [0, 0]])
            script.wait_for("third")
            script.press("Enter")
            script.wait_for_screen(["mine again"])
            script.press("Down")
            self.assertEqual((script.note(), script.wait_for_exit()), (258, 0))
            self.assertTrue(script.modes_restored())


class SharedTerminal(unittest.TestCase):
    """Where the program's output or errors reach the terminal by another way than its screen."""

    def test_what_a_pipe_brought_stays_through_the_wait_and_after(self):
        cases = {"error": ("integer total\ntotal = 0\n? totl + 1", "totl has not been declared"),
                 "warning": ("with warning\ninteger unused\nputs(1, \"ran\\n\")", "local variable unused"),
                 "missing": (None, "Can't open nosuch")}
        for name, (source, words) in cases.items():
            with self.subTest(name), interpreter.workspace({interpreter.MAIN_FILE: source or ""}) as directory:
                arguments = ["nosuch"] if source is None else [interpreter.MAIN_FILE]
                with Terminal(directory, arguments, term="xterm-256color", redirect="2>&1 | cat",
                              before="echo earlier") as terminal:
                    terminal.wait_for(words)
                    terminal.type("typed")
                    terminal.wait_for("typed")
                    self.assertIn("earlier", terminal.text())
                    terminal.press("Enter")
                    terminal.wait_for_exit()
                    self.assertTrue(terminal.modes_restored())
                    self.assertTrue(all(text in terminal.text() for text in ("earlier", words, "typed")))

    def test_lines_through_a_pipe_begin_at_the_left_edge_once_the_screen_has_started(self):
        source = r'clear_screen() puts(1, "line one\nline two\n") {} puts(1, "after key\nsecond\n")'
        cases = {"2>&1 | cat": "pause()", "| tee log": "note(gets(0))"}
        for redirect, wait in cases.items():
            with self.subTest(redirect), running(source.format(wait), size=(30, 100), redirect=redirect,
                                                 term="xterm-256color") as script:
                script.wait_for_screen(["line one", "line two"])
                script.press("x", "Enter")
                script.wait_for(PROMPT)
                script.wait_for("after key")
                lines = [line for line in script.lines() if line]
                self.assertEqual([line for line in lines if line.startswith(" ")], [])
                script.press("Enter")
                self.assertEqual(script.wait_for_exit(), 0)

    def test_the_screen_neither_draws_over_nor_clears_lines_from_a_pipe(self):
        # Lines go into a pipe while standard error is the terminal; then the screen's own messages follow.
        # Each case: what comes first, what ends the run after a key, and what the terminal then shows.
        lines = [f"line {i} of the output" for i in range(1, 5)]
        piped = "for i = 1 to 4 do printf(1, \"line %d of the output\\n\", i) end for"
        cases = {
            "exit prompt": ("clear_screen()", "", [PROMPT]),
            "error report": ("clear_screen()", "? 1 / 0", ["attempt to divide by 0", PROMPT]),
            "report on a screen started for keys": ("", "? 1 / 0", ["attempt to divide by 0", PROMPT]),
            "typed line": ("clear_screen()", "note(gets(0))", ["xy", PROMPT]),
            "shell command": ("", 'system("echo from the command", 0) puts(1, "after\\n")',
                              ["from the command", "after", PROMPT]),
        }
        for term in ("linux", "screen", "xterm-256color"):
            for name, (first, last, after) in cases.items():
                source = f"{first} {piped} note(wait_key()) {last}"
                with self.subTest(term=term, case=name), running(source, size=(30, 100), term=term,
                                                                 redirect="| cat") as script:
                    script.wait_for(lines[-1])
                    script.press("x")
                    self.assertEqual(script.note(), 120)
                    if name == "typed line":
                        script.type("xy")
                        script.press("Enter")
                        self.assertEqual(script.note(), codes("xy\n"))
                    script.wait_for(PROMPT)
                    shown = [line for line in script.lines() if line]
                    self.assertEqual(shown[:4], lines)
                    self.assertTrue(all(any(text in line for line in shown[4:]) for text in after), shown)
                    script.press("Enter")
                    script.wait_for_exit()
                    self.assertEqual([line for line in script.lines() if line][:4], lines)
                    self.assertTrue(script.modes_restored())

    def test_warnings_follow_the_lines_from_a_pipe(self):
        source = 'with warning\ninteger unused\nputs(1, "ran\\n")'
        for term in ("screen", "linux", "xterm"):
            with self.subTest(term), interpreter.workspace({interpreter.MAIN_FILE: source}) as directory:
                with Terminal(directory, [interpreter.MAIN_FILE], term=term, size=(30, 100), redirect="| cat",
                              before="echo earlier") as terminal:
                    terminal.wait_for("local variable unused")
                    terminal.press("Enter")
                    terminal.wait_for_exit()
                    shown = [line for line in terminal.lines() if line]
                    self.assertEqual(shown[:2], ["earlier", "ran"])
                    self.assertIn("local variable unused", shown[2])
                    self.assertTrue(terminal.modes_restored())

    def test_resizes_during_a_wait_for_a_key_leave_the_lines_from_a_pipe(self):
        source = r'for i = 1 to 4 do printf(1, "line %d\n", i) end for note(wait_key()) puts(1, "after\n")'
        lines = ["line 1", "line 2", "line 3", "line 4"]
        for term in ("screen", "tmux-256color", "xterm-256color", "linux"):
            with self.subTest(term), running(source, size=(30, 100), term=term, redirect="2>&1 | cat",
                                             before="echo earlier") as script:
                script.wait_for("line 4")
                for size in ((24, 80), (30, 100), (26, 90)):
                    script.resize(*size)
                script.press("x")
                self.assertEqual(script.note(), 120)
                script.wait_for("after")
                self.assertEqual([line for line in script.lines() if line][:6], ["earlier", *lines, "after"])
                self.assertEqual([line for line in script.history() if line][:6], ["earlier", *lines, "after"])
                script.press("Enter")
                script.wait_for_exit()

    def test_a_question_is_seen_before_the_answer(self):
        for term in ("xterm-256color", "dumb"):
            with self.subTest(term), running(r'puts(1, "name? ") note(gets(0))', redirect="| cat",
                                             term=term) as script:
                script.wait_for("name? ")
                script.type("Ann\r")
                self.assertEqual(script.note(), codes("Ann\n"))
                script.wait_for("name? Ann")
                self.assertEqual(script.wait_for_exit(), 0)

    def test_a_dumb_terminal_takes_one_key_unseen(self):
        source = r'note(get_position()) puts(1, "key: ") note(wait_key()) puts(1, "\ndone\n")'
        with running(source, term="dumb", size=(30, 100)) as script:
            self.assertEqual(script.note(), [0, 0])
            script.wait_for_screen(["key:"])
            script.press("k")
            self.assertEqual(script.note(), 107)
            script.wait_for_screen(["key:", "done"])
            self.assertEqual(script.wait_for_exit(), 0)

    def test_a_prompt_shows_on_the_terminal_when_errors_go_to_a_file(self):
        # What the program does, how its output leaves, what the terminal then asks, and what the file gets.
        # A dumb terminal too asks for Enter, though standard input is read as a stream there.
        warning = 'with warning\ninteger unused\nclear_screen() puts(1, "ran\\n")'
        cases = [('puts(1, "drawn")', "", PROMPT, 0, "\n\nPress Enter...\n", "screen"),
                 ("? totl", "", "Press Enter", 1, "totl has not been declared", "screen"),
                 ("? totl", "| cat", "Press Enter", 0, "totl has not been declared", "screen"),
                 ("? totl", "", "Press Enter", 1, "totl has not been declared", "dumb"),
                 (warning, "", "Press Enter", 0, "local variable unused", "dumb")]
        for source, pipe, prompt, status, errors, term in cases:
            with self.subTest(source=source, pipe=pipe, term=term), \
                    running(source, size=(30, 100), before="echo earlier", redirect="2> err.txt " + pipe,
                            term=term) as script:
                script.wait_for(prompt)
                script.press("Enter")
                self.assertEqual(script.wait_for_exit(), status)
                self.assertIn(errors, script.file("err.txt"))
                if source.startswith("?"):
                    self.assertIn("earlier", script.text())

class WindowsLifetime(unittest.TestCase):
    def test_only_a_failure_asks_for_enter(self):
        with running('puts(1, "hi") abort(0)', size=(30, 90)) as script:
            self.assertEqual(script.wait_for_exit(), 0)
        with running('puts(2, "hi") abort(2)', redirect="2> errors.txt") as script:
            script.wait_for_screen(["hi", "", PROMPT])
            script.press("x")
            script.wait_for_line(4, "x")
            script.press("Enter")
            self.assertEqual((script.wait_for_exit(), script.file("errors.txt")), (2, ""))

    def test_an_error_asks_twice_even_when_standard_error_is_closed(self):
        with running("close(2) ? 1 / 0") as script:
            for prompts in (1, 2):
                script.wait_until(lambda: script.text().count(PROMPT) == prompts, "the next prompt")
                script.press("Enter")
            self.assertEqual(script.wait_for_exit(), 1)

    def test_output_goes_on_after_the_console_is_released(self):
        source = 'puts(1, "x") note(machine_func(54, 0)) note(machine_func(54, 0)) puts(2, "y") note(0)'
        with running(source) as script:
            self.assertEqual([script.note() for _ in range(3)], [1, 1, 0])
            self.assertEqual(script.wait_for_exit(), 0)


if __name__ == "__main__":
    platform_tests = ["WindowsLifetime"] if WINDOWS else ["LinuxLifetime", "SharedTerminal"]
    unittest.main(defaultTest=["Streams", *platform_tests])
