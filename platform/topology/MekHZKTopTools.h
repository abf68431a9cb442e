#pragma once

#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"

class MekHZKTopTools {
 public:
  // Whether the body's cells carry polyhedral geometry.
  static bool IsARIXPolyhedralTopology(const MekBody& body) {
    return body.GetImplementationType() == MekPolyBodyImplementation;
  }
  // The face's orientation in the first shell that holds it, in whatever body; 0 when no shell does.
  static short GetShellOrientation(const MekFace& face) { return face.GetFirstShellOrientation(); }
};
