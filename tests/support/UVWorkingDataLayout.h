#pragma once

class MekBody;
class MekRIXUVWTData;

// Lays a body out in UV working data as the builder's pre-processing does: faces with their orientations, boxes,
// loops and edge uses; edges with their vertices, orientations and limits.
void LayOutUVWorkingData(MekBody& body, MekRIXUVWTData& data);
