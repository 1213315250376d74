#!/usr/bin/env bash
# Proves the cross-floor member check on a scratch tree: a record in records/ with one member defined in
# gameflow/ and one on its own floor, and a gameflow-local struct of another record's name. Only the first
# member crosses; the check must name it while it is unlisted, pass once it is listed, and name a listed
# member that no longer crosses.
set -u
check=$(realpath "$(dirname "$0")/check_cross_floor_members.sh")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/records" "$scratch/gameflow"
cat > "$scratch/records/rec.h" <<'EOF'
struct stRec {
  void Drive();
  int Value() const;
};
struct stLocal {
  void Step();
};
EOF
printf 'int stRec::Value() const { return 1; }\n' > "$scratch/records/rec.cpp"
cat > "$scratch/gameflow/scene.cpp" <<'EOF'
#include "records/rec.h"
void stRec::Drive() {
  stRec::Value();
}
namespace {
struct stLocal {
  void Step();
};
}
void stLocal::Step() {}
EOF
crossing='stRec::Drive records/rec.h gameflow/scene.cpp'
stale='stRec::Value records/rec.h gameflow/scene.cpp'
failed=0
: > "$scratch/empty.txt"
if output=$("$check" "$scratch" "$scratch/empty.txt" 2>&1) || [[ "$output" != *"$crossing"* ]]; then
  echo "an unlisted member defined a floor above its class passed, or was not named: $output"
  failed=1
fi
if [[ "$output" == *stLocal* || "$output" == *Value* ]]; then
  echo "a member defined on its class's own floor was named: $output"
  failed=1
fi
printf '# listed\n%s\n' "$crossing" > "$scratch/listed.txt"
if ! output=$("$check" "$scratch" "$scratch/listed.txt" 2>&1); then
  echo "the listed member was refused: $output"
  failed=1
fi
printf '%s\n%s\n' "$crossing" "$stale" > "$scratch/stale.txt"
if output=$("$check" "$scratch" "$scratch/stale.txt" 2>&1) || [[ "$output" != *"$stale"* ]]; then
  echo "a listed member that does not cross passed, or was not named: $output"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "an unlisted crossing member and a stale line are refused and named; a listed one passes"
exit "$failed"
