/*
 * Defines the state machine base's class record and its destructor.
 */
#include "rules/StateMachine.h"

ORBQUIZ_DEFINE_CLASS_RECORD(StateMachine, GameNode)

StateMachine::~StateMachine() = default;
