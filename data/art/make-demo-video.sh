#!/usr/bin/env bash
# Records the demo video data/Video/tallivorn-demo.mp4: Tallivorn on a virtual screen loads
# its sample files, previews one, counts them and shows the results window. Run it again when
# the windows change. It installs the built tree into /opt/tallivorn for the recording (so
# the video shows an installed program's paths) and removes it afterwards.
# Needs: a built tree (scripts/build), root, and Xvfb, xdotool and ffmpeg.
# Usage: data/art/make-demo-video.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
prefix=/opt/tallivorn
out="$top/data/Video/tallivorn-demo.mp4"
[ -x "$top/build/bin/tallivorn" ] || { echo "build Tallivorn first (scripts/build)" >&2; exit 1; }
[ ! -e "$prefix" ] || { echo "$prefix is in the way" >&2; exit 1; }

work=$(mktemp -d)
display=:$((90 + RANDOM % 9))
cleanup() {
  if [ -n "${recorder:-}" ]; then kill -INT "$recorder" 2>/dev/null || true; wait "$recorder" 2>/dev/null || true; fi
  [ -z "${app:-}" ] || kill "$app" 2>/dev/null || true
  [ -z "${screen:-}" ] || kill "$screen" 2>/dev/null || true
  rm -rf "$work" "$prefix"
}
trap cleanup EXIT
# The video is made of the real video folder's contents, so it must not film itself.
cmake --install "$top/build" --prefix "$prefix" > /dev/null
rm -f "$prefix"/share/tallivorn/Video/*

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
screen=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done

# A first start with settings of its own: the splash shows. No window manager runs, so the
# script clicks rather than types.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
ffmpeg -loglevel error -y -f x11grab -framerate 10 -video_size 1280x800 -i "$display" \
  -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -movflags +faststart "$work/demo.mp4" &
recorder=$!
"$prefix/bin/tallivorn" &
app=$!

click() { xdotool mousemove --sync "$1" "$2"; sleep 0.4; xdotool click 1; sleep "${3:-1}"; }
geometry() { eval "$(xdotool getwindowgeometry --shell "$(xdotool search --sync --onlyvisible --name '^Tallivorn$' | tail -n 1)")"; }

sleep 6 # the splash, then the main window
geometry
x0=$X y0=$Y
click $((x0 + 123)) $((y0 + 11)) 0.8   # Help
click $((x0 + 215)) $((y0 + 63)) 1.5   # Load Sample/Example Files
click $((x0 + 648)) $((y0 + 301)) 1    # No, the folder need not open
click $((x0 + 220)) $((y0 + 191)) 2.5  # the second sample's preview
click $((x0 + 220)) $((y0 + 210)) 2.5  # the third sample's preview
click $((x0 + 283)) $((y0 + 63)) 3     # Start Analyzing
geometry                                # the results window
for row in 0 1 2 4; do click $((X + 19)) $((Y + 190 + row * 20)) 0.5; done
xdotool mousemove $((X + 300)) $((Y + 380))
for _ in $(seq 8); do xdotool click 5; sleep 0.35; done
sleep 1
click $((X + 18)) $((Y + 169)) 2        # tick every row
sleep 1

kill -INT "$recorder"; wait "$recorder" || true; recorder=
mkdir -p "$(dirname "$out")"
cp "$work/demo.mp4" "$out"
ls -l "$out"
