"""The help and the answers every level carries, for the level generators: a StepHint on each step, the
level's ghost hand, the answer layer, and the wrappers these move (a parent object put above the
puppy, an item or a hint, at rest until it moves, so that nothing the game's own components drive is
touched). Imported, not run.

A level lists its steps and what to wrap by the paths it built its objects under; `with_help` puts the
wrappers in and rewrites every reference in the scene to the wrapped objects' new paths."""

from voice import clip

DRAG, RUB, TAP = 0, 1, 2
GHOST_ORDER = 46  # above the play and its hints, below the home button and the success display


def step(path, action, say, targets=(), hint=None, tip=None, until=None):
    """One step's help: the object that carries it, the action, the spoken line its hint says when it
    starts to pulse (a key of assets/voice/en.txt), its targets, the step's hint (which gets a pulsing
    wrapper), and optionally the tool's working point and the object whose showing ends the step. The
    tool is the carrying object itself."""
    return {"path": path, "action": action, "targets": list(targets), "hint": hint, "tip": tip,
            "until": until, "prompt": clip(say)}


def _ghost():
    sprite = {"type": "SpriteRenderer", "sprite": "art/ghost_hand.svg", "sortingOrder": GHOST_ORDER}
    return {"name": "Ghost", "components": [
        {"type": "AudioSource"},
        {"type": "GhostHand", "hand": "Ghost/Hand", "tool": "Ghost/Tool"}], "children": [
        {"name": "Hand", "active": False, "components": [sprite]},
        {"name": "Tool", "active": False, "components": [{"type": "SpriteRenderer", "sortingOrder": GHOST_ORDER - 1}]}]}


def _answers(puppies, items, dimmed, passive, success):
    return {"name": "Answers", "components": [
        {"type": "AudioSource"}, {"type": "AudioSource", "volume": 0.7},
        {"type": "TouchAnswers", "puppies": puppies, "items": items, "dimmed": dimmed, "passive": passive,
         "success": success,
         "giggles": ["sounds/giggle1.wav", "sounds/giggle2.wav"], "notYet": "sounds/not_yet.wav",
         "sparkleSound": "sounds/tink.wav", "sparkle": "templates/TapSparkle.json",
         "hearts": "templates/PokeHearts.json"}]}


def _find(objects, path):
    """(the list holding the object, its index) for a path from the scene root."""
    names = path.split("/")
    level = objects
    for k, name in enumerate(names):
        for i, o in enumerate(level):
            if o["name"] == name:
                if k == len(names) - 1:
                    return level, i
                level = o.get("children", [])
                break
        else:
            raise KeyError(f"no object {path}")
    raise KeyError(f"no object {path}")


def _rewrite(value, old, new):
    """Every reference to `old` (or below it) in a component's settings, now at `new`."""
    if isinstance(value, str):
        if value == old or value.startswith(old + "/"):
            return new + value[len(old):]
        return value
    if isinstance(value, list):
        return [_rewrite(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: (v if k == "type" else _rewrite(v, old, new)) for k, v in value.items()}
    return value


def _each_object(objects):
    for o in objects:
        yield o
        yield from _each_object(o.get("children", []))


def _relink(objects, old, new):
    for o in _each_object(objects):
        o["components"] = [_rewrite(c, old, new) for c in o.get("components", [])]


def wrap(objects, name, paths, moves=None):
    """Puts the sibling objects at `paths` into a new wrapper `name` where the first of them stood, and
    points every reference at their new paths (each move is added to `moves`). Returns the wrapper's
    path."""
    parent = paths[0].rsplit("/", 1)[0] if "/" in paths[0] else ""
    wrapper_path = f"{parent}/{name}" if parent else name
    level, first = _find(objects, paths[0])
    moved = []
    for p in paths:
        assert (p.rsplit("/", 1)[0] if "/" in p else "") == parent, f"{p} is not beside {paths[0]}"
        lst, i = _find(objects, p)
        moved.append(lst[i])
    for o in moved:
        level.remove(o)
    level.insert(min(first, len(level)), {"name": name, "children": moved})
    for p in paths:
        new = f"{wrapper_path}/{p.rsplit('/', 1)[-1]}"
        _relink(objects, p, new)
        if moves is not None:
            moves.append((p, new))
    return wrapper_path


def _wrapped_name(path, suffix):
    return path.rsplit("/", 1)[-1] + suffix


def _beside(path, name):
    """The path of `name` next to the object at `path` (under the same parent)."""
    return path.rsplit("/", 1)[0] + "/" + name if "/" in path else name


def with_help(objects, steps, puppies=(), items=(), dimmed=(), passive=(), success="Success"):
    """The level's objects with its help and answers. `steps` are step(...)s; `puppies` are lists of the
    sibling objects that make up the puppy (each list gets one wrapper, and they bounce together);
    `items` are the objects that wiggle when they are not live yet; `dimmed` are items that also look
    inactive until then; `passive` are objects whose components take no press (drop targets).

    Returns a function that points the references of another object tree (a template the level writes
    that names the scene's objects) at the wrapped paths."""
    assert set(dimmed) <= set(items), "a dimmed button is an item too"
    for s in steps:
        level, i = _find(objects, s["path"])
        for p in s["targets"] + [s[k] for k in ("tip", "until", "hint") if s[k]]:
            _find(objects, p)
        c = {"type": "StepHint", "ghost": "Ghost", "action": s["action"], "targets": s["targets"]}
        for key in ("tip", "until", "prompt"):
            if s[key]:
                c[key] = s[key]
        if s["hint"]:
            c["pulse"] = _beside(s["hint"], _wrapped_name(s["hint"], "Pulse"))
        level[i]["components"].append(c)
    objects.append(_ghost())
    objects.append(_answers([_beside(group[0], "PuppyWrap") for group in puppies],
                            [_beside(p, _wrapped_name(p, "Wrap")) for p in items],
                            [_beside(p, _wrapped_name(p, "Wrap")) for p in dimmed], list(passive), success))
    # Hints are wrapped first: an item's wrapper may then hold a hint's. Steps may share a hint.
    moves = []
    for hint in dict.fromkeys(s["hint"] for s in steps if s["hint"]):
        wrap(objects, _wrapped_name(hint, "Pulse"), [hint], moves)
    for group in puppies:
        wrap(objects, "PuppyWrap", list(group), moves)
    for p in items:
        wrap(objects, _wrapped_name(p, "Wrap"), [p], moves)

    def relink(tree):
        for old, new in moves:
            _relink([tree], old, new)
        return tree
    return relink
