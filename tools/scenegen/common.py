"""The small builders every level generator uses: a sprite display and a scene object as the scene
files spell them. Imported, not run."""


def sprite(path, order, color=None, enabled=True):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if color:
        c["color"] = color
    if not enabled:
        c["enabled"] = False
    return c


def marks(*roles, character=None, copies=False):
    """The layout check's marks of an object (its "layout" field, docs/scene-format.md): `roles` among
    watch, live, hud, cover and modal; `character` the character it shows, `copies` when this copy is
    meant to show beside another."""
    m = {}
    if roles:
        m["roles"] = list(roles)
    if character:
        m["character"] = character
    if copies:
        m["copies"] = True
    return m


def obj(name, pos=None, comps=None, children=None, active=True, scale=None, rot=None, tag=None, layout=None):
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
    if layout:
        o["layout"] = layout
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o
