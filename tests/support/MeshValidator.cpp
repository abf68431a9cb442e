/*
 * Walks a face's mesh and stops at the first broken rule, which travels as a thrown Fault and
 * comes out as text from FindMeshFault. The walk goes in passes that share one set of seen
 * addresses: contours and bars are entered first, then points, and after that the links of the
 * bars are tested against the set. The same set shows up elements that are met twice. A contour's
 * direction is judged by its signed area in (u, v), after its own bars have passed. The list of
 * contours, the signed area and the census also serve tests directly.
 */
#include "tests/support/MeshValidator.h"

#include <cmath>
#include <sstream>
#include <unordered_set>

#include "platform/system/MekReports.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

// Ten digits keep apart close points that the stream's usual six would print alike. A null point
// gets a word, so that a bar with a missing end can still be reported.
std::string Describe(const MekTessPoint* point) {
  if (!point) return "nothing";
  std::ostringstream text;
  text.precision(10);
  text << "(" << point->GetUv()[0] << ", " << point->GetUv()[1] << ") [" << NameOf(point->GetType()) << "]";
  return text.str();
}

std::string Describe(const MekTessAssCont* group) { return "group " + NameOf(group->GetType()); }

std::string Describe(const MekTessContour* contour) {
  return "contour " + std::to_string(contour->GetNumero()) + " " + NameOf(contour->GetType());
}

std::string Describe(const MekTessBarre* bar) {
  return "bar " + std::to_string(bar->GetNumero()) + " " + NameOf(bar->GetType()) + ", " + Describe(bar->GetPoint1()) +
         " -> " + Describe(bar->GetPoint2()) + (bar->GetContour() ? ", in " + Describe(bar->GetContour()) : "");
}

// Thrown by Require and caught in FindMeshFault, so a failed check at any depth ends the whole
// walk.
struct Fault {
  std::string text;
};

// Returns only if the check holds, so the lines after a call may rely on it. The condition is
// worked out before the call, even where it enters an element in the set.
template <class Element>
void Require(bool holds, const char* broken, const Element* where) {
  // The inner brackets make a string first; without them two character pointers would be added,
  // which does not compile.
  if (!holds) throw Fault{broken + (": " + Describe(where))};
}

// Gives CheckShape a length to scale its tolerance by. The distances come squared, so each is
// rooted before it is added.
double PerimeterUv(const MekTessContour& contour) {
  double length = 0;
  for (const MekTessBarre* bar : contour.Bars())
    length += std::sqrt(bar->GetPoint1()->SquareDistPtUv(bar->GetPoint2()));
  return length;
}

// The bars that may lack a neighbour in their chain: those of inner lines and inner points, which
// need not close, and two types of bar wherever they lie.
bool MayBeOpen(const MekTessBarre& bar) {
  return IsOneOf(bar.ContourType(), ContourInnerLine, ContourInnerPoint) ||
         IsOneOf(bar.GetType(), BarreIsoMarker, BarreFolded);
}

// Good for one walk: _Listed only grows, so a second Run would report the first contour as listed
// twice.
class Validator {
 public:
  explicit Validator(const MekTessFace& face) : _Face(face) {}

  void Run() {
    const MekTessAssCont* previous = nullptr;
    for (const MekTessAssCont* group : _Face.Groups()) {
      Require(group->GetAssContPrec() == previous, "the list of groups is not doubly linked", group);
      CheckGroup(group);
      previous = group;
    }
    // The points go into the set before any bar is checked, since CheckBar looks up both ends of a
    // bar there.
    for (const MekTessPoint* point : _Face.Points()) CheckPoint(point);
    for (const MekTessContour* contour : ContoursOf(_Face)) {
      for (const MekTessBarre* bar : contour->Bars()) CheckBar(bar);
      CheckShape(contour);
    }
    for (const MekTessPoint* point : _Face.Points()) CheckFirstBar(point);
  }

 private:
  bool IsInMesh(const void* element) const { return _Listed.contains(element); }

  void CheckGroup(const MekTessAssCont* group) {
    Require(!group->IsRemoved(), "a removed group is listed", group);
    Require(IsRemovable(group->GetType()), "a marker is left on a type", group);
    const MekTessContour* previous = nullptr;
    for (const MekTessContour* contour : group->Contours()) {
      Require(contour->GetContourPrec() == previous, "a list of contours is not doubly linked", contour);
      Require(contour->GetAssCont() == group, "a contour names another group than its own", contour);
      Require(!IsInnerContour(contour->GetType()), "an inner contour is listed in a group", contour);
      CheckContour(contour);
      previous = contour;
    }
    // In an empty group both sides are null.
    Require(group->GetContourFin() == previous, "a group does not end at its last contour", group);
    if (IsOneOf(group->GetType(), AssContStripU, AssContStripV)) CheckStrip(group);
  }

  // A strip is read as a chain of points, in which a quadrangle goes on from the bar opposite the entry of the one
  // before it.
  void CheckStrip(const MekTessAssCont* group) {
    for (const MekTessContour* piece : group->Contours()) {
      const MekTessContour* next = piece->GetContourSuiv();
      // The last piece has no follower, and a step to or from anything but a quadrangle is not
      // tested.
      if (!next || piece->GetType() != ContourQuad || next->GetType() != ContourQuad) continue;
      // Two steps on from the entry lies the opposite side. With entry (0, 0) -> (1, 0) in a unit
      // square it is (1, 1) -> (0, 1), so the next quadrangle must enter by (0, 1) -> (1, 1).
      const MekTessBarre* opposite = piece->GetBarre()->GetBarreSuiv()->GetBarreSuiv();
      Require(opposite->GetBarreJum() == next->GetBarre(), "a quadrangle of a strip does not follow the one before",
              next);
    }
  }

  // Calls itself for the inner contours, so they and their bars enter the set under the same
  // rules. A contour without an entry bar passes.
  void CheckContour(const MekTessContour* contour) {
    Require(!contour->IsRemoved(), "a removed contour is listed", contour);
    Require(_Listed.insert(contour).second, "a contour is listed twice", contour);
    const MekTessBarre* const entry = contour->GetBarre();
    Require(!entry || entry->GetContour() == contour, "the entry bar belongs to another contour", contour);
    // A chain that loops without its entry, as 1, 2, 3, 2, meets a bar for the second time and
    // fails there instead of running on for ever. A bar that sits in two contours fails here too.
    for (const MekTessBarre* bar : contour->Bars())
      Require(_Listed.insert(bar).second, "a chain does not come back to its entry bar", bar);

    const MekTessContour* previous = nullptr;
    for (const MekTessContour* inner : contour->InnerContours()) {
      Require(inner->GetContourPrec() == previous, "a chain of inner contours is not doubly linked", inner);
      CheckContour(inner);
      previous = inner;
    }
  }

  void CheckPoint(const MekTessPoint* point) {
    Require(!point->IsRemoved(), "a removed point is listed", point);
    Require(_Listed.insert(point).second, "a point is listed twice", point);
    Require(point->GetType() == point->GetBaseType(), "a marker is left on a type", point);
    Require(point->VerifPtsFaceNext() != MekTessPoint::kRingPointAstray, "a ring holds a removed or distant point",
            point);
  }

  // A point without a first bar passes, as it may stand alone; CheckBar asks for one as soon as a
  // bar ends at the point.
  void CheckFirstBar(const MekTessPoint* point) const {
    if (const MekTessBarre* const first = point->GetBarre()) {
      Require(IsInMesh(first), "the first bar of a point is not in the mesh", point);
      Require(first->EndAt(point) != NeitherEnd, "the first bar of a point does not touch it", point);
    }
  }

  void CheckBar(const MekTessBarre* bar) const {
    Require(!bar->IsRemoved(), "a removed bar is in a chain", bar);
    Require(!ExceedsMarker(bar->GetType(), MarkerNew), "a marker is left on a type", bar);
    for (const MekTessPoint* point : {bar->GetPoint1(), bar->GetPoint2()}) {
      // This also stops a null end before the next line reads through it.
      Require(IsInMesh(point), "a bar ends at a point that is not in the mesh", bar);
      Require(point->GetBarre(), "a point of a bar has no first bar", bar);
    }

    const MekTessBarre* const next = bar->GetBarreSuiv();
    const MekTessBarre* const previous = bar->GetBarrePrec();
    Require((next && previous) || MayBeOpen(*bar), "a chain is not closed", bar);
    Require(!previous || previous->GetBarreSuiv() == bar, "next and previous links disagree", bar);
    if (next) {
      Require(IsInMesh(next), "a chain runs out of the mesh", bar);
      Require(next->GetBarrePrec() == bar, "next and previous links disagree", bar);
      Require(next->GetPoint1() == bar->GetPoint2(), "a bar does not end where the next starts", bar);
      // Slivers and edge segments can come as two contours of one bar each that run into each
      // other, so there the next bar may belong to another contour.
      Require(next->GetContour() == bar->GetContour() || IsSliverOrEdge(bar->ContourType()),
              "a chain runs into another contour", bar);
    }

    // A bar without a twin passes: it lies on a border that has no edge contour yet.
    if (const MekTessBarre* const twin = bar->GetBarreJum()) {
      Require(IsInMesh(twin), "a twin is not in the mesh", bar);
      Require(twin->GetBarreJum() == bar, "twins are not mutual", bar);
      Require(twin->GetPoint1() == bar->GetPoint2() && twin->GetPoint2() == bar->GetPoint1(), "twins are not reversed",
              bar);
    }
  }

  // Once its closing bar is collapsed, a pole keeps only one of its many places in (u, v).
  bool MayTouchPole(const MekTessContour& contour) const {
    if (_Face.GetNbLBarDegen() == 0) return false;
    // Looking at first points is enough in a closed chain, where the end of one bar is the start
    // of the next.
    for (const MekTessBarre* bar : contour.Bars())
      if (IsAtVertex(bar->GetPoint1()->GetType()) || IsCollapsedDuplicate(bar->GetPoint1()->GetType())) return true;
    return false;
  }

  // A contour thinner than the tolerance may lean either way.
  void CheckShape(const MekTessContour* contour) const {
    const TypeContour type = contour->GetType();
    if (IsFinished(type))
      Require(contour->NbBarre() == (IsQuad(type) ? 4 : 3), "a finished contour has the wrong number of bars", contour);
    if (IsSliverOrEdge(type) || IsOneOf(type, ContourInnerLine, ContourInnerPoint)) return;
    if (IsFinished(type) && MayTouchPole(*contour)) return;
    // The area of a band as long as the contour and as wide as the smallest step in (u, v). For a
    // unit square and a step of 0.001 the slack is 0.004: a hole passes up to an area of 0.004, an
    // outer contour down to -0.004.
    const double slack = PerimeterUv(*contour) * _Face.GetTolerances().GetMinDeltaUV();
    if (type == ContourInnerLoop)
      Require(SignedAreaUv(*contour) <= slack, "a hole is not clockwise", contour);
    else if (contour->GetAssCont()->GetType() != AssContLoose)
      Require(SignedAreaUv(*contour) >= -slack, "a contour is not counter-clockwise", contour);
  }

  const MekTessFace& _Face;
  std::unordered_set<const void*> _Listed;
};

}  // namespace

std::string FindMeshFault(const MekTessFace& face) {
  try {
    Validator(face).Run();
    return "";
  } catch (const Fault& fault) {
    return fault.text;
  }
}

::testing::AssertionResult IsSound(const MekTessFace& face) {
  // A mesh fault is told first; the reports are looked at only when the mesh has none.
  if (const std::string fault = FindMeshFault(face); !fault.empty()) return ::testing::AssertionFailure() << fault;
  if (const MekReportRecord& reports = MekGetReports(); reports.Count() > 0) {
    return ::testing::AssertionFailure() << reports.Count() << " reports, the first from "
                                         << reports.firstPlace.file_name() << ":" << reports.firstPlace.line();
  }
  return ::testing::AssertionSuccess();
}

// Puts the inner contours right after the one they hang on. The result is a list of its own, so a
// caller may add contours to the face while going through it, as PlaneFace::AddEdgeContours does.
std::vector<MekTessContour*> ContoursOf(const MekTessFace& face) {
  std::vector<MekTessContour*> contours;
  for (const MekTessAssCont* group : face.Groups()) {
    for (MekTessContour* contour : group->Contours()) {
      contours.push_back(contour);
      for (MekTessContour* inner : contour->InnerContours()) contours.push_back(inner);
    }
  }
  return contours;
}

// Adds up the triangles that the first corner makes with each bar; a cross product is twice such
// an area. For (0, 0), (2, 0), (2, 1) the products are 0, 2 and 0, which gives 1. Measuring from a
// corner keeps the products small, and digits with them, when the contour lies far from the
// origin.
double SignedAreaUv(const MekTessContour& contour) {
  double doubleArea = 0;
  for (const MekTessBarre* bar : contour.Bars()) {
    // Read inside the loop, so that a contour without bars gives 0 and its null entry is not
    // touched.
    const MekMathPoint2D origin = contour.GetBarre()->GetPoint1()->PositionUv();
    doubleArea += Cross(bar->GetPoint1()->PositionUv() - origin, bar->GetPoint2()->PositionUv() - origin);
  }
  return doubleArea / 2;
}

MeshCensus TakeCensus(const MekTessFace& face) {
  MeshCensus census;
  for (const MekTessContour* contour : ContoursOf(face)) {
    const TypeContour type = contour->GetType();
    if (IsSliverOrEdge(type) || !contour->GetBarre()) continue;
    const double area = IsOneOf(type, ContourInnerLine, ContourInnerPoint) ? 0 : SignedAreaUv(*contour);
    // A hole runs clockwise and so takes its area away: a 10 by 10 domain with a 2 by 2 hole comes
    // to 100 - 4 = 96.
    census.area += area;
    if (IsFinished(type)) {
      census.triangles += IsQuad(type) ? 2 : 1;
      census.finishedArea += area;
    } else {
      // The choice yields the counter itself, so exactly one of the two goes up.
      ++(IsInnerContour(type) ? census.innerContours : census.polygons);
    }
  }
  return census;
}
