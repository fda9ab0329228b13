// Makes the voice pack: every text the designs say (gathered from the expanded designs by
// the game's own design library) and every effect, as levelled Ogg Vorbis files with a
// manifest. Clips already made for the same text, voice and pipeline are taken from the
// cache folder; the rest are made in parallel.
//
//   voice_pack --designs DIR --out DIR --cache DIR [--voice NAME] [--jobs N]
//   voice_pack --designs DIR --texts        prints the texts, one a line
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/backend/clip_level.h"
#include "engine/backend/ogg_vorbis.h"
#include "engine/backend/posix_storage.h"
#include "engine/backend/sound_synth.h"
#include "engine/backend/voices.h"
#include "design/design.h"
#include "design/spoken_texts.h"
#include "engine/voice_pack.h"

namespace fs = std::filesystem;

namespace {

// Builds the pack in stages: gather the texts, give each text and effect an Item, look each one up
// in the cache, make what is missing, then copy the ready clips to the output folder and write the
// manifest. The Items carry the state between stages: the workers in makeMissing fill in ready or
// error through pointers, and main reads them once the threads are joined. Work goes into the
// cache first and the pack is only copied from it, so a later run with the same keys has nothing
// to synthesize.
constexpr float kQuality = 0.3f;  // libvorbis quality: speech stays clear at about 40 kbit/s
constexpr int kEffectRate = 22050;
const char* const kEffects[] = {"right", "wrong", "victory", "takeoff", "tap"};

// An item ends in one of three states: ready, failed with an error, or neither, when its voice is
// not installed and nobody tried to make it. Only the second counts as a failure.
struct Item {
    bool effect = false;
    std::string text;   // the text said, or the effect's name
    std::string key;    // what the clip is made from
    // A path without extension: ".ogg" is added for the clip and ".key" for the text of the key it
    // was made from.
    std::string cached; // its file in the cache
    std::string name;   // its file in the pack
    bool ready = false;
    std::string error;
};

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Written beside, then renamed: another build reading the cache meanwhile sees the whole
// file or none.
bool writeAtomically(const fs::path& file, const std::string& bytes) {
    // The process id keeps two builds apart and the counter keeps the threads of one build apart,
    // so no two writers share a temporary file: x.ogg becomes, say, x.ogg.tmp-4711-0, and the next
    // file gets 1.
    static std::atomic<int> counter{0};
    fs::path tmp = file;
    tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    {
        // The inner scope closes the stream, and so flushes it, before the rename puts the file
        // under its final name.
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

bool cachedAlready(const Item& item) {
    std::error_code ec;
    // The file name is only a hash of the key, so the whole key is compared too: another key with
    // the same hash, or a clip without its .key file, is made again.
    return fs::exists(item.cached + ".ogg", ec) && readAll(item.cached + ".key") == item.key;
}

// Takes one clip from raw samples to the cache. Each early return leaves ready false, and main
// then leaves the item out of the pack.
void store(Item& item, std::vector<int16_t>& samples, int rate) {
    if (!engine::clip_level::finish(samples, rate)) {
        item.error = "only silence came out";
        return;
    }
    std::vector<uint8_t> ogg;
    if (!engine::encodeOggVorbis(samples, rate, kQuality, ogg, item.error)) return;
    // The .key goes last because cachedAlready needs both files: a run stopped between the two
    // writes leaves a clip that does not count as cached.
    if (!writeAtomically(item.cached + ".ogg", std::string(ogg.begin(), ogg.end())) ||
        !writeAtomically(item.cached + ".key", item.key)) {
        item.error = "cannot write " + item.cached + ".ogg";
        return;
    }
    item.ready = true;
}

// Makes the clips missing from the cache: a thread each job, texts taken a few at a time.
void makeMissing(std::vector<Item*>& missing, const engine::VoiceInfo& voice, int jobs) {
    // The number of items a thread claims at once; a part's texts go to speak in a single call.
    const size_t take = voice.engine == engine::VoiceInfo::Engine::Festival ? 8 : 1;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (;;) {
            // fetch_add gives each thread a range of its own, so items need no lock. With 20
            // missing and take 8 the parts start at 0, 8 and 16, the last is cut to end at 20, and
            // the next claim, 24, ends its thread.
            size_t from = next.fetch_add(take);
            if (from >= missing.size()) return;
            std::vector<Item*> part(missing.begin() + long(from),
                                    missing.begin() + long(std::min(missing.size(), from + take)));
            std::vector<std::string> texts;
            for (Item* item : part) {
                if (!item->effect) {
                    texts.push_back(item->text);
                    continue;
                }
                std::vector<int16_t> samples;
                if (engine::synthesizeEffect(item->text, kEffectRate, samples)) store(*item, samples, kEffectRate);
                else item->error = "no such effect";
            }
            if (texts.empty()) continue;
            std::vector<engine::Spoken> spoken = engine::speak(voice, texts);
            // k counts texts only, as effects were never put in texts. For a part of text, effect,
            // text the results are spoken[0] and spoken[1], so speak must answer in order with one
            // result a text.
            size_t k = 0;
            for (Item* item : part) {
                if (item->effect) continue;
                engine::Spoken& s = spoken[k++];
                if (s.ok) store(*item, s.samples, s.rate);
                else item->error = s.error;
            }
        }
    };
    // espeak-ng speaks one text at a time in a process: more threads would only wait.
    if (voice.engine == engine::VoiceInfo::Engine::Espeak) jobs = 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i) threads.emplace_back(work);
    // The threads use this function's locals by reference, so all must end before it returns.
    for (std::thread& t : threads) t.join();
}

int usage() {
    std::fprintf(stderr,
                 "usage: voice_pack --designs DIR --out DIR --cache DIR [--voice NAME] [--jobs N]\n"
                 "       voice_pack --designs DIR --texts\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string designs, out, cache, voiceName = engine::kDefaultVoice;
    // hardware_concurrency may return 0 when the number is not known; at least one job is kept.
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    bool listOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--texts") {
            listOnly = true;
            continue;
        }
        // Every option but --texts takes a value, so one standing last without it gets the usage
        // text.
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--designs") designs = v;
        else if (a == "--out") out = v;
        else if (a == "--cache") cache = v;
        else if (a == "--voice") voiceName = v;
        else if (a == "--jobs") jobs = std::max(1, std::atoi(v.c_str()));
        else return usage();
    }
    // Listing the texts needs the designs alone; making a pack needs all three folders.
    if (designs.empty() || (!listOnly && (out.empty() || cache.empty()))) return usage();
    const auto began = std::chrono::steady_clock::now();

    engine::PosixStorage storage(designs);
    engine::DesignLibrary library;
    std::vector<std::string> texts, problems;
    if (auto e = library.loadFolder(storage, designs)) problems.push_back(*e);
    else texts = engine::spokenTexts(library, problems);
    // Warnings go to stderr, so with --texts stdout holds nothing but the texts.
    for (const std::string& p : problems) std::fprintf(stderr, "voice_pack: warning: %s\n", p.c_str());
    if (listOnly) {
        for (const std::string& t : texts) std::printf("%s\n", t.c_str());
        return 0;
    }

    const engine::VoiceInfo voice = engine::voiceNamed(voiceName);
    std::vector<Item> items;
    for (const char* effect : kEffects) {
        Item item;
        item.effect = true;
        item.text = effect;
        // For example "effect|tap|3" if the pipeline were 3. A new pipeline number changes the
        // key, hence the cache file, and the effect is made afresh.
        item.key = "effect|" + item.text + "|" + std::to_string(engine::kVoicePipeline);
        item.name = engine::VoicePack::effectFile(effect);
        items.push_back(item);
    }
    std::set<std::string> names;
    for (const std::string& text : texts) {
        Item item;
        item.text = text;
        item.key = engine::voiceKey(voice, text);
        item.name = engine::VoicePack::speechFile(text);
        // Two texts under one name would overwrite each other's clip in the pack, so the run stops
        // before any clip is made.
        if (!names.insert(item.name).second) {
            std::fprintf(stderr, "voice_pack: two texts have the file name %s; change one of them\n", item.name.c_str());
            return 1;
        }
        items.push_back(item);
    }
    std::error_code ec;
    fs::create_directories(cache, ec);
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "voice_pack: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // Holds pointers into items, which must not grow or be reordered from here on.
    std::vector<Item*> missing;
    for (Item& item : items) {
        item.cached = cache + "/" + engine::textHash(item.key);
        item.ready = cachedAlready(item);
        if (!item.ready) missing.push_back(&item);
    }
    const bool canSpeak = engine::voiceInstalled(voice);
    if (!canSpeak)
        std::fprintf(stderr, "voice_pack: warning: the voice %s is not installed (%s); the game says these texts with espeak-ng\n",
                     voice.name.c_str(), voice.about.c_str());
    if (!missing.empty()) {
        // Without the voice only effects are made. Speech already cached still goes into the pack;
        // the rest keeps an empty error, so it is passed over below without failing the run.
        if (!canSpeak) std::erase_if(missing, [](Item* i) { return !i->effect; });
        makeMissing(missing, voice, jobs);
    }

    engine::VoicePack pack;
    pack.voice = voice.name;
    pack.pipeline = engine::kVoicePipeline;
    uintmax_t bytes = 0;
    int failed = 0;
    for (Item& item : items) {
        if (!item.ready) {
            if (!item.error.empty()) {
                std::fprintf(stderr, "voice_pack: cannot make \"%s\": %s\n", item.text.c_str(), item.error.c_str());
                ++failed;
            }
            continue;
        }
        fs::copy_file(item.cached + ".ogg", fs::path(out) / item.name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "voice_pack: cannot copy %s: %s\n", item.name.c_str(), ec.message().c_str());
            return 1;
        }
        bytes += fs::file_size(fs::path(out) / item.name, ec);
        (item.effect ? pack.effects : pack.speech)[item.text] = item.name;
    }
    // Clips of texts no design says any more go.
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        std::string name = entry.path().filename().string();
        // Only names of the pack's own pattern may be deleted, so the manifest and unrelated files
        // stay. An item that was not ready this time is not listed either, so its old clip goes
        // too.
        bool ours = (name.rfind("say-", 0) == 0 || name.rfind("effect-", 0) == 0) && entry.path().extension() == ".ogg";
        bool listed = pack.speech.end() != std::find_if(pack.speech.begin(), pack.speech.end(),
                                                        [&](const auto& p) { return p.second == name; }) ||
                      pack.effects.end() != std::find_if(pack.effects.begin(), pack.effects.end(),
                                                         [&](const auto& p) { return p.second == name; });
        if (ours && !listed) fs::remove(entry.path(), ec);
    }
    // Comes after the copying, so the names it lists are those of clips already in place.
    if (!writeAtomically(fs::path(out) / engine::VoicePack::kManifest, pack.manifestText())) {
        std::fprintf(stderr, "voice_pack: cannot write the manifest in %s\n", out.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("voice pack (%s): %zu texts and %zu effects, %zu made now, %ju KiB, %.1f s\n", voice.name.c_str(),
                pack.speech.size(), pack.effects.size(), missing.size(), bytes / 1024, seconds);
    // A failed clip does not stop the others or the manifest, but the exit code still tells the
    // calling build.
    return failed ? 1 : 0;
}
