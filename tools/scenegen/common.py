"""The small builders every level generator uses: a sprite display and a scene object as the scene
files spell them. Imported, not run."""


def sprite(path, order, color=None, enabled=True):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if color:
        c["color"] = color
    if not enabled:
        c["enabled"] = False
    return c


def obj(name, pos=None, comps=None, children=None, active=True, scale=None, rot=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if pos is not None:
        o["position"] = pos
    if scale is not None:
        o["scale"] = scale
    if rot is not None:
        o["rotation"] = rot
    if not active:
        o["active"] = False
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o
