#pragma once

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"

class MekEdge;
class MekFace;
class MekIPolySurface;
class MekPolyGenericSubdivision;
class MekVertex;

class MekRIXUVEdge;
class MekRIXUVFace;
class MekRIXUVVertex;

// The counted base of the wrappers.
using MekRefCounted = MekBaseUnknown;

// The counted wrapper of a cell that a UV tessellator keeps for one run. Inside the library every query gives its
// default answer; wrappers made outside it override them. One reference at creation.
class MekRIXUVCell : public MekRefCounted {
 public:
  virtual MekRIXUVFace* CastAsFace() { return nullptr; }
  virtual MekRIXUVEdge* CastAsEdge() { return nullptr; }
  virtual MekRIXUVVertex* CastAsVertex() { return nullptr; }

 protected:
  ~MekRIXUVCell() override = default;
};

class MekRIXUVFace : public MekRIXUVCell {
 public:
  explicit MekRIXUVFace(MekFace* face) : _Face(face) {}
  MekFace* GetFace() const { return _Face; }

  MekRIXUVFace* CastAsFace() override { return this; }
  virtual void* CastAsTessFace() { return nullptr; }
  virtual void* CastAsTessZorFace() { return nullptr; }
  virtual MekStatus GetTessellatedSurface(int, MekIPolySurface*&, MekMapOfIntToInt&) { return E_FAIL; }
  virtual MekStatus GetTessellatedCurve(MekEdge*, MekRawCollint&, MekRawColldouble&, int&) { return E_FAIL; }
  virtual void* GetMesh() { return nullptr; }

 protected:
  ~MekRIXUVFace() override { _Face = nullptr; }

 private:
  MekFace* _Face;
};

class MekRIXUVEdge : public MekRIXUVCell {
 public:
  explicit MekRIXUVEdge(MekEdge* edge) : _Edge(edge) {}
  MekEdge* GetEdge() const { return _Edge; }

  MekRIXUVEdge* CastAsEdge() override { return this; }
  virtual void* CastAsTessEdge() { return nullptr; }
  virtual const void* CastAsTessEdge() const { return nullptr; }
  virtual void* CastAsTessZorEdge() { return nullptr; }
  virtual const void* CastAsTessZorEdge() const { return nullptr; }
  virtual void* CastAsCacheEdge() { return nullptr; }
  virtual const void* CastAsCacheEdge() const { return nullptr; }
  virtual void* GetEdgeMesh() { return nullptr; }
  virtual MekStatus GetBoundingLimits(double&, double&, int&) { return E_FAIL; }
  virtual MekStatus SetBoundingLimits(double, double, int) { return E_FAIL; }
  virtual MekStatus GetLocalParams(MekRawColldouble&) { return E_FAIL; }
  virtual MekStatus GetLocalParamsAndTangents(MekRawColldouble&, MekRawCollPV&) { return E_FAIL; }
  virtual MekStatus GetSubdivision(MekPolyGenericSubdivision&) { return E_FAIL; }

 protected:
  ~MekRIXUVEdge() override { _Edge = nullptr; }

 private:
  MekEdge* _Edge;
};

class MekRIXUVVertex : public MekRIXUVCell {
 public:
  explicit MekRIXUVVertex(MekVertex* vertex) : _Vertex(vertex) {}
  MekVertex* GetVertex() const { return _Vertex; }

  MekRIXUVVertex* CastAsVertex() override { return this; }
  virtual void* CastAsTessVertex() { return nullptr; }
  virtual const void* CastAsTessVertex() const { return nullptr; }

 protected:
  ~MekRIXUVVertex() override { _Vertex = nullptr; }

 private:
  MekVertex* _Vertex;
};

// The cell wrappers of one run, by face and by edge, each holding one reference on its wrapper.
class MekRIXUVData {
 public:
  MekRIXUVData() = default;
  MekRIXUVData(const MekRIXUVData&) = delete;
  MekRIXUVData& operator=(const MekRIXUVData&) = delete;
  virtual ~MekRIXUVData();

  // E_FAIL for a null wrapper; otherwise the previous wrapper of the cell is released and the new one kept.
  MekStatus SetFace(MekRIXUVFace* wrapper, MekFace* face);
  MekStatus SetEdge(MekRIXUVEdge* wrapper, MekEdge* edge);
  MekRIXUVFace* GetFace(const MekFace* face) const;
  MekRIXUVEdge* GetEdge(const MekEdge* edge) const;

  const MekMapOfPtrToPtr& GetFaceMap() const { return _Faces; }
  const MekMapOfPtrToPtr& GetEdgeMap() const { return _Edges; }

 private:
  MekMapOfPtrToPtr _Faces;
  MekMapOfPtrToPtr _Edges;
};

// Walks the wrappers of a MekRIXUVData in the order they were set.
template <class Wrapper>
class MekRIXUVWrappersIterator {
 public:
  explicit MekRIXUVWrappersIterator(const MekMapOfPtrToPtr& map) : _Map(&map) {}
  void Begin() { _Position = 0; }
  bool End() const { return _Position >= _Map->Size(); }
  MekRIXUVWrappersIterator& operator++() {
    ++_Position;
    return *this;
  }
  Wrapper* Get() const { return End() ? nullptr : static_cast<Wrapper*>(_Map->GetValueAt(_Position)); }

 private:
  const MekMapOfPtrToPtr* _Map;
  int _Position = 0;
};

class MekRIXUVFacesIterator : public MekRIXUVWrappersIterator<MekRIXUVFace> {
 public:
  explicit MekRIXUVFacesIterator(const MekRIXUVData& data) : MekRIXUVWrappersIterator(data.GetFaceMap()) {}
};

class MekRIXUVEdgesIterator : public MekRIXUVWrappersIterator<MekRIXUVEdge> {
 public:
  explicit MekRIXUVEdgesIterator(const MekRIXUVData& data) : MekRIXUVWrappersIterator(data.GetEdgeMap()) {}
};
