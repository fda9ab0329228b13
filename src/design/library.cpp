/*
 * Keeps the designs of screens and the templates they share, and turns a screen's JSON into one
 * expanded root object. Loading a folder parses the template files at once but only notes which
 * screens exist; a screen's own text is read when it is first needed. Its root is then checked,
 * expanded with the templates and cached in the screen's entry. The same work can be done ahead of
 * time, one screen after another on a worker, and a generation counter tells whether a finished
 * result still fits the templates and designs held now. Functions that return an optional text
 * return the error, so nullopt means success.
 */
#include "design/design.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "design/expand.h"
#include "engine/json_text.h"
#include "engine/storage.h"
#include "engine/thread_priority.h"

namespace engine {

using nlohmann::json;

namespace {

// The file name is put in front of a storage error here and of a parse error by parseDesignText,
// so callers pass either on as it is.
bool readJsonFile(const Storage& storage, const std::string& file, json& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!storage.read(file, bytes, error)) {
        error = file + ": " + error;
        return false;
    }
    return parseDesignText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file, out,
                           error);
}

// The template files the folder's index lists that the folder does not hold.
std::optional<std::string> missingListed(const Storage& storage, const std::string& tdir,
                                         const std::vector<std::string>& present, std::vector<std::string>& missing) {
    const std::string index = tdir + "/" + kTemplateIndex;
    // The index is optional: without one nothing counts as missing and loading goes on.
    if (std::find(present.begin(), present.end(), kTemplateIndex) == present.end()) return std::nullopt;
    json j;
    std::string error;
    if (!readJsonFile(storage, index, j, error)) return error;
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array())
        return index + ": expected an object with a list of \"files\"";
    for (auto& [k, v] : j.items())
        if (k != "files" && k != "note") return index + ": unknown key \"" + k + "\"";
    for (const json& f : j["files"]) {
        if (!f.is_string()) return index + ": \"files\" lists file names (texts)";
        // Only compared with the folder's own listing: a name here never opens anything.
        const std::string name = f.get<std::string>();
        if (std::find(present.begin(), present.end(), name) == present.end()) missing.push_back(tdir + "/" + name);
    }
    return std::nullopt;
}

}  // namespace

// `out` is written either way: after false it holds a discarded value, not what it held before.
bool parseDesignText(std::string_view text, const std::string& file, json& out, std::string& error) {
    std::string why;
    out = parseJsonText(text, &why, design::kMaxJsonDepth, DuplicateKeys::Refuse);
    if (out.is_discarded()) {
        error = file + ": " + why;
        return false;
    }
    return true;
}

// Keeps the address of `storage` for later reads by screenDesign, so it must outlive this
// library's use of it. Templates and screens already held are not cleared, and an error part way
// leaves what was loaded before it in place.
std::optional<std::string> DesignLibrary::loadFolder(const Storage& storage, const std::string& dir) {
    dir_ = dir;
    storage_ = &storage;
    std::string tdir = dir + "/templates";
    const std::vector<std::string> present = storage.list(tdir, "*.json");
    missingTemplateFiles_.clear();
    // A listed file that is absent does not stop the load; it is only remembered for
    // missingTemplatesNote. An index that cannot be read or has the wrong form does stop it.
    if (auto e = missingListed(storage, tdir, present, missingTemplateFiles_)) return e;
    for (const std::string& name : present) {
        if (name == kTemplateIndex) continue;
        std::string file = tdir + "/" + name;
        json j;
        std::string error;
        if (!readJsonFile(storage, file, j, error)) return error;
        if (!j.is_object() || !j.contains("templates") || !j["templates"].is_object())
            return file + ": expected an object with \"templates\"";
        // addTemplate overwrites, so of two files defining one name the later in the listing
        // counts.
        for (auto& [tname, tnode] : j["templates"].items()) addTemplate(tname, tnode, file);
        if (j.contains("motions"))
            if (auto e = motions_.add(j["motions"], file)) return e;
    }
    for (const std::string& name : storage.list(dir, "*.json")) {
        // Cuts the five characters of ".json": "menu.json" is the design of screen "menu".
        std::string screen = name.substr(0, name.size() - 5);
        // A screen already known, from addScreen for instance, keeps its design. The null JSON
        // marks a file not read yet, which screenDesign tests for.
        if (!screens_.count(screen)) screens_[screen] = Entry{json(), dir + "/" + name, json(), false};
    }
    return std::nullopt;
}

// The worker started by prepareNext reads the templates without a lock, so the map may change only
// once it is done. Its result stays in the future, and the raised generation makes prepareNext
// drop it.
void DesignLibrary::addTemplate(const std::string& name, json node, const std::string& file) {
    if (preparing_.valid()) preparing_.wait();
    ++generation_;
    templates_[name] = Entry{std::move(node), file, json(), false};
    // Any screen may use the template, so every cached expansion goes. Clearing `failed` gives a
    // screen that failed for want of this template another try.
    for (auto& [screen, entry] : screens_) entry.expandedRoot = json(), entry.failed = false;
}

// Replaces the whole entry, so the cached root and the failed mark go with the old design. An
// expansion of it still under way is dropped through the generation.
void DesignLibrary::addScreen(const std::string& screen, json design, const std::string& file) {
    ++generation_;
    screens_[screen] = Entry{std::move(design), file, json(), false};
}

bool DesignLibrary::hasScreen(const std::string& screen) const { return screens_.count(screen) != 0; }

// Built from the name without a lookup, so it also answers for a screen that has no design yet.
std::string DesignLibrary::fileOf(const std::string& screen) const {
    return (dir_.empty() ? std::string() : dir_ + "/") + screen + ".json";
}

std::vector<std::string> DesignLibrary::screenNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : screens_) names.push_back(name);
    return names;
}

std::vector<std::string> DesignLibrary::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : templates_) names.push_back(name);
    return names;
}

// `design` points into the screen's entry and is good until that entry is replaced. A failed read
// leaves the entry null, so the next call tries the file again.
std::optional<std::string> DesignLibrary::screenDesign(const std::string& screen, const json*& design,
                                                       std::string& file) {
    auto it = screens_.find(screen);
    if (it == screens_.end()) return "no design for screen '" + screen + "'";
    file = it->second.file;
    if (it->second.json.is_null()) {
        if (!storage_) return file + ": no storage to read it from";
        std::string error;
        json j;
        if (!readJsonFile(*storage_, file, j, error)) return error;
        it->second.json = std::move(j);
    }
    design = &it->second.json;
    return std::nullopt;
}

// Makes in `given` a copy of "root" that is ready to expand. A design with no root at all gives
// screen "menu" the object {"name": "menu", "anchor": "fill"}.
std::optional<std::string> DesignLibrary::rootToExpand(const std::string& screen, const json* design,
                                                       const std::string& file, json& given) {
    auto fail = [&](const std::string& what) { return std::optional<std::string>(file + ": " + what); };
    // Before anything copies it.
    if (design::jsonDepth(*design, design::kMaxJsonDepth) > design::kMaxJsonDepth) return fail("nested too deep");
    if (!design->is_object()) return fail("a design is a JSON object");
    for (auto& [k, v] : design->items())
        if (k != "screen" && k != "components" && k != "root" && k != "note" && k != "templates")
            return fail("unknown key \"" + k + "\"");
    if (auto e = checkOwnTemplates(*design)) return fail(*e);
    // "screen" may be left out, but when given it must match, which catches a file copied under a
    // new name.
    if (design->contains("screen") && (*design)["screen"] != screen)
        return fail("names screen " + (*design)["screen"].dump() + " but is the design of '" + screen + "'");
    given = design->value("root", json::object());
    if (!given.is_object()) return fail("\"root\" must be an object");
    given["name"] = screen;
    if (!given.contains("anchor")) given["anchor"] = "fill";
    return std::nullopt;
}

// Does not look at `failed`: it expands again, because prepareNext keeps only the mark and the
// caller needs the reason. `root` points at the cache, which addTemplate empties, so fetch it
// again after adding templates.
std::optional<std::string> DesignLibrary::expandedScreen(const std::string& screen, const json*& design,
                                                         const json*& root, std::string& file) {
    if (auto e = screenDesign(screen, design, file)) return e;
    // No check is needed, since screenDesign returns an error for an unknown screen.
    Entry& entry = screens_.find(screen)->second;
    if (entry.expandedRoot.is_null()) {
        json given, out;
        if (auto e = rootToExpand(screen, design, file, given)) return e;
        std::string why;
        if (!design::expandObject(given, *this, "", 0, out, why, ownTemplates(*design))) return file + ": " + why;
        entry.expandedRoot = std::move(out);
    }
    root = &entry.expandedRoot;
    return std::nullopt;
}

// Takes one step per call without waiting for the worker: it leaves a busy worker alone, collects
// a finished result, or starts the next screen. Call it until it returns false, when each screen
// is either expanded or marked failed.
bool DesignLibrary::prepareNext() {
    if (preparing_.valid()) {
        if (preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
        // get() also leaves the future invalid, which is what lets the next call start another
        // screen.
        Prepared done = preparing_.get();
        auto it = screens_.find(done.screen);
        // A template or design added meanwhile may have changed what it expands to.
        if (it != screens_.end() && done.generation == generation_ && it->second.expandedRoot.is_null()) {
            // A result that is dropped sets neither field, so the loop below picks that screen
            // again on a later call.
            if (done.ok) it->second.expandedRoot = std::move(done.root);
            else it->second.failed = true;
        }
        return true;
    }
    for (auto& [screen, entry] : screens_) {
        if (!entry.expandedRoot.is_null() || entry.failed) continue;
        const json* design = nullptr;
        std::string file;
        json given;
        // Reading and checking stay on the calling thread because they touch `screens_`, which the
        // worker must not share.
        if (screenDesign(screen, design, file) || rootToExpand(screen, design, file, given)) {
            entry.failed = true;
            return true;
        }
        // Expanding reads only the templates, which nothing changes while it runs (adding
        // one waits for it), so it runs on a worker and no frame waits for it.
        const json* own = ownTemplates(*design);
        // The worker gets its own copies of the root and the screen's templates, so replacing the
        // screen's entry meanwhile cannot pull them away. A null `local` stands for no templates
        // of its own.
        preparing_ = std::async(std::launch::async, [this, name = screen, given = std::move(given),
                                                     local = own ? *own : json(), generation = generation_] {
            lowerThisThread();
            Prepared p;
            p.screen = name;
            p.generation = generation;
            std::string why;
            p.ok = design::expandObject(given, *this, "", 0, p.root, why, local.is_null() ? nullptr : &local);
            return p;
        });
        return true;
    }
    return false;
}

// Starts with a space and is empty when nothing is missing, so it can be appended to a message as
// it is. Three files a, b and c give " (a, b and c are missing)".
std::string DesignLibrary::missingTemplatesNote() const {
    if (missingTemplateFiles_.empty()) return {};
    std::string files;
    for (size_t i = 0; i < missingTemplateFiles_.size(); ++i)
        files += (i == 0 ? "" : i + 1 == missingTemplateFiles_.size() ? " and " : ", ") + missingTemplateFiles_[i];
    return " (" + files + (missingTemplateFiles_.size() == 1 ? " is" : " are") + " missing)";
}

// Points into `design`. Whether the value is an object is left to checkOwnTemplates, which
// rootToExpand runs before an expansion.
const json* DesignLibrary::ownTemplates(const json& design) {
    auto it = design.is_object() ? design.find("templates") : design.end();
    return design.is_object() && it != design.end() ? &*it : nullptr;
}

// Looks only at the shared templates known now. Adding one later clears the cached roots, so the
// check runs again at the next expansion.
std::optional<std::string> DesignLibrary::checkOwnTemplates(const json& design) const {
    const json* own = ownTemplates(design);
    if (!own) return std::nullopt;
    if (!own->is_object()) return "\"templates\" is an object of named templates";
    for (auto& [name, t] : own->items()) {
        if (!t.is_object()) return "template '" + name + "' is not an object";
        // One name, one template: a reader of any design knows what a name stands for.
        if (templ(name)) return "template '" + name + "' has the name of a shared template";
    }
    return std::nullopt;
}

// Reads no file: a screen whose text has not been loaded gives nullptr, just like one without
// templates.
const json* DesignLibrary::screenTemplates(const std::string& screen) const {
    auto it = screens_.find(screen);
    return it == screens_.end() ? nullptr : ownTemplates(it->second.json);
}

const json* DesignLibrary::templ(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second.json;
}

}  // namespace engine
