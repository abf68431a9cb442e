#pragma once

#include "platform/topology/MekBody.h"

class MekHZKTopTools {
 public:
  // Whether the body's cells carry polyhedral geometry.
  static bool IsARIXPolyhedralTopology(const MekBody& body) {
    return body.GetImplementationType() == MekPolyBodyImplementation;
  }
};
