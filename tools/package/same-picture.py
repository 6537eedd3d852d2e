#!/usr/bin/env python3
"""Whether two screenshots of the game show the same picture:

    same-picture.py EXPECTED.png ACTUAL.png

Same size, and at most the share of pixels that tools/arch-pictures.py allows (0.05 %) differ by more
than its rounding (2 levels of 255 in some channel): the same game on the same libraries draws the
very same pixels, and that margin only leaves room for a library built apart rounding an edge the
other way. Prints what it found; exit status 1 when the pictures differ."""
import importlib.util, os, sys

here = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("arch_pictures", os.path.join(here, "..", "arch-pictures.py"))
pictures = importlib.util.module_from_spec(found)
found.loader.exec_module(pictures)


def main():
    if len(sys.argv) != 3:
        print("usage: same-picture.py EXPECTED.png ACTUAL.png", file=sys.stderr)
        return 2
    share, worst = pictures.compare(sys.argv[1], sys.argv[2])
    if share is None:
        print(f"{sys.argv[2]}: not the size of {sys.argv[1]}")
        return 1
    ok = share <= pictures.MAX_SHARE
    print(f"{sys.argv[2]}: {share * 100:.4f} % of pixels differ past {pictures.ROUNDING} levels "
          f"(largest difference {worst}), allowed {pictures.MAX_SHARE * 100:.2f} %: {'same' if ok else 'DIFFERENT'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
