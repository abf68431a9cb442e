// A vertical line sweeps the nodes from left to right. The edges that it crosses are kept from top to bottom; the
// region lies between the first and the second of them, the third and the fourth, and so on. Each such pair bounds one
// open trapezoid, and every node closes and opens some:
//
//      start          split         regular         merge           end
//                   ---------      ---------      ---------
//        /              | /           |            \ |               \_
//       o  new      old o   new   old |  new   old   o  new      old   o
//        \              | \           o___         / |               _/
//                   ---------      __/            ---------

#include <algorithm>
#include <cmath>

#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/planar/PlanarGraph.h"

namespace Planar {
namespace {

class SweepLine {
 public:
  SweepLine(MekTessMemoryManager& arena, std::vector<Trapezoid*>& trapezoids)
      : _Arena(arena), _Trapezoids(trapezoids) {}

  bool Pass(Node& node) {
    Edge& first = *node.edges[0];
    Edge& second = *node.edges[1];
    if (MekRIXOutput* trace = Trace()) TraceState(*trace, node);
    if (first.isActive != second.isActive)
      return first.isActive ? Continue(node, first, second) : Continue(node, second, first);
    if (first.isActive) return EndBothEdges(node);
    BeginBothEdges(node);
    return true;
  }

 private:
  void BeginBothEdges(Node& node) {
    const bool firstIsUpper = node.edges[0]->SideOf(*node.edges[1]->right) == kBelow;
    Edge* upper = node.edges[firstIsUpper ? 0 : 1];
    Edge* lower = node.edges[firstIsUpper ? 1 : 0];
    const int above = CountEdgesAboveNewNode(node);
    if (above % 2 == 0) {
      Open(node, upper, lower);
    } else {
      Trapezoid* split = Close(node, *_Active[above]);
      Open(node, _Active[above], upper, split);
      Open(node, lower, _Active[above + 1], split);
    }
    _Active.InsertAt(above + 1, upper);
    _Active.InsertAt(above + 2, lower);
    upper->isActive = lower->isActive = true;
  }

  bool Continue(Node& node, Edge& ending, Edge& beginning) {
    if (_Active.IsEmpty()) return GiveUp();
    Trapezoid* closed = Close(node, ending);
    const bool isUpper = ending.trapezoidSide == kBelow;
    Open(node, isUpper ? &beginning : closed->upper, isUpper ? closed->lower : &beginning, closed);
    *std::find(_Active.begin(), _Active.end() - 1, &ending) = &beginning;
    ending.isActive = false;
    beginning.isActive = true;
    return true;
  }

  bool EndBothEdges(Node& node) {
    const int lowerPlace = CountEdgesDownTo(node);
    if (lowerPlace < 2) return GiveUp();
    if (lowerPlace % 2 == 0) {
      Close(node, *node.edges[0]);
    } else {
      Edge* above = _Active[lowerPlace - 2];
      Edge* below = _Active[lowerPlace + 1];
      Trapezoid* closedAbove = Close(node, *above);
      Open(node, above, below, closedAbove, Close(node, *below));
    }
    _Active.RemovePosition(lowerPlace);
    _Active.RemovePosition(lowerPlace - 1);
    node.edges[0]->isActive = node.edges[1]->isActive = false;
    return true;
  }

  static bool GiveUp() {
    ErrorStream() << "Problme dans la triangulaiton\n";
    return false;
  }

  // For a node that lies on an active edge, the far end of its first edge decides.
  int CountEdgesAboveNewNode(const Node& node) const {
    const auto isBelowNode = [&](const Edge* edge) {
      const Side side = edge->SideOf(node);
      return (side == kLevel ? edge->SideOf(*node.edges[0]->right) : side) == kAbove;
    };
    return static_cast<int>(std::ranges::find_if(_Active, isBelowNode) - _Active.begin());
  }

  // The edges above the node and its own two, down to the first edge that the node lies above, or to the end of the
  // sweep line. An edge that merely passes through the node is left out below the node's own edges, also when it is
  // the last: a loop that ends at the node from below still holds its place. Above them such an edge holds a place
  // in the sweep line as well, and leaving it out there would remove the wrong edges: a corner that touches an edge of
  // another loop from below would be taken for a merge.
  int CountEdgesDownTo(const Node& node) const {
    int count = 0;
    bool pastOwnEdge = false;
    for (const Edge* edge : _Active) {
      const Side side = edge->SideOf(node);
      if (side == kAbove) break;
      const bool isOwn = edge->right == &node;
      if (side == kBelow || isOwn || !pastOwnEdge) ++count;
      pastOwnEdge = pastOwnEdge || isOwn;
    }
    return count;
  }

  static Trapezoid* Close(Node& node, const Edge& boundary) {
    boundary.trapezoid->end = &node;
    return boundary.trapezoid;
  }

  void Open(Node& node, Edge* upper, Edge* lower, Trapezoid* first = nullptr, Trapezoid* second = nullptr) {
    const int number = static_cast<int>(_Trapezoids.size());
    Trapezoid* opened = _Arena.Create<Trapezoid>(
        Trapezoid{.number = number, .start = &node, .upper = upper, .lower = lower, .predecessors = {first, second}});
    upper->trapezoid = lower->trapezoid = opened;
    upper->trapezoidSide = kBelow;
    lower->trapezoidSide = kAbove;
    for (Trapezoid* predecessor : opened->predecessors)
      if (predecessor) AddSuccessor(*predecessor, opened);
    _Trapezoids.push_back(opened);
  }

  static void AddSuccessor(Trapezoid& trapezoid, Trapezoid* successor) {
    Trapezoid*& slot = trapezoid.successors[trapezoid.successors[0] ? 1 : 0];
    if (slot)
      ErrorStream() << "Error in AddRTrapeze\n";
    else
      slot = successor;
  }

  void TraceState(MekRIXOutput& trace, const Node& node) const {
    trace << "Active List : ";
    for (const Edge* edge : _Active) trace << *edge << ' ';
    trace << '\n';
    for (int slot = 0; slot < 2; ++slot) {
      const Edge& edge = *node.edges[slot];
      trace << "- edge" << slot + 1 << " (" << edge.left->position[0] << ',' << edge.left->position[1] << ") -("
            << edge.right->position[0] << ',' << edge.right->position[1] << ") actif = " << int{edge.isActive} << '\n';
    }
  }

  MekTessMemoryManager& _Arena;
  std::vector<Trapezoid*>& _Trapezoids;
  MekListPtr<Edge> _Active;
};

}  // namespace

Side Edge::SideOf(const Node& node) const {
  const double cross = Cross(right->position - left->position, node.position - left->position);
  if (std::abs(cross) > MekTessInfo::GetMekTolerance().GetSquareResolution()) return cross > 0 ? kAbove : kBelow;
  const double height = node.position.GetY();
  if (height > std::max(left->position.GetY(), right->position.GetY())) return kAbove;
  return height < std::min(left->position.GetY(), right->position.GetY()) ? kBelow : kLevel;
}

bool Sweep(MekTessMemoryManager& arena, std::span<Node* const> nodes, std::vector<Trapezoid*>& trapezoids) {
  SweepLine line(arena, trapezoids);
  for (Node* node : nodes) {
    if (MekRIXOutput* trace = Trace()) *trace << "node " << node->index << '\n';
    if (node->edgeCount == 2 && !line.Pass(*node)) return false;
  }
  return true;
}

}  // namespace Planar
