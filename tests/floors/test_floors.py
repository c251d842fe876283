#!/usr/bin/env python3
"""The floors of src/README.md hold for every include in src/, and the check finds the faults
planted in its fixtures."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the checkout

import check_floors  # noqa: E402

SOURCE_ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "src"))
FIXTURES = os.path.join(HERE, "fixture")


class Floors(unittest.TestCase):
    def test_every_include_of_the_sources_goes_down_or_sideways(self):
        self.assertEqual(check_floors.check(SOURCE_ROOT), [])

    def test_the_sources_use_several_floors(self):
        floors, problems = check_floors.read_floors(os.path.join(SOURCE_ROOT, "README.md"))
        self.assertEqual(problems, [])
        self.assertEqual(floors["base"], 1)
        self.assertGreater(floors["driver"], floors["wizard"])
        self.assertGreater(floors["wizard"], floors["online"])
        self.assertGreater(floors["online"], floors["metrics"])
        self.assertGreater(floors["removal"], floors["ui"])

    def test_an_upward_include_fails_and_is_named(self):
        # Includes in comments, of the same floor, downward and of other libraries pass.
        self.assertEqual(check_floors.check(os.path.join(FIXTURES, "upward")),
                         ["low/test/LowTest.cpp:5: low/ (floor 1) includes high/ (floor 2)"])
        self.assertEqual(check_floors.main([os.path.join(FIXTURES, "upward")]), 1)

    def test_folders_off_the_floors_fail(self):
        self.assertEqual(check_floors.check(os.path.join(FIXTURES, "unplaced")),
                         ["stray/: on no floor of README.md", "README.md: gone/ is not a folder"])


if __name__ == "__main__":
    unittest.main()
