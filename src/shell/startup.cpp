#include "shell/startup.h"

#include "engine/engine.h"
#include "record/data_model.h"
#include "record/functions_class.h"

namespace shell {

namespace {
// Half a frame: a listing just finishing is waited for, a disk in the middle of a slow
// flush is not.
constexpr double kMostListingWaitInFrame = 0.008;
}  // namespace

// --- initial --------------------------------------------------------------

void initial::update(float) {
    log("<tessel>ANDROID GO!!!!!");
    // The data path is checked for an expansion file as the original device did;
    // the answer only goes to the log.
    const std::string& dataPath = engine().storage().dataDir();
    bool hasObb = dataPath.find(".obb") != std::string::npos;
    log("<tessel>Procurar obb em: " + dataPath + " ->>" + (hasObb ? "True" : "False"));
    // Set once the wait has been started, whatever `hasObb` says. The first frame passes this
    // test; later frames return here, so CheckSetUp is not started again.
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
    // The listing runs on the file worker and is finished long before this (or within a
    // few milliseconds), unless it is queued behind a save that waits for a slow disk: the
    // splash then stays on, its frames drawn, until the listing is done (waiting for it
    // inside one frame froze the screen for a second), and the chooser opens with the
    // whole list.
    // Only the first frame waits (a listing about to finish); the frames after only look.
    const std::string dataDir = engine().storage().dataDir();
    double mostWait = kMostListingWaitInFrame;
    while (!engine().files().waitFor(dataDir, mostWait)) {
        mostWait = 0;
        co_await engine::nextFrame();
    }
    engine().open("select_users");
}

}  // namespace shell
