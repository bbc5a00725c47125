#!/usr/bin/env bash
# Runs scripts/fuzz.sh on stand-in fuzzers: one that finds a fault and two that do not. Every
# fuzzer's count must be printed, the finding must fail the run and name its fuzzer, and
# the one after the finding must still run. (The script kept one log and printed only at the
# end, so a finding dropped every other count.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fake() {  # NAME EXIT_CODE EXECUTIONS
    cat >"$work/fuzz_$1" <<FAKE
#!/usr/bin/env bash
echo "stat::number_of_executed_units: $3" >&2
exit $2
FAKE
    chmod +x "$work/fuzz_$1"
}
fake first 0 1111
fake finder 77 2222
fake last 0 3333
status=0
FUZZ_BUILD=$work FUZZ_CORPUS=$work/corpus FUZZ_PARALLEL=2 \
    "$root/scripts/fuzz.sh" 1 first finder last >"$work/out" 2>"$work/err" || status=$?
fail() { echo "fuzz script check: $1" >&2; cat "$work/out" "$work/err" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit $status after a finding, not 1"
grep -q "^first: 1111 executions in 1 s" "$work/out" || fail "the first fuzzer's count is lost"
grep -q "^last: 3333 executions in 1 s" "$work/out" || fail "the last fuzzer's count is lost"
grep -q "^finder: FOUND A FAULT (exit 77) after 2222 executions" "$work/out" ||
    fail "the finding is not told with its count"
grep -q "a fault was found by: finder$" "$work/err" || fail "the failure does not name the fuzzer"
[ -s "$work/logs/first.log" ] && [ -s "$work/logs/finder.log" ] || fail "a fuzzer's log is not kept"

FUZZ_BUILD=$work FUZZ_CORPUS=$work/corpus "$root/scripts/fuzz.sh" 1 first last >"$work/out" \
    2>"$work/err" || fail "a run without a finding fails"
grep -q "no finding" "$work/out" || fail "a clean run does not say so"
echo "fuzz script check: passed"
