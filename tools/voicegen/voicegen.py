#!/usr/bin/env python3
"""Speaks the game's lines: every line of every language file in TEXT_DIR (assets/voice/en.txt, ...)
becomes OUT_DIR/LANG/KEY.wav, read by festival and shaped for small children by sox.

    voicegen.py TEXT_DIR OUT_DIR --lengths FILE [--jobs N] [--write-lengths]

A line is made again only when what makes it changed (its words, its voice or the shaping below): each
clip keeps the hash of those beside it (.KEY.sha256). Clips whose line is gone are removed. The same text
gives the same bytes on every run (festival has no randomness; sox runs with -R, so its dither repeats).

The scene generators time narration by the clips' lengths without running festival, from the committed
table FILE ("LANG KEY SECONDS" per line). Every run checks the clips against it and fails, listing each
difference, when they drift; --write-lengths writes the table from the clips instead."""
import argparse, concurrent.futures, hashlib, json, os, re, subprocess, sys, tempfile, wave

# Festival reads the words; sox makes them a little higher and slower, trims the silence festival leaves
# around them, evens the loudness out (speech peaks far above its average), fades both ends to zero,
# sets the peak at -7 dBFS, as loud as the game's effects, and pads a breath of silence on each side.
SYNTH = ["text2wave", "-eval", "(voice_{voice})", "{text}", "-o", "{raw}"]
SHAPE = ["highpass", "80", "lowpass", "7000", "pitch", "200", "tempo", "-s", "0.88",
         "silence", "1", "0.01", "-45d", "reverse", "silence", "1", "0.01", "-45d", "reverse",
         "compand", "0.01,0.15", "6:-60,-50,-20,-12,-10", "-3", "-90", "0.05",
         "fade", "q", "0.03", "reverse", "fade", "q", "0.12", "reverse",
         "norm", "-7", "pad", "0.05", "0.12"]
RATE = 44100

KEY = re.compile(r"[a-z0-9]+(\.[a-z0-9]+)*$")
TONE = re.compile(r"[a-z0-9_]+$")
LANGUAGE_FILE = re.compile(r"([a-z]{2})\.txt$")


class Failure(Exception):
    pass


def read_language(path):
    """(voice, {key: (tone, words)}) of one language file; Failure naming the file and line."""
    voice, lines = None, {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            where = f"{path}:{number}"
            if not line or line.startswith("#"):
                continue
            if line.startswith("voice:"):
                if voice:
                    raise Failure(f"{where}: a second voice line")
                voice = line[len("voice:"):].strip()
                if not re.fullmatch(r"[A-Za-z0-9_]+", voice):
                    raise Failure(f"{where}: \"{voice}\" is not a festival voice name")
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 3:
                raise Failure(f"{where}: a line is KEY | TONE | WORDS")
            key, tone, words = parts
            if not KEY.match(key):
                raise Failure(f"{where}: \"{key}\" is not a key (lower-case letters and digits, dot-separated)")
            if not TONE.match(tone):
                raise Failure(f"{where}: \"{tone}\" is not a sound name (sounds/NAME.wav)")
            if not words:
                raise Failure(f"{where}: \"{key}\" has no words")
            if key in lines:
                raise Failure(f"{where}: \"{key}\" is there twice")
            lines[key] = (tone, words)
    if not voice:
        raise Failure(f"{path}: no \"voice: NAME\" line names the festival voice that reads it")
    return voice, lines


def read_languages(text_dir):
    """{lang: (voice, lines)}; English is the source every other file translates."""
    langs = {}
    for name in sorted(os.listdir(text_dir)):
        m = LANGUAGE_FILE.fullmatch(name)
        if m:
            langs[m.group(1)] = read_language(os.path.join(text_dir, name))
    if "en" not in langs:
        raise Failure(f"{text_dir}: no en.txt, the lines every language translates")
    english = langs["en"][1]
    for lang, (_, lines) in langs.items():
        for key, (tone, _) in lines.items():
            if key not in english:
                raise Failure(f"{lang}.txt: \"{key}\" is not a line of en.txt")
            if tone != english[key][0]:
                raise Failure(f"{lang}.txt: \"{key}\" has the tone \"{tone}\", en.txt \"{english[key][0]}\"")
    return langs


def recipe(voice, words):
    """What a clip is made from: a change to any of it makes the clip again."""
    made = json.dumps({"synth": SYNTH, "shape": SHAPE, "rate": RATE, "voice": voice, "words": words})
    return hashlib.sha256(made.encode("utf-8")).hexdigest()


def stamp_path(folder, key):
    return os.path.join(folder, f".{key}.sha256")


def is_current(folder, key, digest):
    try:
        with open(stamp_path(folder, key)) as f:
            return f.read().strip() == digest and os.path.isfile(os.path.join(folder, key + ".wav"))
    except OSError:
        return False


def run(cmd, what, makes):
    """Runs cmd, which must write the file `makes` (text2wave says nothing in its status: an unknown
    voice still exits 0, having written nothing)."""
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    made = os.path.isfile(makes) and os.path.getsize(makes) > 0
    if r.returncode != 0 or not made:
        raise Failure(f"{what}: {cmd[0]} made no sound (exit {r.returncode}): {r.stderr.strip()[-600:]}")


def make_clip(folder, key, voice, words, digest):
    """Speaks one line into folder/KEY.wav (written whole, then moved in) and stamps it."""
    with tempfile.TemporaryDirectory(prefix="voicegen-") as tmp:
        text, raw = os.path.join(tmp, "words.txt"), os.path.join(tmp, "raw.wav")
        with open(text, "w", encoding="utf-8") as f:
            f.write(words + "\n")
        run([a.format(voice=voice, text=text, raw=raw) for a in SYNTH], key, raw)
        part = os.path.join(folder, f".{key}.part")
        run(["sox", "-R", raw, "-t", "wav", "-r", str(RATE), "-b", "16", "-c", "1", part] + SHAPE, key, part)
    os.replace(part, os.path.join(folder, key + ".wav"))
    with open(stamp_path(folder, key), "w") as f:
        f.write(digest + "\n")


def remove_stale(out_dir, langs):
    """Clips (and their stamps) whose line or language is gone."""
    removed = []
    if not os.path.isdir(out_dir):
        return removed
    for lang in sorted(os.listdir(out_dir)):
        folder = os.path.join(out_dir, lang)
        if not (re.fullmatch(r"[a-z]{2}", lang) and os.path.isdir(folder)):
            continue
        keep = langs[lang][1] if lang in langs else {}
        for name in sorted(os.listdir(folder)):
            m = re.fullmatch(r"\.(.+)\.sha256|(.+)\.wav", name)
            key = m and (m.group(1) or m.group(2))
            if key and key not in keep:
                os.remove(os.path.join(folder, name))
                if name.endswith(".wav"):
                    removed.append(f"{lang}/{key}")
        if lang not in langs and not os.listdir(folder):
            os.rmdir(folder)
    return removed


def clip_length(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def lengths_table(out_dir, langs):
    rows = []
    for lang, (_, lines) in sorted(langs.items()):
        for key in sorted(lines):
            rows.append(f"{lang} {key} {clip_length(os.path.join(out_dir, lang, key + '.wav')):.3f}")
    return rows


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("text_dir")
    p.add_argument("out_dir")
    p.add_argument("--lengths", required=True, help="the committed table of the clips' lengths")
    p.add_argument("--jobs", type=int, default=2, help="lines spoken at once")
    p.add_argument("--write-lengths", action="store_true", help="write the table from the clips")
    a = p.parse_args()
    try:
        langs = read_languages(a.text_dir)
        removed = remove_stale(a.out_dir, langs)
        todo, kept = [], 0
        for lang, (voice, lines) in sorted(langs.items()):
            folder = os.path.join(a.out_dir, lang)
            os.makedirs(folder, exist_ok=True)
            for key, (_, words) in sorted(lines.items()):
                digest = recipe(voice, words)
                if is_current(folder, key, digest):
                    kept += 1
                else:
                    todo.append((folder, key, voice, words, digest))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            for job in [pool.submit(make_clip, *t) for t in todo]:
                job.result()
        for folder, key, *_ in todo:
            print(f"made {os.path.basename(folder)}/{key}")
        for r in removed:
            print(f"removed {r}")
        print(f"voicegen: {len(todo)} made, {kept} unchanged, {len(removed)} removed")

        rows = lengths_table(a.out_dir, langs)
        if a.write_lengths:
            with open(a.lengths, "w") as f:
                f.write("# The spoken lines' lengths in seconds, written by tools/voicegen/voicegen.py --write-lengths;\n"
                        "# the scene generators time narration by them.\n")
                f.write("\n".join(rows) + "\n")
            print(f"voicegen: wrote {a.lengths}")
            return 0
        try:
            with open(a.lengths) as f:
                table = [l.strip() for l in f if l.strip() and not l.startswith("#")]
        except OSError:
            table = []
        if rows != table:
            drift = sorted(set(rows) ^ set(table))
            print(f"voicegen: the clips' lengths differ from {a.lengths}:", file=sys.stderr)
            for row in drift:
                print(("  made:  " if row in rows else "  table: ") + row, file=sys.stderr)
            print("Write the table again (voicegen.py ... --write-lengths) and run the scene generators "
                  "(tools/scenegen/*.py), so no narration is cut.", file=sys.stderr)
            return 1
        return 0
    except Failure as e:
        print(f"voicegen: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
