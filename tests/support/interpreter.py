"""Runs the interpreter under test.

`add_python_test` in tests/CMakeLists.txt names the build in the environment:

    QELM_BUILD      linux, linux-i386, windows or checked
    QELM_PROGRAM    the path of qxu or qxw.exe
    QELM_LAUNCHER   the command that starts a program of that build, if it needs one

Every run gets a directory of its own and a plain environment. All text is `str` with one character for each
byte, and line ends are left as the program wrote them.

    result = interpreter.run_source("? 1 + 1")
    assert (result.status, result.output) == (0, interpreter.native_lines("2\\n"))
"""

import contextlib
import dataclasses
import os
import signal
import subprocess
import tempfile
from pathlib import Path

BUILD = os.environ.get("QELM_BUILD", "linux")
WINDOWS = BUILD == "windows"
CHECKED = BUILD == "checked"
EMULATED = BUILD in ("linux-i386", "windows")

ROOT = Path(__file__).resolve().parents[2]
PROGRAM = os.path.abspath(os.environ.get("QELM_PROGRAM", ROOT / "build/linux/qxu"))
LAUNCHER = [os.environ["QELM_LAUNCHER"]] if os.environ.get("QELM_LAUNCHER") else []
COMMAND = [*LAUNCHER, PROGRAM]

# The status with which valgrind and the sanitizer end a run in which they found something.
FINDING_STATUS = 99
VALGRIND = ["valgrind", "--quiet", "--read-inline-info=no", f"--error-exitcode={FINDING_STATUS}"]

MAIN_FILE = "main.qx"
ENCODING = "latin-1"
HANG_SECONDS = 600
SETTINGS = ("QLDIR", "QLINC", "TERM")


@dataclasses.dataclass
class Result:
    status: int  # negative for a signal
    output: str
    errors: str  # on Windows the interpreter's own messages go to the console instead
    files: dict  # what the directory held afterwards, by relative name


def native_lines(text):
    """The text as a text file of the platform holds it."""
    return text.replace("\n", "\r\n") if WINDOWS else text


def plain_environment(changes=None):
    """Our environment without the user's Qelm settings, and with the changes; None removes a variable."""
    variables = {name: value for name, value in os.environ.items() if name not in SETTINGS}
    variables["UBSAN_OPTIONS"] = f"exitcode={FINDING_STATUS}:print_stacktrace=1"
    variables.update(changes or {})
    return {name: str(value) for name, value in variables.items() if value is not None}


@contextlib.contextmanager
def workspace(files=None):
    """A temporary directory that holds the files, which map relative names to text or bytes."""
    with tempfile.TemporaryDirectory(prefix="qelm-") as name:
        directory = Path(name)
        for relative, content in (files or {}).items():
            path = directory / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(as_bytes(content))
        yield directory


def run_in(directory, arguments, *, input="", environment=None, wrapper=()):
    """Runs the interpreter in the directory. The wrapper, such as VALGRIND, goes in front of its command."""
    command = [*wrapper, *COMMAND, *map(str, arguments)]
    # Files, not pipes: Wine's server outlives the program and would hold a pipe open.
    with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
        given.write(as_bytes(input))
        given.seek(0)
        process = subprocess.Popen(command, cwd=directory, env=plain_environment(environment),
                                   stdin=given, stdout=output, stderr=errors, start_new_session=True)
        try:
            status = process.wait(HANG_SECONDS)
        except BaseException:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
        return Result(status, contents(output), contents(errors), files_in(Path(directory)))


def run(arguments, *, files=None, **options):
    """Runs the interpreter in a new directory that holds the files. The options are those of run_in."""
    with workspace(files) as directory:
        return run_in(directory, arguments, **options)


def run_source(source, *, arguments=(), files=None, **options):
    """Runs the text as the program MAIN_FILE."""
    return run([MAIN_FILE, *arguments], files={MAIN_FILE: source, **(files or {})}, **options)


def run_file(path, *, arguments=(), files=None, **options):
    """Runs a copy of the program, so that its reports name it without a directory."""
    path = Path(path)
    return run([path.name, *arguments], files={path.name: path.read_bytes(), **(files or {})}, **options)


def as_bytes(content):
    return content if isinstance(content, bytes) else content.encode(ENCODING)


def contents(stream):
    stream.seek(0)
    return stream.read().decode(ENCODING)


def files_in(directory):
    return {path.relative_to(directory).as_posix(): path.read_bytes().decode(ENCODING)
            for path in directory.rglob("*") if path.is_file() and os.access(path, os.R_OK)}
