#!/usr/bin/env python3
"""Writes assets/scenes/Play5.json and its firework template: level 5, dinner time (its menu picture is a
full food bowl).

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
scoop cannot be made live again) and calls Control1.SuccessScreen after the puppy has eaten: the
firework's clip starts the puppy's own step (it leans in to the left bowl and munches, then to the right
one, and licks its lips) and each bowl's own step, which empties it bite by bite while the puppy eats
from it, before NextGroup takes the bowls' kibble away 3 s after the second one is full.
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Play5.json")
template_out = os.path.join(here, "..", "..", "assets", "templates", "Play5Fireworks.json")

PUPPY = [-0.35, -0.55]


def bob(p, length=1.0, lift=0.15):
    return {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "position": [
        [0, p], [length / 2, [p[0], p[1] + lift]], [length, p]]}}}


def hint(name, art, pos, rot=None, active=True):
    return obj(name, pos, [sprite(art, 25), bob(pos)], active=active, rot=rot, layout=marks("watch"))


# Beside the puppy's paws, where it can lean in to eat.
bowls = [[-2.35, -2.05, 0], [1.65, -2.05, 0]]

# The dinner, on the firework's clock (F) and the puppy's (P = F - EAT_AT): the puppy leans in and munches
# at the left bowl, then at the right one; each bowl empties while the puppy eats from it, and all before
# NextGroup takes the kibble away at F = 3.
EAT_AT = 0.3
BITES = 0.8  # a bowl's emptying
LEFT_AT, RIGHT_AT = 0.35, 1.8  # P: the puppy reaches each bowl
lean_left = [PUPPY[0] - 0.45, PUPPY[1] - 0.3]
lean_right = [PUPPY[0] + 0.35, PUPPY[1] - 0.3]
munch = [[0, [1, 0.94]], [0.2, [1, 0.88]], [0.4, [1, 0.94]], [0.6, [1, 0.88]], [0.8, [1, 0.94]]]
eat = {"length": 2.8,
       "position": [[0, PUPPY], [LEFT_AT, lean_left], [1.15, lean_left], [1.45, [PUPPY[0], PUPPY[1] + 0.1]],
                    [RIGHT_AT, lean_right], [2.5, lean_right], [2.8, PUPPY]],
       "rotation": [[0, [0, 0, 0]], [LEFT_AT, [0, 0, 10]], [1.15, [0, 0, 10]], [1.45, [0, 0, 0]],
                    [RIGHT_AT, [0, 0, -10]], [2.5, [0, 0, -10]], [2.8, [0, 0, 0]]],
       "scale": [[0, [1, 1]]] + [[round(LEFT_AT + t, 3), s] for t, s in munch] + [[1.45, [1, 1]]] +
                [[round(RIGHT_AT - 0.1 + t, 3), s] for t, s in munch[:4]] + [[2.8, [1, 1]]],
       "sprite": [[0, "art/puppy.svg"], [2.5, "art/puppy_happy.svg"]]}
bites = {"length": BITES, "scale": [[0, [1, 1]], [0.15, [0.78, 0.78]], [0.35, [0.78, 0.78]], [0.5, [0.5, 0.5]],
                                    [0.65, [0.5, 0.5]], [BITES, [0, 0]]]}
scoop_home = [3.85, -0.35, 0]

bowl_objects = []
for k, b in enumerate(bowls, 1):
    bowl_objects.append(obj(f"Bowl{k}", b, [sprite("art/play5_bowl.svg", 8)]))
    # The target: its kibble shows when the scoop reaches it; NextGroup removes it (eaten).
    bowl_objects.append(obj(f"Kibble{k}", [b[0], b[1] + 0.38, 0], [
        sprite("art/play5_kibble.svg", 9, enabled=False),
        {"type": "BoxCollider2D", "size": [1.4, 1.0], "offset": [0, -0.3]},
        # Eaten bite by bite (its step, from the firework's clip).
        {"type": "Animator", "enabled": False, "clips": {"1": bites}},
        {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1}], layout=marks("watch")))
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
        obj("Puppy", PUPPY + [0], [sprite("art/puppy.svg", 2), {"type": "Animator", "enabled": False, "clips": {"1": eat}},
                                   {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1}],
            layout=marks("watch", character="puppy"), children=[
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

# Both bowls full: three bursts of sparkles, and the clock of the dinner. Its root holds back taps until the
# success display (a collider over the whole view, drawn below the display's dim).
bursts = [("Burst1", [-1.8, 1.2], 24, 2.6, 0.9, [1, 0.6, 0.75]), ("Burst2", [0, 1.6], 28, 3, 1, [1, 0.95, 0.5]),
          ("Burst3", [1.8, 1.2], 24, 2.6, 0.9, [0.6, 0.85, 1])]
dinner = {"length": 3.8, "events": [
    {"time": EAT_AT, "method": "Active", "target": "Puppy"},
    {"time": round(EAT_AT + LEFT_AT, 3), "method": "Active", "target": "Kibble1"},
    {"time": round(EAT_AT + RIGHT_AT, 3), "method": "Active", "target": "Kibble2"},
    {"time": 3.8, "method": "SuccessScreen", "target": "Control"}]}
fireworks = {"name": "Fireworks", "position": [-0.35, 0.6], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 45}, {"type": "BoxCollider2D", "size": [12, 8]},
    {"type": "Animator", "clips": {"0": dinner}}],
    "children": [{"name": name, "position": at, "components": [
        {"type": "ParticleBurst", "sprite": "art/sparkle.svg", "sortingOrder": 100, "count": count, "lifetime": 1.5,
         "speed": speed, "speedJitter": jitter, "spread": 360, "size": 0.5, "gravity": 1.2, "color": rgb + [1],
         "endColor": rgb + [0.25]}]} for name, at, count, speed, jitter, rgb in bursts]}
with open(template_out, "w") as f:
    json.dump({"comment": "Level 5's firework when both bowls are full, and the clock of the puppy's dinner "
                          "(generated by tools/scenegen/play5.py; edit that script, not this file).",
               "template": fireworks}, f, indent=1)
    f.write("\n")
