"""Finds the examples in the manuals.

A block is a label, indented by two blanks, and the lines below it, indented by four or more, up to the next
label or paragraph of prose. The labels are

    File NAME:            a file that the next example needs
    Example:              a whole program, run as demo.qx; or "Example for Windows:"
    Arguments:  Input:    what it is given
    Output:               what it prints, unless comments that begin with "-->" show that
    Warnings:  Error:     what it writes to standard error, blank for blank; after an error its status is 1
    Contents of NAME:     a file that it leaves behind
    Screen:               what it shows in a terminal
"""

import dataclasses
import re

import interpreter

DOCUMENTS = interpreter.ROOT / "doc"
INDENT = " " * 4
LABEL = re.compile(r"  (Example|Example for Windows|Arguments|Input|Output|Warnings|Error|Screen"
                   r"|(?:File|Contents of) \S+):")
SENTENCE = re.compile(INDENT + r"[A-Z][a-z]*,? [a-z\"]")
PRINTED = re.compile(r"--> (.*)")


@dataclasses.dataclass
class Example:
    place: str
    source: str
    for_windows: bool
    files: dict
    blocks: dict = dataclasses.field(default_factory=dict)  # those that follow it, by label

    def output(self):
        return "\n".join(PRINTED.findall(self.source)) + self.blocks.get("Output", "")

    def files_left(self):
        prefix = "Contents of "
        return {label.removeprefix(prefix): text for label, text in self.blocks.items() if label.startswith(prefix)}


def continues(previous, line):
    """Prose may be indented like a block, but starts a paragraph with a capitalised word, as no program does."""
    return not line or (line.startswith(INDENT) and not (previous == "" and SENTENCE.match(line)))


def blocks(path):
    """(line number, label, text) for each block."""
    lines = path.read_text().splitlines()
    for number, line in enumerate(lines, 1):
        if label := LABEL.fullmatch(line):
            end = number
            # A block may open with a blank line, which the program writes first; what follows it is no prose.
            opens_blank = end < len(lines) and not lines[end]
            while end < len(lines) and (continues(lines[end - 1], lines[end])
                                        or opens_blank and end == number + 1 and lines[end].startswith(INDENT)):
                end += 1
            yield number, label[1], "\n".join(text[len(INDENT):] for text in lines[number:end]).rstrip() + "\n"


def examples(path):
    found, files = [], {}
    for number, label, text in blocks(path):
        if label.startswith("File "):
            files[label.removeprefix("File ")] = text
        elif label.startswith("Example"):
            found.append(Example(f"{path.name}:{number}", text, label.endswith("Windows"), files))
            files = {}
        else:
            found[-1].blocks[label] = text
    return found
