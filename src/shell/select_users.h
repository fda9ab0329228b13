#pragma once
#include <array>
#include <string>

#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace shell {

// Shows the loading indicator and opens `screen`. When the screen does not open (no
// design yet, or a broken one) the engine stays here; the indicator is then hidden on
// the next frame so that the screen does not stay blocked behind it.
void openBehindLoading(engine::Component& self, engine::Node* loading, const std::string& screen);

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
