// Synthesises the game's sounds into a folder: 16-bit PCM mono WAV at 44100 Hz.
// The output is the same on every run (fixed seeds, no clock, no dither), so builds are reproducible.
// Everything is made for small ears: soft attacks and releases, gentle timbres, peaks well below full scale.
//
//   soundgen <folder>      creates the folder if needed; exits non-zero with a message when it cannot write.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// Rounds to the nearest sample, so 0.06 s gives 2646. The argument must not be negative, as the
// result is unsigned.
size_t toSamples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

Buffer silence(double seconds) { return Buffer(toSamples(seconds), 0.0); }

// Note 69 is 440 Hz and 12 steps double the frequency, so midi(81) is 880 Hz and midi(60) about
// 261.6 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Rises from 0 at x=0 to 1 at x=1 with zero slope at both ends, so nothing starts or stops with a click.
double ease(double x) {
  // The clamp lets callers pass a running time: ease(t / 0.001) climbs for one millisecond and
  // then stays at 1, and a negative argument gives 0.
  x = std::clamp(x, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(kPi * x);
}

// xorshift32: tiny, and the same sequence on every platform, unlike the standard distributions.
class Noise {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  uint32_t bits() {
    // The sequence depends on this order of shifts and on 32-bit wrap-around. Any change here
    // alters each sound that uses noise.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Dividing by 2^32 keeps the largest 32-bit value just below 1, which waterLoop() relies on when
  // it turns the result into an index.
  double uniform() { return bits() / 4294967296.0; }  // [0, 1)
  double white() { return 2.0 * uniform() - 1.0; }    // [-1, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  uint32_t state_;
};

// Second-order filter (the usual cookbook forms), transposed direct form II; coefficients may move every
// sample for sweeps.
class Biquad {
 public:
  // For all three shapes freq must lie between 0 and half of kRate, and q must be above 0 because
  // alpha divides by it. This one passes a constant input at gain 1.
  void lowpass(double freq, double q) {
    double w = 2 * kPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  // The three input coefficients add up to zero, so a constant offset is removed.
  void highpass(double freq, double q) {
    double w = 2 * kPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  // Gain is 1 at freq and falls off on both sides, more steeply with a higher q.
  void bandpass(double freq, double q) {
    double w = 2 * kPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
  }
  double run(double x) {
    double y = b0_ * x + z1_;
    // z1_ needs the z2_ of the previous sample, so it is updated before z2_ is overwritten.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  // Dividing by a0 here spares run() that term. The memory in z1_ and z2_ is left alone, so a
  // sweep can retune between samples without restarting the filter.
  void set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
  }
  // Until it is tuned, the filter passes its input through unchanged.
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One sine component of a note. The ratio need not be whole: 4.2 in kBell and 2.76 in kWood fall
// outside the harmonic series, which gives a struck rather than a sung colour.
struct Partial {
  double ratio;  // of the fundamental
  double gain;
  double decayMul;  // how much faster than the fundamental this partial fades
};

const std::vector<Partial> kSine = {{1, 1, 1}};
// Higher partials fade sooner: with a tone decay of 0.25 s the second one has a time constant of
// 0.25 / 1.8, about 0.14 s.
const std::vector<Partial> kBell = {{1, 1, 1}, {2, 0.32, 1.8}, {3, 0.1, 2.6}, {4.2, 0.04, 3.5}};
const std::vector<Partial> kFlute = {{1, 1, 1}, {2, 0.18, 1}, {3, 0.06, 1}};
const std::vector<Partial> kMarimba = {{1, 1, 1}, {4, 0.12, 4}, {10, 0.02, 8}};
// The gains add up to 1.81, so a tone can exceed 1. That does no harm while buffers are doubles,
// because each sound is normalised at the end.
const std::vector<Partial> kHorn = {{1, 1, 1}, {2, 0.45, 1.2}, {3, 0.22, 1.5}, {4, 0.1, 1.8}, {5, 0.04, 2}};
const std::vector<Partial> kWood = {{1, 1, 1}, {2.76, 0.25, 2.5}};

// One note: a pitch (optionally gliding), a set of partials, an envelope that starts and ends at exactly zero.
struct Tone {
  // Callers use designated initialisers, which C++20 accepts only in declaration order, so moving
  // a field here breaks their calls.
  double start = 0;  // seconds into the buffer
  double dur = 0.2;  // seconds until it is silent again
  double f0 = 440;
  double f1 = 0;     // glide target in Hz (0: no glide)
  double glide = 1;  // share of the note the glide takes
  // Matters only relative to the other layers in the same buffer, since normalize() sets the final
  // level.
  double gain = 1;
  // Attack and release are the lengths in seconds of the eased ramps, and both lie within dur.
  double attack = 0.005;
  double release = 0.03;
  double decay = 0;  // time constant of the fade after the attack (0: held)
  double vibratoHz = 0;
  // Largest deviation to either side, in hundredths of a semitone.
  double vibratoCents = 0;
  // Seconds from the start of the note. A note shorter than this gets no vibrato.
  double vibratoDelay = 0;
  std::vector<Partial> partials = kSine;
};

// Mixes the note into what the buffer already holds. Samples past the end of the buffer are
// dropped without a fade, so a note should fit inside it to end at zero.
void addTone(Buffer& out, const Tone& t) {
  const size_t first = toSamples(t.start);
  const size_t n = std::max<size_t>(toSamples(t.dur), 2);
  // At least one sample each, which avoids a division by zero and makes the first and last samples
  // of the note exactly zero.
  const double attack = std::max(t.attack, 1.0 / kRate), release = std::max(t.release, 1.0 / kRate);
  // Each partial adds up its own phase sample by sample. Computing sin(2 * pi * f * time) directly
  // would make the wave jump whenever f changes.
  std::vector<double> phase(t.partials.size(), 0.0);
  for (size_t i = 0; i < n && first + i < out.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double toEnd = static_cast<double>(n - 1 - i) / kRate;
    double env = 1.0;
    // The two ramps multiply, so they may overlap in a note shorter than attack plus release.
    if (time < attack) env *= ease(time / attack);
    if (toEnd < release) env *= ease(toEnd / release);

    double f = t.f0;
    // Moves by equal ratios in equal times, as pitch is heard. For click(), 1700 to 1200 Hz over
    // half of 0.05 s passes about 1428 Hz after 12.5 ms, reaches 1200 at 25 ms and holds. The
    // glide share must be above zero.
    if (t.f1 > 0) f = t.f0 * std::pow(t.f1 / t.f0, std::min(1.0, time / (t.glide * t.dur)));
    if (t.vibratoHz > 0 && time > t.vibratoDelay) {
      // Depth grows from zero over 0.15 s and the sine starts at zero, so the pitch does not jump
      // when vibrato sets in.
      double depth = t.vibratoCents * ease((time - t.vibratoDelay) / 0.15);
      f *= std::pow(2.0, depth / 1200.0 * std::sin(2 * kPi * t.vibratoHz * (time - t.vibratoDelay)));
    }

    double sum = 0;
    for (size_t k = 0; k < t.partials.size(); ++k) {
      const Partial& p = t.partials[k];
      const double fk = f * p.ratio;
      // Advanced before the frequency test, so a partial that glides back below the limit resumes
      // in step.
      phase[k] += 2 * kPi * fk / kRate;
      // In kBell at note 108 (4186 Hz) the 4.2 partial would lie at about 17581 Hz and is left
      // out, while the third at 12558 Hz stays.
      if (fk > 16000) continue;  // keep well clear of aliasing and of the harsh top octave
      double amp = p.gain;
      // Time counts from the start of the note, so the fade is already running during the attack.
      if (t.decay > 0) amp *= std::exp(-time * p.decayMul / t.decay);
      sum += amp * std::sin(phase[k]);
    }
    out[first + i] += t.gain * env * sum;
  }
}

// A filtered noise burst shaped by an envelope function of time (seconds from its start).
void addNoise(Buffer& out, double start, double dur, uint32_t seed, double gain,
              const std::function<void(Biquad&, double)>& tune, const std::function<double(double)>& env) {
  // Each burst has its own generator, so its noise depends on its seed alone and not on what was
  // rendered before it.
  Noise noise(seed);
  // Rumble and hiss are trimmed from every burst: neither adds anything on a small speaker but harshness.
  Biquad filter, rumbleCut, hissCut;
  rumbleCut.highpass(60, 0.7);
  hissCut.lowpass(6500, 0.7);
  const size_t first = toSamples(start), n = toSamples(dur);
  for (size_t i = 0; i < n && first + i < out.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    // Called before each sample, with time in seconds from the start of the burst, which is what
    // makes sweeps possible. A fixed tuning just sets the same coefficients again.
    tune(filter, time);
    // The envelope is applied after the filters, so their ringing is shaped too. The burst stops
    // dead at dur, so env should be near zero by then.
    out[first + i] += gain * env(time) * hissCut.run(rumbleCut.run(filter.run(noise.white())));
  }
}

double peakOf(const Buffer& b) {
  double peak = 0;
  for (double v : b) peak = std::max(peak, std::abs(v));
  return peak;
}

void normalize(Buffer& b, double peak) {
  const double current = peakOf(b);
  // A silent or empty buffer has no peak to scale by and stays as it is.
  if (current <= 0) return;
  for (double& v : b) v *= peak / current;
}

// Short fades at both ends of a one-shot, in case a noise tail does not reach zero on its own.
void fadeEdges(Buffer& b, double in = 0.002, double out = 0.01) {
  // The defaults come to 88 and 441 samples. An empty buffer gives zero lengths, so the loops and
  // their divisions do not run.
  const size_t nIn = std::min(b.size(), toSamples(in)), nOut = std::min(b.size(), toSamples(out));
  for (size_t i = 0; i < nIn; ++i) b[i] *= ease(static_cast<double>(i) / nIn);
  for (size_t i = 0; i < nOut; ++i) b[b.size() - 1 - i] *= ease(static_cast<double>(i) / nOut);
}

// Fades come first because they may lower the loudest sample; normalising last makes the peak
// exact. That peak sets how loud the sound is next to the others.
Buffer oneShot(Buffer b, double peak) {
  fadeEdges(b);
  normalize(b, peak);
  return b;
}

// ---- The sounds ---------------------------------------------------------------------------------------------

Buffer click() {
  Buffer b = silence(0.06);
  addTone(b, {.dur = 0.05,
              .f0 = 1700,
              .f1 = 1200,
              .glide = 0.5,
              .attack = 0.001,
              .release = 0.01,
              .decay = 0.008,
              .partials = kWood});
  // A burst of noise marks the contact. After 20 ms its envelope is down to about 0.001, so the
  // cut at the end is not heard.
  addNoise(
      b, 0, 0.02, 11, 0.35, [](Biquad& f, double) { f.lowpass(3500, 0.7); },
      [](double t) { return ease(t / 0.001) * std::exp(-t / 0.003); });
  return oneShot(b, 0.35);
}

Buffer pop() {
  Buffer b = silence(0.16);
  // The pitch climbs for 0.35 of 0.14 s, about 49 ms, and then holds at 1150 Hz while the note
  // fades.
  addTone(b, {.dur = 0.14,
              .f0 = 360,
              .f1 = 1150,
              .glide = 0.35,
              .attack = 0.002,
              .release = 0.04,
              .decay = 0.035,
              .partials = {{1, 1, 1}, {2, 0.15, 2}}});
  addNoise(
      b, 0, 0.015, 12, 0.15, [](Biquad& f, double) { f.bandpass(2500, 1.0); },
      [](double t) { return ease(t / 0.001) * std::exp(-t / 0.003); });
  return oneShot(b, 0.5);
}

Buffer fall() {
  Buffer b = silence(1.0);
  // Slow at first, then dropping faster, like something sailing down.
  const size_t n = b.size();
  double phase = 0, phase2 = 0;
  for (size_t i = 0; i < n; ++i) {
    // Dividing by n - 1 makes x exactly 1 on the last sample, where the envelope reaches zero.
    double x = static_cast<double>(i) / (n - 1), t = static_cast<double>(i) / kRate;
    // Two octaves down, with x squared delaying the drop: halfway through the pitch is still about
    // 990 Hz, and the remaining octave and a half goes in the second half.
    double f = 1400 * std::pow(350.0 / 1400.0, x * x);
    f *= std::pow(2.0, 18.0 / 1200 * std::sin(2 * kPi * 6 * t));
    phase += 2 * kPi * f / kRate;
    phase2 += 4 * kPi * f / kRate;
    // Fades in over 60 ms and out over the last fifth, losing 40 percent of its level on the way.
    double env = ease(t / 0.06) * ease((1.0 - x) * 1.0 / 0.2) * (1.0 - 0.4 * x);
    b[i] = env * (std::sin(phase) + 0.08 * std::sin(phase2));
  }
  return oneShot(b, 0.25);
}

Buffer activate() {
  Buffer b = silence(0.32);
  addTone(b, {.dur = 0.11, .f0 = midi(76), .release = 0.03, .decay = 0.12, .partials = kBell});
  // Starts 10 ms before the first note ends, so there is no gap, and slides up a semitone in its
  // first 66 ms.
  addTone(b, {.start = 0.1,
              .dur = 0.22,
              .f0 = midi(83),
              .f1 = midi(84),
              .glide = 0.3,
              .release = 0.06,
              .decay = 0.12,
              .partials = kBell});
  return oneShot(b, 0.33);
}

Buffer jingleStart() {
  Buffer b = silence(1.5);
  const int run[] = {72, 76, 79, 81, 79};  // C5 E5 G5 A5 G5
  for (int i = 0; i < 5; ++i) {
    // Notes start 0.13 s apart but ring for 0.45 s, so they overlap, and the last one (0.52 to
    // 0.97 s) carries over into the chord at 0.7 s.
    addTone(b, {.start = i * 0.13,
                .dur = 0.45,
                .f0 = midi(run[i]),
                .gain = 0.8,
                .release = 0.08,
                .decay = 0.25,
                .partials = kBell});
  }
  // Landing chord, held to the end of the jingle.
  for (int note : {72, 76, 79}) {
    addTone(b, {.start = 0.7,
                .dur = 0.8,
                .f0 = midi(note),
                .gain = 0.35,
                .attack = 0.02,
                .release = 0.35,
                .decay = 0.9,
                .partials = kFlute});
  }
  addTone(b, {.start = 0.7, .dur = 0.8, .f0 = midi(84), .gain = 0.9, .release = 0.3, .decay = 0.45, .partials = kBell});
  addTone(b, {.dur = 0.6, .f0 = midi(48), .gain = 0.5, .release = 0.1, .decay = 0.3, .partials = kMarimba});
  addTone(b,
          {.start = 0.7, .dur = 0.8, .f0 = midi(48), .gain = 0.5, .release = 0.2, .decay = 0.4, .partials = kMarimba});
  return oneShot(b, 0.45);
}

Buffer success() {
  Buffer b = silence(2.0);
  struct Step {
    double at, dur;
    int note;
  };
  // Each step lasts slightly longer than the distance to the next, which joins the notes. Vibrato
  // sets in after 0.15 s, so only the 0.5 s note gets any.
  const Step tune[] = {{0.0, 0.14, 67}, {0.13, 0.14, 72}, {0.26, 0.14, 76},
                       {0.39, 0.5, 79}, {0.9, 0.15, 76},  {1.05, 0.15, 79}};
  for (const Step& s : tune) {
    addTone(b, {.start = s.at,
                .dur = s.dur,
                .f0 = midi(s.note),
                .gain = 0.8,
                .attack = 0.02,
                .release = 0.05,
                .decay = 1.5,
                .vibratoHz = 5.5,
                .vibratoCents = 10,
                .vibratoDelay = 0.15,
                .partials = kHorn});
  }
  // Final chord with a little shimmer on top.
  for (int note : {72, 76, 79, 84}) {
    // Start and length add up to the 2.0 s of the buffer, so the release finishes exactly at its
    // end.
    addTone(b, {.start = 1.2,
                .dur = 0.8,
                .f0 = midi(note),
                .gain = 0.45,
                .attack = 0.03,
                .release = 0.45,
                .decay = 1.2,
                .vibratoHz = 5,
                .vibratoCents = 8,
                .vibratoDelay = 0.2,
                .partials = kHorn});
  }
  addTone(b,
          {.start = 1.2, .dur = 0.8, .f0 = midi(48), .gain = 0.5, .release = 0.4, .decay = 0.5, .partials = kMarimba});
  // Times and notes pair up by index, and the loop below counts to 4, so the two arrays and that
  // limit change together.
  const double sparkleAt[] = {1.3, 1.42, 1.55, 1.7};
  const int sparkleNote[] = {96, 100, 103, 108};
  for (int i = 0; i < 4; ++i) {
    addTone(b, {.start = sparkleAt[i],
                .dur = 0.25,
                .f0 = midi(sparkleNote[i]),
                .gain = 0.12,
                .release = 0.05,
                .decay = 0.07,
                .partials = kBell});
  }
  return oneShot(b, 0.5);
}

Buffer finishAction() {
  Buffer b = silence(0.55);
  addTone(b, {.dur = 0.5, .f0 = midi(81), .release = 0.1, .decay = 0.22, .partials = kBell});
  addTone(b,
          {.start = 0.07, .dur = 0.48, .f0 = midi(88), .gain = 0.6, .release = 0.1, .decay = 0.22, .partials = kBell});
  return oneShot(b, 0.4);
}

Buffer praise1() {  // quick rising triad
  Buffer b = silence(0.7);
  const int notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) {
    double start = i * 0.08;
    // The length shrinks as the start moves back, so all three notes end together at 0.7 s. The
    // last is louder and fades more slowly, to carry the ending.
    addTone(b, {.start = start,
                .dur = 0.7 - start,
                .f0 = midi(notes[i]),
                .gain = i == 2 ? 1.0 : 0.7,
                .release = 0.12,
                .decay = i == 2 ? 0.28 : 0.12,
                .partials = kBell});
  }
  return oneShot(b, 0.4);
}

Buffer praise2() {  // "ta-da"
  Buffer b = silence(0.8);
  // Ends at 0.16 s, and the 20 ms of silence before the next note separates the two syllables.
  addTone(b, {.dur = 0.16, .f0 = midi(79), .attack = 0.01, .release = 0.05, .partials = kFlute});
  addTone(b, {.start = 0.18,
              .dur = 0.62,
              .f0 = midi(83),
              .f1 = midi(84),
              .glide = 0.12,
              .attack = 0.015,
              .release = 0.25,
              .decay = 0.8,
              .vibratoHz = 6,
              .vibratoCents = 15,
              .vibratoDelay = 0.12,
              .partials = kFlute});
  addTone(b, {.start = 0.18,
              .dur = 0.62,
              .f0 = midi(76),
              .gain = 0.35,
              .attack = 0.02,
              .release = 0.25,
              .decay = 0.6,
              .partials = kFlute});
  return oneShot(b, 0.33);
}

Buffer praise3() {  // bouncy hop up
  Buffer b = silence(0.9);
  const int notes[] = {76, 72, 76, 79, 84};
  for (int i = 0; i < 5; ++i) {
    bool last = i == 4;
    addTone(b, {.start = i * 0.1,
                .dur = last ? 0.5 : 0.13,
                .f0 = midi(notes[i]),
                .gain = last ? 1.0 : 0.75,
                .release = last ? 0.2 : 0.04,
                .decay = last ? 0.25 : 0.1,
                .partials = kMarimba});
  }
  return oneShot(b, 0.42);
}

Buffer praise4() {  // slide whistle up, then two blips
  Buffer b = silence(0.65);
  // With no decay the whistle holds its level. The slide takes 0.288 s, so its top is reached
  // while the release is already fading it.
  addTone(b, {.dur = 0.32,
              .f0 = 600,
              .f1 = 1500,
              .glide = 0.9,
              .gain = 0.8,
              .attack = 0.03,
              .release = 0.06,
              .partials = kFlute});
  addTone(b, {.start = 0.36, .dur = 0.14, .f0 = midi(91), .release = 0.05, .decay = 0.08, .partials = kBell});
  addTone(b, {.start = 0.47, .dur = 0.18, .f0 = midi(96), .release = 0.08, .decay = 0.09, .partials = kBell});
  return oneShot(b, 0.33);
}

// Four bars at 120 beats a minute (8 s). Every note ends before the last bar line, so the first and last
// samples are exactly zero and the loop joins like any two bars inside it.
Buffer musicLoop() {
  constexpr double beat = 0.5;
  // 16 beats of 0.5 s make 8 s. Each bar below takes 4 beats, so four bars fill the buffer.
  Buffer b = silence(16 * beat);
  struct Bar {
    int chord[3];
    int bass[2];
    int melody[6];  // four eighths, then two quarters (0: rest)
  };
  const Bar bars[] = {
      {{60, 64, 67}, {48, 43}, {67, 72, 76, 79, 76, 72}},  // C
      {{57, 60, 64}, {45, 52}, {69, 72, 76, 81, 79, 76}},  // Am
      {{53, 57, 60}, {41, 48}, {77, 76, 74, 72, 69, 72}},  // F
      {{55, 59, 62}, {43, 50}, {74, 79, 77, 74, 71, 0}},   // G
  };
  for (int bar = 0; bar < 4; ++bar) {
    const Bar& m = bars[bar];
    const double t0 = bar * 4 * beat;
    // Warm pad under the whole bar.
    for (int note : m.chord) {
      // Ends 40 ms before the bar line, so the chords do not run into each other and the last one
      // fades out before the loop point.
      addTone(b, {.start = t0,
                  .dur = 4 * beat - 0.04,
                  .f0 = midi(note),
                  .gain = 0.1,
                  .attack = 0.3,
                  .release = 0.35,
                  .partials = kFlute});
    }
    for (int i = 0; i < 2; ++i) {
      // Bass notes fall on beats 1 and 3, between the plucks below.
      addTone(b, {.start = t0 + i * 2 * beat,
                  .dur = 2 * beat - 0.1,
                  .f0 = midi(m.bass[i]),
                  .gain = 0.55,
                  .attack = 0.006,
                  .release = 0.1,
                  .decay = 0.45,
                  .partials = kMarimba});
    }
    for (int i = 0; i < 2; ++i) {  // soft chord plucks on beats 2 and 4
      for (int note : m.chord) {
        // Offsets of 0.5 s and 1.5 s into the bar, an octave above the pad so that the two stay
        // apart.
        addTone(b, {.start = t0 + (2 * i + 1) * beat,
                    .dur = beat - 0.05,
                    .f0 = midi(note + 12),
                    .gain = 0.12,
                    .attack = 0.006,
                    .release = 0.08,
                    .decay = 0.2,
                    .partials = kMarimba});
      }
    }
    double at = t0;
    for (int i = 0; i < 6; ++i) {
      // Four notes of 0.25 s and two of 0.5 s add up to the 2 s of a bar.
      double len = i < 4 ? beat / 2 : beat;
      if (m.melody[i]) {
        addTone(b, {.start = at,
                    .dur = len - 0.02,
                    .f0 = midi(m.melody[i]),
                    .gain = 0.45,
                    .attack = 0.004,
                    .release = 0.05,
                    .decay = 0.5,
                    .partials = kBell});
      }
      // Moves on for a rest as well, otherwise later notes would come too early.
      at += len;
    }
  }
  // Only normalised, not passed through oneShot(): its edge fades are meant for sounds that play
  // once, and the notes here already start and end at zero.
  normalize(b, 0.24);  // background: sits under the effects
  return b;
}

// A slow music-box lullaby in 3/4, 35 s: what the bedtime story plays where there is no voice to read
// it, as long as the reading, so the moon's mouth never moves over silence.
Buffer lullaby() {
  constexpr double beat = 60.0 / 72.0;
  constexpr int kBars = 14;
  Buffer b = silence(kBars * 3 * beat);
  // Per bar: the chord's root (the pad and the low note on the first beat) and three melody notes (0: held).
  struct Bar {
    int root;
    int third;
    int melody[3];
  };
  const Bar bars[kBars] = {
      {53, 57, {72, 69, 72}}, {48, 52, {70, 67, 0}},  {53, 57, {69, 72, 77}}, {48, 52, {76, 72, 0}},
      {58, 62, {74, 77, 74}}, {53, 57, {72, 69, 0}},  {48, 52, {67, 70, 72}}, {53, 57, {69, 0, 0}},
      {58, 62, {74, 72, 70}}, {53, 57, {69, 72, 69}}, {55, 58, {67, 70, 74}}, {48, 52, {72, 70, 67}},
      {53, 57, {65, 69, 72}}, {53, 57, {65, 0, 0}},
  };
  for (int bar = 0; bar < kBars; ++bar) {
    const Bar& m = bars[bar];
    const double t0 = bar * 3 * beat;
    const bool last = bar == kBars - 1;
    for (int note : {m.root, m.third, m.root + 7}) {
      addTone(b, {.start = t0, .dur = 3 * beat - 0.05, .f0 = midi(note), .gain = 0.08, .attack = 0.6,
                  .release = last ? 1.5 : 0.6, .partials = kFlute});
    }
    addTone(b, {.start = t0, .dur = 2 * beat, .f0 = midi(m.root - 12), .gain = 0.35, .attack = 0.01,
                .release = 0.3, .decay = 0.9, .partials = kMarimba});
    for (int i = 0; i < 3; ++i) {
      if (!m.melody[i]) continue;
      int held = 1;
      while (i + held < 3 && !m.melody[i + held]) ++held;
      addTone(b, {.start = t0 + i * beat, .dur = held * beat - 0.03, .f0 = midi(m.melody[i]), .gain = 0.4,
                  .attack = 0.005, .release = 0.12, .decay = 0.9, .partials = kBell});
    }
  }
  fadeEdges(b, 0.01, 1.0);
  normalize(b, 0.3);  // a little softer than the effects: it is bedtime
  return b;
}

// Bubbling water, 2 s. Noise is made longer than the loop and its tail cross-faded into its head, and the
// bubbles wrap around the end, so the loop has no seam.
Buffer waterLoop() {
  // The wash gets 88200 samples for the loop plus 11025 that are needed just for the cross-fade.
  const size_t n = toSamples(2.0), fade = toSamples(0.25);
  Buffer wash(n + fade, 0.0);
  Noise noise(21);
  Biquad low, band, cut, hissCut;
  low.lowpass(700, 0.6);
  band.bandpass(2200, 0.9);
  cut.highpass(80, 0.7);
  hissCut.lowpass(5000, 0.7);
  for (size_t i = 0; i < wash.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Swells with whole numbers of cycles in 2 s, so they loop too.
    double swell = 0.75 + 0.15 * std::sin(2 * kPi * 0.5 * t) + 0.1 * std::sin(2 * kPi * 1.5 * t + 1.0);
    // Both filters get the same noise value, so the low and the bright part belong to one wash.
    double x = noise.white();
    wash[i] = swell * hissCut.run(cut.run(0.8 * low.run(x) + 0.25 * band.run(x)));
  }
  Buffer b(n, 0.0);
  for (size_t i = 0; i < n; ++i) b[i] = wash[i];
  // Equal-power weights: the two stretches of noise are unrelated, so equal gain would dip in the middle.
  for (size_t i = 0; i < fade; ++i) {
    double x = 0.5 * kPi * static_cast<double>(i) / fade;
    // At i = 0 the weights are 0 and 1, so b[0] equals wash[n], the sample that follows wash[n -
    // 1] at the loop's end. By the end of the fade wash[i] has taken over.
    b[i] = std::sin(x) * wash[i] + std::cos(x) * wash[n + i];
  }
  normalize(b, 0.5);  // the bed sits under the bubbles

  // A second generator keeps the bubbles independent of how many values the wash draws.
  Noise pick(22);
  Buffer bubbles(n, 0.0);
  for (int k = 0; k < 22; ++k) {
    // Longer than the 0.08 s upper limit on len, so no bubble is cut off.
    Buffer one = silence(0.09);
    // Draws happen in a fixed order: pitch, length, rise, gain, then position. Adding or swapping
    // one changes each bubble after it.
    double f0 = pick.range(380, 1100), len = pick.range(0.035, 0.08);
    addTone(one, {.dur = len,
                  .f0 = f0,
                  .f1 = f0 * pick.range(1.5, 2.4),
                  .glide = 1,
                  .gain = pick.range(0.4, 1.0),
                  .attack = 0.003,
                  .release = len * 0.5,
                  .decay = len * 0.5});
    size_t at = static_cast<size_t>(pick.uniform() * n);
    // Wraps past the end: a bubble placed at 88000 puts its sample 200 at index 0.
    for (size_t i = 0; i < one.size(); ++i) bubbles[(at + i) % n] += one[i];
  }
  for (size_t i = 0; i < n; ++i) b[i] += 0.5 * bubbles[i];
  // The earlier normalize() fixed the balance between bed and bubbles; this one sets the level of
  // the finished mix.
  normalize(b, 0.35);
  return b;
}

Buffer scrub() {
  Buffer b = silence(0.5);
  for (int stroke = 0; stroke < 3; ++stroke) {
    // Strokes start at 0.02, 0.175 and 0.33 s, leaving 5 ms between them, and the last ends at
    // 0.48 s, inside the buffer.
    const double at = 0.02 + stroke * 0.155, len = 0.15;
    const bool up = stroke % 2 == 0;
    addNoise(
        b, at, len, 31 + stroke, 1.0,
        [=](Biquad& f, double t) { f.bandpass(up ? 1800 + 1600 * t / len : 3400 - 1600 * t / len, 0.9); },
        [=](double t) { return std::pow(std::sin(kPi * t / len), 2) * (1.0 - 0.15 * stroke); });
  }
  return oneShot(b, 0.4);
}

Buffer sparkle() {
  Buffer b = silence(0.5);
  Noise pick(41);
  const int notes[] = {96, 98, 100, 103, 105, 108};  // high pentatonic
  for (int i = 0; i < 7; ++i) {
    // The random shift is at most 15 ms against steps of 45 ms, so the notes keep their order. The
    // latest possible start is 0.285 s, which leaves at least 0.215 s to ring.
    double at = i * 0.045 + pick.range(0, 0.015);
    // The 6 is the length of notes and has to change with it.
    int note = notes[pick.bits() % 6];
    addTone(b, {.start = at,
                .dur = 0.5 - at,
                .f0 = midi(note),
                .gain = pick.range(0.5, 1.0),
                .attack = 0.002,
                .release = 0.1,
                .decay = 0.07,
                .partials = {{1, 1, 1}, {2, 0.2, 2}}});
  }
  return oneShot(b, 0.28);
}

Buffer whoosh() {
  Buffer b = silence(0.5);
  addNoise(
      b, 0, 0.5, 51, 1.0,
      [](Biquad& f, double t) {
        // Position within the burst from 0 to 1. The pitch and the envelope share the turning
        // point at 0.6, so the sound is loudest just as the band reaches 1800 Hz. At x = 0.3 the
        // centre is 300 * sqrt(6), about 735 Hz.
        double x = t / 0.5;
        double centre =
            x < 0.6 ? 300 * std::pow(1800.0 / 300, x / 0.6) : 1800 * std::pow(500.0 / 1800, (x - 0.6) / 0.4);
        f.bandpass(centre, 1.1);
      },
      [](double t) {
        double x = t / 0.5;
        return x < 0.6 ? ease(x / 0.6) : ease((1 - x) / 0.4);
      });
  return oneShot(b, 0.35);
}

Buffer tap() {
  Buffer b = silence(0.09);
  // Falls from 950 to 620 Hz within the first 20 ms, and the short decay makes it a knock rather
  // than a note.
  addTone(b, {.dur = 0.08,
              .f0 = 950,
              .f1 = 620,
              .glide = 0.25,
              .attack = 0.001,
              .release = 0.02,
              .decay = 0.016,
              .partials = kWood});
  addNoise(
      b, 0, 0.012, 61, 0.2, [](Biquad& f, double) { f.lowpass(2500, 0.7); },
      [](double t) { return ease(t / 0.0008) * std::exp(-t / 0.0025); });
  return oneShot(b, 0.4);
}

// A gentle "uh-uh" for a button that is not open yet: two soft hums, the second lower, never a buzzer.
Buffer notYet() {
  Buffer b = silence(0.45);
  addTone(b, {.dur = 0.17, .f0 = midi(67), .f1 = midi(66), .glide = 1, .attack = 0.02, .release = 0.06,
              .partials = {{1, 1, 1}, {2, 0.15, 2}}});
  // Begins 30 ms after the first hum has ended, so two separate syllables are heard. It falls two
  // semitones where the first falls one.
  addTone(b, {.start = 0.2, .dur = 0.24, .f0 = midi(64), .f1 = midi(62), .glide = 1, .attack = 0.02,
              .release = 0.1, .partials = {{1, 1, 1}, {2, 0.15, 2}}});
  return oneShot(b, 0.25);
}

Buffer drop() {
  Buffer b = silence(0.3);
  // The body of the thud, falling to 150 Hz in 0.112 s. The tone and noise below are weaker layers
  // that shape its start.
  addTone(b, {.dur = 0.28,
              .f0 = 270,
              .f1 = 150,
              .glide = 0.4,
              .attack = 0.003,
              .release = 0.08,
              .decay = 0.08,
              .partials = {{1, 1, 1}, {2, 0.2, 2}}});
  addTone(b, {.start = 0.01,
              .dur = 0.12,
              .f0 = 560,
              .f1 = 330,
              .glide = 0.5,
              .gain = 0.25,
              .attack = 0.003,
              .release = 0.04,
              .decay = 0.04});
  addNoise(
      b, 0, 0.04, 71, 0.25, [](Biquad& f, double) { f.lowpass(900, 0.7); },
      [](double t) { return ease(t / 0.002) * std::exp(-t / 0.008); });
  return oneShot(b, 0.5);
}

Buffer splashIntro() {
  Buffer b = silence(2.0);
  const int rise[] = {72, 74, 76, 79, 81, 84, 86, 88, 91};  // pentatonic run up
  for (int i = 0; i < 9; ++i) {
    // Gain rises from 0.3 to 0.62 along the run, which leads up to the chord at 0.6 s.
    addTone(b, {.start = i * 0.06,
                .dur = 0.35,
                .f0 = midi(rise[i]),
                .gain = 0.3 + 0.04 * i,
                .release = 0.08,
                .decay = 0.12,
                .partials = kBell});
  }
  // The band rises three octaves, from 400 to 3200 Hz. The level peaks at 0.55 s and is gone by
  // 0.7 s, so the swell gives way just as the chord enters.
  addNoise(
      b, 0, 0.7, 81, 0.25, [](Biquad& f, double t) { f.bandpass(400 * std::pow(8.0, t / 0.7), 1.0); },
      [](double t) { return ease(t / 0.55) * ease((0.7 - t) / 0.15); });
  for (int note : {60, 64, 67, 72}) {
    addTone(b, {.start = 0.6,
                .dur = 1.4,
                .f0 = midi(note),
                .gain = 0.35,
                .attack = 0.05,
                .release = 0.7,
                .decay = 1.5,
                .vibratoHz = 4.5,
                .vibratoCents = 6,
                .vibratoDelay = 0.3,
                .partials = kHorn});
  }
  addTone(b,
          {.start = 0.6, .dur = 1.4, .f0 = midi(36), .gain = 0.5, .release = 0.6, .decay = 0.6, .partials = kMarimba});
  addTone(b, {.start = 0.6, .dur = 1.2, .f0 = midi(84), .gain = 0.6, .release = 0.3, .decay = 0.4, .partials = kBell});
  addTone(b,
          {.start = 0.9, .dur = 0.6, .f0 = midi(91), .gain = 0.25, .release = 0.1, .decay = 0.12, .partials = kBell});
  addTone(b, {.start = 1.1, .dur = 0.6, .f0 = midi(96), .gain = 0.2, .release = 0.1, .decay = 0.1, .partials = kBell});
  return oneShot(b, 0.5);
}

// ---- Files ---------------------------------------------------------------------------------------------------

void putLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::string encodeWav(const Buffer& samples) {
  // Two bytes per sample: a 2 s sound has 88200 samples and 176400 bytes. The WAV size fields are
  // 32 bits wide, which limits the length.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts everything after this field, which is the 44-byte header minus its first 8 bytes, plus
  // the data.
  putLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);  // fmt chunk size
  putLe(out, 1, 2);   // PCM
  putLe(out, 1, 2);   // mono
  putLe(out, kRate, 4);
  putLe(out, kRate * 2, 4);  // bytes per second
  putLe(out, 2, 2);          // block align
  putLe(out, 16, 2);         // bits per sample
  out += "data";
  putLe(out, dataBytes, 4);
  for (double v : samples) {
    // Clamping comes before the cast, since a value outside the 16-bit range would wrap into a
    // loud crack. A peak of 0.35 is stored as 11468.
    long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    // The mask drops the sign extension, so -2 becomes 0xfffe and is written as FE FF.
    putLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)) & 0xffffu, 2);
  }
  return out;
}

// Writes beside the target and renames, so an interrupted run never leaves a half file under the real name.
bool writeFile(const fs::path& path, const std::string& bytes, std::string& error) {
  fs::path part = path;
  // += extends the file name without adding a separator, giving click.wav.part in the same folder,
  // so the rename stays within one file system.
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = std::strerror(errno);
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may be written only now, and a full disk
    // would show up here.
    out.close();
    if (!out) {
      error = "write failed";
      std::error_code ignored;
      fs::remove(part, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) {
    // The message is copied first, because remove() reuses ec.
    error = ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

struct Sound {
  const char* file;
  Buffer (*make)();
};

const Sound kSounds[] = {
    {"click.wav", click},
    {"pop.wav", pop},
    {"fall.wav", fall},
    {"activate.wav", activate},
    {"jingle_start.wav", jingleStart},
    {"success.wav", success},
    {"finish_action.wav", finishAction},
    {"praise1.wav", praise1},
    {"praise2.wav", praise2},
    {"praise3.wav", praise3},
    {"praise4.wav", praise4},
    {"music_loop.wav", musicLoop},
    {"water_loop.wav", waterLoop},
    {"scrub.wav", scrub},
    {"sparkle.wav", sparkle},
    {"whoosh.wav", whoosh},
    {"tap.wav", tap},
    {"drop.wav", drop},
    {"not_yet.wav", notYet},
    {"splash_intro.wav", splashIntro},
    {"lullaby.wav", lullaby},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <output folder>\n");
    return 2;
  }
  const fs::path dir = argv[1];
  std::error_code ec;
  // A folder that already exists is not an error.
  fs::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const Sound& sound : kSounds) {
    // Sounds are independent of each other, so their order does not affect the samples. The first
    // failed write ends the run, and the files finished before it stay.
    const Buffer samples = sound.make();
    std::string error;
    if (!writeFile(dir / sound.file, encodeWav(samples), error)) {
      std::fprintf(stderr, "soundgen: cannot write %s: %s\n", (dir / sound.file).c_str(), error.c_str());
      return 1;
    }
  }
  std::printf("soundgen: wrote %zu sounds to %s\n", std::size(kSounds), dir.c_str());
  return 0;
}
