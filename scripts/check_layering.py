#!/usr/bin/env python3
"""Checks every #include "..." of the source tree against the table in scripts/layering.txt.

    scripts/check_layering.py [--root DIR] [--table FILE]

Prints one line per forbidden include (file:line: text) and exits 1 when there is one,
2 when the table itself is wrong. The table's format is described at its top.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.cxx', '.inl')


class TableError(Exception):
    pass


def parse_table(path):
    """Returns (rows, features): rows maps a folder to the set of folders it may include."""
    rows = {}
    features = set()
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            if line.startswith('features:'):
                features.update(line[len('features:'):].split())
                continue
            cells = [c.strip() for c in line.split('|')]
            if len(cells) != 3 or not cells[0]:
                raise TableError(f'{path}:{number}: expected "from | may include | reason"')
            source, targets, reason = cells[0].strip('/'), cells[1].split(), cells[2]
            # Reasons are kept only to be required; the table is where people read them.
            for target in targets:
                if source.split('/')[0] in features and target in features and target != source \
                        and not reason:
                    raise TableError(f'{path}:{number}: {source} may include {target} '
                                     'only with a reason')
            rows.setdefault(source, set()).update(t.strip('/') for t in targets)
    return rows, features


def folder_of(relpath, rows):
    """The longest table folder holding relpath, or None."""
    parts = relpath.split('/')
    for n in range(len(parts) - 1, 0, -1):
        candidate = '/'.join(parts[:n])
        if candidate in rows:
            return candidate
    return None


def is_build_dir(path, names):
    return 'CMakeCache.txt' in names or os.path.basename(path).startswith('build')


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith('.')
                             and not is_build_dir(os.path.join(dirpath, d),
                                                  os.listdir(os.path.join(dirpath, d))))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')


def resolve(root, includer, written):
    """The tree path an include names, or None when it names no file of the tree."""
    here = os.path.dirname(includer)
    for candidate in (os.path.join(here, written), written):
        normal = os.path.normpath(candidate).replace(os.sep, '/')
        if not normal.startswith('../') and os.path.isfile(os.path.join(root, normal)):
            return normal
    return None


def check(root, table):
    """Returns the list of findings, each 'file:line: message'."""
    rows, _ = parse_table(table)
    findings = []
    for relpath in source_files(root):
        source = folder_of(relpath, rows)
        if source is None:
            findings.append(f'{relpath}:1: no row in {os.path.basename(table)} for its folder')
            continue
        allowed = rows[source]
        with open(os.path.join(root, relpath), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target_path = resolve(root, relpath, match.group(1))
                if target_path is None:
                    continue
                target = folder_of(target_path, rows) or target_path.split('/')[0]
                if target == source or '*' in allowed or target in allowed:
                    continue
                findings.append(f'{relpath}:{number}: {source}/ may not include {target}/: '
                                f'{line.strip()}')
    return findings


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.dirname(here))
    parser.add_argument('--table', default=os.path.join(here, 'layering.txt'))
    args = parser.parse_args(argv)
    try:
        findings = check(args.root, args.table)
    except TableError as e:
        print(e, file=sys.stderr)
        return 2
    for finding in findings:
        print(finding)
    if findings:
        print(f'{len(findings)} include(s) break the layering of {args.table}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
