/*
 * Holds object templates in one map shared by all callers and builds objects from them by name.
 * Names must be registered before Instantiate can use them; it looks them up through Find.
 */
#include "sdk/core/template_library.h"

#include "engine/core/log.h"

#include <map>

namespace ZandorSDKSlim {

namespace {
// Created on first call, so registering during static initialisation works. The transparent
// comparator lets a string_view be looked up without building a string.
std::map<std::string, engine::Template, std::less<>>& Templates() {
  static std::map<std::string, engine::Template, std::less<>> s_Templates;
  return s_Templates;
}
}  // namespace

void TemplateLibrary::Register(std::string i_Name, engine::Template i_Template) {
  // An existing name gets its template replaced.
  Templates()[std::move(i_Name)] = std::move(i_Template);
}

void TemplateLibrary::Unregister(std::string_view i_Name) {
  if (auto it = Templates().find(i_Name); it != Templates().end()) Templates().erase(it);
}

const engine::Template* TemplateLibrary::Find(std::string_view i_Name) {
  auto it = Templates().find(i_Name);
  return it == Templates().end() ? nullptr : &it->second;
}

engine::GameObject* TemplateLibrary::Instantiate(std::string_view i_Name, std::string_view i_User,
                                                 engine::Transform* i_Parent) {
  const engine::Template* found = Find(i_Name);
  // A registered but empty template is treated like an unknown name.
  if (!found || !*found) {
    engine::Log::Warning("{}: no object template named \"{}\" is registered", i_User, i_Name);
    return nullptr;
  }
  return engine::Instantiate(*found, i_Parent);
}

void TemplateLibrary::Clear() { Templates().clear(); }

}  // namespace ZandorSDKSlim
