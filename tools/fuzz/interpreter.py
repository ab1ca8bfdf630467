#!/usr/bin/env python3
"""Fuzzes the compiler and the executor with AFL++ on every core, starting from the language tests.

usage: interpreter.py SCRATCH_FOLDER [MINUTES]

Everything is built and kept in the scratch folder; a second run goes on from the first. Programs that crashed
are listed at the end, and SCRATCH_FOLDER/build/fuzz-harness repeats one.
"""

import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LANGUAGE_TESTS = ROOT / "tests/language"
DEFAULT_MINUTES = 30
TIMEOUT_MILLISECONDS = 200
COMMON = "procedure show(object x) print(1, x) end procedure procedure say(sequence s) puts(1, s) end procedure\n" \
         "function fresh(object x) return x * 1 end function\n"
PUNCTUATION = [*"+-*/&=<>$?,(){}[]", "..", "+=", "&=", "!=", "{}", "[$]", "[1]", "0.5", "-1", "1e308", "1073741823"]
# The C library fills released blocks with rubbish, which turns most uses of one into a crash.
ENVIRONMENT = {"AFL_NO_UI": "1", "AFL_SKIP_CPUFREQ": "1", "AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES": "1",
               "AFL_NO_AFFINITY": "1", "AFL_AUTORESUME": "1", "AFL_FAST_CAL": "1",
               "GLIBC_TUNABLES": "glibc.malloc.perturb=90:glibc.malloc.tcache_count=0"}


def build(folder):
    subprocess.run([ROOT / "tools/install-packages", "native", "fuzz"], check=True)
    subprocess.run(["cmake", "--preset", "checked", "-B", folder, "-DCMAKE_C_COMPILER=afl-clang-fast",
                    "-DCMAKE_CXX_COMPILER=afl-clang-fast++"], cwd=ROOT, check=True)
    subprocess.run(["cmake", "--build", folder, "--target", "fuzz-harness"], check=True)
    return folder / "fuzz-harness"


def write_seeds(folder):
    """Each test whole, and each of its paragraphs after the first, which as a rule holds the declarations."""
    folder.mkdir(exist_ok=True)
    for test in LANGUAGE_TESTS.glob("*/*.qx"):
        if test.parent.name == "limits":
            continue
        source = re.sub(r" *--.*", "", test.read_text(encoding="latin-1")).replace("include common.q", COMMON)
        first, *rest = source.strip().split("\n\n")
        for number, text in enumerate([source, *(f"{first}\n{paragraph}\n" for paragraph in rest)]):
            (folder / f"{test.parent.name}-{test.stem}-{number}").write_text(text, encoding="latin-1")


def write_dictionary(path):
    names = re.findall(r'\{"(\w+)", SCOPE_', (ROOT / "frontend/keylist.h").read_text())
    path.write_text("".join(f'" {word} "\n' for word in names) + "".join(f'"{word}"\n' for word in PUNCTUATION))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    scratch = Path(sys.argv[1]).resolve()
    minutes = int(sys.argv[2]) if len(sys.argv) == 3 else DEFAULT_MINUTES
    harness = build(scratch / "build")
    write_seeds(scratch / "seeds")
    write_dictionary(scratch / "words")

    fuzzers = []
    for core in range(os.cpu_count()):
        home = scratch / f"core{core}"
        home.mkdir(exist_ok=True)
        command = ["afl-fuzz", "-S", home.name, "-i", "../seeds", "-o", "../findings", "-x", "../words",
                   "-t", str(TIMEOUT_MILLISECONDS), "-V", str(minutes * 60), "-e", "qx", "--", harness, "@@"]
        with open(home / "log", "w") as log:
            fuzzers.append(subprocess.Popen(command, cwd=home, env=os.environ | ENVIRONMENT, stdout=log, stderr=log))
    if any([fuzzer.wait() for fuzzer in fuzzers]):
        sys.exit(f"a fuzzer failed; see {scratch}/core*/log")

    statistics = "".join(path.read_text() for path in scratch.glob("findings/*/fuzzer_stats"))
    runs = sum(map(int, re.findall(r"execs_done *: (\d+)", statistics)))
    crashes = sorted(scratch.glob("findings/*/crashes/id*"))
    print(*crashes, f"{runs} runs, {len(crashes)} crashes", sep="\n")
    sys.exit(bool(crashes))


main()
