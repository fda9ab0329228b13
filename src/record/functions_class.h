#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/storage.h"
#include "record/data_model.h"

namespace record {

// The learner-record service a screen carries: learner file (save, load, list, clear),
// the activity stopwatch and the message popup.
class FunctionsClass : public engine::Component {
public:
    explicit FunctionsClass(DataModel& learner) : learner_(learner) {}

    void update(float dt) override;  // advances the stopwatch

    // A save logs the size of the older bytes kept after the record above this.
    static constexpr uint64_t kLargeTail = 1024 * 1024;

    // Shown on the screen's message popup when a save fails.
    static constexpr const char* kSaveFailedMessage =
        "Não foi possível salvar o progresso · Progress could not be saved";

    // Writes the learner file; then opens `screen` when it is not empty.
    // Returns false when the file could not be written: nothing opens then, the learner
    // state stays as it is and the message popup says so.
    bool Save(std::string screen);
    // Copies the current learner's file into the learner state, if it exists.
    // Returns false when an existing file could not be read (state unchanged).
    bool Load();
    void GetUsers();
    // Whether a file can be written in the data folder (a small file is written and
    // removed); the reason in `error` when not.
    bool dataFolderWritable(std::string& error);
    void LimpaDados();
    void AcertoMatriculaEmail();
    void LoadData_User();
    void ChangeTimer();
    void ShowMsg(std::string msg);
    // Hides the message popup (its close button).
    void ClosePopup();

    // The learner file's full path for a learner id.
    std::string filePath(const std::string& id) const;

    float myTimer = 0;
    bool StartCount = false;
    int32_t MeuTimer = 0;
    std::string meu_id;
    std::string meuArquivo;
    std::string splitString;
    engine::Node* loading = nullptr;
    engine::Node* popupErro = nullptr;
    int32_t i = 0;

private:
    // Encodes the learner state and swaps it in as the learner file; false (logged) when
    // it could not be written.
    bool writeLearnerFile();
    // What the entry at a learner file's path is; a link or other non-file is logged as
    // refused, with what was therefore not done ("saved", "loaded").
    engine::Storage::EntryKind learnerFileKind(const std::string& path, const std::string& notDone);
    // Before a save over `path`: moves an existing file that holds no readable learner
    // record aside; `keepTail` tells that a readable old file is there, whose bytes after
    // the new record stay. false (logged) when the save must not go on: the entry is not a
    // regular file, or an unreadable file could not be moved aside.
    bool prepareReplace(const std::string& path, bool& keepTail);
    enum class RecordRead { Read, CannotRead, NotARecord };
    // How much of a learner file is read first: far more than a record takes.
    static constexpr size_t kRecordReadStart = 64 * 1024;
    // Reads the record at the start of a learner file into `into` (left as it is unless
    // Read); the reason in `problem` otherwise.
    RecordRead readRecord(const std::string& path, DataModel& into, std::string& problem);
    // The progress download that LoadData_User starts (it ends with the screen).
    engine::Routine LoadDataFromUser();

    DataModel& learner_;
    nlohmann::json ServerArray;
    std::string AccountURL;
    std::string AccountURL_Load;
    nlohmann::json MyArray;
};

}  // namespace record
