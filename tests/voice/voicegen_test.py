#!/usr/bin/env python3
"""The voice build: tools/voicegen/voicegen.py on small texts of its own (the same bytes every time,
only a changed line made again, drift and bad text refused), and the clips the game's build made
(a clip for every line, each as loud as the game's other sounds).

    voicegen_test.py REPO SOUND_DIR      SOUND_DIR: the build's assets/sounds"""
import array, math, os, re, shutil, subprocess, sys, tempfile, unittest, wave

REPO, SOUNDS = (os.path.abspath(a) for a in sys.argv[1:3])
TOOL = os.path.join(REPO, "tools", "voicegen", "voicegen.py")
VOICE = "voice: cmu_us_slt_arctic_hts\n"


def voicegen(text_dir, out_dir, *extra):
    return subprocess.run([sys.executable, TOOL, text_dir, out_dir, "--lengths", os.path.join(text_dir, "lengths"),
                           *extra], capture_output=True, text=True)


def keys_of(path):
    with open(path, encoding="utf-8") as f:
        return [l.split("|")[0].strip() for l in f if "|" in l and not l.startswith("#")]


def samples(path):
    with wave.open(path) as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 2, 44100), path
        return array.array("h", w.readframes(w.getnframes()))


class Pipeline(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="voicegen-test-")
        self.text = self.text_dir("text", en=VOICE + "# a comment\nhello | praise1 | Hello!\n"
                                  "bath | jingle_start | Bath time.\ndog | activate | Good dog.\n")
        self.out = os.path.join(self.tmp, "out")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def text_dir(self, name, **langs):
        folder = os.path.join(self.tmp, name)
        os.makedirs(folder, exist_ok=True)
        for lang, text in langs.items():
            with open(os.path.join(folder, lang + ".txt"), "w", encoding="utf-8") as f:
                f.write(text)
        return folder

    def made(self, out=None, lang="en"):
        folder = os.path.join(out or self.out, lang)
        made = {}
        for n in sorted(os.listdir(folder)):
            if n.endswith(".wav"):
                with open(os.path.join(folder, n), "rb") as f:
                    made[n] = f.read()
        return made

    def test_same_text_same_bytes_and_only_a_changed_line_is_made_again(self):
        first = voicegen(self.text, self.out, "--write-lengths")
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertIn("3 made, 0 unchanged", first.stdout)
        before = self.made()
        self.assertEqual(sorted(before), ["bath.wav", "dog.wav", "hello.wav"])
        again = voicegen(self.text, os.path.join(self.tmp, "again"))
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(self.made(os.path.join(self.tmp, "again")), before)

        # "dog" says more now and "hello" is gone: one clip made, one removed, the third untouched.
        bath = os.path.join(self.out, "en", "bath.wav")
        bath_written = os.stat(bath).st_mtime_ns
        self.text_dir("text", en=VOICE + "bath | jingle_start | Bath time.\ndog | activate | Good dog, Puppy.\n")
        changed = voicegen(self.text, self.out)
        self.assertEqual(re.findall(r"^(made|removed) (\S+)$", changed.stdout, re.M),
                         [("made", "en/dog"), ("removed", "en/hello")])
        after = self.made()
        self.assertEqual(sorted(after), ["bath.wav", "dog.wav"])
        self.assertEqual(os.stat(bath).st_mtime_ns, bath_written)
        self.assertNotEqual(after["dog.wav"], before["dog.wav"])
        # The longer line drifts from the table: every build fails and names it, until the table is written.
        self.assertEqual(changed.returncode, 1)
        self.assertRegex(changed.stderr, r"made:  en dog \d+\.\d{3}")
        self.assertIn("table: en hello", changed.stderr)
        self.assertEqual(voicegen(self.text, self.out).returncode, 1)
        self.assertEqual(voicegen(self.text, self.out, "--write-lengths").returncode, 0)
        quiet = voicegen(self.text, self.out)
        self.assertEqual((quiet.returncode, quiet.stderr), (0, ""))
        self.assertIn("0 made, 2 unchanged", quiet.stdout)

    def test_a_translation_is_made_in_its_own_folder(self):
        self.text_dir("text", fr=VOICE + "bath | jingle_start | Le bain.\n")
        r = voicegen(self.text, self.out, "--write-lengths")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(self.made(lang="fr")), ["bath.wav"])
        with open(os.path.join(self.text, "lengths")) as f:
            self.assertRegex(f.read(), r"\nfr bath \d+\.\d{3}\n")

    def test_bad_text_is_refused_naming_the_file_and_line(self):
        en = "en.txt"
        good = VOICE + "hello | praise1 | Hello!\n"
        cases = [
            (dict(en="hello | praise1 | Hi!\n"), f"{en}: no \"voice: NAME\" line"),
            (dict(en=VOICE + "hello | Hi!\n"), f"{en}:2: a line is KEY | TONE | WORDS"),
            (dict(en=VOICE + "Hello | praise1 | Hi!\n"), f"{en}:2: \"Hello\" is not a key"),
            (dict(en=VOICE + "hello | praise 1 | Hi!\n"), f"{en}:2: \"praise 1\" is not a sound name"),
            (dict(en=VOICE + "hello | praise1 |\n"), f"{en}:2: \"hello\" has no words"),
            (dict(en=VOICE + "a | praise1 | A.\na | praise1 | B.\n"), f"{en}:3: \"a\" is there twice"),
            (dict(en=VOICE + VOICE), f"{en}:2: a second voice line"),
            (dict(en="voice: no_such_voice\na | praise1 | A.\n"), "a: text2wave made no sound"),
            (dict(fr=VOICE + "hello | praise1 | Salut.\n"), "no en.txt"),
            (dict(en=good, fr=VOICE + "bye | praise1 | Salut.\n"), "fr.txt: \"bye\" is not a line of en.txt"),
            (dict(en=good, fr=VOICE + "hello | praise2 | Salut.\n"),
             "fr.txt: \"hello\" has the tone \"praise2\", en.txt \"praise1\""),
        ]
        for n, (langs, error) in enumerate(cases):
            with self.subTest(error=error):
                r = voicegen(self.text_dir(f"bad{n}", **langs), os.path.join(self.tmp, f"out{n}"), "--write-lengths")
                self.assertEqual(r.returncode, 1)
                self.assertIn(error, r.stderr)


class BuiltClips(unittest.TestCase):
    """What the game's build made from assets/voice."""

    def languages(self):
        text_dir = os.path.join(REPO, "assets", "voice")
        return {n[:2]: os.path.join(text_dir, n) for n in os.listdir(text_dir) if re.fullmatch(r"[a-z]{2}\.txt", n)}

    def test_every_line_has_its_clip_and_nothing_else_is_there(self):
        langs = self.languages()
        self.assertIn("en", langs)
        for lang, path in langs.items():
            folder = os.path.join(SOUNDS, "voice", lang)
            want = sorted(k + ".wav" for k in keys_of(path))
            self.assertGreater(len(want), 40 if lang == "en" else 0)
            self.assertEqual(sorted(n for n in os.listdir(folder) if not n.startswith(".")), want, lang)

    def test_every_tone_a_line_falls_back_to_is_a_sound(self):
        with open(self.languages()["en"], encoding="utf-8") as f:
            tones = {l.split("|")[1].strip() for l in f if "|" in l and not l.startswith("#")}
        for tone in sorted(tones):
            self.assertTrue(os.path.isfile(os.path.join(SOUNDS, tone + ".wav")), tone)

    def test_clips_are_as_loud_as_the_other_sounds_and_fade_at_both_ends(self):
        # The range docs/sounds.md gives: peaks between -13 and -6 dBFS; speech's average level like the
        # effects' (-25 to -17 dBFS RMS), so a line is heard over the music and never startles.
        for lang in self.languages():
            folder = os.path.join(SOUNDS, "voice", lang)
            for name in sorted(n for n in os.listdir(folder) if n.endswith(".wav")):
                with self.subTest(clip=f"{lang}/{name}"):
                    s = samples(os.path.join(folder, name))
                    peak = 20 * math.log10(max(abs(v) for v in s) / 32768)
                    rms = 20 * math.log10(math.sqrt(sum(v * v for v in s) / len(s)) / 32768)
                    self.assertTrue(-13 <= peak <= -6, f"peak {peak:.2f} dBFS")
                    self.assertTrue(-25 <= rms <= -16, f"RMS {rms:.2f} dBFS")
                    edge = 441  # 10 ms of silence at each end
                    self.assertLess(max(abs(v) for v in s[:edge]), 33)
                    self.assertLess(max(abs(v) for v in s[-edge:]), 33)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
