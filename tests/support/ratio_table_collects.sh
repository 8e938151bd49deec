#!/usr/bin/env bash
# The peer table collector (bench/ratio_table.py): every script's rows reach one table with the
# ratios and whether each target is met, human text passes through, a missed target is not a
# failure, and a failed or malformed measurement fails the run naming the script.
set -euo pipefail
src="$1"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "$1"; echo "--- output:"; cat "$tmp/out"; exit 1; }

mkdir "$tmp/good"
cat > "$tmp/good/peer_ratios.sh" <<'SH'
#!/usr/bin/env bash
echo "peer_ratios got build=$1 reps=$2"
printf 'RATIO\tindex vs libzip\t0.001\t0.002\t0.004\t0.004\t<= 0.5\n'
printf 'RATIO\tlog vs sink\t0.9\t1.5\t1.0\t1.0\t<= 1.0\n'
SH
cat > "$tmp/good/update_ratio.sh" <<'SH'
#!/usr/bin/env bash
printf 'RATIO\tupdate vs loop\t3\t3\t1\t1\t<= 1.1x\n'
printf 'METRIC\tpieces per frame\t2.8\t>= 2.5\n'
printf 'SKIP\tupdate vs aria2c\taria2c is not installed\n'
SH
cat > "$tmp/good/not_a_peer_script.sh" <<'SH'
#!/usr/bin/env bash
printf 'RATIO\tmust not run\t1\t1\t1\t1\t<= 1\n'
SH
chmod +x "$tmp/good"/*.sh
"$src/bench/ratio_table.py" --scripts-dir "$tmp/good" build-x 7 >"$tmp/out" 2>&1 || fail "a run without failures exited non-zero"
grep -q "peer_ratios got build=build-x reps=7" "$tmp/out" || fail "the scripts did not get the build dir and repetitions"
grep -Eq "^index vs libzip +1 ms +2 ms +4 ms +4 ms +0.25 +0.50  <= 0.5 +yes$" "$tmp/out" || fail "the met RATIO row is wrong"
grep -Eq "^log vs sink .* 0.90 +1.50  <= 1.0 +min only$" "$tmp/out" || fail "the min-only RATIO row is wrong"
grep -Eq "^update vs loop .* 3.00 +3.00  <= 1.1x +NO$" "$tmp/out" || fail "the missed RATIO row is wrong"
grep -Eq "^pieces per frame .* 2.8 .*>= 2.5 +yes$" "$tmp/out" || fail "the METRIC row is wrong"
grep -Eq "^update vs aria2c +skipped: aria2c is not installed$" "$tmp/out" || fail "the SKIP row is wrong"
grep -q "must not run" "$tmp/out" && fail "a script not named *_ratio*.sh was run"
[ "$(grep -n 'index vs libzip' "$tmp/out" | cut -d: -f1)" -lt "$(grep -n 'update vs loop' "$tmp/out" | cut -d: -f1)" ] ||
  fail "peer_ratios.sh's rows do not come first"

mkdir "$tmp/bad"
cp "$tmp/good/update_ratio.sh" "$tmp/bad/"
printf '#!/usr/bin/env bash\necho half way; exit 3\n' > "$tmp/bad/crash_ratio.sh"
printf '#!/usr/bin/env bash\nprintf "RATIO\\tbroken\\t0.1\\tfast\\t0.1\\t0.1\\t<= 1\\n"\n' > "$tmp/bad/garbled_ratio.sh"
printf '#!/usr/bin/env bash\necho only prose\n' > "$tmp/bad/quiet_ratio.sh"
chmod +x "$tmp/bad"/*.sh
if "$src/bench/ratio_table.py" --scripts-dir "$tmp/bad" build 5 >"$tmp/out" 2>&1; then fail "failed measurements exited 0"; fi
grep -q "FAILED: crash_ratio.sh exited with status 3" "$tmp/out" || fail "the crashed script is not named"
grep -q "FAILED: garbled_ratio.sh: the time 'fast' is not a positive number" "$tmp/out" || fail "the malformed line is not named"
grep -q "FAILED: quiet_ratio.sh printed no RATIO, METRIC or SKIP line" "$tmp/out" || fail "the script without rows is not named"
grep -Eq "^update vs loop .* NO$" "$tmp/out" || fail "the good script's rows are missing beside the failures"
echo ok
