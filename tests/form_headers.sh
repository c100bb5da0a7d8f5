#!/usr/bin/env bash
# Every form header (ui_*.h) that an object was compiled against has to be the
# output of a rule Ninja knows. Only then does Ninja rebuild the object in the
# same build as the header; a header written on the side (as AUTOUIC writes
# them) reaches the objects one build late.
# Usage: form_headers.sh <ninja> <build folder>, after a build.
set -euo pipefail
ninja=$1
build=$2

made=$("$ninja" -C "$build" -t targets all | sed 's/: [^:]*$//')
checked=0
missing=0
while IFS= read -r header; do
  # The deps log keeps entries of objects that no longer read the header.
  [ -f "$header" ] || continue
  checked=$((checked + 1))
  if ! grep -qxF -e "$header" -e "${header#"$build"/}" <<<"$made"; then
    echo "no rule makes $header"
    missing=$((missing + 1))
  fi
done < <("$ninja" -C "$build" -t deps | sed -n 's|^ *\(/.*/ui_[A-Za-z0-9_]*\.h\)$|\1|p' | sort -u)

if [ "$checked" -eq 0 ]; then
  echo "no object was compiled against a form header yet: build first"
  exit 1
fi
echo "$checked form headers read, $missing of them made by no rule"
[ "$missing" -eq 0 ]
