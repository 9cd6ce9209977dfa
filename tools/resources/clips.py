"""Recitation clips: espeak-ng speaks our tone-marked pinyin, lame encodes it."""
import json
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from common import digest, temp_beside, write_atomic

VOICE = ["espeak-ng", "-v", "cmn-latn-pinyin", "-s", "120", "-g", "2"]
ENCODER = ["lame", "--quiet", "-m", "m", "--resample", "16", "-b", "32"]
RECIPE = digest(VOICE, ENCODER)


def manifest_path(state_dir):
    return os.path.join(state_dir, "clips.json")


def load_manifest(state_dir):
    try:
        with open(manifest_path(state_dir), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def _speak(out_dir, rel, text):
    dest = os.path.join(out_dir, rel)
    wav = temp_beside(dest + ".wav")
    mp3 = temp_beside(dest)
    try:
        subprocess.run(VOICE + ["-w", wav, text], check=True, capture_output=True)
        subprocess.run(ENCODER + [wav, mp3], check=True, capture_output=True)
        os.replace(mp3, dest)
    finally:
        for t in (wav, mp3):
            if os.path.exists(t):
                os.unlink(t)


def build(out_dir, state_dir, clips, jobs=None):
    """clips: {relative path: speech text}. Returns the number of clips (re)made."""
    old = load_manifest(state_dir)
    todo = []
    for rel, text in sorted(clips.items()):
        key = digest(RECIPE, text)
        if old.get(rel, {}).get("key") != key or not os.path.exists(os.path.join(out_dir, rel)):
            todo.append((rel, text))
    for rel in old:
        if rel not in clips and os.path.exists(os.path.join(out_dir, rel)):
            os.unlink(os.path.join(out_dir, rel))
    new = {rel: v for rel, v in old.items() if rel in clips}
    with ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 2) as pool:
        futures = {pool.submit(_speak, out_dir, rel, text): (rel, text) for rel, text in todo}
        try:
            for fut in futures:
                rel, text = futures[fut]
                fut.result()
                new[rel] = {"key": digest(RECIPE, text), "text": text}
        finally:
            write_atomic(manifest_path(state_dir),
                         json.dumps(new, ensure_ascii=False, indent=0, sort_keys=True).encode())
    return len(todo)
