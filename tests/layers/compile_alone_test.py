#!/usr/bin/env python3
"""The compile-alone check on a configured tree that is not built yet: the sources the build
generates are not there to read, and the check passes over them instead of stopping."""
import importlib.util
import json
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "scripts", "compile-alone.py")
spec = importlib.util.spec_from_file_location("compile_alone", SCRIPT)
compile_alone = importlib.util.module_from_spec(spec)
spec.loader.exec_module(compile_alone)


class UnmadeSources(unittest.TestCase):
    def test_generated_sources_not_made_yet_are_passed_over(self):
        with tempfile.TemporaryDirectory() as build:
            source = os.path.join(build, "Rule.cpp")
            with open(source, "w", encoding="utf-8") as f:
                f.write('#include "Rule.h"\n')
            unity = os.path.join(build, "Unity", "unity_0_cxx.cxx")
            os.makedirs(os.path.dirname(unity))
            with open(unity, "w", encoding="utf-8") as f:
                f.write('#include "%s"\n' % source)
            unmade = os.path.join(build, "rules_autogen", "mocs_compilation.cpp")
            unmade_batch = os.path.join(build, "Unity", "unity_1_cxx.cxx")
            command = "c++ -Irules -c %s -o out.o"
            entries = [{"directory": build, "file": path, "command": command % path}
                       for path in (unity, unmade, unmade_batch)]
            with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
                json.dump(entries, f)

            commands, built_alone = compile_alone.compile_commands(build)

            self.assertEqual(set(commands), {source})
            self.assertEqual(built_alone, {source})


if __name__ == "__main__":
    sys.exit(unittest.main())
