#pragma once

#include "samples/SampleBody.h"

// A solid cube at the origin whose geometry is polyhedral. Each face is a mesh of two triangles with normals and a
// planar support, and its four vertices are indexed from firstVertex on. Every other edge runs against its polyline.
SampleBody MakePolyhedralCube(double side, int firstVertex = 1);
