// Boundary points are numbered loop by loop and edge by edge, each edge in the direction the loop uses it. Without
// W0 an edge's first point is the previous edge's last and a loop's last point is its first, so a vertex met twice
// gets two numbers. With W0 an edge's end points take the number of their topological vertex, so it gets one.

#include "tessellation/codec/ActiveBoundary.h"

#include <algorithm>
#include <cstdlib>

#include "tessellation/codec/MekRIXUVEdgeBreakerSide.h"

// Keeps the active boundary as circular, doubly linked loops of nodes held in one array and
// addressed by index, and builds the first loops from a side's loop description. Reset comes
// first: it sizes the per-vertex tables, and their size is the limit Build checks numbers and
// vertices against. Build reads signed edge references, numbers each edge's points, hands the
// numbers back to the side and strings the nodes together through NewNode and InsertAfter. The
// other methods then edit or measure the loops by following links.
void ActiveBoundary::Reset(std::uint32_t nbVertices, std::uint32_t expectedNodes) {
  _Nodes.clear();
  _Nodes.reserve(expectedNodes);
  _FirstOfVertex.assign(nbVertices, kNone);
  _LastOfVertex.assign(nbVertices, kNone);
  _Loops.clear();
  _NumberOfVertex.clear();
}

// The node starts as a circle of one, being its own neighbour, and joins the end of its vertex's
// chain. The vertex must be below the count given to Reset.
std::uint32_t ActiveBoundary::NewNode(std::uint32_t vertex, std::uint32_t loop) {
  const auto node = static_cast<std::uint32_t>(_Nodes.size());
  _Nodes.push_back({vertex, node, node, kNone, loop, true});
  if (_FirstOfVertex[vertex] == kNone)
    _FirstOfVertex[vertex] = node;
  else
    _Nodes[_LastOfVertex[vertex]]._NextOfVertex = node;
  _LastOfVertex[vertex] = node;
  return node;
}

void ActiveBoundary::InsertAfter(std::uint32_t node, std::uint32_t added) {
  // Read before the links change. On a circle of one, next is the node itself, and the result is a
  // proper circle of two.
  const std::uint32_t next = _Nodes[node]._Next;
  _Nodes[added]._Prev = node;
  _Nodes[added]._Next = next;
  _Nodes[next]._Prev = added;
  _Nodes[node]._Next = added;
}

// The removed node keeps its own links and its place in its vertex's chain, so FirstNodeOf may
// answer a dead node.
void ActiveBoundary::Remove(std::uint32_t node) {
  Node& removed = _Nodes[node];
  _Nodes[removed._Prev]._Next = removed._Next;
  _Nodes[removed._Next]._Prev = removed._Prev;
  removed._Alive = false;
}

// Takes at most count - 1 steps and fails on coming back to the node early. On a circle of three,
// a count of 3 meets two other nodes and holds; a count of 4 meets the node at the third step.
bool ActiveBoundary::HasAtLeast(std::uint32_t node, int count) const {
  std::uint32_t current = _Nodes[node]._Next;
  for (int seen = 1; seen < count; ++seen, current = _Nodes[current]._Next)
    if (current == node) return false;
  return true;
}

bool ActiveBoundary::HasExactly3(std::uint32_t node) const { return HasAtLeast(node, 3) && !HasAtLeast(node, 4); }

namespace {

// Reads the loop description word by word, refusing what runs past its end or names no edge.
class LoopWords {
 public:
  explicit LoopWords(const MekRIXUVEdgeBreakerSide& side) : _Side(side), _Count(side.GetNbLoopWords()) {}

  bool Next(int& word) {
    if (_Position >= _Count) return false;
    word = _Side.GetLoopWord(_Position++);
    return true;
  }
  unsigned Left() const { return _Count - _Position; }

 private:
  const MekRIXUVEdgeBreakerSide& _Side;
  unsigned _Count;
  unsigned _Position = 0;
};

}  // namespace

MekStatus ActiveBoundary::Build(MekRIXUVEdgeBreakerSide& side, std::uint32_t& nbBoundaryVertices) {
  const bool byVertex = side.GetW0();
  const unsigned nbEdges = side.GetNbEdges();
  const std::uint32_t nbVertices = GetNbVertices();
  std::uint32_t nextNumber = 0;
  const auto newNumber = [&](std::uint32_t& number) {
    if (nextNumber >= nbVertices) return false;
    number = nextNumber++;
    return true;
  };
  // Vertices are matched by address, in a linear search.
  const auto numberOfVertex = [&](const void* vertex, std::uint32_t& number) {
    const auto found = std::ranges::find(_NumberOfVertex, vertex, &std::pair<const void*, std::uint32_t>::first);
    if (found != _NumberOfVertex.end()) {
      number = found->second;
      return true;
    }
    if (!newNumber(number)) return false;
    _NumberOfVertex.emplace_back(vertex, number);
    return true;
  };

  LoopWords words(side);
  int nbLoops = 0;
  // Each loop needs at least the word of its use count, so a loop count above the words left is
  // refused.
  if (!words.Next(nbLoops) || nbLoops < 0 || static_cast<unsigned>(nbLoops) > words.Left()) return E_FAIL;
  for (int l = 0; l < nbLoops; ++l) {
    int nbUses = 0;
    if (!words.Next(nbUses) || nbUses < 0 || static_cast<unsigned>(nbUses) > words.Left()) return E_FAIL;
    const auto loop = static_cast<std::uint32_t>(_Loops.size());
    _Loops.push_back({kNone, false});
    std::uint32_t firstNumber = kNone, firstCarried = kNone, lastNumber = kNone, lastCarried = kNone;
    std::uint32_t lastNode = kNone;
    for (int i = 0; i < nbUses; ++i) {
      int reference = 0;
      // Cannot run out: the use count was checked against the words left.
      words.Next(reference);
      // References count from 1 and their sign gives the direction: -3 is edge 2, reversed.
      const unsigned edge = static_cast<unsigned>(std::abs(reference)) - 1;
      if (reference == 0 || edge >= nbEdges) return E_FAIL;
      const bool reversed = reference < 0;
      const unsigned n = side.GetNbPointsOnEdge(edge);
      // A closed edge repeats its first vertex, hence one point more than there are vertices.
      if (n < 2 || n > nbVertices + 1) return E_FAIL;
      const void* ends[2] = {nullptr, nullptr};
      if (byVertex && MekFailed(side.GetEndVertices(edge, ends[0], ends[1]))) return E_FAIL;
      _Numbers.assign(n, kNone);
      _Carried.assign(n, kNone);
      for (unsigned j = 0; j < n; ++j) {
        // j follows the loop, k the edge's own order. With four points reversed, j = 0 is k = 3.
        const unsigned k = reversed ? n - 1 - j : j;
        std::uint32_t& number = _Numbers[k];
        bool numbered = true;
        if (byVertex && (j == 0 || j == n - 1))
          numbered = numberOfVertex(ends[(k == 0) ? 0 : 1], number);
        else if (!byVertex && j == 0 && i > 0)
          number = lastNumber;
        else if (!byVertex && j == n - 1 && i == nbUses - 1)
          number = firstNumber;
        else
          numbered = newNumber(number);
        if (!numbered) return E_FAIL;
        if (i == 0 && j == 0) firstNumber = number;
        // NewNode indexes its tables with the carried vertex, so its range is checked here.
        if (MekFailed(side.GetNodeVertex(edge, k, number, _Carried[k])) || _Carried[k] >= nbVertices) return E_FAIL;
      }
      const std::uint32_t first = _Carried[reversed ? n - 1 : 0];
      if (i == 0) firstCarried = first;
      if (i > 0 && first != lastCarried) return E_FAIL;
      lastNumber = _Numbers[reversed ? 0 : n - 1];
      lastCarried = _Carried[reversed ? 0 : n - 1];
      if (MekFailed(side.StoreVertexNumbers(edge, _Numbers))) return E_FAIL;
      // The last point is left to the next edge, or to the loop's first node. Two edges of three
      // points, numbered 0 1 2 and 2 3 0 without W0, give four nodes.
      for (unsigned j = 0; j + 1 < n; ++j) {
        const std::uint32_t node = NewNode(_Carried[reversed ? n - 1 - j : j], loop);
        if (lastNode == kNone)
          _Loops[loop]._Start = node;
        else
          InsertAfter(lastNode, node);
        lastNode = node;
      }
    }
    // The loop must close on the vertex it began with. A loop without uses keeps kNone as its
    // start.
    if (nbUses > 0 && lastCarried != firstCarried) return E_FAIL;
  }
  nbBoundaryVertices = nextNumber;
  return S_OK;
}
