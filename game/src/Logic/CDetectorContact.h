#ifndef CDETECTORCONTACT_H
#define CDETECTORCONTACT_H

class CPhysical;

// What the collision sweep tells a detector that something touched it. The
// detector's reaction (its filter, cone, touch records and effect) belongs
// to the detectors; until they react, a touch changes nothing. A detector
// never blocks either way.
void DetectorOnContact(CPhysical* detector, CPhysical* other);

#endif
