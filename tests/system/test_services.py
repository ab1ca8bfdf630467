"""Every machine service, given arguments of every shape, gives a result or an error report."""

import concurrent.futures
import os
import unittest

import interpreter

CODES = range(0, 68)

SHAPES = ["0", "-1.5", "1e300", "{}", "{0}", "{0, 0}", "{0, 0, 0}", "{{}, {}}", "{{0}, {0}, {0}, {0}}",
          "{1, 1, {{}, {}}}", '{9999, "name", {}, 0}', "repeat({{}}, 8)"]
RAW_ADDRESSES = {(17, "-1.5")}

# A start costs too much under emulation for all of them, and the checks are the same code everywhere but
# in the services that the Windows layer has its own versions of.
if interpreter.WINDOWS:
    CODES, SHAPES = (8, 22, 51, 56, 58, 59, 61, 62), ["{0}", '{9999, "name", {}, 0}', "{1, 1, {{}, {}}}"]
elif interpreter.EMULATED:
    SHAPES = ["1e300", "{{0}, {0}, {0}, {0}}"]


def outcome(case):
    result = interpreter.run_source("object x\nx = machine_func(%d, %s)" % case, environment={"TERM": "vt100"})
    return result.status, "qx.err" in result.files


class WrongArguments(unittest.TestCase):
    def test_no_service_ends_with_a_signal(self):
        cases = [(code, shape) for code in CODES for shape in SHAPES if (code, shape) not in RAW_ADDRESSES]
        with concurrent.futures.ThreadPoolExecutor(min(4, os.cpu_count())) as pool:
            outcomes = dict(zip(cases, pool.map(outcome, cases)))
        self.assertEqual({case: got for case, got in outcomes.items() if got not in ((0, False), (1, True))}, {})
        self.assertEqual(set(outcomes.values()), {(0, False), (1, True)})


if __name__ == "__main__":
    unittest.main()
