#!/usr/bin/env python3
"""Runs every generator under tools/scenegen/ in a copy of the repository's authored files and compares
what each writes with the file in the repository, so a generator and its output never drift apart. Given
the game, it also draws the README's contact sheets again (tools/shots.py, as `make shots` does) and
compares them with docs/shots/.

    check-generated.py REPO [--game build/game]      exit status 1 and a line per file when they differ"""
import argparse, filecmp, os, shutil, subprocess, sys, tempfile
from importlib import import_module

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
PICTURES = import_module("arch-pictures")

# What the generators read and write, copied as they stand (tools/voicegen: the spoken lines' lengths).
TREES = ["tools/scenegen", "tools/voicegen", "assets/scenes", "assets/templates", "assets/art", "tests/scripts"]


# Scripts made from the level scripts: they run after every other generator.
FROM_LEVEL_SCRIPTS = ["flow_script.py", "journey_script.py"]


def generators(folder):
    names = sorted(f for f in os.listdir(folder) if f.endswith(".py"))
    scripts = [n for n in names if n.endswith("_script.py")]
    # Scenes first; the level scripts read scenes, and the flow and journey scripts read both.
    order = [n for n in names if n not in scripts] + [n for n in scripts if n not in FROM_LEVEL_SCRIPTS]
    return order + [n for n in FROM_LEVEL_SCRIPTS if n in scripts]


# The sheets are drawn by the same build on the same machine, so they match exactly; a system library
# that rounds an antialiased edge the other way may move a channel by a level or two here and there:
# the cross build's comparison and its limits serve here too.
def same_picture(a, b):
    share, _ = PICTURES.compare(a, b)
    return share is not None and share <= PICTURES.MAX_SHARE


def readme_sheets(repo, game, tmp):
    """Draws the README's sheets into tmp and counts those that differ from docs/shots/."""
    sys.path.insert(0, os.path.join(repo, "tools"))
    from shots import readme_scenes
    scenes = readme_scenes(repo)
    subprocess.run([sys.executable, os.path.join(repo, "tools", "shots.py"), "--game", game, "--out",
                    os.path.join(tmp, "sheets"), "--readme", os.path.join(tmp, "readme"), "--scenes", *scenes],
                   check=True, stdout=subprocess.DEVNULL)
    failed = 0
    for scene in scenes:
        rel = os.path.join("docs", "shots", scene + ".png")
        kept = os.path.join(repo, rel)
        if not os.path.exists(kept) or not same_picture(os.path.join(tmp, "readme", scene + ".png"), kept):
            print(f"{rel}: not the sheet `make shots` draws (run make shots)")
            failed += 1
    print(f"{len(scenes)} README sheets drawn")
    return failed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("repo", nargs="?", default=".")
    ap.add_argument("--game", help="the game, to draw the README's sheets with")
    args = ap.parse_args()
    repo = os.path.abspath(args.repo)
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for tree in TREES:
            if os.path.isdir(os.path.join(repo, tree)):
                shutil.copytree(os.path.join(repo, tree), os.path.join(tmp, tree))
        folder = os.path.join(tmp, "tools", "scenegen")
        ran = 0
        for g in generators(folder):
            with open(os.path.join(folder, g)) as f:
                if "open(" not in f.read():
                    continue  # a module the generators import (it writes nothing)
            subprocess.run([sys.executable, os.path.join(folder, g)], check=True, cwd=tmp,
                           stdout=subprocess.DEVNULL)
            ran += 1
        for tree in TREES[1:]:
            for dirpath, _, files in os.walk(os.path.join(tmp, tree)):
                for f in files:
                    made = os.path.join(dirpath, f)
                    rel = os.path.relpath(made, tmp)
                    kept = os.path.join(repo, rel)
                    if not os.path.exists(kept):
                        print(f"{rel}: written by a generator but not in the repository")
                        failed += 1
                    elif not filecmp.cmp(made, kept, shallow=False):
                        print(f"{rel}: differs from what its generator writes (run tools/scenegen/*.py)")
                        failed += 1
        if args.game:
            failed += readme_sheets(repo, os.path.abspath(args.game), tmp)
    print(f"{ran} generators ran; {failed} files differ")
    print(f"{1 if not failed else 0} passed, {1 if failed else 0} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
