#include "UnitUnzip.h"

bool ArchiveFallback(const std::string&)
{
    return false;
}
