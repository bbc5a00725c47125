#!/usr/bin/env python3
"""The shape of game/'s includes.

Prints the pairs of game/'s folders that sit on an include circle (two folders that reach
each other through includes, directly or through other folders), the includes that run from a
component folder up into game/scene/, and the files of game/ and app/ that include the
player's controller. Run it from anywhere: scripts/include_graph.py [--quiet] [--check]

--check fails (exit 1) when two of game/'s folders sit on an include circle, or when a
component folder includes anything from game/scene/: the folders stand on floors, each
including only the floors below it, and scene/ is the top floor, which assembles the
components and is included by none of them.
"""

import itertools
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".cpp")
CONTROLLER = "game/player/player_controller.h"
TOP_FLOOR = "game/scene"


def sources(folder):
    return sorted(p for p in (ROOT / folder).rglob("*") if p.suffix in SOURCES)


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def game_folder(include):
    """game/<folder> for an include of a game file, else None."""
    parts = include.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 and parts[0] == "game" else None


def folder_graph():
    """Folder -> the set of other game folders its files include, and the includes behind."""
    edges, lines = {}, []
    for path in sources("game"):
        rel = path.relative_to(ROOT).as_posix()
        source = game_folder(rel)
        edges.setdefault(source, set())
        for include in includes(path):
            target = game_folder(include)
            if target and target != source:
                edges[source].add(target)
                lines.append((rel, include))
    return edges, lines


def reach(edges, start):
    seen, todo = set(), [start]
    while todo:
        for nxt in edges.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def circle_pairs(edges):
    reached = {folder: reach(edges, folder) for folder in edges}
    return [(a, b) for a, b in itertools.combinations(sorted(edges), 2)
            if b in reached[a] and a in reached[b]]


def controller_includers():
    return [path.relative_to(ROOT).as_posix()
            for folder in ("game", "app") for path in sources(folder)
            if CONTROLLER in includes(path) and path.relative_to(ROOT).as_posix()
            not in (CONTROLLER, CONTROLLER.replace(".h", ".cpp"))]


def main():
    quiet = "--quiet" in sys.argv[1:]
    check = "--check" in sys.argv[1:]
    edges, lines = folder_graph()
    pairs = circle_pairs(edges)
    upward = [(f, i) for f, i in lines if game_folder(i) == TOP_FLOOR]
    includers = controller_includers()

    print(f"folder pairs on an include circle: {len(pairs)}")
    if not quiet:
        for a, b in pairs:
            print(f"  {a} <-> {b}")
    print(f"includes from component folders into {TOP_FLOOR}/: {len(upward)}")
    if not quiet:
        for source, include in upward:
            print(f"  {source} -> {include}")
    print(f"files of game/ and app/ including {CONTROLLER}: {len(includers)}")
    if not quiet:
        for path in includers:
            print(f"  {path}")
    if not check:
        return 0
    failed = False
    for a, b in pairs:
        print(f"error: {a} and {b} include each other (directly or through other folders):")
        for source, include in lines:
            if (game_folder(source), game_folder(include)) in ((a, b), (b, a)):
                print(f"  {source} -> {include}")
        failed = True
    for source, include in upward:
        print(f"error: {source} includes {include}: {TOP_FLOOR}/ is the top floor")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
