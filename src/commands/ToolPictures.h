// The pictures of the button-bar tools: XPM data, 16 x 15 pixels, one per
// tool of the command table.
#pragma once

// The picture of the tool with that id, null for an id without a tool.
const char* const* ToolPicture(int id);
