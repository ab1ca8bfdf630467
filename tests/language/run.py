"""Runs the language tests, several at a time: run.py [PREFIX...] runs those whose names begin with a prefix.

Most tests are the programs in the folders here (see programs.py for their comments). The other modules hold
what is better said as a table or generated. Each module's `tests()` yields pairs of a name and a function.
"""

import concurrent.futures
import os
import sys
import unittest

import depth
import errors
import leaks
import line_trace
import numerals
import programs
import random_programs
import wrong_kinds

MODULES = (leaks, random_programs, programs, line_trace, errors, wrong_kinds, depth, numerals)


class Started(unittest.TestCase):
    """A test that is already under way in the pool."""

    def __init__(self, name, future):
        super().__init__()
        self.name = name
        self.future = future

    def __str__(self):
        return self.name

    def runTest(self):
        self.future.result()


def main(prefixes):
    everything = (pair for module in MODULES for pair in module.tests())
    chosen = [(name, test) for name, test in everything if name.startswith(prefixes)]
    if not chosen:
        sys.exit("no test has such a name")
    pool = concurrent.futures.ThreadPoolExecutor(os.cpu_count())
    try:
        suite = unittest.TestSuite(Started(name, pool.submit(test)) for name, test in chosen)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        pool.shutdown(cancel_futures=True)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main(tuple(sys.argv[1:]) or ("",))
