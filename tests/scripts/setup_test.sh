#!/usr/bin/env bash
# scripts/setup as a non-root user on a fresh machine: the install runs through sudo, which drops
# the caller's environment, so apt-get must still be told not to ask questions. Stand-ins for id,
# dpkg-query, sudo and apt-get record what the real ones would have been asked.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
cat >"$fake/id" <<'S'
#!/bin/sh
echo 1000
S
cat >"$fake/dpkg-query" <<'S'
#!/bin/sh
exit 1
S
# As sudo does by default: the command runs with a fresh environment.
cat >"$fake/sudo" <<S
#!/bin/sh
exec env -i PATH="$fake:/usr/bin:/bin" "\$@"
S
cat >"$fake/apt-get" <<S
#!/bin/sh
echo "\$* DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}" >>"$fake/apt.log"
S
chmod +x "$fake"/*
PATH="$fake:$PATH" "$root/scripts/setup" >/dev/null
fail=0
if ! grep -q "^install .*DEBIAN_FRONTEND=noninteractive$" "$fake/apt.log"; then
  echo "apt-get install ran without DEBIAN_FRONTEND=noninteractive:"; cat "$fake/apt.log"; fail=1
fi
# The link and share buttons open through xdg-open.
if ! grep -q "^install .* xdg-utils" "$fake/apt.log"; then
  echo "xdg-utils is not installed:"; cat "$fake/apt.log"; fail=1
fi
[ $fail -eq 0 ] && echo "setup passes its settings through sudo"
exit $fail
