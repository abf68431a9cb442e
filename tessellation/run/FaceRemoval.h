#pragma once

// Edges and vertices outlive the faces of a local run. These make them let go of a face's mesh.

class MekTessEdge;
class MekTessFace;

// Frees both face uses of the edge.
void FreeFaceUses(MekTessEdge& edge);

// Frees the uses of all the face's edges, and takes the mesh points from its vertices.
void DetachFromEdgesAndVertices(const MekTessFace& face);
