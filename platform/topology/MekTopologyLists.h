/*
 * Gives a short name to the MekListPtr of each class declared here; code that looks inside an
 * element must include the header that defines its class.
 */
#pragma once

#include "platform/system/MekList.h"

class MekCell;
class MekEdge;
class MekFace;
class MekGeometry;
class MekIRIXObject;
class MekRIXAttribute;
class MekVertex;

using MekListPtrMekCell = MekListPtr<MekCell>;
using MekListPtrMekEdge = MekListPtr<MekEdge>;
using MekListPtrMekFace = MekListPtr<MekFace>;
using MekListPtrMekGeometry = MekListPtr<MekGeometry>;
using MekListPtrMekIRIXObject = MekListPtr<MekIRIXObject>;
using MekListPtrMekRIXAttribute = MekListPtr<MekRIXAttribute>;
using MekListPtrMekVertex = MekListPtr<MekVertex>;
