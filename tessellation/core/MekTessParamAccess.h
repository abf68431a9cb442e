#pragma once

#include <memory>

#include "platform/model/MekHZKTessParamAccess.h"
#include "platform/system/MekSoftwareConfiguration.h"

class MekGeoFactory;

// The library's sag policy: a table of factors, multiplied by the scale of a tolerance object that it does not own.
class MekTessParamAccess : public MekHZKTessParamAccess {
 public:
  // Without a factory the default tolerance is used. The configuration may be null too.
  MekTessParamAccess(MekGeoFactory* factory, MekSoftwareConfiguration* configuration);
  explicit MekTessParamAccess(const MekTolerance& tolerance);
  explicit MekTessParamAccess(MekRIXScaleCategory category);

  void SetSoftwareConfiguration(MekSoftwareConfiguration* configuration) override;
  MekSoftwareConfiguration* GetSoftwareConfiguration() const override { return _Configuration.Get(); }
  bool IsUpToDate() const override;
  MekRIXScaleCategory GetScaleCategory() const override { return _Category; }
  const MekTolerance& GetRIXTolerance() const override { return _Tolerance; }

  MekStatus GetAccuracySagValue(MekGMTessAccuracyLevel level, double& sag) const override;
  MekStatus GetOptimizedSagValue(double& sag) const override;
  MekStatus GetMinMaxSagValues(double& smallest, double& largest) const override;
  MekStatus GetBrisaProfileSagValue(double& sag) const override;
  MekStatus GetCorinProfileSagValue(double& sag) const override;
  MekStatus GetArvelProfileSagValue(double& sag) const override;
  MekStatus GetSagValueForFixedMode(double unscaled, double& sag) const override;
  MekStatus GetSagValueForProportionnalMode(double size, double percentage, double& sag) const override;
  MekStatus GetAutomaticSagValueForAdaptiveMode(double size, double& sag) const override;

 private:
  // The row of the sag table that belongs to a level. So far there is one.
  static int GetVersionIDFromRIXLevel(MekRIXLevel) { return 0; }
  // Likewise the rule of the adaptive mode.
  static int Get_AdaptiveQualityVersionFromRIXLevel(MekRIXLevel) { return 1; }

  void UpdateVersioningInformation();
  double GetScaleValue() const { return _Tolerance.GetScale(); }
  // Writes the factor times the scale or, failing for want of a scale, the factor itself.
  MekStatus UpdateValueByScale(double factor, double& sag) const;

  const MekTolerance& _Tolerance;
  MekRIXScaleCategory _Category;
  MekRef<MekSoftwareConfiguration> _Configuration;
  MekRIXLevel _Level = GetKvdRIXLevel();
  int _VersionID = GetVersionIDFromRIXLevel(_Level);
  int _AdaptiveQualityVersion = Get_AdaptiveQualityVersionFromRIXLevel(_Level);
};

// Null without a factory, and for the category that stands for no scale.
std::unique_ptr<MekTessParamAccess> MekCreateTessParamAccess(MekGeoFactory* factory,
                                                             MekSoftwareConfiguration* configuration);
std::unique_ptr<MekTessParamAccess> MekCreateTessParamAccess(MekRIXScaleCategory category);
