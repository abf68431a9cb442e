#pragma once

#include <memory>

#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekRIXTessBodySerializer.h"
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/system/MekMap.h"

// The flat arrays of a whole tessellated body. The serializer builds the body's poly body when it is made and
// numbers the vertices of every face mesh across the body through the faces' vertex-cell layers: the mesh vertices on
// one poly vertex, or at one place of one poly edge, share a number, so faces meet without welding by position. The
// counts never change afterwards.
class MekTessBodySerializer final : public MekRIXTessBodySerializer {
 public:
  explicit MekTessBodySerializer(MekHZKTessBody& tessBody);

  MekBody* GetBody() override { return _TessBody->GetBody(); }
  int GetNbVertices() const override { return _NbVertices; }
  int GetNbTriangles() const override { return _NbTriangles; }
  int GetSizeOfVertexPositionBuffer() const override { return 3 * _NbVertices; }
  int GetSizeOfTriangleBuffer() const override { return 3 * _NbTriangles; }
  // S_OK, writing nothing, when either buffer is null; E_FAIL when a face has no positions or a vertex no number.
  MekStatus Serialize(double* positions, int* triangles) override;
  MekStatus Serialize(float* positions, int* triangles) override;

 private:
  void Number();
  template <class Value>
  MekStatus Write(Value* positions, int* triangles) const;

  MekHZKTessBody* _TessBody;
  MekRef<MekPolyBody> _PolyBody;
  int _NbVertices = 0;
  int _NbTriangles = 0;
  // Mesh vertex to body-wide number, for each face mesh.
  MekMap<const MekIPolyMesh*, std::unique_ptr<MekMapOfIntToInt>> _Numbers;
};

// A new whole-body serializer, which the caller deletes; null when it cannot be made.
MekRIXTessBodySerializer* MekCreateTessBodySerializer(MekHZKTessBody& tessBody);
