#!/usr/bin/env python3
"""Checks that every #include "folder/..." of a source tree goes down or sideways on the floors
that the tree's README.md lists.

A README line "N. Title" starts floor N (1 is the bottom); each "- `folder/`" bullet below it puts
that folder on floor N. A file may include a folder of its own floor or of a lower one. Every
folder of the tree must be on exactly one floor, and every folder a floor names must exist.

Usage: check_floors.py SOURCE_ROOT
Exit status 0 when the tree keeps its floors, 1 with one line per problem otherwise.
"""

import os
import re
import sys

FLOOR = re.compile(r"^(\d+)\.\s")
FLOOR_FOLDER = re.compile(r"^\s+-\s+`([A-Za-z0-9_]+)/`")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".cc", ".inl", ".rc", ".in")


def read_floors(readme_path):
    """Folder name -> floor number, and the problems met while reading them."""
    floors, problems = {}, []
    floor = None
    with open(readme_path, encoding="utf-8") as readme:
        for number, line in enumerate(readme, 1):
            started = FLOOR.match(line)
            if started:
                floor = int(started.group(1))
                continue
            placed = FLOOR_FOLDER.match(line)
            if placed and floor is not None:
                folder = placed.group(1)
                if folder in floors:
                    problems.append(f"README.md:{number}: {folder}/ is on floors {floors[folder]} and {floor}")
                else:
                    floors[folder] = floor
    return floors, problems


def source_files(root, folder):
    for directory, subdirectories, files in os.walk(os.path.join(root, folder)):
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def check(root):
    """The problems of the tree at `root`, as text lines; empty when it keeps its floors."""
    readme = os.path.join(root, "README.md")
    if not os.path.isfile(readme):
        return [f"{readme}: missing"]
    floors, problems = read_floors(readme)
    if not floors:
        return problems + ["README.md: lists no floors"]
    folders = sorted(name for name in os.listdir(root) if os.path.isdir(os.path.join(root, name)))
    problems += [f"{folder}/: on no floor of README.md" for folder in folders if folder not in floors]
    problems += [f"README.md: {folder}/ is not a folder" for folder in sorted(floors) if folder not in folders]
    for folder in folders:
        if folder not in floors:
            continue
        for path in source_files(root, folder):
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    included = INCLUDE.match(line)
                    if not included or included.group(1) not in floors:
                        continue
                    target = included.group(1)
                    if floors[target] > floors[folder]:
                        relative = os.path.relpath(path, root).replace(os.sep, "/")
                        problems.append(f"{relative}:{number}: {folder}/ (floor {floors[folder]}) includes "
                                        f"{target}/ (floor {floors[target]})")
    return problems


def main(arguments):
    if len(arguments) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = check(arguments[0])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
