#pragma once
#include <cstdint>
#include <functional>
#include <memory>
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
    explicit FunctionsClass(DataModel& learner);

    void update(float dt) override;  // advances the stopwatch

    // A save logs the size of the older bytes kept after the record above this.
    static constexpr uint64_t kLargeTail = 1024 * 1024;

    // Shown on the screen's message popup when a save fails.
    static constexpr const char* kSaveFailedMessage =
        "Não foi possível salvar o progresso · Progress could not be saved";

    // Writes the learner file from the learner state as it is now; then opens `screen`
    // when it is not empty. When the file could not be written nothing opens, the learner
    // state stays as it is and the message popup says so. The write may finish on the file
    // worker after this returns: false says it has failed already, true that it has
    // not (yet); saveThen tells the outcome.
    bool Save(std::string screen);
    // Save, then `then` with whether the file was written, on the frame loop, after the
    // screen is asked for (or the popup shown); not called when this screen has ended.
    bool saveThen(std::string screen, std::function<void(bool written)> then);
    // Copies the current learner's file into the learner state, if it exists (after a
    // save of it still being written).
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
    // What follows a save once its outcome is known.
    void saved(bool written, const std::string& screen, const std::function<void(bool)>& then);
    // Fills the list of learners from the data folder's "*.dat" names.
    void takeUsers(const std::vector<std::string>& names);
    // The progress download that LoadData_User starts (it ends with the screen).
    engine::Routine LoadDataFromUser();

    DataModel& learner_;
    // Expires with this component: results of file work it asked for check it.
    std::shared_ptr<bool> alive_;
    nlohmann::json ServerArray;
    std::string AccountURL;
    std::string AccountURL_Load;
    nlohmann::json MyArray;
};

}  // namespace record
