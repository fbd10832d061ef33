#include "Logic/CDetectorContact.h"

void DetectorOnContact(CPhysical* /*detector*/, CPhysical* /*other*/) {}
