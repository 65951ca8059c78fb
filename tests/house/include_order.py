#!/usr/bin/env python3
"""The house's map, checked: a source folder includes only itself and the folders below it; the
tests of a folder include that folder, those below it, their test helpers and the shared ones;
and no files include each other in a circle (a source file and its header count as one unit).
Usage: include_order.py SOURCE_DIR; prints each fault and exits 1 when there is one."""
import os
import re
import sys

# Each folder and the folders it may include besides itself.
FLOORS = ["platform", ["console", "xml"], "sound", "tts", "engines", "speech", "talking", "book"]
FREE = {"tools", "bench"}  # programs over any library
TEST_HELPERS = {"tests/support"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE = (".h", ".cpp", ".c", ".inc")


def levels():
    level = {}
    for n, floor in enumerate(FLOORS):
        for folder in floor if isinstance(floor, list) else [floor]:
            level[folder] = n
    return level


def sources(root):
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top.startswith("build") or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, including, target):
    """The included file as a path from root, or None for one outside the tree."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    for path in (beside, os.path.normpath(target)):
        if os.path.isfile(os.path.join(root, path)):
            return path
    return None


def allowed(level, including, included):
    """Whether the folder of including may include the file included; None when unchecked."""
    parts, target = including.split("/"), included.split("/")
    if parts[0] in FREE or len(parts) < 2:
        return True
    if parts[0] == "tests":
        tested = parts[1]
        if tested not in level:
            return True
        folder = target[1] if target[0] == "tests" else target[0]
        if target[0] == "tests" and "/".join(target[:2]) in TEST_HELPERS:
            return True
        return folder == tested or folder in level and level[folder] < level[tested]
    if parts[0] not in level or target[0] not in level:
        return target[0] == parts[0]
    return target[0] == parts[0] or level[target[0]] < level[parts[0]]


def unit(path):
    return os.path.splitext(path)[0]


def cycles(graph):
    """Every strongly connected group of more than one unit (Tarjan's algorithm)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = len(index)
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1:
                        groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def main(root):
    level = levels()
    faults = []
    graph = {}
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            included = resolve(root, path, target)
            if included is None:
                continue
            if not allowed(level, path, included):
                faults.append(f"upward include: {path} includes {included}")
            if unit(included) != unit(path):
                graph.setdefault(unit(path), set()).add(unit(included))
    for group in cycles(graph):
        faults.append("include cycle: " + " <-> ".join(group))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
