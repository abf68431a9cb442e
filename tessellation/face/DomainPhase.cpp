// The first of a face's two phases. It runs for all faces before any is meshed, so that a point which the meshing of
// one face adds to an edge finds the contour of the other face already there.

#include <algorithm>
#include <vector>

#include "platform/math/MekMathBox2D.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessParameters.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/known/MekTessFaceReconstructor.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"

using namespace MekTessTypes;

namespace {

enum IsoMode { kTrianglesOnly = 0, kTrianglesAndIsoLines = 1, kIsoLinesOnly = 2 };
constexpr int kWysiwygOnSurface = 2;

bool ReachesOutToSurfaceLimits() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }

bool TurnsPlanesAlongTheirLength() {
  const int mode = MekTessInfo::TessRegularize();
  return mode >= kRegularizeFittedGrid || (mode == kRegularizeEvenGrid && !MekTessSwitches::PreviousRegul2);
}

// Half the sag, or half the step where one is active and smaller: a sag of 0.2 with an active step
// of 0.1 gives 0.05, and without the step 0.1.
double DomainStep(const MekTessParameters& parameters) {
  const double sag = parameters.GetSag2DInForce();
  return 0.5 * (parameters.IsStepActive() ? std::min(sag, parameters.GetStepInForce()) : sag);
}

// Empty without a domain.
MekMathBox2D DomainBox(const MekTessFace& face) {
  MekMathBox2D box;
  if (const MekTessAssCont* domain = face.FindAssCont(AssContDomain))
    for (const MekTessContour* contour : domain->Contours()) {
      MekMathBox2D contourBox;
      contour->GetEncUv(contourBox);
      box.AddInside(contourBox);
    }
  return box;
}

// Each side moves out towards the surface's own limit, by no more than the tolerance.
MekMathBox2D ReachOut(const MekMathBox2D& box, const MekSurLimits& limits, double tolerance) {
  // The clamps keep a side from moving inwards. With a low side at 1.0 and a tolerance of 0.1, a
  // surface limit of 0.0 gives 0.9, one of 0.95 gives 0.95, and one of 1.2 leaves 1.0.
  MekMathPoint2D low, high;
  limits.GetExtremities(low[0], low[1], high[0], high[1]);
  for (const int axis : {0, 1}) {
    low[axis] = std::clamp(low[axis], box.GetLow()[axis] - tolerance, box.GetLow()[axis]);
    high[axis] = std::clamp(high[axis], box.GetHigh()[axis], box.GetHigh()[axis] + tolerance);
  }
  return {low, high};
}

void WidenLimits(const MekTessFace& face, const MekMathBox2D& box) {
  MekTessSurface& surface = *face.GetTessSurface();
  // The sampler belongs to the container and may still be set to another face's surface, so it is
  // turned to this one before the limits change.
  if (MekTessSurfaceSampler* sampler = face.GetContainer()->GetSurfaceSampler()) sampler->SetSurface(&surface);
  surface.AddLimits({box.GetLow()[0], box.GetLow()[1], box.GetHigh()[0], box.GetHigh()[1], surface.GetReference()});
}

// The face's points at the start vertices of its loops of moderate size.
std::vector<const MekTessPoint*> CornersOf(const MekTessFace& face) {
  constexpr int kFewestEdges = 5, kMostEdges = 1000;
  std::vector<const MekTessPoint*> corners;
  for (const MekTessDomain& domain : face.EdgeDomains()) {
    if (domain._NbEdges < kFewestEdges || domain._NbEdges > kMostEdges) continue;
    for (const MekTessEdge* edge : domain.Edges())
      if (edge->GetStartVertex() && edge->GetEndVertex())
        for (const MekTessPoint* point : face.PointsAt(edge->GetStartVertex())) corners.push_back(point);
  }
  return corners;
}

// The most pairs in a row whose coordinates lie within the tolerance; the highest run does not count.
int LongestLevelRun(const std::vector<const MekTessPoint*>& points, int axis, double tolerance) {
  std::vector<double> values;
  for (const MekTessPoint* point : points) values.push_back(point->GetUv()[axis]);
  std::sort(values.begin(), values.end());

  int longest = 0, run = 0;
  for (std::size_t index = 1; index < values.size(); ++index) {
    // Neighbours are compared, not the ends of the run, so a run may drift: with a tolerance of 1,
    // the values 0, 0.9, 1.8 and 5 give a run of 2.
    if (values[index] - values[index - 1] < tolerance) {
      ++run;
    } else {
      longest = std::max(longest, run);
      run = 0;
    }
  }
  return longest;
}

}  // namespace

// The output modes are set before the branch, so they hold for known faces too. A face with a
// usable stored mesh is rebuilt from it and gets no domain here; the others have their surface
// fitted only once the domain has been built.
void MekTessFace::RunDisc(const MekTessParameters& parameters) {
  if (!_FaceOK) return;
  _NewFace = true;
  SetOutputModes(parameters);
  if (KnownFaceAttrib()) return RunDiscKnown();
  if (CreBDDomaine(DomainStep(parameters)) == kDomainBuilt && _FaceOK && _TessSurface) FitSurfaceToDomain();
}

void MekTessFace::SetOutputModes(const MekTessParameters& parameters) {
  const int isoMode = parameters.GetCalIsopare();
  _CalIso = isoMode == kTrianglesAndIsoLines || isoMode == kIsoLinesOnly;
  _CalTrian = true;
  _HlrFlag = false;

  // The kind of output can override the iso mode: hidden line output drops the iso lines, and only
  // the default kind lets kIsoLinesOnly turn the triangles off. _ExactSurfacePoints is assigned in
  // the default case alone and otherwise keeps its value.
  switch (parameters.GetTypeSortie()) {
    case kOutputHiddenLine:
      _OutputKind = kHiddenLineRecord;
      _CalIso = false;
      _HlrFlag = !parameters.GetParamHlr();
      break;
    case kOutputIndexOnly: _OutputKind = kMeshWithoutPoints; break;
    default:
      _OutputKind = kMeshWithPoints;
      _CalTrian = isoMode != kIsoLinesOnly;
      _ExactSurfacePoints = parameters.GetWysiwyg() == kWysiwygOnSurface;
  }
  // Copied after the switch, which may have changed _CalTrian.
  _CalContourEdge = _CalTrian;
}

void MekTessFace::FitSurfaceToDomain() {
  MekMathBox2D box = DomainBox(*this);
  if (box.IsEmpty()) return;
  const double tolerance = _Tolerances.GetMinDeltaUV();
  if (ReachesOutToSurfaceLimits()) box = ReachOut(box, _Surface->GetLimits(), tolerance);

  // Under ten steps in (u, v) across, no iso line would lie far enough from both sides for the cuts to tell it apart.
  const MekMathVector2D extent = box.GetHigh() - box.GetLow();
  // With a tolerance of 0.001, a domain 0.008 wide in u and 1 in v is kThinInU; one thin both ways
  // ends as kThinInV, since the second test overwrites the first. Either mark turns off the iso
  // lines that SetOutputModes asked for, so that call has to come earlier.
  if (10 * tolerance > extent[0]) _Fine = kThinInU;
  if (10 * tolerance > extent[1]) _Fine = kThinInV;
  if (_Fine != kNotThin) _CalIso = false;

  WidenLimits(*this, box);
  // A plane whose box measures 4 by 1 gets MekIsoParamV; one of 1 by 4, or a square one, gets
  // MekIsoParamU.
  if (TurnsPlanesAlongTheirLength() && _Surface->IsATypeOf(MekPlaneType))
    _TessSurface->ChangeDirection(extent[0] > extent[1] ? MekIsoParamV : MekIsoParamU);
}

// Takes the domain as it now stands, without reaching out to the surface's limits or testing again
// for thinness.
void MekTessFace::UpdateSurfaceLimits() {
  const MekMathBox2D box = DomainBox(*this);
  if (_TessSurface && !box.IsEmpty()) WidenLimits(*this, box);
}

MekFaceUsePolygonalAttr* MekTessFace::KnownFaceAttrib() const {
  const MekFace* face = GetInFace();
  if (!face) return nullptr;
  // The cast relies on _UAID finding attributes of this class only. Points without a triangle,
  // stripe or fan do not make a usable mesh, so such a face is meshed afresh.
  auto* attribute = static_cast<MekFaceUsePolygonalAttr*>(face->GetAttribute(MekFaceUsePolygonalAttr::_UAID));
  const MekTessFaceQueryInterface* known = attribute ? attribute->GetQuery() : nullptr;
  if (!known || known->GetNumberOfPoints() < 1) return nullptr;
  const bool hasFacets =
      known->GetNumberOfTriangles() > 0 || known->GetNumberOfStripes() > 0 || known->GetNumberOfFans() > 0;
  return hasFacets ? attribute : nullptr;
}

void MekTessFace::RunDiscKnown() {
  if (MekFaceUsePolygonalAttr* attribute = KnownFaceAttrib())
    MekTessFaceReconstructor(*GetInFace(), *this, *attribute).Run();
}

std::vector<MekTessPoint*> MekTessFace::PointsAt(const MekTessVertex* vertex) const {
  std::vector<MekTessPoint*> points;
  // The ring can hold points of other faces that share the vertex, hence the test of the face;
  // points without a bar are left out. The result is empty for a null vertex or one without
  // points.
  if (vertex && vertex->GetPointFace())
    for (MekTessPoint* point : vertex->GetPointFace()->Ring())
      if (point->GetBarre() && point->GetFace() == this) points.push_back(point);
  return points;
}

void MekTessFace::AnalyseExternalContourAndChangeOrientation() {
  constexpr std::size_t kFewestCorners = 15;
  constexpr int kShortestRun = 16;
  if (!_FaceOK || !_TessSurface || !(IsPlanar() || _Surface->IsATypeOf(MekPlaneType))) return;
  // The only change made here is from U to V; a face already swept the other way is left alone.
  if (FindAssCont(AssContEdgeSegments) || _TessSurface->GetDirection() != MekIsoParamU) return;

  const std::vector<const MekTessPoint*> corners = CornersOf(*this);
  if (corners.size() < kFewestCorners) return;
  // Corners within ten steps in (u, v) of one level form a run, as a staircase drawn to the model's accuracy would.
  const double tolerance = 10 * _Tolerances.GetMinDeltaUV();
  const int runInV = LongestLevelRun(corners, 1, tolerance);
  // The run counts pairs, so sixteen means seventeen corners on one level in v, plus a higher
  // corner that closes the run. A tie with the run in u keeps the direction.
  if (runInV >= kShortestRun && runInV > LongestLevelRun(corners, 0, tolerance))
    _TessSurface->ChangeDirection(MekIsoParamV);
}
