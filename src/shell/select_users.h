#pragma once
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "shell/learner_marks.h"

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
    // The arrows beside the list: a page of whole rows down or up.
    void ProximaPagina();
    void PaginaAnterior();

    // The label of a learner button: long entries are cut to 25 characters and "...",
    // short ones lose the partner e-mail suffix when they contain it.
    static std::string buttonLabel(const std::string& entry, const std::string& partnerSuffix);
    // Height of the list's content area for `count` learners.
    static float contentHeight(int count);

    // The large first letter shown beside the learner's mark.
    static std::string initialOf(const std::string& label);
    // The key the buttons are shown in: the label without regard to letter case.
    static std::string sortKey(const std::string& label);

    static constexpr const char* kUnwritableFolderMessage =
        "A pasta de dados não pode ser gravada · Progress cannot be saved on this device";

    record::FunctionsClass* Functions = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* UserList = nullptr;
    engine::Node* Modelo_user = nullptr;
    int array_tamanho = 0;

private:
    // Puts the learner buttons in name order on screen (their names and entries stay).
    void showInNameOrder(engine::Node& btns);
    // Shows the "more below" sign when the buttons do not fit in the visible list.
    void showScrollHint();
    // Tells on the popup when the data folder cannot be written at all.
    void reportUnwritableDataFolder();
    // Reads the learners' marks, gives new learners theirs and writes them back.
    void giveMarks();
    float pageStep() const;
    float lastPageOffset() const;
    void scrollTo(float offset);

    record::DataModel& learner_;
    LearnerMarks marks_;
    std::array<engine::Node*, 100> users{};
};

}  // namespace shell
