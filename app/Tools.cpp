#include "app/Tools.h"

#include "app/FlipTool.h"
#include "app/RemoveTool.h"
#include "pages/Furniture.h"

#include <algorithm>

namespace {

// The command of the button that arms the tool.
int CommandOf(ToolKind kind)
{
    int count = 0;
    const FurnitureRow* rows = GroupRows(ButtonGroup::kTools, &count);
    const FurnitureRow* found =
        std::find_if(rows, rows + count, [kind](const FurnitureRow& row) { return row.tool == kind; });
    return found != rows + count ? found->command : 0;
}

}  // namespace

CTool* ToolOfCommand(int command)
{
    // Made on the first call, from the table.
    static CFlipTool flip(CommandOf(ToolKind::kFlip));
    static CRemoveTool remove(CommandOf(ToolKind::kRemove));
    const FurnitureRow* row = FindFurniture(command);
    switch (row != nullptr ? row->tool : ToolKind::kNone) {
    case ToolKind::kFlip:
        return &flip;
    case ToolKind::kRemove:
        return &remove;
    case ToolKind::kNone:
        break;
    }
    return nullptr;
}
