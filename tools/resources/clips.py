"""Recitation clips: espeak-ng speaks our tone-marked pinyin, lame encodes it.

A reader's clip is given as pieces (its heading, then each line the poem area
shows); each piece is spoken on its own and the sound joined, so the builder
knows when each line begins. Those times go into LINES_FILE, which the readers
read to light the line being recited."""
import json
import os
import subprocess
import wave
from concurrent.futures import ThreadPoolExecutor

from common import digest, temp_beside, write_atomic

VOICE = ["espeak-ng", "-v", "cmn-latn-pinyin", "-s", "120", "-g", "2"]
ENCODER = ["lame", "--quiet", "-m", "m", "--resample", "16", "-b", "32"]
RECIPE = digest(VOICE, ENCODER)
# One line per clip: its name, a tab, then when each of its lines begins (seconds).
LINES_FILE = "clip_lines.txt"
LINES_HEADER = "# clip\tstart of each poem line in seconds, from the clip's start\n"


def manifest_path(state_dir):
    return os.path.join(state_dir, "clips.json")


def load_manifest(state_dir):
    try:
        with open(manifest_path(state_dir), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def pieces_of(speech):
    """A clip's speech as pieces: a text is one piece."""
    return [speech] if isinstance(speech, str) else list(speech)


def spoken_text(speech):
    return " ".join(p for p in pieces_of(speech) if p)


def recipe_key(speech):
    # A clip said in one go and one joined from the same words sound different.
    return digest(RECIPE, speech) if isinstance(speech, str) else digest(RECIPE, "pieces", speech)


def _synthesise(text, wav):
    subprocess.run(VOICE + ["-w", wav, text], check=True, capture_output=True)


def _join(pieces, wav_out, scratch):
    """Speaks each piece and writes them one after another into wav_out.
    Returns when each piece begins, in seconds; an empty piece begins where
    the next one does."""
    starts, params, frames = [], None, 0
    with wave.open(wav_out, "wb") as out:
        for text in pieces:
            starts.append(frames)
            if not text:
                continue
            _synthesise(text, scratch)
            with wave.open(scratch, "rb") as part:
                if params is None:
                    params = part.getparams()
                    out.setparams(params)
                elif part.getparams()[:3] != params[:3]:
                    raise ValueError(f"espeak-ng changed its sound format within one clip: {text}")
                data = part.readframes(part.getnframes())
            out.writeframes(data)
            frames += len(data) // (params.sampwidth * params.nchannels)
        if params is None:
            raise ValueError("a clip with nothing to say")
        rate = params.framerate
    return [round(f / rate, 3) for f in starts]


def _speak(out_dir, rel, speech):
    """Makes one clip; returns when each of its pieces begins (None for one piece)."""
    dest = os.path.join(out_dir, rel)
    wav = temp_beside(dest + ".wav")
    part = temp_beside(dest + ".part.wav")
    mp3 = temp_beside(dest)
    try:
        if isinstance(speech, str):
            _synthesise(speech, wav)
            starts = None
        else:
            starts = _join(pieces_of(speech), wav, part)
        subprocess.run(ENCODER + [wav, mp3], check=True, capture_output=True)
        os.replace(mp3, dest)
        return starts
    finally:
        for t in (wav, part, mp3):
            if os.path.exists(t):
                os.unlink(t)


def line_starts(record):
    """When each poem line of a clip begins: its pieces after the heading."""
    return record.get("starts", [])[1:]


def lines_file_text(manifest):
    rows = [LINES_HEADER]
    for rel, record in sorted(manifest.items()):
        starts = line_starts(record)
        if starts:
            rows.append(rel + "\t" + " ".join(f"{s:.3f}" for s in starts) + "\n")
    return "".join(rows)


def write_lines_file(out_dir, manifest):
    path = os.path.join(out_dir, LINES_FILE)
    data = lines_file_text(manifest).encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    write_atomic(path, data)


def build(out_dir, state_dir, clips, jobs=None):
    """clips: {relative path: speech}, a speech being one text or a list of
    pieces (heading, then each poem line). Returns the number of clips (re)made."""
    old = load_manifest(state_dir)
    todo = []
    for rel, speech in sorted(clips.items()):
        key = recipe_key(speech)
        if old.get(rel, {}).get("key") != key or not os.path.exists(os.path.join(out_dir, rel)):
            todo.append((rel, speech))
    for rel in old:
        if rel not in clips and os.path.exists(os.path.join(out_dir, rel)):
            os.unlink(os.path.join(out_dir, rel))
    new = {rel: v for rel, v in old.items() if rel in clips}
    with ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 2) as pool:
        futures = {pool.submit(_speak, out_dir, rel, speech): (rel, speech) for rel, speech in todo}
        try:
            for fut in futures:
                rel, speech = futures[fut]
                starts = fut.result()
                new[rel] = {"key": recipe_key(speech), "text": spoken_text(speech)}
                if starts is not None:
                    new[rel]["starts"] = starts
        finally:
            write_atomic(manifest_path(state_dir),
                         json.dumps(new, ensure_ascii=False, indent=0, sort_keys=True).encode())
    write_lines_file(out_dir, new)
    return len(todo)


def split_speech(pairs, heading, lines, between=0):
    """Cuts a poem's (character, syllable) pairs, read over its whole text, into
    the heading's pairs and each line's: `heading` pairs first, then the lines
    in order with `between` pairs (a line break) after every line but the last.
    Raises ValueError when the characters are not the heading and the lines."""
    cut, at = [pairs[:heading]], heading
    for i, line in enumerate(lines):
        part = pairs[at:at + len(line)]
        if "".join(ch for ch, _ in part) != line:
            raise ValueError(f"line {i + 1} '{line}' is not where the reading has it")
        cut.append(part)
        at += len(line) + (between if i + 1 < len(lines) else 0)
    if at != len(pairs):
        raise ValueError("the reading holds more than the heading and the lines")
    return cut
