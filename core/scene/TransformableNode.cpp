/*
 * Holds the class record and destructor; turning and scaling stay pure virtual.
 */
#include "core/scene/TransformableNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(TransformableNode, GameNode)

TransformableNode::~TransformableNode() = default;
