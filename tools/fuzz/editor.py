#!/usr/bin/env python3
"""Drives the editor with random keys, and reports every run that does not end by itself with status 0.

    tools/fuzz/editor.py build/checked/qxu [--minutes 10] [--jobs 4] [--seed FIRST]

A seed decides the screen size, the files and the keys of one run; `--seed N --runs 1` repeats that run. The
editor works in a temporary directory, with a small library preloaded that makes shell commands do nothing and
refuses to open any file outside that directory.
"""

import argparse
import concurrent.futures
import fcntl
import itertools
import os
import random
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

FENCE = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

int system(const char *command) { return 0; }

FILE *fopen64(const char *name, const char *mode) {
    FILE *(*real)(const char *, const char *) = dlsym(RTLD_NEXT, "fopen64");
    if (name[0] != '/' && !strstr(name, "..")) return real(name, mode);
    errno = EACCES;
    return NULL;
}
"""

ESC = b"\x1b"
NAMES = [b"a.qx", b"b.txt", b"c.c", b"doc", b"qx.err", b"editbuff.tmp", b"n" * 120 + b".qx"]
WORDS = [b"if", b"for", b"while", b"elsif", b"else", b"type", b"function", b"procedure", b"puts", b"x", b"--",
         b"(", b"}", b'"', b"\\", b" ", b" ", b"\t", b"\t", b"w" * 70]
# As the terminal type "screen" sends them.
MOTIONS = [ESC + code for code in (b"OA", b"OB", b"OC", b"OD", b"[1~", b"[4~", b"[5~", b"[6~")] + [
    bytes([code]) for code in b"\x02\x0c\x10\x12\x14\x15"]
CHANGES = [ESC + b"[2~", ESC + b"[3~", ESC + b"[24~", b"\x7f", b"\x04", b"\n"]
WINDOW_KEYS = [ESC + b"O" + bytes([code]) for code in b"PQRS"] + [ESC + b"[%d~" % n for n in (15, 17, 21, 23)]
# These would stop the terminal or the process.
TERMINAL_KEYS = b"\x11\x13\x1a"

LEAVE_ONE_WINDOW = b"n\n\n\n" + ESC + b"qy"
BURSTS = 150
STALL_SECONDS = 60


def some_text(chance):
    line_end = chance.choice([b"\n", b"\n", b"\r\n"])
    words = WORDS + chance.choice([[], [], [b"\0", b"\r", b"\x85", b"\xff"]])
    lines = (b"".join(chance.choices(words, k=chance.randrange(8))) for _ in range(chance.choice([0, 1, 3, 30, 200])))
    return line_end.join(lines)


def some_report(chance):
    caret = b" " * chance.randrange(600) + b"^"
    lines = [b"a.qx:%d" % chance.randrange(50), b"m" * chance.randrange(200), b"source", caret, b"", b""]
    return b"\n".join(lines[:chance.randrange(len(lines) + 1)])


def some_command(chance):
    word, answer = chance.choice(WORDS), chance.choice([b"y", b"n", b"\n", b"\x03"])
    return ESC + chance.choice([
        b"c", b"c", b"c", b"qn", b"s" + answer, b"e" + answer, b"m" + answer, b"d" + word + b"\n\n", b"he", b"l9\n",
        b"\n", b"%d\n" % chance.randrange(250), b"f" + word + b"\n\n\n", b"r" + word + b"\n\n\n\n",
        b"r" + word + b"\n" + answer + b"\n" + chance.choice(WORDS) + b"\n\n", b"nn" + chance.choice(NAMES) + b"\n",
        b"n" + chance.choice(NAMES) + b"\n", bytes([chance.choice(b"frndqw")])])


def some_keys(chance):
    kind = chance.choices(["word", "motion", "change", "window", "command", "byte"], [5, 6, 5, 1, 2, 1])[0]
    if kind == "command":
        return some_command(chance)
    if kind == "byte":
        return chance.choice([b"", ESC, ESC + b"[", ESC + b"O"]) + chance.randbytes(2).translate(None, TERMINAL_KEYS)
    keys = {"word": WORDS, "motion": MOTIONS, "change": CHANGES, "window": WINDOW_KEYS}[kind]
    return chance.choice(keys) * chance.choice([1, 1, 1, 2, 7])


def some_size(chance):
    return struct.pack("4H", chance.choice([1, 2, 3, 5, 24, 24, 60]), chance.choice([1, 3, 17, 40, 80, 80, 250]), 0, 0)


def send(terminal, keys, process):
    """Types the keys, and discards the output until the editor has nothing more to say."""
    deadline = time.monotonic() + STALL_SECONDS
    while process.poll() is None and time.monotonic() < deadline:
        readable, writable, _ = select.select([terminal], [terminal] if keys else [], [], 0.003)
        if readable:
            os.read(terminal, 1 << 16)
        if writable:
            keys = keys[os.write(terminal, keys):]
        elif not readable and not keys:
            return


def drive(terminal, process, chance):
    for _ in range(BURSTS):
        send(terminal, b"".join(some_keys(chance) for _ in range(10)), process)
        if chance.random() < 0.02:
            fcntl.ioctl(terminal, termios.TIOCSWINSZ, some_size(chance))
    deadline = time.monotonic() + STALL_SECONDS
    while process.poll() is None and time.monotonic() < deadline:
        send(terminal, LEAVE_ONE_WINDOW, process)


def run(program, fence, seed):
    """What went wrong, or None."""
    chance = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="qelm-fuzz-") as name, tempfile.TemporaryFile() as errors:
        directory = Path(name)
        (directory / "doc").mkdir()
        for file in "a.qx", "b.txt", "doc/ed.doc":
            (directory / file).write_bytes(some_text(chance))
        (directory / "qx.err").write_bytes(b"a.qx:1" + some_report(chance)[len("a.qx:"):])
        terminal, device = os.openpty()
        os.set_blocking(terminal, False)
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, some_size(chance))
        arguments = chance.choice([[], [chance.choice(NAMES)], ["a.qx"]])
        process = subprocess.Popen(
            [program, "-ed", *arguments], cwd=directory, stdin=device, stdout=device, stderr=errors,
            env={"TERM": "screen", "QLDIR": ".", "LD_PRELOAD": fence, "UBSAN_OPTIONS": "print_stacktrace=1"},
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        # Until the editor has set the terminal's modes, a Ctrl-C would end it.
        while process.poll() is None and termios.tcgetattr(device)[-1][termios.VINTR] != b"\0":
            send(terminal, b"", process)
        drive(terminal, process, chance)
        status = process.poll()
        process.kill()
        process.wait()
        os.close(terminal)
        os.close(device)
        errors.seek(0)
        if status != 0:
            return f"{'no end' if status is None else f'status {status}'}\n{errors.read().decode('latin-1')}"


def work(program, fence, seeds, deadline):
    runs = failures = 0
    for seed in itertools.takewhile(lambda _: time.monotonic() < deadline, seeds):
        runs += 1
        if failure := run(program, fence, seed):
            failures += 1
            print(f"seed {seed}: {failure}", flush=True)
    return runs, failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", type=os.path.abspath)
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=10**9)
    options = parser.parse_args()
    deadline = time.monotonic() + 60 * options.minutes
    seeds = range(options.seed, options.seed + options.runs)
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ProcessPoolExecutor(options.jobs) as pool:
        fence = f"{scratch}/fence.so"
        subprocess.run(["cc", "-shared", "-fPIC", "-x", "c", "-o", fence, "-"], input=FENCE, text=True, check=True)
        jobs = [pool.submit(work, options.program, fence, seeds[n::options.jobs], deadline)
                for n in range(options.jobs)]
        runs, failures = map(sum, zip(*(job.result() for job in jobs)))
    print(f"{runs} runs, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
