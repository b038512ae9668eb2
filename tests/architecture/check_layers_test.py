#!/usr/bin/env python3
"""The layer check on small trees: a clean one passes, an upward include, a loop between two
folders of one layer and a folder with no layer each fail with a line naming the file."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/check_layers.py"


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


def check(files):
    run = subprocess.run([sys.executable, CHECK, tree(files)], capture_output=True, text=True)
    return run.returncode, run.stdout


class CheckLayers(unittest.TestCase):
    def test_includes_downward_and_within_a_folder_pass(self):
        code, out = check({
            "gameplay/a.cpp": '#include "gameplay/a.h"\n#include "model/run_events.h"\n'
                              '#include "platform/core/x.h"\n#include <vector>\n',
            "gameplay/a.h": "",
            "model/run_events.h": '#include "platform/core/x.h"\n',
            "platform/core/x.h": "",
        })
        self.assertEqual((code, out), (0, ""))

    def test_faults(self):
        cases = [
            ("upward", {"gameplay/a.cpp": '#include "game/b.h"\n', "game/b.h": ""},
             "gameplay includes game, a higher layer (gameplay/a.cpp: game/b.h)"),
            ("loop in one layer", {"input/a.cpp": '#include "model/b.h"\n',
                                   "model/b.h": '#include "input/c.h"\n', "input/c.h": ""},
             "folders include each other: input -> model -> input"),
            ("no layer", {"newfolder/a.cpp": ""}, "folder newfolder has no layer"),
        ]
        for name, files, line in cases:
            with self.subTest(name):
                code, out = check(files)
                self.assertEqual(code, 1)
                self.assertIn(line, out)


if __name__ == "__main__":
    unittest.main()
