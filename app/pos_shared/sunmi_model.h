#pragma once

// The handheld device's printer, which a receipt printer controller holds; it carries nothing here.
struct SunmiModel
{
};
