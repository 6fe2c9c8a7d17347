"""Every #include of the project's own files, held to what the including file's folder may use."""

import os
import re
import subprocess

from rules import RULES_NAME

CXX_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")


def source_files(source, skip):
    """The project's files, relative with '/': git's list where the tree is a git work tree
    (tracked and new, less what .gitignore leaves out), else a walk that leaves out build trees.
    A folder below the top that holds a layering.rules of its own is a tree of its own rules
    (the checker's test fixture), checked on its own: its files are left out too."""
    files = None
    try:
        top = subprocess.run(["git", "-C", source, "rev-parse", "--show-toplevel"],
                             check=True, capture_output=True, text=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(source):
            out = subprocess.run(
                ["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                check=True, capture_output=True).stdout.decode("utf-8", "surrogateescape")
            files = [f for f in out.split("\0") if f and os.path.isfile(os.path.join(source, f))]
    except (OSError, subprocess.CalledProcessError):
        pass
    if files is None:
        files = []
        for folder, subfolders, names in os.walk(source):
            relative = os.path.relpath(folder, source).replace(os.sep, "/")
            relative = "" if relative == "." else relative + "/"
            subfolders[:] = sorted(
                d for d in subfolders
                if not d.startswith(".")
                and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))
                and not os.path.isdir(os.path.join(folder, d, "CMakeFiles")))
            files.extend(relative + n for n in names)
    skip = list(skip) + [os.path.dirname(f) for f in files if os.path.basename(f) == RULES_NAME and "/" in f]
    return sorted(f for f in files if not any(f == s or f.startswith(s + "/") for s in skip))


INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def includes_of(path):
    """(line, written name, whether in quotes) of each #include outside block comments."""
    found = []
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line = line[end + 2:]
                in_comment = False
            match = INCLUDE.match(line)
            if match:
                quoted = match.group(1) is not None
                found.append((number, match.group(1) if quoted else match.group(2), quoted))
            # A block comment that opens on this line and stays open.
            stripped = re.sub(r"/\*.*?\*/", "", re.sub(r'"(\\.|[^"\\])*"', '""', line.split("//", 1)[0]))
            if "/*" in stripped:
                in_comment = True
    return found


def resolve(source, rules, including, name, quoted):
    """The project file that an include names, relative with '/', or None if it is not ours."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.extend(os.path.join(root, name) for root in rules.roots)
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if candidate.startswith("../"):
            continue
        if os.path.isfile(os.path.join(source, candidate)):
            return candidate
    return None


def check_includes(source, rules, files):
    """The breaks, and how many includes of ours were checked."""
    problems = []
    count = 0
    for path in files:
        if not path.endswith(CXX_SUFFIXES):
            continue
        folder = rules.room_of(path)
        if folder is None:
            problems.append(f"{path}:1: this file is in no folder of {RULES_NAME}: give its folder a rule")
            continue
        allowed = rules.allowed(folder)
        for number, name, quoted in includes_of(os.path.join(source, path)):
            target = resolve(source, rules, path, name, quoted)
            if target is None:
                continue
            count += 1
            written = f'"{name}"' if quoted else f"<{name}>"
            owner = rules.room_of(target)
            if owner is None:
                problems.append(f"{path}:{number}: #include {written} is of {target}, which is in no folder "
                                f"of {RULES_NAME}")
            elif owner not in allowed:
                problems.append(f"{path}:{number}: #include {written}: {folder} may not include {owner} "
                                f"({rules.rules[folder].where()}: {rules.describe(folder)})")
    return problems, count
