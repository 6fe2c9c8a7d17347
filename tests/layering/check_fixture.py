#!/usr/bin/env python3
"""The checker checked: check_layering.py run on the fixture in testdata/, a house with one
forbidden include, one forbidden link and one rule out of step with its README, must find
exactly what testdata/findings.txt lists, each once, and nothing else. The fixture's targets are
CMake's own, configured (not built) into the work folder given.

    check_fixture.py --work DIR [--cmake CMAKE] [--generator NAME] [--cxx COMPILER]
"""

import argparse
import os
import shutil
import subprocess
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "testdata")


def wanted_findings():
    with open(os.path.join(FIXTURE, "findings.txt"), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("# ")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--work", required=True, help="a folder for the fixture's build tree, made anew")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator")
    parser.add_argument("--cxx", help="the C++ compiler CMake is to take, that of the project's build")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    configure = [args.cmake, "-S", FIXTURE, "-B", args.work]
    if args.generator:
        configure += ["-G", args.generator]
    if args.cxx:
        configure += [f"-DCMAKE_CXX_COMPILER={args.cxx}"]
    made = subprocess.run(configure, capture_output=True, text=True)
    if made.returncode != 0:
        print(made.stdout + made.stderr)
        print("FAIL: the fixture did not configure")
        return 1

    checked = subprocess.run(
        [sys.executable, os.path.join(HERE, "check_layering.py"), "--source", FIXTURE,
         "--model", os.path.join(args.work, "targets.txt")],
        capture_output=True, text=True)
    print(checked.stdout + checked.stderr, end="")
    lines = checked.stdout.splitlines()
    found = Counter(line for line in lines if not line.startswith("layering: "))
    wanted = Counter(wanted_findings())

    failures = []
    if checked.returncode != 1:
        failures.append(f"the checker ended with {checked.returncode}, not 1")
    for line in wanted - found:
        failures.append(f"not found: {line}")
    for line in found - wanted:
        failures.append(f"found, but not a break of the fixture's: {line}")
    summary = f"layering: {sum(wanted.values())} breaks of layering.rules;"
    if not any(line.startswith(summary) for line in lines):
        failures.append(f"the checker's last line does not begin \"{summary}\"")
    if checked.stderr:
        failures.append("the checker wrote to stderr")
    for failure in failures:
        print(f"FAIL: {failure}")
    if not failures:
        print(f"ok: the checker finds the fixture's {sum(wanted.values())} breaks, and nothing else")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
