#!/usr/bin/env bash
# Capture benchmarks on a private Xvfb at 1920x1080 and 3840x2160: our figures
# beside a memcpy of the same bytes and beside ImageMagick `import` and
# `scrot` saving the same full screen to PNG; then the annotation editor's
# commit, undo and drag repaint on a 3840x2160 picture; one stitching step of
# a scrolling capture for a 1920x1000 area; the program's private memory
# before, during and after a task at 3840x2160. Usage: bench.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win64
source "$root/scripts/wine-env.sh"
trap 'fw_env_stop' EXIT

median_ms() {  # median_ms RUNS COMMAND...: wall time of a command
  local n=$1 i t0 t1; shift
  local -a times=()
  for ((i = 0; i < n; i++)); do
    t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'
}

exe_win="Z:${root//\//\\}\\build\\win64\\Fernwick.exe"
for layout in single uhd; do
  fw_env_start "$layout"
  out="$FW_ENV_ROOT/bench.txt"
  "$FW_WINE" "$root/build/win64/bench/capture_bench.exe" "$runs" "$exe_win" | tr -d '\r' >"$out"
  import_ms=$(median_ms "$runs" import -window root "$FW_ENV_ROOT/import.png")
  scrot_ms=$(median_ms "$runs" scrot -o "$FW_ENV_ROOT/scrot.png")
  awk -F'\t' -v imp="$import_ms" -v scr="$scrot_ms" '
    $1 == "display" { print "\n## " $2; next }
    { ms[$1] = $2 }
    END {
      peer = (imp < scr) ? imp : scr
      printf "%-16s %10s  %s\n", "measure", "median ms", "ratio to reference"
      printf "%-16s %10.2f\n", "memcpy", ms["memcpy"]
      split("capture capture+dim dim compose", names, " ")
      for (i = 1; i <= 4; i++) printf "%-16s %10.2f  %.2fx memcpy\n", names[i], ms[names[i]], ms[names[i]] / ms["memcpy"]
      printf "%-16s %10.2f\n", "png encode", ms["png"]
      printf "%-16s %10.2f  (target: one repaint within a 60 Hz frame, 16 ms)\n", "overlay-repaint", ms["overlay-repaint"]
      printf "%-16s %10.2f  (capture+dim %.2f of it)\n", "command-to-overlay", ms["command-to-overlay"], ms["capture+dim"]
      printf "%-16s %10.2f  %.2fx fastest peer (target <= 1)\n", "command-to-png", ms["command-to-png"], ms["command-to-png"] / peer
      printf "%-16s %10.2f\n%-16s %10.2f\n", "import", imp, "scrot", scr
      printf "targets: dim <= 2x memcpy, compose <= 1.5x memcpy\n"
    }' "$out"
  if [[ $layout == uhd ]]; then
    # The editor's figures are for a 3840x2160 picture on any display; its
    # window repaint is measured once, on the large one.
    eout="$FW_ENV_ROOT/editor-bench.txt"
    "$FW_WINE" "$root/build/win64/bench/editor_bench.exe" "$runs" | tr -d '\r' >"$eout"
    awk -F'\t' '
      $1 == "picture" { print "\n## annotation editor, picture " $2; next }
      { ms[$1] = $2 }
      END {
        printf "%-24s %10s  %s\n", "measure", "median ms", "ratio to memcpy"
        printf "%-24s %10.2f\n", "memcpy", ms["memcpy"]
        split("new-picture render-100 commit commit-first-merge undo move-press move-release move delete hit-test crop-apply blur-commit-1000", names, " ")
        for (i = 1; i <= 12; i++) printf "%-24s %10.2f  %.2fx memcpy\n", names[i], ms[names[i]], ms[names[i]] / ms["memcpy"]
        split("drag-repaint window-drag-repaint window-pen-repaint window-move-pen-repaint window-move-highlighter-repaint window-handle-drag-repaint picture-change-repaint stretch-per-move", paints, " ")
        for (i = 1; i <= 8; i++) printf "%-24s %10.2f\n", paints[i], ms[paints[i]]
        split("pan-repaint-12.5% zoom-step-repaint-12.5% pan-repaint-100% zoom-step-repaint-100% pan-repaint-800% zoom-step-repaint-800%", views, " ")
        for (i = 1; i <= 6; i++) printf "%-24s %10.2f\n", views[i], ms[views[i]]
        printf "targets: drag, pen, move, handle-drag, pan and zoom-step repaints <= 16 ms (one 60 Hz frame), commit, undo, move (press and release) and delete <= 150 ms, crop-apply and blur-commit-1000 (1000 x 1000 at radius 26) <= 150 ms\n"
      }' "$eout"
    # Memory kept after a task: the real program's private bytes before a
    # task, at its largest while it runs, and 10 s after it ended.
    mout="$FW_ENV_ROOT/memory-bench.txt"
    "$FW_WINE" "$root/build/win64/bench/memory_bench.exe" "$exe_win" | tr -d '\r' >"$mout" || true
    awk -F'\t' '
      $1 == "display" { print "\n## private memory of the program, display " $2; next }
      {
        if (!header++) printf "%-16s %10s %10s %10s %12s\n", "task", "before MB", "during MB", "after MB", "kept MB"
        printf "%-16s %10.1f %10.1f %10.1f %12.1f\n", $1, $2 / 1048576, $3 / 1048576, $4 / 1048576, ($4 - $2) / 1048576
      }
      END { printf "target: kept (10 s after the task ended) within 2 MB of before\n" }' "$mout"
    # The same system calls alone: what Wine itself keeps of a frame.
    echo; echo "## private memory of a minimal program making the capture's and the overlay frame's calls"
    "$FW_WINE" "$root/build/win64/bench/screen_read_memory_bench.exe" 3 | tr -d '\r' |
      awk -F'\t' '$1 == "display" { next } { printf "%-24s %10.1f MB\n", $1, $2 / 1048576 }'
    # The scrolling capture's stitching works on pixels in memory only.
    echo; echo "## scrolling capture, one stitching step"
    "$FW_WINE" "$root/build/win64/bench/scroll_bench.exe" 41 | tr -d '\r' |
      awk -F'\t' '{ printf "%-40s %8.2f ms  (target <= 5 ms)\n", $1, $2 }'
    # A GIF recording of an 800x600 area at 15 fps; the screen read is part of each frame.
    echo; echo "## GIF recording, 800x600 at 15 fps"
    "$FW_WINE" "$root/build/win64/bench/record_bench.exe" 150 | tr -d '\r' |
      awk -F'\t' '{ printf "%-40s %10.2f\n", $1, $2 }
        END { print "targets: a frame (read, compare, palette, LZW) <= 22 ms on average, no frame dropped in 10 s, 10 s unchanging < 100 KB" }'
  fi
  fw_env_stop
done
