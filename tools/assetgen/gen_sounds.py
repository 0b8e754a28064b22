#!/usr/bin/env python3
"""Synthesises the game's sound effects from the recipes under assets/sounds and encodes
them: OGG Vorbis (oggenc, fixed stream serial) for ".ogg" paths, MP3 (lame) for ".mp3".

A recipe (assets/sounds/<name>.json) gives the output path, the channel count, the total
length, the peak level in dBFS and a list of voices mixed together:

  tone   a pitched note: "note" ("C5", "F#4") or "freq" in Hz, optional "glide_to" and
         "glide" (exponential pitch slide over that many seconds), "partials"
         ([ratio, amplitude, decay factor] each; default a pure sine), "vibrato"
         ([rate Hz, depth cents])
  noise  band-limited noise: "band" [low Hz, high Hz], "seed"

and, for every voice: "at" (start, s), "dur" (s), "attack" (s, raised-cosine rise),
"decay" (s, exponential time constant; none = sustain), "release" (s, cosine fade at the
end of "dur"), "gain" (dB) and "pan" (-1 left .. 1 right, stereo only).

Every envelope starts and ends at zero, so nothing clicks. The mix loses its DC offset and
is scaled to the recipe's peak; 16-bit samples are rounded, not dithered, so the same
recipe always gives the same samples, and the encoders give the same bytes for those.

Usage: gen_sounds.py --src <repo>/assets --out <build>/Resources [--wav DIR]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import wave
import zlib

sys.dont_write_bytecode = True

try:
    import numpy as np
except ImportError:  # pragma: no cover - depends on the machine
    # Debian's interpreter carries python3-numpy; a private interpreter found earlier on
    # PATH may not. Run the same command again with Debian's.
    _SYSTEM = "/usr/bin/python3"
    if (os.path.exists(_SYSTEM) and os.path.realpath(sys.executable) != os.path.realpath(_SYSTEM)
            and not os.environ.get("QV_SOUNDS_REEXEC")):
        os.environ["QV_SOUNDS_REEXEC"] = "1"
        os.execv(_SYSTEM, [_SYSTEM] + sys.argv)
    raise

RATE = 44100
VORBIS_QUALITY = "5"   # about 160 kbit/s stereo, far more than these short effects need
MP3_VBR = "2"          # lame -V2: transparent for a short fanfare
NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


class RecipeError(Exception):
    pass


def note_freq(name):
    """"A4" -> 440.0; sharps "#" and flats "b" after the letter."""
    if not name or name[0] not in NOTE_STEPS:
        raise RecipeError("bad note %r" % name)
    i, step = 1, NOTE_STEPS[name[0]]
    while i < len(name) and name[i] in "#b":
        step += 1 if name[i] == "#" else -1
        i += 1
    try:
        octave = int(name[i:])
    except ValueError:
        raise RecipeError("bad note %r" % name)
    return 440.0 * 2.0 ** ((step + 12 * (octave - 4)) / 12.0)


def pitch(v, key):
    x = v.get(key)
    if x is None:
        return None
    return note_freq(x) if isinstance(x, str) else float(x)


def envelope(n, v):
    t = np.arange(n) / RATE
    env = np.ones(n)
    attack = float(v.get("attack", 0.002))
    if attack > 0:
        k = t < attack
        env[k] = 0.5 - 0.5 * np.cos(np.pi * t[k] / attack)
    else:
        env[0] = 0.0
    if v.get("decay"):
        env *= np.exp(-np.maximum(t - attack, 0.0) / float(v["decay"]))
    release = max(float(v.get("release", 0.005)), 1.0 / RATE)
    left = (n - 1) / RATE - t
    k = left < release
    env[k] *= 0.5 - 0.5 * np.cos(np.pi * np.clip(left[k] / release, 0.0, 1.0))
    return env, t


def render_tone(v, n):
    f0 = pitch(v, "note") or pitch(v, "freq")
    if not f0:
        raise RecipeError("tone without note or freq")
    env, t = envelope(n, v)
    f1 = pitch(v, "glide_to")
    if f1:
        glide = max(float(v.get("glide", v["dur"])), 1e-3)
        f = f0 * (f1 / f0) ** np.clip(t / glide, 0.0, 1.0)
    else:
        f = np.full(n, f0)
    if v.get("vibrato"):
        rate, cents = v["vibrato"]
        # The vibrato fades in over the first 0.15 s, as a player's would.
        f = f * 2.0 ** (cents / 1200.0 * np.sin(2 * np.pi * rate * t) * np.clip(t / 0.15, 0, 1))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros(n)
    decay = v.get("decay")
    for p in v.get("partials", [[1.0, 1.0, 1.0]]):
        ratio, amp = float(p[0]), float(p[1])
        factor = float(p[2]) if len(p) > 2 else 1.0
        if ratio * f.max() > 0.42 * RATE:
            continue  # above what the ear (and the encoder) keeps
        part = amp * np.sin(ratio * phase)
        if decay and factor != 1.0:
            # Higher partials fade faster: the sound mellows as it rings.
            part *= np.exp(-t * (1.0 / (float(decay) * factor) - 1.0 / float(decay)))
        out += part
    return out * env


def render_noise(v, n):
    lo, hi = v.get("band", [200.0, 8000.0])
    rng = np.random.default_rng(int(v.get("seed", 1)))
    white = rng.standard_normal(n + 2048)
    spectrum = np.fft.rfft(white)
    freqs = np.fft.rfftfreq(len(white), 1.0 / RATE)
    # A band with soft half-octave shoulders.
    lf = np.log2(np.maximum(freqs, 1.0))
    shape = np.ones_like(lf)
    shape = np.where(lf < np.log2(lo), np.exp(-((lf - np.log2(lo)) / 0.5) ** 2), shape)
    shape = np.where(lf > np.log2(hi), np.exp(-((lf - np.log2(hi)) / 0.5) ** 2), shape)
    band = np.fft.irfft(spectrum * shape, len(white))[1024:1024 + n]
    band /= max(1e-12, np.sqrt(np.mean(band ** 2))) * 3.0
    env, _ = envelope(n, v)
    return band * env


def render(recipe):
    """The recipe's mix as a float array of shape (frames, channels), peak-normalised."""
    channels = int(recipe.get("channels", 1))
    if channels not in (1, 2):
        raise RecipeError("channels must be 1 or 2")
    total = int(round(float(recipe["length"]) * RATE))
    mix = np.zeros((total, channels))
    for i, v in enumerate(recipe["voices"]):
        kind = v.get("type")
        start = int(round(float(v.get("at", 0.0)) * RATE))
        n = int(round(float(v["dur"]) * RATE))
        if n <= 0 or start + n > total:
            raise RecipeError("voice %d runs past the sound's length" % i)
        if kind == "tone":
            s = render_tone(v, n)
        elif kind == "noise":
            s = render_noise(v, n)
        else:
            raise RecipeError("voice %d: unknown type %r" % (i, kind))
        s *= 10.0 ** (float(v.get("gain", 0.0)) / 20.0)
        if channels == 2:
            pan = float(v.get("pan", 0.0))
            angle = (np.clip(pan, -1, 1) + 1) * np.pi / 4  # constant-power pan
            mix[start:start + n, 0] += s * np.cos(angle) * np.sqrt(2)
            mix[start:start + n, 1] += s * np.sin(angle) * np.sqrt(2)
        else:
            mix[start:start + n, 0] += s
    # Remove DC and rumble below 40 Hz, then restore the silent ends the filter may smear.
    spectrum = np.fft.rfft(mix, axis=0)
    freqs = np.fft.rfftfreq(total, 1.0 / RATE)
    spectrum *= (1.0 - np.exp(-(freqs / 40.0) ** 2))[:, None]
    mix = np.fft.irfft(spectrum, total, axis=0)
    edge = int(0.003 * RATE)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(edge) / edge)
    mix[:edge] *= ramp[:, None]
    mix[total - edge:] *= ramp[::-1, None]
    peak = np.abs(mix).max()
    if peak <= 0:
        raise RecipeError("the mix is silent")
    return mix * (10.0 ** (float(recipe["peak_db"]) / 20.0) / peak)


def pcm16(mix):
    return np.round(np.clip(mix, -1.0, 1.0) * 32767.0).astype("<i2")


def write_wav(path, mix):
    with wave.open(path, "wb") as w:
        w.setnchannels(mix.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm16(mix).tobytes())


def encode(wav, out, recipe):
    """Encodes with the Debian tools; the serial (ogg) and tags (mp3) come from the path, so
    the bytes depend on the recipe alone."""
    path = recipe["path"]
    title = os.path.splitext(os.path.basename(path))[0]
    if path.endswith(".ogg"):
        serial = str(zlib.crc32(path.encode()) & 0x7FFFFFFF)
        cmd = ["oggenc", "-Q", "-q", VORBIS_QUALITY, "-s", serial, "-t", title, "-a", "Quorvane",
               "-o", out, wav]
    elif path.endswith(".mp3"):
        cmd = ["lame", "--quiet", "-V", MP3_VBR, "--noreplaygain", "--id3v2-only",
               "--tt", title, "--ta", "Quorvane", wav, out]
    else:
        raise RecipeError("%s: only .ogg and .mp3 are made" % path)
    try:
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise RecipeError("%s not found: install vorbis-tools and lame" % cmd[0])
    except subprocess.CalledProcessError as e:
        raise RecipeError("%s failed for %s: %s" % (cmd[0], path, e.stderr.decode(errors="replace")))


def load_recipes(src):
    folder = os.path.join(src, "sounds")
    recipes = []
    for fn in sorted(os.listdir(folder)):
        if not fn.endswith(".json"):
            continue
        p = os.path.join(folder, fn)
        with open(p, encoding="utf-8") as f:
            try:
                r = json.load(f)
            except ValueError as e:
                raise RecipeError("%s: %s" % (p, e))
        for k in ("path", "length", "peak_db", "voices"):
            if k not in r:
                raise RecipeError("%s: missing %s" % (p, k))
        if not r["path"].startswith("sounds/"):
            raise RecipeError("%s: sounds live under sounds/" % p)
        r["recipe"] = p
        recipes.append(r)
    paths = [r["path"] for r in recipes]
    dupes = sorted({x for x in paths if paths.count(x) > 1})
    if dupes:
        raise RecipeError("sounds made twice: " + ", ".join(dupes))
    return recipes


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    ap.add_argument("--wav", help="also keep the uncompressed mixes in this folder")
    a = ap.parse_args()
    try:
        recipes = load_recipes(a.src)
        with tempfile.TemporaryDirectory() as tmp:
            for r in recipes:
                try:
                    mix = render(r)
                except (RecipeError, KeyError, TypeError, ValueError) as e:
                    raise RecipeError("%s: %s" % (r["recipe"], e))
                wav = os.path.join(tmp, "mix.wav")
                write_wav(wav, mix)
                if a.wav:
                    os.makedirs(a.wav, exist_ok=True)
                    write_wav(os.path.join(a.wav, os.path.basename(r["path"]) + ".wav"), mix)
                out = os.path.join(a.out, r["path"])
                os.makedirs(os.path.dirname(out), exist_ok=True)
                encoded = os.path.join(tmp, "enc" + os.path.splitext(out)[1])
                encode(wav, encoded, r)
                with open(encoded, "rb") as f:
                    data = f.read()
                try:
                    with open(out, "rb") as f:
                        if f.read() == data:
                            continue
                except OSError:
                    pass
                _write(out, data)
    except (RecipeError, OSError) as e:
        raise SystemExit("gen_sounds: %s" % e)


def _write(out, data):
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
