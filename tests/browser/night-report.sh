#!/usr/bin/env bash
# The night report of the main job's night in a real browser: headless
# Chromium loads the page from the file, and its DOM must hold one lane with
# the spans the night had, in their order and states. A screenshot is kept
# for a person to look at.
#   night-report.sh SIMULATOR REPORT-TOOL CHROMIUM OUTPUT-DIR
set -euo pipefail
sim=$1 tool=$2 chromium=$3 out=$4
mkdir -p "$out"
"$sim" --report "$out" >/dev/null 2>&1
page="$out/SLH Sleep history.html"
[ -s "$page" ] || { echo "no report written" >&2; exit 1; }

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
browse() {
    timeout 60 "$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$profile" "$@" 2>/dev/null
}
url="file://$(cd "$out" && pwd)/SLH%20Sleep%20history.html"
browse --dump-dom "$url" >"$out/night-report.dom.html"
browse --screenshot="$out/night-report.png" --window-size=1600,1500 "$url" >/dev/null

lanes=$(grep -o '<section class="night"' "$out/night-report.dom.html" | wc -l)
[ "$lanes" -eq 1 ] || { echo "expected one lane, the browser shows $lanes" >&2; exit 1; }
# The spans of the night, as the JSON of the same log lists them.
"$tool" "$out/SLH Log.txt" --json -o "$out/night.json" >/dev/null
expected=$(grep -o '"state": "[a-z-]*"' "$out/night.json" | sed 's/"state": "\(.*\)"/\1/')
shown=$(grep -o '<g class="span [a-z-]*" data-state="[a-z-]*"' "$out/night-report.dom.html" | sed 's/.*data-state="\(.*\)"/\1/')
if [ "$expected" != "$shown" ] || [ -z "$shown" ]; then
    echo "spans differ: expected" $expected "; the browser shows" $shown >&2
    exit 1
fi
titles=$(grep -o '<g class="span [^>]*><title>' "$out/night-report.dom.html" | wc -l)
[ "$titles" -eq "$(echo "$shown" | wc -l)" ] || { echo "a span without its title" >&2; exit 1; }
grep -q 'woke for a task' "$out/night-report.dom.html" || { echo "no wake in words" >&2; exit 1; }
[ -s "$out/night-report.png" ] || { echo "no screenshot" >&2; exit 1; }
echo "one lane, $(echo "$shown" | wc -l) spans; screenshot: $out/night-report.png"
