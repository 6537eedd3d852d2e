"""The success display every level ends on, shared by the level generators: a spotlight keeps the puppy
(as the child left it: clean, painted, dressed) bright beside the card, confetti falls over both, and
the level's spoken line follows the success sound. On the side away from the card, clear of the puppy,
stand the maker's end picture and a zone-ACEnd promotion tile, each marked "Ad" and never over a button;
both stay hidden while offline. Its shade
takes every tap that is not on its own buttons, so nothing of the level answers under it. Imported, not
run."""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import marks  # noqa: E402
from voice import clip  # noqa: E402

# Confetti falls over the whole view; each piece starts at its own height so the rain is even at once.
_CONFETTI_COLOURS = [[1, 0.55, 0.7, 1], [0.45, 0.75, 1, 1], [1, 0.85, 0.3, 1], [0.55, 0.9, 0.5, 1],
                     [0.8, 0.6, 1, 1], [1, 0.65, 0.35, 1]]


def _piece(i):
    x = -4.6 + (i * 0.61) % 9.2
    phase = (i * 0.37) % 1.0
    length = 3.0 + (i % 5) * 0.35
    top, bottom = 3.4, -3.4
    y0 = top - (top - bottom) * phase
    t_bottom = round(length * (1 - phase), 3)
    drift = 0.35 if i % 2 else -0.35
    turns = 360 * (1 + i % 3) * (1 if i % 2 else -1)
    return {"name": f"Confetti{i + 1}", "position": [x, y0], "components": [
        {"type": "SpriteRenderer", "sprite": "art/confetti.svg", "sortingOrder": 52,
         "color": _CONFETTI_COLOURS[i % len(_CONFETTI_COLOURS)]},
        {"type": "Animator", "clips": {"0": {"length": length, "loop": True,
            "position": [[0, [x, y0]], [t_bottom, [x + drift, bottom]], [round(t_bottom + 0.001, 3), [x - drift, top]],
                         [length, [x, y0]]],
            "rotation": [[0, [0, 0, 0]], [length, [0, 0, turns]]]}}}]}


def end_picture(path, at, size, order):
    """"xmlEnd", the maker's end picture (3 x 1.8 units as downloaded): the springy button at scale 1, as
    TweenPress2 sets that scale, and the picture on a child at `size`. The button's empty display gives
    its press a place among the drawings."""
    return {"name": path.split("/")[-1], "position": [at[0], at[1], 0], "components": [
        {"type": "SpriteRenderer", "sortingOrder": order},
        {"type": "BoxCollider2D", "size": [round(3 * size, 3), round(1.8 * size, 3)]},
        {"type": "XmlImage", "isFirst": False, "myXmlImage": path + "/Picture"},
        {"type": "TweenPress2", "EnableCallback": True, "OJCallback": path, "MessageCallback": "gotoLink",
         "timeEff": 0.1}],
        # Drawn in its frame whatever size the server sends, with the game's "Ad" mark.
        "children": [{"name": "Picture", "scale": [size, size, 1], "layout": marks("watch"), "components": [
            {"type": "SpriteRenderer", "sortingOrder": order}, {"type": "AdMark", "fitSize": [3, 1.8]}]}]}


def success_display(next_method=None, puppy=(-0.35, -0.79), extra_buttons=(), promos=True, line=None, card_side=None):
    """The "Success" object (inactive until Control1 shows it). `next_method` is the ButtonControl
    action of the next-level button (None: no such button); `puppy` is where the level's puppy sits;
    `extra_buttons` are (name, art, method); `promos` adds the end picture and the zone-ACEnd tile (a
    level that shows them as its own end menus leaves them out here); `line` is the spoken line the
    display says once the success sound is over (None: a word of praise instead); `card_side` puts the card
    right (1) or left (-1) of the puppy (by default, on the side with more room)."""
    buttons = [("HomeButton", "art/btn_home.svg", "Home")]
    buttons += list(extra_buttons)
    if next_method:
        buttons.append(("NextButton", "art/btn_next.svg", next_method))
    # The card stands on the side of the view with more room beside the puppy.
    side = card_side or (1 if puppy[0] <= 0 else -1)
    card_x = round(puppy[0] + side * 3.5, 3)
    # Whole inside the view (which ends at x = +-5) also at the top of the pop-in, 1.08 times the size
    # around the middle of the view: the card is 3.55 units across, a button 1.1.
    card_x = max(-2.8, min(2.8, card_x))
    step = 2.0 if len(buttons) < 3 else 1.25
    first = card_x - step * (len(buttons) - 1) / 2
    first = max(-4.05, min(first, 4.05 - step * (len(buttons) - 1)))
    children = [
        # Over the whole view even while the display pops in from a third of its size.
        {"name": "Shade", "scale": [36, 22, 1], "components": [
            {"type": "SpriteRenderer", "sortingOrder": 48}, {"type": "BoxCollider2D", "size": [1, 1]}]},
        {"name": "Dim", "position": [puppy[0], puppy[1] + 0.2, 0], "scale": [2, 2, 1], "components": [
            {"type": "SpriteRenderer", "sprite": "art/spotlight_dim.svg", "sortingOrder": 48}]},
        {"name": "Card", "position": [card_x, 0.55, 0], "scale": [0.52, 0.52, 1], "layout": marks("watch", "cover"),
         "components": [{"type": "SpriteRenderer", "sprite": "art/success_bg.svg", "sortingOrder": 49}]},
    ]
    for k, (name, art, method) in enumerate(buttons):
        children.append({"name": name, "position": [round(first + k * step, 3), -1.55, 0], "layout": marks("watch", "cover"),
                         "components": [
            {"type": "SpriteRenderer", "sprite": art, "sortingOrder": 50},
            {"type": "CircleCollider2D", "radius": 0.55},
            {"type": "ButtonControl", "MethodCallback": method}]})
    # Beside the puppy on the side without the card: puppy art is 3.2 units across.
    far_x = max(-4.05, min(4.05, round(puppy[0] - side * 3.1, 3)))
    promo = [
        # Below the corner buttons along the top.
        {"name": "PromoACEnd", "position": [far_x, 0.9, 0], "children": [
            {"name": "Back", "components": [
                {"type": "SpriteRenderer", "sprite": "art/shell_tile_bg.svg", "sortingOrder": 49, "enabled": False}]},
            {"name": "Game", "components": [
                {"type": "SpriteRenderer", "sortingOrder": 50},
                {"type": "BoxCollider2D", "size": [1.28, 1.28], "enabled": False},
                {"type": "AppInAppAds", "isFirst": False, "renderBG": "Success/PromoACEnd/Back"},
                {"type": "AdMark", "fitSize": [1.28, 1.28]}]}]},
        end_picture("Success/xmlEnd", (far_x, -0.75), 0.62, 50),
    ]
    if promos:
        children += promo
    children += [_piece(i) for i in range(18)]
    # Pops in; once the success sound (2 s) is over, its line (on its own player) or a word of praise.
    said = {"time": 2.2, "method": "PlayAudioFinishScreen"} if line else \
        {"time": 2.2, "method": "PlayAudioFinishAction", "target": "BGScreen"}
    components = [{"type": "Animator", "enabled": False, "clips": {"0": {"length": 2.3,
        "scale": [[0, [0.3, 0.3]], [0.3, [1.08, 1.08]], [0.5, [1, 1]]], "events": [said]}}}]
    if line:
        components += [{"type": "AudioSource"}, {"type": "SoundEffect", "audio_Finish": clip(line)}]
    return {"name": "Success", "position": [0, 0, 0], "active": False, "layout": marks("modal"), "components": components,
            "children": children}
