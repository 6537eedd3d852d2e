#!/usr/bin/env python3
"""Writes assets/scenes/Play2.json: level 2, clean teeth for the puppy at the bathroom sink.

The chain: rub the chocolate off the puppy's muzzle with the sponge (CleanJob on the sponge's scrubbing
part: the chocolate fades and goes, the sponge goes home, the face group slides away and the foam group
appears, its cup live as authored) -> pop the soap bubbles with the rinsing cup (ClearBubble on the cup's
splash part, SoapDestroy on each bubble; it activates the toothbrush's step) -> brush the bits of food off
the teeth (CreatEffect2 on the toothbrush's bristles: each "objectToIse" bit goes on touch, sparkles over
the "longmay" teeth, then the toothbrush goes home and the puppy's step starts) -> the puppy shows its
shining smile (ActiveToPlay with an animation whose end calls Control1.SuccessScreen) -> the success
display with a home and a next-level button.
"""
import json, math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Play2.json")

SPARKLE = "templates/Sparkle.json"
PUPPY = [0, -0.85, 0]
PUPPY_SCALE = 1.2
# The open mouth of play2_puppy.svg, in world units: upper teeth at -1.17, lower teeth at -1.47.
MOUTH = [0, -1.32, 0]


# hand_hint.svg's finger points down and to the left (-146 degrees), its tip 0.52 units from the centre.
FINGER_ANGLE = -146
FINGER_REACH = 0.52


def hand(name, target, from_angle, active=True, gap=0.15, order=15):
    """A hand hint beside `target`, on the side `from_angle` (degrees), its finger pointing at it and
    bobbing toward it."""
    ux, uy = math.cos(math.radians(from_angle)), math.sin(math.radians(from_angle))
    d = FINGER_REACH + gap
    p = [round(target[0] + ux * d, 3), round(target[1] + uy * d, 3), 0]
    q = [round(p[0] - ux * 0.18, 3), round(p[1] - uy * 0.18, 3), 0]
    turn = (from_angle + 180 - FINGER_ANGLE) % 360
    return obj(name, p, [sprite("art/hand_hint.svg", order),
                         {"type": "Animator", "clips": {"0": {"length": 1.0, "loop": True,
                                                              "position": [[0, p], [0.5, q], [1.0, p]]}}}],
               active=active, rot=turn, layout=marks("watch"))


def button(name, pos, art, method, order, radius=0.55, scale=None):
    return obj(name, pos, [sprite(art, order), {"type": "CircleCollider2D", "radius": radius},
                           {"type": "ButtonControl", "MethodCallback": method}], scale=scale)


sponge_home = [3.5, 0.45, 0]
cup_home = [-3.55, -1.2, 0]
brush_home = [3.2, -1.85, 0]
# The bristles sit this far from the toothbrush's centre (where the finger holds it).
BRISTLES = [0.8, 0.12, 0]

# --- the puppy, the bits of food on its teeth and the teeth themselves (they stay all level) ---
crumbs = obj("Crumbs", [0, 0, 0], children=[
    obj("objectToIse", [x, y, 0], [sprite("art/play2_crumb.svg", 4), {"type": "BoxCollider2D", "size": [0.3, 0.27]}],
        rot=r, scale=[0.75, 0.75, 1])
    for x, y, r in ((-0.22, -1.17, 20), (0.17, -1.16, -30), (-0.12, -1.47, 80), (0.2, -1.45, 10))])
teeth = obj("Teeth", MOUTH, [{"type": "BoxCollider2D", "size": [0.8, 0.5]}], tag="longmay")

shine = obj("Shine", [0, 0, 0], active=False, children=[
    obj(f"Star{i}", [x, y, 0], [sprite("art/star.svg", 16),
                                {"type": "Animator", "clips": {"0": {"length": 0.8, "loop": True, "scale": [
                                    [0, [s, s]], [0.4, [s * 1.4, s * 1.4]], [0.8, [s, s]]]}}}],
        scale=[s, s, 1])
    for i, (x, y, s) in enumerate(((-0.75, -0.85, 0.45), (0.8, -0.95, 0.55), (0.5, 0.15, 0.35),
                                   (-1.5, 0.3, 0.4), (1.45, 0.45, 0.45)))])

# The last step: the puppy shows its clean teeth, and the end of that animation shows the success display.
puppy = obj("Puppy", PUPPY, layout=marks("watch", character="puppy"), comps=[
    sprite("art/play2_puppy.svg", 2),
    {"type": "AudioSource"},
    {"type": "Animator", "enabled": False, "clips": {"1": {"length": 2.0, "loop": False,
        "sprite": [[0, "art/play2_puppy_shine.svg"]],
        "scale": [[0, [PUPPY_SCALE, PUPPY_SCALE]], [0.25, [PUPPY_SCALE * 1.08, PUPPY_SCALE * 0.95]],
                  [0.5, [PUPPY_SCALE * 0.97, PUPPY_SCALE * 1.05]], [0.8, [PUPPY_SCALE, PUPPY_SCALE]]],
        "events": [{"time": 2.0, "method": "SuccessScreen", "target": "Control"}]}}},
    {"type": "ActiveToPlay", "Help": "Shine", "ActiveAnimator": True, "StateAction": 1,
     "audio_active": "sounds/sparkle.wav"},
], scale=[PUPPY_SCALE, PUPPY_SCALE, 1])

# --- stage 1: the chocolate and the sponge ---
choco_at = [0, -1.1, 0]
group1 = obj("Group1", [0, 0, 0], [{"type": "TweenManager", "posNew": [10, 0, 0]}], children=[
    obj("Choco", choco_at, [sprite("art/play2_choco.svg", 6), {"type": "BoxCollider2D", "size": [1.3, 0.9]}],
        layout=marks("live")),
    hand("SpongeHint", sponge_home, 100),
    hand("ChocoHint", choco_at, 175, active=False, gap=0.55),
    obj("Sponge", sponge_home, layout=marks("live", "cover"), comps=[
        sprite("art/sponge.svg", 10),
        {"type": "BoxCollider2D", "size": [1.4, 1.1]},
        {"type": "DropItem", "positionDefaultToUse": sponge_home, "Help1": "Group1/SpongeHint",
         "Help2": "Group1/ChocoHint", "ChangeSpriteOnMouseDown": True, "Sprite_Down": "art/sponge_pressed.svg",
         "BoxSize_Down": [1.4, 1.1], "layerDrap": 20},
    ], children=[
        obj("Scrub", [0, 0, 0], [
            {"type": "BoxCollider2D", "size": [0.9, 0.7]},
            {"type": "CleanJob", "parent": "Group1/Sponge", "Target": "Group1/Choco", "eff": SPARKLE,
             "CurrentGR": "Group1", "NextGr": "Group2"}]),
    ]),
])

# --- stages 2 and 3: the soap bubbles and the cup, then the toothbrush ---
# On the head, the ears and the cheeks, clear of the eyes.
bubble_places = [(-0.55, 0.5), (0.15, 0.68), (0.75, 0.42), (-1.3, -0.35), (1.3, -0.3), (-0.85, -1.15),
                 (0.85, -1.1)]
bubbles = obj("Bubbles", [0, 0, 0], children=[
    obj(f"Bubble{i + 1}", [x, y, 0], [sprite("art/play2_bubble.svg", 7), {"type": "CircleCollider2D", "radius": 0.3},
                                      {"type": "SoapDestroy"}], tag="Soap", layout=marks("live"))
    for i, (x, y) in enumerate(bubble_places)])

group2 = obj("Group2", [0, 0, 0], active=False, children=[
    bubbles,
    hand("CupHint", [cup_home[0] + 0.45, cup_home[1] + 0.35, 0], 15),
    obj("Cup", cup_home, layout=marks("live", "cover"), comps=[
        sprite("art/play2_cup.svg", 10),
        {"type": "BoxCollider2D", "size": [1.3, 1.5]},
        {"type": "DropItem", "positionDefaultToUse": cup_home, "Help1": "Group2/CupHint", "layerDrap": 20},
    ], children=[
        obj("Splash", [0, 0.1, 0], [
            {"type": "BoxCollider2D", "size": [1.1, 1.2]},
            {"type": "ClearBubble", "TransformEff": "Puppy", "eff": SPARKLE, "Parent": "Group2/Cup",
             "NextItem": "Group2/Toothbrush"}]),
    ]),
    hand("BrushHint", brush_home, 100, active=False, gap=0.35),
    hand("TeethHint", MOUTH, 35, active=False, gap=0.4),
    obj("Toothbrush", brush_home, layout=marks("live", "cover"), comps=[
        sprite("art/play2_toothbrush.svg", 10),
        {"type": "BoxCollider2D", "size": [2.6, 0.95], "enabled": False},
        {"type": "AudioSource"},
        {"type": "ActiveToPlay", "Help": "Group2/BrushHint", "audio_active": "sounds/activate.wav"},
        {"type": "DropItem", "positionDefaultToUse": brush_home, "Help1": "Group2/BrushHint",
         "Help2": "Group2/TeethHint", "layerDrap": 20},
    ], children=[
        obj("Bristles", BRISTLES, [
            {"type": "BoxCollider2D", "size": [0.7, 0.4]},
            {"type": "CreatEffect2", "effParticles": SPARKLE, "NextItem": "Puppy", "eff": SPARKLE,
             "Parent": "Group2/Toothbrush"}]),
    ]),
])

success = success_display("PlayGame3", puppy=(PUPPY[0], PUPPY[1]), line="success.play2")

scene = {
    "comment": "Generated by tools/scenegen/play2.py; edit that script, not this file.",
    "objects": [
        obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}],
            tag="MainCamera"),
        obj("BGScreen", [0, 0, 0], [
            {"type": "AudioSource"},
            {"type": "SoundEffect", "audio_start": clip("prompt.play2"), "audio_Finish": "sounds/success.wav",
             "audio_DoneAction": PRAISE},
        ]),
        obj("Background", [0, 0, 0], [sprite("art/play2_bg.svg", 0)]),
        home_button(),
        puppy,
        crumbs,
        teeth,
        shine,
        group1,
        group2,
        obj("Control", [0, 0, 0], [{"type": "Control1", "effFinish": "Success", "ani": "Success"}]),
        success,
    ],
}
scene["objects"] = with_shell(scene["objects"])
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
