"""What all the language tests share: how a program is run in this build, and how texts are compared."""

import difflib
import subprocess
import unittest
from pathlib import Path

import interpreter

FOLDER = Path(__file__).parent
REPORTS = ("qx.err", "qx_crash.err", "ctrace.out")
KILOBYTE = 1 << 10
MEGABYTE = 1 << 20
# Runaway output ends with a signal before it fills the disk.
LARGEST_FILE = 64 * MEGABYTE
MOST_DIFFERENT_LINES = 40


def run(source, *, name=interpreter.MAIN_FILE, arguments=(), files=None, input="", environment=None,
        megabytes=None, stack_kilobytes=None):
    """Runs a program that may include common.q. It must neither crash nor upset the checking tools."""
    wrapper = ["prlimit", f"--fsize={LARGEST_FILE}"]
    if stack_kilobytes and not interpreter.WINDOWS:
        wrapper.append(f"--stack={stack_kilobytes * KILOBYTE}")
    if megabytes:
        # Valgrind itself gives up when memory runs out, so such a run has only the sanitizer watching it.
        wrapper += memory_limit(megabytes)
    elif interpreter.CHECKED:
        wrapper += interpreter.VALGRIND
    result = interpreter.run([name, *arguments], files={name: source, **common_file(), **(files or {})},
                             input=input, environment=environment, wrapper=wrapper)
    if result.status < 0 or result.status == interpreter.FINDING_STATUS:
        raise AssertionError(f"status {result.status} after\n{result.output[-200:]}\n{result.errors}")
    return result


def common_file():
    return {"common.q": (FOLDER / "common.q").read_bytes()}


def memory_limit(megabytes):
    """More words for prlimit. A limit on the process would starve qemu, which has a setting of its own."""
    if interpreter.WINDOWS:
        return []  # Wine needs the whole address space, whose end is then the limit
    if interpreter.EMULATED and not kernel_runs_i386():
        return ["env", f"QEMU_RESERVED_VA={megabytes}M"]
    return [f"--data={megabytes * MEGABYTE}"]


def kernel_runs_i386():
    return subprocess.run("/lib/ld-linux.so.2 --version", shell=True, capture_output=True).returncode == 0


def skip(reason):
    raise unittest.SkipTest(reason)


def too_slow_under_wine():
    skip("each start of Wine takes seconds, and the code is the same on all platforms")


def same(what, actual, expected):
    if actual == expected:
        return
    lines = difflib.unified_diff(quoted(expected), quoted(actual), "expected", "actual", lineterm="")
    raise AssertionError("\n".join([f"{what} differs:", *list(lines)[:MOST_DIFFERENT_LINES]]))


def quoted(value):
    lines = value.splitlines(keepends=True) if isinstance(value, str) else [value]
    return [repr(line) for line in lines]


def same_text(what, actual, expected):
    """Compares a text file or the standard output, byte for byte, with the platform's line ends."""
    same(what, actual, expected and interpreter.native_lines(expected))


def same_errors(result, expected):
    # On Windows standard error always goes to the console.
    if not interpreter.WINDOWS:
        same("standard error", result.errors, expected)


def succeeded(result, output):
    same("qx.err", result.files.get("qx.err"), None)
    same_errors(result, "")
    same_text("the output", result.output, output)
    same("the status", result.status, 0)
