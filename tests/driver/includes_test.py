"""Include files: where they are found, how they nest, and which of their names can be seen."""

import unittest

import interpreter
from checks import SEPARATOR, SLASH, Case, report_of, run_program
from interpreter import WINDOWS


def saying(text):
    return f'puts(1, "{text} ")\n'


def included(name):
    return f".{SLASH}{name}"


class Search(Case):
    def test_the_main_directory_then_qlinc_then_qldir(self):
        places = ["app", "first", "second", "home/include"]
        files = {f"{place}/{n}.q": saying(place) for n in range(4) for place in places[n:]}
        files |= {f"{n}.q": saying("current") for n in range(4)}
        files |= {"app/3.q/directory": "", "other/include/4.q": saying("other"), "home/include/4.q": saying("home")}
        files["app/main.qx"] = "".join(f"include {n}.q\n" for n in range(4)) + 'qldir "other"\ninclude 4.q'
        environment = {"QLINC": f" first/ {SEPARATOR}{SEPARATOR}\tsecond", "QLDIR": "home"}
        result = interpreter.run(["app/main.qx"], files=files, environment=environment)
        self.assert_prints(result, "app first second home/include other ")

    @unittest.skipIf(WINDOWS, "only qxu looks in the user's home")
    def test_the_installation_directory_without_qldir(self):
        files = {"main.qx": "include a.q", "me/qelm/include/a.q": saying("home"), "qelm/include/a.q": saying("here")}
        self.assert_prints(run_program(files, environment={"HOME": "me"}), "home ")
        self.assert_prints(run_program(files, environment={"HOME": None}), "here ")

    def test_an_absolute_name_is_not_searched_for(self):
        with interpreter.workspace({"two words/a.q": saying("found")}) as directory:
            (directory / "main.qx").write_text(f'include "{directory}/two words/a.q"')
            self.assert_prints(interpreter.run_in(directory, ["main.qx"]), "found ")
        self.assert_error(run_program({"main.qx": "include /a.q", "a.q": ""}), "main.qx:1", "can't open /a.q")

    def test_a_missing_file_names_the_places_that_were_tried(self):
        files = {"main.qx": "? 1\ninclude a.q -- here\n? 2", "a.q/directory": ""}
        result = run_program(files, environment={"QLDIR": "q"})
        self.assertEqual(report_of(result), f"main.qx:2\ncan't find a.q in .\nor in q{SLASH}include\n"
                                            "include a.q -- here\n              ^\n\n\n")
        result = run_program(files, environment={"QLDIR": "q", "QLINC": "x"})
        self.assert_error(result, "main.qx:2", f"can't find a.q in .\nor in x\nor in q{SLASH}include")


class Order(Case):
    def test_a_file_is_entered_after_its_line_and_only_once(self):
        files = {
            "main.qx": "#!/bin/qxu\ninclude a.q " + saying("line") + "include lib/A.Q as again\n"
                       "include MAIN.qx\ninclude b.q include c.q\n? again:n",
            "a.q": "#!\r\nglobal constant n = 7\r\n" + saying("a").rstrip(),
            "lib/A.Q": saying("twice"),
            "b.q": saying("b") + "\x1a" + saying("past the end"),
            "c.q": saying("c"),
        }
        self.assert_prints(run_program(files), "line a b c 7\n")

    def test_an_include_cut_short_by_the_end_of_its_file_waits_for_the_next_line(self):
        # A Windows text stream ends at the byte 26, and so does the line before it.
        files = {"main.qx": "include mid.q\n" + saying("main 2") + saying("main 3"),
                 "mid.q": "include inc.q \x1a", "inc.q": saying("inc")}
        self.assert_prints(run_program(files), "inc main 2 main 3 " if WINDOWS else "main 2 inc main 3 ")
        files["main.qx"] = "include mid.q include last.q\n" + saying("main 2")
        files["last.q"] = saying("last")
        self.assert_prints(run_program(files), "inc last main 2 " if WINDOWS else "last main 2 inc ")

    def test_what_waits_when_the_main_file_ends_is_entered_then(self):
        mains = ["include mid.q", "include mid.q\n", "include mid.q\n\x1a" + saying("past the end")]
        for main in mains:
            with self.subTest(main=main):
                files = {"main.qx": main, "mid.q": "include inc.q \x1a", "inc.q": saying("inc")}
                self.assert_prints(run_program(files), "inc ")
        files = {"main.qx": "include inc.q " + saying("main").rstrip() + " \x1a" + saying("past the end"),
                 "inc.q": saying("inc")}
        self.assert_prints(run_program(files), "main inc ")

    def test_options_reach_into_a_file_but_not_out_of_it(self):
        files = {"main.qx": "without type_check\ninclude a.q\nx = {1}  ? x",
                 "a.q": "global atom x  x = {}  with type_check"}
        self.assert_prints(run_program(files), "{1}\n")

    def test_lines_are_counted_for_each_file(self):
        self.assert_error(run_program({"main.qx": "\n\ninclude a.q", "a.q": "\n? y"}),
                          included("a.q:2"), "y has not been declared")
        self.assert_error(run_program({"main.qx": "include a.q\n? y", "a.q": "\n\n\n"}),
                          "main.qx:2", "y has not been declared")

    def test_thirty_files_can_be_open_and_take_no_file_numbers(self):
        files = {"main.qx": "include 1.q", **{f"{n}.q": f"include {n + 1}.q" for n in range(1, 31)}, "31.q": ""}
        self.assert_prints(run_program({**files, "30.q": '? open("main.qx", "r")'}), "4\n")
        self.assert_error(run_program(files), included("30.q:1"), "includes are nested too deeply")

    def test_only_the_first_255_files_can_include_a_new_one(self):
        files = {"main.qx": "".join(f"include {n}.q\n" for n in range(2, 256)) + "include last.q",
                 **{f"{n}.q": "" for n in range(2, 255)},
                 "255.q": "include 256.q", "256.q": "include 2.q", "last.q": "include 3.q\ninclude new.q", "new.q": ""}
        self.assert_error(run_program(files), included("last.q:2"), "program includes too many files")


class Names(Case):
    LIBRARIES = {
        "a.q": "constant hidden = 1  global constant both = 'a', only = hidden\n"
               "global function length(object x) return -1 end function\n"
               "global type odd(integer n) return remainder(n, 2) end type\n"
               "global procedure show(odd n) ? n end procedure",
        "b.q": "global constant both = 'b'  ? both",
    }

    def run_main(self, source):
        return run_program({"main.qx": "include a.q as a\ninclude b.q as b\n" + source, **self.LIBRARIES})

    def test_a_qualifier_chooses_the_file_and_an_inner_name_hides_an_outer(self):
        source = """a:odd n  n = a : both  a:show(n)
            ? {b:both, length({}), a:length({}), a:odd(2)}
            for only = 5 to 5 do for time = 6 to 6 do ? {only, time} end for end for
            procedure p(atom a) ? {a, only, time() >= 0} end procedure  p(8)
            constant only = only + 1, both = 3
            ? {only, a:only, both}"""
        self.assert_prints(self.run_main(source), "98\n97\n{98,-1,-1,0}\n{5,6}\n{8,1,1}\n{2,1,3}\n")

    def test_names_that_cannot_be_used(self):
        ambiguous = ("A namespace qualifier is needed to resolve both.\nboth is defined as a global symbol in:\n"
                     f"    {included('a.q')}\n    {included('b.q')}\n")
        table = [("? both", ambiguous), ("for both = 1 to both do end for", ambiguous),
                 ("? hidden", "hidden has not been declared"), ("? b:only", "only has not been declared"),
                 ("constant only = 2  only = 3", "may not change the value of a constant")]
        self.check_table(table, lambda source, _: self.run_main(source),
                         lambda result, _, message: self.assert_error(result, "main.qx:3", message))

    def test_a_local_is_not_seen_from_an_included_file(self):
        self.assert_error(run_program({"main.qx": "atom mine\ninclude a.q", "a.q": "? mine"}),
                          included("a.q:1"), "mine has not been declared")


if __name__ == "__main__":
    unittest.main()
