#!/usr/bin/env python3
"""The include check against small trees that break each rule once."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_order  # noqa: E402

CASES = [
    # (name, files, faults expected)
    ("down the floors", {"speech/a.cpp": '#include "engines/b.h"', "engines/b.h": "", "tests/speech/t.cpp":
                         '#include "speech/a.h"\n#include "tests/sound/f.h"', "speech/a.h": "",
                         "tests/sound/f.h": ""}, 0),
    ("upward include", {"engines/a.cpp": '#include "speech/b.h"', "speech/b.h": ""}, 1),
    ("sideways include", {"xml/a.cpp": '#include "console/b.h"', "console/b.h": ""}, 1),
    ("test of a lower folder", {"tests/engines/t.cpp": '#include "speech/b.h"', "speech/b.h": ""}, 1),
    ("helper of a higher test folder", {"tests/sound/t.cpp": '#include "tests/speech/f.h"',
                                        "tests/speech/f.h": ""}, 1),
    ("circle in a folder", {"platform/a.cpp": '#include "platform/b.h"', "platform/a.h": "",
                            "platform/b.cpp": '#include "platform/a.h"', "platform/b.h": ""}, 1),
    ("circle in the console", {"console/console.cpp": '#include "console/keyboard.h"', "console/console.h": "",
                               "console/keyboard.cpp": '#include "console/console.h"',
                               "console/keyboard.h": ""}, 1),
]


def faults(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text + "\n")
        return include_order.main(root)


failed = [name for name, files, expected in CASES if faults(files) != expected]
for name in failed:
    print("FAIL:", name)
sys.exit(1 if failed else 0)
