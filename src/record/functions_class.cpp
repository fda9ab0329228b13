#include "record/functions_class.h"

#include <cmath>
#include <functional>
#include <optional>

#include "engine/engine.h"
#include "record/learner.h"
#include "record/learner_file.h"

namespace record {

// With the starting project name and a name part "abc", the file is userMV02_abc.dat in the data
// folder. An absent project name counts as empty.
std::string FunctionsClass::filePath(const std::string& id) const {
    return engine().storage().dataDir() + "/" + learner_.projectName.value_or("") + fileNamePart(id) + ".dat";
}

namespace {

using Say = std::function<void(const std::string&)>;

// What the entry at a learner file's path is; a link or other non-file is said to be
// refused, with what was therefore not done ("saved", "loaded").
engine::Storage::EntryKind learnerFileKind(engine::Storage& storage, const std::string& path,
                                           const std::string& notDone, const Say& say) {
    engine::Storage::EntryKind kind = storage.entryKind(path);
    if (kind == engine::Storage::EntryKind::Other)
        say("the learner file " + path + " is not a regular file; it is left alone and nothing was " + notDone);
    return kind;
}

enum class RecordRead { Read, CannotRead, NotARecord };

// How much of a learner file is read first: far more than a record takes.
constexpr size_t kRecordReadStart = 64 * 1024;

// Reads the record at the start of a learner file into `into` (left as it is unless
// Read); the reason in `problem` otherwise.
RecordRead readRecord(engine::Storage& storage, const std::string& path, DataModel& into, std::string& problem) {
    // A record is short and the bytes after it, which may be many, are never needed: only
    // the start of the file is read, and more of it only while the record goes on.
    for (size_t limit = kRecordReadStart;; limit *= 4) {
        std::vector<uint8_t> start;
        uint64_t size = 0;
        if (!storage.readStart(path, limit, start, size, problem)) return RecordRead::CannotRead;
        auto unreadable = decodeLearnerFile(start, into);
        if (!unreadable) return RecordRead::Read;
        if (start.size() >= size) {
            problem = *unreadable;
            return RecordRead::NotARecord;
        }
    }
}

// Before a save over `path`: moves an existing file that holds no readable learner
// record aside; `keepTail` tells that a readable old file is there, whose bytes after the
// new record stay. false (said) when the save must not go on: the entry is not a regular
// file, or an unreadable file could not be moved aside.
bool prepareReplace(engine::Storage& storage, const std::string& path, bool& keepTail, const Say& say) {
    keepTail = false;
    switch (learnerFileKind(storage, path, "saved", say)) {
    case engine::Storage::EntryKind::Missing: return true;
    case engine::Storage::EntryKind::Other: return false;
    case engine::Storage::EntryKind::File: break;
    }
    std::string problem;
    DataModel scratch;
    if (readRecord(storage, path, scratch, problem) == RecordRead::Read) {
        // The file is rewritten from its first byte without being shortened: where the old
        // content was longer, its tail stays after the new stream (readers stop at the end).
        keepTail = true;
        return true;
    }
    // A file that holds no readable learner record may still be someone's progress that
    // a later version or a person can recover: it is moved aside, never overwritten.
    std::string aside = path + ".unreadable";
    for (int n = 2; storage.entryKind(aside) != engine::Storage::EntryKind::Missing; ++n)
        aside = path + ".unreadable-" + std::to_string(n);
    std::string error;
    if (!storage.rename(path, aside, error)) {
        say("the learner file " + path + " could not be read (" + problem + ") nor moved aside (" + error +
            "); it is left as it is and nothing was saved");
        return false;
    }
    say("the learner file " + path + " could not be read (" + problem + "); it was moved aside to " + aside +
        " and a new one is written");
    return true;
}

// Swaps the encoded record in as the learner file at `path`; false (said) when it could
// not be written. Runs on the file worker: it touches nothing but the storage.
bool storeLearnerFile(engine::Storage& storage, const std::string& path, const std::vector<uint8_t>& content,
                      const Say& say) {
    bool keepTail = false;
    if (!prepareReplace(storage, path, keepTail, say)) return false;
    std::string error;
    uint64_t tail = 0;
    const bool written = keepTail ? storage.replaceKeepingTail(path, content, true, tail, error)
                                  : storage.replace(path, content, true, error);
    if (!written) {
        say("the learner file " + path + " was not written: " + error);
        return false;
    }
    if (tail > FunctionsClass::kLargeTail)
        say("the learner file " + path + " keeps " + std::to_string(tail) +
            " bytes of older content after its record (copied unchanged at every save)");
    return true;
}

}  // namespace

FunctionsClass::FunctionsClass(DataModel& learner) : learner_(learner), alive_(std::make_shared<bool>(true)) {}

bool FunctionsClass::Save(std::string screen) { return saveThen(std::move(screen), nullptr); }

bool FunctionsClass::saveThen(std::string screen, std::function<void(bool written)> then) {
    log("<tessel>TENHO EMAIL: " + learner_.email.value_or(""));
    log("<tessel>TENHO MATRICULA: " + learner_.matricula.value_or(""));
    meu_id = learnerId(learner_);
    const std::string path = filePath(meu_id);
    log("VAMOS SALVAR OS DADOS!! >" + path);

    // The record is taken from the learner state now, whenever the disk writes it.
    std::vector<uint8_t> content;
    try {
        content = encodeLearnerFile(learner_, engine().settings().get("library_name"));
    } catch (const std::exception& e) {
        log("the learner file " + path + " was not written: " + e.what());
        saved(false, screen, then);
        return false;
    }
    log("<tessel>SAVE DATa...");
    log(learner_.PlayerCards_Array.value_or(""));

    // The write and its flush run on the file worker when the window has one: a slow disk
    // held the frame for up to a second, a frozen screen for the child. The rest of the
    // save (the closing line, the screen it opens, the popup on failure) follows on the
    // frame loop once the file is written, in the order the saves were asked for.
    auto outcome = std::make_shared<std::optional<bool>>();
    std::weak_ptr<bool> alive = alive_;
    engine::Log& engineLog = engine().log();
    engine().files().write(
        path,
        [path, content = std::move(content)](engine::Storage& storage, std::vector<std::string>& said) {
            return storeLearnerFile(storage, path, content, [&said](const std::string& line) { said.push_back(line); });
        },
        [this, alive, &engineLog, outcome, screen, then](bool written) {
            *outcome = written;
            if (written) engineLog.line("<tessel>=====================================");
            // The screen that asked may have gone meanwhile; only the lines remain then.
            if (alive.expired()) return;
            saved(written, screen, then);
        });
    return outcome->value_or(true);
}

void FunctionsClass::saved(bool written, const std::string& screen, const std::function<void(bool)>& then) {
    if (!written) {
        // The learner state keeps the result; the child is told it was not kept on the
        // device, rather than seeing nothing and losing it.
        ShowMsg(kSaveFailedMessage);
    } else if (!screen.empty()) {
        engine().open(screen);
    }
    if (then) then(written);
}

bool FunctionsClass::Load() {
    meu_id = learnerId(learner_);
    const std::string path = filePath(meu_id);
    log("<tessel>LOAD no FILE: " + path);
    // A save of this file still on its way to the disk goes first.
    engine().files().waitFor(path);
    engine::Storage& storage = engine().storage();
    const Say say = [this](const std::string& line) { log(line); };
    switch (learnerFileKind(storage, path, "loaded", say)) {
    case engine::Storage::EntryKind::Missing: return true;
    case engine::Storage::EntryKind::Other: return false;
    case engine::Storage::EntryKind::File: break;
    }
    std::string problem;
    switch (readRecord(storage, path, learner_, problem)) {
    case RecordRead::Read: break;
    case RecordRead::CannotRead: log("the learner file " + path + " could not be read: " + problem); return false;
    case RecordRead::NotARecord:
        log("the learner file " + path + " is not a readable learner record: " + problem);
        return false;
    }
    learner_.logado = true;
    log("<tessel>PEGUEI OS DADOS: " + learner_.matricula.value_or(""));
    log(learner_.PlayerCards_Array.value_or(""));
    return true;
}

void FunctionsClass::GetUsers() {
    log("<tessel>ENTREI NO GET USERS...");
    // The folder is read on the file worker (10,000 learner files took a frame of 30 ms);
    // the names are taken here, on the frame loop, in the order the listing gave them.
    std::weak_ptr<bool> alive = alive_;
    engine().files().list(engine().storage().dataDir(), "*.dat", [this, alive](std::vector<std::string> names) {
        if (!alive.expired()) takeUsers(names);
    });
}

void FunctionsClass::takeUsers(const std::vector<std::string>& names) {
    const std::string prefix = learner_.projectName.value_or("");
    for (const std::string& name : names) {
        if (i >= int32_t(learner_.users.size())) break;
        // The prefix is looked for in the file's own name, so that a data folder whose
        // path happens to contain it cannot confuse the listing.
        size_t at = prefix.empty() ? std::string::npos : name.find(prefix);
        if (at == std::string::npos) continue;
        meuArquivo = name.substr(at + prefix.size());
        if (meuArquivo.size() <= 4) {
            log("<tessel> Arquivo INVALIDO!!!");
            continue;
        }
        log("<tessel> Arquivo OK!");
        splitString = idFromFileNamePart(meuArquivo.substr(0, meuArquivo.size() - 4));
        learner_.users[size_t(i)] = splitString;
        ++i;
    }
}

// The result depends on the write alone; a failed removal is ignored. The probe's name does not
// end in .dat, so GetUsers does not pick it up.
bool FunctionsClass::dataFolderWritable(std::string& error) {
    engine::Storage& storage = engine().storage();
    const std::string probe = storage.dataDir() + "/.write-check";
    if (!storage.replace(probe, {'o', 'k'}, false, error)) return false;
    std::string ignored;
    storage.remove(probe, ignored);
    return true;
}

// Clears the state in memory only; the learner's file stays on the device.
void FunctionsClass::LimpaDados() { clearLearner(learner_); }

// Fills absent or empty fields with the text "NULL". That is an ordinary four-character text, so
// learnerId accepts it as a matricula in a later Save or Load.
void FunctionsClass::AcertoMatriculaEmail() {
    if (!learner_.matricula || learner_.matricula->empty()) {
        learner_.matricula = "NULL";
        log("Editei a matricula: " + *learner_.matricula);
    }
    if (!learner_.email || learner_.email->empty()) {
        learner_.email = "NULL";
        log("Editei o email: " + *learner_.email);
    }
}

// Toggles the stopwatch. Starting resets the elapsed time; stopping leaves `myTimer` and
// `MeuTimer` readable.
void FunctionsClass::ChangeTimer() {
    if (StartCount) {
        StartCount = false;
    } else {
        myTimer = 0;
        StartCount = true;
    }
}

void FunctionsClass::update(float dt) {
    if (!StartCount) return;
    // The fraction is kept in `myTimer` and rounded afresh each frame, so rounding errors do not
    // add up in `MeuTimer`.
    myTimer += dt;
    // Nearest whole second, halves to the even one (2.5 -> 2, 3.5 -> 4).
    MeuTimer = int32_t(std::nearbyint(myTimer));
    log("Timer: " + std::to_string(MeuTimer));
}

void FunctionsClass::ShowMsg(std::string msg) {
    if (!popupErro) {
        log("message not shown (this screen has no popup): " + msg);
        return;
    }
    // The popup is activated before its text is looked up, so it opens even when the text node is
    // not found.
    popupErro->setActive(true);
    // The lookup depends on the popup's child order; rearranging its children breaks it.
    engine::Node* panel = popupErro->child(3);
    engine::Node* text = panel ? panel->child(0) : nullptr;
    if (!text) {
        log("message not shown (the popup has no text at child 3, child 0): " + msg);
        return;
    }
    text->setText(msg);
}

void FunctionsClass::ClosePopup() {
    if (popupErro) popupErro->setActive(false);
}

}  // namespace record
