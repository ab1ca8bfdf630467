"""Every machine service, given arguments of every shape, gives a result or an error report."""

import concurrent.futures
import contextlib
import os
import signal
import subprocess
import time
import unittest

import interpreter

CODES = range(0, 68)

SHAPES = ["0", "-1.5", "1e300", "{}", "{0}", "{0, 0}", "{0, 0, 0}", "{{}, {}}", "{{0}, {0}, {0}, {0}}",
          "{1, 1, {{}, {}}}", '{9999, "name", {}, 0}', "repeat({{}}, 8)"]
RAW_ADDRESSES = {(17, "-1.5")}
LONG_SLEEPS = {(64, "1e300")}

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
        cases = [(code, shape) for code in CODES for shape in SHAPES if (code, shape) not in RAW_ADDRESSES | LONG_SLEEPS]
        with concurrent.futures.ThreadPoolExecutor(min(4, os.cpu_count())) as pool:
            outcomes = dict(zip(cases, pool.map(outcome, cases)))
        self.assertEqual({case: got for case, got in outcomes.items() if got not in ((0, False), (1, True))}, {})
        self.assertEqual(set(outcomes.values()), {(0, False), (1, True)})


# A sleep that returns has certainly ended within this time after it began.
AWAKE_SECONDS = 2


def still_asleep(sleep):
    """Whether the program is still asleep a while after it has begun the sleep."""
    source = f'puts(open("asleep", "w"), "")\n{sleep}'
    with interpreter.workspace({interpreter.MAIN_FILE: source}) as directory:
        process = subprocess.Popen([*interpreter.COMMAND, interpreter.MAIN_FILE], cwd=directory,
                                   env=interpreter.plain_environment(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            while process.poll() is None and not (directory / "asleep").exists():
                time.sleep(0.05)
            process.wait(AWAKE_SECONDS)
            return False
        except subprocess.TimeoutExpired:
            return True
        finally:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()


class Sleep(unittest.TestCase):
    def test_a_sleep_beyond_the_count_of_seconds_still_sleeps(self):
        sleeps = ["machine_proc(64, power(2, 31))", "machine_proc(64, power(2, 32) + 0.5)", "machine_proc(64, 1e300)"]
        with concurrent.futures.ThreadPoolExecutor(len(sleeps)) as pool:
            self.assertEqual(dict(zip(sleeps, pool.map(still_asleep, sleeps))), dict.fromkeys(sleeps, True))


if __name__ == "__main__":
    unittest.main()
