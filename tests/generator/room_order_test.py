#!/usr/bin/env python3
"""Checks that each room of generator/ includes only the rooms it may build on.

The rooms, from the floor up: the loose files (messages, failure) with platform/, then
text/, then aliases/ and listening/ side by side, then review/, then run/, which composes
them all. An include that reaches up, or across to the side room, prints where it is and
fails the test. Headers are named from generator/ ("text/line_reader.h"), so a bare name
that would only resolve through the including file's own folder fails too.

  room_order_test.py GENERATOR_FOLDER
"""
import pathlib
import re
import sys

FLOOR = {"", "platform"}
MAY_INCLUDE = {
    "": FLOOR,
    "platform": FLOOR,
    "text": FLOOR | {"text"},
    "aliases": FLOOR | {"text", "aliases"},
    "listening": FLOOR | {"text", "listening"},
    "review": FLOOR | {"text", "aliases", "listening", "review"},
    "run": FLOOR | {"text", "aliases", "listening", "review", "run"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def room_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else ""


def main():
    generator = pathlib.Path(sys.argv[1])
    faults = []
    for path in sorted(generator.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(generator).as_posix()
        room = room_of(relative)
        if room not in MAY_INCLUDE:
            faults.append(f"{relative}: room {room}/ is not in the order of rooms")
            continue
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if not (generator / name).is_file():
                faults.append(f"{relative}: includes {name}, which is not named from generator/")
            elif room_of(name) not in MAY_INCLUDE[room]:
                faults.append(f"{relative}: includes {name}, from a room above or beside {room or 'the floor'}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
