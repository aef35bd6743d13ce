#!/bin/sh
# Lumopad's start against a bare Qt Widgets window with a menu bar and a text edit (the reference,
# built by the benchmark), as ratios from the same run, and against the same bare window with the
# two small windows Lumopad shows beside its editor (what three windows cost any Qt program); then
# the start-up cost of the web engine, of the synthesiser and of the movie player's media
# libraries: lumopad as built (each in a module loaded on first use) against the same start-up
# with the engine linked in, and with the synthesiser's or the media libraries loaded at start as
# linking would, and with a shared GL context made at start; then the time to open the browser
# with both panes, and to play the first note.
#
#   bench/startup.sh [build-folder] [runs]      (defaults: build, 7)
#
# A start is timed from launch until the last window shown at start is on the screen; the memory is
# read two seconds later. Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise;
# under Xvfb:
#   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb bench/startup.sh
# Prints medians of warm starts (one unmeasured start of each first, so all find the libraries in
# the page cache).
set -eu

build=${1:-build}
runs=${2:-7}
cmake --build "$build" --target lumopad_bench >/dev/null
bin="$build/bin"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QT_LOGGING_RULES="qt.webenginecontext.info=false"
# The engine refuses to run as root with its sandbox on; a benchmark run as root has to say so.
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT

probe() {  # probe NAME [VAR=VALUE...]: one start, its report line prefixed with the name
    name=$1
    shift
    line=$(env "$@" LUMOPAD_PROBE_T0_NS="$(date +%s%N)" "$bin/$name" 2>/dev/null)
    echo "$name $line" | tr '\n' ' '
    echo
}

probe bare_widgets_probe >/dev/null
probe bare_three_windows_probe >/dev/null
probe lumopad_probe >/dev/null
probe lumopad_probe_webengine >/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
    probe bare_widgets_probe >>"$results"
    probe bare_three_windows_probe >>"$results"
    probe lumopad_probe >>"$results"
    probe lumopad_probe_webengine >>"$results"
    probe lumopad_probe LD_PRELOAD=libfluidsynth.so.3 | sed 's/^lumopad_probe /synthesiser_linked /' >>"$results"
    probe lumopad_probe LD_PRELOAD="libQt6Multimedia.so.6 libQt6MultimediaWidgets.so.6" |
        sed 's/^lumopad_probe /multimedia_linked /' >>"$results"
    probe lumopad_probe LUMOPAD_PROBE_GL_AT_START=1 | sed 's/^lumopad_probe /gl_context_at_start /' >>"$results"
    i=$((i + 1))
done
i=0
while [ "$i" -lt $(( (runs + 2) / 3 )) ]; do
    probe lumopad_probe LUMOPAD_PROBE_BROWSER=1 | sed 's/^lumopad_probe /browser /' >>"$results"
    probe lumopad_probe LUMOPAD_PROBE_FIRST_NOTE=1 | sed 's/^lumopad_probe /first_note /' >>"$results"
    i=$((i + 1))
done

median() {  # median ROW-PREFIX KEY
    grep "^$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {  # ratio VALUE REFERENCE
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'
}

echo "platform: $QT_QPA_PLATFORM, $runs starts each (medians)"
printf '%-34s %10s %10s %10s %8s\n' "" "start ms" "RSS kB" "PSS kB" "engine"
for p in bare_widgets_probe bare_three_windows_probe lumopad_probe lumopad_probe_webengine synthesiser_linked multimedia_linked \
    gl_context_at_start; do
    printf '%-34s %10s %10s %10s %8s\n' "$p" "$(median "$p" start_ms)" "$(median "$p" rss_kb)" \
        "$(median "$p" pss_kb)" "$(median "$p" engine_mapped)"
done
printf '%-34s %10s %10s %10s\n' "lumopad / bare Qt Widgets" \
    "$(ratio "$(median lumopad_probe start_ms)" "$(median bare_widgets_probe start_ms)")" \
    "$(ratio "$(median lumopad_probe rss_kb)" "$(median bare_widgets_probe rss_kb)")" \
    "$(ratio "$(median lumopad_probe pss_kb)" "$(median bare_widgets_probe pss_kb)")"
printf '%-34s %10s %10s %10s\n' "bare three windows / bare" \
    "$(ratio "$(median bare_three_windows_probe start_ms)" "$(median bare_widgets_probe start_ms)")" \
    "$(ratio "$(median bare_three_windows_probe rss_kb)" "$(median bare_widgets_probe rss_kb)")" \
    "$(ratio "$(median bare_three_windows_probe pss_kb)" "$(median bare_widgets_probe pss_kb)")"
printf '%-34s %10s %10s %10s\n' "lumopad / bare three windows" \
    "$(ratio "$(median lumopad_probe start_ms)" "$(median bare_three_windows_probe start_ms)")" \
    "$(ratio "$(median lumopad_probe rss_kb)" "$(median bare_three_windows_probe rss_kb)")" \
    "$(ratio "$(median lumopad_probe pss_kb)" "$(median bare_three_windows_probe pss_kb)")"
echo
echo "browser window ($(grep -c '^browser ' "$results") opens, medians):"
echo "  shown with both panes made:     $(median browser browser_shown_ms) ms"
echo "  both panes loaded a blank page: $(median browser browser_ready_ms) ms"
echo "  program PSS then:               $(median browser browser_pss_kb) kB"
echo "  engine helper processes:        $(median browser helpers), PSS $(median browser helpers_pss_kb) kB"
echo
echo "first note ($(grep -c '^first_note ' "$results") plays, medians):"
echo "  synthesiser made and note on:   $(median first_note first_note_ms) ms"
echo "  program RSS / PSS then:         $(median first_note note_rss_kb) / $(median first_note note_pss_kb) kB"
