// A sweep from left to right cuts the region into trapezoids, each linked to those on its left and on its right. A
// trapezoid with two neighbours on one side is cut along its diagonal, after which the links form simple chains, the
// families. Each family covers a polygon that is monotone in x, and those are triangulated in one pass each.

#include "tessellation/planar/MekTessTriangulation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system/MekReports.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/planar/PlanarGraph.h"

namespace Planar {
namespace {

// Starts from the debug flag; TriangulateSetTrace overrides it for all later runs.
bool isTraceOn = MekTessSwitches::ReadDebugFlag("DebugTRI");

using Family = std::vector<const Trapezoid*>;

void TraceLine(std::string_view line) {
  if (MekRIXOutput* trace = Trace()) *trace << line << '\n';
}

void TraceTitle() {
  constexpr std::size_t kWidth = 66;
  constexpr std::string_view kTitle = "TRIANGULATION";
  // The 13 letters of the title start after (66 - 13) / 2 = 26 blanks, which leaves 27 behind
  // them.
  std::string centred(kWidth, ' ');
  kTitle.copy(&centred[(kWidth - kTitle.size()) / 2], kTitle.size());
  for (const std::string& line : {std::string(kWidth, '-'), centred, std::string(kWidth, '-')}) TraceLine(line);
}

// A node's index is its point's rank in xy. It stays with the node when the vector is reordered,
// and the triangles name points by the same ranks.
std::vector<Node*> MakeNodes(MekTessMemoryManager& arena, int count, const double* xy) {
  std::vector<Node*> nodes;
  for (int index = 0; index < count; ++index, xy += 2) {
    nodes.push_back(arena.Create<Node>(Node{.position = MekMathPoint2D(xy), .index = index}));
    if (MekRIXOutput* trace = Trace()) *trace << "Node " << index << ":(" << xy[0] << ", " << xy[1] << ")\n";
  }
  return nodes;
}

// False when an edge names a node that does not exist.
bool MakeEdges(MekTessMemoryManager& arena, std::span<Node* const> nodes, const int* ends) {
  // There are as many edges as nodes, as in closed loops, so `ends` must hold two ints for each
  // node.
  const int count = static_cast<int>(nodes.size());
  for (int index = 0; index < count; ++index, ends += 2) {
    if (std::min(ends[0], ends[1]) < 0 || std::max(ends[0], ends[1]) >= count) return false;
    Edge* edge = arena.Create<Edge>(Edge{.left = nodes[ends[0]], .right = nodes[ends[1]]});
    // From here on `left` never comes after `right`. The tests on an edge's left and right ends in
    // CutAlongDiagonal and ChainOfEnd rely on it.
    if (ComesBefore(edge->right->position, edge->left->position)) std::swap(edge->left, edge->right);
    // On a closed loop a node has two edges, one for each slot; the test on the count keeps the
    // array from overrunning.
    for (Node* node : {edge->left, edge->right})
      if (node->edgeCount < 2) node->edges[node->edgeCount++] = edge;
    if (MekRIXOutput* trace = Trace()) *trace << "Edge " << index << ": [" << ends[0] << ", " << ends[1] << "]\n";
  }
  return true;
}

// A trapezoid's predecessors, or its successors.
using Links = Trapezoid* (Trapezoid::*)[2];

// Gives `piece` one of the links of `cut`, and turns the neighbour's link back to it.
void HandOver(Trapezoid& cut, Links links, int slot, Links backLinks, Trapezoid& piece) {
  // Emptying the slot keeps the two halves from sharing a neighbour. The piece files it in slot 0
  // whichever slot it came from, because GatherFamilies follows slot 0 only.
  Trapezoid* neighbour = std::exchange((cut.*links)[slot], nullptr);
  (piece.*links)[0] = neighbour;
  // Only the entry that names `cut` changes, as the neighbour may have a second link on that side.
  // There is no neighbour where the region begins or ends.
  if (neighbour) std::ranges::replace(neighbour->*backLinks, &cut, &piece);
}

//    +----------+
//    |   cut    |        The piece below the diagonal takes the lower of two neighbours,
//  start------end        and a single neighbour when the diagonal meets the upper edge
//    |  piece   |        on that side.
//    +----------+
void CutAlongDiagonal(Trapezoid& cut, Trapezoid& piece) {
  // Slot 1 holds the lower of two neighbours. With A in slot 0 and B in slot 1 on the left, the
  // piece gets B, B's successor link turns to the piece, and `cut` keeps A. A single neighbour
  // goes to the piece when the diagonal starts at the upper edge's left end, since that whole side
  // then lies below the diagonal.
  constexpr Links kLeft = &Trapezoid::predecessors, kRight = &Trapezoid::successors;
  if (cut.predecessors[1])
    HandOver(cut, kLeft, 1, kRight, piece);
  else if (cut.start == cut.upper->left)
    HandOver(cut, kLeft, 0, kRight, piece);

  // The right side follows the same rule on its own: a trapezoid can have two neighbours on one
  // side and a single one, or none, on the other.
  if (cut.successors[1])
    HandOver(cut, kRight, 1, kLeft, piece);
  else if (cut.end == cut.upper->right)
    HandOver(cut, kRight, 0, kLeft, piece);
}

// Leaves each piece with at most one link on either side, which GatherFamilies needs. The order of
// the cuts does not matter, because HandOver keeps the links of neighbours not yet cut up to date.
// The result holds the given trapezoids as well as the new pieces, whose numbers go on from
// theirs: after 5 trapezoids, numbered from 0, the first new piece is 5.
std::vector<Trapezoid*> CutForks(MekTessMemoryManager& arena, std::span<Trapezoid* const> trapezoids) {
  std::vector<Trapezoid*> pieces;
  int number = static_cast<int>(trapezoids.size());
  for (Trapezoid* trapezoid : trapezoids) {
    pieces.push_back(trapezoid);
    if (!trapezoid->predecessors[1] && !trapezoid->successors[1]) continue;
    // The new piece shares the diagonal's two nodes but gets no upper or lower edge. ChainOfEnd
    // and TraceFamilies have to allow for that.
    pieces.push_back(
        arena.Create<Trapezoid>(Trapezoid{.number = number++, .start = trapezoid->start, .end = trapezoid->end}));
    CutAlongDiagonal(*trapezoid, *pieces.back());
  }
  return pieces;
}

// A family starts at a piece without a predecessor and runs along the successors. Pieces that have
// a predecessor are passed over here, since their own family's walk reaches them.
std::vector<Family> GatherFamilies(std::span<Trapezoid* const> pieces) {
  std::vector<Family> families;
  for (const Trapezoid* head : pieces) {
    if (head->predecessors[0]) continue;
    Family& family = families.emplace_back();
    for (const Trapezoid* member = head; member; member = member->successors[0]) family.push_back(member);
  }
  return families;
}

void TraceFamilies(MekRIXOutput& trace, std::span<const Family> families) {
  trace << families.size() << " familles\n";
  for (int number = 1; const Family& family : families) {
    trace << "famille #" << number++ << ", " << family.size() << " trapezes: \n";
    for (const Trapezoid* member : family) {
      trace << member->number << ' ';
      // The pieces below a diagonal have no edges to print.
      if (member->upper) trace << *member->upper << " /" << *member->lower;
      trace << '\n';
    }
  }
}

// Tells on which chain of the family's polygon the trapezoid's end lies. Comparing nodes settles
// the end of a lower edge without arithmetic; otherwise the end is below if it lies under the
// upper edge. The half above a diagonal is bounded by it from below, so an end inside the right
// side answers kBelow. The half under the diagonal has no edges and answers kAbove, which fits, as
// the diagonal is its upper boundary.
Side ChainOfEnd(const Trapezoid& trapezoid) {
  const bool endsLowerEdge = trapezoid.lower && trapezoid.lower->right == trapezoid.end;
  return endsLowerEdge || (trapezoid.upper && trapezoid.upper->SideOf(*trapezoid.end) == kBelow) ? kBelow : kAbove;
}

// Empty when a trapezoid of the family was never closed.
std::vector<ChainPoint> CornersOf(const Family& family) {
  // After the first start only ends are added, so 3 trapezoids give 4 corners. The first and the
  // last are kLevel because both chains meet there.
  std::vector<ChainPoint> corners{{family.front()->start, kLevel}};
  for (const Trapezoid* member : family) {
    if (!member->end) return {};
    corners.push_back({member->end, member == family.back() ? kLevel : ChainOfEnd(*member)});
  }
  return corners;
}

void TraceCornerLists(MekRIXOutput& trace, std::span<const ChainPoint> corners) {
  trace << "pts: " << corners.size() << '\n';
  for (const ChainPoint& corner : corners) trace << (&corner == corners.data() ? "(" : ", ") << corner.node->index;
  trace << ")\nlocs: \n";
  for (const ChainPoint& corner : corners) trace << (&corner == corners.data() ? "(" : ", ") << int{corner.chain};
  trace << ")\n";
}

void TriangulateFamilies(std::span<const Family> families, MekRawCollint& triangles) {
  for (int number = 1; const Family& family : families) {
    const std::vector<ChainPoint> corners = CornersOf(family);
    // An unclosed trapezoid ends the whole step, and the families after it are not triangulated.
    if (corners.empty()) return MekRIXnull();
    if (MekRIXOutput* trace = Trace()) {
      *trace << "triangulation famille #" << number++ << ", " << family.size() << " trapezes: \n";
      TraceCornerLists(*trace, corners);
    }
    TriangulateMonotone(corners, triangles);
  }
}

void TraceResult(MekRIXOutput& trace, const double* xy, const MekRawCollint& triangles) {
  const auto at = [&](int place) { return MekMathPoint2D(xy + 2 * triangles[place]); };
  trace << "Resultat (par coordonnees)\n";
  // The list counts from 1: with 6 entries the triangles start at places 1 and 4. An entry of 3
  // stands for the point at xy[6] and xy[7].
  for (int place = 1; place < triangles.Size(); place += 3)
    TraceCorners(trace << "Triangle ", at(place), at(place + 1), at(place + 2));
  trace << "Resultat (par indice)\n";
  for (int place = 1; place < triangles.Size(); place += 3) {
    // The sign gives 1, -1 or 0, so a triangle with its corners in one line shows up as 0.
    const double cross = Cross(at(place + 1) - at(place), at(place + 2) - at(place));
    trace << "Triangle [" << triangles[place] << ',' << triangles[place + 1] << ',' << triangles[place + 2]
          << "] sens=" << (cross > 0) - (cross < 0) << " (" << cross << ")\n";
  }
}

}  // namespace

// Null while tracing is off, so that callers test it before they format anything.
MekRIXOutput* Trace() { return isTraceOn ? &MekRIXOutput::GetOut() : nullptr; }

MekRIXOutput ErrorStream() { return MekRIXOutput(stderr); }

// Shows the ends from left to right, which can be the reverse of the order in which the caller
// gave them.
MekRIXOutput& operator<<(MekRIXOutput& out, const Edge& edge) {
  return out << '[' << edge.left->index << ',' << edge.right->index << ']';
}

void TraceCorners(MekRIXOutput& out, const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c) {
  out << '[' << a[0] << ',' << a[1] << "], [" << b[0] << ',' << b[1] << "], [" << c[0] << ',' << c[1] << "]\n";
}

}  // namespace Planar

// Each step works on what the one before it left. The nodes, edges and trapezoids are created in
// the arena, which must last for the whole run; the triangles are plain indices and do not depend
// on it.
void MekTessTriangulation::Run(MekTessMemoryManager* arena, int count, const double* xy, const int* edges,
                               MekRawCollint& triangles) {
  using namespace Planar;
  const MekTessInfo configurationScope;
  // Cleared before the first check, so that a run that stops early does not leave the triangles of
  // a previous one.
  triangles.RemoveAll();
  if (!arena) return MekRIXnull();

  TraceTitle();
  std::vector<Node*> nodes = MakeNodes(*arena, count, xy);
  // The edges name nodes by their rank in xy, so they must be made before OrderNodes.
  if (!MakeEdges(*arena, nodes, edges)) return MekRIXnull();
  OrderNodes(nodes);

  TraceLine("step 1");
  std::vector<Trapezoid*> trapezoids;
  if (!Sweep(*arena, nodes, trapezoids)) return;

  TraceLine("step 2");
  // The later steps must use the pieces: the trapezoids alone would lack the halves below the
  // diagonals.
  const std::vector<Trapezoid*> pieces = CutForks(*arena, trapezoids);

  TraceLine("step 3");
  const std::vector<Family> families = GatherFamilies(pieces);
  if (MekRIXOutput* trace = Trace()) TraceFamilies(*trace, families);

  TraceLine("step 4");
  TriangulateFamilies(families, triangles);
  if (MekRIXOutput* trace = Trace()) TraceResult(*trace, xy, triangles);
}

void Triangulate(MekHLRMemoryManager*, int count, const double* xy, const int* edges, MekRawCollint& triangles) {
  // The arena lasts for this call only; what the caller keeps is the list of indices.
  MekTessMemoryManager arena(MekTessMemoryTriangulation);
  MekTessTriangulation::Run(&arena, count, xy, edges, triangles);
}

// Takes effect at the next trace test, whatever the debug flag said.
void TriangulateSetTrace(int value) { Planar::isTraceOn = value != 0; }
