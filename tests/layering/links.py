"""Every link of the project's CMake targets, held to layering.rules in either direction: a target
links no library of a folder that its own may not use, and every folder used is linked, PUBLIC
where it is used publicly. The targets are read from the model that CMake writes at configure
time (LayeringModel.cmake): each target's type, folder, sources and links, as CMake holds them."""

import os
import re

from rules import RULES_NAME

LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY")
PROGRAM_TYPES = ("EXECUTABLE",)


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


def rooms_of_targets(source, rules, targets, build, problems):
    """The folder of each library and program: that of its sources, or of its CMakeLists.txt."""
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
    return room


def check_links(source, rules, targets, build):
    """The breaks, and the folders whose links were checked and those with no target here."""
    problems = []
    source = os.path.realpath(source)
    build = os.path.realpath(build) if build else None
    room = rooms_of_targets(source, rules, targets, build, problems)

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
                    problems.append(f"target {t.name} ({cmake_file(source, t, name)}): links {name} of {used}, "
                                    f"which {folder} may not use "
                                    f"({rule.where()}: {rules.describe(folder)})")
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


def cmake_file(source, target, linked=None):
    """Where the target is made, as file:line: the line that links it (the library given, where one
    is), else the first that names it."""
    relative = os.path.relpath(os.path.realpath(target.dir), source).replace(os.sep, "/")
    path = ("" if relative == "." else relative + "/") + "CMakeLists.txt"
    named = re.compile(r"\(\s*" + re.escape(target.name) + r"[\s)]")
    first = None
    try:
        with open(os.path.join(source, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if named.search(line):
                    if "target_link_libraries" in line and (linked is None or re.search(
                            r"\s" + re.escape(linked) + r"[\s)]", line)):
                        return f"{path}:{number}"
                    first = first or number
    except OSError:
        pass
    return f"{path}:{first}" if first else path
