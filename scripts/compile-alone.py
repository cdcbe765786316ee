#!/usr/bin/env python3
"""Compiles C++ files of the tree one by one, syntax only, with the flags of the target they belong to.

The build compiles each target's sources in batches, where a file can lean without notice on the
headers another file of its batch included; compiled alone it would not build. This check compiles
each file on its own instead: a source with its target's command, a header as a translation unit of
its own with the command of a source beside it.

    compile-alone.py BUILD_DIR                 files changed in the three hours before HEAD's commit
    compile-alone.py BUILD_DIR --since REV     files changed since REV
    compile-alone.py BUILD_DIR --all           every file the build compiles, and every header

The window of the default covers a working session's commits whatever the day it is run on, so the
check of a clean clone costs a session's files rather than the whole tree's.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

UNITY_INCLUDE = re.compile(r'^#include "(.+)"$')
SOURCE_SUFFIXES = (".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp")
# Files that must not build: the layer test's proof that a rule library refuses a widget header.
REFUSED_ON_PURPOSE = {"tests/layers/fixtures/WidgetRule.cpp"}


def compile_commands(build_dir):
    """Maps each source of the tree to its target's compile command, reading through the batches,
    and names the sources the build itself compiles alone: those outside a batch and the first of
    each batch, which nothing before it can lean on (unless the target reads precompiled headers
    first). A source the build generates and has not made yet (a configured tree not built) is
    left out: there is nothing to read in it, and nothing of the tree leans on it."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    built_alone = set()
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        unity_file = entry["file"]
        if not os.path.exists(unity_file):
            continue
        if "/Unity/unity_" in unity_file:
            with open(unity_file, encoding="utf-8") as f:
                batch = [m.group(1) for m in map(UNITY_INCLUDE.match, map(str.strip, f)) if m]
            for source in batch:
                commands.setdefault(source, (arguments, entry["directory"]))
            if "-include" not in arguments:
                built_alone.update(batch[:1])
        else:
            commands.setdefault(os.path.realpath(unity_file), (arguments, entry["directory"]))
            if "-include" not in arguments:
                built_alone.add(os.path.realpath(unity_file))
    return commands, built_alone


def first_include(source):
    """The file name of the first quoted include of a source, without its folder."""
    with open(source, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if match:
                return os.path.basename(match.group(1))
            if re.match(r"\s*#\s*include", line):
                return None
    return None


def alone_command(arguments, path, as_header):
    """The target's command turned into a syntax-only compilation of one file."""
    command = [arguments[0]]
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-c"):
            skip = True
            continue
        if argument.startswith(("-o", "-g", "-O", "-Winvalid-pch", "-include", "-MD", "-MF", "-MT")):
            if argument in ("-include", "-MF", "-MT"):
                skip = True
            continue
        if argument.endswith((".cxx", ".cpp", ".cc")) and not argument.startswith("-"):
            continue
        command.append(argument)
    # Unity batches are compiled with this warning off; a file alone has no reason to need it.
    command = [a for a in command if a != "-Wno-subobject-linkage"]
    if as_header:
        # Read through an include, as a source would: a header given as the main file is warned of
        # its own "#pragma once".
        return command + ["-fsyntax-only", "-x", "c++", "-"]
    return command + ["-fsyntax-only", path]


def changed_files(source_dir, since):
    if since is None:
        head_time = int(subprocess.check_output(
            ["git", "-C", source_dir, "log", "-1", "--format=%ct", "HEAD"], text=True))
        since = subprocess.check_output(
            ["git", "-C", source_dir, "rev-list", "-1", f"--before={head_time - 3 * 3600}", "HEAD"],
            text=True).strip()
        if not since:
            # A history shorter than the window (a shallow clone): the newest commit's own files.
            names = subprocess.check_output(
                ["git", "-C", source_dir, "diff-tree", "--no-commit-id", "--name-only", "-r", "HEAD"], text=True)
            return {os.path.join(source_dir, name) for name in names.split()}
    names = subprocess.check_output(
        ["git", "-C", source_dir, "diff", "--name-only", "--diff-filter=AMR", since, "HEAD"], text=True)
    return {os.path.join(source_dir, name) for name in names.split()}


def tracked_files(source_dir):
    names = subprocess.check_output(["git", "-C", source_dir, "ls-files"], text=True)
    return {os.path.join(source_dir, name) for name in names.split()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--source-dir", default=os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
    parser.add_argument("--since")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()

    source_dir = os.path.realpath(args.source_dir)
    commands, built_alone = compile_commands(args.build_dir)
    wanted = tracked_files(source_dir) if args.all else changed_files(source_dir, args.since)
    tree = subprocess.check_output(["git", "-C", source_dir, "rev-parse", "--show-toplevel"], text=True).strip()
    wanted -= {os.path.join(os.path.realpath(tree), name) for name in REFUSED_ON_PURPOSE}
    # A header takes the command of its own .cpp, else of a source that includes it, of its folder
    # first (a folder can hold sources of targets with other include paths: a test and its helper
    # program; a shared test header is included from other folders), else of the folder's first
    # source.
    by_folder = {}
    for source in sorted(commands):
        by_folder.setdefault(os.path.dirname(source), source)

    def includer(header):
        line = '#include "%s"' % os.path.basename(header)
        folder = os.path.dirname(header)
        for source in sorted(commands, key=lambda source: (os.path.dirname(source) != folder, source)):
            with open(os.path.join(source_dir, source), encoding="utf-8", errors="replace") as f:
                if line in f.read():
                    return source
        return None

    # A header its own .cpp includes first is checked by that .cpp compiled alone: nothing comes
    # before it there.
    sources = set()
    headers = []
    for path in sorted(wanted):
        if path.endswith(SOURCE_SUFFIXES) and path in commands:
            sources.add(path)
        elif path.endswith(HEADER_SUFFIXES):
            stem = os.path.splitext(path)[0]
            own = next((stem + s for s in SOURCE_SUFFIXES if stem + s in commands), None)
            if own and first_include(own) == os.path.basename(path):
                sources.add(own)
            else:
                headers.append((path, own or includer(path) or by_folder.get(os.path.dirname(path))))
    jobs = [(path, alone_command(commands[path][0], path, False), commands[path][1])
            for path in sorted(sources - built_alone)]
    jobs += [(path, alone_command(commands[source][0], path, True), commands[source][1])
             for path, source in headers if source]

    def run(job):
        path, command, directory = job
        source = f'#include "{path}"\n' if command[-1] == "-" else None
        result = subprocess.run(command, cwd=directory, input=source, capture_output=True, text=True)
        return path, result.returncode, result.stderr

    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for path, code, errors in pool.map(run, jobs):
            if code != 0:
                failures += 1
                print(f"does not compile alone: {os.path.relpath(path, source_dir)}\n{errors}", flush=True)
    print(f"{len(jobs)} files compiled alone, {failures} of them failing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
