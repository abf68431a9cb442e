#pragma once

#include "tessellation/core/MekTessModes.h"
#include "tessellation/frontend/MekTessTopologyFrontEnd.h"

class MekCell;

// Tessellates chosen faces and edges. Give it their body, the aggregating one, to learn which side of a face is
// outside. MekTessFrontEnd describes the sag, the angle and the run, and MekTessTopologyFrontEnd the results.
class MekCellTessellator : public MekTessTopologyFrontEnd {
 public:
  MekCellTessellator(double sag, double angle);
  MekCellTessellator(MekBody* agregatingBody, double sag, double angle);
  // These two add the cell if it is a face or an edge.
  MekCellTessellator(MekCell* cell, double sag, double angle);
  MekCellTessellator(MekBody* agregatingBody, MekCell* cell, double sag, double angle);

  // A face brings its edges and vertices with it.
  void AddFace(MekFace* face);
  void AddEdge(MekEdge* edge);
  void SetOutputMode(MekTessOutputMode mode);

  static const MekRIXVirtualMetaClass* StaticMetaClass();
  const MekRIXVirtualMetaClass* GetMetaClass() const override { return StaticMetaClass(); }

 protected:
  void AddCell(MekCell* cell);
};

inline const MekRIXVirtualMetaClass* MekCellTessellator_MetaClass() { return MekCellTessellator::StaticMetaClass(); }

// The same at the behaviour level of a configuration, which may be null.
class MekCellTessellatorInternal : public MekCellTessellator {
 public:
  MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, double sag, double angle);
  MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, MekBody* agregatingBody, double sag,
                             double angle);
  MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, MekCell* cell, double sag, double angle);
  MekCellTessellatorInternal(MekSoftwareConfiguration* configuration, MekBody* agregatingBody, MekCell* cell,
                             double sag, double angle);
};
