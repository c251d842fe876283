#!/usr/bin/env python3
"""The product's registry paths are spelled in src/registry/RegistryNames.h only (tests aside):
a path spelled anywhere else would drift from the one the other folders read."""

import os
import re
import unittest

SOURCE_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src"))
NAMES_HEADER = os.path.join("registry", "RegistryNames.h")
# A vendor or counter key as part of a path: a backslash before it (escaped in a literal or not)
# or after it.
PRODUCT_PATH = re.compile(r"\\(QuorSoft|QrtMetrics)\b|\bQuorSoft\\")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".cc", ".inl", ".rc", ".in")


def spelled_paths(root):
    """file:line of every product registry path outside the names header and the tests."""
    found = []
    for directory, subdirectories, files in os.walk(root):
        subdirectories[:] = sorted(name for name in subdirectories if name != "test")
        for name in sorted(files):
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root)
            if not name.endswith(SOURCE_SUFFIXES) or relative == NAMES_HEADER:
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if PRODUCT_PATH.search(line):
                        found.append(f"{relative.replace(os.sep, '/')}:{number}")
    return found


class RegistryNames(unittest.TestCase):
    def test_paths_are_spelled_in_the_names_header_only(self):
        self.assertEqual(spelled_paths(SOURCE_ROOT), [])

    def test_the_names_header_spells_them(self):
        with open(os.path.join(SOURCE_ROOT, NAMES_HEADER), encoding="utf-8") as header:
            self.assertGreaterEqual(len(PRODUCT_PATH.findall(header.read())), 5)

    def test_path_pattern(self):
        cases = [
            ('const char* const kKey = "SOFTWARE\\\\QuorSoft";', True),
            ('open(hklm32(), "Software\\\\QrtMetrics")', True),
            ('"SOFTWARE\\\\QuorSoft\\\\Quor Update\\\\Policy"', True),
            ('// under HKLM "SOFTWARE\\QuorSoft\\Auto Update"', True),
            ('VALUE "CompanyName", "QuorSoft"', False),
            ('"Quor\\\\Quor Update\\\\" + program', False),
            ("// The install counters under HKLM regnames::kMetricsKey.", False),
        ]
        for line, spelled in cases:
            with self.subTest(line=line):
                self.assertEqual(bool(PRODUCT_PATH.search(line)), spelled)


if __name__ == "__main__":
    unittest.main()
