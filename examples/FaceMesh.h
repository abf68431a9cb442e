/*
 * Gathers the points, strips, fans and single triangles that a tessellator reports for one face
 * into one flat triangle list. ReadFaceMesh asks the tessellator for the iterators and passes them
 * to Read, which stores the points and then appends triangles from each source through
 * AddTriangle. Triangle corners are indices into points. The orientation has to be set before the
 * first point or triangle is read, since it turns the normals and the winding together.
 */
#pragma once

// Copies the mesh of a face out of the library's iterators, as plain triangles that face out of the material.

#include <array>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathPoint2D.h"
#include "tessellation/frontend/MekTessTopologyFrontEnd.h"

// Receives what a tessellator hands out for one face.
struct FaceIterators {
  bool isPlanar = false;
  MekTessPointIter* points = nullptr;
  MekTessStripeIter* strips = nullptr;
  MekTessFanIter* fans = nullptr;
  MekTessPolyIter* polygons = nullptr;
  MekTessTrianIter* triangles = nullptr;
};

struct FaceMesh {
  struct Point {
    MekMathPoint position;
    MekMathVector normal;
    MekMathPoint2D uv;
  };

  FaceMesh() = default;

  FaceMesh(short side, MekTessPointIter& pointIter, MekTessStripeIter& strips, MekTessFanIter& fans,
           MekTessPolyIter& polygons, MekTessTrianIter& singles) {
    Read(side, pointIter, strips, fans, polygons, singles);
  }

  // Replaces the mesh, in the memory that it already has.
  void Read(short side, MekTessPointIter& pointIter, MekTessStripeIter& strips, MekTessFanIter& fans,
            MekTessPolyIter& polygons, MekTessTrianIter& singles) {
    orientation = side;
    // Polygons are only noted, not split into triangles, so HasFailed reports such a face even
    // when it has triangles too.
    hasPolygonsLeft = !polygons.IsExhausted();
    points.resize(pointIter.GetNbPoint());
    triangles.clear();
    // Each point lands at its own number, whatever the order of the iteration.
    for (const MekMathVector* normal = nullptr; pointIter.GetPointNor(normal); pointIter.GoToNext())
      points[pointIter.GetPointNu()] = {MekMathPoint(pointIter.GetPointXyz()), *normal * orientation,
                                        MekMathPoint2D(pointIter.GetPointUv())};
    // Only a capacity guess; more triangles still fit, at the cost of a reallocation.
    triangles.reserve(2 * points.size());
    AddStrips(strips);
    AddFans(fans);
    for (int corners[3]; !singles.IsExhausted(); singles.GoToNext()) {
      singles.GetTrianNuPts(corners);
      AddTriangle(corners[0], corners[1], corners[2]);
    }
  }

  bool HasFailed() const { return triangles.empty() || hasPolygonsLeft; }

  short orientation = 1;
  std::vector<Point> points;
  std::vector<std::array<int, 3>> triangles;
  bool hasPolygonsLeft = false;

 private:
  void AddTriangle(int a, int b, int c) {
    // Swapping two corners reverses the winding, in step with the normals that Read has multiplied
    // by orientation.
    triangles.push_back(orientation > 0 ? std::array{a, b, c} : std::array{a, c, b});
  }

  void AddStrips(const MekTessStripeIter& strips) {
    int total = 0;
    // The order matters: GetNbStri sets total, which then sizes numbers.
    std::vector<int> lengths(strips.GetNbStri(total)), numbers(total);
    strips.GetStriAllNuPts(lengths.data(), numbers.data());
    const int* strip = numbers.data();
    for (const int length : lengths) {
      // Odd ranks swap their first two corners to keep one winding: points 0 1 2 3 give (0, 1, 2)
      // and (2, 1, 3).
      for (int rank = 0; rank + 2 < length; ++rank)
        AddTriangle(strip[rank + rank % 2], strip[rank + 1 - rank % 2], strip[rank + 2]);
      strip += length;
    }
  }

  void AddFans(const MekTessFanIter& fans) {
    int total = 0;
    std::vector<int> lengths(fans.GetNbFan(total)), numbers(total);
    fans.GetFanAllNuPts(lengths.data(), numbers.data());
    const int* fan = numbers.data();
    for (const int length : lengths) {
      // A fan 0 1 2 3 gives (0, 1, 2) and (0, 2, 3); fewer than three points give nothing.
      for (int rank = 1; rank + 1 < length; ++rank) AddTriangle(fan[0], fan[rank], fan[rank + 1]);
      fan += length;
    }
  }
};

// The mesh of a face, from a body or cell tessellator that has run. It takes over the memory of `mesh`.
inline FaceMesh ReadFaceMesh(MekTessTopologyFrontEnd& tessellator, MekFace* face, FaceMesh mesh = {}) {
  auto [isPlanar, points, strips, fans, polygons, triangles] = FaceIterators();
  short orientation = 1;
  tessellator.GetFace(face, isPlanar, &points, &strips, &fans, &polygons, &triangles, &orientation);
  mesh.Read(orientation, *points, *strips, *fans, *polygons, *triangles);
  return mesh;
}
