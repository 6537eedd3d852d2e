#!/usr/bin/env python3
"""Writes assets/scenes/Play1.json: level 1, bath time for the puppy.

The chain: drag the shampoo onto the puppy (CheckDrop) -> tap the bubbles (ActionObject; the suds
clip calls RunAnimation on the bubbles, whose own clip calls FinishAniamtion) -> rub the mud off with the
sponge (ClearAction1, Clear, FinishGr: the bath group slides away, the dressing group appears) -> paint
the collar in with the brush (ClearAction1, Draw) -> dry both ears with the towel (DropPaste, no
NextItem) -> the success display (Control1) with a home and a next-level button.

One puppy all level long: the bath group takes only the tools and the muddy face away. As the dressing
group comes, its "Rinse" pops the foam and the suds with a burst of bubbles and the puppy smiles (its
own step).
"""
import json, math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Play1.json")

PUPPY = [-0.35, -0.79]  # where ActionObject's glide ends; the puppy sits there


def bob(length=1.0, lift=0.15):
    """A hint that bobs up and down forever (local position keys around its authored place)."""
    return lambda p: {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "position": [
        [0, p], [length / 2, [p[0], p[1] + lift]], [length, p]]}}}


def hint(name, art, pos, active=True, order=15, at=None):
    """A bobbing hint; a hand given `at` (the thing it stands for) is turned so its finger points there
    (the art's finger points down-left, at 225 degrees)."""
    rot = None
    if at is not None:
        angle = math.degrees(math.atan2(at[1] - pos[1], at[0] - pos[0]))
        rot = [0, 0, round((angle - 225) % 360, 2)]
    return obj(name, pos, [sprite(art, order), bob()(pos)], active=active, rot=rot, layout=marks("watch"))


shampoo_home = [3.5, -1.55, 0]
sponge_home = [3.7, 0.9, 0]
brush_home = [3.6, -1.0, 0]
towel_home = [3.4, 1.0, 0]  # above the brush, clear of it
ear_left = [-1.25, -0.45, 0]
ear_right = [0.55, -0.45, 0]

# Smiles once the mud is off (its step, from the rinse's clip).
smile = {"length": 0.8, "sprite": [[0, "art/puppy_happy.svg"]],
         "scale": [[0, [1, 1]], [0.2, [1.06, 0.95]], [0.45, [0.98, 1.03]], [0.8, [1, 1]]]}
puppy = obj("Puppy", PUPPY, [sprite("art/puppy.svg", 2), {"type": "Animator", "enabled": False, "clips": {"1": smile}},
                             {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1}],
            layout=marks("watch", character="puppy"))

group1 = obj("Group1", [0, 0, 0], [{"type": "TweenManager", "posNew": [-12, 0, 0]}], children=[
    obj("PuppySad", PUPPY, [sprite("art/puppy_muddy_face.svg", 3)]),
    # Revealed by the tap; its own clip hands over to the bubbles' clip.
    obj("Suds", [-0.35, 0.9, 0], [
        sprite("art/bubble.svg", 6),  # over the mud, which the sponge then rubs away
        {"type": "Animator", "clips": {"0": {"length": 0.6,
            "scale": [[0, [0.2, 0.2]], [0.3, [1.4, 1.4]], [0.6, [1.1, 1.1]]],
            "events": [{"time": 0.3, "method": "RunAnimation", "target": "Group1/HeadFoam/Bubbles"}]}}},
        {"type": "SortingLayer"},  # the rinse removes it by name (Kill)
    ], active=False),
    obj("Mud", PUPPY, [sprite("art/mud.svg", 5), {"type": "Paint"}]),
    obj("HeadFoam", [-0.35, 0.6, 0], [sprite("art/foam_cap.svg", 7), {"type": "SortingLayer"}], active=False, children=[
        obj("Bubbles", [0, 0, 0], layout=marks("live"), comps=[
            sprite("art/foam_button.svg", 8),
            {"type": "CircleCollider2D", "radius": 0.8, "enabled": False},
            {"type": "Animator", "enabled": False, "clips": {"1": {"length": 0.8,
                "scale": [[0, [1, 1]], [0.4, [1.3, 1.28]], [0.8, [0.02, 0.02]]],
                "events": [{"time": 0.8, "method": "FinishAniamtion"}]}}},
            {"type": "ActiveToPlay", "Help": "Group1/TapHint", "audio_active": "sounds/pop.wav"},
            {"type": "AudioSource"},
            {"type": "ActionObject", "enabled": False, "Char": "Group1/Suds", "Help": "Group1/TapHint",
             "NextItem": "Group1/Sponge", "prefab": "templates/Sparkle.json", "img": "art/foam_button.svg",
             "objectToUse": "Group1/PuppySad"},
        ]),
    ]),
    hint("TapHint", "art/hand_hint.svg", [0.75, 0.15, 0], active=False, at=[-0.1, 0.5]),
    # The drop zone on the puppy: a plain collider.
    obj("PuppyTarget", [-0.35, -0.3, 0], [{"type": "BoxCollider2D", "size": [2.2, 2.2]}]),
    obj("ShampooShadow", [3.5, -2.45, 0], [sprite("art/shadow.svg", 9)], scale=[0.8, 0.8, 1]),
    hint("ShampooHint", "art/hand_hint.svg", [2.4, -0.5, 0], at=[3.3, -1.2]),
    hint("HeadArrow", "art/arrow_hint.svg", [-0.35, 1.5, 0], active=False),
    obj("Shampoo", shampoo_home, layout=marks("live", "cover"), comps=[
        sprite("art/shampoo.svg", 10),
        {"type": "BoxCollider2D", "size": [1.2, 1.8]},
        {"type": "DropItem", "positionDefaultToUse": shampoo_home, "Help1": "Group1/ShampooHint",
         "Help2": "Group1/HeadArrow", "ChangeSpriteOnMouseDown": True, "Sprite_Down": "art/shampoo_pressed.svg",
         "BoxSize_Down": [1.2, 1.8], "layerDrap": 20, "Shadow": "Group1/ShampooShadow"},
        {"type": "CheckDrop", "Target": "Group1/PuppyTarget", "item": "Group1/HeadFoam",
         "NextItem": "Group1/HeadFoam/Bubbles"},
    ]),
    hint("SpongeHint", "art/hand_hint.svg", [2.55, 1.85, 0], active=False, at=[3.3, 1.2]),
    obj("Sponge", sponge_home, layout=marks("live", "cover"), comps=[
        sprite("art/sponge.svg", 10),
        {"type": "BoxCollider2D", "size": [1.4, 1.1], "enabled": False},
        {"type": "AudioSource"},
        {"type": "ActiveToPlay", "Help": "Group1/SpongeHint", "audio_active": "sounds/activate.wav"},
        {"type": "DropItem", "positionDefaultToUse": sponge_home, "Help1": "Group1/SpongeHint",
         "ChangeSpriteOnMouseDown": True, "Sprite_Down": "art/sponge_pressed.svg", "BoxSize_Down": [1.4, 1.1],
         "layerDrap": 20},
        {"type": "ClearAction1", "MyPaint": "Group1/Mud", "myType": 1, "RectPaint_Width": 110,
         "RectPaint_Height": 110, "FinishGr": True, "CurrentGR": "Group1", "NextGr": "Group2",
         "Particles": "templates/Sparkle.json", "audioeff": "sounds/scrub.wav", "IsLoopSound": True,
         "effWater": "Group1/Sponge/Water"},
    ], children=[obj("Water", [0, -0.5, 0], [sprite("art/bubble.svg", 11)], active=False)]),
])

rinse_clip = {"length": 0.1, "events": [{"time": 0, "method": "Kill", "target": "Group1/HeadFoam"},
                                       {"time": 0, "method": "Kill", "target": "Group1/Suds"},
                                       {"time": 0, "method": "Active", "target": "Puppy"}]}
group2 = obj("Group2", [0, 0, 0], active=False, children=[
    obj("Rinse", [PUPPY[0], PUPPY[1] + 1.0, 0], [
        {"type": "Animator", "clips": {"0": rinse_clip}},
        {"type": "ParticleBurst", "sprite": "art/bubble.svg", "count": 14, "lifetime": 0.9, "speed": 1.8,
         "speedJitter": 0.6, "size": 0.35, "gravity": -0.6, "destroyWhenDone": True, "unscaledTime": False,
         "sortingOrder": 13}]),
    obj("CollarOutline", [-0.35, -1.2, 0], [sprite("art/collar_outline.svg", 7)]),
    obj("Collar", [-0.35, -1.2, 0], [sprite("art/collar_color.svg", 8), {"type": "Paint", "ClearAwake": True}]),
    hint("BrushHint", "art/hand_hint.svg", [2.45, 0.05, 0], at=[3.45, -0.75]),
    obj("Brush", brush_home, layout=marks("live", "cover"), comps=[
        sprite("art/paintbrush.svg", 10),
        {"type": "BoxCollider2D", "size": [0.8, 2.0]},
        {"type": "AudioSource"},
        {"type": "DropItem", "positionDefaultToUse": brush_home, "Help1": "Group2/BrushHint", "layerDrap": 20},
        {"type": "ClearAction1", "MyPaint": "Group2/Collar", "PositionBegin": "Group2/Brush/Tip", "myType": 0,
         "RectPaint_Width": 70, "RectPaint_Height": 70, "TargetTexture": "art/collar_color.svg",
         "Next": "Group2/Towel", "Particles": "templates/Sparkle.json", "audioeff": "sounds/scrub.wav",
         "IsLoopSound": True},
    ], children=[obj("Tip", [0, -0.85, 0])]),
    obj("EarLeft", ear_left, [sprite("art/ear_target_left.svg", 6), {"type": "BoxCollider2D", "size": [1.0, 1.0]}],
        layout=marks("live")),
    obj("EarRight", ear_right, [sprite("art/ear_target_right.svg", 6),
                                {"type": "BoxCollider2D", "size": [1.0, 1.0], "enabled": False}], layout=marks("live")),
    hint("TowelHint", "art/hand_hint.svg", [2.2, 1.85, 0], active=False, at=[2.9, 1.25]),
    hint("LeftArrow", "art/arrow_hint.svg", [ear_left[0], 0.45, 0], active=False),
    hint("RightArrow", "art/arrow_hint.svg", [ear_right[0], 0.45, 0], active=False),
    obj("TowelRub", [0, 0, 0], [
        sprite("art/towel_pressed.svg", 12),
        {"type": "Animator", "enabled": False, "clips": {"1": {"length": 0.5, "loop": True, "rotation": [
            [0, [0, 0, -12]], [0.25, [0, 0, 12]], [0.5, [0, 0, -12]]]}}},
    ], scale=[0.7, 0.7, 1], active=False, layout=marks("watch")),
    obj("Drying", [0, 0, 0], [{"type": "ParticleBurst", "sprite": "art/bubble.svg", "count": 6, "lifetime": 4.8,
                               "speed": 0.4, "size": 0.3, "gravity": -0.2, "destroyWhenDone": False,
                               "unscaledTime": False, "sortingOrder": 13}], active=False),
    obj("Towel", towel_home, layout=marks("live", "cover"), comps=[
        sprite("art/towel.svg", 10),
        {"type": "BoxCollider2D", "size": [1.8, 1.3], "enabled": False},
        {"type": "AudioSource"},
        {"type": "ActiveToPlay", "Help": "Group2/TowelHint", "audio_active": "sounds/activate.wav"},
        {"type": "SoundEffect", "audio_DoneAction": ["sounds/finish_action.wav"]},
        {"type": "DropItem", "positionDefaultToUse": towel_home, "Help1": "Group2/TowelHint",
         "Help2": "Group2/LeftArrow", "ChangeSpriteOnMouseDown": True, "Sprite_Down": "art/towel_pressed.svg",
         "BoxSize_Down": [1.8, 1.3], "layerDrap": 20},
        {"type": "DropPaste", "Target1": "Group2/EarLeft", "Target2": "Group2/EarRight",
         "cutObject": "Group2/Drying", "charObject": "Group2/TowelRub", "EffFinishAction": "templates/Sparkle.json",
         "Help1": "Group2/LeftArrow", "Help2": "Group2/RightArrow", "render1": "Group2/EarLeft",
         "render2": "Group2/EarRight", "img1": "art/star.svg", "img2": "art/star.svg", "stateRun": 1,
         "poseff1": ear_left, "poseff2": ear_right, "poschar1": [ear_left[0], ear_left[1] + 0.2, 0],
         "poschar2": [ear_right[0], ear_right[1] + 0.2, 0], "control": "Control"},
    ]),
])

success = success_display("PlayGame2", line="success.play1")

scene = {
    "comment": "Generated by tools/scenegen/play1.py; edit that script, not this file.",
    "objects": [
        obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}]),
        obj("BGScreen", [0, 0, 0], [
            {"type": "AudioSource"},
            {"type": "SoundEffect", "audio_start": clip("prompt.play1"), "audio_Finish": "sounds/success.wav",
             "audio_1": "sounds/water_loop.wav", "audio_star1": "sounds/sparkle.wav",
             "audio_DoneAction": PRAISE},
        ]),
        obj("Background", [0, 0, 0], [sprite("art/bathroom_bg.svg", 0)]),
        puppy,
        group1,
        group2,
        obj("Control", [0, 0, 0], [{"type": "Control1", "effFinish": "Success", "ani": "Success"}]),
        home_button(),
        success,
    ],
}
for o in scene["objects"]:
    if o["name"] == "Main Camera":
        o["tag"] = "MainCamera"
scene["objects"] = with_shell(scene["objects"])
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
