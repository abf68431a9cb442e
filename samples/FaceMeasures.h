#pragma once

class MekBody;
class MekFace;

struct FaceMeasures {
  double _Area = 0;
  double _Volume = 0;  // of the cone from the origin to the face; positive where Su x Sv points away from the origin
};

// By quadrature on the exact geometry, to about eight digits.
FaceMeasures MeasureFace(const MekFace& face);
double MeasureVolume(const MekBody& solid);
