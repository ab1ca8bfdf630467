"""The manuals fit the editor's screen, leave nothing out, and are installed: contents_test.py CMAKE BUILD_DIR"""

import re
import subprocess
import sys
import unittest

import interpreter
import manuals

CMAKE, BUILD_DIRECTORY = sys.argv[1:]
WIDTH = 78

LIBRARY, _, INDEX = (manuals.DOCUMENTS / "library.doc").read_text().partition(". INDEX\n")


def in_source(path, pattern):
    return re.findall(pattern, (interpreter.ROOT / path).read_text())


def sections_of(heading):
    """The number of the section of library.doc for each thing that has such a heading."""
    _, *parts = re.split(r"^(\d+)\. .*\n=+$", LIBRARY, flags=re.M)
    return {name: number for number, text in zip(parts[::2], parts[1::2]) for name in re.findall(heading, text, re.M)}


class Contents(unittest.TestCase):
    maxDiff = None

    def test_every_line_is_plain_ascii_and_fits(self):
        unfit = [f"{path.name}:{number}" for path in manuals.DOCUMENTS.glob("*.doc")
                 for number, line in enumerate(path.read_bytes().split(b"\n"), 1)
                 if not re.fullmatch(rb"[ -~]{0,%d}" % WIDTH, line)]
        self.assertEqual(unfit, [])

    def test_no_result_is_shown_outside_an_example_that_is_run(self):
        for path in manuals.DOCUMENTS.glob("*.doc"):
            in_blocks = "".join(text for _, _, text in manuals.blocks(path))
            self.assertEqual(manuals.PRINTED.findall(path.read_text()), manuals.PRINTED.findall(in_blocks))

    def test_every_built_in_has_an_entry_where_the_index_says(self):
        entries = sections_of(r"^(\w+)\((?!\d).*\)(?: -> .*)?$")
        self.assertCountEqual(entries, in_source("frontend/keylist.h", r'\{"([a-z]\w*)", SCOPE_BUILTIN'))
        built_ins = INDEX.partition("The machine services")[0]
        self.assertEqual(dict(re.findall(r"([a-z]\w*) +(\d+)", built_ins)), entries)

    def test_every_service_has_an_entry_where_the_index_says_or_is_marked_as_unsupported(self):
        numbers = dict(in_source("runtime/machine.h", r"(M_\w+) = (\d+)"))
        working = [numbers[name] for name in in_source("runtime/machine.cpp", r"\{(M_\w+),")]
        starred = {numbers[name]: "*" for name in in_source("runtime/machine.cpp", r"unsupported\((M_\w+),")}
        entries = sections_of(r"^machine_(?:proc|func)\((\d+),")
        self.assertCountEqual(entries, working)
        services = INDEX.partition("The machine services")[2]
        self.assertEqual(dict(re.findall(r"(\d+) [a-z]\w* +(\d+|\*)", services)), entries | starred)

    def test_an_installation_has_the_program_the_manuals_and_the_examples(self):
        with interpreter.workspace() as prefix:
            subprocess.run([CMAKE, "--install", BUILD_DIRECTORY, "--prefix", prefix], check=True, capture_output=True)
            shipped = [f"{folder}/{path.name}" for folder in ("doc", "examples")
                       for path in (interpreter.ROOT / folder).iterdir()]
            self.assertCountEqual(interpreter.files_in(prefix), ["bin/qxu", *shipped])


unittest.main(argv=sys.argv[:1])
