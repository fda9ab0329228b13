/*
 * Keeps the learner state in step with one file per learner, and runs the stopwatch and message
 * popup of a screen. The learner id taken from the shared state picks the file, so matricula and
 * email must be in place before a save or load. A save encodes the state, deals with what already
 * lies at the path, and only then replaces the file. Failures are logged and returned as false; a
 * failed save also shows a message to the learner.
 */
#include "record/functions_class.h"

#include <cmath>

#include "engine/engine.h"
#include "record/learner.h"
#include "record/learner_file.h"

namespace record {

// With the starting project name and a name part "abc", the file is userMV02_abc.dat in the data
// folder. An absent project name counts as empty.
std::string FunctionsClass::filePath(const std::string& id) const {
    return engine().storage().dataDir() + "/" + learner_.projectName.value_or("") + fileNamePart(id) + ".dat";
}

bool FunctionsClass::Save(std::string screen) {
    if (!writeLearnerFile()) {
        // The learner state keeps the result; the child is told it was not kept on the
        // device, rather than seeing nothing and losing it.
        ShowMsg(kSaveFailedMessage);
        return false;
    }
    log("<tessel>=====================================");
    // Comes after the write, so the screen opens only once the progress is on the device.
    if (!screen.empty()) engine().open(screen);
    return true;
}

bool FunctionsClass::writeLearnerFile() {
    log("<tessel>TENHO EMAIL: " + learner_.email.value_or(""));
    log("<tessel>TENHO MATRICULA: " + learner_.matricula.value_or(""));
    meu_id = learnerId(learner_);
    const std::string path = filePath(meu_id);
    log("VAMOS SALVAR OS DADOS!! >" + path);

    // Encoding finishes before anything on disk is touched, so an exception here leaves the
    // existing file in place.
    std::vector<uint8_t> content;
    try {
        content = encodeLearnerFile(learner_, engine().settings().get("library_name"));
    } catch (const std::exception& e) {
        log("the learner file " + path + " was not written: " + e.what());
        return false;
    }
    log("<tessel>SAVE DATa...");
    log(learner_.PlayerCards_Array.value_or(""));

    std::string error;
    // Must come directly before the replace: it may extend `content` or move the old file away. It
    // logs its own refusals.
    if (!prepareReplace(path, content)) return false;
    if (!engine().storage().replace(path, content, true, error)) {
        log("the learner file " + path + " was not written: " + error);
        return false;
    }
    return true;
}

engine::Storage::EntryKind FunctionsClass::learnerFileKind(const std::string& path, const std::string& notDone) {
    engine::Storage::EntryKind kind = engine().storage().entryKind(path);
    if (kind == engine::Storage::EntryKind::Other)
        log("the learner file " + path + " is not a regular file; it is left alone and nothing was " + notDone);
    return kind;
}

bool FunctionsClass::prepareReplace(const std::string& path, std::vector<uint8_t>& content) {
    engine::Storage& storage = engine().storage();
    switch (learnerFileKind(path, "saved")) {
    case engine::Storage::EntryKind::Missing: return true;
    case engine::Storage::EntryKind::Other: return false;
    case engine::Storage::EntryKind::File: break;
    }
    std::vector<uint8_t> old;
    std::string problem;
    if (storage.read(path, old, problem)) {
        // The old file is decoded into a throwaway state purely to learn whether it is readable;
        // decoding into `learner_` would overwrite the progress about to be saved.
        DataModel scratch;
        if (auto unreadable = decodeLearnerFile(old, scratch)) problem = *unreadable;
        else problem.clear();
    }
    // An empty `problem` stands for a readable old file. With 500 old bytes and 450 new ones, old
    // bytes 450 to 499 are appended and the file keeps its 500 bytes.
    if (problem.empty()) {
        // The file is rewritten from its first byte without being shortened: where the
        // old content was longer, its tail stays after the new stream (readers stop at
        // the end).
        if (old.size() > content.size()) content.insert(content.end(), old.begin() + long(content.size()), old.end());
        return true;
    }
    // A file that holds no readable learner record may still be someone's progress that
    // a later version or a person can recover: it is moved aside, never overwritten.
    std::string aside = path + ".unreadable";
    // Tries .unreadable, then .unreadable-2, .unreadable-3 and so on until a name is free, so
    // files set aside earlier are kept.
    for (int n = 2; storage.entryKind(aside) != engine::Storage::EntryKind::Missing; ++n)
        aside = path + ".unreadable-" + std::to_string(n);
    std::string error;
    if (!storage.rename(path, aside, error)) {
        log("the learner file " + path + " could not be read (" + problem + ") nor moved aside (" + error +
            "); it is left as it is and nothing was saved");
        return false;
    }
    log("the learner file " + path + " could not be read (" + problem + "); it was moved aside to " + aside +
        " and a new one is written");
    return true;
}

// A missing file counts as success: the state stays as it was and `logado` is not set, so true
// alone does not mean that data was read.
bool FunctionsClass::Load() {
    meu_id = learnerId(learner_);
    const std::string path = filePath(meu_id);
    log("<tessel>LOAD no FILE: " + path);
    switch (learnerFileKind(path, "loaded")) {
    case engine::Storage::EntryKind::Missing: return true;
    case engine::Storage::EntryKind::Other: return false;
    case engine::Storage::EntryKind::File: break;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine().storage().read(path, bytes, error)) {
        log("the learner file " + path + " could not be read: " + error);
        return false;
    }
    if (auto problem = decodeLearnerFile(bytes, learner_)) {
        log("the learner file " + path + " is not a readable learner record: " + *problem);
        return false;
    }
    // Set after decoding, so it replaces whatever value the file held for this field.
    learner_.logado = true;
    log("<tessel>PEGUEI OS DADOS: " + learner_.matricula.value_or(""));
    log(learner_.PlayerCards_Array.value_or(""));
    return true;
}

// Collects learner ids from file names alone, without opening the files. For "userMV02_abc.dat"
// the nine-character prefix is cut, leaving "abc.dat", and dropping the last four characters gives
// "abc" for idFromFileNamePart.
void FunctionsClass::GetUsers() {
    log("<tessel>ENTREI NO GET USERS...");
    const std::string prefix = learner_.projectName.value_or("");
    for (const std::string& name : engine().storage().list(engine().storage().dataDir(), "*.dat")) {
        // `i` is the next index to fill; stopping at the array size keeps the write below within
        // its 100 entries.
        if (i >= int32_t(learner_.users.size())) break;
        // The prefix is looked for in the file's own name, so that a data folder whose
        // path happens to contain it cannot confuse the listing.
        size_t at = prefix.empty() ? std::string::npos : name.find(prefix);
        if (at == std::string::npos) continue;
        meuArquivo = name.substr(at + prefix.size());
        // Four characters or fewer leave nothing before ".dat", so there is no id to list.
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
