// A body is dangerous when it is very large for its sag and its curved faces span very many patches. Only then are its
// triangles estimated, for the sag and for sags ten, a hundred... times larger, and the first sag is proposed that
// brings either the triangles under the threshold or the size under the alert ratio.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/system/MekEnvironment.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessTimer.h"
#include "tessellation/core/MekTessVars.h"
#include "tessellation/run/MekTessellatePreAnalysisImpl.h"
#include "tessellation/run/ReplayNotifier.h"

namespace {

constexpr const char* kReplayName = "MekTessellatePreAnalysis";
constexpr unsigned kComputedCheckPoint = 0x400100;

// A count that reaches this value was capped, so it means "at least this many": ChooseFactor takes
// it neither as safe nor as equal to another capped count.
constexpr int kSaturated = std::numeric_limits<int>::max();

bool SearchesEveryBody() { return MekTessVars::tessprotoratio == -1.0; }

bool IsPositiveNumber(double value) { return std::isfinite(value) && value > 0; }

// A threshold of 500,000 triangles gives 500 patches for the body and, from
// PatchesPerFaceThreshold, 5 per face. Both divisions round down: 50,000 triangles give 50 patches
// and 0 per face, and then the test per face rejects nothing.
int PatchThreshold(const MekTessSettings& settings) {
  return static_cast<int>(settings.GetTrianglesThreshold() / 1000);
}

int PatchesPerFaceThreshold(const MekTessSettings& settings) { return PatchThreshold(settings) / 100; }

// The patch indices are inclusive, so indices 2 to 4 make three patches. The product is formed in
// double and capped before the cast, since large grids summed over many faces could overflow an
// int.
int AddPatches(int count, const MekSurLimits& limits) {
  const MekSurParam &low = limits.GetLow(), &high = limits.GetHigh();
  const double inU = high.GetPatchIndexU() - low.GetPatchIndexU() + 1;
  const double inV = high.GetPatchIndexV() - low.GetPatchIndexV() + 1;
  return static_cast<int>(std::min<double>(count + inU * inV, kSaturated));
}

// Takes the faces used directly by the domain and goes down through the boundaries of its volumes.
// Cells that are neither are skipped, and a face reached through two shells is added twice.
void AddFacesOf(const MekDomain& domain, std::vector<const MekFace*>& faces) {
  for (const MekOrientedCell& use : domain.GetCells()) {
    if (const MekFace* const face = MekCast<MekFace>(use._Cell))
      faces.push_back(face);
    else if (use._Cell->GetDimension() == 3)
      for (const MekBoundary& shell : use._Cell->GetBoundaries()) AddFacesOf(*shell._Domain, faces);
  }
}

}  // namespace

// Returns null for a null body; otherwise the caller receives an object made with new.
MekTessellatePreAnalysis* MekCreateTessellatePreAnalysis(MekBody* body, MekTessSettings& settings,
                                                         MekSoftwareConfiguration* configuration) {
  if (!body) return nullptr;
  const MekGeoFactory* const factory = body->GetFactory();
  return new MekTessellatePreAnalysisImpl(*body, settings, factory ? factory->GetTolerance() : MekGetDefaultTolerance(),
                                          configuration);
}

MekTessellatePreAnalysisImpl::MekTessellatePreAnalysisImpl(MekBody& body, MekTessSettings& settings,
                                                           const MekTolerance& tolerance, MekSoftwareConfiguration*)
    : _Body(body), _Settings(settings), _Tolerance(tolerance) {
  // Comes first because SearchesEveryBody, called just below, reads one of these variables.
  MekTessVars::MekTessVars_Init();
  // Until a search proposes another sag, the safe sag is the given one.
  _SafeSag = _Sag = settings.GetSag();
  // With a threshold of 500,000 triangles, a body is suspect once its longest side is 500 sags or
  // more. When every body is searched, one sag is enough.
  _AlertRatio = SearchesEveryBody() ? 1.0 : settings.GetTrianglesThreshold() / 1000.0;
  _Traces = MekMathDebug::_integerGetEnv("TESS_ACCURACY_BYPASS") == 1 ||
            MekMathDebug::_integerGetEnv("tessratiomodelsag") >= 1;
  ++_nbpassages;
}

// The table is written this late so that it can include the times and the triangle count handed
// over after Run. DumpTable reads the first record, hence the test.
MekTessellatePreAnalysisImpl::~MekTessellatePreAnalysisImpl() {
  if (!_Records.empty()) DumpTable(MekRIXOutput::GetOut());
}

MekechExt* MekTessellatePreAnalysisImpl::HasOmbrixExtension(bool create) {
  return _Extension.Find(create, kReplayName, this);
}

// With dispose set the object deletes itself, so it must have been made with new, and neither this
// method nor its caller may touch it afterwards.
void MekTessellatePreAnalysisImpl::SetOmbrixExtension(MekechExt* extension, bool dispose) {
  _Extension.Set(extension, dispose);
  if (dispose) delete this;
}

template <class... Items>
void MekTessellatePreAnalysisImpl::Trace(const Items&... items) const {
  // Only the output depends on the flag; the arguments are evaluated in either case.
  if (_Traces) (MekRIXOutput::GetOut() << ... << items);
}

// Returns true if the given sag can stay. The timer encloses the analysis alone, so the cost of
// the notifications is not in _OwnCpu.
bool MekTessellatePreAnalysisImpl::Run() {
  const ReplayNotifier replay(*this, kReplayName);
  replay.Before();
  MekTessTimer timer;
  timer.Start();
  const bool keepsSag = Analyse();
  timer.Stop();
  _OwnCpu = timer.GetCPU();
  if (MekechCheckPoint::IsAvailable(kComputedCheckPoint) == 0)
    MekechCheckPoint::OneShot(kComputedCheckPoint, this, "Computed", "");
  replay.After();
  return keepsSag;
}

bool MekTessellatePreAnalysisImpl::Analyse() {
  MekTessBodySDMTopoData& body = MeasureBody();
  if (body.isDangerous || SearchesEveryBody()) {
    // From here on the flag no longer says what the measures found but whether the search rejected
    // the given sag. The search works on the record of the whole body, even when a single domain
    // raised the alarm.
    body.isDangerous = !SearchForABetterSag(body);
    return !body.isDangerous;
  }
  Trace("Tessellation preanalysis : Model seems safe, end of analysis\n");
  _IsSafe = true;
  return true;
}

// --- Measuring ---

// A body of several domains is dangerous only if one of them is: many small parts far apart are not.
MekTessBodySDMTopoData& MekTessellatePreAnalysisImpl::MeasureBody() {
  // The body is measured before its domains, so its record precedes theirs, and the dump relies on
  // that for the figures of the run. The reference is still used after MeasureDomain has appended
  // more records, so _Records must be a container that keeps references valid as it grows.
  MekTessBodySDMTopoData& record =
      Measure(_Body.GetPersistentTag(), _Body.GetBoundingBox(), {_Body.GetFaces().begin(), _Body.GetFaces().end()});
  record.domainCount = _Body.GetNbDomains();
  if (!record.isDangerous || record.domainCount < 2) return record;

  Trace("Model contains more than one domain, analysis of subdomains required\n");
  // The verdict on the whole is dropped and rebuilt from the parts. The operator |= does not stop
  // at the first dangerous domain, so each one gets its record.
  record.isDangerous = false;
  for (const MekDomain* domain : _Body.GetDomains()) record.isDangerous |= MeasureDomain(*domain).isDangerous;
  return record;
}

MekTessBodySDMTopoData& MekTessellatePreAnalysisImpl::MeasureDomain(const MekDomain& domain) {
  MekMathBox box;
  for (const MekOrientedCell& use : domain.GetCells()) box.AddInside(use._Cell->GetBoundingBox());
  std::vector<const MekFace*> faces;
  AddFacesOf(domain, faces);
  return Measure(domain.GetPersistentTag(), box, std::move(faces));
}

MekTessBodySDMTopoData& MekTessellatePreAnalysisImpl::Measure(int tag, const MekMathBox& box,
                                                              std::vector<const MekFace*> faces) {
  MekTessBodySDMTopoData& record = _Records.emplace_back();
  record.tag = tag;
  if (!box.IsEmpty()) record.size = box.GetHigh() - box.GetLow();
  // A longest side of 1000 with a sag of 0.01 gives a ratio of 100,000. A zero sag gives infinity
  // or NaN, which does not count as small and is turned away later by SearchForABetterSag.
  record.ratio = std::max({record.size[0], record.size[1], record.size[2]}) / _Sag;
  const bool isSmall = record.ratio < _AlertRatio;
  Trace("Ratio size/sag is ", record.ratio, isSmall ? " : below" : " : above", " the alert ratio of ", _AlertRatio,
        '\n');
  // A small record leaves without its faces and patch counts, which spares the walk over the
  // surfaces.
  if (isSmall) return record;

  // One record that gets past the size test is enough to clear this for the whole run.
  _RatioSufficed = false;
  record.faces = std::move(faces);
  record.faceCount = static_cast<int>(record.faces.size());
  CountPatches(record);
  record.isDangerous = HasTooManyPatches(record);
  return record;
}

// The patches of the whole surfaces are an upper bound; those of the faces are counted only when it is high.
void MekTessellatePreAnalysisImpl::CountPatches(MekTessBodySDMTopoData& record) const {
  record.isPlanar = true;
  record.patchesOnMaxLimits = 0;
  std::vector<const MekFace*> curvedFaces;
  for (const MekFace* face : record.faces) {
    // A face without a surface is treated as curved and counted with default limits.
    const MekSurface* const surface = face->GetSurface() ? face->GetSurface()->GetUnderlyingSurface() : nullptr;
    if (surface && surface->IsATypeOf(MekPlaneType)) continue;
    record.isPlanar = false;
    record.patchesOnMaxLimits =
        AddPatches(record.patchesOnMaxLimits, surface ? surface->GetMaxLimits() : MekSurLimits());
    curvedFaces.push_back(face);
  }
  record.patchCount = record.patchesOnMaxLimits;
  // Below the threshold the upper bound already settles the matter. With a threshold of 500, a
  // bound of 800 leads to the recount, which may still find only 300 on the faces themselves.
  if (record.patchesOnMaxLimits >= PatchThreshold(_Settings)) {
    record.patchCount = 0;
    for (const MekFace* face : curvedFaces)
      record.patchCount = AddPatches(record.patchCount, face->GetLimits() ? *face->GetLimits() : MekSurLimits());
  }
  // Planar faces count in the divisor: 1200 patches over 400 faces make 3 per face, which is under
  // a limit of 5 although the total is high.
  if (record.faceCount > 0) record.patchesPerFace = record.patchCount / record.faceCount;
}

// All three tests must be passed, and a count equal to its threshold passes. The trace names only
// the first test that fails.
bool MekTessellatePreAnalysisImpl::HasTooManyPatches(const MekTessBodySDMTopoData& record) const {
  const int threshold = PatchThreshold(_Settings), thresholdPerFace = PatchesPerFaceThreshold(_Settings);
  if (record.isPlanar) {
    Trace("Model contains only planar surfaces\n");
    return false;
  }
  if (record.patchCount < threshold) {
    Trace("Model contains ", record.patchCount, " patches : below the threshold of ", threshold, " (",
          record.patchesOnMaxLimits, " patches on max limits)\n");
    return false;
  }
  if (record.patchesPerFace < thresholdPerFace) {
    Trace("Model contains ", record.patchesPerFace, " patches per face : below the threshold of ", thresholdPerFace,
          '\n');
    return false;
  }
  Trace("Model contains non planar surfaces and ", record.patchCount, " patches\n");
  return true;
}

// --- The search; it answers whether the given sag can stay ---

bool MekTessellatePreAnalysisImpl::SearchForABetterSag(MekTessBodySDMTopoData& body) {
  // No factor would bring the one under the other.
  if (!IsPositiveNumber(body.ratio) || !IsPositiveNumber(_AlertRatio)) return false;

  // The check above also protects the loop in ListFactors, which would not end for an infinite
  // ratio or an alert ratio of zero.
  const MekRawColldouble factors = ListFactors(body.ratio);
  _HasSearched = true;
  // One count for each factor. GuessNbTriangles adds the estimate of a face to what is there, so
  // the counts have to start at zero.
  body.guessedTriangles.Resize(factors.Size());
  for (const MekFace* face : body.faces) GuessNbTriangles(*face, factors, body.guessedTriangles);
  return ChooseFactor(body.ratio, factors, body.guessedTriangles);
}

// 1, 10, 100... up to the first that brings the ratio under the alert ratio.
MekRawColldouble MekTessellatePreAnalysisImpl::ListFactors(double ratio) const {
  Trace("SearchForABetterSag : factor(s) used : ");
  MekRawColldouble factors;
  double factor = 1;
  // A ratio of 25,000 against an alert ratio of 500 passes through 25,000 and 2,500 and stops at
  // 250, which lists 1, 10 and 100. A ratio already below the alert ratio lists 1 alone.
  for (; ratio >= _AlertRatio; factor *= 10, ratio /= 10) {
    factors.Append(factor);
    Trace(factor, " ; ");
  }
  factors.Append(factor);
  Trace(factor, '\n');
  return factors;
}

// Takes the first acceptable factor. With a ratio of 25,000, an alert ratio of 500, a threshold of
// 500,000 and guesses of 4,000,000 and 400,000, factor 1 fails on both counts; factor 10 still has
// a ratio of 2,500 but few enough triangles, so ten times the sag is proposed.
bool MekTessellatePreAnalysisImpl::ChooseFactor(double ratio, const MekRawColldouble& factors,
                                                const MekRawCollint& counts) {
  const unsigned threshold = _Settings.GetTrianglesThreshold();
  // These collections are indexed from 1.
  for (int index = 1; index <= factors.Size(); ++index) {
    const int count = counts[index];
    _Factor = factors[index];
    // The threshold is unsigned and the count is not; cmp_less compares their true values without
    // converting the signs.
    _IsSafe = count != kSaturated && std::cmp_less(count, threshold);
    Trace("Factor ", _Factor, " NbTriangles guessed ", count, '\n');

    if (ratio / _Factor < _AlertRatio) {
      if (_IsSafe)
        Trace("Nb triangles ", count, " less than threshold ", threshold, " , wonderful !\n");
      else
        Trace("Nb triangles ", count, " still over the threshold ", threshold,
              " despite the size/sag ratio now being good. So be it.\n");
      _SafeSag = _Sag * _Factor;
      return false;
    }

    Trace("New ratio size/sag ", ratio / _Factor, " over alert ratio ", _AlertRatio, '\n');
    if (_IsSafe) {
      Trace("Nb triangles ", count, " less than triangle threshold, wonderful !\n");
      _SafeSag = _Sag * _Factor;
      // Only factor 1 leaves the sag as it was.
      return index == 1;
    }

    Trace("Nb triangles ", count, " over the threshold, stop ou encore ?\n");
    // Two equal guesses in a row mean that a coarser sag no longer saves triangles, so the
    // previous factor is taken: equal guesses at 10 and 100 propose ten times the sag. Capped
    // counts are equal without saying anything, so the search goes on past them.
    if (index > 1 && count != kSaturated && count == counts[index - 1]) {
      Trace("Minimal triangle estimation reached, not good, stop !\n");
      _SafeSag = _Sag * _Factor * 0.1;
      return false;
    }
  }
  // Reached only if rounding differs between the single division here and the repeated ones in
  // ListFactors; _SafeSag is then left alone.
  return false;
}
