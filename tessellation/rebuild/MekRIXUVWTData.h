#pragma once

#include "platform/system/MekMap.h"
#include "platform/system/MekSetOfPtr.h"
#include "platform/system/MekStatus.h"

class MekEdge;
class MekFace;
class MekRIXUVEdgeWTData;
class MekRIXUVFaceWTData;
class MekRIXUVVertexWTData;
class MekVertex;

// The working data of one body for one run of the UV cache path: tables from the body's cells to their working
// objects, which it owns. Tables keep the order in which cells were entered, and so do their iterators.
class MekRIXUVWTData {
 public:
  MekRIXUVWTData() = default;
  MekRIXUVWTData(const MekRIXUVWTData&) = delete;
  MekRIXUVWTData& operator=(const MekRIXUVWTData&) = delete;
  // Deletes the faces', edges', wire edges', vertices' and isolated vertices' data, table by table.
  virtual ~MekRIXUVWTData();

  // Each makes fresh working data for the cell, which the caller looked up first, and hands it out. S_OK.
  MekStatus AddFaceWTData(MekFace& face, MekRIXUVFaceWTData*& data);
  MekStatus AddEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data);
  MekStatus AddWireEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data);
  MekStatus AddVertexWTData(MekVertex& vertex, MekRIXUVVertexWTData*& data);
  MekStatus AddIsolatedVertexWTData(MekVertex& vertex, MekRIXUVVertexWTData*& data);
  // Deletes the face's working data, its uses unchained from their edges first; the edges' own data stay. Nothing
  // for a face without working data.
  void RemoveFaceWTData(const MekFace* face);
  MekStatus AddFreeVertex(MekVertex& vertex) {
    _FreeVertices.Add(&vertex);
    return S_OK;
  }

  // Null when absent.
  MekRIXUVFaceWTData* GetFaceWTData(const MekFace* face) const { return Find<MekRIXUVFaceWTData>(_Faces, face); }
  MekRIXUVEdgeWTData* GetEdgeWTData(const MekEdge* edge) const { return Find<MekRIXUVEdgeWTData>(_Edges, edge); }
  MekRIXUVEdgeWTData* GetWireEdgeWTData(const MekEdge* edge) const {
    return Find<MekRIXUVEdgeWTData>(_WireEdges, edge);
  }
  MekRIXUVVertexWTData* GetVertexWTData(const MekVertex* vertex) const {
    return Find<MekRIXUVVertexWTData>(_Vertices, vertex);
  }
  MekRIXUVVertexWTData* GetIsolatedVertexWTData(const MekVertex* vertex) const {
    return Find<MekRIXUVVertexWTData>(_IsolatedVertices, vertex);
  }

  int GetNbFaces() const { return _Faces.Size(); }
  int GetNbEdges() const { return _Edges.Size(); }
  int GetNbWireEdges() const { return _WireEdges.Size(); }
  int GetNbFreeVertices() const { return _FreeVertices.Size(); }
  int GetNbVertices() const { return _Vertices.Size(); }
  int GetNbIsolatedVertices() const { return _IsolatedVertices.Size(); }

  const MekMapOfPtrToPtr& GetFaceTable() const { return _Faces; }
  const MekMapOfPtrToPtr& GetEdgeTable() const { return _Edges; }
  const MekMapOfPtrToPtr& GetWireEdgeTable() const { return _WireEdges; }
  const MekMapOfPtrToPtr& GetVertexTable() const { return _Vertices; }
  const MekMapOfPtrToPtr& GetIsolatedVertexTable() const { return _IsolatedVertices; }
  const MekSetOfPtr& GetFreeVertices() const { return _FreeVertices; }

 private:
  template <class Data>
  static Data* Find(const MekMapOfPtrToPtr& table, const void* cell) {
    void* const* found = table.Locate(cell);
    return found ? static_cast<Data*>(*found) : nullptr;
  }
  template <class Data, class Cell>
  static MekStatus Add(MekMapOfPtrToPtr& table, Cell& cell, Data*& data);

  MekMapOfPtrToPtr _Faces;
  MekMapOfPtrToPtr _Edges;
  MekMapOfPtrToPtr _WireEdges;
  MekSetOfPtr _FreeVertices;
  MekMapOfPtrToPtr _Vertices;
  MekMapOfPtrToPtr _IsolatedVertices;
};

// A walk over one table of the working data by position: Begin at position 0, End once past the last entry.
template <class Data, class Cell>
class MekRIXUVWTDataTableIterator {
 public:
  explicit MekRIXUVWTDataTableIterator(const MekMapOfPtrToPtr& table) : _Table(&table) {}
  void Begin() { _Position = 0; }
  bool End() const { return _Position >= _Table->Size(); }
  MekRIXUVWTDataTableIterator& operator++() {
    ++_Position;
    return *this;
  }
  Data* GetData() const { return End() ? nullptr : static_cast<Data*>(_Table->GetValueAt(_Position)); }
  Cell* GetCell() const { return End() ? nullptr : static_cast<Cell*>(const_cast<void*>(_Table->GetKeyAt(_Position))); }

 private:
  const MekMapOfPtrToPtr* _Table;
  int _Position = 0;
};

class MekRIXUVFaceWTDataIterator : public MekRIXUVWTDataTableIterator<MekRIXUVFaceWTData, MekFace> {
 public:
  explicit MekRIXUVFaceWTDataIterator(const MekRIXUVWTData& data) : MekRIXUVWTDataTableIterator(data.GetFaceTable()) {}
  MekFace* GetFace() const { return GetCell(); }
};

class MekRIXUVEdgeWTDataIterator : public MekRIXUVWTDataTableIterator<MekRIXUVEdgeWTData, MekEdge> {
 public:
  explicit MekRIXUVEdgeWTDataIterator(const MekRIXUVWTData& data) : MekRIXUVWTDataTableIterator(data.GetEdgeTable()) {}
  MekEdge* GetEdge() const { return GetCell(); }
};

class MekRIXUVWireEdgeWTDataIterator : public MekRIXUVWTDataTableIterator<MekRIXUVEdgeWTData, MekEdge> {
 public:
  explicit MekRIXUVWireEdgeWTDataIterator(const MekRIXUVWTData& data)
      : MekRIXUVWTDataTableIterator(data.GetWireEdgeTable()) {}
  MekEdge* GetEdge() const { return GetCell(); }
};

class MekRIXUVVertexWTDataIterator : public MekRIXUVWTDataTableIterator<MekRIXUVVertexWTData, MekVertex> {
 public:
  explicit MekRIXUVVertexWTDataIterator(const MekRIXUVWTData& data)
      : MekRIXUVWTDataTableIterator(data.GetVertexTable()) {}
  MekVertex* GetVertex() const { return GetCell(); }
};

class MekRIXUVIsolatedVertexWTDataIterator : public MekRIXUVWTDataTableIterator<MekRIXUVVertexWTData, MekVertex> {
 public:
  explicit MekRIXUVIsolatedVertexWTDataIterator(const MekRIXUVWTData& data)
      : MekRIXUVWTDataTableIterator(data.GetIsolatedVertexTable()) {}
  MekVertex* GetVertex() const { return GetCell(); }
};

class MekRIXUVFreeVertexIterator {
 public:
  explicit MekRIXUVFreeVertexIterator(const MekRIXUVWTData& data) : _Set(&data.GetFreeVertices()) {}
  void Begin() { _Position = 0; }
  bool End() const { return _Position >= _Set->Size(); }
  MekRIXUVFreeVertexIterator& operator++() {
    ++_Position;
    return *this;
  }
  MekVertex* GetVertex() const {
    return End() ? nullptr : static_cast<MekVertex*>(const_cast<void*>(_Set->GetAt(_Position)));
  }

 private:
  const MekSetOfPtr* _Set;
  int _Position = 0;
};
