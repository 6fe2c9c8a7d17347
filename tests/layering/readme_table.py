"""README.md's table of the rules: written from layering.rules, and held to it."""

import os
import sys

from rules import RULES_NAME

README_NAME = "README.md"
README_BEGIN = "<!-- layering.rules: begin -->"
README_END = "<!-- layering.rules: end -->"
HEADER = "may use (and, through them, what they use)"
WRITE = "tests/layering/check_layering.py --source . --write-readme"


def row_of(rules, folder):
    rule = rules.rules[folder]
    said = ", ".join(rule.uses) if rule.uses else "nothing of ours"
    if rule.private:
        said += "; privately " + ", ".join(rule.private)
    return said


def render_readme_table(rules):
    width = max(len(f) for f in rules.order) + 2
    lines = ["```", f"{'folder':<{width}}{HEADER}"]
    lines.extend(f"{folder:<{width}}{row_of(rules, folder)}".rstrip() for folder in rules.order)
    lines.append("```")
    return lines


def readme_block(text):
    lines = text.split("\n")
    try:
        begin = lines.index(README_BEGIN)
        end = lines.index(README_END, begin)
    except ValueError:
        return None, None, lines
    return begin, end, lines


def check_readme(source, rules):
    path = os.path.join(source, README_NAME)
    with open(path, encoding="utf-8") as f:
        begin, end, lines = readme_block(f.read())
    if begin is None:
        return [f"{README_NAME}:1: the table of {RULES_NAME} is missing: it stands between the lines "
                f"{README_BEGIN} and {README_END}"]
    if lines[begin + 1:end] != render_readme_table(rules):
        return [f"{README_NAME}:{begin + 2}: the table differs from {RULES_NAME}: run {WRITE}"]
    return []


def write_readme(source, rules):
    path = os.path.join(source, README_NAME)
    with open(path, encoding="utf-8") as f:
        begin, end, lines = readme_block(f.read())
    if begin is None:
        print(f"{README_NAME}: no lines {README_BEGIN} and {README_END} to write the table between",
              file=sys.stderr)
        return 1
    lines[begin + 1:end] = render_readme_table(rules)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return 0
