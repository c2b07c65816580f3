#!/bin/sh
# Regenerates every clip in assets/sounds/ from scratch.
#   tools/sound/make_sounds.sh            all clips
#   tools/sound/make_sounds.sh Error ...  only the named clips
# Needs python3 and sox with Vorbis support (Debian: sox libsox-fmt-all).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/assets/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

python3 "$here/synth.py" "$work" "$@"

# Vorbis quality 4, 44.1 kHz; effects are mono, music is stereo.
enc="-r 44100 -C 4"

effect() { # name peak_dB [extra sox effects...]
    name=$1; peak=$2; shift 2
    [ -f "$work/$name.wav" ] || return 0
    # 4 ms of lead-in silence keeps the codec's pre-echo off the first sample
    sox "$work/$name.wav" $enc "$out/$name.ogg" pad 0.004 "$@" norm "$peak"
    echo "made $name.ogg"
}

# A loop is processed as three copies end to end and the middle copy is kept,
# so the reverb tail from the end of the loop rings on into its start exactly
# as it does when the engine loops the clip.
# The music is Vorbis quality 3, not 4: against the lossless mix
# (compare_music.py) its band loudness strays 0.6-0.7 dB on average, under
# the 1 dB anyone notices, for 10 % fewer bytes; quality 2 strays 0.8-1.0 dB
# with its loudest 5 % of frames off by 3.7-5.6 dB (docs/benchmarks.md).
# MUSIC_WAV_DIR=DIR keeps the lossless mix there, for such comparisons.
music() { # name
    name=$1
    [ -f "$work/$name.wav" ] || return 0
    n=$(soxi -s "$work/$name.wav")
    sox "$work/$name.wav" "$work/$name.wav" "$work/$name.wav" -r 44100 -b 16 "$work/$name.mix.wav" \
        reverb 22 50 65 100 8 \
        trim "${n}s" "${n}s" \
        norm -12
    sox "$work/$name.mix.wav" -C 3 "$out/$name.ogg"
    if [ -n "${MUSIC_WAV_DIR:-}" ]; then cp "$work/$name.mix.wav" "$MUSIC_WAV_DIR/$name.wav"; fi
    echo "made $name.ogg ($n samples a loop)"
}

# name, peak level in dBFS, extra effects; clips with a reverb get room for its
# tail (pad) and end in a fade, which also caps their length.
effect ButtonClick   -5
effect ToolClick     -5
effect Error         -6.5
effect TimeCountdown -5
effect PopUp         -6
effect TaskCompleted -4   gain -6 pad 0 0.05 reverb 15 50 30 100 0 fade q 0 0.78 0.1
effect LevelCleared  -3.5 gain -6 pad 0 0.3 reverb 30 50 50 100 0 fade q 0 2.95 0.45
effect LevelFailed   -4   gain -6 pad 0 0.3 reverb 30 50 50 100 0 fade q 0 2.85 0.45

music MenuMusic
music GameplayMusic
