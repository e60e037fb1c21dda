/*
 * Looks up a tool's sound by its command on each call.
 */
#include "app/Tool.h"

FurnitureSound CTool::Sound() const
{
    const FurnitureRow* row = FindFurniture(m_command);
    // A command without a row yields kNone, not a null dereference.
    return row != nullptr ? row->sound : FurnitureSound::kNone;
}
