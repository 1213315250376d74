#!/usr/bin/env bash
# Lists the members whose code stands on a floor above the header that declares their class: a record's
# header below, the scene code of some of its members above (the staff roll's event, in the stage world,
# switches to the title through cStagePlayState, whose clear-sequence members are in gameflow/). The include
# check cannot see these, so each one is named in a checked-in list (tests/cross_floor_members.txt by
# default; "Class::member header defining-file", one a line, '#' starts a comment), and this check fails on
# a member that crosses and is not listed, and on a listed one that no longer crosses.
#   check_cross_floor_members.sh [root] [list]
root=${1:-.}
list=$(realpath "${2:-$root/tests/cross_floor_members.txt}") || exit 2
cd "$root" || exit 2

floors=(kit engine records stageworld advtalk gameflow shell)
sources=$(find "${floors[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

# Class and struct definitions, not forward declarations, at any indent (nested classes too): path:line:text.
classes=$(echo "$sources" | xargs -r grep -HnP \
  '^\s*(class|struct)\s+(\[\[[^\]]*\]\]\s*)?[A-Za-z_]\w*(\s+final)?\s*([:{]|$)')
# Member definitions at file scope: a line that starts with the return type (or with the qualified name
# itself) and names Class::member( -- a call inside a body is indented, a comment starts with '/'.
definitions=$(echo "$sources" | xargs -r grep -HnoP \
  '^(?:[A-Za-z_][^(;=/]*[\s*&])?\K(?:[A-Za-z_]\w*::)+~?(?:[A-Za-z_]\w*|operator\W+)(?=\s*\()')

# "Class::member header defining-file" for every definition whose class is declared only on lower floors. A
# file includes only from its own floor and those under it, so a class name declared there is that class.
found=$(awk -v floorList="${floors[*]}" '
  function floorOf(path,   top) { top = path; sub(/\/.*/, "", top); return rank[top] }
  BEGIN { n = split(floorList, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
  FNR == NR {
    split($0, at, ":"); text = substr($0, length(at[1]) + length(at[2]) + 3)
    sub(/^[ \t]*(class|struct)[ \t]+(\[\[[^]]*\]\][ \t]*)?/, "", text)
    match(text, /^[A-Za-z_][A-Za-z0-9_]*/); name = substr(text, 1, RLENGTH)
    homes[name] = homes[name] " " at[1]; next
  }
  {
    split($0, at, ":"); qualified = substr($0, length(at[1]) + length(at[2]) + 3)
    k = split(qualified, part, "::"); cls = part[k - 1]
    if (!(cls in homes)) next
    own = floorOf(at[1]); best = ""; bestFloor = 0
    m = split(homes[cls], home, " ")
    for (i = 1; i <= m; i++) {
      f = floorOf(home[i])
      if (f == own) { best = ""; break }
      if (f < own && f > bestFloor) { best = home[i]; bestFloor = f }
    }
    if (best != "") print cls "::" part[k] " " best " " at[1]
  }' <(echo "$classes") <(echo "$definitions") | sort -u)

listed=$(sed -e 's/#.*//' -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' "$list" | grep -v '^$' | sort -u)
unlisted=$(comm -23 <(echo "$found") <(echo "$listed") | grep -v '^$')
stale=$(comm -13 <(echo "$found") <(echo "$listed") | grep -v '^$')

failed=0
if [ -n "$unlisted" ]; then
  echo "members defined on a floor above the header of their class, and not listed in $list:"
  echo "$unlisted"
  echo "Move the code down to the header's floor, hand it up through a hook (shell/game_hooks.cpp), or keep it"
  echo "where it is: then say in the header where the member lives and add the line above to the list."
  failed=1
fi
if [ -n "$stale" ]; then
  echo "listed in $list, but no longer defined above the header of their class (remove the lines):"
  echo "$stale"
  failed=1
fi
[ "$failed" -eq 0 ] || exit 1
echo "$(echo "$found" | grep -c .) members live above the header of their class, each of them listed"
