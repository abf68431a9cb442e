// The order in which the sweep meets the nodes. Two nodes at one place belong to loops that touch there; the sweep can
// pass them one after the other only if neither loop holds the other as in a pincer, and if the edges that end
// there have left the sweep line before others join it.

#include <algorithm>
#include <utility>

#include "tessellation/planar/PlanarGraph.h"

namespace Planar {
namespace {

const Node* LeftmostNeighbour(const Node& node) {
  const Node* leftmost = nullptr;
  for (const Edge* edge : std::span(node.edges, node.edgeCount)) {
    const Node* neighbour = edge->OtherEnd(&node);
    if (!leftmost || neighbour->position.GetX() < leftmost->position.GetX()) leftmost = neighbour;
  }
  return leftmost;
}

// Nodes at one place are ordered as their leftmost neighbours are; they are equal if that goes on for `depth` steps.
bool IsMetBefore(const Node* first, const Node* second, std::size_t depth) {
  for (; first && second && first != second && depth > 0; --depth) {
    if (first->position != second->position) return ComesBefore(first->position, second->position);
    first = LeftmostNeighbour(*first);
    second = LeftmostNeighbour(*second);
  }
  return false;
}

// The two edges of a node, as seen from it.
struct Corner {
  explicit Corner(const Node& node)
      : arms{node.edges[0]->OtherEnd(&node)->position - node.position,
             node.edges[1]->OtherEnd(&node)->position - node.position} {}

  // Whether both arms lie strictly between those of the other corner. Corners that meet tip to tip hold nothing.
  bool IsHeldBy(const Corner& other) const {
    return std::ranges::all_of(arms, [&](const MekMathVector2D& arm) {
      return Cross(other.arms[other.RightArm()], arm) > 0 && Cross(arm, other.arms[other.LeftArm()]) > 0;
    });
  }
  int RightArm() const { return Cross(arms[0], arms[1]) > 0 ? 0 : 1; }
  int LeftArm() const { return 1 - RightArm(); }

  MekMathVector2D arms[2];
};

void MoveEnd(Edge& edge, const Node& from, Node& to) { (edge.left == &from ? edge.left : edge.right) = &to; }

void ExchangeEdges(Node& first, int firstSlot, Node& second, int secondSlot) {
  MoveEnd(*first.edges[firstSlot], first, second);
  MoveEnd(*second.edges[secondSlot], second, first);
  std::swap(first.edges[firstSlot], second.edges[secondSlot]);
}

// Answers the line for the trace.
const char* OpenPincer(Node& earlier, Node& later) {
  if (earlier.edgeCount == 2 && later.edgeCount == 2) {
    const Corner earlierCorner(earlier), laterCorner(later);
    if (laterCorner.IsHeldBy(earlierCorner)) {
      ExchangeEdges(later, laterCorner.RightArm(), earlier, earlierCorner.LeftArm());
      return "Tenaille entre 2 loops cas 1";
    }
    if (earlierCorner.IsHeldBy(laterCorner)) {
      ExchangeEdges(later, laterCorner.LeftArm(), earlier, earlierCorner.RightArm());
      return "Tenaille entre 2 loops cas 2";
    }
  }
  return "Pas de tenaille...";
}

int CountEndingEdges(const Node& node) {
  return static_cast<int>(std::ranges::count(std::span(node.edges, node.edgeCount), &node, &Edge::right));
}

}  // namespace

void OrderNodes(std::vector<Node*>& nodes) {
  std::ranges::stable_sort(nodes, [&](const Node* a, const Node* b) { return IsMetBefore(a, b, nodes.size()); });
  for (std::size_t rank = 1; rank < nodes.size(); ++rank) {
    Node& earlier = *nodes[rank - 1];
    Node& later = *nodes[rank];
    if (earlier.position != later.position) continue;
    MekRIXOutput::GetOut() << "Deux noeuds identiques " << later.index << " et " << earlier.index << '\n';
    const char* outcome = OpenPincer(earlier, later);
    if (MekRIXOutput* trace = Trace()) *trace << outcome << '\n';
    if (CountEndingEdges(later) > CountEndingEdges(earlier)) std::swap(nodes[rank - 1], nodes[rank]);
  }
}

}  // namespace Planar
