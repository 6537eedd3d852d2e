"""The spoken lines as the scene generators name them (assets/voice/en.txt, docs/sounds.md). A scene names
a line by its English clip, which the game swaps for the player's language or the line's tone; a line's
length comes from the voice build's committed table (tools/voicegen/lengths.txt), so the scenes are made
without festival and the build fails if the clips drift from it. Imported, not run."""
import math
from pathlib import Path

_TABLE = Path(__file__).resolve().parent.parent / "voicegen" / "lengths.txt"


def clip(key):
    """The asset path a scene names the line `key` by."""
    return f"sounds/voice/en/{key}.wav"


def length(key):
    """The line's longest reading in any language, in seconds, rounded up to the centisecond."""
    rows = [r.split() for r in _TABLE.read_text().splitlines() if r.strip() and not r.startswith("#")]
    found = [float(seconds) for _, k, seconds in rows if k == key]
    if not found:
        raise KeyError(f"{key}: not in {_TABLE} (voicegen.py --write-lengths writes it)")
    return math.ceil(max(found) * 100 - 1e-6) / 100


# Praise after a completed action (SoundEffect.audio_DoneAction draws one at random): the tones and a
# short word each, so a child hears "Yay!" about every other time.
PRAISE = ["sounds/praise1.wav", clip("praise.yay"), "sounds/praise2.wav", clip("praise.welldone"),
          "sounds/praise3.wav", clip("praise.youdidit"), "sounds/praise4.wav", clip("praise.great")]
