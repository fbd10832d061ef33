#include "Logic/Abilities/CAbiCodes.h"

namespace
{
uint64_t gNextAbiCodesSerial = 0;
} // namespace

CAbiCodes::CAbiCodes() : mSerial(++gNextAbiCodesSerial) {}

void CAbiCodes::Touch()
{
    ++mVersion;
}
