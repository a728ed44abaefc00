#pragma once
// Facts about the running build that the SDK's switches depend on.
namespace ZandorSDKSlim {

class BuildInfo {
 public:
  // A development build enables the debug switches of the configuration. Builds without NDEBUG
  // are development builds unless told otherwise.
  static bool IsDevelopmentBuild() { return s_IsDevelopmentBuild; }
  static void SetDevelopmentBuild(bool i_Value) { s_IsDevelopmentBuild = i_Value; }
  // Running inside an authoring tool (never, for the game itself).
  static bool IsEditor() { return s_IsEditor; }
  static void SetEditor(bool i_Value) { s_IsEditor = i_Value; }

 private:
#ifdef NDEBUG
  static inline bool s_IsDevelopmentBuild = false;
#else
  static inline bool s_IsDevelopmentBuild = true;
#endif
  static inline bool s_IsEditor = false;
};

}  // namespace ZandorSDKSlim
