#pragma once

// The stream option of the cell cache attributes. While it is set, no family of cache attribute writes or reads a
// record; reading still empties the attribute. Off when the library loads.
class MekRIXUVCacheZDQUtils {
 public:
  static bool GetOptionStreamEmptyAttr() { return _StreamEmptyAttr; }
  static void SetOptionStreamEmptyAttr(bool streamEmpty) { _StreamEmptyAttr = streamEmpty; }

 private:
  static inline bool _StreamEmptyAttr = false;
};
