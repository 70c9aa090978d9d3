#!/usr/bin/env bash
# The night report of a "SLH Log.txt" (for instance one a user sent):
#   tools/report.sh LOG [-o FILE] [--json]
# Writes the HTML report beside the log as "SLH Sleep history.html" (with
# --json the JSON form, "SLH Sleep history.json"), or to FILE ("-" for the
# standard output), and prints the path written. Builds the reader first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$root/build/native/slumberhold-report
# Configure and build only when the tool is missing or older than its sources.
if [ ! -x "$tool" ] || [ -n "$(find "$root/diagnostics" "$root/tools/report" "$root/foundation/Calendar.cpp" \
        -newer "$tool" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
    cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build/native" --target slumberhold-report -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
exec "$tool" "$@"
