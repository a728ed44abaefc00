#pragma once
// One promoted game of the cross-promotion window: where its store pages are and the clip that
// shows it.
#include "engine/video/video_clip.h"

#include <string>

namespace engine {
class ContentReader;
}

namespace ZandorSDKSlim {

struct AdConfiguration {
  bool IOS = false;
  std::string IOSAppID;  // digits
  bool Android = false;
  std::string AndroidAppID;  // the store id, a package name ("com.studio.game")
  engine::VideoClip VideoClip;

  // The clip's path is relative to the content folder. An id that fails the link rules or a
  // clip that is missing is refused naming the field.
  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim
