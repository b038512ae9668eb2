#!/usr/bin/env python3
"""Checks the include graph of src/ against the layers the code is built in.

Each folder of src/ (and each folder of src/platform/) stands on a layer. A file may include
files of its own folder, of another folder of its own layer, or of a lower layer; never of a
higher one. And no two folders include each other, directly or round a loop.

Usage: check_layers.py SRC_DIR   (exit 1 and one line a fault when the graph breaks a rule)
"""
import os
import re
import sys

# Bottom first. docs/ARCHITECTURE.md says what each layer holds.
LAYERS = [
    ["platform/log", "platform/files", "platform/crypto", "platform/tasks", "platform/cli"],
    ["platform/core", "platform/scene", "platform/physics", "platform/loop", "platform/http"],
    ["platform/devices"],
    ["platform/render", "platform/audio", "platform/ui", "platform/localization"],
    ["platform/sdl"],
    ["save", "content", "board"],
    ["input", "model"],
    ["interface", "replay", "progression"],
    ["leaderboard", "gameplay"],
    ["effects"],
    ["items"],
    ["game"],
    ["lab"],
    ["tools"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def read_graph(src):
    edges = {}  # (from, to) -> first "file: include" seen
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            here = folder_of(rel)
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                there = folder_of(inc)
                if there and there != here and os.path.exists(os.path.join(src, inc)):
                    edges.setdefault((here, there), f"{rel}: {inc}")
    return edges


def cycles(edges):
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    found, state, stack = [], {}, []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                found.append(stack[stack.index(m):] + [m])
            elif m not in state:
                visit(m)
        stack.pop()
        state[n] = 2

    for n in sorted(graph):
        if n not in state:
            visit(n)
    return found


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: check_layers.py SRC_DIR", file=sys.stderr)
        return 2
    src = sys.argv[1]
    layer = {f: i for i, fs in enumerate(LAYERS) for f in fs}
    edges = read_graph(src)
    faults = []
    present = {folder_of(os.path.relpath(os.path.join(r, n), src).replace(os.sep, "/"))
               for r, _, ns in os.walk(src) for n in ns if n.endswith((".h", ".cpp"))}
    for f in sorted(x for x in present if x and x not in layer):
        faults.append(f"folder {f} has no layer: add it to LAYERS")
    for (a, b), where in sorted(edges.items()):
        if a in layer and b in layer and layer[b] > layer[a]:
            faults.append(f"{a} includes {b}, a higher layer ({where})")
    for loop in cycles(edges):
        hops = [edges[(x, y)] for x, y in zip(loop, loop[1:])]
        faults.append("folders include each other: " + " -> ".join(loop) + " (" +
                      "; ".join(hops) + ")")
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
