// Decoding replays the ops on the active boundary. The gate g runs from vertex a to the next node's vertex b, with
// the face on its left; each op makes the triangle (tip, a, b) and moves the gate:
//
//   C  a new vertex v:  a -> v -> b, v becomes the gate        L  tip = g.prev; g leaves, g.prev becomes the gate
//   R  tip = g.next.next; g.next leaves                         E  the loop is the last triangle (tip, a, b)
//   S  tip = a numbered node s:
//        on a loop still untaken it merges that loop in:   a -> s' -> ... round s's loop ... -> s -> b, gate s
//        otherwise it splits the current loop in two:      s -> b -> ... -> s first, then a -> s -> ... -> a
//
// The second part of a split waits on a stack until the first has met its E, then s, which that part used up, is
// linked into it again. Every op is checked against the boundary, so that a damaged block fails instead of making
// triangles from dead nodes or vertices out of range.

#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"

#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerSide.h"

namespace {

class LoopDecoder {
 public:
  LoopDecoder(const MekRIXUVEdgeBreakerData& block, ActiveBoundary& boundary, std::span<std::uint32_t> corners,
              std::uint32_t firstInner)
      : _Block(block), _Boundary(boundary), _Corners(corners), _NextVertex(firstInner) {}

  template <class Stack>
  MekStatus DecodeLoop(std::uint32_t gate, Stack& splits) {
    splits.clear();
    std::uint32_t g = gate;
    for (;;) {
      if (_Op >= _Block.GetNbOps()) return E_FAIL;
      const std::uint32_t op = _Block.GetOp(_Op++);
      const std::uint32_t a = g, b = _Boundary[g]._Next;
      switch (op) {
        case kEdgeBreakerC: {
          if (_NextVertex >= _Boundary.GetNbVertices()) return E_FAIL;
          const std::uint32_t v = _NextVertex++;
          Emit(v, a, b);
          const std::uint32_t node = _Boundary.NewNode(v, _Boundary[g]._Loop);
          _Boundary.InsertAfter(g, node);
          g = node;
          break;
        }
        case kEdgeBreakerL:
          if (!_Boundary.HasAtLeast(g, 4)) return E_FAIL;
          Emit(_Boundary[_Boundary[g]._Prev]._Vertex, a, b);
          g = _Boundary[g]._Prev;
          _Boundary.Remove(a);
          break;
        case kEdgeBreakerR:
          if (!_Boundary.HasAtLeast(g, 4)) return E_FAIL;
          Emit(_Boundary[_Boundary[b]._Next]._Vertex, a, b);
          _Boundary.Remove(b);
          break;
        case kEdgeBreakerE: {
          if (!_Boundary.HasExactly3(g)) return E_FAIL;
          const std::uint32_t c = _Boundary[b]._Next;
          Emit(_Boundary[c]._Vertex, a, b);
          for (const std::uint32_t node : {a, b, c}) _Boundary.Kill(node);
          if (splits.empty()) return S_OK;
          g = RelinkSecondPart(splits.back());
          splits.pop_back();
          break;
        }
        case kEdgeBreakerS: {
          std::uint32_t s = 0;
          if (const MekStatus status = TakeSplitNode(g, s); MekFailed(status)) return status;
          Emit(_Boundary[s]._Vertex, a, b);
          auto& loop = _Boundary.Loops()[_Boundary[s]._Loop];
          if (loop._Taken) {
            splits.push_back({s, a, _Boundary[s]._Next});
            _Boundary[s]._Next = b;
            _Boundary[b]._Prev = s;
          } else {
            Merge(s, a, b);
            loop._Taken = true;
            loop._Start = ActiveBoundary::kNone;
          }
          g = s;
          break;
        }
        default: return E_FAIL;
      }
    }
  }

  bool UsedEverything() const { return _Op == _Block.GetNbOps() && _Split == _Block.GetNbSplits(); }

 private:
  MekStatus TakeSplitNode(std::uint32_t g, std::uint32_t& s) {
    if (_Split >= _Block.GetNbSplits()) return E_FAIL;
    s = _Block.GetSplitNode(_Split++);
    if (s >= _Boundary.GetNbNodes() || !_Boundary[s]._Alive) return E_FAIL;
    const std::uint32_t b = _Boundary[g]._Next;
    if (s == g || s == b || s == _Boundary[g]._Prev || s == _Boundary[b]._Next) return E_FAIL;
    return S_OK;
  }

  //   a -> b            a -> s' -> x -> ... -> s -> b
  //   s -> x    into    (s' is a second node of s's vertex)
  void Merge(std::uint32_t s, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t second = _Boundary.NewNode(_Boundary[s]._Vertex, _Boundary[s]._Loop);
    _Boundary.InsertAfter(s, second);
    _Boundary[a]._Next = second;
    _Boundary[second]._Prev = a;
    _Boundary[s]._Next = b;
    _Boundary[b]._Prev = s;
  }

  template <class Split>
  std::uint32_t RelinkSecondPart(const Split& split) {
    auto& s = _Boundary[split._Node];
    s._Alive = true;
    s._Prev = split._Gate;
    s._Next = split._Rest;
    _Boundary[split._Gate]._Next = split._Node;
    _Boundary[split._Rest]._Prev = split._Node;
    return split._Gate;
  }

  void Emit(std::uint32_t tip, std::uint32_t a, std::uint32_t b) {
    _Corners[_Corner++] = tip;
    _Corners[_Corner++] = _Boundary[a]._Vertex;
    _Corners[_Corner++] = _Boundary[b]._Vertex;
  }

  const MekRIXUVEdgeBreakerData& _Block;
  ActiveBoundary& _Boundary;
  std::span<std::uint32_t> _Corners;
  std::uint32_t _NextVertex;
  std::uint32_t _Op = 0;
  std::uint32_t _Split = 0;
  std::size_t _Corner = 0;
};

}  // namespace

MekStatus MekRIXUVEdgeBreakerDecoder::DecodeTriangles(const MekRIXUVEdgeBreakerData& block,
                                                      MekRIXUVEdgeBreakerSide& side, std::span<std::uint32_t> corners) {
  if (!block.IsConsistent() || corners.size() / 3 < block.GetNbOps()) return E_FAIL;
  const std::uint32_t nbVertices = block.GetNbVertices();
  if (block.GetNbInnerVertices() > nbVertices) return E_FAIL;
  if (MekFailed(side.Prepare())) return E_FAIL;
  _Boundary.Reset(nbVertices, nbVertices + block.GetNbSplits());
  std::uint32_t nbBoundary = 0;
  if (MekFailed(side.SetUpBoundary(_Boundary)) || MekFailed(_Boundary.Build(side, nbBoundary))) return E_FAIL;
  if (nbBoundary + block.GetNbInnerVertices() != nbVertices) return E_FAIL;
  _Splits.reserve(block.GetNbSplits());

  LoopDecoder decoder(block, _Boundary, corners, nbBoundary);
  for (std::size_t l = 0; l < _Boundary.Loops().size(); ++l) {
    ActiveBoundary::Loop& loop = _Boundary.Loops()[l];
    if (loop._Start == ActiveBoundary::kNone) continue;
    const std::uint32_t gate = loop._Start;
    loop._Start = ActiveBoundary::kNone;
    loop._Taken = true;
    if (const MekStatus status = decoder.DecodeLoop(gate, _Splits); MekFailed(status)) return status;
  }
  return decoder.UsedEverything() ? S_OK : E_FAIL;
}

MekStatus DecodeTriangles(const MekRIXUVEdgeBreakerData& block, MekRIXUVEdgeBreakerSide& side,
                          std::span<std::uint32_t> corners) {
  MekRIXUVEdgeBreakerDecoder decoder;
  return decoder.DecodeTriangles(block, side, corners);
}
