#pragma once

// How far one may move from a point of a surface, in each parameter, before a limit is reached.
struct MekTessSurfaceZone {
  double u = 0.0;
  double v = 0.0;
};
