#!/usr/bin/env bash
# Checks that every test of a configured tree carries a label (its module's, see
# cmake/Quorvane.cmake), so that `ctest -L game` and the like run every test they should.
# Usage: scripts/check-labels.sh BUILD_DIR
set -euo pipefail
dir=${1:?usage: scripts/check-labels.sh BUILD_DIR}
ctest --test-dir "$dir" --show-only=json-v1 | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
bare = [t["name"] for t in tests
        if not any(p["name"] == "LABELS" and p["value"] for p in t.get("properties", []))]
for name in bare:
    print("labels: no label on test " + name, file=sys.stderr)
if bare:
    print("labels: give the test the labels of its module (qv_test does; add_test needs qv_labels)",
          file=sys.stderr)
    sys.exit(1)
print("labels: all %d tests carry their module labels" % len(tests))
'
