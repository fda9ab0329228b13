/*
 * Makes the game's sounds as 16-bit mono samples in memory. Effects are summed as doubles in one
 * buffer, where overlapping tones mix, and toPcm turns the result into samples. Speech comes from
 * espeak-ng, which hands its sound to a callback in pieces; the callback appends them to the
 * vector that say has put in a global pointer, so the lock in say guards that pointer as well as
 * the library. wavBytes and readWav convert between such samples and the bytes of a WAVE file.
 */
#include "engine/backend/sound_synth.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// Low byte first whatever the host's byte order, as RIFF wants it: 0x1234 goes out as 34 12.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Built from single bytes, so neither the alignment of p nor the host's byte order matters. The
// caller makes sure that four bytes are there.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr double kTau = 6.283185307179586;

// A soft note: sine with a little second harmonic, quick attack, smooth decay.
void note(std::vector<double>& buf, int rate, double start, double length, double freq, double gain) {
    // The buffer only grows and the samples are added to it, so notes may overlap and come in any
    // order. At 8000 samples a second, start 0.5 and length 0.25 give from 4000 and count 2000.
    size_t from = size_t(start * rate), count = size_t(length * rate);
    if (buf.size() < from + count) buf.resize(from + count, 0);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / rate;
        double attack = std::min(1.0, t / 0.012);
        // The decay is relative to the note's length: any note is down to exp(-3.5), about 3
        // percent, at its end. The release then takes the last 30 ms to zero, so that the cut
        // makes no click.
        double decay = std::exp(-3.5 * t / length);
        double release = std::min(1.0, (length - t) / 0.03);
        double v = std::sin(kTau * freq * t) + 0.25 * std::sin(kTau * 2 * freq * t);
        buf[from + i] += gain * attack * decay * std::max(0.0, release) * v;
    }
}

std::vector<int16_t> toPcm(const std::vector<double>& buf) {
    std::vector<int16_t> out(buf.size());
    // Mixed notes can add up to more than 1, which would overflow the 16-bit cast; a sum of 1.5 is
    // held at 1.0 and becomes 32000.
    for (size_t i = 0; i < buf.size(); ++i) out[i] = int16_t(std::clamp(buf[i], -1.0, 1.0) * 32000);
    return out;
}

// Where collect puts the samples. It is set only while say synthesizes, under its lock, and is
// null otherwise.
std::vector<int16_t>* gCollect = nullptr;

// espeak-ng calls this with each piece of sound, and with a null wav at the end of the synthesis.
// Returning 0 tells it to go on; 1 would stop it.
int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && gCollect) gCollect->insert(gCollect->end(), wav, wav + count);
    return 0;
}

}  // namespace

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> b;
    uint32_t data = uint32_t(samples.size() * 2);
    b.reserve(44 + data);
    for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the samples.
    put32(b, 36 + data);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, uint32_t(rate));
    // Bytes per second, then bytes per sample frame (2), then bits per sample (16); the three must
    // agree with mono 16-bit sound.
    put32(b, uint32_t(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    put32(b, data);
    for (int16_t s : samples) put16(b, uint16_t(s));
    return b;
}

bool readWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    size_t at = 12;
    // Walks the chunks, each with a 4-byte name and a 4-byte size, and skips unknown ones. A data
    // chunk counts only after a format chunk, since the rate comes from there.
    while (at + 8 <= bytes.size()) {
        const uint8_t* h = bytes.data() + at;
        uint32_t size = get32(h + 4);
        // Compared by subtraction, which cannot go below zero here because the loop has checked
        // that at + 8 is within the file.
        if (size > bytes.size() - at - 8) return false;
        if (std::memcmp(h, "fmt ", 4) == 0 && size >= 16) {
            // Offsets are from the chunk's start, 8 bytes before its content: format tag at 8,
            // channels at 10, rate at 12, bits per sample at 22.
            if (get16(h + 8) != 1 || get16(h + 10) != 1 || get16(h + 22) != 16) return false;
            rate = int(get32(h + 12));
            format = true;
        } else if (std::memcmp(h, "data", 4) == 0 && format) {
            // An odd last byte is dropped. A data chunk of size 0 gives true with no samples, so
            // callers check for that themselves.
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(get16(h + 8 + 2 * i));
            return rate > 0;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: size 5 moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

bool synthesizeEffect(const std::string& name, int rate, std::vector<int16_t>& out) {
    std::vector<double> buf;
    if (name == "right") {
        note(buf, rate, 0.00, 0.22, 659.3, 0.28);  // E5
        note(buf, rate, 0.09, 0.22, 784.0, 0.26);  // G5
        note(buf, rate, 0.18, 0.40, 1046.5, 0.24); // C6
    } else if (name == "wrong") {
        // Two low, soft notes going down, with a slow wobble instead of a harsh buzz.
        size_t count = size_t(0.45 * rate);
        buf.assign(count, 0);
        for (size_t i = 0; i < count; ++i) {
            double t = double(i) / rate;
            // The switch makes no jump in the wave: at 0.2 s, 220 Hz has done 44 whole cycles and
            // 175 Hz 35. Other times or pitches could click here.
            double f = t < 0.2 ? 220 : 175;
            double env = std::min(1.0, t / 0.02) * std::exp(-4 * t) * std::min(1.0, (0.45 - t) / 0.05);
            double v = std::sin(kTau * f * t + 0.6 * std::sin(kTau * 6 * t)) + 0.3 * std::sin(kTau * 2 * f * t);
            buf[i] = 0.22 * env * v;
        }
    } else if (name == "victory") {
        const double notes[] = {523.3, 659.3, 784.0, 1046.5};
        // These start at 0, 0.13 and 0.26 s; the two notes at 0.42 s sound together as the closing
        // chord, the higher one louder.
        for (int i = 0; i < 3; ++i) note(buf, rate, 0.13 * i, 0.2, notes[i], 0.24);
        note(buf, rate, 0.42, 0.7, notes[3], 0.26);
        note(buf, rate, 0.42, 0.7, notes[2], 0.14);
    } else if (name == "takeoff") {
        size_t count = size_t(1.2 * rate);
        buf.assign(count, 0);
        // A fixed seed, so the whoosh is the same on each run.
        uint32_t noise = 12345;
        double phase = 0, lp = 0;
        for (size_t i = 0; i < count; ++i) {
            double t = double(i) / rate;
            double f = 140 + 500 * t * t;
            // The pitch rises from 140 Hz to 860 Hz at 1.2 s. The phase is summed step by step
            // because sin(kTau * f * t) with a changing f would sweep faster than f says.
            phase += kTau * f / rate;
            noise = noise * 1664525u + 1013904223u;
            double n = double(int32_t(noise)) / 2147483648.0;
            // A simple low-pass: lp moves 8 percent of the way to each noise value, which dulls
            // the hiss. The step is per sample, so another rate changes the tone.
            lp += 0.08 * (n - lp);
            double env = std::min(1.0, t / 0.15) * std::min(1.0, (1.2 - t) / 0.3);
            buf[i] = env * (0.12 * std::sin(phase) + 0.35 * lp);
        }
    } else if (name == "tap") {
        note(buf, rate, 0, 0.07, 880, 0.2);
    } else {
        return false;
    }
    out = toPcm(buf);
    return true;
}

Speech& Speech::get() {
    static Speech speech;
    return speech;
}

Speech::Speech() {
    // Once per process: a second initialization would hang at exit.
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    // On failure rate_ stays 0, which is what available() tests.
    if (rate > 0) {
        rate_ = rate;
        espeak_SetSynthCallback(collect);
    }
}

bool Speech::say(const std::string& text, const std::string& voice, int wordsPerMinute, std::vector<int16_t>& out,
                 std::string& error) {
    // espeak-ng keeps its state in globals: one text at a time in the whole process.
    static std::mutex one;
    // Also covers voice_ and gCollect, which the lines below change.
    std::lock_guard<std::mutex> lock(one);
    if (!available()) {
        error = "espeak-ng is not available (no voice data)";
        return false;
    }
    if (voice != voice_) {
        if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
            error = "espeak-ng has no voice '" + voice + "'";
            return false;
        }
        // Remembered only after espeak-ng has accepted it, so a refused name is tried again at the
        // next call.
        voice_ = voice;
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    out.clear();
    gCollect = &out;
    // The size counts the closing zero byte, hence the + 1.
    espeak_ERROR e = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // Waits for the synthesis to end, so the callback is done with out before gCollect is cleared.
    if (e == EE_OK) e = espeak_Synchronize();
    gCollect = nullptr;
    if (e != EE_OK) {
        error = "espeak-ng could not say the text";
        return false;
    }
    // The comma sets the error and yields false when the synthesis went well but gave no samples.
    return !out.empty() || (error = "espeak-ng made no sound for the text", false);
}

}  // namespace engine
