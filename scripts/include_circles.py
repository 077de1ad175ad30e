#!/usr/bin/env python3
"""Finds include circles between the units of source folders.

A unit is a .h/.cpp pair (its path without the extension, from the folder);
unit A depends on unit B when either file of A includes B's header, named
from the including file's folder or from the source folder. Prints each
folder's units and edges, then every circle (a strongly connected set of
units) with the edges inside it; exits 1 when there is one.

    python3 scripts/include_circles.py app records
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def unit_files(root):
    units = defaultdict(list)
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                path = os.path.relpath(os.path.join(folder, name), root)
                units[os.path.splitext(path)[0]].append(path)
    return units


def include_graph(root):
    units = unit_files(root)
    headers = {os.path.splitext(p)[0] for files in units.values() for p in files if p.endswith('.h')}
    graph = {unit: set() for unit in units}
    for unit, files in units.items():
        for path in files:
            with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
                text = f.read()
            for name in INCLUDE.findall(text):
                for candidate in (os.path.join(os.path.dirname(path), name), name):
                    candidate = os.path.normpath(candidate)
                    target = os.path.splitext(candidate)[0]
                    if candidate.endswith('.h') and target in headers:
                        if target != unit:
                            graph[unit].add(target)
                        break
    return graph


def circles(graph):
    """Tarjan's strongly connected components of more than one unit."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main(roots):
    status = 0
    for root in roots:
        graph = include_graph(root)
        found = circles(graph)
        edges = sum(len(targets) for targets in graph.values())
        print(f'{root}: {len(graph)} units, {edges} edges, {len(found)} circle(s)')
        for component in found:
            status = 1
            print('  circle: ' + ' <-> '.join(component))
            for unit in component:
                inside = sorted(w for w in graph[unit] if w in component)
                print(f'    {unit} -> {", ".join(inside)}')
    return status


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
