#pragma once
#include "engine/component.h"

namespace record {
struct DataModel;
}

namespace shell {

// Registers the component types of the app shell.
void registerShellComponents(engine::ComponentRegistry& registry, record::DataModel& learner);

// The parts of the shell, each registered by its own file:
// learner chooser and account login with its branch directory (account_components.cpp),
void registerAccountComponents(engine::ComponentRegistry& registry, record::DataModel& learner);
// menus, settings and the checkpoint journey (menu_components.cpp),
void registerMenuComponents(engine::ComponentRegistry& registry, record::DataModel& learner);
// the partner-platform login (partner_login_components.cpp).
void registerPartnerLoginComponents(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace shell
