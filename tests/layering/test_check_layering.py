#!/usr/bin/env python3
"""Runs scripts/check_layering.py on small trees written for each case.

    test_check_layering.py PATH/TO/check_layering.py
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = None

TABLE = textwrap.dedent('''\
    features: pages journals profiles
    cosem      |                        | nothing of ours
    common     |                        |
    dlms       | cosem common           |
    pages      | dlms common            |
    journals   | dlms common            |
    profiles   | dlms common            |
    journals   | profiles               | a journal shows the profile's capture period
    app        | *                      | everything
    tests      | *                      | what they exercise
    tests/support/meter_sim | cosem     | a meter shares nothing above cosem
    ''')

# A clean tree: each folder includes only what its row allows, plus includes the checker
# must leave alone (Qt, system, moc output, files of the same folder).
CLEAN = {
    'cosem/apdu.h': '#include <cstdint>\n#include "cosem/axdr.h"\n',
    'cosem/axdr.h': '',
    'common/obis.h': '#include <QString>\n#include "obis_impl.h"\n',
    'common/obis_impl.h': '',
    'dlms/link.cpp': '#include "dlms/link.h"\n#include "cosem/apdu.h"\n#include "common/obis.h"\n'
                     '#include "link.moc"\n#include "ui_link.h"\n',
    'dlms/link.h': '#include "../common/obis.h"\n',
    'pages/meter_page.cpp': '#include "dlms/link.h"\n',
    'profiles/profile.h': '',
    'journals/journal.cpp': '#include "profiles/profile.h"\n',
    'app/main.cpp': '#include "pages/meter_page.cpp"\n#include "journals/journal.cpp"\n',
    'tests/dlms/test_link.cpp': '#include "dlms/link.h"\n#include "tests/support/meter_sim/sim.h"\n',
    'tests/support/meter_sim/sim.h': '#include "cosem/apdu.h"\n#include "sim_impl.h"\n',
    'tests/support/meter_sim/sim_impl.h': '',
    'build/dlms/link_autogen/moc.cpp': '#include "app/main.cpp"\n',
    'scripts/notes.txt': '#include "app/main.cpp"\n',
}


class LayeringCheckerTest(unittest.TestCase):
    def run_checker(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, 'w', encoding='utf-8') as f:
                    f.write(text)
            if 'build/dlms/link_autogen/moc.cpp' in files:
                open(os.path.join(root, 'build', 'CMakeCache.txt'), 'w').close()
            table_path = os.path.join(root, 'layering.txt')
            with open(table_path, 'w', encoding='utf-8') as f:
                f.write(table)
            done = subprocess.run([sys.executable, CHECKER, '--root', root, '--table', table_path],
                                  capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def assert_clean(self, files):
        code, output = self.run_checker(files)
        self.assertEqual(code, 0, output)

    def assert_forbidden(self, planted, where):
        files = dict(CLEAN)
        path, text = planted
        files[path] = files.get(path, '') + text
        code, output = self.run_checker(files)
        self.assertEqual(code, 1, output)
        self.assertIn(where, output)
        self.assertEqual(output.count(' may not include '), 1, output)

    def test_clean_tree_passes(self):
        self.assert_clean(CLEAN)

    def test_planted_forbidden_include_names_file_and_line(self):
        cases = [
            # (file, planted lines, expected "file:line: ... folder")
            ('pages/meter_page.cpp', '#include "app/main.cpp"\n',
             'pages/meter_page.cpp:2: pages/ may not include app/'),
            ('common/obis.h', '  #  include "dlms/link.h"\n',
             'common/obis.h:3: common/ may not include dlms/'),
            ('cosem/axdr.h', '#include "../common/obis.h"\n',
             'cosem/axdr.h:1: cosem/ may not include common/'),
            ('pages/meter_page.cpp', '#include "journals/journal.cpp"\n',
             'pages/meter_page.cpp:2: pages/ may not include journals/'),
            ('tests/support/meter_sim/sim.h', '#include "common/obis.h"\n',
             'tests/support/meter_sim/sim.h:3: tests/support/meter_sim/ may not include common/'),
            ('tests/support/meter_sim/sim_impl.h', '#include "tests/dlms/test_link.cpp"\n',
             'tests/support/meter_sim/sim_impl.h:1: tests/support/meter_sim/ may not include tests/'),
        ]
        for path, text, where in cases:
            with self.subTest(path=path, include=text.strip()):
                self.assert_forbidden((path, text), where)

    def test_file_outside_every_row_is_reported(self):
        files = dict(CLEAN)
        files['widgets/button.h'] = '#include "common/obis.h"\n'
        code, output = self.run_checker(files)
        self.assertEqual(code, 1, output)
        self.assertIn('widgets/button.h:1: no row', output)

    def test_feature_row_without_reason_is_a_table_error(self):
        table = TABLE.replace('| a journal shows the profile\'s capture period', '|')
        code, output = self.run_checker(CLEAN, table)
        self.assertEqual(code, 2, output)
        self.assertIn('journals may include profiles only with a reason', output)

    def test_without_the_feature_row_the_cross_include_is_forbidden(self):
        table = ''.join(l for l in TABLE.splitlines(True) if 'capture period' not in l)
        code, output = self.run_checker(CLEAN, table)
        self.assertEqual(code, 1, output)
        self.assertIn('journals/journal.cpp:1: journals/ may not include profiles/', output)


if __name__ == '__main__':
    CHECKER = sys.argv.pop(1)
    unittest.main(verbosity=1)
