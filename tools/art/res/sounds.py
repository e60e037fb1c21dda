"""The seven short sound effects, synthesised and written as 8-bit mono WAVE
files at 22,050 samples a second.

Each sound is made from sines and filtered noise with a fixed seed, brought to
one comfortable peak level and given short fades so it starts and ends on
silence without a click."""
import math
import random
import wave

RATE = 22050
PEAK = 0.72
FADE_IN = 0.002   # seconds
FADE_OUT = 0.006


class BandPass:
    """A state-variable band-pass filter whose centre may move every sample;
    this form stays stable at any centre frequency."""

    def __init__(self, q):
        self.k = 1.0 / q
        self.ic1 = 0.0
        self.ic2 = 0.0

    def __call__(self, x, centre):
        g = math.tan(math.pi * min(centre, RATE * 0.45) / RATE)
        a1 = 1.0 / (1.0 + g * (g + self.k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - self.ic2
        v1 = a1 * self.ic1 + a2 * v3
        v2 = self.ic2 + a2 * self.ic1 + a3 * v3
        self.ic1 = 2 * v1 - self.ic1
        self.ic2 = 2 * v2 - self.ic2
        return v1


def _sweep(t, start, end):
    """A frequency moving from start to end evenly on a musical (log) scale."""
    return start * (end / start) ** t


def peel(count):
    """A short rip: crackling noise whose pitch rises as the sticker comes off."""
    noise = random.Random(2)
    band = BandPass(3.0)
    out = []
    crackle = 1.0
    for n in range(count):
        t = n / count
        if noise.random() < 0.05:
            crackle = 0.35 + noise.random() * 0.65
        crackle += (1.0 - crackle) * 0.02
        envelope = min(1.0, t / 0.15) * (1.0 - t) ** 0.6
        out.append(band(noise.uniform(-1, 1), _sweep(t, 700, 4200)) * crackle * envelope)
    return out


def stick(count):
    """A soft press: a low thump that drops in pitch, with a tiny pat on top."""
    noise = random.Random(4)
    band = BandPass(1.2)
    out = []
    phase = 0.0
    for n in range(count):
        t = n / RATE
        phase += 2 * math.pi * _sweep(n / count, 260, 95) / RATE
        thump = math.sin(phase) * math.exp(-t / 0.014)
        pat = band(noise.uniform(-1, 1), 1800) * math.exp(-t / 0.004)
        out.append(thump + 0.6 * pat)
    return out


def flip(count):
    """A swish: noise through a filter that sweeps up and back down."""
    noise = random.Random(1)
    band = BandPass(2.2)
    out = []
    for n in range(count):
        t = n / count
        centre = 600 + 2600 * math.sin(math.pi * t) ** 1.5
        envelope = math.sin(math.pi * t) ** 1.2
        out.append(band(noise.uniform(-1, 1), centre) * envelope)
    return out


def remove(count):
    """A bloop: a round tone sliding down, with a little wobble."""
    out = []
    phase = 0.0
    for n in range(count):
        t = n / count
        seconds = n / RATE
        frequency = _sweep(t, 880, 190) * (1 + 0.03 * math.sin(2 * math.pi * 28 * seconds))
        phase += 2 * math.pi * frequency / RATE
        envelope = min(1.0, t / 0.06) * (1.0 - t) ** 1.4
        out.append((math.sin(phase) + 0.25 * math.sin(2 * phase)) * envelope)
    return out


def clear(count):
    """A broom: two strokes of soft, airy noise, the second one longer."""
    noise = random.Random(3)
    band = BandPass(1.4)
    out = []
    strokes = ((0.0, 0.42, 1800, 3600), (0.38, 1.0, 1400, 4200))
    for n in range(count):
        t = n / count
        x = noise.uniform(-1, 1)
        level = 0.0
        centre = 2500
        for start, end, low, high in strokes:
            if start <= t < end:
                s = (t - start) / (end - start)
                stroke = math.sin(math.pi * s) ** 1.6
                if stroke > level:
                    level = stroke
                    centre = _sweep(s, low, high)
        out.append(band(x, centre) * level)
    return out


def select(count):
    """A bright blip: two quick bell-like tones a fifth apart."""
    out = []
    for n in range(count):
        t = n / RATE
        frequency = 1320 if n < count * 0.4 else 1980
        local = t if n < count * 0.4 else t - count * 0.4 / RATE
        envelope = math.exp(-local / 0.012)
        out.append((math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)) * envelope)
    return out


def cant(count):
    """A gentle "uh-oh": two soft round tones, the second a minor third lower,
    for a button that cannot do its work here (a print with no printer)."""
    out = []
    phase = 0.0
    half = count // 2
    for n in range(count):
        first = n < half
        local = (n if first else n - half) / half
        frequency = 523.25 if first else 440.0
        phase += 2 * math.pi * frequency / RATE
        envelope = min(1.0, local / 0.08) * (1.0 - local) ** 1.5
        out.append((math.sin(phase) + 0.2 * math.sin(2 * phase)) * envelope)
    return out


# name, synthesis, length in samples
SOUNDS = (
    ("ClearWAVE", clear, 9279),
    ("FlipWAVE", flip, 3410),
    ("PeelWAVE", peel, 2891),
    ("RemoveWAVE", remove, 2810),
    ("StickWAVE", stick, 935),
    ("SelectWAVE", select, 980),
    ("CantWAVE", cant, 6615),
)


def finish(samples):
    """Fades a sound's two ends, then brings it to the house peak."""
    count = len(samples)
    fade_in = int(FADE_IN * RATE)
    fade_out = int(FADE_OUT * RATE)
    faded = []
    for n, s in enumerate(samples):
        if n < fade_in:
            s *= n / fade_in
        if n >= count - fade_out:
            s *= (count - 1 - n) / fade_out
        faded.append(s)
    gain = PEAK / (max(abs(s) for s in faded) or 1.0)
    return [s * gain for s in faded]


def to_bytes(samples):
    return bytes(max(1, min(255, 128 + round(127 * s))) for s in samples)


def write_wave(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(to_bytes(samples))


def write_all(out):
    """Writes every sound as name.wav; returns the finished samples by name."""
    made = {}
    for name, synthesis, count in SOUNDS:
        samples = finish(synthesis(count))
        write_wave(out / f"{name}.wav", samples)
        made[name] = samples
    return made
