#!/usr/bin/env python3
"""Renders the first frames of every authored scene headless with two builds of the game (the host's
and a cross-built one run through its emulator) and compares the pictures pixel by pixel.

    arch-pictures.py --host build/game --target build-arm64/game --emulator qemu-aarch64 --assets assets

Exit status 1 when a scene differs by more than the tolerance below, with a line per scene."""
import argparse, os, struct, subprocess, sys, tempfile, zlib

FRAMES = 30
# Both builds compute the same sums (no fused multiply-adds), so nearly every pixel is identical. The
# system libraries are built per architecture: libm's sin and cos round a turned sprite's sampling a level
# or two differently across its whole area, and the SVG rasteriser may round an antialiased edge the other
# way. So a pixel counts as different only past ROUNDING levels of 255 in some channel, and at most
# MAX_SHARE of the pixels (300 at 1000 x 600) may be different.
ROUNDING = 2
MAX_SHARE = 0.0005


def read_png(path):
    """(width, height, channels, rows) of an 8-bit, non-interlaced greyscale/RGB/RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, ihdr = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or interlace or colour not in (0, 2, 6):
        raise ValueError(f"{path}: unsupported PNG layout")
    channels = {0: 1, 2: 3, 6: 4}[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        # An unfiltered row (all the game's screenshots) is as it stands: no loop over its bytes.
        for i in range(stride if kind else 0):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def shoot(command, scene, out, data_dir):
    subprocess.run(command + ["--headless", "--mute", "--scene", scene, "--frames", str(FRAMES), "--screenshot", out,
                              "--data-dir", data_dir], check=True, stdout=subprocess.DEVNULL, timeout=600)


def compare(a, b):
    wa, ha, ca, ra = read_png(a)
    wb, hb, cb, rb = read_png(b)
    if (wa, ha, ca) != (wb, hb, cb):
        return None, None
    differing, worst = 0, 0
    for la, lb in zip(ra, rb):
        if la == lb:
            continue
        for x in range(0, len(la), ca):
            d = max(abs(la[x + k] - lb[x + k]) for k in range(ca))
            worst = max(worst, d)
            if d > ROUNDING:
                differing += 1
    return differing / (wa * ha), worst


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ap.add_argument("--target", required=True)
    ap.add_argument("--emulator", default="")
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    scenes = sorted(f[:-5] for f in os.listdir(os.path.join(args.assets, "scenes")) if f.endswith(".json"))
    target = ([args.emulator] if args.emulator else []) + [args.target]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for scene in scenes:
            a, b = os.path.join(tmp, scene + "-host.png"), os.path.join(tmp, scene + "-target.png")
            shoot([args.host], scene, a, os.path.join(tmp, "data-host-" + scene))
            shoot(target, scene, b, os.path.join(tmp, "data-target-" + scene))
            share, worst = compare(a, b)
            if share is None:
                print(f"{scene}: the pictures differ in size")
                failed += 1
                continue
            ok = share <= MAX_SHARE
            print(f"{scene}: {share * 100:.4f} % of pixels differ past rounding (largest difference {worst} levels)"
                  f"{'' if ok else '  TOO MANY'}")
            failed += not ok
    print(f"{len(scenes) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
