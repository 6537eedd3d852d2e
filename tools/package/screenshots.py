#!/usr/bin/env python3
"""Draws the store screenshots that the package's AppStream metainfo names, with the installed game of a
packed build (tools/package/make-deb), for the release to publish on the maker's web host:

    screenshots.py BUILD_DIR      # BUILD_DIR/screenshots/Home.png ... (one per <image> of the metainfo)

An image's file name is the scene it shows; each is a headless run of that scene at the window's default
size, FRAMES frames in, when its entrance has settled."""
import os, re, subprocess, sys, tempfile

FRAMES = 150


def main():
    if len(sys.argv) != 2:
        print("usage: screenshots.py BUILD_DIR", file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    stage = os.path.join(build, "stage")
    with open(os.path.join(stage, "usr/share/metainfo/com.tobbelwick.Quillamere.metainfo.xml")) as f:
        images = re.findall(r"<image>[^<]*/([A-Za-z0-9_]+)\.png</image>", f.read())
    out = os.path.join(build, "screenshots")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as data:
        for scene in images:
            shot = os.path.join(out, scene + ".png")
            subprocess.run([os.path.join(stage, "usr/games/quillamere"), "--headless", "--mute", "--scene", scene,
                            "--frames", str(FRAMES), "--screenshot", shot, "--data-dir", data],
                           check=True, stdout=subprocess.DEVNULL, timeout=300)
            print(shot)
    return 0


if __name__ == "__main__":
    sys.exit(main())
