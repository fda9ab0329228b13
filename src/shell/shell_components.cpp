/*
 * Tells the component registry how to build the shell's start-up, back-key and link components,
 * then passes the same registry and learner on to the account, menu and partner-login groups.
 */
#include "shell/shell_components.h"

#include "record/functions_class.h"
#include "shell/back_key.h"
#include "shell/screen_link.h"
#include "shell/startup.h"

namespace shell {

// The factories keep `learner` by reference, so it must outlive the registry and the components
// built from it.
void registerShellComponents(engine::ComponentRegistry& registry, record::DataModel& learner) {
    registry.define<initial>("initial", [] { return std::make_unique<initial>(); }).op("StartApp", &initial::StartApp);
    registry.define<intro>("intro", [&learner] { return std::make_unique<intro>(learner); })
        .ref("Functions", "FunctionsClass", &intro::Functions);
    registry.define<SceneControl>("SceneControl", [] { return std::make_unique<SceneControl>(); });
    registry.define<ScreenLink>("ScreenLink", [] { return std::make_unique<ScreenLink>(); }).op("Open", &ScreenLink::Open);
    registerAccountComponents(registry, learner);
    registerMenuComponents(registry, learner);
    registerPartnerLoginComponents(registry, learner);
}

}  // namespace shell
