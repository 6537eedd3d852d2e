#!/usr/bin/env python3
"""Writes assets/scenes/Play4.json: level 4, tidying the puppy's grooming things onto the shelf.

The item-finding table: ControlScreen picks one of the brush, the comb and the bow at random, shows it
on the board and points the hand at it; only that item can be dragged. Dragged onto its faded place on
the shelf (TweenTarget), it flies up spinning, settles, the place lights (ItemFind), a star shows and the
finished picture stays on the shelf (a spawned template whose sparkles end by SortingLayer). With all
three on the shelf the board goes and the puppy's own step (playObject) hops with joy; its clip calls
Control1.SuccessScreen: the success display with a home, a replay and a next-level button.
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
out = os.path.join(root, "assets", "scenes", "Play4.json")
templates = os.path.join(root, "assets", "templates")

PUPPY = [0, -0.75, 0]
FADED = [0.45, 0.32, 0.6, 0.42]  # a place before its item is in it


def bob(p, d=(0, 0.15), length=1.0):
    """Moves back and forth from `p` along `d` forever (local position keys)."""
    q = [p[0] + d[0], p[1] + d[1]]
    return {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "position": [
        [0, p[:2]], [length / 2, q], [length, p[:2]]]}}}


def burst(name, sprite_path, color, life):
    """A spawned sparkle that sits on top of everything and removes itself (SortingLayer)."""
    return obj(name, [0, 0, 0], [
        {"type": "ParticleBurst", "sprite": sprite_path, "count": 14, "lifetime": 1.0, "speed": 2.4,
         "speedJitter": 0.9, "spread": 360, "size": 0.38, "gravity": 1.8, "color": color,
         "endColor": [1, 1, 1, 0], "destroyWhenDone": False, "unscaledTime": False},
        {"type": "SortingLayer", "IsSortLayer": True, "layer": 60, "IsDestroy": True, "timeLife": life}])


# name, art, home, turn at home, collider size, place on the shelf, slot on the board. An item flies to 2
# units over its place while it spins: its place is low enough and far enough from the edge that the
# whole spinning item stays in view.
ITEMS = [
    ("Brush", "art/play4_brush.svg", [-3.5, -1.85, 0], 25, [0.8, 1.2], [2.1, 0.13, 0], -1.1),
    ("Comb", "art/play4_comb.svg", [2.75, -2.1, 0], 340, [1.2, 0.8], [3.1, -0.05, 0], 0.0),
    ("Bow", "art/play4_bow.svg", [-2.0, -2.15, 0], 0, [1.2, 0.9], [4.1, -0.01, 0], 1.1),
]
PLACE_SCALE = [0.9, 0.9, 1]
ITEM_SCALE = [1.15, 1.15, 1]  # a little larger where a small finger has to find and grab it
BOARD = [-0.3, 2.2, 0]

# Templates: the finished picture left on the shelf, and the trail that rides with a flying item.
for name, art, *_ in ITEMS:
    # Drawn over its item (at 30 after its flight), which stays on the place until the next one is picked.
    t = obj(f"{name}OnShelf", None, [sprite(art, 31)], scale=PLACE_SCALE, layout=marks("watch"),
            children=[burst("Sparkles", "art/star.svg", [1, 0.95, 0.6, 1], 1.5)])
    with open(os.path.join(templates, f"play4_{name.lower()}_done.json"), "w") as f:
        json.dump({"template": t}, f, indent=1)
        f.write("\n")
trail = obj("Trail", None, [
    {"type": "ParticleBurst", "sprite": "art/sparkle.svg", "count": 18, "lifetime": 1.6, "speed": 0.9,
     "speedJitter": 0.4, "spread": 360, "size": 0.3, "gravity": -0.4, "color": [1, 0.75, 0.88, 1],
     "endColor": [1, 1, 1, 0], "destroyWhenDone": False, "unscaledTime": False},
    {"type": "SortingLayer", "IsSortLayer": True, "layer": 29}])
with open(os.path.join(templates, "play4_trail.json"), "w") as f:
    json.dump({"template": trail}, f, indent=1)
    f.write("\n")

places, items, entries = [], [], []
for i, (name, art, home, turn, box, place, slot) in enumerate(ITEMS):
    places.append(obj(f"{name}Place", place, [
        sprite(art, 5, FADED), {"type": "BoxCollider2D", "size": box}, {"type": "ItemFind"}], scale=PLACE_SCALE,
        layout=marks("live")))
    # While the item is dragged an arrow bobs over its place.
    arrow_at = [place[0], place[1] + 1.0, 0]
    places.append(obj(f"{name}Arrow", arrow_at, [sprite("art/arrow_hint.svg", 41), bob(arrow_at)], active=False,
                      layout=marks("watch")))
    items.append(obj(f"{name}Shadow", [home[0], home[1] - 0.5, 0], [sprite("art/shadow.svg", 9)], scale=[0.8, 0.8, 1]))
    items.append(obj(name, home, layout=marks("live", "cover"), comps=[
        sprite(art, 10),
        {"type": "BoxCollider2D", "size": box, "enabled": False},
        {"type": "DropItem", "positionDefaultToUse": home, "Help1": "Table/Hand", "Help2": f"Shelf/{name}Arrow",
         "layerDrap": 20, "Shadow": f"Items/{name}Shadow"},
        {"type": "TweenTarget", "Target": f"Shelf/{name}Place", "myControl": "Control",
         "prefab": f"templates/play4_{name.lower()}_done.json", "DoneImg": "WellDone",
         "prefabDrop": "templates/play4_trail.json"},
    ], rot=[0, 0, turn], scale=ITEM_SCALE, tag="Item"))
    entries.append(obj(f"Entry{i}", [slot, -0.04, 0], [sprite(art, 15)], scale=[0.68, 0.68, 1], active=False,
                       layout=marks("watch")))

# The hand's fingertip is down and to the left of its centre: the finger sits right of the point the
# controller gives, so the tip lands just above the item.
finger_at = [0.42, 0.05, 0]
table = obj("Table", BOARD, children=[
    obj("Board", [0, 0, 0], [sprite("art/play4_board.svg", 14)], layout=marks("watch", "cover")),
    *entries,
    obj("Hand", [0, 0, 0], active=False, children=[
        obj("Finger", finger_at, [sprite("art/hand_hint.svg", 40), bob(finger_at, (0.12, 0.12))],
            layout=marks("watch"))]),
])

hop = {"length": 1.6, "position": [[0, PUPPY[:2]], [0.25, [0, -0.4]], [0.5, PUPPY[:2]], [0.75, [0, -0.45]],
                                   [1.0, PUPPY[:2]]],
       "scale": [[0, [1, 1]], [1.0, [1, 1]], [1.2, [1.06, 0.95]], [1.4, [1, 1]]],
       "sprite": [[0, "art/puppy_happy.svg"]],
       "events": [{"time": 1.6, "method": "SuccessScreen", "target": "Control"}]}

# The card on the left, clear of the shelf the child filled.
success = success_display("PlayGame5", puppy=PUPPY[:2], card_side=-1,
                          extra_buttons=[("ReplayButton", "art/btn_replay.svg", "ReplayGame4")], line="success.play4")

well_done = obj("WellDone", [3.35, 1.6, 0], layout=marks("watch"), comps=[
    sprite("art/star.svg", 45),
    {"type": "Animator", "clips": {"0": {"length": 0.8, "loop": True,
        "scale": [[0, [1.2, 1.2]], [0.4, [1.45, 1.45]], [0.8, [1.2, 1.2]]],
        "rotation": [[0, [0, 0, -8]], [0.4, [0, 0, 8]], [0.8, [0, 0, -8]]]}}},
], active=False)

scene = {
    "comment": "Generated by tools/scenegen/play4.py; edit that script, not this file.",
    "objects": [
        obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}],
            tag="MainCamera"),
        obj("BGScreen", [0, 0, 0], [
            {"type": "AudioSource"},
            {"type": "SoundEffect", "audio_start": clip("prompt.play4"), "audio_Finish": "sounds/success.wav",
             "audio_star1": "sounds/sparkle.wav",
             "audio_DoneAction": PRAISE},
        ]),
        obj("Background", [0, 0, 0], [sprite("art/play4_salon_bg.svg", 0)]),
        # The last step: the puppy hops with joy and its clip shows the success display.
        obj("Puppy", PUPPY, layout=marks("watch", character="puppy"), comps=[
            sprite("art/puppy.svg", 2),
            {"type": "Animator", "enabled": False, "clips": {"1": hop}},
            {"type": "AudioSource"},
            {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1, "audio_active": "sounds/whoosh.wav"},
        ]),
        obj("Shelf", [0, 0, 0], children=places),
        obj("Items", [0, 0, 0], children=items),
        table,
        well_done,
        obj("Control", [0, 0, 0], [
            {"type": "ControlScreen", "ItemsDrop": [f"Items/{n[0]}" for n in ITEMS],
             "ItemsInTable": [f"Table/Entry{i}" for i in range(len(ITEMS))], "Help": "Table/Hand",
             "playObject": "Puppy", "TableSelect": "Table"},
            {"type": "Control1", "effFinish": "Success", "ani": "Success"},
        ]),
        home_button(),
        success,
    ],
}
scene["objects"] = with_shell(scene["objects"])
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
