#pragma once

#include "platform/objects/MekIHZKTessellationItfBldr.h"

// The tessellation library's side of the object builder: it makes the tessellators in adapters that own them, runs
// the tessellated-body builder, and makes the serializers and the sag advisor. The dictionary binds it to the
// interface for the object builder when the library loads.
class MekIHZKTessellationItfBldrImpl final : public MekIHZKTessellationItfBldr {
 public:
  // The class descriptor, made on the first call.
  static const MekMetaObject* ClassDescriptor();
  // A new object linked to the interface, with one reference for the caller.
  static MekIRIXBaseUnknown* Create();

  const MekMetaObject* GetMetaObject() const override { return ClassDescriptor(); }

  MekIRIXBodyTessellator* CreateBodyTessellator(MekBody* body, double sag, double angle) override;
  MekIRIXCellTessellator* CreateCellTessellator(MekBody* body, double sag, double angle) override;
  MekIRIXCellTessellator* CreateCellTessellator(MekBody* body, MekCell* cell, double sag, double angle) override;
  MekIRIXCellTessellator* CreateCellTessellator(double sag, double angle) override;
  MekIRIXCellTessellator* CreateCellTessellator(MekCell* cell, double sag, double angle) override;
  MekIRIXCurveTessellator* CreateCurveTessellator(MekSoftwareConfiguration* configuration, double sag,
                                                  double angle) override;
  MekIRIXCurveTessellator* CreateCurveTessellator(double sag, double angle) override;
  MekIRIXSurfaceTessellator* CreateSurfaceTessellator(double sag, double angle) override;
  MekHZKTessBody* CreateTessBody(MekBody* body, const MekListPtrMekRIXTessBody& earlierBodies) override;
  MekHZKTessBody* CreateTessBody(MekBody* body, MekHZKTessBody* earlierBody) override;
  MekHZKTessBody* CreateTessBody(MekBody* body, const MekRIXTessParam& parameter) override;
  MekHZKTessBody* CreateTessBody(MekBody* body, double sag, double step, double angle) override;
  MekHZKTessBody* CreateTessBody(MekBody* body, MekSoftwareConfiguration* configuration,
                                 const MekRIXTessellateParam& parameter, int workingMode, int precision) override;
  MekRIXTessBodyEdgeSerializer* CreateTessBodyEdgeSerializer(MekHZKTessBody& tessBody, MekEdge& edge) override;
  MekRIXTessBodyFaceSerializer* CreateTessBodyFaceSerializer(MekHZKTessBody& tessBody, MekFace& face) override;
  MekRIXTessBodyVertexSerializer* CreateTessBodyVertexSerializer(MekHZKTessBody& tessBody, MekVertex& vertex) override;
  MekRIXTessBodySerializer* CreateTessBodySerializer(MekHZKTessBody& tessBody) override;
  MekHZKTessParamAccess* CreateTessParamAccess(MekRIXScaleCategory category) override;
  MekHZKTessParamAccess* CreateTessParamAccess(MekGeoFactory* factory,
                                               MekSoftwareConfiguration* configuration) override;

 private:
  ~MekIHZKTessellationItfBldrImpl() override = default;
};

// What the dictionary calls for the interface: the platform's link of a new implementation object to it.
MekIRIXBaseUnknown* CreateBOAMekIHZKTessellationItfBldrMekIHZKTessellationItfBldrImpl();
