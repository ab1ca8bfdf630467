#!/usr/bin/env python3
"""Fuzzes the compiler and the executor with AFL++ on every core, starting from the language tests and the
examples.

usage: interpreter.py SCRATCH_FOLDER [MINUTES [CORES]]

Everything is built and kept in the scratch folder; a second run goes on from the first. The fuzzers run at the
lowest priority. Programs that crashed or hung are listed at the end with the figures of the run, and
SCRATCH_FOLDER/build/fuzz-harness repeats one.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LANGUAGE_TESTS = ROOT / "tests/language"
EXAMPLES = ROOT / "examples"
DEFAULT_MINUTES = 60
# The harness ends a program after a fixed number of loop turns and calls, well within this.
TIMEOUT_MILLISECONDS = 2000
COMMON = "procedure show(object x) print(1, x) end procedure procedure say(sequence s) puts(1, s) end procedure\n" \
         "function fresh(object x) return x * 1 end function\n"
PUNCTUATION = [*"+-*/&=<>$?,(){}[]", "..", "+=", "&=", "!=", "{}", "[$]", "[1]", "0.5", "-1", "1e308", "1073741823"]
# The C library fills released blocks with rubbish, which turns most uses of one into a crash.
ENVIRONMENT = {"AFL_NO_UI": "1", "AFL_SKIP_CPUFREQ": "1", "AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES": "1",
               "AFL_NO_AFFINITY": "1", "AFL_AUTORESUME": "1", "AFL_FAST_CAL": "1",
               "GLIBC_TUNABLES": "glibc.malloc.perturb=90:glibc.malloc.tcache_count=0"}


def build(folder, target="fuzz-harness"):
    subprocess.run([ROOT / "tools/install-packages", "native", "fuzz"], check=True)
    subprocess.run(["cmake", "--preset", "checked", "-B", folder, "-DQELM_FUZZING=ON",
                    "-DCMAKE_C_COMPILER=afl-clang-fast", "-DCMAKE_CXX_COMPILER=afl-clang-fast++"], cwd=ROOT, check=True)
    subprocess.run(["cmake", "--build", folder, "--target", target], check=True)
    return folder / target


def included(library, statement):
    return library.read_text(encoding="latin-1") if library.exists() else statement


def write_seeds(folder):
    """Each test and example whole, and each of its paragraphs after the first, which as a rule holds the
    declarations. A library beside the program takes the place of the statement that includes it."""
    folder.mkdir(exist_ok=True)
    programs = [test for test in LANGUAGE_TESTS.glob("*/*.qx") if test.parent.name != "limits"]
    for program in [*programs, *EXAMPLES.glob("*.qx")]:
        source = re.sub(r" *--.*", "", program.read_text(encoding="latin-1")).replace("include common.q", COMMON)
        source = re.sub(r"^include (\w+\.q)$", lambda line: included(program.parent / line[1], line[0]), source,
                        flags=re.MULTILINE)
        first, *rest = source.strip().split("\n\n")
        for number, text in enumerate([source, *(f"{first}\n{paragraph}\n" for paragraph in rest)]):
            (folder / f"{program.parent.name}-{program.stem}-{number}").write_text(text, encoding="latin-1")


def write_dictionary(path):
    names = re.findall(r'\{"(\w+)", SCOPE_', (ROOT / "frontend/keylist.h").read_text())
    path.write_text("".join(f'" {word} "\n' for word in names) + "".join(f'"{word}"\n' for word in PUNCTUATION))


def arguments():
    """The scratch folder, the minutes and the number of cores."""
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(sys.modules["__main__"].__doc__)
    minutes = int(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_MINUTES
    cores = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    return Path(sys.argv[1]).resolve(), minutes, cores


def fuzz(scratch, harness, minutes, cores, options=()):
    """Runs a fuzzer on each core, from SCRATCH/seeds with the dictionary SCRATCH/words, into SCRATCH/findings."""
    fuzzers = []
    for core in range(cores):
        home = scratch / f"core{core}"
        home.mkdir(exist_ok=True)
        role = ["-M" if core == 0 else "-S", home.name]
        command = ["nice", "-n", "19", "afl-fuzz", *role, "-i", "../seeds", "-o", "../findings", "-x", "../words",
                   "-t", str(TIMEOUT_MILLISECONDS), "-V", str(minutes * 60), *options, "--",
                   harness, "@@"]
        with open(home / "log", "w") as log:
            fuzzers.append(subprocess.Popen(command, cwd=home, env=os.environ | ENVIRONMENT, stdout=log, stderr=log))
    if any([fuzzer.wait() for fuzzer in fuzzers]):
        sys.exit(f"a fuzzer failed; see {scratch}/core*/log")
    return report(scratch, harness)


def main():
    scratch, minutes, cores = arguments()
    harness = build(scratch / "build")
    write_seeds(scratch / "seeds")
    write_dictionary(scratch / "words")
    sys.exit(fuzz(scratch, harness, minutes, cores, ["-e", "qx"]))


def covered_edges(scratch, harness):
    """How many edges the inputs kept by all the fuzzers reach together."""
    edges = set()
    maps = scratch / "coverage"
    for queue in sorted(scratch.glob("findings/*/queue")):
        shutil.rmtree(maps, ignore_errors=True)
        maps.mkdir()
        # afl-showmap finds its folders only by names relative to where it runs.
        subprocess.run(["nice", "-n", "19", "afl-showmap", "-q", "-i", queue.relative_to(scratch), "-o", maps.name,
                        "-t", str(TIMEOUT_MILLISECONDS), "--", harness, "@@"], cwd=scratch,
                       env=os.environ | ENVIRONMENT, capture_output=True)
        for path in maps.glob("id*"):
            edges.update(line.partition(":")[0] for line in path.read_text().split())
    return len(edges)


def report(scratch, harness):
    """Prints what was found and the figures of the run; true when anything was found."""
    findings = scratch / "findings"
    statistics = [dict(re.findall(r"(\w+) *: (.*)", path.read_text())) for path in findings.glob("*/fuzzer_stats")]
    runs = sum(int(fuzzer["execs_done"]) for fuzzer in statistics)
    edges, total = covered_edges(scratch, harness), statistics[0]["total_edges"]
    # A fuzzer that goes on from an earlier run moves the earlier findings to folders named with the date.
    found = sorted([*findings.glob("*/crashes*/id*"), *findings.glob("*/hangs*/id*")])
    print(*found, f"{runs} runs on {len(statistics)} cores, {edges} of {total} edges,"
                  f" {len(found)} crashes and hangs", sep="\n")
    return bool(found)


if __name__ == "__main__":
    main()
