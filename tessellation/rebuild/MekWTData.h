#pragma once

#include "platform/system/MekMap.h"
#include "platform/system/MekSetOfPtr.h"
#include "platform/system/MekStatus.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

class MekEdge;
class MekEdgeCurveWTData;
class MekEdgeWTData;
class MekFace;
class MekFaceWTData;
class MekRIXMemoryManager;
class MekVertex;
class MekVertexWTData;

// The classic working data of one body: tables from the body's cells to their records, which it owns. Records are
// placed in the body's arena when one is given (and destroyed there, never freed one by one), else taken from the
// heap. Tables keep the order in which cells were entered, and so do their iterators.
class MekWTData {
 public:
  explicit MekWTData(MekRIXMemoryManager* memory = nullptr) : _MemoryManager(memory) {}
  MekWTData(const MekWTData&) = delete;
  MekWTData& operator=(const MekWTData&) = delete;
  // Destroys the records of the face, edge, wire-edge, vertex and isolated-vertex tables, in that order.
  virtual ~MekWTData();

  MekRIXMemoryManager* GetMemoryManager() const { return _MemoryManager; }

  // Each makes a fresh record for the cell, which the caller looked up first, and hands it out; E_OUTOFMEMORY when
  // no record can be made.
  MekStatus AddFaceWTData(MekFace& face, MekFaceWTData*& data);
  MekStatus AddEdgeWTData(MekEdge& edge, MekEdgeWTData*& data);
  MekStatus AddWireEdgeWTData(MekEdge& edge, MekEdgeWTData*& data);
  MekStatus AddVertexWTData(MekVertex& vertex, MekVertexWTData*& data);
  MekStatus AddIsolatedVertexWTData(MekVertex& vertex, MekVertexWTData*& data);
  MekStatus AddFreeVertex(MekVertex& vertex) {
    _FreeVertices.Add(&vertex);
    return S_OK;
  }

  // Null when absent.
  MekFaceWTData* GetFaceWTData(const MekFace* face) const { return Find<MekFaceWTData>(_Faces, face); }
  MekEdgeWTData* GetEdgeWTData(const MekEdge* edge) const { return Find<MekEdgeWTData>(_Edges, edge); }
  MekEdgeWTData* GetWireEdgeWTData(const MekEdge* edge) const { return Find<MekEdgeWTData>(_WireEdges, edge); }
  MekVertexWTData* GetVertexWTData(const MekVertex* vertex) const { return Find<MekVertexWTData>(_Vertices, vertex); }
  MekVertexWTData* GetIsolatedVertexWTData(const MekVertex* vertex) const {
    return Find<MekVertexWTData>(_IsolatedVertices, vertex);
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
  template <class Data, class... Arguments>
  MekStatus Add(MekMapOfPtrToPtr& table, const void* cell, Data*& data, Arguments... arguments);
  template <class Data>
  void DestroyAll(MekMapOfPtrToPtr& table);

  MekRIXMemoryManager* _MemoryManager;
  MekMapOfPtrToPtr _Faces;
  MekMapOfPtrToPtr _Edges;
  MekMapOfPtrToPtr _WireEdges;
  MekSetOfPtr _FreeVertices;
  MekMapOfPtrToPtr _Vertices;
  MekMapOfPtrToPtr _IsolatedVertices;
};

// Walks over the tables, by the table iterator of the UV working data, which works on any table of records.
class MekFaceWTDataIterator : public MekRIXUVWTDataTableIterator<MekFaceWTData, MekFace> {
 public:
  explicit MekFaceWTDataIterator(const MekWTData& data) : MekRIXUVWTDataTableIterator(data.GetFaceTable()) {}
  MekFace* GetFace() const { return GetCell(); }
};

class MekEdgeWTDataIterator : public MekRIXUVWTDataTableIterator<MekEdgeWTData, MekEdge> {
 public:
  explicit MekEdgeWTDataIterator(const MekWTData& data) : MekRIXUVWTDataTableIterator(data.GetEdgeTable()) {}
  MekEdge* GetEdge() const { return GetCell(); }
};

class MekWireEdgeWTDataIterator : public MekRIXUVWTDataTableIterator<MekEdgeWTData, MekEdge> {
 public:
  explicit MekWireEdgeWTDataIterator(const MekWTData& data) : MekRIXUVWTDataTableIterator(data.GetWireEdgeTable()) {}
  MekEdge* GetEdge() const { return GetCell(); }
};

class MekVertexWTDataIterator : public MekRIXUVWTDataTableIterator<MekVertexWTData, MekVertex> {
 public:
  explicit MekVertexWTDataIterator(const MekWTData& data) : MekRIXUVWTDataTableIterator(data.GetVertexTable()) {}
  MekVertex* GetVertex() const { return GetCell(); }
};

class MekIsolatedVertexWTDataIterator : public MekRIXUVWTDataTableIterator<MekVertexWTData, MekVertex> {
 public:
  explicit MekIsolatedVertexWTDataIterator(const MekWTData& data)
      : MekRIXUVWTDataTableIterator(data.GetIsolatedVertexTable()) {}
  MekVertex* GetVertex() const { return GetCell(); }
};

// The free vertices in the order they were entered.
class MekFreeVertexIterator {
 public:
  explicit MekFreeVertexIterator(const MekWTData& data) : _Set(data.GetFreeVertices()) {}
  void Begin() { _Position = 0; }
  bool End() const { return _Position >= _Set.Size(); }
  MekFreeVertexIterator& operator++() {
    if (!End()) ++_Position;
    return *this;
  }
  MekVertex* GetVertex() const {
    return End() ? nullptr : static_cast<MekVertex*>(const_cast<void*>(_Set.GetAt(_Position)));
  }

 private:
  const MekSetOfPtr& _Set;
  int _Position = 0;
};

// The chain of an edge's uses.
class MekEdgeCurveWTDataIter {
 public:
  explicit MekEdgeCurveWTDataIter(const MekEdgeWTData& edge) : _Edge(edge) {}
  void Begin();
  bool End() const { return _Current == nullptr; }
  MekEdgeCurveWTDataIter& operator++();
  MekEdgeCurveWTData* Get() const { return _Current; }

 private:
  const MekEdgeWTData& _Edge;
  MekEdgeCurveWTData* _Current = nullptr;
};
