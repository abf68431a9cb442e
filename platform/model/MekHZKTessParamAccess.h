#pragma once

#include "platform/math/MekTolerance.h"
#include "platform/system/MekStatus.h"

class MekSoftwareConfiguration;

enum MekGMTessAccuracyLevel : int {
  MekGMTessAccuracyFine = 0,
  MekGMTessAccuracyMedium = 1,
  MekGMTessAccuracyCoarse = 2
};

// Tells an application which sag to ask for on a model of a given scale.
//
// Every getter writes its result, even when it fails. Those that depend on the scale fail without a scale category.
class MekHZKTessParamAccess {
 public:
  virtual ~MekHZKTessParamAccess() = default;

  virtual void SetSoftwareConfiguration(MekSoftwareConfiguration* configuration) = 0;
  virtual MekSoftwareConfiguration* GetSoftwareConfiguration() const = 0;
  // Whether the answers are those that the running software would give.
  virtual bool IsUpToDate() const = 0;
  virtual MekRIXScaleCategory GetScaleCategory() const = 0;
  virtual const MekTolerance& GetRIXTolerance() const = 0;

  virtual MekStatus GetAccuracySagValue(MekGMTessAccuracyLevel level, double& sag) const = 0;
  virtual MekStatus GetOptimizedSagValue(double& sag) const = 0;
  virtual MekStatus GetMinMaxSagValues(double& smallest, double& largest) const = 0;

  // The sags of three product profiles.
  virtual MekStatus GetBrisaProfileSagValue(double& sag) const = 0;
  virtual MekStatus GetCorinProfileSagValue(double& sag) const = 0;
  virtual MekStatus GetArvelProfileSagValue(double& sag) const = 0;

  // The three sag modes. Each fails for an argument of zero.
  virtual MekStatus GetSagValueForFixedMode(double unscaled, double& sag) const = 0;
  virtual MekStatus GetSagValueForProportionnalMode(double size, double percentage, double& sag) const = 0;
  virtual MekStatus GetAutomaticSagValueForAdaptiveMode(double size, double& sag) const = 0;
};
