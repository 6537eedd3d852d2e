// The spoken lines as a scene plays them: the voice of the chosen language, or each line's tone while
// the voice is off or the language has none; and every line a scene names has its clip.
#include "main/VoiceClips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// A level's opening prompt, and praise that mixes a word with a tone.
const char* kScene = R"({"objects": [{"name": "BGScreen", "components": [
  {"type": "AudioSource"},
  {"type": "SoundEffect", "audio_start": "sounds/voice/en/prompt.play1.wav",
   "audio_DoneAction": ["sounds/voice/en/praise.yay.wav"]}]}]})";

// The stored form of a language: 101 * 256 + 110 = 25966 for "en", and 100 * 256 + 101 = 25701 for
// "de".
const int kEn = 'e' * 256 + 'n';
const int kDe = 'd' * 256 + 'e';

// One row of the table below: the settings before the scene loads, and the clips and log line that
// must follow from them.
struct Choice {
  const char* what;
  std::vector<std::string> system;
  int voiceOff;       // -1: never written
  int voiceLanguage;  // -1: never written
  const char* start;  // what the scene's start plays
  const char* praise;
  const char* logLine;  // the one "Voice:" line, "" for none
};

// GoogleTest finds this by its argument type and prints the row's name in a failure rather than
// its raw bytes.
void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }

struct VoiceChoice : ::testing::TestWithParam<Choice> {};

// Searching backwards from position 0 can only match at the very start, so a line that mentions
// "Voice:" further in is not counted.
int voiceLines(const test::Harness& h) {
  int n = 0;
  for (auto& l : h.log()) n += l.rfind("Voice:", 0) == 0;
  return n;
}

TEST_P(VoiceChoice, TheSceneHearsTheChosenVoiceOrTheTones) {
  const Choice& c = GetParam();
  test::Harness h(c.system);
  // A negative value leaves the key unwritten, which is a different case from a stored 0. Both
  // settings go in before the load, since a change made later does not reach a scene that is
  // already loaded.
  if (c.voiceOff >= 0) h.prefs.setInt("VoiceOff", c.voiceOff);
  if (c.voiceLanguage >= 0) h.prefs.setInt("VoiceLanguage", c.voiceLanguage);
  h.loadJson(kScene);
  h.step();
  h.run(3);  // the prompt is over
  h.find("BGScreen")->sendMessage("PlayAudioFinishAction");
  // Compares the whole list, so an extra play or a swapped order fails as well as a wrong clip.
  EXPECT_EQ(h.playsOn("BGScreen"), (std::vector<std::string>{c.start, c.praise}));
  if (*c.logLine) {
    // Two spoken lines fall back to tones in such a scene, yet the log must mention it just once.
    EXPECT_EQ(voiceLines(h), 1);
    EXPECT_TRUE(h.logged(c.logLine)) << (h.log().empty() ? "" : h.log().back());
  } else {
    EXPECT_EQ(voiceLines(h), 0);
  }
}

const char* kOff = "Voice: off (VoiceOff); spoken lines play their tones";
const char* kNoDe = "Voice: no voice for de; spoken lines play their tones";
// The rows fix the order of the choice. Off beats a chosen language, and a chosen language beats
// the system's. A chosen language with no voice gives tones even when the system lists English,
// whereas the system's own list is searched onwards, so "de", "en", "fr" ends at English. The
// stored 12 splits into 0 and 12, which are no letters, and counts as nothing chosen. The row
// names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, VoiceChoice,
    ::testing::Values(Choice{"NothingWritten", {"en"}, -1, -1, "prompt.play1", "praise.yay", ""},
                      Choice{"VoiceOn", {"en"}, 0, 0, "prompt.play1", "praise.yay", ""},
                      Choice{"VoiceOff", {"en"}, 1, -1, "jingle_start", "praise1", kOff},
                      // As the parents' corner reads it: only 1 is off.
                      Choice{"AnyOtherValueIsOn", {"en"}, 2, -1, "prompt.play1", "praise.yay", ""},
                      Choice{"OffWinsOverALanguage", {"en"}, 1, kEn, "jingle_start", "praise1", kOff},
                      Choice{"ChosenLanguageWithoutAVoice", {"en"}, 0, kDe, "jingle_start", "praise1", kNoDe},
                      Choice{"ChosenLanguageOverTheSystems", {"de"}, -1, kEn, "prompt.play1", "praise.yay", ""},
                      Choice{"SystemLanguageWithoutAVoice", {"de"}, -1, -1, "jingle_start", "praise1", kNoDe},
                      Choice{
                          "NextSystemLanguageWithAVoice", {"de", "en", "fr"}, -1, -1, "prompt.play1", "praise.yay", ""},
                      Choice{"SystemNamesNone", {}, -1, -1, "prompt.play1", "praise.yay", ""},
                      Choice{"NoCodeStoredFollowsTheSystem", {"en"}, -1, 12, "prompt.play1", "praise.yay", ""}),
    [](const auto& info) { return info.param.what; });

// Loads the same scene three times in one world, with the setting flipped between loads; the
// recorder runs through all three, so the plays line up as voice, tone, voice.
TEST(VoiceSetting, AChangeHoldsFromTheNextScene) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  h.prefs.setInt("VoiceOff", 1);  // the parents' corner, mid-level
  h.loadJson(kScene, "Again");
  h.step();
  h.prefs.setInt("VoiceOff", 0);
  h.loadJson(kScene, "OnceMore");
  h.step();
  EXPECT_EQ(h.playsOn("BGScreen"), (std::vector<std::string>{"prompt.play1", "jingle_start", "prompt.play1"}));
  // Only the middle load, made with the voice off, writes a line.
  EXPECT_EQ(voiceLines(h), 1);
}

// The mistake has to show up while the scene loads, not when the line would be played. It uses
// tryLoadJson() because loadJson() would turn the expected error into a test failure.
TEST(VoiceSetting, ALineMissingFromTheTextIsAnErrorNamingIt) {
  test::Harness h;
  auto errors = h.tryLoadJson(R"({"objects": [{"name": "BGScreen", "components": [{"type": "AudioSource"},
    {"type": "SoundEffect", "audio_start": "sounds/voice/en/prompt.nowhere.wav"}]}]})");
  // Stops the test here if the count is wrong, as the next line reads the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sounds/voice/en/prompt.nowhere.wav"), std::string::npos) << errors[0];
}

TEST(VoiceLanguageKey, PacksTwoLowerCaseLetters) {
  EXPECT_EQ(game::packLanguage("en"), 25966);
  EXPECT_EQ(game::unpackLanguage(25966), "en");
  EXPECT_EQ(game::unpackLanguage(game::packLanguage("de")), "de");
  for (const char* bad : {"", "e", "EN", "eng", "e1"}) EXPECT_EQ(game::packLanguage(bad), 0) << bad;
  // 25966 + 65536 has the right low 16 bits and must still be refused, so extra high bits may not
  // be ignored. 101 has a single letter in the low byte and nothing above it.
  for (int bad : {0, -25966, 'E' * 256 + 'N', 25966 + 65536, 101}) EXPECT_EQ(game::unpackLanguage(bad), "") << bad;
}

// What SDL reads on this system: the LANGUAGE list after LANG's own language, each language once.
TEST(SystemLanguages, FollowSdlsPreferredLocales) {
  struct Env {
    const char* lang;
    const char* language;
    std::vector<std::string> want;
  };
  const char* savedLang = std::getenv("LANG");
  const char* savedLanguage = std::getenv("LANGUAGE");
  // Copied because setenv() may invalidate what getenv() returned. Afterwards the two pointers
  // serve only to tell whether a variable was set.
  std::string keepLang = savedLang ? savedLang : "", keepLanguage = savedLanguage ? savedLanguage : "";
  // In the second row pt_PT shortens to "pt", which LANG has already given, so the list is pt, fr,
  // de. The "C" locale names no language at all.
  for (const Env& e :
       {Env{"de_DE.UTF-8", "", {"de"}}, Env{"pt_BR.UTF-8", "fr:pt_PT:de", {"pt", "fr", "de"}}, Env{"C", "", {}}}) {
    setenv("LANG", e.lang, 1);
    setenv("LANGUAGE", e.language, 1);
    EXPECT_EQ(game::systemLanguages(), e.want) << e.lang << " " << e.language;
  }
  // A variable that was unset is removed again rather than left empty, so later tests in this
  // process meet the environment they would have had.
  savedLang ? setenv("LANG", keepLang.c_str(), 1) : unsetenv("LANG");
  savedLanguage ? setenv("LANGUAGE", keepLanguage.c_str(), 1) : unsetenv("LANGUAGE");
}

// The lines of the English text, the language every scene names.
std::set<std::string> englishKeys() {
  std::set<std::string> keys;
  // A line counts when it holds a '|' and does not start with '#'; its key is the text before the
  // first space, so one starting "praise.yay " gives "praise.yay".
  std::ifstream in(fs::path(GAME_TEST_DIR) / ".." / "assets" / "voice" / "en.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("#") && line.find('|') != std::string::npos) keys.insert(line.substr(0, line.find(' ')));
  return keys;
}

// Walks arrays and objects to any depth and goes by the text's prefix alone, so a spoken line is
// found under whatever field name it stands. The set drops repeats.
void spokenLines(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string() && j.get<std::string>().starts_with("sounds/voice/")) out.insert(j.get<std::string>());
  if (j.is_structured())
    for (auto& v : j) spokenLines(v, out);
}

TEST(SceneLines, EveryLineASceneNamesHasItsEnglishClip) {
  std::set<std::string> keys = englishKeys();
  ASSERT_FALSE(keys.empty());
  std::set<std::string> named;
  for (const char* dir : {"scenes", "templates"})
    for (auto& e : fs::directory_iterator(fs::path(GAME_TEST_DIR) / ".." / "assets" / dir)) {
      std::ifstream in(e.path());
      spokenLines(nlohmann::json::parse(in), named);
    }
  for (const std::string& path : named) {
    ASSERT_TRUE(path.starts_with("sounds/voice/en/") && path.ends_with(".wav")) << path;
    // The prefix is 16 characters and ".wav" another 4. For "sounds/voice/en/prompt.play1.wav", 32
    // long, that leaves 12 from position 16: "prompt.play1". The check above makes sure both ends
    // are there to cut.
    std::string key = path.substr(16, path.size() - 20);
    EXPECT_TRUE(keys.count(key)) << path << ": no line of assets/voice/en.txt";
    // A line in the text is not enough: its clip must also exist among the build's assets.
    EXPECT_TRUE(fs::is_regular_file(fs::path(GAME_BINARY_DIR) / "assets" / path)) << path << " was not made";
  }
}

}  // namespace
