#!/bin/sh
# The window front end's sound on ALSA devices that are no sound card, under
# a virtual X server. ALSA's null device takes sound as fast as it is given.
#   window_audio.sh slow-start READER SHIM: on the null device, with the
#     start of the device held up (SHIM), the reader still runs to its sign-off
#   window_audio.sh wall-clock READER: on the null device the machine keeps
#     to the wall clock: its WAV is no longer than the run took
#   window_audio.sh no-device READER: on a card that is not there, the one
#     thing said is the note that there is no sound
set -eu
mode=$1 reader=$2 shim=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=alsa AUDIODEV=null
case $mode in
  no-device)
    printf 2 | AUDIODEV=hw:9 "$reader" --max-frames 20 >/dev/null 2>"$work/errors.txt"
    if [ "$(grep -c . "$work/errors.txt")" -ne 1 ] || ! grep -q '^note: no audio device' "$work/errors.txt"; then
      cat "$work/errors.txt"
      exit 1
    fi
    ;;
  slow-start)
    printf 2 | LD_PRELOAD="$shim" "$reader" --max-frames 70 >"$work/out.txt"
    grep -q 'ZOLUM = LAME' "$work/out.txt"
    ;;
  wall-clock)
    start=$(date +%s%N)
    printf 2 | "$reader" --max-frames 140 --wav "$work/sound.wav" >/dev/null
    end=$(date +%s%N)
    bytes=$(stat -c %s "$work/sound.wav")
    # 44 header bytes, then 4 bytes a frame at 48000 Hz; a tenth of a second
    # of slack for the device's buffer.
    if [ $(( (bytes - 44) / 192 )) -gt $(( (end - start) / 1000000 + 100 )) ]; then
      echo "$(( (bytes - 44) / 192 )) ms of sound in $(( (end - start) / 1000000 )) ms"
      exit 1
    fi
    ;;
esac
