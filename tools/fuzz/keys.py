#!/usr/bin/env python3
"""Fuzzes the editor's keys with AFL++ on every core, through the harness fuzz-editor, which types the keys in
bursts into an editor that draws on nothing and can neither start a program nor reach a file outside its folder.

usage: keys.py SCRATCH_FOLDER [MINUTES [CORES]]

The seeds are runs that editor.py would make, and the dictionary holds the keys that it types. As with
interpreter.py, everything is kept in the scratch folder, and the findings and the figures are listed at the end.
"""

import random
import sys

import editor
import interpreter

SEEDS = 200
BURSTS = 30
# The editor colours the whole of a line each time that a key changes it, so tens of thousands of keys typed
# into one line take seconds. Shorter streams leave the time limit for real hangs.
LONGEST_KEYS = 4096


def write_seeds(folder):
    folder.mkdir(exist_ok=True)
    for seed in range(SEEDS):
        chance = random.Random(seed)
        bursts = (b"".join(editor.some_keys(chance) for _ in range(chance.randrange(1, 10))) for _ in range(BURSTS))
        keys = bytes(chance.randbytes(2)) + b"\0".join(bursts) + b"\0" + editor.LEAVE_ONE_WINDOW
        (folder / f"keys-{seed}").write_bytes(keys.replace(b"\0\0", b"\0"))


def write_dictionary(path):
    words = [*editor.WORDS, *editor.MOTIONS, *editor.CHANGES, *editor.WINDOW_KEYS, *editor.NAMES, b"\0"]
    words += [editor.ESC + bytes([letter]) for letter in b"chqswnedfrlm0123456789"]
    path.write_text("".join('"' + "".join(f"\\x{byte:02x}" for byte in word) + '"\n' for word in words))


def main():
    scratch, minutes, cores = interpreter.arguments()
    harness = interpreter.build(scratch / "build", "fuzz-editor")
    write_seeds(scratch / "seeds")
    write_dictionary(scratch / "words")
    sys.exit(interpreter.fuzz(scratch, harness, minutes, cores, ["-G", str(LONGEST_KEYS)]))


if __name__ == "__main__":
    main()
