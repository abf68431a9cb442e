#pragma once

#include "platform/objects/MekIRIXTessellators.h"
#include "platform/system/MekReports.h"

class MekBodyTessellator;
class MekCellTessellator;
class MekCurveTessellator;
class MekSurfaceTessellator;

// The adapters that put the four tessellators behind their virtual interfaces. An adapter starts with one reference;
// it owns its tessellator when made with behaviour 1 (MekRIXItfInternalData::kOwns), and then deletes it at its end.
// Every operation goes to the tessellator; a missing one is reported through MekRIXnull and the call does nothing.
//
// The interface meta classes bind each interface to its tessellator's class when the library loads, with the two
// makers below.
template <class Interface, class Tessellator>
class MekRIXTessellatorAdapter : public Interface {
 public:
  MekRIXTessellatorAdapter(Tessellator* tessellator, int behaviour) { _Data.Init(tessellator, behaviour); }

  MekStatus QueryInterface(const MekRIXIID& iid, void** out) override {
    return _Data.OwnerQueryInterface(*this, iid, out);
  }
  int AddRef() override { return ++_References; }
  int Release() override {
    if (--_References > 0) return _References;
    delete this;
    return 0;
  }
  const MekRIXItfMetaClass* GetClassDescriptor() const override;
  ~MekRIXTessellatorAdapter() override { delete static_cast<Tessellator*>(_Data.Remove()); }
  MekRIXItfInternalData* GetInternalData() override { return &_Data; }

  // An adapter that refers to the tessellator, and one that owns it as the behaviour says; null without memory.
  static MekIRIXVirtual* Make(MekRIXVirtual* object);
  static MekIRIXVirtual* Make(MekRIXVirtual* object, int behaviour);

 protected:
  // The wrapped tessellator, or null after a report.
  Tessellator* Target() const {
    auto* const tessellator = static_cast<Tessellator*>(_Data.GetObject());
    if (!tessellator) MekRIXnull();
    return tessellator;
  }

 private:
  MekRIXItfInternalData _Data;
  int _References = 1;
};

class MekIRIXBodyTessellatorImpl final : public MekRIXTessellatorAdapter<MekIRIXBodyTessellator, MekBodyTessellator> {
 public:
  using MekRIXTessellatorAdapter::MekRIXTessellatorAdapter;

  void SetStep(double step) override;
  void Run() override;
  void GetVertex(MekVertex* vertex, MekMathPoint& point) override;
  void GetEdge(MekEdge* edge, MekRIXTessEdgeIter** uses) override;
  void GetEdge(MekEdge* edge, int& count, float** xyz) override;
  void GetEdge(MekEdge* edge, int& count, double** xyz) override;
  void GetEdge(MekEdge* edge, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) override;
  void GetFace(MekFace* face, bool& isPlanar, MekRIXTessPointIter** points, MekRIXTessStripeIter** strips,
               MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles,
               short* orientation) override;
};

class MekIRIXCellTessellatorImpl final : public MekRIXTessellatorAdapter<MekIRIXCellTessellator, MekCellTessellator> {
 public:
  using MekRIXTessellatorAdapter::MekRIXTessellatorAdapter;

  void SetStep(double step) override;
  void SetOutputMode(int mode) override;
  void AddFace(MekFace* face) override;
  void AddEdge(MekEdge* edge) override;
  void Run() override;
  void GetVertex(MekVertex* vertex, MekMathPoint& point) override;
  void GetEdge(MekEdge* edge, int& count, float** xyz) override;
  void GetEdge(MekEdge* edge, int& count, double** xyz) override;
  void GetEdge(MekEdge* edge, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) override;
  void GetFace(MekFace* face, bool& isPlanar, MekRIXTessPointIter** points, MekRIXTessStripeIter** strips,
               MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles,
               short* orientation) override;
};

class MekIRIXCurveTessellatorImpl final
    : public MekRIXTessellatorAdapter<MekIRIXCurveTessellator, MekCurveTessellator> {
 public:
  using MekRIXTessellatorAdapter::MekRIXTessellatorAdapter;

  void AddCurve(MekCurve* curve, const MekCrvLimits& limits) override;
  void SetStep(double step) override;
  void Run() override;
  void GetCurve(MekCurve* curve, int& count, float** xyz) override;
  void GetCurve(MekCurve* curve, int& count, double** xyz) override;
  void GetCurve(MekCurve* curve, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) override;
};

class MekIRIXSurfaceTessellatorImpl final
    : public MekRIXTessellatorAdapter<MekIRIXSurfaceTessellator, MekSurfaceTessellator> {
 public:
  using MekRIXTessellatorAdapter::MekRIXTessellatorAdapter;

  void AddSurface(MekSurface* surface, const MekSurLimits& limits) override;
  void SetStep(double step) override;
  void Run() override;
  void GetSurface(MekSurface* surface, bool& isPlanar, MekRIXTessPointIter** points, MekRIXTessStripeIter** strips,
                  MekRIXTessFanIter** fans, MekRIXTessPolyIter** polygons, MekRIXTessTrianIter** triangles) override;
};

// The meta class that the platform's interface virtual implementation base has: the parent of the four.
const MekRIXItfMetaClass& MekIRIXVirtualImplMetaClass();

extern template class MekRIXTessellatorAdapter<MekIRIXBodyTessellator, MekBodyTessellator>;
extern template class MekRIXTessellatorAdapter<MekIRIXCellTessellator, MekCellTessellator>;
extern template class MekRIXTessellatorAdapter<MekIRIXCurveTessellator, MekCurveTessellator>;
extern template class MekRIXTessellatorAdapter<MekIRIXSurfaceTessellator, MekSurfaceTessellator>;
