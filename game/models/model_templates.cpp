/*
 * Registers one factory per environment name; each factory keeps only a view, so the name's
 * characters must outlive it.
 */
#include "game/models/model_templates.h"

#include "game/models/environment_builder.h"
#include "sdk/core/template_library.h"

#include <string>

void RegisterModelTemplates() {
  for (std::string_view name : EnvironmentNames()) {
    ZandorSDKSlim::TemplateLibrary::Register(std::string(name), [name](engine::Transform* i_Parent) {
      return BuildEnvironment(name, i_Parent);
    });
  }
}
