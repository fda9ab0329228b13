#pragma once
#include <string>
#include <vector>

#include "activity/activity_info.h"
#include "activity/end_view.h"
#include "engine/component.h"
#include "record/functions_class.h"

namespace ar {

// What a drop cell of the sorter adds to the toolkit's cell: the kind of item it takes
// and whether it holds a right one. On a drop-only cell it judges every drop (the
// acceptance rule); in any kind of cell, an item placed there marks it right.
class DragDropCell : public engine::Component {
public:
    void opened() override;
    void ending() override;
    // The toolkit's drop on this cell has been handled: a right item that is in no cell
    // (the toolkit did not place it) is removed.
    void DropEnd();

    bool dargOK = false;
    std::string whatIsMyDrop;

    // The first item dropped on this cell was a right one (what the end view counts).
    bool rightAtFirstDrop() const { return rightAtFirstDrop_; }

private:
    bool accept(engine::Node& item);
    void showRefused(const engine::Node& item);

    bool judged_ = false;  // a drop on this cell has been judged
    bool rightAtFirstDrop_ = false;
};

// What an item of the sorter adds to the toolkit's item: its kind and its sound.
class DragDropItem : public engine::Component {
public:
    std::string dropName;
    engine::SoundSource* audioClip = nullptr;
};

// The drag-and-drop sorter of "ar1": every right drop plays the item's sound and checks
// whether every cell of `drops` holds a right item; the first time they all do, the end
// view shows (its words weigh the cells whose first drop was right against all of them)
// and the seconds are stored in slot A.
class DragAndDropGame : public engine::Component {
public:
    DragAndDropGame(record::DataModel& learner, const activity::ActivityInfo& info);
    ~DragAndDropGame() override;

    void opened() override;
    void VerificaGame(engine::SoundSource* clip);
    void SaveDados();

    static DragAndDropGame* instance;
    std::vector<std::string> drops;  // names of the target cells, resolved when opened
    engine::SoundSource* audioSource = nullptr;
    bool GameSaved = false;
    record::FunctionsClass* Functions = nullptr;
    engine::Node* fim = nullptr;  // the end view, shown once complete (optional)

    // The cells whose first drop was right, against all the cells of `drops`.
    activity::Result result() const;

private:
    record::DataModel& learner_;
    activity::ActivityInfo info_;
    std::vector<DragDropCell*> cells_;
};

void defineDragAndDrop(engine::ComponentRegistry& registry, record::DataModel& learner,
                       const activity::ActivityInfo& info);

}  // namespace ar
