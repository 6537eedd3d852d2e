#!/usr/bin/env python3
"""Writes assets/scenes/Home.json: the home menu with seven level buttons in two rows.

Level N's button launches level N. Only launching a level writes its unlock key, and level 4 has no
unlock key at all, so button 4 unlocks with level 3 (its `level` is 3); every other button carries its
own number. The success display of each level offers the next level, which is how the rest unlock.

Every button springs when tapped (TweenPress) and acts once it has grown back; they all hold still while
the privacy popup ("Privacy") is open. The door opens the quit dialog, whose own buttons leave the game,
so no single tap ends it; the bag and every promotion ask the device to open their link. The privacy
popup and its notice frame are screen-layer buttons; the first picture ("xmlTems") shows over the menu
when the maker has one, and the back key hides it first.
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shell import reading_text, with_shell  # noqa: E402
from common import marks  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "scenes", "Home.json")

highlight = {"length": 1.2, "scale": [[0, [1, 1]], [0.3, [1.15, 1.15]], [0.6, [1, 1]], [0.9, [1.1, 1.1]], [1.2, [1, 1]]],
             "events": [{"time": 1.2, "method": "FinishAnimation"}]}
rest = {"length": 0.1, "scale": [[0, [1, 1]]]}
places = [(-3, 0.9), (-1, 0.9), (1, 0.9), (3, 0.9), (-2, -1.1), (0, -1.1), (2, -1.1)]
unlock_level = {1: 1, 2: 2, 3: 3, 4: 3, 5: 5, 6: 6, 7: 7}



def press(target, message, guard=True):
    """The springy press; the message goes to `target` once the button has grown back."""
    return {"type": "TweenPress" if guard else "TweenPress2", "EnableCallback": True, "OJCallback": target,
            "MessageCallback": message, "timeEff": 0.1, "DisableAnimator": True}


def sprite(path, order, **extra):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    c.update(extra)
    return c


buttons = []
for n in range(1, 8):
    x, y = places[n - 1]
    nxt = n + 1 if n < 7 else 1
    buttons.append({
        "name": f"Level{n}", "position": [x, y], "layout": marks("watch"),
        "components": [
            sprite("art/level_button.svg", 2, color=[0.5, 0.5, 0.55, 1]),
            {"type": "CircleCollider2D", "radius": 0.7, "enabled": False},
            {"type": "Animator", "enabled": n == 1, "clips": {"0": highlight, "1": rest}},
            # Only the click here; the launch waits for the spring (the Launch child).
            {"type": "ButtonControl", "MethodCallback": "HideBanner"},
            press(f"Levels/Level{n}/Launch", f"PlayGame{n}"),
            {"type": "CheckActive", "level": unlock_level[n], "ani_BT1": "Levels/Level1",
             "ani_BTNext": f"Levels/Level{nxt}"},
        ],
        "children": [
            {"name": "Icon", "components": [sprite(f"art/level_icon_{n}.svg", 3)]},
            {"name": "Launch", "components": [{"type": "ButtonControl", "MethodCallback": "HideBanner"}]},
            # Covers the button while it is locked (its own collider is off then) and goes away once
            # the button is unlocked, so it never stands in front of a live button.
            {"name": "Lock", "components": [
                {"type": "CircleCollider2D", "radius": 0.7},
                {"type": "AudioSource", "volume": 0.8},
                {"type": "LockedLevel", "button": f"Levels/Level{n}", "audioNotYet": "sounds/not_yet.wav"}],
             "children": [{"name": "Padlock", "position": [0.46, -0.46], "components": [
                 sprite("art/level_lock.svg", 4)]}]}],
    })


def corner(name, art, at, target, message, radius=0.55):
    """A button of the menu's top row: authored at scale 1 (its springy press and ButtonControl set that
    scale), sized by its art."""
    return {"name": name, "position": [at[0], at[1]], "layout": marks("hud"), "components": [
        sprite(art, 2), {"type": "CircleCollider2D", "radius": radius},
        {"type": "ButtonControl", "MethodCallback": "HideBanner"}, press(target, message)],
        "children": [{"name": "Go", "components": [{"type": "ButtonControl", "MethodCallback": "HideBanner"}]}]}


def ui_button(name, art, at, size, target, method, argument=None):
    b = {"type": "UIButton", "target": target, "method": method}
    if argument is not None:
        b["argument"] = argument
    return {"name": name, "position": list(at), "components": [
        {"type": "UIImage", "sprite": art, "size": [size, size]}, b]}


# The privacy popup: a screen layer over the menu. Its shade is a scene collider just under the layer,
# so a tap beside the page reaches nothing of the menu and the page's own buttons still answer. The page
# holds the privacy notice as text a grown-up reads, scrolled by a drag.
privacy = {"name": "Privacy", "active": False, "layout": marks("modal"),
           "components": [{"type": "Canvas", "sortingOrder": 250}], "children": [
    {"name": "Shade", "scale": [1060, 660, 1], "components": [
        sprite("art/dim.svg", 249), {"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Card", "position": [0, 5], "components": [
        {"type": "UIImage", "sprite": "art/shell_page.svg", "size": [860, 540], "raycastTarget": True}]},
    reading_text("Privacy/Text", "text/privacy.txt", (-25, 50), (740, 360), 251, unit=100),
    ui_button("Page", "art/shell_link.svg", (-110, -195), 108, "Privacy", "OpenLinkHome"),
    ui_button("Close", "art/shell_no.svg", (110, -195), 108, "PrivacyControl", "TriggerButtons", 2)],
    # Its page button opens the maker's privacy page.
    }
privacy["components"].append({"type": "TermOfUse"})

# The notice along the foot of the menu until a grown-up acknowledges it once; the policy switch of the
# remote settings decides whether it may show at all.
notice = {"name": "PolicyNotice", "components": [{"type": "Canvas", "sortingOrder": 240}], "children": [
    {"name": "Frame", "children": [
        {"name": "Strip", "position": [0, -248], "components": [
            {"type": "UIImage", "sprite": "art/shell_tile_frame.svg", "size": [430, 100], "color": [1, 1, 1, 0.95]}]},
        {"name": "Shield", "position": [-150, -248], "components": [
            {"type": "UIImage", "sprite": "art/shell_privacy.svg", "size": [80, 80], "raycastTarget": False}]},
        ui_button("Read", "art/shell_link.svg", (-20, -248), 86, "PrivacyControl", "TriggerButtons", 0),
        ui_button("Ok", "art/shell_yes.svg", (130, -248), 86, "PrivacyControl", "TriggerButtons", 1)]}]}

privacy_button = {"name": "PrivacyLayer", "components": [{"type": "Canvas", "sortingOrder": 30}], "children": [
    ui_button("PrivacyButton", "art/shell_privacy.svg", (300, 230), 105, "PrivacyControl", "TriggerButtons", 0)]}


def promo_tile(name, at, first):
    return {"name": name, "position": [at[0], at[1]], "children": [
        {"name": "Back", "components": [sprite("art/shell_tile_bg.svg", 5, enabled=False)]},  # lit by the tile
        {"name": "Game", "components": [
            {"type": "SpriteRenderer", "sortingOrder": 6},
            {"type": "BoxCollider2D", "size": [1.28, 1.28], "enabled": False},
            {"type": "AppInAppAds", "isFirst": first, "renderBG": f"{name}/Back"},
            {"type": "AdMark", "fitSize": [1.28, 1.28]}]}]}


# The maker's first picture over the menu (3 x 1.8 units as downloaded, shown at 1.6 times that) with the
# game's "Ad" mark, drawn in that frame whatever size the server sends; a tap on it opens its game's page,
# the cross (a fifth of the view's height) puts it away. The springy button stays at scale 1, its picture
# is a child.
xml_tems = {"name": "xmlTems", "layout": marks("modal"),
            "components": [{"type": "XmlImage", "isFirst": True, "myXmlImage": "xmlTems/Picture/Image"}],
            "children": [
    {"name": "Shade", "scale": [10.6, 6.6, 1], "components": [
        sprite("art/dim.svg", 260), {"type": "BoxCollider2D", "size": [1, 1]}]},
    # Its empty display gives the press its place among the drawings, over the shade.
    {"name": "Picture", "position": [0, 0.2], "components": [
        {"type": "SpriteRenderer", "sortingOrder": 262}, {"type": "BoxCollider2D", "size": [4.8, 2.88]},
        press("xmlTems", "gotoLink", guard=False)],
     "children": [{"name": "Image", "scale": [1.6, 1.6, 1], "layout": marks("watch"),
                   "components": [{"type": "SpriteRenderer", "sortingOrder": 262},
                                  {"type": "AdMark", "fitSize": [3, 1.8]}]}]},
    {"name": "Close", "position": [2.4, 1.64], "layout": marks("watch"), "components": [
        sprite("art/shell_no.svg", 263), {"type": "CircleCollider2D", "radius": 0.62},
        press("xmlTems", "DestroyXmlImage", guard=False)]}]}

objects = [
    {"name": "Background", "components": [sprite("art/home_bg.svg", 0)]},
    {"name": "Levels", "children": buttons},
    corner("Store", "art/btn_store.svg", (-4.2, 2.3), "Store/Go", "MoreGame"),
    # The door asks first: the quit dialog's own buttons leave or stay.
    corner("Quit", "art/btn_quit.svg", (4.2, 2.3), "Main Camera", "showQuitDialog"),
    corner("Play", "art/shell_play.svg", (0, 2.25), "Play/Go", "Play", radius=0.65),
    # The parents' corner, small and out of the way: the runner takes its message to the grown-up gate.
    corner("Parents", "art/btn_parents.svg", (-4.5, -2.55), "Parents/Go", "OpenParentsCorner", radius=0.36),
    promo_tile("PromoAC", (4.25, -1.15), True),
    privacy_button,
    {"name": "PrivacyControl", "components": [
        {"type": "PrivacyManager", "popPrivacy": "Privacy", "framePrivacy": "PolicyNotice/Frame"},
        {"type": "RemoteControlPolicy", "BtPrivacy": "PrivacyLayer/PrivacyButton",
         "PopUpPolicy_destroy": "PolicyNotice"}]},
    notice,
    privacy,
    xml_tems,
]

scene = {
    "comment": "Generated by tools/scenegen/home.py; edit that script, not this file.",
    # No banner here: it would lie over the top row of buttons.
    "objects": with_shell(objects, banner=False, sound_at=(-3.0, 2.3)),
}
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
