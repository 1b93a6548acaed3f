// Sounds: short effects and four looping tracks, synthesized here and encoded to MP3.
#include "tools/assetgen/Sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

// Samples per second. Times are given in seconds and turned into sample positions with this rate,
// which the encoder also uses for input and output, so nothing is resampled.
constexpr int kRate = 44100;

using Samples = std::vector<float>;

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz and 3 about 523 Hz.
double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Deterministic noise so every build makes the same files.
struct Noise {
    // effect and music each start a fresh Noise from this seed, so a sound doesn't depend on which
    // others were made before it.
    uint32_t state = 0x1234567;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Skips the lowest eight bits, which repeat soonest in this kind of generator, and maps
        // the next sixteen to the range from -1 to just under 1.
        return static_cast<float>((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

enum class Wave { Sine, Square, Triangle, Saw };

// Phase counts whole cycles, not radians, and only its fraction matters. The square wave stops at
// 0.6 because it sounds louder than a sine of the same peak.
double oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * M_PI * p);
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
        default: return 2 * p - 1;
    }
}

// A note with a quick attack and an exponential decay; `slide` bends the pitch.
void tone(Samples& out, double start, double length, double hz, double gain, Wave wave = Wave::Sine, double slide = 0,
          double decay = 6.0) {
    // Adds to what is already in the buffer and only ever lengthens it, so notes may overlap and
    // be written in any order. A zero length writes nothing and so never reaches the divisions by
    // length.
    size_t from = static_cast<size_t>(start * kRate);
    size_t count = static_cast<size_t>(length * kRate);
    if (out.size() < from + count) out.resize(from + count, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        // slide is the total bend in semitones reached at the end of the note: 12 ends an octave
        // higher. Because the pitch moves, phase is summed sample by sample; multiplying the
        // current frequency by t would bend it too far.
        double f = hz * std::pow(2.0, slide * t / length / 12.0);
        phase += f / kRate;
        double attack = std::min(1.0, t / 0.004);
        // Decay is relative to the length: the default 6 leaves about 0.25% at the end, while 0.5
        // still leaves 61%. The 4 ms attack and 10 ms release ramps keep such notes from clicking
        // at their edges.
        double env = attack * std::exp(-decay * t / length);
        double release = std::min(1.0, (length - t) / 0.01);
        out[from + i] += static_cast<float>(gain * env * release * oscillator(wave, phase));
    }
}

void noiseHit(Samples& out, double start, double length, double gain, double brightness, Noise& noise) {
    size_t from = static_cast<size_t>(start * kRate);
    size_t count = static_cast<size_t>(length * kRate);
    if (out.size() < from + count) out.resize(from + count, 0.0f);
    float last = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.next();
        // A simple low-pass filter: each sample moves the given fraction of the way towards the
        // new noise, so a low brightness sounds duller. Above 0.9 the raw noise is used instead.
        // Hits share the caller's generator, so reordering them changes the resulting sound.
        last = static_cast<float>(last + (n - last) * brightness);
        double env = std::exp(-t / length * 7);
        out[from + i] += static_cast<float>(gain * env * (brightness > 0.9 ? n : last));
    }
}

// The pitch drops two octaves, from 110 to 27.5 Hz, which makes the thump.
void kick(Samples& out, double start, double gain) { tone(out, start, 0.18, 110, gain, Wave::Sine, -24, 5); }

// Notes are semitones from A4, started one step apart. A length above the step lets them ring into
// each other.
void arpeggio(Samples& out, double start, const std::vector<int>& notes, double step, double length, double gain, Wave wave) {
    for (size_t i = 0; i < notes.size(); ++i) tone(out, start + i * step, length, noteHz(notes[i]), gain, wave);
}

// Builds the named effect from layered tones and noise. An unknown name isn't an error: it gets a
// plain 660 Hz beep.
Samples effect(const std::string& name) {
    Samples s;
    Noise noise;
    if (name == "click") {
        tone(s, 0, 0.06, 1400, 0.5, Wave::Sine, -5, 5);
        noiseHit(s, 0, 0.02, 0.15, 1.0, noise);
    } else if (name == "touch_success") {
        tone(s, 0, 0.09, noteHz(15), 0.45, Wave::Triangle, 2);
        tone(s, 0.04, 0.1, noteHz(22), 0.3, Wave::Sine);
    } else if (name == "touch_fail") {
        // Two pitches 10 Hz apart beat against each other, which makes the sound rough.
        tone(s, 0, 0.25, 180, 0.5, Wave::Square, -8, 3);
        tone(s, 0, 0.25, 190, 0.3, Wave::Saw, -8, 3);
    } else if (name == "danceInput_success") {
        tone(s, 0, 0.12, noteHz(19), 0.45, Wave::Square, 0, 5);
    } else if (name == "danceInput_fail") {
        tone(s, 0, 0.18, noteHz(-5), 0.45, Wave::Square, -3, 4);
    } else if (name == "danceInput_sAll") {
        arpeggio(s, 0, {12, 16, 19, 24, 28}, 0.07, 0.3, 0.35, Wave::Triangle);
    } else if (name == "danceInput_fAll") {
        arpeggio(s, 0, {7, 4, 0, -5}, 0.12, 0.3, 0.35, Wave::Square);
    } else if (name == "dancecard_show") {
        for (int k = 0; k < 8; ++k) tone(s, k * 0.04, 0.4, noteHz(19 + k * 2), 0.12, Wave::Sine);
        noiseHit(s, 0, 0.6, 0.12, 0.2, noise);
    } else if (name == "dancecard_upgrade") {
        // Both tones rise two octaves together, 220 to 880 Hz and 330 to 1320 Hz, so they stay a
        // fifth apart.
        tone(s, 0, 1.2, 220, 0.25, Wave::Saw, 24, 0.5);
        tone(s, 0, 1.2, 330, 0.18, Wave::Triangle, 24, 0.5);
    } else if (name == "dancecard_upgrade_success" || name == "getDanceCard" || name == "tikocard_reward") {
        // Three names share this fanfare: a rising run, then a held chord from 0.4 s. The two
        // reward names also get six high notes on top.
        arpeggio(s, 0, {3, 7, 10, 15}, 0.1, 0.5, 0.3, Wave::Triangle);
        tone(s, 0.4, 0.9, noteHz(15), 0.25, Wave::Square, 0, 3);
        tone(s, 0.4, 0.9, noteHz(19), 0.2, Wave::Triangle, 0, 3);
        tone(s, 0.4, 0.9, noteHz(22), 0.2, Wave::Sine, 0, 3);
        if (name != "dancecard_upgrade_success")
            for (int k = 0; k < 6; ++k) tone(s, 0.5 + k * 0.06, 0.2, noteHz(27 + (k % 3) * 4), 0.1, Wave::Sine);
    } else if (name == "dancecard_upgrade_fail") {
        tone(s, 0, 0.8, noteHz(-2), 0.35, Wave::Saw, -7, 1.5);
        tone(s, 0.05, 0.8, noteHz(-9), 0.25, Wave::Square, -7, 1.5);
    } else if (name == "fever_start") {
        noiseHit(s, 0, 0.5, 0.2, 0.3, noise);
        tone(s, 0, 0.4, 300, 0.25, Wave::Saw, 24, 0.5);
        arpeggio(s, 0.3, {12, 16, 19, 24}, 0.08, 0.5, 0.28, Wave::Square);
    } else if (name == "fever_end") {
        tone(s, 0, 0.6, 800, 0.3, Wave::Triangle, -19, 2);
    } else if (name == "itemUse") {
        tone(s, 0, 0.15, 500, 0.4, Wave::Sine, 12, 3);
    } else if (name == "itemUnUse") {
        tone(s, 0, 0.15, 900, 0.4, Wave::Sine, -12, 3);
    } else if (name == "tikocard_getCard" || name == "Result_Card") {
        arpeggio(s, 0, {24, 28, 31, 36}, 0.06, 0.6, 0.22, Wave::Sine);
    } else if (name == "tikocard_spin") {
        for (int k = 0; k < 14; ++k) noiseHit(s, k * 0.07, 0.03, 0.25, 1.0, noise);
        tone(s, 0, 1.0, 200, 0.15, Wave::Triangle, 19, 0.5);
    } else if (name == "result_coin_effect") {
        tone(s, 0, 0.07, noteHz(31), 0.3, Wave::Square, 0, 6);
        tone(s, 0.03, 0.1, noteHz(36), 0.25, Wave::Sine, 0, 6);
    } else if (name == "result_show") {
        arpeggio(s, 0, {0, 4, 7, 12}, 0.09, 0.7, 0.25, Wave::Triangle);
        noiseHit(s, 0, 0.3, 0.1, 0.4, noise);
    } else {
        tone(s, 0, 0.2, 660, 0.4);
    }
    // Leaves 2205 silent samples, a twentieth of a second, after the last note.
    s.resize(s.size() + kRate / 20, 0.0f);
    return s;
}

// Chords and melody repeat when they run out. The tracks here have four chords and 32 eighth
// notes, four bars of each, so the eight bars play them twice.
struct Track {
    double bpm;
    int root;                       // semitones from A4
    std::vector<std::vector<int>> chords;  // one per bar, semitones above root
    std::vector<int> melody;        // eighth notes, 99 = rest
    Wave lead;
    bool busyDrums;
};

Samples music(const std::string& name) {
    static const std::map<std::string, Track> tracks = {
        {"Main", {104, -9, {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}},
                  {12, 99, 16, 19, 21, 19, 16, 99, 12, 14, 16, 99, 9, 99, 7, 99, 17, 16, 14, 12, 14, 99, 16, 99, 19, 99, 17, 16, 14, 99, 12, 99},
                  Wave::Triangle, false}},
        {"Game", {124, -7, {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}},
                  {12, 15, 19, 15, 17, 15, 12, 99, 10, 12, 15, 17, 19, 99, 15, 99, 12, 15, 19, 22, 20, 19, 17, 15, 14, 15, 17, 99, 12, 99, 99, 99},
                  Wave::Square, true}},
        {"Game2", {132, -4, {{0, 4, 7}, {5, 9, 12}, {2, 5, 9}, {7, 11, 14}},
                   {7, 12, 16, 12, 19, 16, 12, 16, 17, 21, 24, 21, 19, 99, 16, 99, 14, 17, 21, 17, 19, 23, 26, 23, 24, 99, 19, 99, 16, 14, 12, 99},
                   Wave::Saw, true}},
        {"Fever", {150, -2, {{0, 4, 7}, {2, 5, 9}, {4, 7, 11}, {5, 9, 12}},
                   {12, 16, 19, 24, 19, 16, 12, 16, 14, 17, 21, 26, 21, 17, 14, 17, 16, 19, 23, 28, 23, 19, 16, 19, 17, 21, 24, 29, 28, 26, 24, 21},
                   Wave::Square, true}},
    };
    auto found = tracks.find(name);
    // An unknown name falls back to the "Main" track.
    const Track& track = found == tracks.end() ? tracks.at("Main") : found->second;
    Noise noise;
    double beat = 60.0 / track.bpm;
    int bars = 8;
    // At 150 bpm a beat lasts 0.4 s, so the loop is 32 beats or 12.8 s, which is 564480 samples.
    double length = bars * 4 * beat;
    // The extra second takes whatever runs past the last bar. It must stay shorter than the loop,
    // or the fold at the end would lose part of it.
    Samples s(static_cast<size_t>(length * kRate) + kRate, 0.0f);
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = track.chords[bar % track.chords.size()];
        double barStart = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            double t = barStart + b * beat;
            kick(s, t, 0.5);
            // The longer noise hit falls on the second and fourth beats; the short bright ones
            // fall halfway between beats.
            if (b % 2 == 1) noiseHit(s, t, 0.18, 0.22, 0.5, noise);
            noiseHit(s, t + beat / 2, 0.05, 0.09, 1.0, noise);
            if (track.busyDrums) noiseHit(s, t + beat / 4, 0.03, 0.05, 1.0, noise);
            // bass on every beat, pads on the bar
            tone(s, t, beat * 0.9, noteHz(track.root + chord[0] - 24), 0.3, Wave::Triangle, 0, 2);
        }
        for (int n : chord) tone(s, barStart, 4 * beat, noteHz(track.root + n), 0.07, Wave::Sine, 0, 1.2);
        for (int e = 0; e < 8; ++e) {
            int note = track.melody[(bar * 8 + e) % track.melody.size()];
            if (note == 99) continue;
            // Eighth notes start half a beat apart and last 0.45 of a beat, so a short gap
            // separates them.
            tone(s, barStart + e * beat / 2, beat * 0.45, noteHz(track.root + note), 0.12, track.lead, 0, 3);
        }
    }
    // fold the tail over the start so the loop has no gap
    size_t loop = static_cast<size_t>(length * kRate);
    for (size_t i = loop; i < s.size(); ++i) s[i - loop] += s[i];
    s.resize(loop);
    return s;
}

bool encodeMp3(const Samples& input, int bitrate, const std::string& path, std::string& error) {
    Samples samples = input;
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // Summed notes can exceed 1, which wouldn't fit in 16 bits. A peak of 1.8 is scaled by 0.5
    // down to 0.9, while anything at or below 0.9 keeps its level, so quiet effects stay quiet.
    float scale = peak > 0.9f ? 0.9f / peak : 1.0f;
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<short>(std::lround(samples[i] * scale * 32767.0f));

    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, bitrate);
    lame_set_quality(lame, 5);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "lame rejected its parameters";
        return false;
    }
    // Room for the worst case of the encode call plus the flush: 44100 samples reserve 55125 +
    // 7200 + 16384 = 78709 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    // With one channel the samples go in as the left one and no right one is needed. The flush
    // then appends the frames the encoder still holds, right after the bytes already written, and
    // is skipped if encoding failed.
    int written = lame_encode_buffer(lame, pcm.data(), nullptr, static_cast<int>(pcm.size()), mp3.data(), static_cast<int>(mp3.size()));
    int tail = written >= 0 ? lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written) : -1;
    // Closed before the results are checked, so the failure path frees the encoder too.
    lame_close(lame);
    if (written < 0 || tail < 0) {
        error = "mp3 encoding failed for " + path;
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(mp3.data()), written + tail);
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

// The recipe picks the sound and path only says where it goes. The folder must exist first,
// because opening the output file doesn't create it. Music is encoded at 96 kbit/s and effects at
// 64.
bool writeSound(const std::string& root, const std::string& path, const std::string& recipe, bool isMusic, std::string& error) {
    std::string full = root + "/" + path;
    if (!ensureParentDirectory(full)) {
        error = "cannot create the folder of " + full;
        return false;
    }
    return isMusic ? encodeMp3(music(recipe), 96, full, error) : encodeMp3(effect(recipe), 64, full, error);
}

}  // namespace assetgen
