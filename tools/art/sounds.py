"""Makes the looped music and the short effects.

The notes are synthesised here (plucked zither, bamboo flute, bells, wood block),
sox adds the room and the level, lame encodes. A music track is rendered as three
copies of one exactly periodic loop; the middle copy, cut out after the reverb, is
the steady state of the loop, so its end runs into its start without a seam.
"""

import hashlib
import math
import os
import subprocess
import wave

import numpy as np

from recipes import RecipeError, choice, number

RATE = 22050

# Pentatonic modes, semitones above the tonic.
MODES = {
    "gong": [0, 2, 4, 7, 9],
    "shang": [0, 2, 5, 7, 10],
    "jue": [0, 3, 5, 8, 10],
    "zhi": [0, 2, 5, 7, 9],
    "yu": [0, 3, 5, 7, 10],
}
NOTES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
         "A#": 10, "B": 11}

MUSIC_KEYS = {"seconds", "tempo", "key", "mode", "seed", "lead", "bed", "bitrate", "swing"}
EFFECT_KEYS = {"type", "pitch", "bitrate"}
EFFECTS = ["click", "right", "wrong", "thud", "success", "fail", "coin", "tick"]
KINDS = {"music": MUSIC_KEYS, **{t: EFFECT_KEYS for t in EFFECTS}}


def _freq(entry, name):
    n = name[:-1]
    try:
        octave = int(name[-1])
    except ValueError:
        octave = None
    if n not in NOTES or octave is None:
        raise RecipeError(entry.path, entry.line, f"key must be a note like D4, got '{name}'")
    midi = 12 * (octave + 1) + NOTES[n]
    return 440.0 * 2 ** ((midi - 69) / 12)


def check(entry):
    if entry.kind == "music":
        number(entry, "seconds", 16, 10, 20)
        number(entry, "tempo", 72, 40, 160)
        number(entry, "swing", 0, 0, 0.4)
        _freq(entry, entry.params.get("key", "D4"))
        choice(entry, "mode", "gong", list(MODES))
        choice(entry, "lead", "zheng", ["zheng", "flute", "bell"])
        choice(entry, "bed", "arp", ["arp", "drone", "both"])
    else:
        number(entry, "pitch", 0, -12, 12)
    choice(entry, "bitrate", "48" if entry.kind == "music" else "64",
           ["32", "40", "48", "56", "64", "80", "96"])


# ---------------------------------------------------------------- instruments


def _t(dur):
    return np.arange(int(dur * RATE)) / RATE


def zheng(freq, dur, vel=1.0):
    """Plucked zither: bright partials that die away faster the higher they are."""
    t = _t(dur)
    out = np.zeros_like(t)
    bend = 1 + 0.004 * np.exp(-t * 30)  # the string settles after the pluck
    for k in range(1, 9):
        amp = 1.0 / k ** 1.1
        decay = 1.6 + 0.9 * k
        out += amp * np.exp(-t * decay) * np.sin(2 * math.pi * freq * k * 1.0007 ** k * bend * t)
    attack = np.minimum(1, t / 0.004)
    noise = np.random.default_rng(int(freq)).normal(0, 1, len(t)) * np.exp(-t * 120) * 0.15
    return (out * attack + noise) * vel * 0.35


def flute(freq, dur, vel=1.0):
    """Bamboo flute: a breathy near-sine with late vibrato."""
    t = _t(dur)
    vib = 1 + 0.005 * np.sin(2 * math.pi * 5.2 * t) * np.clip((t - 0.25) / 0.3, 0, 1)
    phase = 2 * math.pi * freq * np.cumsum(vib) / RATE
    tone = np.sin(phase) + 0.22 * np.sin(2 * phase) + 0.06 * np.sin(3 * phase)
    rng = np.random.default_rng(int(freq * 7))
    breath = np.convolve(rng.normal(0, 1, len(t)), np.ones(6) / 6, "same") * 0.05
    env = np.minimum(1, t / 0.07) * np.clip((dur - t) / 0.18, 0, 1)
    return (tone + breath) * env * vel * 0.3


def bell(freq, dur, vel=1.0):
    """A small bronze bell: inharmonic partials, long ring."""
    t = _t(dur)
    out = np.zeros_like(t)
    for ratio, amp, decay in ((1, 1, 2.2), (2.76, 0.45, 4), (5.4, 0.22, 7), (8.93, 0.1, 11)):
        out += amp * np.exp(-t * decay) * np.sin(2 * math.pi * freq * ratio * t)
    return out * np.minimum(1, t / 0.003) * vel * 0.3


def wood(freq, dur, vel=1.0):
    """A wood block: a short, damped knock."""
    t = _t(dur)
    body = np.sin(2 * math.pi * freq * t) * np.exp(-t * 60)
    body += 0.4 * np.sin(2 * math.pi * freq * 2.3 * t) * np.exp(-t * 90)
    click = np.random.default_rng(int(freq)).normal(0, 1, len(t)) * np.exp(-t * 600) * 0.3
    return (body + click) * vel * 0.6


def drone(freq, length, cycles):
    """A soft low pad whose swell repeats a whole number of times per loop."""
    t = np.arange(length) / RATE
    period = length / RATE
    swell = 0.65 + 0.35 * np.sin(2 * math.pi * cycles * t / period)
    tone = np.sin(2 * math.pi * freq * t) + 0.3 * np.sin(2 * math.pi * freq * 1.5 * t)
    tone += 0.15 * np.sin(2 * math.pi * freq * 2 * t)
    return tone * swell * 0.09


LEADS = {"zheng": zheng, "flute": flute, "bell": bell}

# ---------------------------------------------------------------- composing

RHYTHMS = [[1, 1, 1, 1], [2, 1, 1], [1.5, 0.5, 2], [1, 1, 2], [0.5, 0.5, 1, 2], [3, 1],
           [2, 2], [1, 0.5, 0.5, 2]]


def compose(entry):
    """Returns (loop samples, [(start s, freq, dur s, voice, velocity)], tonic)."""
    p = entry.params
    tempo = number(entry, "tempo", 72, 40, 160)
    seconds = number(entry, "seconds", 16, 10, 20)
    beat = 60.0 / tempo
    bars = max(4, int(round(seconds / (4 * beat) / 2)) * 2)
    if bars * 4 * beat > 20.5:
        bars -= 2
    tonic = _freq(entry, p.get("key", "D4"))
    scale = MODES[p.get("mode", "gong")]
    seed = hashlib.sha256(p.get("seed", entry.name).encode()).digest()
    rng = np.random.default_rng(int.from_bytes(seed[:8], "little"))
    lead = p.get("lead", "zheng")
    swing = number(entry, "swing", 0, 0, 0.4)

    def degree_freq(i):
        octave, step = divmod(i, len(scale))
        return tonic * 2 ** (octave + scale[step] / 12)

    notes = []
    pos, idx = 0.0, 0
    for bar in range(bars):
        pattern = RHYTHMS[rng.integers(len(RHYTHMS))]
        cadence = bar % 4 == 3 or bar == bars - 1
        if cadence:
            pattern = [1, 1, 2] if rng.random() < 0.5 else [2, 2]
        for n, length in enumerate(pattern):
            last = n == len(pattern) - 1
            if bar == 0 and n == 0:
                idx = 0 if rng.random() < 0.6 else 2
            elif cadence and last:
                # Phrases come home to the tonic (or its fifth halfway through).
                idx = 0 if bar == bars - 1 or bar % 8 == 7 else (2 if rng.random() < 0.5 else 0)
            else:
                step = rng.choice([-2, -1, -1, 1, 1, 2, 0], p=[.08, .28, .14, .28, .14, .06, .02])
                idx = int(np.clip(idx + step, -2, 7))
            start = pos + (swing * 0.5 * beat if length == 0.5 and n % 2 else 0)
            dur = length * beat
            voice_dur = dur * (1.6 if lead != "flute" else 0.97)
            notes.append((start, degree_freq(idx), voice_dur, lead, 0.95 if n == 0 else 0.8))
            pos += dur
    length = int(round(bars * 4 * beat * RATE))

    bed = p.get("bed", "arp")
    if bed in ("arp", "both"):
        roots = [0, 0, 3, 4] if rng.random() < 0.5 else [0, 4, 3, 0]
        for bar in range(bars):
            root = roots[bar % 4] - 5  # an octave below the tune
            figure = [0, 2, 5, 2, 3, 2, 5, 2] if bar % 2 == 0 else [0, 2, 3, 5, 7, 5, 3, 2]
            for k, off in enumerate(figure):
                start = (bar * 4 + k * 0.5) * beat
                notes.append((start, degree_freq(root + off), beat * 1.8, "zheng",
                              0.38 if k == 0 else 0.26))
    return length, notes, tonic, bars


def render_music(entry):
    length, notes, tonic, bars = compose(entry)
    tail = int(4 * RATE)
    buf = np.zeros(length + tail)
    for start, freq, dur, voice, vel in notes:
        s = int(round(start * RATE))
        tone = LEADS[voice](freq, dur, vel)
        end = min(len(buf), s + len(tone))
        buf[s:end] += tone[: end - s]
    buf[:tail] += buf[length:length + tail]  # ringing notes carry over into the start
    loop = buf[:length]
    if entry.params.get("bed", "arp") in ("drone", "both"):
        loop = loop + drone(tonic / 2, length, max(1, bars // 4))
    return loop


# ---------------------------------------------------------------- effects


def _cat(parts):
    return np.concatenate(parts)


def _place(total, events):
    out = np.zeros(int(total * RATE))
    for start, tone in events:
        s = int(start * RATE)
        e = min(len(out), s + len(tone))
        out[s:e] += tone[: e - s]
    return out


def render_effect(entry):
    kind = entry.kind
    shift = 2 ** (number(entry, "pitch", 0, -12, 12) / 12)
    d = 293.66 * shift  # D4
    penta = [1, 9 / 8, 5 / 4, 3 / 2, 5 / 3, 2, 9 / 4, 5 / 2, 3]
    if kind == "click":
        return wood(1150 * shift, 0.09) * 0.9
    if kind == "tick":
        return _place(0.45, [(0, wood(2000 * shift, 0.05)), (0.22, wood(1500 * shift, 0.05) * 0.6)])
    if kind == "thud":
        return wood(170 * shift, 0.25) + wood(120 * shift, 0.25) * 0.5
    if kind == "right":
        return _place(0.9, [(0, bell(d * 2 * penta[3], 0.8)), (0.12, bell(d * 4, 0.78))])
    if kind == "wrong":
        low = [(0, zheng(d * 0.5 * penta[2], 0.6, 0.9)), (0.16, zheng(d * 0.5, 0.6, 0.9)),
               (0, wood(200 * shift, 0.2) * 0.6)]
        return _place(0.8, low)
    if kind == "coin":
        return _place(0.8, [(0, bell(d * 4 * penta[4], 0.6)), (0.08, bell(d * 8, 0.7))])
    if kind == "success":
        run = [(k * 0.11, zheng(d * penta[k], 1.4, 0.9)) for k in range(6)]
        run += [(0.66, bell(d * 4, 1.4)), (0.66, zheng(d * 2, 1.6))]
        return _place(2.2, run)
    if kind == "fail":
        run = [(k * 0.22, flute(d * [2, 5 / 3, 3 / 2, 5 / 4][k] / 2 * 2, 0.5, 0.9))
               for k in range(3)]
        run += [(0.66, flute(d, 1.1, 0.9))]
        return _place(1.9, run)
    raise RecipeError(entry.path, entry.line, f"unknown effect type '{kind}'")


# ---------------------------------------------------------------- files


def _write_wav(path, samples):
    peak = np.max(np.abs(samples)) or 1.0
    data = (np.clip(samples / peak * 0.8, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def _run(cmd):
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {res.stderr.strip()[:300]}")


def make(entry, target, tmp_dir):
    base = os.path.join(tmp_dir, f"{os.getpid()}-{entry.name}")
    raw, cooked = base + ".raw.wav", base + ".wav"
    final_tmp = base + ".out" + os.path.splitext(entry.name)[1]
    try:
        if entry.kind == "music":
            loop = render_music(entry)
            _write_wav(raw, np.tile(loop, 3))
            n = len(loop)
            _run(["sox", raw, cooked, "highpass", "60", "reverb", "45", "50", "75",
                  "trim", f"{n}s", f"{n}s", "gain", "-n", "-4"])
        else:
            sig = render_effect(entry)
            pad = np.zeros(int(0.25 * RATE))
            _write_wav(raw, np.concatenate([sig, pad]))
            _run(["sox", raw, cooked, "highpass", "80", "reverb", "20", "50", "40",
                  "gain", "-n", "-2", "reverse", "silence", "1", "0.01", "-60d", "reverse"])
        if entry.name.endswith(".wav"):
            os.replace(cooked, final_tmp)
        else:
            rate = entry.params.get("bitrate", "48" if entry.kind == "music" else "64")
            _run(["lame", "--quiet", "--nohist", "-m", "m", "--cbr", "-b", rate, cooked,
                  final_tmp])
        os.replace(final_tmp, target)
    finally:
        for f in (raw, cooked, final_tmp):
            if os.path.exists(f):
                os.unlink(f)
