#!/usr/bin/env bash
# A throw-away X display for the tests' X run: a virtual X server (Xvfb, 1280x1024, 24 bits, on a
# free display number, no TCP) with a window manager (Openbox: focus on click, and the windows that
# ask to be activated are), the keyboard laid out as a Canadian multilingual one, so that accented
# letters and signs need the Shift and AltGr a French-speaking user holds.
#
#   scripts/x-display.sh start DIR   starts both in DIR (which must not exist) and writes DIR/env: the
#                                    variables a test run sources (TAMDESK_X_DISPLAY, TAMDESK_X_AUTHORITY)
#   scripts/x-display.sh stop DIR    stops both and removes DIR
#
# Only the holder of the cookie in DIR/xauthority (mode 0600) may connect. The variables name the
# display to the tests alone: DISPLAY and XAUTHORITY, which the caller's own programs read, are left.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
[ -n "$action" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

stop() {
  local name pid
  for name in wm xvfb; do
    if [ -f "$dir/$name.pid" ]; then
      pid="$(cat "$dir/$name.pid")"
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$dir"
}

start() {
  [ ! -e "$dir" ] || { echo "x-display: $dir exists already" >&2; exit 1; }
  for tool in Xvfb xauth setxkbmap openbox; do
    command -v "$tool" >/dev/null || { echo "x-display: $tool is not installed" >&2; exit 1; }
  done
  mkdir -p "$dir/home"
  chmod 0700 "$dir"
  trap stop ERR # a failed start leaves nothing running
  export XAUTHORITY="$dir/xauthority"
  touch "$XAUTHORITY"
  chmod 0600 "$XAUTHORITY"
  local cookie number="" pid
  cookie="$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  # A number another server holds makes Xvfb end at once: the next is tried. The server keeps its
  # keyboard's layout when its last client leaves (-noreset).
  for _ in $(seq 1 20); do
    local candidate=$((100 + RANDOM % 900))
    [ -e "/tmp/.X$candidate-lock" ] && continue
    xauth -q add ":$candidate" . "$cookie"
    rm -f "$dir/ready"
    Xvfb ":$candidate" -auth "$XAUTHORITY" -nolisten tcp -noreset -screen 0 1280x1024x24 -displayfd 3 \
      3>"$dir/ready" >"$dir/xvfb.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [ -s "$dir/ready" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$dir/ready" ]; then
      echo "$pid" >"$dir/xvfb.pid"
      number="$candidate"
      break
    fi
    kill "$pid" 2>/dev/null || true
    xauth -q remove ":$candidate"
  done
  [ -n "$number" ] || { cat "$dir/xvfb.log" >&2; stop; exit 1; }
  export DISPLAY=":$number"

  setxkbmap -layout ca -variant multix
  # Openbox with its own home, so that no user's settings reach it; it says it is ready by running
  # its start-up command.
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" XDG_CACHE_HOME="$dir/home/cache" \
    openbox --startup "touch $dir/wm-ready" >"$dir/wm.log" 2>&1 &
  echo $! >"$dir/wm.pid"
  for _ in $(seq 100); do [ -e "$dir/wm-ready" ] && break; sleep 0.05; done
  [ -e "$dir/wm-ready" ] || { cat "$dir/wm.log" >&2; stop; exit 1; }

  cat >"$dir/env" <<ENV
export TAMDESK_X_DISPLAY=':$number'
export TAMDESK_X_AUTHORITY='$XAUTHORITY'
ENV
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
