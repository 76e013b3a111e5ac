#!/bin/sh
# The tolerance yield of a 10th-order LC band-pass ladder designed for
# -0.5 dB and checked against -1 dB, every L and C within +-0.2 % (uniform),
# each trial checked at 400 frequencies: 100 trials in ngspice (a .control
# loop with alter and ac) against 10 000 trials in varnel-design, timed side
# by side with hyperfine. Prints both yields, the time per trial of each and
# their ratio.
#
#   tests/benchmarks/ngspice_yield_benchmark.sh [BUILD_DIR]   (default: build)
set -eu

build=${1:-build}
design="$build/varnel-design"
[ -x "$design" ] || { echo "no $design; build it first (cmake --build $build --target varnel-design)" >&2; exit 2; }
for tool in ngspice hyperfine python3; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scheme="--response bandpass --edges 800k,950k,1050k,1250k --pass-db -0.5 --stop-db -60 --order 10"
# shellcheck disable=SC2086
"$design" $scheme --spice "$work/ladder.cir"

ngspice_trials=100
design_trials=10000
# The bands as varnel-design checks them, each from edge to edge: the pass
# band 950k..1050k, the stop bands two decades beyond their edges; 401
# frequencies in all.
{
  grep -v -e '^\.ac' -e '^\.meas' -e '^\.end' -e '^\.save' "$work/ladder.cir"
  cat <<'SPICE'
.control
let trial = 0
let passing = 0
while trial < 100
SPICE
  awk '/^[LC][0-9]+ / { printf "alter %s = %s*(1+0.002*sunif(0))\n", $1, $4 }' "$work/ladder.cir"
  cat <<'SPICE'
ac lin 101 950k 1050k
meas ac worstpass min vdb(out) from=950k to=1050k
set worstpass = "$&worstpass"
ac dec 75 8k 800k
meas ac leastlow max vdb(out) from=8k to=800k
set leastlow = "$&leastlow"
ac dec 75 1.25Meg 125Meg
meas ac leasthigh max vdb(out) from=1.25Meg to=125Meg
* Each ac makes a plot of its own: the results are carried as variables.
if $worstpass >= -1 & $leastlow <= -60 & leasthigh <= -60
let passing = passing + 1
end
destroy all
let trial = trial + 1
end
echo passing $&passing of $&trial
quit 0
.endc
.end
SPICE
} > "$work/monte_carlo.cir"

echo "ngspice: $(ngspice -b "$work/monte_carlo.cir" 2>&1 | grep '^passing')"
hyperfine -N --warmup 1 --runs 3 --export-json "$work/ngspice.json" "ngspice -b $work/monte_carlo.cir"
hyperfine -N --warmup 1 --runs 5 --export-json "$work/design.json" \
  "$design $scheme --check-pass-db -1 --tolerance L=0.2%,C=0.2% --trials $design_trials --json $work/record.json"

python3 - "$work" "$ngspice_trials" "$design_trials" <<'PY'
import json, sys
work, spice_trials, design_trials = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
spice = json.load(open(f"{work}/ngspice.json"))["results"][0]["mean"] / spice_trials
design = json.load(open(f"{work}/design.json"))["results"][0]["mean"] / design_trials
record = json.load(open(f"{work}/record.json"))["analysis"]["yield"]
print(f"varnel-design: yield {100 * record['yield']:.1f} % of {record['trials']} trials")
print(f"per trial: ngspice {spice * 1e3:.3f} ms, varnel-design {design * 1e6:.2f} us "
      f"(the whole command, start and design included); ngspice is {spice / design:.0f} times slower")
PY
