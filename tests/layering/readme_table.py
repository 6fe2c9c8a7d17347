"""README.md's table of the rules: written from layering.rules, and held to it row by row."""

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
    """A line for each row of the table that says other than its rule, for each rule without a row
    and each row without a rule; one for the table as a whole where its rows agree but its shape
    does not (header, order, spacing)."""
    path = os.path.join(source, README_NAME)
    with open(path, encoding="utf-8") as f:
        begin, end, lines = readme_block(f.read())
    if begin is None:
        return [f"{README_NAME}:1: the table of {RULES_NAME} is missing: it stands between the lines "
                f"{README_BEGIN} and {README_END}"]
    table = lines[begin + 1:end]
    if table == render_readme_table(rules):
        return []
    rows = {}  # folder -> (line number, what the row says)
    for number, line in enumerate(table, begin + 2):
        words = line.split(None, 1)
        if len(words) == 2 and words[0] != "folder" and not line.startswith("```"):
            rows.setdefault(words[0], (number, words[1].strip()))
    problems = []
    for folder in rules.order:
        where = rules.rules[folder].where()
        if folder not in rows:
            problems.append(f"{README_NAME}:{begin + 2}: the table has no row for {folder} ({where}); run {WRITE}")
        elif rows[folder][1] != row_of(rules, folder):
            number, said = rows[folder]
            problems.append(f"{README_NAME}:{number}: the table says {folder} may use \"{said}\", {where} says "
                            f"\"{row_of(rules, folder)}\"; run {WRITE}")
    for folder, (number, _) in rows.items():
        if folder not in rules.rules:
            problems.append(f"{README_NAME}:{number}: the table has a row for {folder}, which has no rule in "
                            f"{RULES_NAME}; run {WRITE}")
    return problems or [f"{README_NAME}:{begin + 2}: the table differs from {RULES_NAME}: run {WRITE}"]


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
