#!/usr/bin/env bash
# The browser test: native reference screenshots, a local server on
# 127.0.0.1, then browser_test.js in Debian's headless Chromium.
#
#   tools/web/test/run.sh BUILD WEB_BUILD     (make test-web)
# WEB_SHOTS=DIR keeps the page's screenshots there (default WEB_BUILD/shots).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
web=$(realpath "$2")
shots=$(realpath -m "${WEB_SHOTS:-$web/shots}")
refs=$web/test-references
mkdir -p "$refs" "$shots"

[ -x /usr/bin/chromium ] || { echo "test-web: /usr/bin/chromium is missing (make web-deps)" >&2; exit 1; }
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

# What the native game draws headless: the title, the progress slots (opened
# with a controller's first button), and the dirt world in play.
# The page starts the game in a window, so the title offers full screen.
"$build/mirewade" --headless --windowed --data "$build/data" --frames 40 \
  --screenshot "40:$refs/title.png"
printf '10\n2 B0\n30\n' > "$refs/pad.txt"
"$build/mirewade" --headless --windowed --data "$build/data" --input "$refs/pad.txt" --frames 40 \
  --screenshot "40:$refs/slots.png"
"$build/mirewade" --headless --data "$build/data" --world 0 --frames 200 \
  --screenshot "200:$refs/dirt.png"

log=$web/serve.log
MIREWADE_SERVE_QUIET=1 python3 "$here/../serve.py" "$web/site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
url=
for _ in $(seq 50); do
  url=$(sed -n 's/^serving .* on \(http:[^ ]*\)$/\1/p' "$log")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$log" >&2; echo "test-web: the server did not start" >&2; exit 1; }

# The test stops the server itself to show the page plays offline.
MIREWADE_SERVER_PID=$server node "$here/browser_test.js" "$url" "$refs" "$shots"
