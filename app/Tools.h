#pragma once

class CTool;

// The album's tools, one object each, found by the command of the button
// that arms it (the album's table of its furniture names the tool of each
// button); none for a command that arms no tool.
CTool* ToolOfCommand(int command);
