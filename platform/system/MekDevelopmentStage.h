#pragma once

// Whether the modeller runs as a development build, which turns on checks that cost time. False unless it is set.
class MekDevelopmentStage {
 public:
  static bool IsActive() { return _Active; }
  // Answers the earlier value.
  static bool SetActive(bool active) {
    const bool earlier = _Active;
    _Active = active;
    return earlier;
  }

 private:
  static inline bool _Active = false;
};

inline bool MekDevelopmentStage_IsActive() { return MekDevelopmentStage::IsActive(); }
