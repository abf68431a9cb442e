#pragma once

#include "platform/model/MekHZKTessBody.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "tessellation/body/MekMapOfCellToPolyCell.h"
#include "tessellation/body/MekTessPolyBodyDiagnosis.h"

// Makes a polyhedral body of a tessellated body: a poly face for each face, on the poly surface that the tessellated
// body gives, and, as the flags ask, poly vertices and edges tied to the face meshes by their surface vertices and
// lines. The body carries MekTessPolyBodyAttributes, which keep the tessellated body.
//
// A cell that cannot be handled is logged in the diagnosis and the run goes on. A run answers S_OK, S_FALSE when a
// domain failed and something was logged, or the first failure when nothing was.
class MekTessPolyBodyBuilder {
 public:
  enum Flags : int {
    kVertices = 1,  // the vertices of each face
    kEdges = 2,     // with kVertices, the edges of each face's loops; either bit gives every face a vertex-cell layer
  };

  explicit MekTessPolyBodyBuilder(MekHZKTessBody& tessBody) : _TessBody(&tessBody) {}

  // Hands out a new poly body (the caller releases it) and a new diagnosis (the caller deletes it), and records in the
  // map, when one is given, the poly cell of each modeller cell. E_OUTOFMEMORY when either cannot be made; E_FAIL when
  // the tessellated body has no modeller body.
  MekStatus Run(MekPolyBody*& body, MekTessPolyBodyDiagnosis*& diagnosis, MekMapOfCellToPolyCell* map, int flags);
  // The same with a diagnosis of its own.
  MekStatus Run(MekPolyBody*& body, MekMapOfCellToPolyCell* map, int flags);

 private:
  MekHZKTessBody* _TessBody;
};
