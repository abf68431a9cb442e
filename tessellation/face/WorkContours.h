#pragma once

#include "tessellation/contour/iso/MekTessIsoCut.h"
#include "tessellation/face/MekTessFace.h"

// The two work contours of a series of iso cuts: made on first need, and deleted with this object.
class WorkContours {
 public:
  explicit WorkContours(MekTessFace& face) : _Face(face) {}
  WorkContours(const WorkContours&) = delete;
  WorkContours& operator=(const WorkContours&) = delete;
  ~WorkContours() {
    for (MekTessContour* contour : _Contours) _Face.SuppElem(contour);
  }

  // Sets up the cut of `contour`, whose first cell below the line goes to the empty contour `below`.
  void Prepare(MekTessIsoCut& cut, MekTessContour* contour, MekTessContour* below) {
    if (!_Contours[0]) Create();
    cut._First[MekTessIsoCut::kAbove] = contour;
    cut._First[MekTessIsoCut::kBelow] = below;
    cut._Work[0] = _Contours[0];
    cut._Work[1] = _Contours[1];
  }

 private:
  void Create() {
    MekTessAssCont* group = _Face.CreateAssCont(MekTessTypes::AssContPolygons);
    for (MekTessContour*& contour : _Contours)
      group->AddContour(MekTessTypes::AtHead, contour = _Face.CreateContour(MekTessTypes::ContourCell, group));
  }

  MekTessFace& _Face;
  MekTessContour* _Contours[2] = {};
};
