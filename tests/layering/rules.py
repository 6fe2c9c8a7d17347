"""layering.rules read, and held to itself: every folder a rule of its own, every folder used one
with a rule, no circles; and what each folder may include through what it uses."""

import os

RULES_NAME = "layering.rules"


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

    def describe(self, folder):
        """The folder's rule in words, with what it reaches through what it uses."""
        rule = self.rules[folder]
        said = f"{folder} uses " + (" ".join(rule.uses) if rule.uses else "nothing of ours")
        if rule.private:
            said += ", privately " + " ".join(rule.private)
        reach = [f for f in self.allowed(folder) if f != folder and f not in rule.everything()]
        if reach:
            said += "; through them " + " ".join(reach)
        return said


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
