#pragma once

#include "platform/math/MekTolerance.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/objects/MekIRIXBaseUnknown.h"
#include "platform/objects/MekIRIXTessellators.h"

class MekGeoFactory;
class MekHZKTessParamAccess;
class MekRIXTessBodyEdgeSerializer;
class MekRIXTessBodyFaceSerializer;
class MekRIXTessBodySerializer;
class MekRIXTessBodyVertexSerializer;
class MekSoftwareConfiguration;
struct MekRIXTessParam;
struct MekRIXTessellateParam;

inline constexpr const char* IID_MekIHZKTessellationItfBldr = "MekIHZKTessellationItfBldr";

// What the modeller's object builder offers of the tessellation library: its tessellators behind their virtual
// interfaces, tessellated bodies, their serializers and the sag advisor. Ask the dictionary for the component that
// serves this interface.
//
// A tessellator comes in an adapter with one reference, which owns it: its last Release deletes the tessellator. A
// tessellated body comes with one reference; a serializer and an advisor belong to the caller, who deletes them. Each
// answers null when it cannot be made.
class MekIHZKTessellationItfBldr : public MekIRIXBaseUnknown {
 public:
  static const MekMetaObject* MetaObject() {
    return fct_RetrieveMetaObject(IID_MekIHZKTessellationItfBldr, 4, nullptr);
  }

  virtual MekIRIXBodyTessellator* CreateBodyTessellator(MekBody* body, double sag, double angle) = 0;
  virtual MekIRIXCellTessellator* CreateCellTessellator(MekBody* body, double sag, double angle) = 0;
  virtual MekIRIXCellTessellator* CreateCellTessellator(MekBody* body, MekCell* cell, double sag, double angle) = 0;
  virtual MekIRIXCellTessellator* CreateCellTessellator(double sag, double angle) = 0;
  virtual MekIRIXCellTessellator* CreateCellTessellator(MekCell* cell, double sag, double angle) = 0;
  virtual MekIRIXCurveTessellator* CreateCurveTessellator(MekSoftwareConfiguration* configuration, double sag,
                                                          double angle) = 0;
  virtual MekIRIXCurveTessellator* CreateCurveTessellator(double sag, double angle) = 0;
  virtual MekIRIXSurfaceTessellator* CreateSurfaceTessellator(double sag, double angle) = 0;

  // From earlier tessellated bodies, whose caches it derives; null entries are skipped.
  virtual MekHZKTessBody* CreateTessBody(MekBody* body, const MekListPtrMekRIXTessBody& earlierBodies) = 0;
  virtual MekHZKTessBody* CreateTessBody(MekBody* body, MekHZKTessBody* earlierBody) = 0;
  virtual MekHZKTessBody* CreateTessBody(MekBody* body, const MekRIXTessParam& parameter) = 0;
  // The sag, step and angle are kept in single precision.
  virtual MekHZKTessBody* CreateTessBody(MekBody* body, double sag, double step, double angle) = 0;
  // The static tessellated body over the cells' classic caches, under the configuration, in the working mode (0
  // caches every cell at once) and precision (0 single, 1 double) given.
  virtual MekHZKTessBody* CreateTessBody(MekBody* body, MekSoftwareConfiguration* configuration,
                                         const MekRIXTessellateParam& parameter, int workingMode, int precision) = 0;

  virtual MekRIXTessBodyEdgeSerializer* CreateTessBodyEdgeSerializer(MekHZKTessBody& tessBody, MekEdge& edge) = 0;
  virtual MekRIXTessBodyFaceSerializer* CreateTessBodyFaceSerializer(MekHZKTessBody& tessBody, MekFace& face) = 0;
  virtual MekRIXTessBodyVertexSerializer* CreateTessBodyVertexSerializer(MekHZKTessBody& tessBody,
                                                                         MekVertex& vertex) = 0;
  virtual MekRIXTessBodySerializer* CreateTessBodySerializer(MekHZKTessBody& tessBody) = 0;
  virtual MekHZKTessParamAccess* CreateTessParamAccess(MekRIXScaleCategory category) = 0;
  virtual MekHZKTessParamAccess* CreateTessParamAccess(MekGeoFactory* factory,
                                                       MekSoftwareConfiguration* configuration) = 0;

 protected:
  ~MekIHZKTessellationItfBldr() override = default;
};
