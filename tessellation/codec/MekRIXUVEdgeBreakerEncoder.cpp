// The encoder walks the triangles from each boundary loop, carrying the same gate node as the decoder, so that both
// make the same nodes in the same order. A corner c of a triangle sees the gate from v(c.n) to v(c.p); its right
// neighbour lies across the side (v(c.p), v(c)), its left one across (v(c), v(c.n)). The op follows from which of
// them remain unvisited and whether v(c) is already on the boundary:
//
//        v(c)           C  v(c) is new                     R  only the left neighbour is open
//        /  \           L  only the right neighbour is open E  neither is open
//    c.l/ T  \c.r       S  both are open and v(c) is on the boundary: a merge when its node lies on a loop not
//      /      \           yet taken, else a split, whose first part is encoded before the second
//   v(c.n)---v(c.p)
//      gate a -> b
//
// Every op checks that the gate and the corner agree, so that a mesh whose triangles turn wrongly, or a face whose
// boundary does not bound its mesh (a torus face with a hole), fails instead of giving a stream that decodes wrongly.

#include "tessellation/codec/MekRIXUVEdgeBreakerEncoder.h"

#include <span>

#include "platform/system/MekDevelopmentStage.h"
#include "platform/system/MekError.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerSide.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

void MekRIXUVEdgeBreakerResult::Clear() {
  _Ops.clear();
  _SplitNodes.clear();
  _InnerPoints.clear();
  _Loops.clear();
  _W0 = 0;
  _NbBoundaryVertices = 0;
}

namespace {

// The encoder's view of the face: edge uses from the face mesh, end vertices from the edges, and the map from vertex
// numbers to mesh points.
class EncoderSide final : public MekRIXUVEdgeBreakerSide {
 public:
  EncoderSide(const MekRIXUVFaceMeshRichItf& mesh, const MekListPtrMekCell& edges, const MekRawCollint& layout, bool w0,
              bool w1, std::vector<std::uint32_t>& map)
      : _Mesh(mesh), _Edges(edges), _Layout(layout), _W0(w0), _W1(w1), _Map(map) {}

  unsigned GetNbEdges() const override { return static_cast<unsigned>(_Edges.Size()); }
  unsigned GetNbPointsOnEdge(unsigned edge) const override { return _Mesh.GetNbPointsOnEdge(EdgeAt(edge)); }
  const std::uint32_t* GetVertexNumbers(unsigned) const override { return nullptr; }
  MekStatus StoreVertexNumbers(unsigned edge, std::span<const std::uint32_t> numbers) override {
    for (unsigned k = 0; k < numbers.size(); ++k) {
      unsigned point = 0;
      if (MekFailed(_Mesh.GetPointOnEdge(EdgeAt(edge), k, point))) return E_FAIL;
      if (numbers[k] >= _Map.size()) _Map.resize(numbers[k] + 1, ActiveBoundary::kNone);
      _Map[numbers[k]] = point;
    }
    return S_OK;
  }
  MekStatus Prepare() override {
    _Map.clear();
    return S_OK;
  }
  bool KeepsVisitedVertices() const override { return true; }
  MekStatus SetUpBoundary(ActiveBoundary& boundary) const override {
    boundary.Reset(_Mesh.GetNbPoints(), _Mesh.GetNbPoints());
    return S_OK;
  }
  bool GetW0() const override { return _W0; }
  bool GetW1() const override { return _W1; }
  unsigned GetNbLoopWords() const override { return static_cast<unsigned>(_Layout.Size()); }
  int GetLoopWord(unsigned i) const override { return _Layout[static_cast<int>(i) + 1]; }
  MekStatus GetEndVertices(unsigned edge, const void*& start, const void*& end) const override {
    const MekEdge* cell = EdgeAt(edge);
    if (!cell || !cell->GetStartVertex() || !cell->GetEndVertex()) return ReportNull(E_FAIL);
    start = cell->GetStartVertex();
    end = cell->GetEndVertex();
    return S_OK;
  }
  MekStatus GetNodeVertex(unsigned edge, unsigned k, std::uint32_t, std::uint32_t& vertex) const override {
    unsigned point = 0;
    if (MekFailed(_Mesh.GetPointOnEdge(EdgeAt(edge), k, point))) return E_FAIL;
    vertex = point;
    return S_OK;
  }

 private:
  MekEdge* EdgeAt(unsigned edge) const { return MekCast<MekEdge>(_Edges[static_cast<int>(edge) + 1]); }

  const MekRIXUVFaceMeshRichItf& _Mesh;
  const MekListPtrMekCell& _Edges;
  const MekRawCollint& _Layout;
  bool _W0, _W1;
  std::vector<std::uint32_t>& _Map;
};

struct Corner {
  std::uint32_t _Triangle = ActiveBoundary::kNone;
  unsigned char _Index = 0;

  bool IsValid() const { return _Triangle != ActiveBoundary::kNone; }
};

// One run of the walk over a face mesh.
class TriangleWalk {
 public:
  TriangleWalk(const MekRIXUVFaceMeshRichItf& mesh, ActiveBoundary& boundary, MekRIXUVEdgeBreakerResult& result)
      : _Mesh(mesh), _Boundary(boundary), _Result(result), _Visited(mesh.GetNbTriangles(), false) {}

  MekStatus EncodeLoop(std::uint32_t start) {
    Corner c;
    if (const MekStatus status = StartCorner(start, c); MekFailed(status)) return status;
    std::uint32_t g = start;
    _Splits.clear();
    for (;;) {
      if (!c.IsValid()) {
        MekSysCheckFailure("ExpressionCheck:CurrC.IsValid()");
        return E_FAIL;
      }
      std::uint32_t v[3];
      if (MekFailed(Vertices(c, v))) return E_FAIL;
      const std::uint32_t b = _Boundary[g]._Next;
      if (_Visited[c._Triangle] || _Boundary[g]._Vertex != v[1] || _Boundary[b]._Vertex != v[2]) return E_FAIL;
      _Visited[c._Triangle] = true;
      const Corner right = Neighbour(c, 1), left = Neighbour(c, 2);
      const bool rightOpen = IsOpen(right), leftOpen = IsOpen(left);
      if (!_Boundary.HasNode(v[0])) {
        Emit(kEdgeBreakerC);
        _Result._InnerPoints.push_back(v[0]);
        const std::uint32_t node = _Boundary.NewNode(v[0], _Boundary[g]._Loop);
        _Boundary.InsertAfter(g, node);
        g = node;
        c = right;
      } else if (!rightOpen && !leftOpen) {
        if (!_Boundary.HasExactly3(g)) return E_FAIL;
        Emit(kEdgeBreakerE);
        for (const std::uint32_t node : {g, b, _Boundary[b]._Next}) _Boundary.Kill(node);
        if (_Splits.empty()) return S_OK;
        const Split split = _Splits.back();
        _Splits.pop_back();
        g = Relink(split);
        c = split._Left;
      } else if (!rightOpen) {
        if (!_Boundary.HasAtLeast(g, 4)) return E_FAIL;
        Emit(kEdgeBreakerR);
        _Boundary.Remove(b);
        c = left;
      } else if (!leftOpen) {
        if (!_Boundary.HasAtLeast(g, 4)) return E_FAIL;
        Emit(kEdgeBreakerL);
        const std::uint32_t previous = _Boundary[g]._Prev;
        _Boundary.Remove(g);
        g = previous;
        c = right;
      } else {
        std::uint32_t s = 0;
        if (const MekStatus status = SplitNode(c, v[0], v[2], s); MekFailed(status)) return status;
        if (s == g || s == b || s == _Boundary[g]._Prev || s == _Boundary[b]._Next) return E_FAIL;
        Emit(kEdgeBreakerS);
        _Result._SplitNodes.push_back(s);
        auto& loop = _Boundary.Loops()[_Boundary[s]._Loop];
        if (loop._Taken) {
          _Splits.push_back({s, g, _Boundary[s]._Next, left});
          _Boundary[s]._Next = b;
          _Boundary[b]._Prev = s;
        } else {
          Merge(s, g, b);
          loop._Taken = true;
          loop._Start = ActiveBoundary::kNone;
        }
        g = s;
        c = right;
      }
    }
  }

 private:
  struct Split {
    std::uint32_t _Node;
    std::uint32_t _Gate;
    std::uint32_t _Rest;
    Corner _Left;
  };

  // The first triangle at the start node's vertex that also has the next node's vertex; its corner with neither.
  MekStatus StartCorner(std::uint32_t start, Corner& c) {
    const std::uint32_t a = _Boundary[start]._Vertex, b = _Boundary[_Boundary[start]._Next]._Vertex;
    _Triangles.RemoveAll();
    if (MekFailed(_Mesh.GetTrianglesOfVertex(a, _Triangles))) return ReportNull(E_FAIL);
    for (const std::uint32_t t : _Triangles) {
      std::uint32_t v[3];
      if (MekFailed(_Mesh.GetOrientedTriangleCorners(1, t, v[0], v[1], v[2]))) return E_FAIL;
      if (v[0] != b && v[1] != b && v[2] != b) continue;
      for (unsigned char k = 0; k < 3; ++k)
        if (v[k] != a && v[k] != b) c = {t, k};
      if (c.IsValid()) return S_OK;
    }
    return ReportNull(E_FAIL);
  }

  // v[0] = v(c), v[1] = v(c.n), v[2] = v(c.p).
  MekStatus Vertices(const Corner& c, std::uint32_t (&v)[3]) const {
    std::uint32_t corner[3];
    if (MekFailed(_Mesh.GetOrientedTriangleCorners(1, c._Triangle, corner[0], corner[1], corner[2]))) return E_FAIL;
    for (int k = 0; k < 3; ++k) v[k] = corner[(c._Index + k) % 3];
    return S_OK;
  }

  // The opposite corner of c.n (offset 1: the right neighbour) or of c.p (offset 2: the left one).
  Corner Neighbour(const Corner& c, int offset) const {
    Corner opposite;
    unsigned triangle = 0;
    unsigned char index = 0;
    if (_Mesh.GetOrientedOppositeCorner(1, c._Triangle, static_cast<unsigned char>((c._Index + offset) % 3), triangle,
                                        index) == S_OK &&
        triangle < _Visited.size() && index < 3)
      opposite = {triangle, index};
    return opposite;
  }

  bool IsOpen(const Corner& c) const { return c.IsValid() && !_Visited[c._Triangle]; }

  // Swings round v(c) from T across (v(c.p), v(c)) through unvisited triangles, to the side w -> v(c) that bounds
  // them; the node of v(c) that follows w on the boundary is the one.
  MekStatus SplitNode(const Corner& c, std::uint32_t tip, std::uint32_t b, std::uint32_t& s) {
    Corner current = Neighbour(c, 1);
    std::uint32_t w = b;
    for (std::size_t step = 0; step <= _Visited.size(); ++step) {
      std::uint32_t v[3];
      if (MekFailed(Vertices(current, v))) return E_FAIL;
      // In the neighbour the shared side runs tip -> w; the side that enters tip comes from its corner's vertex.
      if (v[1] != tip || v[2] != w) return E_FAIL;
      w = v[0];
      const Corner next = Neighbour(current, 2);
      if (!IsOpen(next)) return FindNodeAfter(tip, w, s);
      current = next;
    }
    return E_FAIL;
  }

  MekStatus FindNodeAfter(std::uint32_t vertex, std::uint32_t w, std::uint32_t& s) const {
    int found = 0;
    for (std::uint32_t node = _Boundary.FirstNodeOf(vertex); node != ActiveBoundary::kNone;
         node = _Boundary[node]._NextOfVertex)
      if (_Boundary[node]._Alive && _Boundary[_Boundary[node]._Prev]._Vertex == w) {
        s = node;
        ++found;
      }
    return found == 1 ? S_OK : E_FAIL;
  }

  void Merge(std::uint32_t s, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t second = _Boundary.NewNode(_Boundary[s]._Vertex, _Boundary[s]._Loop);
    _Boundary.InsertAfter(s, second);
    _Boundary[a]._Next = second;
    _Boundary[second]._Prev = a;
    _Boundary[s]._Next = b;
    _Boundary[b]._Prev = s;
  }

  std::uint32_t Relink(const Split& split) {
    auto& s = _Boundary[split._Node];
    s._Alive = true;
    s._Prev = split._Gate;
    s._Next = split._Rest;
    _Boundary[split._Gate]._Next = split._Node;
    _Boundary[split._Rest]._Prev = split._Node;
    return split._Gate;
  }

  void Emit(MekRIXUVEdgeBreakerOp op) { _Result._Ops.push_back(op); }

  const MekRIXUVFaceMeshRichItf& _Mesh;
  ActiveBoundary& _Boundary;
  MekRIXUVEdgeBreakerResult& _Result;
  std::vector<bool> _Visited;
  std::vector<Split> _Splits;
  MekRawCollMekULONG32 _Triangles;
};

}  // namespace

MekStatus MekRIXUVEdgeBreakerEncoder::EncodeFace(const MekRIXUVFaceMeshRichItf& mesh, const MekRIXUVTessCodeVersion&,
                                                 const MekListPtrMekCell& edges, const MekRawCollint& layout, bool w0,
                                                 bool w1, std::vector<std::uint32_t>& map,
                                                 MekRIXUVEdgeBreakerResult& result) {
  result.Clear();
  MekStatus status = E_FAIL;
  try {
    EncoderSide side(mesh, edges, layout, w0, w1, map);
    side.Prepare();
    side.SetUpBoundary(_Boundary);
    std::uint32_t nbBoundary = 0;
    status = _Boundary.Build(side, nbBoundary);
    if (MekSucceeded(status)) {
      result._NbBoundaryVertices = nbBoundary;
      result._W0 = w0 ? 1 : 0;
      result._Loops.assign(layout.begin(), layout.end());
      TriangleWalk walk(mesh, _Boundary, result);
      for (std::size_t l = 0; l < _Boundary.Loops().size() && MekSucceeded(status); ++l) {
        ActiveBoundary::Loop& loop = _Boundary.Loops()[l];
        if (loop._Start == ActiveBoundary::kNone) continue;
        const std::uint32_t start = loop._Start;
        loop._Start = ActiveBoundary::kNone;
        loop._Taken = true;
        status = walk.EncodeLoop(start);
      }
      if (MekSucceeded(status) && result._Ops.size() != mesh.GetNbTriangles()) status = E_FAIL;
      if (MekSucceeded(status)) {
        if (map.size() < nbBoundary) map.resize(nbBoundary, ActiveBoundary::kNone);
        map.resize(nbBoundary);
        map.insert(map.end(), result._InnerPoints.begin(), result._InnerPoints.end());
      }
    }
  } catch (const MekRIXNoMoreMemoryError&) {
    throw;
  } catch (const MekError&) {
    status = E_FAIL;
  }
  if (MekFailed(status) && MekDevelopmentStage::IsActive()) {
    const MekFace* face = mesh.GetFace();
    MekRIXOutput::GetOut() << "Warning: Edge breaker encoding failed for Face[" << (face ? face->GetPersistentTag() : 0)
                           << "]\n";
  }
  return status;
}
