/*
 * Turns texts into sound samples with one of three speech engines, chosen by the voice. Flite is
 * run once per text and festival once for the whole list, through a generated script; both write
 * WAVE files into a temporary folder, which are read back before the folder is removed. espeak-ng
 * runs inside the process through Speech. Results keep the order of the texts, and each has its
 * own error, so one text can fail while others succeed.
 */
#include "engine/backend/voices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/backend/sound_synth.h"

// Handed to the child, so that it gets this process's environment.
extern char** environ;

namespace engine {

namespace {

namespace fs = std::filesystem;

// The festival voices' folders, for the installed check.
constexpr const char* kFestivalVoices = "/usr/share/festival/voices";

// Searches the folders of PATH much as the later spawn does, with a short default list when PATH
// is unset or empty. Empty entries are skipped.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path && *path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// A private folder for a synthesizer's files, removed with them.
struct WorkDir {
    std::string path;
    WorkDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/marvindo-voice-XXXXXX";
        // mkdtemp writes the folder's real name over the X's, so it needs a writable buffer with a
        // closing zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // path stays empty when no folder could be made; the users test for that before they build
        // file names.
        if (mkdtemp(name.data())) path = name.data();
    }
    ~WorkDir() {
        // With an error code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) return line;
    return "";
}

// Runs a program (found on PATH, never through a shell) with its output in `log`, and
// waits at most `seconds` for it. False with a reason when it fails.
bool run(const std::vector<std::string>& args, const std::string& log, double seconds, std::string& error) {
    std::vector<char*> argv;
    // The pointers lead into args, which outlives the spawn. The cast is there only because the
    // call takes non-const strings, and the null after the loop ends the list.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // With no input to read, a program that asks for something gets end of file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Errors go where the output goes. This must follow the opening of 1, since the actions run in
    // order. The log is emptied at each run, so firstLine quotes only the run that failed.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    int started = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns an error number instead of setting errno, so anything but 0 means that
    // no child was started.
    if (started != 0) {
        error = "cannot run " + args[0];
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        // With WNOHANG this gives 0 while the child still runs, its pid once it has ended, and a
        // negative value when there is no such child to wait for.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) {
            error = "lost " + args[0];
            return false;
        }
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // Waits for the killed child to be collected; otherwise it would stay as a zombie as
            // long as the game runs.
            waitpid(pid, &status, 0);
            error = args[0] + " took longer than " + std::to_string(int(seconds)) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A program ended by a signal has no exit code and counts as failed as well.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string said = firstLine(log);
        error = args[0] + " failed" + (said.empty() ? "" : ": " + said);
        return false;
    }
    return true;
}

// Festival also reports some failures only in its output, exiting well.
void readResult(const std::string& wav, const std::string& log, Spoken& out) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that was never written also reads as empty, so this covers both cases and quotes the
    // log for the reason.
    if (bytes.empty()) {
        std::string said = firstLine(log);
        out.error = "no sound came out" + (said.empty() ? "" : ": " + said);
        return;
    }
    if (!readWav(bytes, out.samples, out.rate) || out.samples.empty()) {
        out.error = "the synthesizer wrote no 16-bit mono sound";
        return;
    }
    out.ok = true;
}

// A text as plain words for a synthesizer: no control characters, and letters with accents
// as their plain letters (flite and festival would drop the "é" of "café" and say "caf").
std::string plain(const std::string& text) {
    // U+00C0 .. U+00FF as the letter they are written with (a space for the signs).
    static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTsaaaaaaaceeeeiiiidnooooo ouuuuyty";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == 0xC3 && (next & 0xC0) == 0x80) {
            // In UTF-8, U+00C0 to U+00FF are C3 followed by 80 to BF, so the low six bits index
            // the 64 letters: "é" is C3 A9, index 41, "e".
            out += kLatin1[next & 0x3F];
            ++i;
            continue;
        }
        // Typographic quotes and apostrophes (U+2018, U+2019, U+201C, U+201D) as plain ones.
        if (c == 0xE2 && next == 0x80 && i + 2 < text.size()) {
            unsigned char last = static_cast<unsigned char>(text[i + 2]);
            if (last == 0x98 || last == 0x99 || last == 0x9C || last == 0x9D) {
                // 98 and 99 are the single quotes, 9C and 9D the double ones. Two more bytes are
                // skipped here and the third by the loop.
                out += last <= 0x99 ? '\'' : '"';
                i += 2;
                continue;
            }
        }
        // A control character becomes a space rather than nothing, so words on two lines do not
        // run together. Other bytes above 0x7F pass through unchanged.
        out += c < 0x20 || c == 0x7f ? ' ' : char(c);
    }
    return out;
}

// A text as a Scheme string literal: festival reads the texts from a script of ours.
std::string schemeString(const std::string& text) {
    std::string out = "\"";
    for (char c : plain(text)) {
        // Without the backslash, a quote in a text would end the literal early and the rest would
        // be read as Scheme code.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Three decimals, used both for the programs' arguments and in voiceKey: 1.25 gives "1.250".
std::string number(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.3f", v);
    return out;
}

void speakFlite(const VoiceInfo& voice, const std::vector<std::string>& texts, std::vector<Spoken>& out) {
    WorkDir dir;
    // Each text has its own process and a limit of 30 seconds, so a failure or a timeout costs
    // only that text. run fills in the error itself when it fails.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (dir.path.empty()) {
            out[i].error = "no temporary folder";
            continue;
        }
        std::string wav = dir.path + "/" + std::to_string(i) + ".wav", log = dir.path + "/log";
        // -t takes the next argument as the text whatever it starts with.
        if (run({voice.program, "-voice", voice.id, "--setf", "duration_stretch=" + number(voice.pace), "-t",
                 plain(texts[i]), "-o", wav},
                log, 30, out[i].error))
            readResult(wav, log, out[i]);
    }
}

void speakFestival(const VoiceInfo& voice, const std::vector<std::string>& texts, std::vector<Spoken>& out) {
    WorkDir dir;
    if (dir.path.empty()) {
        for (Spoken& s : out) s.error = "no temporary folder";
        return;
    }
    // One script for all texts, so festival starts and loads the voice only once. The stream's
    // inner block closes the file before festival is started on it.
    std::string script = dir.path + "/speak.scm", log = dir.path + "/log";
    {
        std::ofstream s(script);
        // The voice's id is a Scheme function; calling it selects the voice for the utterances
        // that follow.
        s << "(" << voice.id << ")\n";
        // The HTS engine's speed: below 1 is slower.
        s << "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " << number(1.0 / voice.pace)
          << "))))\n";
        // Each text is saved under its index, which is how the loop after the run finds the sound
        // again.
        for (size_t i = 0; i < texts.size(); ++i)
            s << "(utt.save.wave (utt.synth (Utterance Text " << schemeString(texts[i]) << ")) "
              << schemeString(dir.path + "/" + std::to_string(i) + ".wav") << " 'riff)\n";
    }
    std::string error;
    // The limit grows with the list: 10 texts get 20 + 50 = 70 seconds. If the run fails, every
    // text gets the same error, even if some files were already written.
    bool ran = run({voice.program, "-b", script}, log, 20 + 5.0 * double(texts.size()), error);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!ran) {
            out[i].error = error;
            continue;
        }
        readResult(dir.path + "/" + std::to_string(i) + ".wav", log, out[i]);
    }
}

}  // namespace

const std::vector<VoiceInfo>& voiceTable() {
    using E = VoiceInfo::Engine;
    // A pace of 1.25 makes speech a quarter longer. Flite takes it as a stretch of durations,
    // while festival takes a speed, so speakFestival passes 1 / 1.25 = 0.800.
    static const std::vector<VoiceInfo> table = {
        {"rms", E::Flite, "rms", 1.25, "flite", "US English, a man (flite); the clearest, the voice pack's"},
        {"slt", E::Flite, "slt", 1.25, "flite", "US English, a woman (flite)"},
        {"awb", E::Flite, "awb", 1.25, "flite", "Scottish English, a man (flite)"},
        {"kal", E::Flite, "kal16", 1.25, "flite", "US English, a man (flite, diphones)"},
        {"slt-hts", E::Festival, "voice_cmu_us_slt_arctic_hts", 1.25, "festival",
         "US English, a woman (festival with festvox-us-slt-hts)"},
    };
    return table;
}

VoiceInfo voiceNamed(const std::string& name) {
    for (const VoiceInfo& v : voiceTable())
        if (v.name == name) return v;
    // A name outside the table is taken as an espeak-ng voice, so this lookup cannot fail; a wrong
    // name shows up only as an error from speak.
    return VoiceInfo{name, VoiceInfo::Engine::Espeak, name, 1, "", "espeak-ng"};
}

bool voiceInstalled(const VoiceInfo& voice) {
    // Tells that espeak-ng started, not that it has this particular voice. For flite, likewise,
    // only the program is looked for.
    if (voice.engine == VoiceInfo::Engine::Espeak) return Speech::get().available();
    if (!onPath(voice.program)) return false;
    if (voice.engine != VoiceInfo::Engine::Festival) return true;
    // "voice_NAME" is defined by the folder NAME of an installed voice.
    std::string folder = voice.id.substr(voice.id.rfind("voice_", 0) == 0 ? 6 : 0);
    // With the error code, a missing voices folder gives an empty loop instead of an exception.
    // Voices lie one level down, in a folder per language, so each of those is tried.
    std::error_code ec;
    for (const auto& language : fs::directory_iterator(kFestivalVoices, ec))
        if (fs::exists(language.path() / folder, ec)) return true;
    return false;
}

// Joins what shapes the sound, so a changed pace or kVoicePipeline gives a new key. The voice's
// name and description are not part of it. The text comes last, so a "|" in it cannot shift the
// fields before it.
std::string voiceKey(const VoiceInfo& voice, const std::string& text) {
    std::string engine = voice.engine == VoiceInfo::Engine::Flite      ? "flite"
                         : voice.engine == VoiceInfo::Engine::Festival ? "festival"
                                                                       : "espeak-ng";
    std::string pace = voice.engine == VoiceInfo::Engine::Espeak ? std::to_string(kEspeakWordsPerMinute) + "wpm"
                                                                 : number(voice.pace);
    return engine + "|" + voice.id + "|" + pace + "|" + std::to_string(kVoicePipeline) + "|" + text;
}

std::string voicesHelp() {
    std::string out = "Voices (--set voice=NAME; default " + std::string(kDefaultVoice) + "):\n";
    for (const VoiceInfo& v : voiceTable()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-10s %s%s\n", v.name.c_str(), v.about.c_str(),
                      voiceInstalled(v) ? "" : " [not installed]");
        out += line;
    }
    out += "  en-us, en, en-gb-x-rp ... any espeak-ng voice (add +f3 and the like for its variants)\n";
    return out;
}

std::vector<Spoken> speak(const VoiceInfo& voice, const std::vector<std::string>& texts) {
    // Sized before any engine runs, because the helpers write to out[i] and never add entries.
    std::vector<Spoken> out(texts.size());
    switch (voice.engine) {
        case VoiceInfo::Engine::Flite: speakFlite(voice, texts, out); break;
        case VoiceInfo::Engine::Festival: speakFestival(voice, texts, out); break;
        case VoiceInfo::Engine::Espeak: {
            Speech& speech = Speech::get();
            for (size_t i = 0; i < texts.size(); ++i) {
                // The text goes in as it is, without plain(), since say passes UTF-8 to espeak-ng.
                // The rate is filled in even when the text fails.
                out[i].ok = speech.say(texts[i], voice.id, kEspeakWordsPerMinute, out[i].samples, out[i].error);
                out[i].rate = speech.rate();
            }
            break;
        }
    }
    return out;
}

}  // namespace engine
