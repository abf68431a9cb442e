#pragma once

class MekBody;
class MekSoftwareConfiguration;
class MekTessSettings;

// Measures a body before it is meshed, and proposes a larger sag where the given one would make too many triangles.
class MekTessellatePreAnalysis {
 public:
  virtual ~MekTessellatePreAnalysis() = default;

  // True when the body is safe with its sag; otherwise the caller should take the one of GetSafeAccuracyValue.
  virtual bool Run() = 0;

  // Always succeeds.
  virtual bool GetSafeAccuracyValue(double& sag) = 0;
};

// Null without a body. The caller deletes the result; the body and the settings must outlive it.
MekTessellatePreAnalysis* MekCreateTessellatePreAnalysis(MekBody* body, MekTessSettings& settings,
                                                         MekSoftwareConfiguration* configuration);
