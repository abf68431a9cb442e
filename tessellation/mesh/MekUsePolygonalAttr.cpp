/*
 * Constructors and destructors are defined out of line, because deleting a query through its
 * `unique_ptr` needs the complete interface type, and the header only forward declares it.
 */
#include "tessellation/mesh/MekUsePolygonalAttr.h"

#include <utility>

#include "tessellation/store/MekTessEdgeQueryInterface.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"

MekEdgeUsePolygonalAttr::MekEdgeUsePolygonalAttr(std::unique_ptr<MekTessEdgeQueryInterface> query)
    : _Query(std::move(query)) {}

MekEdgeUsePolygonalAttr::~MekEdgeUsePolygonalAttr() = default;

MekFaceUsePolygonalAttr::MekFaceUsePolygonalAttr(std::unique_ptr<MekTessFaceQueryInterface> query)
    : _Query(std::move(query)) {}

MekFaceUsePolygonalAttr::~MekFaceUsePolygonalAttr() = default;
