// The set-up of a face, and the factories and free lists of its elements.

#include "tessellation/face/MekTessFace.h"

#include <algorithm>
#include <memory>

#include "platform/math/MekTolerance.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/results/MekTessOutHlr.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// A zero-dimensional boundary passes whatever its location; a one-dimensional one must be an outer
// loop, a hole or lie inside. The domain pointer is read unchecked, so every boundary must have
// one.
bool IsSupported(const MekBoundary& boundary) {
  const int dimension = boundary._Domain->GetDimension();
  return dimension == 0 ||
         (dimension == 1 && IsOneOf(boundary._Location, MekLocationOuter, MekLocationHole, MekLocationInside));
}

// Relies on IsSupported having passed: any one-dimensional location other than inside becomes a
// loop, so outer loops and holes are not told apart here.
MekTessDomain::Kind KindOf(const MekBoundary& boundary) {
  if (boundary._Domain->GetDimension() == 0) return MekTessDomain::kInnerVertex;
  return boundary._Location == MekLocationInside ? MekTessDomain::kInnerEdges : MekTessDomain::kLoop;
}

// Reports a missing container as well as testing for it, so the factories that call this just
// return null.
bool HasContainer(const MekTessFace& face) {
  if (!face.GetContainer()) MekRIXnull();
  return face.GetContainer() != nullptr;
}

}  // namespace

// --- Set-up ---

MekTessFace::MekTessFace(MekTessContainer* container, MekGeometry* face, bool faceFlag, short orientation,
                         const MekTessToleranceSet& tolerances, MekTessOperator* tessOperator)
    : MekTessObject(container, face, tessOperator),
      _Tolerances(tolerances),
      _Orientation(orientation),
      _FaceFlag(faceFlag) {}

// Defined here because destroying the unique_ptr _OutHlr needs the complete type, which the header
// only forward-declares.
MekTessFace::~MekTessFace() = default;

MekFace* MekTessFace::GetInFace() const { return MekCast<MekFace>(_Geometry); }

void MekTessFace::InitClass() {
  const MekFace* face = GetInFace();
  if (!face || !_Container) return GiveUpForMissingObject();

  // Two reversals cancel: -1 given at construction and -1 on the modeller face make +1. The
  // product of two shorts is an int, hence the cast.
  _SurfaceOrientation = static_cast<short>(_Orientation * face->GetOrientation());
  _Surface = face->GetSurface();
  // From here on, an early return leaves _FaceOK as it was, which is false on a new face, without
  // reporting a missing object.
  if (!_Surface) return;
  _TessSurface = _Container->CreateTessSurface(*_Surface, &_Surface->GetLimits());
  if (!_TessSurface) return;
  {
    // The inner block holds the lock just for the tolerance query and releases it before the
    // domains are read.
    const MekGeometryLock lock(_Surface);
    InitTolUv();
  }
  _FaceOK = ReadDomains(*face);
}

void MekTessFace::InitTolUv() {
  if (_TessSurface) _Tolerances.SetMinDeltaUV(_TessSurface->GetMinimumDistanceUV());
}

// Gives each boundary of the modeller face a domain: an inner vertex its mesh object, a loop or a set of inner edges
// the uses of those edges. False for a boundary that the mesher cannot read.
bool MekTessFace::ReadDomains(const MekFace& face) {
  const std::span<const MekBoundary> boundaries = face.GetBoundaries();
  // All boundaries are checked before anything is allocated, so an unsupported one leaves the face
  // without domains.
  if (!std::all_of(boundaries.begin(), boundaries.end(), IsSupported)) return false;

  MekTessMemoryManager& arena = _Container->GetMemoryManager();
  const auto isVertex = [](const MekBoundary& boundary) { return KindOf(boundary) == MekTessDomain::kInnerVertex; };
  // With no inner vertex the array stays null, a case that InnerVertices() turns into an empty
  // span.
  if (const auto vertexCount = std::count_if(boundaries.begin(), boundaries.end(), isVertex))
    _VertexOnFace = arena.CreateArray<MekTessVertex*>(vertexCount).data();

  // Points at the pointer to fill next: first the head, then the _Next of the latest domain. The
  // chain thus keeps the order of the boundaries without a special case for the first.
  MekTessDomain** link = &_DomainFirst;
  for (const MekBoundary& boundary : boundaries) {
    // The domain is chained before it is read, so after a failure further down the chain still
    // holds this partly filled one; _FaceOK is what tells.
    MekTessDomain& domain = *(*link = arena.Create<MekTessDomain>());
    link = &domain._Next;
    domain._Kind = KindOf(boundary);

    if (domain._Kind == MekTessDomain::kInnerVertex) {
      const std::span<const MekOrientedCell> cells = boundary._Domain->GetCells();
      MekVertex* vertex = cells.empty() ? nullptr : MekCast<MekVertex>(cells.front()._Cell);
      if (!vertex) return false;
      // Cannot overrun the array, because the same KindOf test sized it.
      _VertexOnFace[_NbVertexOnFace++] = _Container->GetVertex(*vertex, false);
    } else {
      // Counts domains, not edges: one set of three inner edges adds 1 to _NbEdgeOnFace.
      ++(domain._Kind == MekTessDomain::kLoop ? _NbLoop : _NbEdgeOnFace);
      if (!ReadEdges(*boundary._Domain, face.GetOrientation(), domain)) return false;
    }
  }
  return true;
}

// A face of negative orientation has its loops clockwise in (u, v), so they are turned round.
bool MekTessFace::ReadEdges(const MekDomain& source, short orientation, MekTessDomain& domain) {
  MekTessMemoryManager& arena = _Container->GetMemoryManager();
  domain._Capacity = source.GetNbCells();
  domain._Edges = arena.CreateArray<MekTessEdge*>(domain._Capacity).data();
  domain._EdgeContours = arena.CreateArray<MekTessContour*>(domain._Capacity).data();
  domain._Senses = arena.CreateArray<short>(domain._Capacity).data();

  for (const auto [cell, sense] : source.GetCells()) {
    MekEdge* edge = MekCast<MekEdge>(cell);
    MekTessEdge* tessEdge = edge ? _Container->GetEdge(*edge, false) : nullptr;
    if (!tessEdge) return false;
    // _NbEdges grows only once an edge is resolved, so after a failure it covers just the entries
    // that were filled.
    domain._Edges[domain._NbEdges] = tessEdge;
    domain._Senses[domain._NbEdges++] = static_cast<short>(sense * orientation);
  }
  // Turning a loop round takes both the flipped senses above and the reversed order here. With
  // orientation -1, a(+1) b(-1) c(+1) becomes c(-1) b(+1) a(-1). Both arrays are reversed so that
  // each sense stays at the index of its edge.
  if (orientation < 0) {
    std::reverse(domain._Edges, domain._Edges + domain._NbEdges);
    std::reverse(domain._Senses, domain._Senses + domain._NbEdges);
  }
  return true;
}

void MekTessFace::GiveUpForMissingObject() {
  MekRIXnull();
  _FaceOK = false;
}

// --- Groups ---

MekTessAssCont* MekTessFace::GetAssContEnd() const {
  // Groups are added at the front, so the last one reached is the oldest. The whole chain is
  // walked on each call.
  MekTessAssCont* last = nullptr;
  for (MekTessAssCont* group : Groups()) last = group;
  if (!last) MekRIXnull();
  return last;
}

MekTessAssCont* MekTessFace::FindAssCont(TypeAssCont type) const {
  for (MekTessAssCont* group : Groups())
    if (group->GetType() == type) return group;
  return nullptr;
}

int MekTessFace::GetBarLength(double& shortest, double& longest) const {
  int status = 1;
  bool measured = false;
  for (const MekTessAssCont* group : Groups()) {
    if (!IsOneOf(group->GetType(), AssContDomain, AssContEdges)) continue;
    // A shortest length still negative after the call marks a group that measured no bar, and it
    // is left out of the result.
    double groupShortest = -1, groupLongest = 0;
    status = group->GetBarLength(groupShortest, groupLongest);
    if (groupShortest < 0) continue;
    // The first measured group overwrites the caller's values, which need no initialising; later
    // ones widen the range. Groups giving (4, 9) and (1, 6) yield 1 and 9. If nothing is measured,
    // both outputs stay untouched.
    shortest = measured ? std::min(shortest, groupShortest) : groupShortest;
    longest = measured ? std::max(longest, groupLongest) : groupLongest;
    measured = true;
  }
  return status;
}

// --- Factories ---

MekTessAssCont* MekTessFace::CreateAssCont(TypeAssCont type) {
  if (MekTessAssCont* group = _FreeAssCont) {
    // The free list runs through the same link as the live list, so it must be advanced before the
    // group is rebuilt in place.
    _FreeAssCont = group->GetAssContSuiv();
    return _AssContFirst = std::construct_at(group, type, _AssContFirst, this);
  }
  if (!HasContainer(*this)) return nullptr;
  return _AssContFirst = _Container->CreateTessAssCont(type, _AssContFirst, this);
}

MekTessContour* MekTessFace::CreateContour(TypeContour type, MekTessAssCont* group) {
  if (MekTessContour* contour = _FreeContour) {
    _FreeContour = contour->GetContourSuiv();
    // A recycled contour is not constructed again, so its fields are reset one by one. SuppElem
    // has already cleared its first bar and its inner-contour link, and File its backward link.
    contour->SetContourSuiv(nullptr);
    contour->SetType(type);
    contour->SetAssCont(group);
    contour->SetConvexite(InitialConvexity(type));
    return contour;
  }
  return HasContainer(*this) ? _Container->CreateTessContour(++_NbContour, type, group) : nullptr;
}

MekTessBarre* MekTessFace::CreateBarre(TypeBarre type, MekTessPoint* start, MekTessPoint* end,
                                       MekTessContour* contour) {
  if (MekTessBarre* bar = _FreeBarre) {
    _FreeBarre = bar->GetBarreSuiv();
    bar->InitClass(type, start, end, contour);
    return bar;
  }
  return HasContainer(*this) ? _Container->CreateTessBarre(++_NbBarre, type, start, end, contour) : nullptr;
}

// Does not draw on the free list, so each point made here gets a new number.
MekTessPoint* MekTessFace::CreatePoint(const double xyz[3], const MekMathVector& normal) {
  return HasContainer(*this) ? Enlist(_Container->CreateTessPoint(++_NbxPoint, xyz, &normal)) : nullptr;
}

MekTessPoint* MekTessFace::CreatePoint(TypePoint type, const double uv[2], int quality, double w, const double xyz[3],
                                       const MekMathVector& normal, const double widthUv[2]) {
  // Quality 0 means that the point has no w: the value passed in is dropped and 0 is stored.
  const bool hasW = quality != 0;
  MekTessPoint* point = _FreePoint;
  if (point) {
    _FreePoint = point->GetPointSuiv();
    // Rebuilds the point in place under its old number. The free-list link had to be read first,
    // as this overwrites it.
    std::construct_at(point, point->GetNumero(), type, uv, hasW, hasW ? w : 0.0, xyz, normal, widthUv);
  } else {
    if (!HasContainer(*this)) return nullptr;
    point = _Container->CreateTessPoint(++_NbxPoint, type, uv, hasW, hasW ? w : 0.0, xyz, &normal, widthUv);
  }
  // The constructors learn only whether there is a w, so the quality itself is set afterwards.
  point->SetQualPt(quality);
  return Enlist(point);
}

MekTessPoint* MekTessFace::CreatePoint(const MekTessPointOnSurface* sample, int quality, double w, TypePoint type) {
  if (!sample) return nullptr;
  // The sample's own position stands unless exact surface points are wanted and there is a tess
  // surface to evaluate at its (u, v).
  MekMathPoint position = *sample->GetSpacePoint();
  if (_ExactSurfacePoints && _TessSurface) {
    MekSurEvalLocal local;
    _TessSurface->GetPoint({sample->GetParamU(), sample->GetParamV(), _TessSurface->GetReference()}, local, position);
  }
  const double widths[2] = {sample->GetWidthU(), sample->GetWidthV()};
  return CreatePoint(type, sample->GetUv(), quality, w, position.data(), sample->GetNormal(), widths);
}

// The model must not be null. A model of quality 0 passes on no w.
MekTessPoint* MekTessFace::CreatePoint(TypePoint type, const MekTessPoint* model) {
  MekTessPoint* point = CreatePoint(type, model->GetUv(), model->GetQualPt(), model->GetW(), model->GetXyz(),
                                    model->GetNor(), model->GetWidthUv());
  if (point) point->SetBarre(model->GetBarre());
  return point;
}

// Sets no backward link on the point itself, so it must arrive without one; File clears it on
// points that are recycled.
MekTessPoint* MekTessFace::Enlist(MekTessPoint* point) {
  point->SetPointSuiv(_PointFirst);
  if (_PointFirst) _PointFirst->SetPointPrec(point);
  return _PointFirst = point;
}

// --- Deletion ---

void MekTessFace::SuppElem(MekTessAssCont* group) {
  if (!group || !IsRemovable(group->GetType())) return;
  group->SetContourDFNull();
  // A permanent group is emptied but keeps its type and its place in the chain, so _AssContTri and
  // _AssContQcq stay valid.
  if (IsPermanent(group)) return;
  group->SetType(AssContRemoved);
  SuppElemDeprecated(kGroupElement, group);
}

void MekTessFace::SuppElem(MekTessContour* contour) {
  // Filing an element twice would link it to itself at the head of the free list, so removed ones
  // are turned away.
  if (!contour || contour->IsRemoved()) return;
  // Must come before filing, which overwrites the links that tie the contour to its neighbours in
  // the group.
  if (MekTessAssCont* group = contour->GetAssCont()) group->RemoveContour(contour);
  contour->SetType(ContourRemoved);
  contour->SetConvexite(CvxRemoved);
  contour->SetBarre(nullptr);
  contour->SetContourIntSuiv(nullptr);
  contour->SetAssCont(nullptr);
  SuppElemDeprecated(kContourElement, contour);
}

void MekTessFace::SuppElem(MekTessBarre* bar) {
  if (!bar || bar->IsRemoved()) return;
  // An end that names this bar as its own has to look for another before the bar is recycled. This
  // needs the bar's ends, which InitClass clears below.
  for (MekTessPoint* end : {bar->GetPoint1(), bar->GetPoint2()})
    if (end && !end->IsRemoved() && end->GetBarre() == bar) end->FindBarreVal(bar);
  // Otherwise the twin would go on pointing at a bar that may soon stand for something else.
  if (MekTessBarre* twin = bar->GetBarreJum()) twin->SetBarreJum(nullptr);
  bar->InitClass(BarreRemoved, nullptr, nullptr, nullptr);
  SuppElemDeprecated(kBarElement, bar);
}

void MekTessFace::Discard(MekTessBarre* bar) {
  if (!bar) return;
  // Clearing the ends first makes the test in SuppElem fail, so no replacement bar is searched
  // for.
  for (MekTessPoint* end : {bar->GetPoint1(), bar->GetPoint2()})
    if (end && end->GetBarre() == bar) end->SetBarre(nullptr);
  SuppElem(bar);
}

void MekTessFace::SuppElem(MekTessPoint* point) {
  if (!point || point->IsRemoved()) return;
  constexpr double kRemovedW = -33.3333;
  constexpr double kOrigin[2] = {0, 0};
  const double noLimit = MekGetDefaultTolerance().GetResolution() * MekMathInfinite;
  const double widths[2] = {noLimit, noLimit};

  // The number is left alone, since CreatePoint reuses it when the point is recycled.
  point->SetType(PointRemoved);
  point->SetBarre(nullptr);
  point->SetPtsFaceNextNull();
  point->SetUv(kOrigin);
  point->SetW(kRemovedW);
  point->SetQualPt(0);
  point->SetWidthUv(widths);
  SuppElemDeprecated(kPointElement, point);
}

// The kind must match the real type of the element, because the casts are unchecked. An unknown
// kind does nothing.
void MekTessFace::SuppElemDeprecated(int kind, void* element) {
  if (!element) return MekRIXnull();
  switch (kind) {
    case kGroupElement: return File(static_cast<MekTessAssCont*>(element));
    case kContourElement: return File(static_cast<MekTessContour*>(element));
    case kBarElement: return File(static_cast<MekTessBarre*>(element));
    case kPointElement: return File(static_cast<MekTessPoint*>(element));
  }
}

void MekTessFace::File(MekTessAssCont* group) {
  // Both neighbours are read before the links are reused for the free list. Filing the head A of
  // A, B, C leaves B without a predecessor and makes it the new head.
  MekTessAssCont* const previous = group->GetAssContPrec();
  MekTessAssCont* const next = group->GetAssContSuiv();
  if (previous) previous->SetAssContSuiv(next);
  if (next) next->SetAssContPrec(previous);
  if (_AssContFirst == group) _AssContFirst = next;

  group->SetAssContPrec(nullptr);
  group->SetAssContSuiv(_FreeAssCont);
  _FreeAssCont = group;
}

// Unlike groups and points, a contour is not unlinked from its neighbours here; SuppElem has its
// group do that first.
void MekTessFace::File(MekTessContour* contour) {
  contour->SetContourPrec(nullptr);
  contour->SetContourSuiv(_FreeContour);
  _FreeContour = contour;
}

// Does not close the gap in a chain of bars, so a bar still linked in a contour would lead that
// chain into the free list.
void MekTessFace::File(MekTessBarre* bar) {
  bar->SetBarrePrec(nullptr);
  bar->SetBarreSuiv(_FreeBarre);
  _FreeBarre = bar;
}

void MekTessFace::File(MekTessPoint* point) {
  MekTessPoint* const previous = point->GetPointPrec();
  MekTessPoint* const next = point->GetPointSuiv();
  if (previous) previous->SetPointSuiv(next);
  if (next) next->SetPointPrec(previous);
  if (_PointFirst == point) _PointFirst = next;

  point->SetPointPrec(nullptr);
  point->SetPointSuiv(_FreePoint);
  _FreePoint = point;
}
