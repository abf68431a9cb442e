#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/math/MekMathBox.h"
#include "platform/system/MekList.h"
#include "tessellation/core/ReplayExtension.h"
#include "tessellation/run/MekTessellatePreAnalysis.h"

class MekDomain;
class MekFace;
class MekRIXOutput;
class MekTolerance;

// What the pre-analysis found out about a body or one of its domains. A count that was not needed stays -1.
struct MekTessBodySDMTopoData {
  int tag = 0;
  int domainCount = 0;
  MekMathVector size;
  double ratio = -1.0;  // The largest size over the sag.
  std::vector<const MekFace*> faces;
  int faceCount = -1;
  int patchesOnMaxLimits = -1;
  int patchCount = -1;
  int patchesPerFace = -1;
  MekRawCollint guessedTriangles;  // For the sag, ten times the sag, and so on.
  bool isDangerous = false;
  bool isPlanar = false;
};

// The pre-analysis. It is also a measuring instrument: once it has run, its destructor writes its figures, with those
// of the real meshing that the caller gave it, to the trace stream.
class MekTessellatePreAnalysisImpl final : public MekTessellatePreAnalysis {
 public:
  MekTessellatePreAnalysisImpl(MekBody& body, MekTessSettings& settings, const MekTolerance& tolerance,
                               MekSoftwareConfiguration* configuration);
  MekTessellatePreAnalysisImpl(const MekTessellatePreAnalysisImpl&) = delete;
  MekTessellatePreAnalysisImpl& operator=(const MekTessellatePreAnalysisImpl&) = delete;
  ~MekTessellatePreAnalysisImpl() override;

  bool Run() override;
  bool GetSafeAccuracyValue(double& sag) override {
    sag = _SafeSag;
    return true;
  }
  // Whether the safe sag is believed to keep the triangles under the threshold.
  bool IsSafeSagSufficient() const { return _IsSafe; }
  MekBody* GetInputBody() const { return &_Body; }

  // Adds to each count the triangles that the face would have at the sag times the matching factor. The counts stop
  // at the largest int.
  void GuessNbTriangles(const MekFace& face, const MekRawColldouble& factors, MekRawCollint& counts) const;

  // --- The figures of the real meshing ---

  void SetNbTri(int count) { _RealTriangles = count; }
  void SetPreAnalysisTime(double cpu, double elapsed) { _AnalysisTime = {cpu, elapsed}; }
  void SetTessComputeTime(double cpu, double elapsed) { _MeshingTime = {cpu, elapsed}; }
  void SetTessTotalTime(double cpu, double elapsed) { _TotalTime = {cpu, elapsed}; }

  // --- Record and replay ---

  // Writes the figures as "name=value" lines; nothing when the file cannot be opened.
  void DumpResult(const std::string& fileName) const;
  int CompareToRef(const std::string& /*result*/, const std::string& /*reference*/) const { return 0; }
  MekechExt* HasOmbrixExtension(bool create);
  // With `dispose`, this object is deleted.
  void SetOmbrixExtension(MekechExt* extension, bool dispose);

  // How many pre-analyses the process has made.
  static inline int _nbpassages = 0;

 private:
  struct Duration {
    double cpu = 0.0;
    double elapsed = 0.0;
  };
  struct Cell;

  bool Analyse();
  MekTessBodySDMTopoData& MeasureBody();
  MekTessBodySDMTopoData& MeasureDomain(const MekDomain& domain);
  MekTessBodySDMTopoData& Measure(int tag, const MekMathBox& box, std::vector<const MekFace*> faces);
  void CountPatches(MekTessBodySDMTopoData& record) const;
  bool HasTooManyPatches(const MekTessBodySDMTopoData& record) const;
  bool SearchForABetterSag(MekTessBodySDMTopoData& body);
  MekRawColldouble ListFactors(double ratio) const;
  bool ChooseFactor(double ratio, const MekRawColldouble& factors, const MekRawCollint& counts);
  template <class... Items>
  void Trace(const Items&... items) const;

  double GuessedToRealRatio() const;
  std::vector<Cell> CellsOf(const MekTessBodySDMTopoData& record) const;
  void DumpTable(MekRIXOutput& out) const;

  MekBody& _Body;
  const MekTessSettings& _Settings;
  const MekTolerance& _Tolerance;
  ReplayExtension _Extension;
  std::deque<MekTessBodySDMTopoData> _Records;  // The body's comes first. Empty until Run.

  double _Sag;
  double _SafeSag;
  double _AlertRatio;
  double _Factor = -1.0;  // The last one that the search tried.
  bool _IsSafe = false;
  bool _RatioSufficed = true;
  bool _HasSearched = false;
  bool _Traces;

  int _RealTriangles = -1;
  double _OwnCpu = -1.0;
  Duration _AnalysisTime;
  Duration _MeshingTime;
  Duration _TotalTime;
};
