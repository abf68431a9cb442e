#pragma once

#include "tessellation/views/MekRIXUVEdgeMeshBasicItf.h"

// The edge view that the compressor and the comparison of edge meshes read. It adds no operation to the basic one.
class MekRIXUVEdgeMeshRichItf : public MekRIXUVEdgeMeshBasicItf {};
