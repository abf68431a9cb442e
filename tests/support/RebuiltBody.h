#pragma once

#include <array>
#include <map>
#include <string>

class MekBody;
class MekIPolySurface;
class MekTessellateParam;

// A body rebuilt from the caches of its cells by the UV builder, with fresh working data, and welded by equal
// positions: closed when every bar of a triangle is used twice, once each way, and the signed volume positive.
struct RebuiltBody {
  int faces = 0;
  int failedFaces = 0;
  int triangles = 0;
  int openBars = 0;  // directed bars without their twin, or used more than once
  double signedVolume = 0;
  std::string firstOpenBar;

  bool IsClosed() const { return failedFaces == 0 && triangles > 0 && openBars == 0 && signedVolume > 0; }
};

RebuiltBody RebuildFromCaches(MekBody& body, const MekTessellateParam& parameter);

// Welds triangles of many meshes by equal positions into one RebuiltBody.
class WeldedTriangles {
 public:
  using Position = std::array<double, 3>;

  // A triangle whose welded corners are not distinct is left out.
  void Add(const std::array<Position, 3>& corners);
  // Every triangle of the surface; its other facets are left out.
  void Add(const MekIPolySurface& surface);
  // Counts the bars without their twin into the body.
  void Finish(RebuiltBody& body) const;
  int GetNbTriangles() const { return _Triangles; }
  double GetSignedVolume() const { return _SignedVolume; }

 private:
  std::map<Position, int> _Welded;
  std::map<std::pair<int, int>, int> _Bars;
  int _Triangles = 0;
  double _SignedVolume = 0;
};
