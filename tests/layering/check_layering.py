#!/usr/bin/env python3
"""The house's rules, kept: every #include of the project and every link of its CMake targets
against layering.rules, and README.md's table of the rules against the rules.

    check_layering.py --source DIR [--model FILE]   check; exit 1 with a line for each break
    check_layering.py --source DIR --write-readme   write the table in README.md from the rules

The model is the list of targets that CMake writes at configure time (LayeringModel.cmake): each
target's type, folder, sources and links, as CMake itself holds them. Without it only the
includes and the README are checked. Python's standard library alone; each job is a module
beside this one: the rules (rules.py), the includes (includes.py), the links (links.py) and the
README's table (readme_table.py).
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

from includes import CXX_SUFFIXES, check_includes, source_files  # noqa: E402
from links import check_links, read_model  # noqa: E402
from readme_table import check_readme, write_readme  # noqa: E402
from rules import RULES_NAME, check_rules, read_rules  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True, help="the top of the source tree")
    parser.add_argument("--model", help="the targets that CMake wrote at configure time")
    parser.add_argument("--write-readme", action="store_true", help="write README.md's table from the rules")
    args = parser.parse_args()
    source = os.path.abspath(args.source)

    rules = read_rules(os.path.join(source, RULES_NAME))
    problems = check_rules(rules, source)
    if args.write_readme:
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        return write_readme(source, rules)

    skip = []
    targets, build = {}, None
    if args.model:
        targets, build = read_model(args.model)
        if build:
            inside = os.path.relpath(os.path.realpath(build), os.path.realpath(source))
            if not inside.startswith(".."):
                skip.append(inside.replace(os.sep, "/"))  # a build tree inside the source tree
    files = source_files(source, skip)
    if not any(f.endswith(CXX_SUFFIXES) for f in files):
        problems.append(f"{source}: no C++ file found to check")
    found, count = check_includes(source, rules, files)
    problems += found
    problems += check_readme(source, rules)

    summary = f"{count} includes of ours in {sum(f.endswith(CXX_SUFFIXES) for f in files)} files"
    if args.model:
        stale = [f for f in files if os.path.basename(f) == "CMakeLists.txt"]
        stale = [f for f in stale if os.path.getmtime(os.path.join(source, f)) > os.path.getmtime(args.model)]
        if stale:
            problems.append(f"{stale[0]}:1: changed since CMake wrote {args.model}: build (or configure) "
                            f"again, so that the links checked are the ones written")
        found, checked, unchecked = check_links(source, rules, targets, build)
        problems += found
        summary += f"; the links of {len(checked)} folders"
        if unchecked:
            summary += f" (not of {' '.join(unchecked)}: none of their targets is configured here)"

    if problems:
        for problem in problems:
            print(problem)
        print(f"layering: {len(problems)} breaks of {RULES_NAME}; checked {summary}")
        return 1
    print(f"layering: as {RULES_NAME} says: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
