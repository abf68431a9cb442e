#pragma once

#include "platform/model/MekTessParam.h"
#include "platform/model/MekTessParamToken.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

class MekBody;
class MekCell;
class MekEdge;
class MekFace;
class MekIPolyCurve;
class MekIPolyPoint;
class MekIPolySurface;
class MekIPolySurfaceVertex;
class MekIPolySurfaceVertexLine;
class MekMapOfEdgeToPolySurfaceVertexLine;
class MekMapOfVertexToPolyCurveVertex;
class MekMapOfVertexToPolySurfaceVertex;
class MekMathPolyBuffers;
class MekRIXTessID;
class MekRIXTessellateID;
class MekTessellateBodyStatic;
class MekVertex;

// A tessellated body as the modeller hands it out: the poly surfaces, curves and points of a body's cells. Counted
// (AddRef, Release).
//
// Every output pointer is set to null first; what comes out carries one reference for the caller. The operations
// that a body does not serve keep the answers given here: E_NOTIMPL and null, no body, a sag of 0. The base's own
// answers stay in every body for the local and iso forms, the poly buffers, the vertex coordinates, the counted ids,
// the cache emptying and the cast to the static body.
class MekHZKTessBody : public MekBaseUnknown {
 public:
  virtual MekBody* GetBody() { return nullptr; }
  virtual const MekBody* GetBody() const { return nullptr; }
  virtual double GetSag() const { return 0; }
  virtual MekStatus GetTessellateID(MekCell* cell, MekRIXTessellateID*& id);
  virtual MekStatus GetTessID(MekCell* /*cell*/, MekRIXTessID& /*id*/) { return E_NOTIMPL; }
  // A non-null short pointer asks for a form of the surface that a body may not serve.
  virtual MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                   MekMapOfVertexToPolySurfaceVertex* vertices, short* form);
  virtual MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form);
  // The face computed by itself, without what its neighbours' meshes bring to its edges.
  virtual MekStatus GetPolySurfaceLocal(MekFace* face, MekIPolySurface*& surface,
                                        MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                        MekMapOfVertexToPolySurfaceVertex* vertices, short* form);
  // The face's iso-parameter lines on its surface, in a new array that the caller frees with its lines' references;
  // their number, or the value of a failure status. The base hands out none.
  virtual unsigned GetPolySurfaceIsoVertexLines(MekFace* face, MekIPolySurface& surface,
                                                MekIPolySurfaceVertexLine**& lines);
  virtual MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                                 short* form);
  virtual MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form);
  virtual MekStatus GetPolyCurveLocal(MekEdge* edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                                      short* form);
  virtual MekStatus GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point);
  // The orientation comes with the buffers; the flags are the modeller's.
  virtual MekStatus GetPolyBuffers(MekFace* face, MekMathPolyBuffers*& buffers, short& orientation, int flags);
  virtual MekStatus GetEdgePolyBuffers(MekEdge* edge, MekMathPolyBuffers*& buffers, short& orientation, int flags);
  // Into the caller's array of three, or into a new one that the caller frees when it passes none. The base leaves
  // the array alone.
  virtual MekStatus GetVertexCoordinates(MekVertex* /*vertex*/, float*& /*xyz*/) { return E_NOTIMPL; }
  virtual MekStatus GetVertexCoordinates(MekVertex* /*vertex*/, double*& /*xyz*/) { return E_NOTIMPL; }
  virtual MekStatus GetRefCountedTessellateID(MekCell* cell, MekRIXTessellateID*& id);
  virtual MekStatus EmptyCellCache(MekCell* /*cell*/, unsigned char /*all*/) { return E_NOTIMPL; }
  virtual MekStatus EmptyBodyCache(unsigned char /*all*/) { return E_NOTIMPL; }
  virtual MekTessellateBodyStatic* SafeCastToMekTessellateBodyStatic() { return nullptr; }
  virtual MekStatus GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                             MekIPolySurfaceVertexLine*& line);
  virtual MekStatus GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                         MekIPolySurfaceVertex*& point);
  virtual MekStatus GetPolyCurve(MekFace* face, MekEdge* edge, MekIPolySurfaceVertexLine*& line);
  virtual MekStatus GetPolyPoint(MekFace* face, MekVertex* vertex, MekIPolySurfaceVertex*& point);
  virtual MekStatus EmptyCellCache(MekCell* /*cell*/) { return E_NOTIMPL; }
  virtual MekStatus EmptyBodyCache() { return E_NOTIMPL; }
  virtual const MekTessParam& GetTessParam() const;
  virtual const MekTessParamToken& GetTessToken() const;

 protected:
  MekHZKTessBody() = default;
  ~MekHZKTessBody() override = default;
};

// The name under which the modeller's lists and the parameter-cache container know it.
using MekRIXTessBody = MekHZKTessBody;
using MekListPtrMekRIXTessBody = MekListPtr<MekRIXTessBody>;
