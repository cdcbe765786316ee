#!/usr/bin/env python3
"""The labels and properties of test cases, on a small tree registered as the suite's tests are:
every case keeps every label of what its program needs, its copy on the server the `server` label,
its copy on the X display `xdisplay` for `display`, its variables, its RUN_SERIAL and its resource."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
FIXTURE = os.path.join(HERE, "fixtures", "labels")
TAMDESK_CMAKE = os.path.join(HERE, "..", "..", "cmake", "Tamdesk.cmake")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
CTEST = os.environ.get("CTEST_COMMAND", "ctest")


def registered_cases():
    """Each case of the fixture's tree by name, with its properties by name."""
    with tempfile.TemporaryDirectory() as build:
        for command in ([CMAKE, "-S", FIXTURE, "-B", build, "-DTAMDESK_CMAKE=" + TAMDESK_CMAKE],
                        [CMAKE, "--build", build]):
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        shown = subprocess.run([CTEST, "--test-dir", build, "--show-only=json-v1"], check=True,
                               capture_output=True, text=True).stdout
    return {test["name"]: {p["name"]: p["value"] for p in test.get("properties", [])}
            for test in json.loads(shown)["tests"]}


class Labels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = registered_cases()

    def test_each_case_has_its_labels_variables_and_serial_run(self):
        every = ["display", "office", "process", "server"]
        storage = ["TAMDESK_TEST_STORAGE=server"]
        expected = {
            # case: labels, environment, runs alone, resource held
            "every_need.First": (every, None, True, None),
            "every_need.Second": (every, None, True, None),
            "every_need.First.server": (every, storage, True, None),
            "every_need.Second.server": (every, storage, True, None),
            "every_need.First.x": (["office", "process", "server", "xdisplay"], ["QT_QPA_PLATFORM=xcb"], True,
                                   ["xdisplay"]),
            "every_need.First.wide": (every, ["WIDTH=2", "HEIGHT=1"], None, None),
            "names_a_peer.First": (["process"], None, None, None),
        }
        for case, (labels, environment, serial, resource) in expected.items():
            with self.subTest(case=case):
                properties = self.cases[case]
                self.assertEqual(sorted(properties.get("LABELS", [])), labels)
                self.assertEqual(properties.get("ENVIRONMENT"), environment)
                self.assertEqual(properties.get("RUN_SERIAL"), serial)
                self.assertEqual(properties.get("RESOURCE_LOCK"), resource)
                self.assertEqual(properties.get("TIMEOUT"), 300)


if __name__ == "__main__":
    sys.exit(unittest.main())
