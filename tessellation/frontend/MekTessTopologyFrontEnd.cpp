/*
 * Passes requests on to the implementation object by dimension: faces to Get2D, edges to Get1D and
 * vertices to Get0D. Nothing is checked or kept here, so the results and their lifetime are those
 * of the implementation.
 */
#include "tessellation/frontend/MekTessTopologyFrontEnd.h"

#include "tessellation/frontend/MekTessellatorImplementation.h"

void MekTessTopologyFrontEnd::GetFace(MekFace* face, bool& isPlanar, MekTessPointIter** points,
                                      MekTessStripeIter** strips, MekTessFanIter** fans, MekTessPolyIter** polygons,
                                      MekTessTrianIter** triangles, short* orientation) {
  // The braces gather the outputs into one argument, so their order must follow the fields of that
  // type.
  _Implementation->Get2D(face, {isPlanar, points, strips, fans, polygons, triangles, orientation});
}

void MekTessTopologyFrontEnd::GetEdge(MekEdge* edge, int& count, float** xyz) {
  _Implementation->Get1D(edge, count, xyz);
}

void MekTessTopologyFrontEnd::GetEdge(MekEdge* edge, int& count, double** xyz) {
  _Implementation->Get1D(edge, count, xyz);
}

void MekTessTopologyFrontEnd::GetEdge(MekEdge* edge, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) {
  _Implementation->Get1D(edge, points, parameters);
}

void MekTessTopologyFrontEnd::GetVertex(MekVertex* vertex, MekMathPoint& point) {
  _Implementation->Get0D(vertex, &point);
}
