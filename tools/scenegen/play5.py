#!/usr/bin/env python3
"""Writes assets/scenes/Play5.json: level 5, dinner time (its menu picture is a full food bowl).

First the bib: the folded bib is tapped open (Pick: it shows the open bib and its DropItem, authored off,
goes live), then dragged onto the puppy (CheckDrop: the bib shows on its chest, the dragged bib goes and
its step brings out the scoop). While the finger is on the bib an arrow points at the puppy (ShowHelps;
it is also the DropItem's drag hint, so the drop that removes the bib mid-press hides it too).

Then the grouped item: the kibble scoop goes to both bowls, one after the other (HelpAction3). The scoop
never makes itself live, so the scene does: the scoop carries a second, always-on collider that takes
the press, and a CreateAction whose press activates the scoop's own step (ActiveToPlay), which
enables its first collider, the one HelpAction3 follows with. That is what makes it live again after
each bowl and after a release away from the bowls, and the release reaches the scoop because the
press was on it. Both bowls full: praise and the firework template, whose root holds back taps (so the
scoop cannot be made live again) and calls Control1.SuccessScreen after the puppy has eaten (the
full bowls go 3 s after the second one, by NextGroup).
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Play5.json")

PUPPY = [-0.35, -0.55]


def bob(p, length=1.0, lift=0.15):
    return {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "position": [
        [0, p], [length / 2, [p[0], p[1] + lift]], [length, p]]}}}


def hint(name, art, pos, rot=None, active=True):
    return obj(name, pos, [sprite(art, 25), bob(pos)], active=active, rot=rot, layout=marks("watch"))


bowls = [[-2.75, -2.05, 0], [2.05, -2.05, 0]]
scoop_home = [3.85, -0.35, 0]

bowl_objects = []
for k, b in enumerate(bowls, 1):
    bowl_objects.append(obj(f"Bowl{k}", b, [sprite("art/play5_bowl.svg", 8)], layout=marks("watch")))
    # The target: its kibble shows when the scoop reaches it; NextGroup removes it (eaten).
    bowl_objects.append(obj(f"Kibble{k}", [b[0], b[1] + 0.38, 0], [
        sprite("art/play5_kibble.svg", 9, enabled=False),
        {"type": "BoxCollider2D", "size": [1.4, 1.0], "offset": [0, -0.3]}]))
    bowl_objects.append(hint(f"Arrow{k}", "art/arrow_hint.svg", [b[0], b[1] + 1.35, 0], active=False))

# The bib, tapped open and then dragged onto the puppy's chest.
bib_home = [-3.75, -0.45, 0]
chest = [PUPPY[0], PUPPY[1] - 0.62, 0]  # world; the bib's spot on the puppy is a child at this offset
bib_objects = [
    # The hand bobs at the folded bib; it goes for good once the bib is picked up.
    hint("BibHand", "art/hand_hint.svg", [bib_home[0] + 0.95, bib_home[1] + 0.95, 0]),
    # Beside the puppy, pointing at its chest (the arrow points down at rotation 0).
    hint("BibArrow", "art/arrow_hint.svg", [chest[0] - 1.45, chest[1], 0], rot=90, active=False),
    obj("Bib", bib_home, layout=marks("live", "cover"), comps=[
        sprite("art/play5_bib_folded.svg", 20),
        {"type": "BoxCollider2D", "size": [1.4, 1.25]},
        {"type": "Pick", "imgDone": "art/play5_bib.svg"},
        {"type": "ShowHelps", "Helps": ["BibArrow"]},
        {"type": "DropItem", "enabled": False, "positionDefaultToUse": bib_home, "Help1": "BibHand",
         "Help2": "BibArrow", "layerDrap": 20},
        {"type": "CheckDrop", "Target": "Puppy/BibSpot", "item": "Puppy/Bib", "NextItem": "DinnerStep"},
    ]),
    # Brings out the scoop once the bib is on.
    obj("DinnerStep", [0, 0, 0], [{"type": "AudioSource"},
                                  {"type": "ActiveToPlay", "Help": "Scoop", "audio_active": "sounds/pop.wav"}]),
]

scoop = obj("Scoop", scoop_home, layout=marks("live", "cover"), comps=[
    sprite("art/play5_scoop.svg", 20),
    # First collider: the one the step enables and HelpAction3 follows with; second: always takes the press.
    {"type": "BoxCollider2D", "size": [1.2, 0.9], "enabled": False},
    {"type": "CircleCollider2D", "radius": 0.65},
    {"type": "AudioSource"},
    {"type": "ActiveToPlay", "audio_active": "sounds/pop.wav"},
    {"type": "CreateAction", "Duachuot": "Scoop"},
    {"type": "HelpAction3", "HelpBegin": "Scoop/Hint", "HelpEnd1": "Arrow1", "HelpEnd2": "Arrow2",
     "Target1": "Kibble1", "Target2": "Kibble2", "firework": "templates/Play5Fireworks.json"},
], active=False, children=[
    # A child, so it comes out with the scoop; HelpAction3 shows it only while the scoop is home.
    hint("Hint", "art/hand_hint.svg", [-1.0, 0.9, 0], rot=90),
])

success = success_display("PlayGame6", puppy=PUPPY, line="success.play5")

scene = {
    "comment": "Generated by tools/scenegen/play5.py; edit that script, not this file.",
    "objects": [
        obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}], tag="MainCamera"),
        obj("BGScreen", [0, 0, 0], [
            {"type": "AudioSource"},
            {"type": "SoundEffect", "audio_start": clip("prompt.play5"), "audio_Finish": "sounds/success.wav",
             "audio_DoneAction": PRAISE},
        ]),
        obj("Background", [0, 0, 0], [sprite("art/play5_bg.svg", 0)]),
        obj("Puppy", PUPPY + [0], [sprite("art/puppy.svg", 2)], layout=marks("watch", character="puppy"), children=[
            # The whole puppy takes the bib, its face too: that is where a child puts it first.
            obj("BibSpot", [0, -0.3, 0], [{"type": "BoxCollider2D", "size": [2.2, 2.6]}]),
            obj("Bib", [0, chest[1] - PUPPY[1], 0], [sprite("art/play5_bib.svg", 3)], active=False,
                scale=[0.95, 0.95, 1]),
        ]),
        obj("Bag", [4.05, -1.55, 0], [sprite("art/play5_bag.svg", 5)]),
        *bowl_objects,
        *bib_objects,
        scoop,
        home_button(),
        obj("Control", [0, 0, 0], [{"type": "Control1", "effFinish": "Success", "ani": "Success"}]),
        success,
    ],
}
scene["objects"] = with_shell(scene["objects"])
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
