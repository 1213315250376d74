# Sourced by the window checks. start_xvfb starts a private virtual X server and exports its DISPLAY; the server
# takes a free display number itself (-displayfd) and says it only once it accepts clients, so two checks (or
# two builds' checks on one machine) never share a number, and nothing connects before the server is up.
# stop_xvfb ends it and waits until it is gone: a server still closing keeps its number's socket, and an X
# client started then may reach the dying server instead of the next one.
start_xvfb() {
  local fifo number=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 120 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "Xvfb did not start"
    return 1
  fi
  export DISPLAY=":$number"
  unset XAUTHORITY
}

stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
