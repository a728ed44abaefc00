#pragma once
// One menu screen: a component on a scene object below the registry. Opening and closing tell
// the screen manager at the start and at the end; the base shows and hides its own object at
// once, subclasses animate or delay in OpenAnim / CloseAnim and call OnScreenOpenEnd /
// OnScreenCloseEnd when done.
#include "engine/core/component.h"

namespace ZandorSDKSlim::MenuManagerV1 {

class MenuScreenBase : public engine::Component {
 public:
  // On a game reset the screen's own object is deactivated when true, activated when false.
  bool HideOnReset = true;

  virtual void Open();
  virtual void OnScreenOpenStart();
  virtual void OpenAnim();
  virtual void OnScreenOpenEnd();
  virtual void Close();
  virtual void OnScreenCloseStart();
  virtual void CloseAnim();
  virtual void OnScreenCloseEnd();
  // Debug commands: only while a world runs.
  virtual void OpenDebug();
  virtual void CloseDebug();

  void Reset();
};

}  // namespace ZandorSDKSlim::MenuManagerV1
