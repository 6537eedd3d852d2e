#!/usr/bin/env python3
"""The Debian package of a build: packed from its installed tree (tools/package/make-deb), checked by
Debian's own validators, and the installed game run from that tree.

    package_test.py SOURCE_DIR BUILD_DIR

Works in BUILD_DIR/package-check (made anew). The fresh-machine proof is tools/package/fresh-root-proof."""
import os, re, shutil, struct, subprocess, sys, unittest

SOURCE, BUILD = (os.path.abspath(a) for a in sys.argv[1:3])
WORK = os.path.join(BUILD, "package-check")
STAGE = os.path.join(WORK, "stage")
DATA = os.path.join(STAGE, "usr/share/games/quillamere")
METAINFO = "usr/share/metainfo/com.tobbelwick.Quillamere.metainfo.xml"


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=300, **kw)


def shoot(game, out, env=None, extra=()):
    """A headless run of 300 frames from the splash; the screenshot goes to out."""
    return run([game, "--headless", "--frames", "300", "--screenshot", out, *extra], env=env)


def describe(out, server):
    """The package's descriptions as a build with this server address writes them."""
    r = run(["cmake", f"-DSOURCE={SOURCE}", f"-DOUT={out}", "-DVERSION=" + control()["Version"],
             f"-DSERVER_URL={server}", "-DMAINTAINER=Tobbelwick <support@tobbelwick.com>",
             "-P", os.path.join(SOURCE, "tools/package/describe.cmake")])
    assert r.returncode == 0, r.stderr
    with open(os.path.join(out, "com.tobbelwick.Quillamere.metainfo.xml")) as f:
        metainfo = f.read()
    with open(os.path.join(out, "control")) as f:
        return metainfo, f.read()


def control():
    fields, key = {}, None
    with open(os.path.join(STAGE, "DEBIAN/control")) as f:
        for line in f:
            if line.startswith(" "):
                fields[key] += line
            else:
                key, _, value = line.partition(": ")
                fields[key] = value.rstrip("\n")
    return fields


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        r = run([os.path.join(SOURCE, "tools/package/make-deb"), BUILD, WORK])
        if r.returncode != 0:
            raise RuntimeError("make-deb failed:\n" + r.stdout + r.stderr)
        cls.deb = r.stdout.strip()

    def test_validators_find_nothing_wrong(self):
        checks = [
            ["desktop-file-validate", os.path.join(STAGE, "usr/share/applications/quillamere.desktop")],
            ["appstreamcli", "validate", "--no-net", os.path.join(STAGE, METAINFO)],
            # Info tags are listed and answered in docs/packaging.md; a warning or an error fails.
            ["lintian", "--fail-on", "error,warning", self.deb],
        ]
        for cmd in checks:
            with self.subTest(cmd[0]):
                r = run(cmd)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_control_names_system_packages_and_computed_libraries(self):
        c = control()
        self.assertEqual(c["Package"], "quillamere")
        with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
            self.assertIn(f"VERSION {c['Version']} ", f.read())
        depends = [d.strip().split(" ")[0] for d in c["Depends"].split(",")]
        for needed in ("fonts-dejavu-core", "ca-certificates", "libsdl2-2.0-0", "libcurl4", "libc6"):
            self.assertIn(needed, depends)
        self.assertRegex(os.path.basename(self.deb), rf"^quillamere_{re.escape(c['Version'])}_[a-z0-9]+\.deb$")

    def test_installed_tree(self):
        # The system's font and CA bundle are dependencies, never copies; every generated asset comes along.
        for copy in ("certs", "fonts"):
            self.assertFalse(os.path.exists(os.path.join(DATA, copy)), copy)
        for folder in ("scenes", "templates", "art", "text", "packed", "sounds"):
            self.assertTrue(os.listdir(os.path.join(DATA, folder)), folder)
        built = sorted(os.listdir(os.path.join(BUILD, "assets/sounds")))
        self.assertEqual(sorted(os.listdir(os.path.join(DATA, "sounds"))), [f for f in built if not f.startswith(".")])
        hidden = [os.path.join(d, f) for d, _, files in os.walk(DATA) for f in files if f.startswith(".")]
        self.assertEqual(hidden, [], "the generators' own files are not the game's")
        with open(os.path.join(STAGE, "usr/share/applications/quillamere.desktop")) as f:
            entry = f.read()
        self.assertIn("\nExec=/usr/games/quillamere\n", entry)
        self.assertIn("\nCategories=Game;KidsGame;\n", entry)
        self.assertIn("\nTerminal=false\n", entry)
        icons = os.path.join(STAGE, "usr/share/icons/hicolor")
        self.assertTrue(os.path.isfile(os.path.join(icons, "scalable/apps/quillamere.svg")))
        for size in (48, 64, 128, 256):
            self.assertEqual(png_size(os.path.join(icons, f"{size}x{size}/apps/quillamere.png")), (size, size))
        for doc in ("usr/share/doc/quillamere/copyright", "usr/share/doc/quillamere/changelog.gz",
                    "usr/share/man/man6/quillamere.6.gz"):
            self.assertTrue(os.path.isfile(os.path.join(STAGE, doc)), doc)

    def test_advertising_is_declared_only_with_a_server(self):
        offline, offline_control = describe(os.path.join(WORK, "offline"), "")
        served, served_control = describe(os.path.join(WORK, "served"), "https://games.example.com")
        self.assertRegex(offline, r'<content_rating type="oars-1.1"></content_rating>')
        self.assertIn('<content_attribute id="money-advertising">moderate</content_attribute>', served)
        self.assertIn("shows no advertising", offline_control)
        self.assertIn("shows advertising", served_control)
        r = run(["appstreamcli", "validate", "--no-net", os.path.join(WORK, "served/com.tobbelwick.Quillamere.metainfo.xml")])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        # The built metainfo is the offline one (GAME_SERVER_URL is empty by default), with the maker's
        # web host for its screenshots and the changelog's releases.
        with open(os.path.join(STAGE, METAINFO)) as f:
            built = f.read()
        self.assertEqual(built, offline)
        shots = re.findall(r"<image>([^<]+)</image>", built)
        self.assertTrue(shots)
        for url in shots:
            self.assertTrue(url.startswith("https://www.tobbelwick.com/"), url)
        self.assertIn(f'<release version="{control()["Version"]}"', built)

    def test_installed_game_draws_the_splash_from_its_own_data(self):
        expected, installed = os.path.join(WORK, "build-splash.png"), os.path.join(WORK, "installed-splash.png")
        home = os.path.join(WORK, "home")
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(home, "data"), HOME=home)
        r = shoot(os.path.join(BUILD, "game"), expected, extra=["--data-dir", os.path.join(WORK, "build-data")])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        before = {p: os.stat(p).st_mtime_ns for p in self.tree(STAGE)}
        r = shoot(os.path.join(STAGE, "usr/games/quillamere"), installed, env=env)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        r = run([sys.executable, os.path.join(SOURCE, "tools/package/same-picture.py"), expected, installed])
        self.assertEqual(r.returncode, 0, r.stdout)
        # Nothing is written into the installed tree; the player's data goes to $XDG_DATA_HOME/quillamere.
        self.assertEqual({p: os.stat(p).st_mtime_ns for p in self.tree(STAGE)}, before)
        self.assertTrue(os.listdir(os.path.join(home, "data/quillamere")))

        # Moved elsewhere, the tree still finds its data beside the game, and only there: without the
        # splash scene in it the game does not start, although the build folder has one.
        moved = os.path.join(WORK, "moved")
        shutil.copytree(os.path.join(STAGE, "usr"), os.path.join(moved, "usr"), symlinks=True)
        os.remove(os.path.join(moved, "usr/share/games/quillamere/scenes/Splash.json"))
        r = shoot(os.path.join(moved, "usr/games/quillamere"), os.path.join(WORK, "moved.png"), env=env)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("Splash", r.stdout + r.stderr)

    @staticmethod
    def tree(root):
        return [os.path.join(d, f) for d, _, files in os.walk(root) for f in files + [""]]


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
