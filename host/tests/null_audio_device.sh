#!/bin/sh
# The window front end on ALSA's null device, which takes sound as fast as it
# is given, under a virtual X server.
#   null_audio_device.sh slow-start READER SHIM: the start of the device is
#     held up (SHIM), and the reader still runs to its sign-off
#   null_audio_device.sh wall-clock READER: the machine keeps to the wall
#     clock: its WAV is no longer than the run took
set -eu
mode=$1 reader=$2 shim=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=alsa AUDIODEV=null
case $mode in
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
