/*
 * Gives the preferences their class record and an out-of-line destructor.
 */
#include "rules/CustomPreferences.h"

ORBQUIZ_DEFINE_CLASS_RECORD(CustomPreferences, Object)

CustomPreferences::~CustomPreferences() = default;
