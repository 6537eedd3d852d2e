#!/usr/bin/env python3
"""Writes assets/scenes/Play3.json: level 3, the puppy's first aid (its menu picture is a plaster).

The chain: dab the dirt off the four scrapes with the cotton ball (HelperAction: each scrape fades
while the cotton rubs it and goes at alpha 0.3; its ring hint hides at the first touch) -> NextGr
activates the plaster (its hints and the rings round the four boo-boos show) -> stick a plaster on each
boo-boo (HelpAction5: a touched boo-boo takes the plaster picture at once and counts no more) -> NextGr
activates the treat jar -> tap it (ActionObject: the bone pops out, the jar's wiggle calls
FinishAniamtion, the sad face goes and the bone glides to the puppy's mouth) -> Next activates the
puppy's own step: it smiles and hops while the bone's own step sets the bone down on the rug beside it,
and the hop clip ends in Control1.SuccessScreen -> home, replay or the next level.

Spots are found by name and tag across the whole scene, so each task counts exactly one set:
the cotton's HelperAction counts "helpObj1".."helpObj4" (tag "helpObj", the scrapes) and the
plaster's HelpAction5 counts "obj1".."obj4" (tag "obj", the boo-boos under them). No other object of
the scene carries either tag or any of those names.
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Play3.json")

PUPPY = [-0.35, -0.79]  # where ActionObject's glide ends: the bone lands in the puppy's mouth
BONE_DOWN = [-1.8, -2.15]  # on the rug by its left paw, clear of the success display's buttons


def bob(p, length=1.0, lift=0.15):
    """A hint that bobs up and down forever (local position keys around its authored place)."""
    return {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "position": [
        [0, p], [length / 2, [p[0], p[1] + lift]], [length, p]]}}}


def pulse(length=1.0):
    return {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "scale": [
        [0, [1, 1]], [length / 2, [1.18, 1.18]], [length, [1, 1]]]}}}


def hand(name, pos, rot, active=True):
    """A pointing hand; its finger points down-left at rotation 0 (rot turns it counter-clockwise)."""
    return obj(name, pos, [sprite("art/hand_hint.svg", 15), bob(pos)], active=active, rot=rot, layout=marks("watch"))


def world(local):
    return [round(PUPPY[0] + local[0], 3), round(PUPPY[1] + local[1], 3), 0]


# Spot k sits at the same place for both tasks: the scrape over the boo-boo.
spots = [[0.25, 0.80], [-0.82, 0.20], [0.30, -0.78], [-0.30, -1.02]]

cotton_home = [3.75, 0.45, 0]  # on the little table
plaster_home = [3.7, -1.2, 0]
jar_home = [-3.85, -0.85, 0]


def rings(group, active):
    return obj(group, [0, 0, 0], active=active, children=[
        obj(f"Ring{k + 1}", world(p), [sprite("art/play3_ring.svg", 6), pulse()], layout=marks("watch"))
        for k, p in enumerate(spots)])


puppy = obj("Puppy", PUPPY + [0], layout=marks("watch", character="puppy"), comps=[
    sprite("art/puppy.svg", 2),
    # The last step: a smile and a happy hop that end in the success display; the bone is set down.
    {"type": "Animator", "enabled": False, "clips": {"1": {"length": 1.4, "sprite": [[0, "art/puppy_happy.svg"]],
        "position": [[0, PUPPY], [0.2, [PUPPY[0], PUPPY[1] + 0.35]], [0.4, PUPPY], [0.6, [PUPPY[0], PUPPY[1] + 0.2]],
                     [0.8, PUPPY]],
        "events": [{"time": 0, "method": "Active", "target": "Bone"},
                   {"time": 1.4, "method": "SuccessScreen", "target": "Control"}]}}},
    {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1},
], children=[
    obj("Sad", [0, 0, 0], [sprite("art/play3_puppy_sad.svg", 3)]),
    *[obj(f"obj{k + 1}", p + [0], [sprite("art/play3_booboo.svg", 4),
                                    {"type": "BoxCollider2D", "size": [0.5, 0.4]}], tag="obj", layout=marks("live"))
      for k, p in enumerate(spots)],
    *[obj(f"helpObj{k + 1}", p + [0], [sprite("art/play3_scrape.svg", 5),
                                        {"type": "BoxCollider2D", "size": [0.55, 0.45]}], tag="helpObj",
        layout=marks("live"))
      for k, p in enumerate(spots)],
])

# Pops out of the jar when it is tapped (its clip starts the jar's wiggle); once it has reached the puppy,
# its own step sets it down on the rug beside it.
set_down = {"length": 0.6, "position": [[0, PUPPY], [0.3, [(PUPPY[0] + BONE_DOWN[0]) / 2, PUPPY[1] + 0.3]],
                                        [0.6, BONE_DOWN]],
            "rotation": [[0, [0, 0, 0]], [0.6, [0, 0, 15]]]}
bone = obj("Bone", [jar_home[0], jar_home[1] + 0.75, 0], layout=marks("watch"), comps=[
    sprite("art/play3_bone.svg", 12),
    {"type": "Animator", "clips": {"0": {"length": 0.5,
        "scale": [[0, [0.2, 0.2]], [0.3, [1.25, 1.25]], [0.5, [1, 1]]],
        "events": [{"time": 0.5, "method": "RunAnimation", "target": "Jar"}]}, "1": set_down}},
    {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1},
], active=False)

cotton = obj("Cotton", cotton_home, layout=marks("live", "cover"), comps=[
    sprite("art/play3_cotton.svg", 10),
    {"type": "BoxCollider2D", "size": [1.0, 0.9]},
    {"type": "DropItem", "positionDefaultToUse": cotton_home, "Help1": "CottonHint", "layerDrap": 20},
    {"type": "HelperAction", "Parent": "Cotton", "prefab": "templates/Sparkle.json",
     "Helps": [f"Rings1/Ring{k + 1}" for k in range(4)], "NextItem": "Plaster"},
])

plaster = obj("Plaster", plaster_home, layout=marks("live", "cover"), comps=[
    sprite("art/play3_plaster.svg", 10),
    {"type": "BoxCollider2D", "size": [1.1, 0.8], "enabled": False},
    {"type": "AudioSource"},
    {"type": "ActiveToPlay", "Help": "Stage2Hints", "audio_active": "sounds/activate.wav"},
    {"type": "DropItem", "positionDefaultToUse": plaster_home, "Help1": "Stage2Hints/PlasterHint", "layerDrap": 20},
    {"type": "HelpAction5", "Parent": "Plaster", "eff": "templates/Sparkle.json", "imgObject": "art/play3_plaster_on.svg",
     "Helps": [f"Stage2Hints/Rings2/Ring{k + 1}" for k in range(4)], "NextItem": "Jar"},
])

jar = obj("Jar", jar_home, layout=marks("live", "cover"), comps=[
    sprite("art/play3_treat_jar.svg", 10),
    {"type": "BoxCollider2D", "size": [1.2, 1.4], "enabled": False},
    {"type": "AudioSource"},
    {"type": "ActiveToPlay", "Help": "JarHint", "audio_active": "sounds/activate.wav"},
    {"type": "Animator", "enabled": False, "clips": {"1": {"length": 0.6, "rotation": [
        [0, [0, 0, 0]], [0.15, [0, 0, 10]], [0.3, [0, 0, -10]], [0.45, [0, 0, 6]], [0.6, [0, 0, 0]]],
        "events": [{"time": 0.6, "method": "FinishAniamtion"}]}}},
    {"type": "ActionObject", "Char": "Bone", "Help": "JarHint", "NextItem": "Puppy",
     "prefab": "templates/Sparkle.json", "img": "art/play3_bone.svg", "objectToUse": "Puppy/Sad"},
])

success = success_display("PlayGame4", puppy=PUPPY,
                          extra_buttons=[("ReplayButton", "art/btn_replay.svg", "ReplayGame3")], line="success.play3")

scene = {
    "comment": "Generated by tools/scenegen/play3.py; edit that script, not this file. The cotton's HelperAction "
               "counts helpObj1..helpObj4 (the scrapes); the plaster's HelpAction5 counts obj1..obj4 (the boo-boos).",
    "objects": [
        obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}], tag="MainCamera"),
        obj("BGScreen", [0, 0, 0], [
            {"type": "AudioSource"},
            {"type": "SoundEffect", "audio_start": clip("prompt.play3"), "audio_Finish": "sounds/success.wav",
             "audio_star1": "sounds/sparkle.wav",
             "audio_DoneAction": PRAISE},
        ]),
        obj("Background", [0, 0, 0], [sprite("art/play3_bg.svg", 0)]),
        puppy,
        bone,
        rings("Rings1", True),
        obj("Stage2Hints", [0, 0, 0], active=False, children=[
            rings("Rings2", True),
            hand("PlasterHint", [plaster_home[0] - 0.85, plaster_home[1] + 0.85, 0], 90),
        ]),
        hand("CottonHint", [cotton_home[0] - 1.05, cotton_home[1] + 0.05, 0], 135),
        hand("JarHint", [jar_home[0] + 0.9, jar_home[1] + 1.0, 0], 0, active=False),
        cotton,
        plaster,
        jar,
        home_button(),
        obj("Control", [0, 0, 0], [{"type": "Control1", "effFinish": "Success", "ani": "Success"}]),
        success,
    ],
}
scene["objects"] = with_shell(scene["objects"])
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
