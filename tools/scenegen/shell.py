"""What every scene around play shares, for the scene generators: the camera with its screen component,
the quit dialog (both layouts, its two zone-B tiles, its buttons) and the sound toggle. Imported, not
run.

The dialog is drawn over everything a scene has (its parts from sorting order 300 up) and its shade is a
collider over the whole view, so while it is open no tap reaches what lies under it. The view is 10 x 6
units (orthographic size 3, aspect 5:3).

Every level and "Intro" share one HUD: the home button in the top left corner. The sound toggle stands
only on the menu ("Home"): on a play screen a mashing child would mute the game."""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import marks  # noqa: E402

DIALOG_ORDER = 300
HUD_ORDER = 47
# The home button's place: its picture (1.2 units square, the button 1.06 across, over a sixth of the
# view's height) whole inside the view's corner.
HOME_AT = (-4.36, 2.36)
# Where the dialog's parts stand (world units); the harness tests read the same numbers.
FULL = {"no1": (-1.9, -1.55), "rateButt": (0, -1.55), "yes1": (1.9, -1.55), "img1": (-1.35, 0.3),
        "img2": (1.35, 0.3)}
SMALL = {"no2": (-1.25, -0.55), "yes2": (1.25, -0.55)}


def _sprite(path, order, **extra):
    c = {"type": "SpriteRenderer", "sortingOrder": order}
    if path:
        c["sprite"] = path
    c.update(extra)
    return c


def camera(dialog=True, banner=False):
    """"Main Camera" with FullScreen; `dialog` says whether the scene has the quit dialog."""
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667},
        {"type": "FullScreen", "EnableBanner": banner, "DialogQuit": "DialogQuit" if dialog else None}]}


def home_button():
    """The HUD's "HomeButton": back to the menu from every level. Authored at scale 1, as ButtonControl
    sets that scale when the pointer leaves it; its art gives its size."""
    return {"name": "HomeButton", "position": [HOME_AT[0], HOME_AT[1], 0], "layout": marks("hud"), "components": [
        _sprite("art/btn_home.svg", HUD_ORDER), {"type": "CircleCollider2D", "radius": 0.55},
        {"type": "ButtonControl", "MethodCallback": "Home"}]}


def _button(name, art, at, mess):
    # Big enough for a small finger: 1.3 units across, over a fifth of the view's height.
    return {"name": name, "position": [at[0], at[1], 0], "layout": marks("watch"), "components": [
        _sprite(art, DIALOG_ORDER + 4),
        {"type": "CircleCollider2D", "radius": 0.62},
        {"type": "PressButtonInDialogQuit", "mess": mess, "OJReceive": "DialogQuit"}]}


def _tile(name, at):
    return {"name": name, "position": [at[0], at[1], 0], "scale": [1.15, 1.15, 1], "components": [
        _sprite(None, DIALOG_ORDER + 3),
        {"type": "BoxCollider2D", "size": [1.28, 1.28]},
        {"type": "AppInAppAdsZoneB"},
        {"type": "AdMark", "fitSize": [1.28, 1.28]}]}


def quit_dialog():
    """"DialogQuit", hidden until the back key opens it. Full layout: the two tiles in their frames over
    the stay / rate / leave buttons; small layout: a door over the stay and leave buttons."""
    frames = {"name": "frames", "children": [
        {"name": f"Frame{k + 1}", "position": [at[0], at[1], 0], "scale": [0.85, 0.85, 1],
         "components": [_sprite("art/shell_tile_frame.svg", DIALOG_ORDER + 2)]}
        for k, at in enumerate([FULL["img1"], FULL["img2"]])]}
    children = [
        # The shade: over the whole view (and a little past it), so no tap falls through.
        {"name": "Shade", "scale": [10.6, 6.6, 1], "components": [
            _sprite("art/dim.svg", DIALOG_ORDER),
            {"type": "BoxCollider2D", "size": [1, 1]}]},
        {"name": "bg1", "position": [0, 0.05, 0], "components": [_sprite("art/shell_dialog_big.svg", DIALOG_ORDER + 1)]},
        {"name": "bg2", "position": [0, 0.1, 0], "components": [_sprite("art/shell_dialog_small.svg", DIALOG_ORDER + 1)]},
        frames,
        _button("no1", "art/shell_no.svg", FULL["no1"], "ContinueGame"),
        _button("yes1", "art/shell_yes.svg", FULL["yes1"], "QuitGame"),
        _button("rateButt", "art/shell_rate.svg", FULL["rateButt"], "MoreGame"),
        _button("no2", "art/shell_no.svg", SMALL["no2"], "ContinueGame"),
        _button("yes2", "art/shell_yes.svg", SMALL["yes2"], "QuitGame"),
        _tile("img1", FULL["img1"]),
        _tile("img2", FULL["img2"]),
    ]
    refs = {k: f"DialogQuit/{k}" for k in
            ["rateButt", "bg1", "bg2", "frames", "no1", "yes1", "no2", "yes2", "img1", "img2"]}
    return {"name": "DialogQuit", "active": False, "layout": marks("modal"),
            "components": [dict({"type": "DialogQuit"}, **refs)], "children": children}


def sound_toggle(at, order=40):
    """The sound button: on or off for all the game's sound, remembered across runs."""
    return {"name": "SoundToggle", "position": [at[0], at[1], 0], "layout": marks("hud"), "components": [
        _sprite("art/shell_sound_on.svg", order),
        {"type": "CircleCollider2D", "radius": 0.6},
        {"type": "SoundSetting", "sprite_music": "art/shell_sound_on.svg",
         "sprite_nomusic": "art/shell_sound_off.svg"}]}


def reading_text(path, asset, at, size, order, unit=1.0):
    """A text a grown-up reads (`asset`: "text/terms.txt", in the player's language) in a box of `size`
    centred at `at`: a title line, wrapped paragraphs, scrolled by a drag anywhere in the box, with a
    thumb at its right edge showing how far it is read. `unit` is the layer's scale: 1 in the scene,
    100 on a control layer (layer pixels). `path` is the object's path from the scene root."""
    name = path.split("/")[-1]
    w, h = size
    track_x = w / 2 + 0.2 * unit
    return {"name": name, "position": [at[0], at[1], 0], "components": [
        {"type": "TextRenderer", "textAsset": asset, "sortingOrder": order, "fontSize": round(0.2 * unit, 3),
         "titleSize": round(0.3 * unit, 3), "boldHeadings": True, "wrapWidth": w, "viewHeight": h, "color": [0.2, 0.15, 0.12, 1]},
        # The drag area reaches over the thumb, so a finger on the bar scrolls too.
        {"type": "BoxCollider2D", "size": [w + 0.6 * unit, h], "offset": [0.2 * unit, 0]},
        {"type": "DragScroll", "content": path, "thumb": f"{path}/Thumb",
         "thumbTop": round(h / 2 - 0.4 * unit, 3), "thumbBottom": round(-h / 2 + 0.4 * unit, 3)}],
        "children": [
        # The track's art is 3.4 units high.
        {"name": "Track", "position": [track_x, 0, 0], "scale": [unit, round(h / 3.4, 4), 1],
         "components": [_sprite("art/scroll_track.svg", order)]},
        {"name": "Thumb", "position": [track_x, round(h / 2 - 0.4 * unit, 3), 0], "scale": [unit, unit, 1],
         "components": [_sprite("art/scroll_thumb.svg", order + 1)]}]}


def with_shell(objects, banner=False, sound_at=None):
    """The scene's objects with the shared camera in place of its own, the sound toggle where `sound_at`
    puts one (the menu only) and, last so it is created after everything it covers, the quit dialog."""
    rest = [o for o in objects if o["name"] != "Main Camera"]
    toggle = [sound_toggle(sound_at)] if sound_at else []
    return [camera(True, banner)] + rest + toggle + [quit_dialog()]
