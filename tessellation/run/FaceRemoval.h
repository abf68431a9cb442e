#pragma once

// Edges and vertices outlive the faces of a local run. These make them let go of a face's mesh.

class MekTessContainer;
class MekTessFace;

// Frees the uses of all the face's edges, and takes the mesh points from its vertices.
void DetachFromEdgesAndVertices(const MekTessFace& face);

// Detaches and deletes every face of the container.
void DeleteAllFaces(MekTessContainer& container);
