"""Compile errors and warnings: their texts, their places, and the report file."""

import unittest

import interpreter
from checks import Case, report_of
from interpreter import WINDOWS, run_source

PRELUDE = "without warning object x  function f(object a) return a end function  procedure p(atom a, atom b) end procedure\n"


def expected(wanted, found):
    return f"Syntax error - expected to see possibly {wanted}, not {found}"


def no_expression(found):
    return f"Syntax error - expected to see an expression, not {found}"


# Each line follows the prelude. The caret of its report stands where the line has a "^".
SCANNER_ERRORS = [
    ("? 1 \0^ 2", "illegal character (ASCII 0)"),
    ("? .5.3^", "only one decimal point allowed"),
    ("? 1.x^", "fractional part of number is missing"),
    ("? 1ex^", "exponent not formed correctly"),
    ("? 1e+ ^", "exponent not formed correctly"),
    ("? .^ 1", "number not formed correctly"),
    ("? .e5^", "number not formed correctly"),
    ("? #f^f", "hex number not formed correctly"),
    ("#!^/bin/qxu", "#! may only be on the first line of a program"),
    ('? "a\t^b"', "tab character found in string - use \\t instead"),
    ('? "a\\q^"', "unknown escape character"),
    ('? "a\x1a^"', 'end of line reached with no closing "'),
    ("? ''^", "single-quote character is empty"),
    ("? 'ab^'", "character constant is missing a closing '"),
    ("_^x = 1", "illegal character"),
    ("? 1\r^ ? 2", "illegal character"),
]

EXPRESSION_ERRORS = [
    ("? later^(1)", "later has not been declared"),
    ("? - -^ x", no_expression("'-'")),
    ("? {x,}^", no_expression("'}'")),
    ("? 1 + xor^", no_expression("this ...")),
    ("? (1 \"a\"^", expected("')'", "a character string")),
    ("? x[1..2][^1]", "unknown command"),
    ("? $^", "'$' must only appear between '[' and ']'"),
    ("x[1] = $^", "'$' must only appear between '[' and ']'"),
    ("? f()^", "f takes 1 argument"),
    ("? f(1,^ 2)", "f takes only 1 argument"),
    ("p(1)^", "p takes 2 arguments"),
    ("p(1 2^)", expected("','", "a number")),
    ("? time(1^)", expected("')'", "a number")),
]

STATEMENT_ERRORS = [
    ("x 1^", "Syntax error - expected to see =, +=, -=, *=, /= or &="),
    ("x[1..2][^1] = 0", "Syntax error - expected to see =, +=, -=, *=, /= or &="),
    ("constant K = 1  K^ = 2", "may not change the value of a constant"),
    ("for i = 1 to 2 do i^ = 1 end for", "may not assign to a for-loop variable"),
    ("for i = 1 to 2 do end for ? i^", "i has not been declared"),
    ("for x = 1 to 2 do^ end for", "attempt to redefine x"),
    ("for 1^ = 1 to 2 do end for", "a loop variable name is expected here"),
    ("exit^", "exit must be inside a loop"),
    ("if 1 then exit^ end if", "exit statement must be inside a loop"),
    ("return^", "return must be inside a procedure or function"),
    ("f^(1)", "function result must be assigned or used"),
    ("if 1 then f^(1) end if", expected("'end'", "a function")),
    ("while 1 do end if^", expected("'while'", "'if'")),
]

DECLARATION_ERRORS = [
    ("atom f^", "attempt to redefine f"),
    ("atom if^", "a name is expected here"),
    ("constant K = K^", "K has not been declared"),
    ("global y^", "y has not been declared"),
    ("global x^", "'global' must be followed by:\n     <a type>, 'constant', 'procedure', 'type' or 'function'"),
    ("procedure q(y^)", "y has not been declared"),
    ("procedure q(x^)", "a type is expected here"),
    ("procedure q(atom)^", "a parameter name is expected here"),
    ("procedure q(atom a,)^", "expected to see a parameter declaration, not ')'"),
    ("procedure q(atom a b^)", "badly-formed list of parameters - expected ',' or ')'"),
    ("procedure q(atom a) atom a^", "attempt to redefine a"),
    ("procedure q() atom 1^", "a variable name is expected here"),
    ("procedure q() ? 1 atom^ a", expected("'end'", "a type")),
    ("type t()^ return 1 end type", "types must have exactly one parameter"),
    ("type t(atom a) end type^", "type must return true / false value"),
    ("function g() end function^", "no value returned from function"),
    ("with TRACE^", "unknown with/without option"),
    ("without 2^", "unknown with/without option"),
    ("with profile_time^", f"profile_time is not supported in Qelm for {'WIN32' if WINDOWS else 'Linux'}"),
]

INCLUDE_ERRORS = [
    ("include ^", "file name is missing"),
    ('qldir ""^', "path name is missing"),
    ('include "a\\d^.q"', "unknown escape character"),
    ("include x.q asm^", "improper syntax for include-as"),
    ("include x.q as 1^", "missing namespace qualifier"),
    ("include x.q as if^", "a new namespace identifier is expected here"),
    ("include x.q as x^", "attempt to redefine x"),
    ("include x.q as m  ? m: ^+", "an identifier is expected here"),
]


class CompileErrors(Case):
    def check_lines(self, table):
        def check(result, marked, message):
            line, column = marked.replace("^", ""), marked.index("^")
            indent = "".join("\t" if c == "\t" else " " for c in line[:column])
            shown = f"main.qx:2\n{message}\n{line}\n{indent}^\n\n"
            self.assertEqual((result.status, result.output, report_of(result)), (1, "", shown + "\n"))
            self.assert_messages(result, shown)

        self.check_table(table, lambda marked, _: run_source(PRELUDE + marked.replace("^", "")), check)

    @unittest.skipIf(WINDOWS, "the same code makes these on every platform, and each run under Wine is slow")
    def test_each_error_has_its_text_and_its_caret(self):
        self.check_lines(SCANNER_ERRORS + EXPRESSION_ERRORS + STATEMENT_ERRORS + DECLARATION_ERRORS + INCLUDE_ERRORS)

    def test_the_platform_is_named_where_it_lacks_a_feature(self):
        self.check_lines(DECLARATION_ERRORS[-1:])

    def test_errors_at_the_end_of_a_line_or_of_the_file(self):
        table = [
            ('? "ab\n', 'main.qx:1\nend of line reached with no closing "\n? "ab\n      ^\n\n\n'),
            ('include "a.q\r\n', 'main.qx:1\nmissing closing quote on file name\ninclude "a.q\n'
                                 + ("" if WINDOWS else "\n") + "             ^\n\n\n"),
            ("if 1 then\n", f"main.qx:2\n{expected(repr('end'), 'the end of file')}\n<end-of-file>\n ^\n\n\n"),
        ]
        self.check_table(table, lambda source, _: run_source(source),
                         lambda result, _, report: self.assertEqual(report_of(result), report))

    def test_warnings_follow_the_error_and_nothing_runs(self):
        result = run_source("procedure p(atom a) end procedure procedure q() atom b end procedure ? 1\n\t\t? y\n")
        shown = ("main.qx:2\ny has not been declared\n\t\t? y\n\t\t   ^\n\n"
                 "Warning: private variable b in q() in main.qx is not used\n")
        self.assertEqual((result.status, result.output, report_of(result)), (1, "", shown + "\n"))
        self.assert_messages(result, shown)

    def test_a_long_file_name_is_cut(self):
        name = "n" * 120 + ".qx"
        self.assert_error(interpreter.run([name], files={name: "exit"}), "n" * 99 + ":1", "exit must be inside a loop")

    def test_a_report_that_cannot_be_created(self):
        result = run_source("exit", files={"qx.err/in_the_way": ""})
        self.assertEqual(result.status, 1)
        self.assert_messages(result, "Can't create error message file: qx.err\n")


class Nesting(Case):
    @staticmethod
    def nested(opening, middle, closing, depth):
        return run_source("? " * (opening in "({") + opening * depth + middle + closing * depth)

    def test_a_thousand_levels_compile(self):
        self.assert_prints(self.nested("(", "1", ")", 1000), "1\n")
        self.assert_prints(self.nested("if 1 then ", "? 2 ", "end if ", 1000), "2\n")

    def test_more_than_the_stack_holds_is_an_error(self):
        self.assert_error(self.nested("(", "1", ")", 1_000_000), "main.qx:1", "expression is nested too deeply")
        result = self.nested("while 1 do ", "", "end while ", 200_000)
        self.assertEqual(result.status, 1)
        self.assertRegex(report_of(result)[:100], "^main.qx:1\n.* nested too deeply\n")


class Numerals(Case):
    def test_extreme_exponents_are_no_error(self):
        self.assert_prints(run_source("? {1e400 > 1e308, 1e-400, 1e-99999, 1e-320 > 0}"), "{1,0,0,1}\n")


class Warnings(Case):
    def warnings(self, source):
        """An error at the end brings them into the report, where qxw shows them too."""
        return report_of(run_source(source + "\nreturn")).partition("^\n\n")[2][:-1]

    def test_each_warning_has_its_text(self):
        source = """atom v  function noisy() ? 1 return 1 end function  function quiet() return 1 end function
            procedure p(atom unread) atom idle, unset, written
                written = unset
                while 1 do exit
                    abort(1) return return end while
            end procedure
            if noisy() and quiet() and atom(noisy()) then end if
            if v or noisy() or noisy() then end if
            function time() return 1 end function
            without warning  function date() return 1 end function"""
        self.assertEqual(self.warnings(source).splitlines(), [
            "Warning: main.qx:5 - statement after exit will never be executed",
            "Warning: main.qx:5 - statement after abort() will never be executed",
            "Warning: main.qx:5 - statement after return will never be executed",
            "Warning: private variable idle in p() in main.qx is not used",
            "Warning: private variable unset in p() in main.qx is never assigned a value",
            "Warning: main.qx:8 - call to noisy() might be short-circuited",
            "Warning: built-in routine time() redefined",
        ])

    def test_the_list_ends_after_twenty_two(self):
        names = [f"v{n}" for n in range(30)]
        listed = "".join(f"Warning: private variable {name} in p() in main.qx is not used\n" for name in names[:22])
        self.assertEqual(self.warnings(f"procedure p() atom {', '.join(names)} end procedure"),
                         listed + "Too many warnings - no more will be issued")

    def test_they_are_shown_when_the_program_has_run(self):
        files = {"lib/b.q": "constant K = 1  global constant G = 2  atom unset  if 0 then ? unset end if"}
        result = run_source('include lib/b.q\natom idle, written  written = 1  puts(1, "ran\\n")', files=files)
        self.assert_prints(result, "ran\n")
        self.assert_messages(result, "Warning: local constant K in b.q is not used\n"
                                     "Warning: local variable unset in b.q is never assigned a value\n"
                                     "Warning: local variable idle in main.qx is not used\n")

    def test_a_program_may_have_closed_the_standard_files(self):
        self.assert_prints(run_source("atom idle  ? 1  close(0)  close(2)"), "1\n")


if __name__ == "__main__":
    unittest.main()
