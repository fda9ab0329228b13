#include "shell/startup.h"

#include "activity/activity_table.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "shell/screen_order.h"

namespace shell {

// --- initial --------------------------------------------------------------

void initial::update(float) {
    log("<tessel>ANDROID GO!!!!!");
    // The data path is checked for an expansion file as the original device did;
    // the answer only goes to the log.
    const std::string& dataPath = engine().storage().dataDir();
    bool hasObb = dataPath.find(".obb") != std::string::npos;
    log("<tessel>Procurar obb em: " + dataPath + " ->>" + (hasObb ? "True" : "False"));
    if (obbisok) {
        log("NADA de OBB file...");
        return;
    }
    log("Achei o OBB file!");
    startRoutine(CheckSetUp());
    obbisok = true;
}

void initial::StartApp() {
    loading = true;
    engine().open(nextScene);
}

engine::Routine initial::CheckSetUp() {
    log("<tessel>Check called!");
    co_await engine::seconds(1);
    loading = true;
    engine().open(nextScene);
}

// --- intro ------------------------------------------------------------------

void intro::opened() {
    learner_.my_level = std::string("intro");
    log("<tessel>Application Version : " + engine().version());
    Functions->GetUsers();
    startRoutine(PassarTempo());
    engine().analytics().event("App launched");
}

engine::Routine intro::PassarTempo() {
    log(">>>" + std::to_string(learner_.users.size()) + " <> " + std::to_string(array_tamanho));
    co_await engine::seconds(2);
    // The listing runs on the file worker and is finished long before this; on a disk
    // that slow, the chooser still opens now, with the whole list.
    engine().files().waitFor(engine().storage().dataDir());
    engine().open("select_users");
}

// --- SceneControl -------------------------------------------------------------

std::string SceneControl::backTarget(int i, const engine::ScreenTable& table) {
    // The first 45 screens go by their positions.
    if (i < kFixedScreens) {
        if (i >= 4 && i <= 11) return "menu_jogos";
        if (i == 12 || i == 16 || i == 23) return "menu";
        if (i >= 13 && i <= 15) return "ar-menu";
        if ((i >= 17 && i <= 22) || (i >= 26 && i <= 44)) return "checkpoint_intro";
    } else if (const std::string* name = table.name(i)) {
        // An activity added after them goes where its family's activities go.
        if (const activity::ActivityRow* row = activity::findActivity(*name)) return row->group().backTarget;
    }
    const std::string* before = table.name(i - 1);
    return before ? *before : std::string();
}

void SceneControl::opened() { sceneIndex = screen().position(); }

void SceneControl::update(float) {
    if (!engine().input().backKeyDown()) return;
    std::string target = backTarget(sceneIndex, engine().table());
    if (!target.empty()) engine().open(target);
}

}  // namespace shell
