#pragma once
// Object templates by name: configuration assets name the templates they use (debug overlays,
// effects, environments) and the game registers the builders under those names.
#include "engine/core/world.h"

#include <string>
#include <string_view>

namespace ZandorSDKSlim {

class TemplateLibrary {
 public:
  static void Register(std::string i_Name, engine::Template i_Template);
  static void Unregister(std::string_view i_Name);
  // Null when nothing is registered under the name.
  static const engine::Template* Find(std::string_view i_Name);
  // Instantiates the named template under i_Parent; null, with a warning naming i_User and the
  // template, when the name is empty or unknown.
  static engine::GameObject* Instantiate(std::string_view i_Name, std::string_view i_User,
                                         engine::Transform* i_Parent = nullptr);
  static void Clear();
};

}  // namespace ZandorSDKSlim
