#!/usr/bin/env python3
"""Writes tests/scripts/Flow.script: from the splash to the home menu, level 1 through the loading scene
(closing the house interstitial when it shows), level 1 played to its success display, the next level,
and back home. Level 1's own script is replayed with its times shifted."""
import json, os

here = os.path.dirname(os.path.abspath(__file__))
scripts = os.path.join(here, "..", "..", "tests", "scripts")
scenes = os.path.join(here, "..", "..", "assets", "scenes")


def place(scene, path=None, name=None):
    """World x, y of the object at `path`, or of the first object called `name` that is live when the
    scene opens (all its parents active), read from the scene file so a moved button moves the tap."""
    def walk(objs, at, live, trail):
        for o in objs:
            p = o.get("position", [0, 0])
            w = (at[0] + p[0], at[1] + p[1])
            here_live = live and o.get("active", True)
            t = trail + [o["name"]]
            if (path and "/".join(t) == path) or (name and o["name"] == name and here_live):
                return w
            found = walk(o.get("children", []), w, here_live, t)
            if found:
                return found
        return None
    with open(os.path.join(scenes, scene + ".json")) as f:
        found = walk(json.load(f)["objects"], (0, 0), True, [])
    assert found, f"{scene}: no {path or name}"
    return found


cx, cy = place("Home", path="xmlTems/Close")
lx, ly = place("Home", path="Levels/Level1")
lines = ["# Splash -> Home -> level 1 -> Loading -> Play1 -> next level -> Home (tools/scenegen/flow_script.py)",
         f"at 5.5 press {cx:g} {cy:g}   # online, the first picture over the menu: its cross (offline: nothing there)",
         "at 5.52 release",
         f"at 6.0 press {lx:g} {ly:g}      # level 1 on the home menu",
         "at 6.1 release",
         "at 10.0 press-screen 949 51   # the close button of the interstitial, if one is up",
         "at 10.1 release"]
offset = 11.0
last = 0.0
with open(os.path.join(scripts, "Play1.script")) as f:
    for line in f:
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        _, t, rest = line.split(" ", 2)
        last = float(t) + offset
        lines.append(f"at {last:.4f} {rest}")
t = last + 0.8
nx, ny = place("Play1", path="Success/NextButton")
hx, hy = place("Play2", name="HomeButton")
lines += [f"at {t:.2f} press {nx:g} {ny:g}   # next level",
          f"at {t + 0.1:.2f} release",
          f"at {t + 5.0:.2f} press-screen 949 51   # the interstitial again, if one is up",
          f"at {t + 5.1:.2f} release",
          f"at {t + 8.0:.2f} press {hx:g} {hy:g}   # home from level 2",
          f"at {t + 8.1:.2f} release"]
with open(os.path.join(scripts, "Flow.script"), "w") as f:
    f.write("\n".join(lines) + "\n")
print(f"ends at {t + 8.1:.1f} s")
