"""The programs in the folders here, which say in comments what they must do.

    ? 1 + 1    -- expect: 2     the next line of standard output
    -- status: 1                the exit status, if it is not 0
    -- stderr:                  standard error, if it is not empty, is the quoted lines below
    -- file: qx.err             the file is the quoted lines below; a report that is not listed must not exist
    -- |text|                   a quoted line; after `linux` or `windows` it belongs to that platform alone
    -- input: text              the next line of standard input
    -- arguments: a b           the program's arguments
    -- environment: NAME=text   one environment variable
    -- memory: 64               the program has only so many megabytes
    -- stack: 384               the program's machine stack has only so many kilobytes
    -- screen: why              the program draws on the screen, so its standard output is not compared
    -- skip checked: why        the program does not apply to that build

A program can include common.q and the .q files of its folder.
"""

import dataclasses
import functools
import re

import checks
import interpreter

KEYS = r"expect|status|stderr|file|input|arguments|environment|memory|stack|screen|skip [\w-]+"
DIRECTIVE = re.compile(rf"-- ({KEYS}): ?(.*)")
QUOTED = re.compile(r"-- (?:(linux|windows) )?\|(.*)\|")
PLATFORM = "windows" if interpreter.WINDOWS else "linux"


@dataclasses.dataclass
class Expectation:
    directives: list = dataclasses.field(default_factory=list)
    blocks: dict = dataclasses.field(default_factory=dict)  # "stderr" or a file's name, and its text

    def all(self, key):
        return [text for name, text in self.directives if name == key]

    def one(self, key, default=""):
        return next(iter(self.all(key)), default)

    def lines(self, key):
        return "".join(text + "\n" for text in self.all(key))


def parse(source):
    expected = Expectation()
    block = None
    for line in source.split("\n"):
        if quoted := QUOTED.fullmatch(line):
            if quoted[1] in (None, PLATFORM):
                expected.blocks[block] += quoted[2] + "\n"
        elif directive := DIRECTIVE.search(line):
            key, text = directive.groups()
            expected.directives.append((key, text))
            if key in ("stderr", "file"):
                block = text or key
                expected.blocks[block] = ""
    return expected


def check(path):
    source = path.read_text(interpreter.ENCODING)
    expected = parse(source)
    assert expected.all("expect") or expected.all("status"), "the program expects nothing"
    for reason in expected.all(f"skip {interpreter.BUILD}"):
        checks.skip(reason)

    result = checks.run(
        source,
        name=path.name,
        files={include.name: include.read_bytes() for include in path.parent.glob("*.q")},
        arguments=expected.one("arguments").split(),
        input=expected.lines("input"),
        environment=dict(setting.split("=", 1) for setting in expected.all("environment")),
        megabytes=int(expected.one("memory", 0)),
        stack_kilobytes=int(expected.one("stack", 0)))

    errors = expected.blocks.pop("stderr", "")
    for name in (*checks.REPORTS, *expected.blocks):
        checks.same_text(name, result.files.get(name), expected.blocks.get(name))
    checks.same_errors(result, errors)
    if not expected.all("screen"):
        checks.same_text("the output", result.output, expected.lines("expect"))
    checks.same("the status", result.status, int(expected.one("status", 0)))


def tests():
    for path in sorted(checks.FOLDER.glob("*/*.qx")):
        yield f"{path.parent.name}/{path.stem}", functools.partial(check, path)
