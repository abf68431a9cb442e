#pragma once

#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"

// The known mesh of a face, read in place from its data cache, on which it holds a reference.
// Asking for an item that the cache lacks is reported through MekRIXnull; outputs then stay as they are, answers are 0.
class MekTessFaceCacheInterface final : public MekTessFaceQueryInterface {
 public:
  MekTessFaceCacheInterface(MekFace& face, const MekTessFaceDataCache& cache) : _Face(&face), _Cache(&cache) {}

  MekFace* GetFaceInQuestion() const override { return _Face; }

  int GetNumberOfPoints() const override { return static_cast<int>(_Cache->_Positions.size() / 3); }
  void GetPtCoord(int point, double* xyz) const override;
  void GetSurfParam(int point, double* uv) const override;
  void GetNormal(int point, MekMathVector& normal) const override;

  int GetNumberOfTriangles() const override { return static_cast<int>(_Cache->_Triangles.size() / 3); }
  int GetTrianglePointIndex(int triangle, int corner) const override;
  int GetNumberOfStripes() const override { return _Cache->_Strips.GetNumberOfRuns(); }
  int GetNumberOfPointsInStripe(int strip) const override;
  int GetStripePointIndex(int strip, int rank) const override;
  int GetNumberOfFans() const override { return _Cache->_Fans.GetNumberOfRuns(); }
  int GetNumberOfPointsInFan(int fan) const override;
  int GetFanPointIndex(int fan, int rank) const override;

  void GetNumEdgePts(MekEdge& edge, int& count, unsigned char& sense) const override;
  void GetEdgePt(MekEdge& edge, int rank, int& point, double& w) const override;

 private:
  MekFace* _Face;
  MekRef<const MekTessFaceDataCache> _Cache;
};
