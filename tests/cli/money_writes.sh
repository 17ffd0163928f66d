#!/usr/bin/env bash
# The money globals (wallet, stakes, returns, net winnings, junket fund and stakes, eights holdings,
# chip counters and commission tally) are copies of the table ledger: no source of the app assigns
# one, or takes its address, but the ledger's copy in tables/visit_ledger.cpp.
set -euo pipefail
cd "$1"
spots='player9|banker9|player8|banker8|tie|player|banker'
names="balance|bet_total|bet_($spots)|bet_($spots)_8{3,6}chips|(p9|b9|p8|b8|tie|player|banker)_total"
names="$names|balance_won|junket_balance|J_bet_($spots)|J_bet_total|house_comm|num_8{3,6}_chips_bal"
# An assignment (=, +=, -=, *=, /=, ++, --), the name standing alone or after g:: (not a member: no
# '.', '->' or other scope before it; not a declaration with its type), or a reference or pointer
# that could write it (one to const only reads).
write="(^|[^.>:_A-Za-z0-9])(g::)?($names)[[:space:]]*([-+*/]?=[^=]|\+\+|--)"
before="(\+\+|--)[[:space:]]*(g::)?($names)([^_A-Za-z0-9]|$)|(^|[^t][[:space:]]+)double[[:space:]]*[&*][[:space:]]*[_A-Za-z0-9]+[[:space:]]*=[[:space:]]*&?g::($names)([^_A-Za-z0-9]|$)"
hits=$(grep -rnE "$write|$before" --include='*.cpp' --include='*.h' shell core tables simulators eights app 2>/dev/null |
    grep -v '^tables/visit_ledger.cpp:' |
    grep -vE "^[^:]+:[0-9]+:[[:space:]]*//" |
    grep -vE "(double|int|auto|float)[[:space:]]+($names)[[:space:]]*=" || true)
if [ -n "$hits" ]; then
    echo "money globals written outside the ledger's copy:"
    echo "$hits"
    exit 1
fi
echo "money writes: ok"
