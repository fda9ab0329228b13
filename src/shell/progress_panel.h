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

    // One mark of a row: a result slot, named by the entries of the activities that write
    // it ("3 + 4" for ck2q3l3 and ck2q3l4, which share slot M), and its best possible points.
    struct Mark {
        char slot;
        std::string label;
        int best;
        int planets;  // the activities in the mark: each shows its star
    };
    // One row of the panel: the object that shows its stars and the slots it counts.
    struct Row {
        std::string object;  // "estrelas_cp1"; its points go to "pontos_cp1"
        record::Family family;
        std::string slots;  // one letter per slot; ck2q3l3 and ck2q3l4 share slot M
        std::vector<Mark> marks;
        bool scored;  // false for AR, which scores no points
    };
    static const std::vector<Row>& rows();
    // The stars of a row: each mark's label and a filled star when finished, an empty
    // circle when not: "1 ⭐   2 ⚪   3 + 4 ⭐⭐   5 ⚪".
    static std::string stars(record::DataModel& learner, const Row& row);
    // Each mark's points against its best possible: "1: 120/130 · 2: –/50 ..." ("–": not played).
    static std::string points(record::DataModel& learner, const Row& row);
    // Told under the panel: the two planets that share one result.
    static constexpr const char* kSharedNote =
        "3 + 4: os dois planetas do Checkpoint 3 têm um só resultado · Planets 3 and 4 of Checkpoint 3 share one result";
    // "Olá, NAME!" with the name the chooser shows, or "Olá!" without a learner.
    static std::string greeting(const record::DataModel& learner, const std::string& partnerSuffix);

    engine::Node* progresso = nullptr;
    engine::Node* saudacao = nullptr;

private:
    record::DataModel& learner_;
};

}  // namespace shell
