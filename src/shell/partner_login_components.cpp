/*
 * Hands the registry and the learner on to registerPartnerLogin, which defines the component.
 */
#include "shell/partner_login.h"
#include "shell/shell_components.h"

namespace shell {

void registerPartnerLoginComponents(engine::ComponentRegistry& registry, record::DataModel& learner) {
    registerPartnerLogin(registry, learner);
}

}  // namespace shell
