/*
 * Walks the faces of a body and fills the working data from its topology: one record per face, one
 * per edge however many faces share it, and one per use of an edge by a face, linked to both. The
 * data of a face is set up before its uses are added.
 */
#include "tests/support/UVWorkingDataLayout.h"

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/surfaces/MekSurLimits.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

void LayOutUVWorkingData(MekBody& body, MekRIXUVWTData& data) {
  for (MekFace* face : body.GetFaces()) {
    MekRIXUVFaceWTData* faceData = nullptr;
    data.AddFaceWTData(*face, faceData);
    faceData->SetFace(face);
    faceData->SetTag(static_cast<unsigned>(face->GetPersistentTag()));
    // The face's orientation in its shell, h; the modeller answers -h.
    faceData->SetOrientation(-face->GetOrientationInBody(body).value_or(-1));
    faceData->SetOrientationWrtSurf(face->GetOrientation());
    double box[4] = {};
    face->GetLimits()->GetExtremities(box[0], box[1], box[2], box[3]);
    faceData->Set2DBox(box);
    faceData->InitLoopsWTData(&data);
    // The edge cells are counted ahead because InitCurvesWTData is given the number before the
    // first AddCurveWTData. An edge that bounds the face twice counts as two uses.
    unsigned uses = 0;
    for (const auto [domain, location] : face->GetBoundaries())
      for (const auto [cell, orientation] : domain->GetCells()) uses += cell->GetDimension() == 1 ? 1 : 0;
    faceData->InitCurvesWTData(uses);
    for (const auto [domain, location] : face->GetBoundaries())
      for (const auto [cell, orientation] : domain->GetCells()) {
        auto* edge = MekCast<MekEdge>(cell);
        if (!edge) continue;
        MekRIXUVEdgeWTData* edgeData = data.GetEdgeWTData(edge);
        // An edge shared by two faces comes by again with the second; its data already names it
        // then, so it is filled just once.
        if (!edgeData->GetEdge()) {
          edgeData->SetEdge(edge);
          edgeData->SetTag(static_cast<unsigned>(edge->GetPersistentTag()));
          edgeData->SetVertices(edge->GetStartVertex(), edge->GetEndVertex());
          edgeData->SetOrientation(edge->GetOrientation());
          edgeData->Init(edge->GetStartPoint()->GetParam().GetParam(), edge->GetEndPoint()->GetParam().GetParam());
        }
        // Both sides get the same use object, so a seam's edge data ends up with two uses that
        // name one face.
        auto* use = new MekRIXUVEdgeCurveWTData;
        use->SetEdgeWTData(edgeData);
        use->SetFaceWTData(faceData);
        faceData->AddCurveWTData(use);
        edgeData->AddCurveWTData(use);
      }
  }
}
