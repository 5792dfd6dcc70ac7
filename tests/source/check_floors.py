#!/usr/bin/env python3
"""Fails naming every include in launcher/ that climbs a floor.

The program's folders stand on each other, lowest first; a file includes only from its own floor
or below. Where a lower floor must call a higher one, it declares an interface that the higher
floor implements. An include is placed by the file it names, looked up beside the including file
first and then from launcher/, so a relative path cannot hide a climb.
"""
import os
import re
import sys

FLOORS = {
    "platform": 1,
    "base": 2,
    "settings": 3,
    "core": 4,
    "plugins": 5,
    "easytype": 5,
    "dialogs": 6,
    "console": 7,
}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".c", ".cpp", ".rc")


def folder_of(root, path):
    """The top folder below root that holds path, or None when path is outside root."""
    rel = os.path.relpath(path, root)
    if rel.startswith(".."):
        return None
    parts = rel.split(os.sep)
    return parts[0] if len(parts) > 1 else None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "launcher")
    problems = []
    files = 0
    for top in sorted(os.listdir(root)):
        if not os.path.isdir(os.path.join(root, top)):
            continue
        if top not in FLOORS:
            problems.append(f"{top}/: a folder on no floor; give it one in FLOORS")
            continue
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(folder, name)
                files += 1
                with open(path, encoding="latin-1") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        beside = os.path.normpath(os.path.join(folder, target))
                        found = beside if os.path.exists(beside) else os.path.join(root, target)
                        other = folder_of(root, os.path.normpath(found))
                        if other in FLOORS and FLOORS[other] > FLOORS[top]:
                            shown = os.path.relpath(path, os.path.dirname(root))
                            problems.append(
                                f"{shown}:{number}: includes \"{target}\" from {other}/ (floor "
                                f"{FLOORS[other]}), above {top}/ (floor {FLOORS[top]})")
    if files == 0:
        problems.append(f"no source files found under {root}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} place(s) break the floors", file=sys.stderr)
        return 1
    print(f"{files} files, no include climbs a floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
