#!/usr/bin/env python3
"""Writes assets/scenes/Play6.json: level 6, a bedtime story for the puppy.

The chain: a narrated card opens (ShowPopup: two clips, then it closes and brings out the storybook, dusty
on the rug) -> the child taps it (ObjectiveClean): the puppy hops out of bed to it, the feather duster
flutters on it while the dust fades (the dusty book's own clip, which ends in Finish by name) -> the puppy
hops back into bed and the book's step (BookStep) brings out the open book, whose own clip calls the
moon's ReadMethod: ShowGr2 (a star on the left page), ShowGr3 (a sheep on the right page, half a second
later), Read (the moon's mouth moves while the story is read) -> ShowGr4 (little stars over the book)
and, a second later, the lamp's switch -> the child taps it (MoveAndDestroy): night falls, its clip
praises, closes the book (CloseCapture.CloseCap: the lamp's light goes out and the closed book lies on
the blanket), sends the puppy to sleep (its step) and shows the success display (Control1).
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from success import success_display  # noqa: E402
from voice import PRAISE, clip, length  # noqa: E402
from common import marks, obj, sprite  # noqa: E402
from shell import home_button, with_shell  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Play6.json")

PUPPY = [0, -0.4, 0]
MOON = [-3.55, 1.45, 0]
BOOK = [2.05, 1.72, 0]
LAMP = [3.85, 0.55, 0]
DUSTY = [-3.85, -1.75, 0]  # the dusty storybook on the rug
BESIDE_BOOK = [-1.8, -0.4, 0]  # where the puppy watches the dusting from


def bob(p, d=(0, 0.15), length=1.0):
    q = [p[0] + d[0], p[1] + d[1]]
    return {"type": "Animator", "clips": {"0": {"length": length, "loop": True, "position": [
        [0, p[:2]], [length / 2, q], [length, p[:2]]]}}}


# The card says the level's prompt, then what comes; each narration has its whole length and a breath
# after it, so the second never cuts the first and the card never closes on a word.
# The card opens out of the rug where the dusty storybook then lies, and shrinks back into it: the popup's
# object stands there and its picture (5.2 x 3.6 units, 0.9 of that when open) is pivoted so that it opens
# over the middle of the room.
CARD_AT = [0, 0.35]
CARD_SIZE, CARD_OPEN = [5.2, 3.6], 0.9
card_from = [round((CARD_AT[i] - DUSTY[i]) / CARD_OPEN, 3) for i in (0, 1)]  # its middle, in its own units
card_pivot = [round(0.5 - card_from[i] / CARD_SIZE[i], 4) for i in (0, 1)]
popup = obj("Popup", DUSTY, layout=marks("watch", "modal"), comps=[
    {"type": "SpriteRenderer", "sprite": {"texture": "art/play6_card.svg", "pivot": card_pivot}, "sortingOrder": 40},
    {"type": "AudioSource"},
    {"type": "ShowPopup", "audio_popup": clip("prompt.play6"), "audio_popup2": clip("popup.play6.story"),
     "time": round(length("prompt.play6") + 0.4, 2), "time2": round(length("popup.play6.story") + 0.5, 2),
     "NextItem": "DustyBook", "Panel": "Popup/Panel"},
], scale=[0.1, 0.1, 1], children=[
    obj("Panel", card_from + [0], active=False, children=[
        obj("Book", [-0.95, -0.15, 0], [sprite("art/play6_book.svg", 41)], scale=[0.85, 0.85, 1]),
        obj("Moon", [1.35, 0.25, 0], [sprite("art/play6_moon.svg", 41)]),
        obj("Star", [1.05, -0.85, 0], [sprite("art/star.svg", 42)], scale=[0.45, 0.45, 1]),
    ]),
])

# The book's own clip reaches the moon's reading steps by name.
book_clip = {"length": 2.6, "scale": [[0, [0.2, 0.2]], [0.4, [0.95, 0.95]], [0.6, [0.85, 0.85]]],
             "events": [{"time": 0.8, "method": "ShowGr2", "target": "Moon"},
                        {"time": 1.6, "method": "ShowGr3", "target": "Moon"},
                        {"time": 2.6, "method": "Read", "target": "Moon"}]}
# Comes out with BookStep; its clip plays from its first showing.
book = obj("Book", BOOK, layout=marks("watch"), comps=[
    sprite("art/play6_book.svg", 20),
    {"type": "Animator", "clips": {"0": book_clip}},
    # Night closes the book onto the blanket and puts the lamp's light out.
    {"type": "CloseCapture", "gr": "Book", "gr_button": "ClosedBook", "Panel": "LampGlow"},
], scale=[0.85, 0.85, 1], active=False, children=[
    obj("PicStar", [-0.72, 0.1, 0], [sprite("art/star.svg", 21)], scale=[0.7, 0.7, 1], active=False),
    obj("PicSheep", [0.72, 0.1, 0], [sprite("art/play6_sheep.svg", 21)], scale=[1.1, 1.1, 1], active=False),
    obj("TheEnd", [0, 0, 0], active=False, children=[
        obj("Star1", [-0.8, 1.0, 0], [sprite("art/star.svg", 21)], scale=[0.35, 0.35, 1]),
        obj("Star2", [0, 1.12, 0], [sprite("art/star.svg", 21)], scale=[0.45, 0.45, 1]),
        obj("Star3", [0.8, 1.0, 0], [sprite("art/star.svg", 21)], scale=[0.35, 0.35, 1]),
    ]),
])

# The dusting: a tap starts it; the dust fades while the book wiggles and the duster flutters on it, then
# praise and Finish. The dust is the object's own picture, the closed book a child under it.
dust_clip = {"length": 2.6,
             "color": [[0, [1, 1, 1, 1]], [0.3, [1, 1, 1, 1]], [2.0, [1, 1, 1, 0]]],
             "rotation": [[0, [0, 0, 0]], [0.3, [0, 0, 6]], [0.6, [0, 0, -6]], [0.9, [0, 0, 6]], [1.2, [0, 0, -6]],
                          [1.5, [0, 0, 4]], [1.8, [0, 0, -3]], [2.1, [0, 0, 0]]],
             "events": [{"time": 2.1, "method": "PlayAudioFinishAction", "target": "BGScreen"},
                        {"time": 2.6, "method": "Finish"}]}
book_hand_at = [0.8, 0.8, 0]
dusty_book = obj("DustyBook", DUSTY, layout=marks("live", "cover"), comps=[
    sprite("art/play6_dust.svg", 8),
    {"type": "BoxCollider2D", "size": [1.7, 1.3], "enabled": False},
    {"type": "AudioSource"},
    {"type": "ActiveToPlay", "Help": "DustyBook/Hand", "audio_active": "sounds/activate.wav"},
    {"type": "Animator", "enabled": False, "clips": {"0": dust_clip}},
    {"type": "ObjectiveClean", "Help": "DustyBook/Hand", "Char": "Puppy", "CharPosition": BESIDE_BOOK,
     "NextItem": "BookStep", "objectToActivate": "Duster", "Control": "Control"},
], scale=[1.15, 1.15, 1], active=False, children=[
    obj("Cover", [0, -0.05, 0], [sprite("art/play6_closed_book.svg", 7)]),
    obj("Hand", book_hand_at, [sprite("art/hand_hint.svg", 40), bob(book_hand_at, (0.12, 0.12))], active=False,
        layout=marks("watch")),
])
# Shown on the dusty book while it is dusted (ObjectiveClean puts it there).
duster = obj("Duster", [0, 0, 0], layout=marks("watch"), comps=[
    sprite("art/play6_duster.svg", 9),
    {"type": "Animator", "clips": {"0": {"length": 0.5, "loop": True, "rotation": [
        [0, [0, 0, -14]], [0.25, [0, 0, 14]], [0.5, [0, 0, -14]]]}}},
], active=False)

talk = {"length": 0.3, "loop": True, "scale": [[0, [1, 0.35]], [0.15, [1, 1.1]], [0.3, [1, 0.35]]]}
moon = obj("Moon", MOON, layout=marks("watch", character="moon"), comps=[
    sprite("art/play6_moon.svg", 3),
    {"type": "AudioSource"},
    # The moon's mouth moves for as long as the story is read.
    {"type": "ReadMethod", "Gr2": "Book/PicStar", "Gr3": "Book/PicSheep", "Gr4": "Book/TheEnd",
     "TimeSound": length("story.play6"), "audio_read": clip("story.play6"), "mouth": "Moon/Mouth",
     "BtNext": "Lamp/Switch"},
], children=[
    obj("Mouth", [0, -0.2, 0], [sprite("art/play6_moon_mouth.svg", 4),
                                {"type": "Animator", "clips": {"0": {"length": 0.1, "scale": [[0, [1, 0.35]]]},
                                                               "1": talk}}]),
])

# The hand's fingertip is down and to the left of its centre.
hand_at = [0.45, 0.35, 0]
lamp_glow = obj("LampGlow", [LAMP[0], LAMP[1] + 0.3, 0], [sprite("art/play6_lamp_glow.svg", 4)])
lamp = obj("Lamp", LAMP, [sprite("art/play6_lamp.svg", 5)], children=[
    obj("Switch", [0, -0.58, 0], layout=marks("live"), comps=[
        sprite("art/play6_switch.svg", 22),
        {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "MoveAndDestroy", "Help": "Lamp/Switch/Hand", "eff": "Night"},
    ], active=False, children=[
        obj("Hand", hand_at, [sprite("art/hand_hint.svg", 40), bob(hand_at, (0.12, 0.12))], layout=marks("watch"))]),
])

night_clip = {"length": 2.8, "color": [[0, [1, 1, 1, 0]], [1.2, [1, 1, 1, 0.55]]],
              "events": [{"time": 0.0, "method": "PlayAudioFinishAction", "target": "BGScreen"},
                         {"time": 0.3, "method": "CloseCap", "target": "Book"},
                         {"time": 0.6, "method": "Active", "target": "Puppy"},
                         {"time": 2.8, "method": "SuccessScreen", "target": "Control"}]}
night = obj("Night", [0, 0, 0], active=False, children=[
    obj("Dark", [0, 0, 0], [sprite("art/play6_night.svg", 30, [1, 1, 1, 0]),
                            {"type": "Animator", "clips": {"0": night_clip}}], scale=[10.2, 6.2, 1]),
    obj("Zzz", [1.0, 1.35, 0], [sprite("art/play6_zzz.svg", 32), bob([1.0, 1.35, 0], (0.1, 0.2), 1.6)],
        layout=marks("watch")),
])

# The puppy's clips: 2 hops out of bed to the dusty book (ObjectiveClean places it there and sets 2),
# 1 hops back when the dusting is over, 3 is sleep (its step, from the night's clip).
mid = [(PUPPY[0] + BESIDE_BOOK[0]) / 2, PUPPY[1] + 0.55]
to_book = {"length": 0.8, "position": [[0, PUPPY[:2]], [0.4, mid], [0.8, BESIDE_BOOK[:2]]],
           "rotation": [[0, [0, 0, 0]], [0.8, [0, 0, 8]]]}
to_bed = {"length": 0.8, "position": [[0, BESIDE_BOOK[:2]], [0.4, mid], [0.8, PUPPY[:2]]],
          "rotation": [[0, [0, 0, 8]], [0.8, [0, 0, 0]]]}
sleep = {"length": 0.5, "sprite": [[0, "art/puppy_happy.svg"]],
         "scale": [[0, [0.95, 0.95]], [0.25, [0.97, 0.92]], [0.5, [0.95, 0.95]]]}

scene = {
    "comment": "Generated by tools/scenegen/play6.py; edit that script, not this file.",
    "objects": [
        obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}],
            tag="MainCamera"),
        # No start sound: the card's narration opens the level.
        obj("BGScreen", [0, 0, 0], [
            {"type": "AudioSource"},
            {"type": "SoundEffect", "audio_Finish": "sounds/success.wav",
             "audio_DoneAction": PRAISE},
        ]),
        obj("Background", [0, 0, 0], [sprite("art/play6_bedroom_bg.svg", 0)]),
        moon,
        # Falls asleep when the light goes out (its step, activated by the night's clip).
        obj("Puppy", PUPPY, layout=marks("watch", character="puppy"), comps=[
            sprite("art/puppy.svg", 2),
            {"type": "Animator", "clips": {"1": to_bed, "2": to_book, "3": sleep}},
            {"type": "ActiveToPlay", "ActiveAnimator": True, "StateAction": 3},
        ], scale=[0.95, 0.95, 1]),
        obj("Blanket", [0, -1.55, 0], [sprite("art/play6_blanket.svg", 4)]),
        # On the blanket by the sleeping puppy, on the side away from the success display's buttons.
        obj("ClosedBook", [-1.5, -1.2, 0], [sprite("art/play6_closed_book.svg", 6)], active=False, layout=marks("watch")),
        lamp_glow,
        lamp,
        dusty_book,
        duster,
        # Brings out the open book once the dusting is done.
        obj("BookStep", [0, 0, 0], [{"type": "AudioSource"},
                                    {"type": "ActiveToPlay", "Help": "Book", "audio_active": "sounds/whoosh.wav"}]),
        book,
        night,
        popup,
        obj("Control", [0, 0, 0], [{"type": "Control1", "effFinish": "Success", "ani": "Success"}]),
        home_button(),
        success_display("PlayGame7", puppy=PUPPY[:2], line="success.play6"),
    ],
}
scene["objects"] = with_shell(scene["objects"])
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
