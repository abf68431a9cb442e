/*
 * Declares four abstract interfaces that share one pattern: input is bound at creation or added,
 * Run tessellates it, and the getters hand out the result for the vertex, edge, face, curve or
 * surface they are asked about. Only the step can be set here; the sag and angle go to the builder
 * that makes the tessellator. Callers in other libraries go through the virtual tables, so
 * reordering or inserting methods requires rebuilding them together with the implementations.
 */
#pragma once

#include "platform/objects/MekIRIXVirtual.h"

// Forward declarations are enough because only pointers and references appear below; code that
// walks an iterator or reads a point needs the full definition.
class MekBody;
class MekCell;
class MekCrvLimits;
class MekCurve;
class MekEdge;
class MekFace;
class MekMathPoint;
class MekMathSetOfPointsND;
class MekRIXTessEdgeIter;
class MekRIXTessFanIter;
class MekRIXTessPointIter;
class MekRIXTessPolyIter;
class MekRIXTessStripeIter;
class MekRIXTessTrianIter;
class MekSurLimits;
class MekSurface;
class MekVertex;

// The virtual interfaces of the four tessellators: a body's, given cells', curves' and bare surfaces'. Each operation
// is that of the tessellator behind the interface, whose results it hands on as they are.

class MekIRIXBodyTessellator : public MekIRIXVirtual {
 public:
  // Hides the base's kIID, so name it through the interface wanted. Identifiers compare by text,
  // so each interface needs a distinct string.
  static constexpr MekRIXIID kIID{"MekIRIXBodyTessellator"};

  virtual void SetStep(double step) = 0;
  virtual void Run() = 0;
  virtual void GetVertex(MekVertex* vertex, MekMathPoint& point) = 0;
  virtual void GetEdge(MekEdge* edge, MekRIXTessEdgeIter** uses) = 0;
  // The float and double forms differ only in the last argument's type, so a literal nullptr there
  // is ambiguous and does not compile.
  virtual void GetEdge(MekEdge* edge, int& count, float** xyz) = 0;
  virtual void GetEdge(MekEdge* edge, int& count, double** xyz) = 0;
  virtual void GetEdge(MekEdge* edge, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) = 0;
  virtual void GetFace(MekFace* face, bool& isPlanar, MekRIXTessPointIter** points, MekRIXTessStripeIter** strips,
                       MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles,
                       short* orientation) = 0;
};

class MekIRIXCellTessellator : public MekIRIXVirtual {
 public:
  static constexpr MekRIXIID kIID{"MekIRIXCellTessellator"};

  virtual void SetStep(double step) = 0;
  // One of the output modes of the mesher: all groups, triangles only, or strips.
  virtual void SetOutputMode(int mode) = 0;
  // Takes faces and edges one at a time, which is how a tessellator created from a sag and an
  // angle alone gets its cells.
  virtual void AddFace(MekFace* face) = 0;
  virtual void AddEdge(MekEdge* edge) = 0;
  virtual void Run() = 0;
  virtual void GetVertex(MekVertex* vertex, MekMathPoint& point) = 0;
  virtual void GetEdge(MekEdge* edge, int& count, float** xyz) = 0;
  virtual void GetEdge(MekEdge* edge, int& count, double** xyz) = 0;
  virtual void GetEdge(MekEdge* edge, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) = 0;
  virtual void GetFace(MekFace* face, bool& isPlanar, MekRIXTessPointIter** points, MekRIXTessStripeIter** strips,
                       MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles,
                       short* orientation) = 0;
};

// A null curve or surface is ignored.
class MekIRIXCurveTessellator : public MekIRIXVirtual {
 public:
  static constexpr MekRIXIID kIID{"MekIRIXCurveTessellator"};

  virtual void AddCurve(MekCurve* curve, const MekCrvLimits& limits) = 0;
  virtual void SetStep(double step) = 0;
  virtual void Run() = 0;
  // The curve pointer given to AddCurve identifies the result here, as there is no index or
  // handle.
  virtual void GetCurve(MekCurve* curve, int& count, float** xyz) = 0;
  virtual void GetCurve(MekCurve* curve, int& count, double** xyz) = 0;
  virtual void GetCurve(MekCurve* curve, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) = 0;
};

class MekIRIXSurfaceTessellator : public MekIRIXVirtual {
 public:
  static constexpr MekRIXIID kIID{"MekIRIXSurfaceTessellator"};

  virtual void AddSurface(MekSurface* surface, const MekSurLimits& limits) = 0;
  virtual void SetStep(double step) = 0;
  virtual void Run() = 0;
  // Unlike GetFace, this reports no orientation: a bare surface is asked about without any face.
  virtual void GetSurface(MekSurface* surface, bool& isPlanar, MekRIXTessPointIter** points,
                          MekRIXTessStripeIter** strips, MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons,
                          MekRIXTessTrianIter** triangles) = 0;
};
