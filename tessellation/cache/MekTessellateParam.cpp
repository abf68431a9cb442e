/*
 * Holds the precision and output options of one tessellation request and turns them into full
 * settings or a cache key. The options come from a sag, from a MekTessSettings or from a
 * MekRIXTessellateParam. In the second case a private copy of the settings is kept beside the
 * plain fields. GetTessSettings and Sag1D prefer that copy, while the key and IsEqualTo take their
 * other values from the fields, so the two must stay in agreement.
 */
#include "tessellation/cache/MekTessellateParam.h"

#include "platform/math/MekMathConstants.h"
#include "platform/model/MekRIXTessellateParam.h"
#include "tessellation/cache/CacheTolerance.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/core/MekTessSettings.h"

namespace {

constexpr double kDefaultMaxAngle = MekPI * 0.25;

std::unique_ptr<MekTessSettings> CopyOf(const MekTessSettings* settings) {
  return settings ? std::make_unique<MekTessSettings>(*settings) : nullptr;
}

}  // namespace

// With just a sag given, the step is left at infinity and the angle at a quarter of pi, 45
// degrees.
MekTessellateParam::MekTessellateParam(MekSoftwareConfiguration* configuration, double sag, Format_T format)
    : _Configuration(configuration),
      _Format(format),
      _MaxDeviation(sag),
      _MaxStep(MekMathInfinite),
      _MaxAngle(kDefaultMaxAngle) {}

MekTessellateParam::MekTessellateParam(MekSoftwareConfiguration* configuration, const MekTessSettings& settings)
    : _Configuration(configuration),
      _OwnedSettings(std::make_unique<MekTessSettings>(settings)),
      _MaxDeviation(settings.GetSag()),
      _MaxStep(settings.GetStep()),
      _MaxAngle(settings.GetMaxAngle()),
      _Regularize(settings.GetTessRegularize()),
      _AdaptiveQuality(settings.GetTessAdaptiveQuality()) {
  // When this flag is 0 the counts are not taken over, so values the settings still carry do not
  // reach the cache key or the comparison.
  if (settings.GetCalIsopare() != 0) {
    _NbIsoU = static_cast<unsigned short>(settings.GetNbIsoU());
    _NbIsoV = static_cast<unsigned short>(settings.GetNbIsoV());
  }
}

// No settings copy is made here, so Sag1D falls back on the maximum deviation and GetTessSettings
// builds its answer from the fields.
MekTessellateParam::MekTessellateParam(MekSoftwareConfiguration* configuration, const MekRIXTessellateParam& request)
    : _Configuration(configuration),
      _MaxDeviation(request.GetMaxDeviation()),
      _MaxStep(request.GetMaxStep()),
      _MaxAngle(request.GetMaxAngle()),
      _VertexNormals(request.GenerateVertexNormals()),
      _VertexUVs(request.GenerateVertexUVs()),
      _VertexWs(request.GenerateVertexWs()),
      _VertexTangents(request.GenerateVertexTangents()) {}

MekTessellateParam::MekTessellateParam(const MekTessellateParam& other)
    : _Configuration(other._Configuration),
      _OwnedSettings(CopyOf(other._OwnedSettings.get())),
      _Format(other._Format),
      _MaxDeviation(other._MaxDeviation),
      _MaxStep(other._MaxStep),
      _MaxAngle(other._MaxAngle),
      _NbIsoU(other._NbIsoU),
      _NbIsoV(other._NbIsoV),
      _Regularize(other._Regularize),
      _AdaptiveQuality(other._AdaptiveQuality),
      _VertexNormals(other._VertexNormals),
      _VertexUVs(other._VertexUVs),
      _VertexWs(other._VertexWs),
      _VertexTangents(other._VertexTangents) {}

MekTessellateParam& MekTessellateParam::operator=(const MekTessellateParam& other) {
  if (this == &other) return *this;
  // The copy comes first because duplicating the settings may throw, and *this is then still
  // unchanged. After the swaps, the old configuration and settings go with the temporary.
  MekTessellateParam copy(other);
  std::swap(_Configuration, copy._Configuration);
  std::swap(_OwnedSettings, copy._OwnedSettings);
  _Format = other._Format;
  _MaxDeviation = other._MaxDeviation;
  _MaxStep = other._MaxStep;
  _MaxAngle = other._MaxAngle;
  _NbIsoU = other._NbIsoU;
  _NbIsoV = other._NbIsoV;
  _Regularize = other._Regularize;
  _AdaptiveQuality = other._AdaptiveQuality;
  _VertexNormals = other._VertexNormals;
  _VertexUVs = other._VertexUVs;
  _VertexWs = other._VertexWs;
  _VertexTangents = other._VertexTangents;
  return *this;
}

// Defined where MekTessSettings is a complete type, which deleting the owned settings needs.
MekTessellateParam::~MekTessellateParam() = default;

long MekTessellateParam::GetTessSettings(MekTessSettings& out) const {
  if (_OwnedSettings) {
    // The copy is answered whole, with what no field mirrors, such as its own 1D sag.
    out = *_OwnedSettings;
    return 0;
  }
  // One non-zero count is enough: 0 and 5 give 1, 0 and 0 give 0.
  const int calIsopare = (_NbIsoU != 0 || _NbIsoV != 0) ? 1 : 0;
  MekTessSettings settings(_MaxDeviation, _MaxStep, _MaxAngle, calIsopare, _NbIsoU, _NbIsoV, "Tessellation");
  settings.SetTessRegularize(_Regularize);
  settings.SetTessAdaptiveQuality(_AdaptiveQuality);
  out = settings;
  return 0;
}

double MekTessellateParam::Sag1D() const { return _OwnedSettings ? _OwnedSettings->GetSag1D() : _MaxDeviation; }

// The key leaves out the format, the vertex flags and the configuration, so requests that differ
// only there get the same key, although IsEqualTo can tell them apart.
long MekTessellateParam::GetTessellateParamCache(MekTessellateParamCache& out) const {
  out = MekTessellateParamCache(_MaxDeviation, Sag1D(), _MaxAngle, _MaxStep, static_cast<unsigned char>(_Regularize),
                                _NbIsoU, _NbIsoV, static_cast<unsigned char>(_AdaptiveQuality));
  return 0;
}

MekRIXLevel MekTessellateParam::ModellerLevel() const {
  return _Configuration ? GetRIXLevel(_Configuration.Get(), "MekTessellateParam::IsEqualTo") : MekRIXLevel{0};
}

unsigned char MekTessellateParam::IsEqualTo(const MekTessellateParam& other, double lengthTolerance,
                                            double angleTolerance) const {
  if (_Format != other._Format) return 0;
  if (!MekCacheValuesMatch(_MaxDeviation, other._MaxDeviation, lengthTolerance)) return 0;
  if (!MekCacheValuesMatch(Sag1D(), other.Sag1D(), lengthTolerance)) return 0;
  if (!MekCacheValuesMatch(_MaxStep, other._MaxStep, lengthTolerance)) return 0;
  if (!MekCacheValuesMatch(_MaxAngle, other._MaxAngle, angleTolerance)) return 0;
  if (_NbIsoU != other._NbIsoU || _NbIsoV != other._NbIsoV) return 0;
  if (_Regularize != other._Regularize || _AdaptiveQuality != other._AdaptiveQuality) return 0;
  if (_VertexNormals != other._VertexNormals || _VertexUVs != other._VertexUVs || _VertexWs != other._VertexWs ||
      _VertexTangents != other._VertexTangents)
    return 0;
  // Levels are compared, not configuration objects: two configurations at one level count as
  // equal, and a null one equals any at level 0.
  return ModellerLevel() == other.ModellerLevel();
}
