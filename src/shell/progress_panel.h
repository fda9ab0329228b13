#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "record/learner.h"

namespace record {
struct DataModel;
}

namespace shell {

// The main menu's "my progress" panel and greeting: a row of stars per menu of the
// activity table (the checkpoint groups, the games, the AR activities), one star per
// result slot finished at least once, read from the learner state when the panel opens
// (nothing is stored).
class ProgressPanel : public engine::Component {
public:
    explicit ProgressPanel(record::DataModel& learner) : learner_(learner) {}

    void opened() override;  // greets the learner by name
    void ShowProgress();
    void HideProgress();

    // One row of the panel: the object that shows its stars and the slots it counts.
    struct Row {
        std::string object;
        record::Family family;
        std::string slots;  // one letter per slot; ck2q3l3 and ck2q3l4 share slot M
    };
    static const std::vector<Row>& rows();
    // The stars of a row: a filled star per finished activity, an empty circle per other.
    static std::string stars(record::DataModel& learner, const Row& row);
    // "Olá, NAME!" with the name the chooser shows, or "Olá!" without a learner.
    static std::string greeting(const record::DataModel& learner, const std::string& partnerSuffix);

    engine::Node* progresso = nullptr;
    engine::Node* saudacao = nullptr;

private:
    record::DataModel& learner_;
};

}  // namespace shell
