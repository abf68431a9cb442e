#pragma once

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "tessellation/mesh/MekTessTypes.h"

class MekEdge;
class MekFace;
class MekFaceUsePolygonalAttr;
class MekPCurve;
class MekTessAssCont;
class MekTessBarre;
class MekTessContour;
class MekTessEdge;
class MekTessFace;
class MekTessFaceQueryInterface;
class MekTessPoint;
struct MekTessDomain;

// Rebuilds a face's mesh object from a triangulation that the caller already has, in place of meshing the face.
class MekTessFaceReconstructor {
 public:
  // The attribute must hold a query.
  MekTessFaceReconstructor(const MekFace& inFace, MekTessFace& face, const MekFaceUsePolygonalAttr& known);

  // Call once. Throws a MekTessInError when the known mesh names a point that it does not have.
  void Run();

 private:
  // One edge of a domain. Its known points come in the direction of the domain.
  struct KnownUse {
    MekTessEdge& _Edge;
    MekPCurve* _PCurve;
    bool _Forward;
    std::vector<int> _Points;
  };

  void CreatePoints();
  void CreateVertexPoints();
  void CreateEdgePoints(MekEdge& edge);
  void CreateMissingPoint(int index, MekTessTypes::TypePoint type, double w);
  MekTessPoint*& PointAt(int index);

  KnownUse ReadUse(const MekTessDomain& domain, int rank) const;
  std::vector<KnownUse> ReadLoop(const MekTessDomain& loop) const;
  void CreateLoop(MekTessDomain& loop, MekTessAssCont& group);
  void CreateInnerLine(MekTessDomain& line);
  MekTessBarre* CreateEdgeBar(int start, int end, MekTessContour* contour);
  void RegisterUse(const KnownUse& use, MekTessContour* contour);
  void MatchOtherUse(const MekTessEdge& edge);

  void CreateTriangles();
  void CreateStrip(int strip);
  void CreateFan(int fan);
  void CreateCell(MekTessAssCont& group, MekTessTypes::TypeContour type, std::initializer_list<int> corners);

  const MekFace& _InFace;
  MekTessFace& _Face;
  const MekTessFaceQueryInterface& _Known;
  std::vector<MekTessPoint*> _Points;                      // by known index
  std::unordered_map<std::uint64_t, MekTessBarre*> _Bars;  // by the known indexes of start and end
};
