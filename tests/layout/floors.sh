#!/usr/bin/env bash
# The product folders are floors: a file includes only its own folder and the floors below it.
# Usage: floors.sh SOURCE_DIR. Prints every include that goes up or sideways, and every folder
# with code that has no floor; the status is 1 when there is one.
set -u
root=${1:?usage: floors.sh SOURCE_DIR}

# From the ground up; folders on one line stand beside each other and use none of each other.
floors=(
  "platform"
  "tui"
  "common"
  "accounts"
  "notices"
  "bets"
  "wagering integrity"
  "app alarm check report"
)
not_product="tests bench docs build"

declare -A level
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do level[$folder]=$i; done
done

status=0
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [[ " $not_product " == *" $folder "* || $folder == build* ]] && continue
  compgen -G "$dir*.cpp" >/dev/null || compgen -G "$dir*.h" >/dev/null || continue
  if [[ -z ${level[$folder]+set} ]]; then
    echo "$folder/: a folder with code and no floor"
    status=1
    continue
  fi
  mine=${level[$folder]}
  while IFS=: read -r file line used; do
    if [[ $used != "$folder" && ( -z ${level[$used]+set} || ${level[$used]} -ge $mine ) ]]; then
      echo "${file#"$root"/}:$line: $folder/ includes $used/"
      status=1
    fi
  done < <(grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$dir"*.cpp "$dir"*.h \
             2>/dev/null | sed -E 's/^([^:]*):([0-9]+):.*"([^"/]+)\/$/\1:\2:\3/')
done
exit $status
