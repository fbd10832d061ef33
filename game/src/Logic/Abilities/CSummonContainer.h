#ifndef CSUMMONCONTAINER_H
#define CSUMMONCONTAINER_H

// The physicals an actor has summoned. Every actor has one and points its
// physical's summon-container pointer at it; summoning itself is still to
// come, so it stays empty.
class CSummonContainer
{
};

#endif
