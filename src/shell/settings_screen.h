#pragma once
#include <string>

#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace shell {

// The settings screen: program version, current learner, logout, and the delete of the
// learner's file after a confirmation.
class Settings : public engine::Component {
public:
    explicit Settings(record::DataModel& learner) : learner_(learner) {}
    void opened() override;

    void DeleteFnc();
    void OK_clicked();
    void Closepop();
    void AskUser(std::string msg);
    void LogoutFnc();
    void VoltaItens();
    void gotoLearnerFiles();

    engine::Node* txt_tmp = nullptr;
    engine::Node* app_version = nullptr;
    engine::Node* resumo = nullptr;  // the learner's activities done and total time
    engine::Node* loading = nullptr;
    engine::Node* popUp_Box = nullptr;
    record::FunctionsClass* Functions = nullptr;
    bool CancelPressed = true;
    std::string filePath;
    std::string meu_id;

private:
    record::DataModel& learner_;
};

}  // namespace shell
