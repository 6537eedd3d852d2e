"""A child's finger for the level scripts: timed presses, releases and drags that move a little every
frame, as a finger does, written as the headless runner's script lines."""

FRAME = 1 / 60


class Script:
    def __init__(self, header, start=0.5):
        self.lines = [header]
        self.t = start

    def at(self, action):
        self.lines.append(f"at {self.t:.4f} {action}")

    def step(self, dt=FRAME):
        self.t += dt

    def wait(self, seconds):
        self.step(seconds)

    def drag(self, path, speed=0.12):
        """Moves along the points, at most `speed` units per frame."""
        x, y = path[0]
        for nx, ny in path[1:]:
            dx, dy = nx - x, ny - y
            n = max(1, int(max(abs(dx), abs(dy)) / speed + 0.999))
            for i in range(1, n + 1):
                self.step()
                self.at(f"move {x + dx * i / n:.3f} {y + dy * i / n:.3f}")
            x, y = nx, ny

    def write(self, out):
        with open(out, "w") as f:
            f.write("\n".join(self.lines) + "\n")
        print(f"{out}: ends at {self.t:.1f} s")
