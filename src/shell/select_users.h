#pragma once
#include <array>
#include <string>

#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace shell {

// The learner chooser: one big button per learner found on the device, a button for a
// new learner and one straight to the main menu.
class selectusers : public engine::Component {
public:
    explicit selectusers(record::DataModel& learner) : learner_(learner) {}

    void opened() override;
    void chamaUser(int i);
    void GotoLogin();
    void GotoMenu();

    // The label of a learner button: long entries are cut to 25 characters and "...",
    // short ones lose the partner e-mail suffix when they contain it.
    static std::string buttonLabel(const std::string& entry, const std::string& partnerSuffix);
    // Height of the list's content area for `count` learners.
    static float contentHeight(int count);

    record::FunctionsClass* Functions = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* UserList = nullptr;
    engine::Node* Modelo_user = nullptr;
    int array_tamanho = 0;

private:
    record::DataModel& learner_;
    std::array<engine::Node*, 100> users{};
};

}  // namespace shell
