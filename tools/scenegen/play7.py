#!/usr/bin/env python3
"""Writes assets/scenes/Play7.json and its puff templates: level 7, dressing the puppy up to play ball.

Three big buttons stand beside the puppy, lit one after the other: a hat, a collar (its tag, a dependent
piece, changes along with it) and a ball. A tap puffs sparkles over the piece (CreatAnimation) and, at
the puff's midpoint, the piece steps on to its next variant (ItemManager.AutoChange) with a word of
praise; each button can be tapped again to try the next look. The first hat lights the collar button,
the first collar the ball button, and the first ball, the last choice, brings up the end menus while
online (a promotion tile and the end picture) and, after its pop-in, a moment of play: the dressed puppy's
own step (it wags and tilts its head) bounces the ball in front of it (the ball's own step), and the
end of that play shows the success display. Each play starts
undressed (RemoveLoad); the choice is still stored under the piece's name.
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import end_picture, success_display  # noqa: E402
from voice import PRAISE, clip  # noqa: E402
from shell import home_button, with_shell  # noqa: E402
from common import marks  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..", "assets")
out = os.path.join(root, "scenes", "Play7.json")

PUPPY = [-0.6, -0.75]
HAT = [PUPPY[0], PUPPY[1] + 1.72]
COLLAR = [PUPPY[0], PUPPY[1] - 0.3]
TAG = [PUPPY[0], PUPPY[1] - 0.68]
BALL = [PUPPY[0] - 1.7, PUPPY[1] - 1.2]  # by its left paw, away from the success display's buttons
# The buttons: 1.5 units across, a quarter of the view's height.
BUTTONS = {"hat": (3.55, 1.35), "collar": (3.55, -0.25), "ball": (3.55, -1.85)}
PUFF_TIME = 0.6


def sprite(path, order, **extra):
    c = {"type": "SpriteRenderer", "sortingOrder": order}
    if path:
        c["sprite"] = path
    c.update(extra)
    return c


def puff(name, at):
    """The sparkle puff over a piece, written as its own template (spawned where it stands)."""
    t = {"name": f"Puff{name}", "position": [at[0], at[1], 0], "components": [
        {"type": "ParticleBurst", "sprite": "art/sparkle.svg", "sortingOrder": 60, "count": 14, "lifetime": 0.7,
         "speed": 2.0, "speedJitter": 0.8, "spread": 360, "size": 0.3, "gravity": 0.8,
         "color": [1, 0.95, 0.55, 1], "endColor": [1, 1, 1, 0], "destroyWhenDone": True, "unscaledTime": False}]}
    path = os.path.join(root, "templates", f"play7_puff_{name.lower()}.json")
    with open(path, "w") as f:
        json.dump({"template": t}, f, indent=1)
        f.write("\n")
    return f"templates/play7_puff_{name.lower()}.json"


def pop_in(own_hint, event_target, method, at=0.5):
    """The piece pops in when first shown and its button's hand goes; `at` seconds later (after the
    praise, for the last one) the next step comes."""
    return {"type": "Animator", "clips": {"0": {"length": at,
        "scale": [[0, [0.3, 0.3]], [0.25, [1.15, 1.15]], [0.5, [1, 1]]],
        "events": [{"time": 0.3, "method": "Active", "target": f"Hints/{own_hint}"},
                   {"time": at, "method": method, "target": event_target}]}}}


def piece(name, at, arts, order, extra=None, comps=()):
    m = {"type": "ItemManager", "imgs": [None] + arts, "RemoveLoad": True, "index": 0}
    m.update(extra or {})
    return {"name": name, "position": [at[0], at[1], 0], "active": False, "layout": marks("watch"),
            "components": [sprite(None, order), m] + list(comps)}


def choice_button(kind, live):
    x, y = BUTTONS[kind]
    o = {"name": f"{kind.capitalize()}Button", "position": [x, y, 0], "layout": marks("live"), "components": [
        sprite(f"art/play7_btn_{kind}.svg", 20),
        {"type": "CircleCollider2D", "radius": 0.72, "enabled": live},
        {"type": "TweenPress2", "EnableCallback": True, "OJCallback": f"Changers/{kind.capitalize()}",
         "MessageCallback": "CreatAni", "timeEff": 0.08},
        {"type": "AudioSource"},
        {"type": "ActiveToPlay", "Help": f"Hints/{kind.capitalize()}Hint", "audio_active": "sounds/activate.wav"}]}
    return o


def hint(kind, active):
    x, y = BUTTONS[kind]
    p = [round(x - 1.25, 3), round(y + 0.1, 3), 0]
    return {"name": f"{kind.capitalize()}Hint", "position": p, "rotation": [0, 0, 135], "active": active,
            "layout": marks("watch"), "components": [sprite("art/hand_hint.svg", 22), {"type": "Animator", "clips": {"0": {
                "length": 1.0, "loop": True, "position": [[0, p], [0.5, [p[0] - 0.18, p[1], 0]], [1.0, p]]},
                # Once its button has been used the hand shrinks away.
                "1": {"length": 0.3, "scale": [[0, [1, 1]], [0.3, [0, 0]]]}}},
                {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1}]}


tag = piece("Tag", TAG, [f"art/play7_tag{i}.svg" for i in (1, 2, 3)], 9)
collar = piece("Collar", COLLAR, [f"art/play7_collar{i}.svg" for i in (1, 2, 3)], 8,
               {"itemChild": "Puppy/Tag"}, [pop_in("CollarHint", "Buttons/BallButton", "Active")])
hat = piece("Hat", HAT, [f"art/play7_hat{i}.svg" for i in (1, 2, 3)], 8, None,
            [pop_in("HatHint", "Buttons/CollarButton", "Active")])
# The moment of play, on the puppy's clock: the ball (a child of the puppy, in its units) bounces away from
# its paws and rolls back as the puppy tilts its head after it; then the success display.
PLAY_TIME = 2.4
ball_at = [BALL[0] - PUPPY[0], BALL[1] - PUPPY[1]]
bounce = {"length": PLAY_TIME,
          "position": [[0, ball_at], [0.3, [ball_at[0] - 0.2, ball_at[1] + 0.9]], [0.6, [ball_at[0] - 0.4, ball_at[1]]],
                       [0.85, [ball_at[0] - 0.5, ball_at[1] + 0.55]], [1.1, [ball_at[0] - 0.6, ball_at[1]]],
                       [1.3, [ball_at[0] - 0.6, ball_at[1] + 0.25]], [1.5, [ball_at[0] - 0.6, ball_at[1]]],
                       [2.1, ball_at]],
          "rotation": [[0, [0, 0, 0]], [1.5, [0, 0, 200]], [2.1, [0, 0, 0]]]}
play = {"length": PLAY_TIME, "sprite": [[0, "art/puppy_happy.svg"]],
        "rotation": [[0, [0, 0, 0]], [0.3, [0, 0, 6]], [0.6, [0, 0, -2]], [0.9, [0, 0, 6]], [1.2, [0, 0, -2]],
                     [1.5, [0, 0, 3]], [2.1, [0, 0, -3]], [PLAY_TIME, [0, 0, 0]]],
        "scale": [[0, [1, 1]], [0.6, [1.03, 0.97]], [1.1, [1, 1]], [1.5, [1.03, 0.97]], [PLAY_TIME, [1, 1]]],
        "events": [{"time": 0, "method": "Active", "target": "Puppy/Ball"},
                   {"time": PLAY_TIME, "method": "SuccessScreen", "target": "Control"}]}
ball = piece("Ball", BALL, [f"art/play7_ball{i}.svg" for i in (1, 2, 3)], 8,
             {"isEnd": True, "menu1": "EndMenus/PromoACEnd", "menu2": "EndMenus/xmlEnd"},
             [pop_in("BallHint", "Puppy", "Active", at=0.6), {"type": "ActiveToPlay", "ActiveAnimator": True,
                                                              "StateAction": 1}])
ball["components"][2]["clips"]["1"] = bounce
# Pieces sit on the puppy in world places; the puppy object only groups them.
for p in (tag, collar, hat, ball):
    p["position"] = [p["position"][0] - PUPPY[0], p["position"][1] - PUPPY[1], 0]


def changer(kind, item, at):
    return {"name": kind, "components": [
        {"type": "CreatAnimation", "animation": puff(kind, at), "timeAni": PUFF_TIME, "item": item}]}


# The end menus, shown by the last choice while online: beside the puppy, clear of the buttons, each
# marked "Ad" and drawn in its frame whatever the server sends, below the corner buttons.
end_menus = {"name": "EndMenus", "children": [
    {"name": "PromoACEnd", "position": [-4.05, 0.9, 0], "active": False, "children": [
        {"name": "Back", "components": [sprite("art/shell_tile_bg.svg", 30, enabled=False)]},
        {"name": "Game", "components": [
            sprite(None, 31), {"type": "BoxCollider2D", "size": [1.28, 1.28], "enabled": False},
            {"type": "AppInAppAds", "isFirst": False, "renderBG": "EndMenus/PromoACEnd/Back"},
            {"type": "AdMark", "fitSize": [1.28, 1.28]}]}]},
    dict(end_picture("EndMenus/xmlEnd", (-4.05, -0.6), 0.58, 31), active=False)]}

objects = [
    {"name": "BGScreen", "components": [
        {"type": "AudioSource"},
        {"type": "SoundEffect", "audio_start": clip("prompt.play7"), "audio_Finish": "sounds/success.wav",
         "audio_DoneAction": PRAISE}]},
    {"name": "Background", "components": [sprite("art/play7_room_bg.svg", 0)]},
    {"name": "Shadow", "position": [PUPPY[0], PUPPY[1] - 1.45, 0], "scale": [2.2, 1.2, 1],
     "components": [sprite("art/shadow.svg", 1)]},
    {"name": "Puppy", "position": [PUPPY[0], PUPPY[1], 0], "layout": marks("watch", character="puppy"),
     "components": [sprite("art/puppy_happy.svg", 2), {"type": "Animator", "enabled": False, "clips": {"1": play}},
                    {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 1}],
     "children": [collar, tag, hat, ball]},
    {"name": "Changers", "children": [changer("Hat", "Puppy/Hat", HAT), changer("Collar", "Puppy/Collar", COLLAR),
                                      changer("Ball", "Puppy/Ball", BALL)]},
    {"name": "Buttons", "children": [choice_button("hat", True), choice_button("collar", False),
                                     choice_button("ball", False)]},
    {"name": "Hints", "children": [hint("hat", True), hint("collar", False), hint("ball", False)]},
    end_menus,
    {"name": "Control", "components": [{"type": "Control1", "effFinish": "Success", "ani": "Success"}]},
    home_button(),
    success_display("Open", puppy=PUPPY, promos=False, line="success.play7"),
]
# Nothing else reaches the finale: the next-level button opens level 8 itself.
for child in objects[-1]["children"]:
    if child["name"] == "NextButton":
        child["components"].append({"type": "OpenLevel", "scene": "Play8"})

scene = {"comment": "Generated by tools/scenegen/play7.py; edit that script, not this file.",
         "objects": with_shell(objects)}
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
