#include "shell/shell_components.h"

namespace shell {

void registerPartnerLoginComponents(engine::ComponentRegistry&, record::DataModel&) {}

}  // namespace shell
