#!/usr/bin/env bash
# The engine's cost at rest, side by side in one run (not a test: it prints
# figures and gates nothing):
#   - Slumberhold.exe ENGINE under Wine, logging as users run it and measured
#     only once its start-up has finished (its window exists; the boxes it
#     shows meanwhile are answered): its share of one core over 60 s at
#     rest, and its private dirty memory beside that of Wine's Notepad, of a
#     plain Win32 window program (slhrefwindow.exe) and of the same program
#     with a thread, a power-setting notification, a file mapping and a
#     one-second timer, and with a thread alone, a thread with a hidden
#     window, and such a thread that covered the screen and ended (what a
#     waiting worker thread and a blanker-like one cost, and leave behind);
#   - the engine again after a user's sleep and wake with the screen
#     covered meanwhile (its blanker's thread has come and gone);
#   - the Google Benchmark of one awake-state evaluation with 300, 1,000 and
#     3,000 processes (the minimum of the repetitions) and its slope.
# Run it after tools/test.sh, which builds build/native and build/win64.
#   tools/bench.sh [--seconds N] [--repetitions N] [--detail] [--regions]
# --detail also prints each program's private memory by kind of mapping;
# --regions the engine's and Notepad's by their owner on the Windows side
# (thread stacks, heaps, ...; needs python3 and slhmemregions.exe).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=60
repetitions=10
detail=0
regions=0
while (($#)); do
    case $1 in
    --seconds) seconds=$2; shift ;;
    --repetitions) repetitions=$2; shift ;;
    --detail) detail=1 ;;
    --regions) regions=1 ;;
    *) echo "usage: $0 [--seconds N] [--repetitions N] [--detail] [--regions]" >&2; exit 2 ;;
    esac
    shift
done

win64=${SLH_WIN64_DIR:-$root/build/win64}
bench=$root/build/native/slh_evaluate_awake_state_bench
engine=$win64/Slumberhold.exe
helper() { find "$win64" -maxdepth 3 -name "$1" -print -quit; }
reference=$(helper slhrefwindow.exe)
boxwatch=$(helper slhboxwatch.exe)
slhmsg=$(helper slhmsg.exe)
regionLister=$engine
((regions)) && regionLister=$(helper slhmemregions.exe)
for file in "$bench" "$engine" "$reference" "$boxwatch" "$slhmsg" "$regionLister"; do
    [ -n "$file" ] && [ -f "$file" ] || { echo "missing: ${file:-a helper program} (run tools/test.sh first)" >&2; exit 1; }
done

# Wine needs a display: start under a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$0" --seconds "$seconds" --repetitions "$repetitions" \
        $( ((detail)) && echo --detail) $( ((regions)) && echo --regions)
fi

echo "== machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The 64-bit loader directly where Debian keeps it, else whatever "wine" is.
wine=wine
for loader in /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    [ -x "$loader" ] && { wine=$loader; break; }
done

prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
"$wine" wineboot -i >/dev/null 2>&1
powercfg=$(find "$win64" -maxdepth 3 -name powercfg.exe -print -quit)
[ -n "$powercfg" ] && cp "$powercfg" "$prefix/drive_c/windows/system32/"

# The Linux process of a Windows program of this prefix, by its file name.
pid_of() {  # pid_of <exe name> <argument or "">
    local deadline=$((SECONDS + 60)) proc
    while ((SECONDS < deadline)); do
        for proc in /proc/[0-9]*; do
            grep -qz "WINEPREFIX=$prefix\$" "$proc/environ" 2>/dev/null || continue
            tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -q "$1 *$2 *\$" && { echo "${proc#/proc/}"; return; }
        done
        sleep 0.5
    done
    echo "no process $1 $2" >&2
    return 1
}

start() {  # start <exe> <arguments...>
    "$wine" "$@" >/dev/null 2>&1 &
    pids+=($!)
}

# The engine as users run it: logging into a folder of the prefix (its first
# log file begins with the system summary), no forced reboot (it would end
# every program of the prefix). Wine's power library lacks functions, so the
# engine shows boxes while it starts: they are answered as they come, and
# the engine counts as started only once its window exists.
settings='HKLM\Software\Velderane\Slumberhold'
"$wine" reg add "$settings" /v LogMode /t REG_DWORD /d 1 /f >/dev/null 2>&1
"$wine" reg add "$settings" /v LogPath /t REG_SZ /d 'C:\slhbench' /f >/dev/null 2>&1
"$wine" reg add "$settings" /v RebootMode /t REG_DWORD /d 0 /f >/dev/null 2>&1
# Notepad stands in for Media Center (known at the engine's start): the
# front-end most users have, closed and started around the sleep below.
"$wine" reg add "$settings" /v eHome_FakeTarget /t REG_DWORD /d 1 /f >/dev/null 2>&1
mkdir -p "$prefix/drive_c/slhbench"
start "$boxwatch" 'C:\slhbench\boxes.txt'
sleep 2
start "$engine" ENGINE
"$wine" "$slhmsg" "" "Slumberhold - Engine mode" wait 120 >/dev/null 2>&1 ||
    { echo "the engine did not finish its start-up" >&2; exit 1; }
start "$reference"
start "$reference" thread power mapping timer
start "$reference" thread
start "$reference" cover
start "$reference" covered
start 'C:\windows\notepad.exe'
enginePid=$(pid_of Slumberhold.exe ENGINE)
referencePid=$(pid_of slhrefwindow.exe "")
fullPid=$(pid_of slhrefwindow.exe "thread power mapping timer")
threadPid=$(pid_of slhrefwindow.exe thread)
coverPid=$(pid_of slhrefwindow.exe cover)
coveredPid=$(pid_of slhrefwindow.exe covered)
notepadPid=$(pid_of notepad.exe "")

# At rest: past the start-up work of all of them.
sleep 15
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$enginePid")
sleep "$seconds"
after=$(ticks "$enginePid")
hz=$(getconf CLK_TCK)
cpu=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.3f", 100 * t / hz / s}')

dirty() { awk '/^Private_Dirty:/ {print $2}' "/proc/$1/smaps_rollup"; }
engineKb=$(dirty "$enginePid")
referenceKb=$(dirty "$referencePid")
fullKb=$(dirty "$fullPid")
threadKb=$(dirty "$threadPid")
coverKb=$(dirty "$coverPid")
coveredKb=$(dirty "$coveredPid")
notepadKb=$(dirty "$notepadPid")

echo "== at rest under Wine"
echo "engine CPU over ${seconds} s:                      ${cpu} % of a core"
echo "engine private dirty:                         ${engineKb} kB"
echo "Notepad private dirty:                        ${notepadKb} kB"
echo "reference window program private dirty:       ${referenceKb} kB"
echo "reference + thread, power, mapping, timer:    ${fullKb} kB"
echo "reference + a waiting thread:                 ${threadKb} kB"
echo "reference + a thread with a hidden window:    ${coverKb} kB"
echo "reference after such a thread covered the screen for 2 s and ended: ${coveredKb} kB"
awk -v e="$engineKb" -v n="$notepadKb" -v r="$referenceKb" -v f="$fullKb" \
    'BEGIN {printf "engine / Notepad: %.2f   engine / reference: %.2f   engine / reference with all: %.2f\n", e / n, e / r, e / f}'
echo "boxes answered while the engine started:"
tr -d '\r' <"$prefix/drive_c/slhbench/boxes.txt" 2>/dev/null | sed 's/^/  /' || true
[ -f "$prefix/drive_c/slhbench/SLH Log.txt" ] && echo "log file written: $(wc -l <"$prefix/drive_c/slhbench/SLH Log.txt") lines"

if ((detail)); then
    # Private dirty kB by kind of mapping: Wine's and Windows' modules, the
    # executable, the heap and stacks (anonymous), the rest.
    breakdown() {
        awk -v exe="$2" '
            /^[0-9a-f]+-[0-9a-f]+ / {
                path = $6
                if (path == "") kind = "anonymous"
                else if (path ~ /\[heap\]/) kind = "[heap]"
                else if (path ~ /\[stack/) kind = "[stack]"
                else if (index(path, exe)) kind = "executable"
                else if (path ~ /\/wine\//) kind = "wine modules"
                else if (path ~ /\.so/) kind = "other libraries"
                else kind = "other files"
            }
            /^Private_Dirty:/ { sum[kind] += $2 }
            END { for (k in sum) printf "  %-16s %6d kB\n", k, sum[k] }' "/proc/$1/smaps" | sort
    }
    echo "-- engine";                     breakdown "$enginePid" Slumberhold.exe
    echo "-- Notepad";                    breakdown "$notepadPid" notepad.exe
    echo "-- reference";                  breakdown "$referencePid" slhrefwindow.exe
    echo "-- reference with all options"; breakdown "$fullPid" slhrefwindow.exe
fi

if ((regions)); then
    # Each private page (present, not shared, not the file's own) of a
    # process, by the Windows-side owner of its address.
    "$wine" "$regionLister" Slumberhold.exe >"$prefix/engine.regions" 2>/dev/null
    "$wine" "$regionLister" notepad.exe >"$prefix/notepad.regions" 2>/dev/null
    echo "-- private memory by owner (kB)             engine  Notepad"
    cat >"$prefix/owners.py" <<'EOF'
import bisect, collections, struct, sys
def owners(pid, facts):
    regions, tebs, owned, modules = [], [], [], []
    for w in (line.split(None, 4) for line in open(facts)):
        if w[0] in ('private', 'image'):
            b = int(w[1], 16)
            (regions if w[0] == 'private' else modules).append((b, b + int(w[2], 16), int(w[3], 16)))
        elif w[0] == 'heap': owned.append(('heap ' + w[1], int(w[2], 16)))
        elif w[0] == 'thread':
            name = w[4].strip() if w[4].strip() != '-' else 'thread %d' % len(tebs) if tebs else 'main thread'
            tebs.append((int(w[1], 16), name + ': TEB, signal stack'))
            owned += [(name + ': stack', int(w[2], 16)), (name + ': kernel stack', int(w[3], 16))]
    regions.sort(); starts = [r[0] for r in regions]; tebs.sort()
    def allocation(address):
        i = bisect.bisect_right(starts, address) - 1
        return regions[i][2] if i >= 0 and address < regions[i][1] else None
    size = collections.Counter()
    for b, e, a in regions: size[a] = max(size[a], e - a)
    owner = {allocation(a): name for name, a in reversed(owned)}
    linux = {'': 'anonymous (malloc arenas...)', '[heap]': 'malloc of the host libraries', '[stack]': 'stack'}
    def label(address, path):
        if any(b <= address < e for b, e, _ in modules): return 'modules: pages written to'
        a = allocation(address)
        if a is None: return 'Linux side: ' + linux.get(path, 'host libraries')
        if a in owner: return owner[a]
        i = bisect.bisect_right(tebs, (address, '~')) - 1
        if i >= 0 and address - tebs[i][0] < 0x10000: return tebs[i][1]
        if a in {allocation(t) for t, _ in tebs}: return 'PEB'
        return 'other allocations of %d kB' % (size[a] // 1024)
    kb = collections.Counter()
    pagemap = open('/proc/%s/pagemap' % pid, 'rb')
    for line in open('/proc/%s/maps' % pid):
        w = line.split()
        b, e = (int(x, 16) for x in w[0].split('-'))
        pagemap.seek(b // 4096 * 8)
        for n, (v,) in enumerate(struct.iter_unpack('<Q', pagemap.read((e - b) // 4096 * 8))):
            if v >> 63 and (v >> 56) & 1 and not (v >> 61) & 1:  # present, exclusive, anonymous
                kb[label(b + n * 4096, w[5] if len(w) > 5 else '')] += 4
    return kb
engine, notepad = owners(sys.argv[1], sys.argv[2]), owners(sys.argv[3], sys.argv[4])
for key in sorted(set(engine) | set(notepad), key=lambda k: (-engine[k] - notepad[k], k)):
    print('  %-42s %6d %8d' % (key[:42], engine[key], notepad[key]))
print('  %-42s %6d %8d' % ('all', sum(engine.values()), sum(notepad.values())))
EOF
    python3 "$prefix/owners.py" "$enginePid" "$prefix/engine.regions" "$notepadPid" "$prefix/notepad.regions"
fi

# After a user's sleep and wake with the screen blanked: the blanker's thread
# has come and gone (the stand-in front-end, Notepad, is closed at the
# suspend and started at the resume, and the cover ends once its window
# shows; the bench's Notepad is closed with it, so this comes last).
tasks() { ls "/proc/$1/task" | wc -l; }
restTasks=$(tasks "$enginePid")
for value in "eHome_StopStartMode 1" "UnblankDelay 500"; do
    "$wine" reg add "$settings" /v "${value% *}" /t REG_DWORD /d "${value#* }" /f >/dev/null 2>&1
done
broadcast() { "$wine" "$slhmsg" "" "Slumberhold - Engine mode" send 0x218 "$1" 0 >/dev/null 2>&1; }
broadcast 4
blanked=$("$wine" "$slhmsg" BlankerWindow "SLH blanker" visible 2>/dev/null | tr -d '\r' || true)
broadcast 0x12
broadcast 7
"$wine" "$slhmsg" BlankerWindow "SLH blanker" gone 60 >/dev/null 2>&1 || echo "the blanking did not end" >&2
sleep 15
echo "== after a user's sleep and wake, the screen covered meanwhile (cover seen: ${blanked:-0})"
echo "engine private dirty:                         $(dirty "$enginePid") kB"
echo "engine threads:                               ${restTasks} at rest, $(tasks "$enginePid") now"
((detail)) && breakdown "$enginePid" Slumberhold.exe
if ((regions)); then
    "$wine" "$regionLister" Slumberhold.exe >"$prefix/engine.regions" 2>/dev/null
    # The engine's column only.
    python3 "$prefix/owners.py" "$enginePid" "$prefix/engine.regions" "$enginePid" "$prefix/engine.regions" |
        cut -c1-51
fi

echo "== one awake-state evaluation (CPU time, minimum of $repetitions runs)"
"$bench" --benchmark_repetitions="$repetitions" --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /^"BM_EvaluateAwakeState\/[0-9]+"$/ {
                 split($1, part, "/"); n = part[2] + 0
                 if (!(n in best) || $4 + 0 < best[n]) best[n] = $4 + 0 }
             END {
                 for (i = 1; i <= 3; ++i) {
                     n = i == 1 ? 300 : i == 2 ? 1000 : 3000
                     if (n in best) printf "%5d processes: %8.2f us\n", n, best[n] }
                 if ((300 in best) && (3000 in best))
                     printf "slope: %.4f us per extra process (300 to 3,000)\n", (best[3000] - best[300]) / 2700 }'
