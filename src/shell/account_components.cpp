#include "shell/shell_components.h"

namespace shell {

void registerAccountComponents(engine::ComponentRegistry&, record::DataModel&) {}

}  // namespace shell
