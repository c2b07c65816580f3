#!/usr/bin/env python3
"""Synthesiser for the game's sound effects and music (python3 standard library only).

Writes dry 16-bit WAV files into an output folder; make_sounds.sh then runs them
through sox (reverb, level, Vorbis encoding).

Every note gets an attack ramp and a release fade, so nothing starts or stops
with a step. The music tracks are rendered onto a circular buffer whose length
is a whole number of bars: any tail that rings past the end of the loop is
added back onto its beginning, which makes the loop point seamless.

Usage: synth.py OUTDIR
"""

import array
import math
import os
import random
import sys
import wave

SR = 44100
TWO_PI = 2.0 * math.pi

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'C4' -> 60, 'Bb3' -> 58."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE_INDEX[pitch]


def freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------- envelopes

def envelope(n_hold, attack, release, tau=None, floor=0.0):
    """Envelope of n_hold samples plus a cosine release.

    attack: seconds of raised-cosine rise; tau: time constant of an exponential
    decay towards `floor` (None = sustain at 1); release: seconds of cosine fade
    to zero after the hold part.
    """
    na = max(1, int(attack * SR))
    nr = max(1, int(release * SR))
    total = n_hold + nr
    out = [0.0] * total
    k = math.exp(-1.0 / (tau * SR)) if tau else 1.0
    level = 1.0
    for i in range(n_hold):
        a = 0.5 - 0.5 * math.cos(math.pi * i / na) if i < na else 1.0
        out[i] = a * (floor + (1.0 - floor) * level)
        level *= k
    last = out[n_hold - 1] if n_hold > 0 else 0.0
    for j in range(nr):
        out[n_hold + j] = last * (0.5 + 0.5 * math.cos(math.pi * (j + 1) / nr))
    return out


def additive(f, env, partials, vibrato=0.0, vib_rate=5.0, vib_delay=0.2, detune=0.0, seed=0):
    """Sum of sine partials under an envelope.

    partials: list of (ratio, amplitude, decay_tau or None). A partial with a
    decay fades faster than the main envelope (a mallet's bright strike).
    """
    n = len(env)
    out = [0.0] * n
    rng = random.Random(seed)
    for ratio, amp, tau in partials:
        for d in ((-detune, detune) if detune else (0.0,)):
            fr = f * ratio * (1.0 + d)
            if fr > SR * 0.45:
                continue
            ph = rng.random() * TWO_PI if detune else 0.0
            step = TWO_PI * fr / SR
            k = math.exp(-1.0 / (tau * SR)) if tau else 1.0
            lvl = amp / (2.0 if detune else 1.0)
            sin = math.sin
            if vibrato:
                vstep = TWO_PI * vib_rate / SR
                vd = int(vib_delay * SR)
                for i in range(n):
                    depth = vibrato * min(1.0, max(0.0, (i - vd) / (0.3 * SR)))
                    ph += step * (1.0 + depth * sin(vstep * i))
                    out[i] += lvl * sin(ph) * env[i]
                    lvl *= k
            else:
                for i in range(n):
                    ph += step
                    out[i] += lvl * sin(ph) * env[i]
                    lvl *= k
    return out


# ------------------------------------------------------------- instruments

def inst_lead(f, dur):
    """Soft rounded lead with a gentle vibrato (menu melody)."""
    env = envelope(int(dur * SR), 0.03, 0.14, tau=0.9, floor=0.55)
    return additive(f, env, [(1, 1.0, None), (2, 0.30, None), (3, 0.10, 0.6), (4, 0.04, 0.3)],
                    vibrato=0.003, vib_rate=5.2)


def inst_mallet(f, dur):
    """Marimba-like mallet (gameplay melody): sine body and a quickly fading strike."""
    hold = min(dur, 0.9)
    env = envelope(int(hold * SR), 0.004, 0.08, tau=0.42, floor=0.0)
    return additive(f, env, [(1, 1.0, None), (2, 0.18, 0.25), (4.0, 0.22, 0.035), (3, 0.06, 0.12)])


def inst_pad(f, dur):
    """Warm sustained pad with a slight chorus (chords)."""
    env = envelope(int(dur * SR), 0.25, 0.45, tau=3.0, floor=0.6)
    return additive(f, env, [(1, 1.0, None), (2, 0.22, None), (3, 0.08, None)], detune=0.0015,
                    seed=int(f))


def inst_pluck(f, dur):
    """Short harp-like pluck (arpeggios and off-beat chord stabs)."""
    hold = min(dur, 0.5)
    env = envelope(int(hold * SR), 0.003, 0.06, tau=0.22, floor=0.0)
    return additive(f, env, [(1, 1.0, None), (2, 0.35, 0.15), (3, 0.15, 0.08), (5, 0.05, 0.04)])


def inst_bass(f, dur):
    """Round bass with enough upper harmonics to be heard on small speakers."""
    env = envelope(int(dur * SR), 0.008, 0.07, tau=0.7, floor=0.35)
    return additive(f, env, [(1, 1.0, None), (2, 0.45, 0.5), (3, 0.18, 0.3), (4, 0.06, 0.2)])


def inst_bell(f, dur):
    """Bright bell for chimes: slightly inharmonic upper partials that fade early."""
    env = envelope(int(dur * SR), 0.002, 0.05, tau=0.35, floor=0.0)
    return additive(f, env, [(1, 1.0, None), (2.0, 0.35, 0.18), (3.01, 0.12, 0.08), (4.2, 0.08, 0.05)])


def inst_brass(f, dur):
    """Soft brass-like tone for the fanfare: harmonics swell in after the attack."""
    n = int(dur * SR)
    env = envelope(n, 0.025, 0.12, tau=1.5, floor=0.6)
    out = [0.0] * len(env)
    step = TWO_PI * f / SR
    sin = math.sin
    for h, amp in ((1, 1.0), (2, 0.5), (3, 0.32), (4, 0.18), (5, 0.1), (6, 0.05)):
        if f * h > SR * 0.45:
            continue
        ph = 0.0
        s = step * h
        rise = 0.03 * h * SR
        for i in range(len(env)):
            ph += s
            bright = min(1.0, (i + 1) / rise) if h > 1 else 1.0
            out[i] += amp * bright * sin(ph) * env[i]
    return out


INSTRUMENTS = {"lead": inst_lead, "mallet": inst_mallet, "pad": inst_pad, "pluck": inst_pluck,
               "bass": inst_bass, "bell": inst_bell, "brass": inst_brass}


# --------------------------------------------------------------- percussion

class Noise:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def take(self, n):
        g = self.rng.uniform
        return [g(-1.0, 1.0) for _ in range(n)]


def onepole_lp(x, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    lp = onepole_lp(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, lo, hi):
    return onepole_lp(highpass(x, lo), hi)


def perc_env(n, attack, tau):
    na = max(1, int(attack * SR))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    lvl = 1.0
    for i in range(n):
        a = i / na if i < na else 1.0
        # last 3 ms fade to exactly zero
        tail = min(1.0, (n - 1 - i) / (0.003 * SR))
        out[i] = a * lvl * tail
        lvl *= k
    return out


def drum_kick(noise):
    n = int(0.32 * SR)
    env = perc_env(n, 0.002, 0.09)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        f = 48.0 + 70.0 * math.exp(-i / (0.03 * SR))
        ph += TWO_PI * f / SR
        out[i] = math.sin(ph) * env[i]
    return out


def drum_hat(noise, tau=0.025):
    n = int(0.12 * SR)
    x = highpass(highpass(noise.take(n), 6000), 6000)
    env = perc_env(n, 0.001, tau)
    return [a * b for a, b in zip(x, env)]


def drum_shaker(noise):
    n = int(0.14 * SR)
    x = bandpass(noise.take(n), 4000, 9000)
    na = int(0.018 * SR)
    env = perc_env(n, 0.001, 0.035)
    for i in range(min(na, n)):
        env[i] *= i / na
    return [a * b for a, b in zip(x, env)]


def drum_clap(noise):
    n = int(0.25 * SR)
    x = bandpass(noise.take(n), 900, 3500)
    env = perc_env(n, 0.002, 0.06)
    body = [math.sin(TWO_PI * 190.0 * i / SR) * math.exp(-i / (0.03 * SR)) for i in range(n)]
    return [a * b * 1.4 + 0.35 * c * b for a, b, c in zip(x, env, body)]


DRUMS = {"kick": drum_kick, "hat": drum_hat, "shaker": drum_shaker, "clap": drum_clap}


# ------------------------------------------------------------------ output

def write_wav(path, channels, peak_db=-1.0):
    """Write 16-bit PCM. channels: list of equal-length float lists. Normalised to peak_db."""
    peak = max(max(abs(v) for v in ch) for ch in channels) or 1.0
    g = 10 ** (peak_db / 20.0) / peak * 32767.0
    data = array.array("h")
    n = len(channels[0])
    if len(channels) == 1:
        c0 = channels[0]
        data.extend(int(round(c0[i] * g)) for i in range(n))
    else:
        c0, c1 = channels
        for i in range(n):
            data.append(int(round(c0[i] * g)))
            data.append(int(round(c1[i] * g)))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


# ---------------------------------------------------------------- effects

class Clip:
    """A mono buffer that notes are mixed into (linear, not circular)."""

    def __init__(self, seconds):
        self.buf = [0.0] * int(seconds * SR)

    def add(self, samples, at, gain=1.0):
        start = int(at * SR)
        buf = self.buf
        end = min(len(buf), start + len(samples))
        for i in range(start, end):
            buf[i] += gain * samples[i - start]

    def note(self, inst, name, at, dur, gain=1.0):
        self.add(INSTRUMENTS[inst](freq(midi(name)), dur), at, gain)

    def fade_end(self, seconds=0.01):
        n = int(seconds * SR)
        L = len(self.buf)
        for j in range(n):
            self.buf[L - n + j] *= 0.5 + 0.5 * math.cos(math.pi * (j + 1) / n)


def sweep_tone(seconds, f0, f1, attack, tau, shape="exp"):
    n = int(seconds * SR)
    env = perc_env(n, attack, tau)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t if shape == "exp" else f0 + (f1 - f0) * t
        ph += TWO_PI * f / SR
        out[i] = math.sin(ph) * env[i]
    return out


def fx_button_click():
    # a soft falling sine blip with a little body underneath
    c = Clip(0.08)
    c.add(sweep_tone(0.05, 1400, 520, 0.0015, 0.018), 0.0, 1.0)
    c.add(sweep_tone(0.05, 700, 300, 0.002, 0.015), 0.0, 0.35)
    c.fade_end(0.005)
    return c.buf


def fx_tool_click():
    # a dry wooden pick-up tick: short high blip plus a noise transient
    c = Clip(0.07)
    c.add(sweep_tone(0.035, 2400, 1700, 0.0008, 0.008), 0.0, 1.0)
    c.add(sweep_tone(0.05, 900, 820, 0.001, 0.012), 0.0, 0.45)
    nz = onepole_lp(svf_sweep(Noise(11).take(int(0.012 * SR)), 3200, 3000, 2.0), 6000)
    env = perc_env(len(nz), 0.0005, 0.003)
    c.add([a * b for a, b in zip(nz, env)], 0.0, 0.5)
    c.fade_end(0.004)
    return c.buf


def fx_error():
    # two soft low buzzes, rounded off with a low-pass: a friendly "uh-uh"
    c = Clip(0.5)
    for k, (at, f) in enumerate(((0.0, 150.0), (0.21, 138.0))):
        n_hold = int(0.15 * SR)
        env = envelope(n_hold, 0.012, 0.05, tau=0.4, floor=0.5)
        tone = [0.0] * len(env)
        for h in range(1, 8, 2):  # a few odd harmonics: a square wave, softened
            step = TWO_PI * f * h / SR
            step2 = TWO_PI * f * 1.045 * h / SR
            amp = 1.0 / h
            for i in range(len(env)):
                tone[i] += amp * (math.sin(step * i) + 0.6 * math.sin(step2 * i)) * env[i]
        c.add(onepole_lp(onepole_lp(tone, 1000), 1400), at, 1.0)
    c.fade_end(0.01)
    return c.buf


def fx_task_completed():
    # a quick rising bell arpeggio, C6 E6 G6 with a soft C7 sparkle
    c = Clip(0.75)
    for i, (name, g) in enumerate((("C6", 0.8), ("E6", 0.75), ("G6", 0.8), ("C7", 0.35))):
        c.note("bell", name, 0.055 * i, 0.6 - 0.055 * i, g)
    c.note("bell", "C5", 0.0, 0.5, 0.3)
    c.fade_end(0.02)
    return c.buf


def fx_time_countdown():
    # a wood-block "tock" at about 1 kHz
    c = Clip(0.22)
    c.add(sweep_tone(0.2, 1150, 1030, 0.001, 0.035), 0.0, 1.0)
    c.add(sweep_tone(0.2, 2590, 2500, 0.0008, 0.012), 0.0, 0.25)
    c.add(sweep_tone(0.2, 520, 500, 0.002, 0.03), 0.0, 0.35)
    c.fade_end(0.01)
    return c.buf


def svf_sweep(x, f0, f1, q):
    """Two cascaded state-variable band-passes whose centre glides from f0 to f1."""
    n = len(x)
    out = list(x)
    for _ in range(2):
        low = band = 0.0
        y = [0.0] * n
        for i in range(n):
            fc = f0 * (f1 / f0) ** (i / n)
            f = 2.0 * math.sin(math.pi * fc / SR)
            low += f * band
            high = out[i] - low - band / q
            band += f * high
            y[i] = band
        out = y
    return out


def fx_popup():
    # a soft, airy upward whoosh (band-passed noise gliding up) ending in a light "pop"
    seconds = 0.3
    n = int(seconds * SR)
    air = svf_sweep(Noise(5).take(n), 350.0, 2600.0, 1.8)
    for i in range(n):
        t = i / n
        rise = math.sin(0.5 * math.pi * min(1.0, t / 0.65)) ** 2
        fall = 0.5 + 0.5 * math.cos(math.pi * max(0.0, (t - 0.65) / 0.35))
        air[i] *= rise * fall
    c = Clip(0.38)
    c.add(air, 0.0, 1.0)
    c.add(sweep_tone(0.12, 420, 950, 0.012, 0.045), 0.2, 0.5)
    c.fade_end(0.01)
    return c.buf


def fx_level_cleared():
    # a cheerful brass-and-bell fanfare in C: G4 C5 E5 | G5 . E5 G5 | C6 chord
    c = Clip(2.7)
    line = [("G4", 0.0, 0.14), ("C5", 0.15, 0.14), ("E5", 0.30, 0.14), ("G5", 0.45, 0.34),
            ("E5", 0.82, 0.12), ("G5", 0.96, 0.12), ("C6", 1.10, 1.1)]
    for name, at, dur in line:
        c.note("brass", name, at, dur, 0.55)
        c.note("bell", name, at, min(dur, 0.5), 0.25)
    for name in ("C4", "E4", "G4", "C5"):
        c.note("brass", name, 1.10, 1.1, 0.22)
    c.note("bass", "C3", 1.10, 1.1, 0.4)
    # sparkle: a little run of high bells over the last chord
    for i, name in enumerate(("G6", "C7", "E7", "G7")):
        c.note("bell", name, 1.22 + 0.07 * i, 0.5, 0.12)
    c.fade_end(0.05)
    return c.buf


def fx_level_failed():
    # a friendly descending phrase that lands softly on a warm chord
    c = Clip(2.6)
    line = [("E5", 0.0, 0.3), ("D5", 0.32, 0.3), ("C5", 0.64, 0.3), ("A4", 0.96, 0.5)]
    for name, at, dur in line:
        c.note("lead", name, at, dur, 0.6)
        c.note("pluck", name, at, dur, 0.25)
    for name in ("F3", "A3", "C4", "E4"):
        c.note("pad", name, 1.0, 1.05, 0.22)
    c.note("lead", "G4", 1.5, 0.75, 0.55)
    c.note("bass", "F2", 1.0, 1.2, 0.35)
    c.fade_end(0.05)
    return c.buf


EFFECTS = {
    "ButtonClick": fx_button_click,
    "ToolClick": fx_tool_click,
    "Error": fx_error,
    "TaskCompleted": fx_task_completed,
    "TimeCountdown": fx_time_countdown,
    "PopUp": fx_popup,
    "LevelCleared": fx_level_cleared,
    "LevelFailed": fx_level_failed,
}


# ------------------------------------------------------------------- music

CHORD_TONES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10)}


def parse_chord(name):
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    return NOTE_INDEX[root], CHORD_TONES[name[len(root):]]


def voice_chord(name, low=53):
    """Close-position chord with every note at or above `low` (MIDI)."""
    root, tones = parse_chord(name)
    notes = []
    for t in tones:
        m = (root + t) % 12
        while m < low:
            m += 12
        notes.append(m)
    return sorted(notes)


def parse_bar(text):
    """'A4/1.5 C5/0.5 r/2' -> [(beat, beats, midi or None)], checked to fill four beats."""
    out, beat = [], 0.0
    for tok in text.split():
        name, beats = tok.split("/")
        beats = float(beats)
        out.append((beat, beats, None if name == "r" else midi(name)))
        beat += beats
    assert abs(beat - 4.0) < 1e-9, "bar does not add up to four beats: " + text
    return out


class Loop:
    """A stereo circular buffer a whole number of bars long."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.n = int(round(bars * 4 * self.beat * SR))
        self.l = [0.0] * self.n
        self.r = [0.0] * self.n
        self.noise = Noise(1234)

    def at(self, bar, beat):
        return int(round((bar * 4 + beat) * self.beat * SR))

    def add(self, samples, start, gain, pan):
        # equal-power pan, -1 left .. +1 right
        a = (pan + 1.0) * math.pi / 4.0
        gl, gr = gain * math.cos(a), gain * math.sin(a)
        n, L, R = self.n, self.l, self.r
        for i, v in enumerate(samples):
            j = (start + i) % n
            L[j] += gl * v
            R[j] += gr * v

    def note(self, inst, m, bar, beat, beats, gain, pan=0.0):
        s = INSTRUMENTS[inst](freq(m), beats * self.beat)
        self.add(s, self.at(bar, beat), gain, pan)

    def drum(self, kind, bar, beat, gain, pan=0.0):
        self.add(DRUMS[kind](self.noise), self.at(bar, beat), gain, pan)


def render_menu():
    """Relaxed menu tune in F major, 88 BPM, 24 bars: A B A'."""
    song = Loop(88, 24)
    chords = ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C",
              "Bb", "C", "Am", "Dm", "Gm", "C", "F", "C",
              "F", "Dm", "Bb", "C", "F", "Am", "Gm", "C"]
    melody = [
        "A4/1.5 C5/0.5 F5/1 E5/1", "D5/1.5 C5/0.5 A4/2", "Bb4/1 D5/1 F5/1 D5/1", "C5/1.5 Bb4/0.5 G4/2",
        "A4/1.5 C5/0.5 F5/1 G5/1", "E5/1.5 C5/0.5 A4/1 C5/1", "D5/1 Bb4/1 F5/1.5 D5/0.5", "E5/2 C5/1 r/1",
        "F5/0.5 D5/0.5 Bb4/0.5 D5/0.5 F5/1 G5/1", "E5/0.5 C5/0.5 G4/0.5 C5/0.5 E5/1.5 G5/0.5",
        "A5/1.5 G5/0.5 E5/1 C5/1", "D5/1.5 E5/0.5 F5/1 A4/1",
        "Bb4/1 D5/0.5 G5/0.5 F5/1 D5/1", "E5/1 G5/1 C6/1.5 Bb5/0.5", "A5/1.5 G5/0.5 F5/1 C5/1", "D5/1 E5/1 G5/2",
        "A4/1.5 C5/0.5 F5/1 A5/1", "G5/0.5 F5/0.5 D5/1 A4/2", "Bb4/1 D5/1 F5/1 Bb5/1", "A5/0.5 G5/0.5 E5/1 C5/2",
        "C5/1 F5/1 A5/1 G5/0.5 F5/0.5", "E5/1.5 D5/0.5 C5/1 E5/1", "D5/1 Bb4/1 G4/1 Bb4/1", "E5/1 D5/1 C5/1 r/1",
    ]
    arp_pattern = [0, 2, 1, 2, 3, 2, 1, 2]  # indexes into chord notes + octave
    for bar, (ch, mel) in enumerate(zip(chords, melody)):
        notes = voice_chord(ch, low=53)
        for i, m in enumerate(notes):
            song.note("pad", m, bar, 0, 4, 0.10, pan=(-0.5 + 0.5 * i))
        arp = notes[:3] + [notes[0] + 12]
        # the arpeggio thins out in the first section and fills in later
        for k, idx in enumerate(arp_pattern):
            if bar < 8 and k % 2:
                continue
            song.note("pluck", arp[idx] + 12, bar, 0.5 * k, 0.5, 0.10 if k % 2 == 0 else 0.07, pan=0.4)
        root = parse_chord(ch)[0]
        bass = 36 + root  # C2 .. B2
        song.note("bass", bass, bar, 0, 1.8, 0.42)
        song.note("bass", bass + 7, bar, 2, 1.3, 0.32)
        song.note("bass", bass + 12 if bar % 2 else bass, bar, 3.5, 0.45, 0.25)
        for beat, beats, m in parse_bar(mel):
            if m is not None:
                song.note("lead", m, bar, beat, beats * 0.92, 0.30, pan=-0.1)
                if bar >= 8:  # a quiet pluck doubling adds sparkle from the middle section on
                    song.note("pluck", m + 12, bar, beat, beats, 0.05, pan=-0.3)
        # light percussion
        for e in range(8):
            if e % 2 == 1:
                song.drum("shaker", bar, 0.5 * e, 0.10, pan=0.3)
        if bar >= 8:
            song.drum("kick", bar, 0, 0.35)
            song.drum("kick", bar, 2, 0.25)
            song.drum("hat", bar, 1, 0.06, pan=-0.3)
            song.drum("hat", bar, 3, 0.06, pan=-0.3)
    return song


def render_gameplay():
    """Bouncy gameplay tune in C major, 112 BPM, 32 bars: A A' B A''."""
    song = Loop(112, 32)
    chords = ["C", "G", "Am", "F", "C", "G", "F", "G",
              "C", "G", "Am", "F", "C", "G", "F", "G",
              "F", "G", "Em", "Am", "Dm", "G", "C", "G",
              "C", "G", "Am", "F", "F", "G", "C", "G"]
    a = ["E5/0.5 G5/0.5 r/0.5 G5/0.5 A5/0.5 G5/0.5 E5/1",
         "D5/0.5 G4/0.5 B4/0.5 D5/0.5 G5/1.5 r/0.5",
         "C5/0.5 E5/0.5 r/0.5 E5/0.5 A5/0.5 G5/0.5 E5/1",
         "F5/1 E5/0.5 D5/0.5 C5/1 r/1",
         "E5/0.5 G5/0.5 r/0.5 G5/0.5 C6/0.5 B5/0.5 G5/1",
         "B5/0.5 A5/0.5 G5/0.5 D5/0.5 B4/1 r/1",
         "A4/0.5 C5/0.5 F5/0.5 A5/0.5 G5/1 F5/1",
         "D5/1 B4/0.5 C5/0.5 D5/2"]
    a2 = list(a)
    a2[1] = "D5/0.5 G5/0.5 r/0.5 B5/0.5 A5/1 G5/1"
    a2[3] = "A5/0.5 G5/0.5 F5/0.5 E5/0.5 D5/1 C5/1"
    a2[6] = "C6/0.5 A5/0.5 F5/0.5 A5/0.5 G5/0.5 F5/0.5 E5/0.5 D5/0.5"
    a2[7] = "B4/1 D5/1 G5/1 r/1"
    b = ["A5/1.5 G5/0.5 F5/1 C5/1", "D5/1.5 E5/0.5 D5/1 B4/1", "G5/1.5 E5/0.5 B4/1 E5/1", "C5/1 E5/1 A5/2",
         "F5/1.5 E5/0.5 D5/1 A4/1", "B4/1 D5/1 G5/1 F5/1", "E5/1 G5/1 C6/1.5 B5/0.5", "D6/1 B5/1 G5/1 r/1"]
    a3 = ["G5/0.5 E5/0.5 r/0.5 G5/0.5 A5/0.5 G5/0.5 E5/0.5 C5/0.5",
          a[1],
          "E5/0.5 A5/0.5 r/0.5 A5/0.5 C6/0.5 B5/0.5 A5/1",
          "F5/1 A5/0.5 G5/0.5 F5/1 r/1",
          "A4/0.5 C5/0.5 F5/0.5 A5/0.5 G5/1 F5/1",
          "G5/0.5 F5/0.5 D5/0.5 B4/0.5 D5/1 r/1",
          "E5/1 D5/0.5 C5/0.5 G4/1 C5/1",
          "D5/1 r/1 B4/0.5 C5/0.5 D5/1"]
    melody = a + a2 + b + a3
    for bar, (ch, mel) in enumerate(zip(chords, melody)):
        section = bar // 8
        notes = voice_chord(ch, low=55)
        # off-beat chord stabs (pads instead in the contrasting section)
        if section == 2:
            for i, m in enumerate(notes):
                song.note("pad", m, bar, 0, 4, 0.09, pan=(-0.5 + 0.5 * i))
        for beat in (0.5, 1.5, 2.5, 3.5):
            for i, m in enumerate(notes):
                song.note("pluck", m, bar, beat, 0.3, 0.075 if section != 2 else 0.045, pan=0.35)
        root = parse_chord(ch)[0]
        bass = 36 + root  # C2 .. B2
        pattern = [(0, bass, 0.9), (1, bass + 12, 0.5), (2, bass + 7, 0.9), (3, bass + 12, 0.5)]
        if bar % 4 == 3:
            pattern[3] = (3, bass + 7, 0.5)
            pattern.append((3.5, bass + 9 if ch in ("F", "C", "G") else bass + 10, 0.4))
        for beat, m, beats in pattern:
            song.note("bass", m, bar, beat, beats, 0.40)
        for beat, beats, m in parse_bar(mel):
            if m is not None:
                song.note("mallet", m, bar, beat, beats, 0.34, pan=-0.15)
                if section == 3:  # the last section doubles the tune an octave lower, softly
                    song.note("lead", m - 12, bar, beat, beats * 0.9, 0.09, pan=0.1)
        # drums: kick 1 & 3, soft clap 2 & 4 (except the first section), hats on eighths
        song.drum("kick", bar, 0, 0.45)
        song.drum("kick", bar, 2, 0.35)
        if section != 0:
            song.drum("clap", bar, 1, 0.14, pan=0.1)
            song.drum("clap", bar, 3, 0.14, pan=0.1)
        for e in range(8):
            song.drum("hat", bar, 0.5 * e, 0.07 if e % 2 else 0.04, pan=-0.35)
    return song


MUSIC = {"MenuMusic": render_menu, "GameplayMusic": render_gameplay}


def main():
    outdir = sys.argv[1]
    only = set(sys.argv[2:])
    os.makedirs(outdir, exist_ok=True)
    for name, fn in EFFECTS.items():
        if only and name not in only:
            continue
        write_wav(os.path.join(outdir, name + ".wav"), [fn()], peak_db=-1.0)
        print("effect", name)
    for name, fn in MUSIC.items():
        if only and name not in only:
            continue
        song = fn()
        write_wav(os.path.join(outdir, name + ".wav"), [song.l, song.r], peak_db=-1.0)
        print("music", name, song.n, "samples")


if __name__ == "__main__":
    main()
