#!/usr/bin/env python3
"""Contact sheets of the game as a child sees it: for every scene, the frames of a headless run (a level
played by its own script from its first frame to its success display), tiled four to a row.

    shots.py --game build/game --out shots [--size 1000x600] [--every 1.5] [--scenes Home Play1]
             [--readme docs/shots]

Writes OUT/<Scene>.png. The pictures are the game's own screenshots at the given window size. With
--readme, the sheets the README shows (its docs/shots/<Scene>.png pictures) are also written there at half
size, every other pixel of the same sheet; tools/check-generated.py draws them again and compares."""
import argparse, os, re, struct, subprocess, sys, tempfile, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

read_png = import_module("arch-pictures").read_png

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
COLUMNS = 4
GAP = 8


def readme_scenes(repo=REPO):
    """The scenes whose sheets the README shows, in its order."""
    with open(os.path.join(repo, "README.md")) as f:
        return re.findall(r"\(docs/shots/(\w+)\.png\)", f.read())


def script_end(path):
    """Seconds until the script's last event."""
    last = 0.0
    with open(path) as f:
        for line in f:
            m = re.match(r"\s*at\s+([0-9.]+)", line)
            if m:
                last = max(last, float(m.group(1)))
            m = re.match(r"\s*frame\s+([0-9]+)", line)
            if m:
                last = max(last, int(m.group(1)) / 60)
    return last


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def half(width, rows):
    """Every other pixel of every other row of an RGB picture."""
    out = []
    for row in rows[::2]:
        line = bytearray(3 * ((width + 1) // 2))
        for c in range(3):
            line[c::3] = row[c::6]
        out.append(line)
    return (width + 1) // 2, out


def sheet(frames, out, small=None):
    pictures = [read_png(f) for f in frames]
    w, h = pictures[0][0], pictures[0][1]
    cols = min(COLUMNS, len(pictures))
    lines = (len(pictures) + cols - 1) // cols
    width, height = cols * w + (cols + 1) * GAP, lines * h + (lines + 1) * GAP
    rows = [bytearray(b"\xff\xf4\xe6" * width) for _ in range(height)]  # the game's cream
    for k, (pw, ph, ch, prow) in enumerate(pictures):
        x0 = GAP + (k % cols) * (w + GAP)
        y0 = GAP + (k // cols) * (h + GAP)
        for y in range(ph):
            line = prow[y]
            rgb = line if ch == 3 else bytes(b for i, b in enumerate(line) if i % ch < 3)
            rows[y0 + y][x0 * 3:(x0 + pw) * 3] = rgb
    write_png(out, width, height, rows)
    if small:
        w2, rows2 = half(width, rows)
        write_png(small, w2, len(rows2), rows2)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--size", default="1000x600")
    ap.add_argument("--every", type=float, default=1.5, help="seconds between frames")
    ap.add_argument("--scenes", nargs="*")
    ap.add_argument("--readme", help="folder for the half-size copies of the README's sheets")
    args = ap.parse_args()
    scenes = args.scenes or sorted(f[:-5] for f in os.listdir(os.path.join(REPO, "assets", "scenes"))
                                   if f.endswith(".json") and f != "Demo.json")
    small = set(readme_scenes()) if args.readme else set()
    os.makedirs(args.out, exist_ok=True)
    if args.readme:
        os.makedirs(args.readme, exist_ok=True)
    every = max(1, round(args.every * 60))
    for scene in scenes:
        script = os.path.join(REPO, "tests", "scripts", scene + ".script")
        seconds = script_end(script) + 3.0 if os.path.exists(script) else 6.0
        frames = int(seconds * 60)
        with tempfile.TemporaryDirectory() as tmp:
            cmd = [args.game, "--headless", "--mute", "--scene", scene, "--frames", str(frames), "--size", args.size,
                   "--data-dir", os.path.join(tmp, "data"), "--screenshot-every", str(every), tmp]
            if os.path.exists(script):
                cmd += ["--script", script]
            subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
            shots = sorted(os.path.join(tmp, f) for f in os.listdir(tmp) if f.endswith(".png"))
            if not shots:
                continue
            out = os.path.join(args.out, scene + ".png")
            sheet(shots, out, os.path.join(args.readme, scene + ".png") if scene in small else None)
            print(f"{out}: {len(shots)} frames over {seconds:.0f} s")


if __name__ == "__main__":
    sys.exit(main())
