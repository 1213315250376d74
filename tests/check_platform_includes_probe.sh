#!/usr/bin/env bash
# Proves the include check holds the floors: in a scratch tree where each floor includes from every floor
# above it, the check must fail and name each of those files; in one where each includes only from the
# floors under it, it must pass.
set -u
check=$(realpath "$(dirname "$0")/check_platform_includes.sh")
floors=(kit engine records stageworld advtalk gameflow shell)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for floor in "${floors[@]}"; do mkdir -p "$scratch/up/$floor" "$scratch/down/$floor"; done
for ((i = 0; i < ${#floors[@]}; i++)); do
  for ((j = 0; j < ${#floors[@]}; j++)); do
    if ((j > i)); then
      echo "#include \"${floors[j]}/x.h\"" > "$scratch/up/${floors[i]}/to_${floors[j]}.cpp"
    elif ((j < i)); then
      echo "#include \"../${floors[j]}/x.h\"" > "$scratch/down/${floors[i]}/to_${floors[j]}.cpp"
    fi
  done
done
failed=0
if output=$("$check" "$scratch/up" 2>&1); then
  echo "includes up into higher floors passed the check"
  failed=1
fi
for ((i = 0; i < ${#floors[@]}; i++)); do
  for ((j = i + 1; j < ${#floors[@]}; j++)); do
    if [[ "$output" != *"${floors[i]}/to_${floors[j]}.cpp:1:"* ]]; then
      echo "the include from ${floors[i]}/ up into ${floors[j]}/ was not named"
      failed=1
    fi
  done
done
if ! output=$("$check" "$scratch/down" 2>&1); then
  echo "includes down into lower floors were refused: $output"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "every include up between floors is refused and named; every include down passes"
exit "$failed"
