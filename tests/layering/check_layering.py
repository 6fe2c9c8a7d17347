#!/usr/bin/env python3
"""The house's rules, kept: every #include of the project and every link of its CMake targets
against layering.rules, and README.md's table of the rules against the rules.

    check_layering.py --source DIR [--model FILE]   check; exit 1 with a line for each break
    check_layering.py --source DIR --write-readme   write the table in README.md from the rules

The model is the list of targets that CMake writes at configure time (tests/layering/
CMakeLists.txt): each target's type, folder, sources and links, as CMake itself holds them.
Without it only the includes and the README are checked. Python's standard library alone.
"""

import argparse
import os
import re
import subprocess
import sys

RULES_NAME = "layering.rules"
README_NAME = "README.md"
README_BEGIN = "<!-- layering.rules: begin -->"
README_END = "<!-- layering.rules: end -->"
CXX_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY")
PROGRAM_TYPES = ("EXECUTABLE",)


class Rule:
    def __init__(self, folder, uses, private, line, text):
        self.folder = folder
        self.uses = uses  # public, in the order written
        self.private = private
        self.line = line
        self.text = text

    def everything(self):
        return self.uses + [f for f in self.private if f not in self.uses]

    def where(self):
        return f"{RULES_NAME}:{self.line}"


class Rules:
    def __init__(self):
        self.rules = {}  # folder -> Rule
        self.order = []
        self.roots = ["."]
        self.problems = []

    def room_of(self, path):
        """The deepest folder of the rules that holds path (relative, with '/'), or None."""
        parts = path.split("/")[:-1]
        while parts:
            folder = "/".join(parts)
            if folder in self.rules:
                return folder
            parts.pop()
        return None

    def public_closure(self, folder):
        """The folders that folder's users may reach through it: its public uses, and theirs."""
        seen = []
        todo = list(self.rules[folder].uses)
        while todo:
            f = todo.pop(0)
            if f in seen or f not in self.rules:
                continue
            seen.append(f)
            todo.extend(self.rules[f].uses)
        return seen

    def allowed(self, folder):
        """What the files of folder may include: itself, what it uses, and their public closure."""
        allowed = [folder]
        for used in self.rules[folder].everything():
            for f in [used] + self.public_closure(used):
                if f not in allowed:
                    allowed.append(f)
        return allowed


def read_rules(path):
    rules = Rules()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            tokens = text.split()
            if tokens[0].endswith(":"):
                if tokens[0] == "include-roots:":
                    rules.roots = [os.path.normpath(t).replace(os.sep, "/") for t in tokens[1:]]
                else:
                    rules.problems.append(f"{RULES_NAME}:{number}: unknown setting {tokens[0]}")
                continue
            folder = tokens[0].rstrip("/")
            uses, private = [], []
            target = uses
            for token in tokens[1:]:
                if token == "private:":
                    target = private
                    continue
                token = token.rstrip("/")
                if token in uses or token in private:
                    rules.problems.append(f"{RULES_NAME}:{number}: {folder} names {token} twice")
                    continue
                target.append(token)
            if folder in rules.rules:
                rules.problems.append(
                    f"{RULES_NAME}:{number}: {folder} has a rule already ({rules.rules[folder].where()})")
                continue
            rules.rules[folder] = Rule(folder, uses, private, number, text)
            rules.order.append(folder)
    return rules


def check_rules(rules, source):
    problems = list(rules.problems)
    for folder in rules.order:
        rule = rules.rules[folder]
        if not os.path.isdir(os.path.join(source, folder)):
            problems.append(f"{rule.where()}: {folder} is no folder of the tree")
        for used in rule.everything():
            if used not in rules.rules:
                problems.append(f"{rule.where()}: {folder} uses {used}, which has no rule of its own")
            elif used == folder:
                problems.append(f"{rule.where()}: {folder} uses itself")
    # No circles: a folder may not reach itself through what it uses.
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for used in rules.rules[folder].everything():
            if used not in rules.rules:
                continue
            if state.get(used) == "open":
                circle = path[path.index(used):] + [used]
                problems.append(f"{rules.rules[folder].where()}: a circle: {' -> '.join(circle)}")
            elif used not in state:
                visit(used, path + [used])
        state[folder] = "done"

    for folder in rules.order:
        if folder not in state:
            visit(folder, [folder])
    return problems


def source_files(source, skip):
    """The project's files, relative with '/': git's list where the tree is a git work tree
    (tracked and new, less what .gitignore leaves out), else a walk that leaves out build trees."""
    try:
        top = subprocess.run(["git", "-C", source, "rev-parse", "--show-toplevel"],
                             check=True, capture_output=True, text=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(source):
            out = subprocess.run(
                ["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                check=True, capture_output=True).stdout.decode("utf-8", "surrogateescape")
            files = [f for f in out.split("\0") if f]
            inside = [f for f in files if os.path.isfile(os.path.join(source, f))]
            return sorted(f for f in inside if not any(f == s or f.startswith(s + "/") for s in skip))
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for folder, subfolders, names in os.walk(source):
        relative = os.path.relpath(folder, source).replace(os.sep, "/")
        relative = "" if relative == "." else relative + "/"
        subfolders[:] = sorted(
            d for d in subfolders
            if not d.startswith(".")
            and (relative + d) not in skip
            and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))
            and not os.path.isdir(os.path.join(folder, d, "CMakeFiles")))
        files.extend(relative + n for n in names)
    return sorted(files)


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


def describe(rules, folder):
    rule = rules.rules[folder]
    said = f"{folder} uses " + (" ".join(rule.uses) if rule.uses else "nothing of ours")
    if rule.private:
        said += ", privately " + " ".join(rule.private)
    reach = [f for f in rules.allowed(folder) if f != folder and f not in rule.everything()]
    if reach:
        said += "; through them " + " ".join(reach)
    return said


def check_includes(source, rules, files):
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
                                f"({rules.rules[folder].where()}: {describe(rules, folder)})")
    return problems, count


class Target:
    def __init__(self, name):
        self.name = name
        self.type = ""
        self.dir = ""
        self.sources = []
        self.links = []
        self.interface = []


def read_model(path):
    """The targets, and the build tree they were configured for."""
    targets = {}
    build = None
    current = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line:
                current = None
                continue
            key, _, value = line.partition(" ")
            items = [v for v in value.split(";") if v]
            if key == "build":
                build = value
            elif key == "target":
                current = Target(value)
                targets[value] = current
            elif current is None:
                continue
            elif key == "type":
                current.type = value
            elif key == "dir":
                current.dir = value
            elif key == "sources":
                current.sources = items
            elif key == "links":
                current.links = items
            elif key == "interface":
                current.interface = items
    return targets, build


LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^<>]+)>$")


def link_names(items, targets, problems, who):
    """Our targets among the link items, each with whether it is linked for the linker alone."""
    names = []
    for item in items:
        if item.startswith("::@"):  # CMake marks items that another folder's CMakeLists.txt added
            continue
        only = LINK_ONLY.match(item)
        name = only.group(1) if only else item
        if name in targets:
            names.append((name, bool(only)))
        elif "$<" in name and any(re.search(r"\b" + re.escape(t) + r"\b", name) for t in targets):
            problems.append(f"{who}: the link {item} is a generator expression that this check cannot read")
    return names


def check_links(source, rules, targets, build):
    """Every folder's targets link exactly what its rule says, in either direction."""
    problems = []
    source = os.path.realpath(source)
    build = os.path.realpath(build) if build else None
    room = {}
    for target in targets.values():
        if target.type not in LIBRARY_TYPES + PROGRAM_TYPES:
            continue
        folders = set()
        for s in target.sources:
            if s.startswith("$<"):
                continue
            full = os.path.realpath(s if os.path.isabs(s) else os.path.join(target.dir, s))
            relative = os.path.relpath(full, source).replace(os.sep, "/")
            if relative.startswith("../") or not os.path.exists(full) or \
                    (build and (full + os.sep).startswith(build + os.sep)):
                continue  # made at build time
            folders.add(rules.room_of(relative))
        if not folders:
            relative = os.path.relpath(os.path.realpath(target.dir), source).replace(os.sep, "/")
            folders.add(rules.room_of(relative + "/CMakeLists.txt"))
        if None in folders:
            problems.append(f"target {target.name} ({cmake_file(source, target)}): its sources are in no folder "
                            f"of {RULES_NAME}")
            continue
        if len(folders) > 1:
            problems.append(f"target {target.name} ({cmake_file(source, target)}): its sources are in "
                            f"several folders: {' '.join(sorted(folders))}")
            continue
        room[target.name] = folders.pop()

    checked, unchecked = [], []
    for folder in rules.order:
        rule = rules.rules[folder]
        own = [t for t in targets.values() if room.get(t.name) == folder]
        if not own:
            unchecked.append(folder)
            continue
        checked.append(folder)
        linked = {}  # used folder -> [(target, library, public)]
        libraries = [t for t in own if t.type in LIBRARY_TYPES]
        for t in own:
            who = f"target {t.name} ({cmake_file(source, t)})"
            public = set()
            if t.type in LIBRARY_TYPES:
                public = {n for n, only in link_names(t.interface, targets, problems, who) if not only}
            everything = {n for n, _ in link_names(t.links + t.interface, targets, problems, who)}
            for name in sorted(everything):
                if name not in room:
                    if targets[name].type in LIBRARY_TYPES:
                        problems.append(f"{who}: links {name}, whose folder has no rule")
                    continue
                used = room[name]
                if used == folder:
                    continue
                linked.setdefault(used, []).append((t, name, name in public))
                if used not in rule.everything():
                    problems.append(f"{who}: links {name} of {used}, which {folder} may not use "
                                    f"({rule.where()}: {describe(rules, folder)})")
        for used in rule.everything():
            if used not in linked:
                problems.append(f"{rule.where()}: {folder} uses {used}, but no target of {folder} links a "
                                f"library of {used} ({', '.join(cmake_file(source, t) for t in own)})")
        if not libraries:
            continue
        for used, links in sorted(linked.items()):
            if used not in rule.everything():
                continue
            from_libraries = [(t, name, public) for t, name, public in links if t in libraries]
            if used in rule.uses and not any(public for _, _, public in from_libraries):
                names = ", ".join(sorted({f"{t.name} links {name}" for t, name, _ in from_libraries})) or \
                    "only its programs link it"
                problems.append(f"{rule.where()}: {folder} uses {used} publicly, but no library of {folder} "
                                f"links it PUBLIC or INTERFACE ({names})")
            if used in rule.private:
                for t, name, public in from_libraries:
                    if public:
                        problems.append(f"target {t.name} ({cmake_file(source, t)}): links {name} of {used} "
                                        f"PUBLIC, which {folder} uses privately ({rule.where()})")
    return problems, checked, unchecked


def cmake_file(source, target):
    """Where the target is made, as file:line: the line that links it, else the first that names it."""
    relative = os.path.relpath(os.path.realpath(target.dir), source).replace(os.sep, "/")
    path = ("" if relative == "." else relative + "/") + "CMakeLists.txt"
    named = re.compile(r"\(\s*" + re.escape(target.name) + r"[\s)]")
    first = None
    try:
        with open(os.path.join(source, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if named.search(line):
                    if "target_link_libraries" in line:
                        return f"{path}:{number}"
                    first = first or number
    except OSError:
        pass
    return f"{path}:{first}" if first else path


def render_readme_table(rules):
    width = max(len(f) for f in rules.order) + 2
    lines = ["```", f"{'folder':<{width}}may use (and, through them, what they use)"]
    for folder in rules.order:
        rule = rules.rules[folder]
        said = ", ".join(rule.uses) if rule.uses else "nothing of ours"
        if rule.private:
            said += "; privately " + ", ".join(rule.private)
        lines.append(f"{folder:<{width}}{said}".rstrip())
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
        return [f"{README_NAME}:{begin + 2}: the table differs from {RULES_NAME}: run "
                f"tests/layering/check_layering.py --source . --write-readme"]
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
