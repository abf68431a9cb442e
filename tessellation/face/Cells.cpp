// Cuts the domain of a face into cells along the iso lines of its surface.
//
// The lines are swept in ascending order. Each cuts the contours that are left of the domain: what lies below it is
// finished and forms the line's group of cells, what lies above it stays in the domain's group for the next line.

#include "platform/math/MekMathBox2D.h"
#include "tessellation/contour/iso/MekTessIsoCut.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/WorkContours.h"
#include "tessellation/face/boundary/ClosingBars.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// LocalTessellation is asked directly, so the BypassLocalTess switch, which makes InLocalRun true
// in all runs, has no effect here.
bool KeepsCrossingsOnRulings() {
  return MekTessInfo::LocalTessellation() && !CollapsesFictitiousPoints() &&
         (InReleaseWindow() || MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_RemFictPtRuledSurface));
}

bool HasInnerContours(const MekTessAssCont& group) {
  for (const MekTessContour* contour : group.Contours())
    if (contour->GetContourIntSuiv()) return true;
  return false;
}

// Serves one face: Run first, then InnerContoursLeft. The face owns the groups behind _Domain and
// _Cells and may take them back, so steps that can empty a group are followed by
// ForgetRemovedGroups, and both pointers can turn null on the way.
class GridSweep {
 public:
  GridSweep(MekTessFace& face, MekTessAssCont& domain)
      : _Face(face),
        _Tolerances(face.GetTolerances()),
        _Solver(face.GetContainer()->GetPointIsoSolver()),
        _Surface(*face.GetTessSurface()),
        _Domain(&domain),
        _Work(face) {
    domain.GetEncUv(_Box, _Tolerances);
    _Solver.Reset();
  }

  // False when the face must be given up.
  bool Run() {
    // The cross lines come first, while the outer contour has not yet been cut into pieces. They
    // also set _MainLines, which Sweep reads.
    if ((_Face.GetCalIso() || FitsGridsToFaces()) && !AddCrossLines()) return false;
    // The box dates from before the first cut. Lines that miss it are skipped, and the sweep ends
    // early once _Domain is null because nothing is left to cut.
    for (MekTessIsoLine* line = _Surface.GetFirstIsopar(); line && _Domain; line = line->GetNext())
      if (_Box.IsIntersecting(MekMathPoint2D(line->GetFirstPoint()->GetUv()),
                              MekMathPoint2D(line->GetLastPoint()->GetUv())) &&
          !Sweep(*line))
        return false;
    if (_Domain) _Domain->SetType(_Solver.IsOverlap() && _BoundedBelow ? AssContCells : AssContDomain);
    return true;
  }

  // The remaining domain adds one at most, however many of its contours have inner ones.
  int InnerContoursLeft() const { return _Cut._InnerMoved + (_Domain && HasInnerContours(*_Domain)); }

 private:
  // The lines of the other direction cut nothing, but the boundary gets a point where each of them meets it.
  bool AddCrossLines() {
    const bool mainIsU = _Surface.GetDirection() == MekIsoParamU;
    MekTessAssCont* alongU = _Face.CreateAssCont(AssContIsoU);
    MekTessAssCont* alongV = _Face.CreateAssCont(AssContIsoV);
    _MainLines = mainIsU ? alongU : alongV;

    const MekIsoParameter direction = mainIsU ? MekIsoParamV : MekIsoParamU;
    const int axis = FixedAxis(direction);
    const MekTessIsoLine& line = *_Surface.GetFirstIsopar();
    // The nodes of the first main line give the positions of the cross lines. Its two end nodes
    // are passed over, as are nodes of another type or outside the domain's box.
    for (const MekTessPointOnSurface* node = line.GetFirstPoint()->GetNext(); node && node->GetNext();
         node = node->GetNext()) {
      const double value = node->GetParam(axis);
      if (node->GetType() != PointOnSurfaceGrid || value < _Box.GetLow()[axis] || value > _Box.GetHigh()[axis])
        continue;
      MekTessContour* outer = _Domain->GetContourDeb();
      int error = 0;
      const int result = _Solver.Compute(outer, nullptr, true, _Tolerances, error, direction, value, true);
      if (error != 0) return false;
      if (result != MekTessPointIsoSolver::kSolved || _Solver.GetNumberResult() == 0) continue;
      if (outer->AddPointIso(_Face, _Tolerances, _Solver, MekTessIsoCut::kKeptCrossings, mainIsU ? alongV : alongU))
        return false;
    }
    return true;
  }

  bool Sweep(MekTessIsoLine& line) {
    _Cells = nullptr;
    _Cut._Mode = KeepsCrossings(line) ? MekTessIsoCut::kKeptCrossings : MekTessIsoCut::kFictitiousCrossings;
    _Cut._Slivers = line.GetType() == IsoLineGrid ? _MainLines : nullptr;

    // Cut and PassOver advance the pointer themselves, since both may take the contour out of this
    // list.
    for (MekTessContour* contour = _Domain->GetContourDeb(); contour;) {
      int error = 0;
      const int result = _Solver.Compute(contour, &line, true, _Tolerances, error, MekIsoParamNone, 0, true);
      if (error != 0) return false;
      // An overlap with the first line puts an iso line beneath the domain before anything has
      // been cut.
      if (_Solver.IsOverlap() && !line.GetPrevious()) _BoundedBelow = true;

      if (result == MekTessPointIsoSolver::kSolved && HasStretchInside()) {
        if (!Cut(contour)) return false;
      } else {
        PassOver(contour, line);
      }
    }
    // The domain is cleaned only if this line made cells. The second test must still see the
    // pointer even when the first call has emptied the group, so ForgetRemovedGroups comes last.
    if (_Cells) RemoveSlivers(_Cells);
    if (_Cells && _Domain) RemoveSlivers(_Domain);
    ForgetRemovedGroups();
    return true;
  }

  bool KeepsCrossings(const MekTessIsoLine& line) const {
    const bool keepsGrid =
        _Face.GetCalIso() || (FitsGridsToFaces() && MekTessInfo::KeepIsoparsBoundariesIntersectionPoints());
    return (keepsGrid && line.GetType() == IsoLineGrid) ||
           (KeepsCrossingsOnRulings() && IsSweptAlong(_Surface.GetSurface(), line.GetDirection()));
  }

  // Two crossings closer together than the smallest step in (u, v) count as a mere touch: with a
  // step of 0.01, ends 0.005 apart give false. Any other number of crossings above zero passes
  // without being measured.
  bool HasStretchInside() const {
    if (_Solver.GetNumberResult() != 2) return _Solver.GetNumberResult() > 0;
    MekTessPointIso* const* ends = _Solver.GetPointIsoDF();
    return MekMathPoint2D(ends[0]->GetUv()).SquareDistanceTo(MekMathPoint2D(ends[1]->GetUv())) >
           _Tolerances.GetSquareMinDeltaUV();
  }

  // Both of these move `contour` on to the next one to look at.
  void PassOver(MekTessContour*& contour, const MekTessIsoLine& line) {
    MekTessContour* const next = contour->GetContourSuiv();
    MekMathBox2D box;
    contour->GetEncUv(box);
    // A contour wholly below the line is finished: with the line at 3.0, one that ends at 2.9
    // moves to the cells, while one that ends at 3.0 stays for the next line.
    if (box.GetHigh()[FixedAxis(line.GetDirection())] < line.GetParameter()) {
      // The cells' group is obtained before the contour leaves the domain. In the other order a
      // domain emptied by the removal could be given out again as the group of cells.
      MekTessAssCont& cells = Cells();
      _Domain->RemoveContour(contour);
      cells.AddContour(AtTail, contour);
      _Cut._InnerMoved += contour->GetContourIntSuiv() != nullptr;
      ForgetRemovedGroups();
    }
    contour = next;
  }

  bool Cut(MekTessContour*& contour) {
    MekTessContour* const next = contour->GetContourSuiv();
    MekTessContour* below = _Face.CreateContour(ContourPiece, &Cells());
    _Cells->AddContour(AtTail, below);
    // Set after Cells() has chosen the type of this line's group. Below the first cut there is
    // normally no iso line, so that group is AssContDomain; groups made for later lines are
    // AssContCells.
    _BoundedBelow = true;

    _Work.Prepare(_Cut, contour, below);
    int result = MekTessContour::kCrossingsReordered;
    while (result == MekTessContour::kCrossingsReordered) {
      contour->Check("-> MekTessFace::CreBDContour - Check contour AVANT Isopare ");
      result = contour->Isopare(_Face, _Tolerances, _Solver, _Cut);
      contour->Check("-> MekTessFace::CreBDContour - Check contour APRES Isopare ");
    }
    if (MekTessContour::AsksForAnotherLook(result)) _Face.SuppElem(below);
    ForgetRemovedGroups();

    // After a finished cut the sweep moves on; after other results the same contour is solved
    // against the line again. If the contour chosen has been removed meanwhile, its links can't be
    // followed, so the search restarts at the domain's first contour, or ends without a domain.
    if (result == MekTessContour::kIsoCutDone) contour = next;
    if (contour && contour->IsRemoved()) contour = _Domain ? _Domain->GetContourDeb() : nullptr;
    return !MekTessContour::CrossingsDoNotFit(result);
  }

  MekTessAssCont& Cells() {
    if (!_Cells) _Cells = _Face.CreateAssCont(_BoundedBelow ? AssContCells : AssContDomain);
    return *_Cells;
  }

  // A group that loses its last contour is handed back to the face, which may give it out again.
  void ForgetRemovedGroups() {
    // A group taken back is recognised by its type alone, so this has to run before the face gives
    // it out again under one of these two types.
    for (MekTessAssCont** group : {&_Domain, &_Cells})
      if (*group && !IsOneOf((*group)->GetType(), AssContDomain, AssContCells)) *group = nullptr;
  }

  static void RemoveSlivers(const MekTessAssCont* group) {
    for (MekTessContour* contour : group->Contours())
      if (!contour->IsRemoved() && !contour->HasMoreBarsThan(2)) contour->RemoveContour();
  }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessPointIsoSolver& _Solver;
  MekTessSurface& _Surface;
  MekTessAssCont* _Domain;
  MekTessAssCont* _Cells = nullptr;      // Of the line at hand.
  MekTessAssCont* _MainLines = nullptr;  // Receives the slivers along the lines, when they are wanted.
  WorkContours _Work;
  MekTessIsoCut _Cut;
  MekMathBox2D _Box;
  bool _BoundedBelow = false;  // The next cells have an iso line on their lower side too.
};

}  // namespace

void MekTessFace::CreBDContour(int& innerContours, int& innerEdges, int& innerVertices) {
  if (!_FaceOK) return;
  innerContours = 0;
  innerEdges = _NbEdgeOnFace;
  innerVertices = _NbVertexOnFace;
  MekTessAssCont* domain = FindAssCont(AssContDomain);
  if (!domain) return;
  if (!_Container || !_TessSurface || !_TessSurface->GetFirstIsopar()) return MekRIXnull();

  if (_EdgeTwiceOnFace && !_ExactSurfacePoints) SimpCont2EdgesIdent();
  RemoveCrossedClosingBars(*this, false);

  MekTessContour* outer = domain->GetContourDeb();
  if (!outer) return;
  if (outer->GetType() != ContourDomain) MekRIXnull();
  // A lone contour needs at least three bars to be swept. With further contours beside it, even a
  // smaller one goes on to the sweep.
  if (!outer->HasMoreBarsThan(2) && !outer->GetContourSuiv()) return outer->RemoveContour();
  ReordonneContourInterne(outer);

  const bool hasInner = innerEdges != 0 || innerVertices != 0 || HasInnerContours(*domain);
  // Merging is tried only when something lies inside the outer contour, and the intersection test
  // is repeated only if the merge reports a change.
  if (hasInner && MergesVerticesBeforeCutting() && MergePointSurMemeVertex()) TestIntersex();

  GridSweep sweep(*this, *domain);
  _FaceOK = sweep.Run();
  // This is also filled in when the sweep gave the face up, and then covers just the lines swept
  // so far.
  innerContours = sweep.InnerContoursLeft();
}
